// Icons of the slice view's on-image buttons, drawn at run time from SVG path
// data so that they stay crisp at every device pixel ratio.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPainterPath>
#include <QString>

class QPainter;

namespace qd::view {

// Parses icon path strings in SVG path notation: M, L, H, V, C, S and Z in
// either case, with implicit repetition and numbers packed without separators
// ("14.635.417" is 14.635 and .417; there is no exponent). Any other command
// ends the parse; the path built so far is returned.
QPainterPath parseIconPath(const QString& text);
QPainterPath parseSvgPath(const QString& data); // the same parser

// What an icon is drawn with.
struct IconContext
{
    QPainter* painter = nullptr;
    QColor colour;
};
// Strokes a path with a solid pen of the context colour, its alpha multiplied
// by `opacity`, round caps and joins.
void strokeIconPath(const IconContext& context, const char* latin1Path, double penWidth,
                    double opacity = 1.0);
void fillIconPath(const IconContext& context, const char* latin1Path);

// The family of the interface font (":/fontes/Inter-Regular.ttf"), added to
// the application fonts on first use; empty when it cannot be added.
QString interRegularFamily();

// Strokes a path with a solid pen, round caps and joins, in the colour with
// its alpha multiplied by `opacity`.
void strokeSvgPath(QPainter& painter, const QColor& colour, const QString& data, double width,
                   double opacity = 1.0);
void fillSvgPath(QPainter& painter, const QColor& colour, const QString& data);

// Icons 0..7: axial, sagittal, coronal, shown, hidden, close, layers, LUT;
// pixmaps of 16, 32 and 48 pixels in the off and on colours.
QIcon paneIcon(int index, const QColor& off, const QColor& on);

} // namespace qd::view
