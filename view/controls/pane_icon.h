// Icons of the slice view's on-image buttons, drawn at run time from SVG path
// data so that they stay crisp at every device pixel ratio.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPainterPath>
#include <QString>

class QPainter;

namespace qd::view {

// Parses SVG path data (M, L, H, C, c, Z, z with implicit repetition and
// numbers packed without separators, such as "14.635.417"); other commands
// end the parse. Returns what was parsed.
QPainterPath parseSvgPath(const QString& data);

// Strokes a path with a solid pen, round caps and joins, in the colour with
// its alpha multiplied by `opacity`.
void strokeSvgPath(QPainter& painter, const QColor& colour, const QString& data, double width,
                   double opacity = 1.0);
void fillSvgPath(QPainter& painter, const QColor& colour, const QString& data);

// Icons 0..7: axial, sagittal, coronal, shown, hidden, close, layers, LUT;
// pixmaps of 16, 32 and 48 pixels in the off and on colours.
QIcon paneIcon(int index, const QColor& off, const QColor& on);

} // namespace qd::view
