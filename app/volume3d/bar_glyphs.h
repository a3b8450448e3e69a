// The glyphs of the 3D bars, drawn on a 24-unit grid and tinted: the tools
// (rotate, pan, zoom, window, length, angle), the scissors and the exit cross.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

#include <functional>

class QPainter;

namespace qd::app {

using GlyphPainter = std::function<void(QPainter&)>;

// The painter of a named tool glyph; an empty function for an unknown name.
GlyphPainter toolGlyph(const QString& name);
void drawScissorsGlyph(QPainter& painter);
void drawExitGlyph(QPainter& painter);

// 14, 28 and 42 px pixmaps of the glyph filled with `colour` (source-in), for
// the normal mode and the off state.
QIcon tintedIcon(const GlyphPainter& glyph, const QColor& colour);
QPixmap tintedPixmap(const GlyphPainter& glyph, const QColor& colour, int side);

// The pin button's green dot, 28 × 28 px.
QIcon greenDotIcon();

} // namespace qd::app
