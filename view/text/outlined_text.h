// Overlay text that stays readable on any image: a contrasting outline around
// rendered text (for VTK text actors and for Qt painting), the sizing of
// overlay fonts, word wrapping and clean window captures without overlays.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QtGlobal>

#include <vtkSmartPointer.h>

#include <cstdint>
#include <vector>

class QPainter;
class vtkProp;
class vtkRenderWindow;
class vtkRenderer;
class vtkTextActor;
class vtkTextProperty;

namespace qd::view {

// Outlines an 8-bit RGBA block: returns (w + 2r) × (h + 2r) RGBA pixels, rows
// in the input's order, the input at offset (r, r). White outline for dark
// text (Rec. 709 luma below 0.45), black otherwise; r = 1 is a soft shadow to
// the lower right, larger r a rim. Fully transparent for unusable input.
std::vector<std::uint8_t> outlineRgba(const std::uint8_t* pixels, int width, int height, int bytesPerRow,
                                      int outlineWidth, double opacity, bool bottomUp);

// A text actor whose image carries the outline; it renders its text again
// only when the text, font, DPI or a drawn property changes.
vtkSmartPointer<vtkTextActor> newOutlinedTextActor();
// The outline width of an outlined text actor's current image, else 0.
int outlineWidthOf(vtkTextActor* actor);
// Text images rendered by outlined text actors so far (GUI thread).
quint64 outlinedTextRenders();

// Overlay font size in points for base size b (screen points), screen scale s
// and window DPI d, with the screen font scale; at least 6.
int overlayPointSize(double base, double scale, double dpi);
// The overlay look: screen font, size, near-white at opacity 0.7, no shadow,
// background or frame.
void styleOverlayTextProperty(vtkTextProperty* property, bool bold, double base, double scale, double dpi);
// Line spacing that puts consecutive lines `lineHeight` points apart.
double overlayLineSpacing(vtkTextProperty* property, vtkRenderer* renderer, double scale, double lineHeight);

// The image as 8-bit RGBA, outlined (rows top-down), grown by the width on
// every side, with the input's device pixel ratio; null on failure.
QImage outlineImage(const QImage& image, int outlineWidth, double opacity);
// Draws a block of outlined lines in the rectangle with Qt's alignment flags;
// a line step ≤ 0 uses the font's line spacing.
void drawOutlinedText(QPainter& painter, const QRectF& rect, int alignment, const QString& text,
                      const QFont& font, const QColor& colour, double lineStep, double deviceScale);
// Adds line breaks at spaces so that lines fit `maxWidth` pixels; a single
// longer word stays whole.
QString wrapText(const QString& text, const QFont& font, int maxWidth);
// 8-bit RGB, cut to the pixels with a channel above 10 (whole when none).
QImage cropToContent(const QImage& image);
// The window rendered without its 2D overlays (except `keep`) and without
// `hide`, top-down RGB, cut to its content; null without a window.
QImage grabWindowImage(vtkRenderWindow* window, const std::vector<vtkProp*>& keep,
                       const std::vector<vtkProp*>& hide, bool renderAgain);

} // namespace qd::view
