// Icons of the tools: pictures of the icon set when present, else glyphs
// drawn from strokes on a 24-unit grid.
#pragma once

#include <QIcon>
#include <QString>

namespace qd::app {

// A glyph drawn at 24 and 48 pixels in normal, disabled and active states;
// a null icon for a name it does not draw.
QIcon paintedToolIcon(const QString& glyph);
// "tool-simple-a" is a painted letter A; else the picture ":/icones-lt/<id>"
// when it exists; else the painted glyph of that name.
QIcon toolIcon(const QString& pictureId);

} // namespace qd::app
