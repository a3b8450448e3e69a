// Glyphs of the 3D bars.
#include "app/volume3d/bar_glyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace qd::app {
namespace {

QPen glyphPen(double width = 2.0)
{
    QPen pen(Qt::black, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void drawRotate(QPainter& p)
{
    p.setPen(glyphPen());
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 280 * 16);
    QPainterPath head;
    head.moveTo(18.5, 3.5);
    head.lineTo(19.5, 9);
    head.lineTo(14, 8.5);
    p.drawPath(head);
}

void drawPan(QPainter& p)
{
    p.setPen(glyphPen());
    p.drawLine(QPointF(12, 3), QPointF(12, 21));
    p.drawLine(QPointF(3, 12), QPointF(21, 12));
    for (const auto& tip : {QPointF(12, 3), QPointF(12, 21), QPointF(3, 12), QPointF(21, 12)}) {
        const QPointF d = QPointF(12, 12) - tip;
        const QPointF n(d.y() / 9 * 3, -d.x() / 9 * 3);
        const QPointF back = tip + d / 9 * 3;
        p.drawLine(tip, back + n);
        p.drawLine(tip, back - n);
    }
}

void drawZoom(QPainter& p)
{
    p.setPen(glyphPen());
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(3, 3, 13, 13));
    p.drawLine(QPointF(14, 14), QPointF(21, 21));
    p.drawLine(QPointF(9.5, 6.5), QPointF(9.5, 12.5));
    p.drawLine(QPointF(6.5, 9.5), QPointF(12.5, 9.5));
}

void drawWindow(QPainter& p)
{
    p.setPen(glyphPen());
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(3, 3, 18, 18));
    QPainterPath half;
    half.moveTo(12, 3);
    half.arcTo(QRectF(3, 3, 18, 18), 90, 180);
    half.closeSubpath();
    p.setBrush(Qt::black);
    p.drawPath(half);
}

void drawLength(QPainter& p)
{
    p.setPen(glyphPen());
    p.drawLine(QPointF(4, 20), QPointF(20, 4));
    p.drawLine(QPointF(2, 18), QPointF(6, 22));
    p.drawLine(QPointF(18, 2), QPointF(22, 6));
}

void drawAngle(QPainter& p)
{
    p.setPen(glyphPen());
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(4, 20), QPointF(21, 20));
    p.drawLine(QPointF(4, 20), QPointF(16, 4));
    p.drawArc(QRectF(-4, 12, 16, 16), 0, 53 * 16);
}

} // namespace

GlyphPainter toolGlyph(const QString& name)
{
    if (name == QLatin1String("tool-3d-rotate"))
        return drawRotate;
    if (name == QLatin1String("tool-pan-hand"))
        return drawPan;
    if (name == QLatin1String("tool-zoom"))
        return drawZoom;
    if (name == QLatin1String("tool-window-level"))
        return drawWindow;
    if (name == QLatin1String("tool-length"))
        return drawLength;
    if (name == QLatin1String("tool-angle"))
        return drawAngle;
    return {};
}

void drawScissorsGlyph(QPainter& p)
{
    p.setPen(glyphPen());
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(3, 3, 6, 6));
    p.drawEllipse(QRectF(3, 15, 6, 6));
    p.drawLine(QPointF(8.5, 8.5), QPointF(20, 20));
    p.drawLine(QPointF(8.5, 15.5), QPointF(20, 4));
}

void drawExitGlyph(QPainter& p)
{
    p.setPen(glyphPen(2.2));
    p.drawLine(QPointF(6, 6), QPointF(18, 18));
    p.drawLine(QPointF(18, 6), QPointF(6, 18));
}

QPixmap tintedPixmap(const GlyphPainter& glyph, const QColor& colour, int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    if (!glyph)
        return pixmap;
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.save();
    p.scale(side / 24.0, side / 24.0);
    glyph(p);
    p.restore();
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(pixmap.rect(), colour);
    return pixmap;
}

QIcon tintedIcon(const GlyphPainter& glyph, const QColor& colour)
{
    QIcon icon;
    for (int side : {14, 28, 42})
        icon.addPixmap(tintedPixmap(glyph, colour, side), QIcon::Normal, QIcon::Off);
    return icon;
}

QIcon greenDotIcon()
{
    QPixmap pixmap(28, 28);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x29, 0xdb, 0x5c));
    p.setPen(QPen(QColor(255, 255, 255, 200), 2));
    p.drawEllipse(QRectF(5, 5, 18, 18));
    p.end();
    return QIcon(pixmap);
}

} // namespace qd::app
