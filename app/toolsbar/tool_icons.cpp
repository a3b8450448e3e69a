// Painted tool glyphs: a few strokes per tool on a 24-unit grid.
#include "app/toolsbar/tool_icons.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>
#include <map>

namespace qd::app {
namespace {

using Draw = std::function<void(QPainter&)>;

const std::map<QString, Draw>& glyphs()
{
    static const std::map<QString, Draw> table = {
        {QStringLiteral("scroll"),
         [](QPainter& p) {
             p.drawRect(QRectF(7, 6, 10, 12));
             p.drawLine(QPointF(12, 1.5), QPointF(12, 4.5));
             p.drawLine(QPointF(12, 19.5), QPointF(12, 22.5));
             p.drawPolyline(QPolygonF({{9.5, 3.5}, {12, 1.5}, {14.5, 3.5}}));
             p.drawPolyline(QPolygonF({{9.5, 20.5}, {12, 22.5}, {14.5, 20.5}}));
         }},
        {QStringLiteral("pan"),
         [](QPainter& p) {
             p.drawLine(QPointF(12, 3), QPointF(12, 21));
             p.drawLine(QPointF(3, 12), QPointF(21, 12));
             p.drawPolyline(QPolygonF({{9, 6}, {12, 3}, {15, 6}}));
             p.drawPolyline(QPolygonF({{9, 18}, {12, 21}, {15, 18}}));
             p.drawPolyline(QPolygonF({{6, 9}, {3, 12}, {6, 15}}));
             p.drawPolyline(QPolygonF({{18, 9}, {21, 12}, {18, 15}}));
         }},
        {QStringLiteral("zoom"),
         [](QPainter& p) {
             p.drawEllipse(QPointF(10, 10), 6, 6);
             p.drawLine(QPointF(14.5, 14.5), QPointF(21, 21));
             p.drawLine(QPointF(7, 10), QPointF(13, 10));
             p.drawLine(QPointF(10, 7), QPointF(10, 13));
         }},
        {QStringLiteral("wl"),
         [](QPainter& p) {
             p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
             QPainterPath half;
             half.moveTo(12, 3.5);
             half.arcTo(QRectF(3.5, 3.5, 17, 17), 90, 180);
             half.closeSubpath();
             p.fillPath(half, p.pen().color());
         }},
        {QStringLiteral("distance"),
         [](QPainter& p) {
             p.drawLine(QPointF(4, 20), QPointF(20, 4));
             p.drawLine(QPointF(2.5, 17.5), QPointF(6.5, 21.5));
             p.drawLine(QPointF(17.5, 2.5), QPointF(21.5, 6.5));
         }},
        {QStringLiteral("ellipse"), [](QPainter& p) { p.drawEllipse(QPointF(12, 12), 9, 6); }},
        {QStringLiteral("trash"),
         [](QPainter& p) {
             p.drawLine(QPointF(4, 6), QPointF(20, 6));
             p.drawRect(QRectF(9, 3, 6, 3));
             p.drawPolyline(QPolygonF({{6, 6}, {7, 21}, {17, 21}, {18, 6}}));
             p.drawLine(QPointF(10, 10), QPointF(10, 18));
             p.drawLine(QPointF(14, 10), QPointF(14, 18));
         }},
        {QStringLiteral("angle"),
         [](QPainter& p) {
             p.drawPolyline(QPolygonF({{20, 5}, {4, 19}, {21, 19}}));
             p.drawArc(QRectF(-2, 13, 14, 12), 0, 40 * 16);
         }},
        {QStringLiteral("layout4"),
         [](QPainter& p) {
             p.drawRect(QRectF(3.5, 3.5, 7, 7));
             p.drawRect(QRectF(13.5, 3.5, 7, 7));
             p.drawRect(QRectF(3.5, 13.5, 7, 7));
             p.drawRect(QRectF(13.5, 13.5, 7, 7));
         }},
        {QStringLiteral("print"),
         [](QPainter& p) {
             p.drawRect(QRectF(7, 3, 10, 5));
             p.drawRect(QRectF(3, 8, 18, 9));
             p.drawRect(QRectF(7, 14, 10, 7));
         }},
        {QStringLiteral("crosshair"),
         [](QPainter& p) {
             p.drawLine(QPointF(12, 2), QPointF(12, 22));
             p.drawLine(QPointF(2, 12), QPointF(22, 12));
             p.drawEllipse(QPointF(12, 12), 5, 5);
         }},
        {QStringLiteral("arrow"),
         [](QPainter& p) {
             p.drawLine(QPointF(20, 20), QPointF(5, 5));
             p.drawPolyline(QPolygonF({{5, 12}, {5, 5}, {12, 5}}));
         }},
        {QStringLiteral("rotate"),
         [](QPainter& p) {
             p.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 300 * 16);
             p.drawPolyline(QPolygonF({{19, 3}, {19, 8}, {14, 8}}));
         }},
        {QStringLiteral("sync"),
         [](QPainter& p) {
             p.drawArc(QRectF(4, 4, 16, 16), 20 * 16, 140 * 16);
             p.drawArc(QRectF(4, 4, 16, 16), 200 * 16, 140 * 16);
             p.drawPolyline(QPolygonF({{17, 3}, {19.5, 6.5}, {15.5, 7.5}}));
             p.drawPolyline(QPolygonF({{7, 21}, {4.5, 17.5}, {8.5, 16.5}}));
         }},
        {QStringLiteral("flip"),
         [](QPainter& p) {
             p.drawLine(QPointF(12, 2), QPointF(12, 22));
             p.drawPolygon(QPolygonF({{9, 6}, {9, 18}, {3, 18}}));
             p.drawPolygon(QPolygonF({{15, 6}, {15, 18}, {21, 18}}));
         }},
        {QStringLiteral("invert"),
         [](QPainter& p) {
             p.drawRect(QRectF(4, 4, 16, 16));
             p.fillRect(QRectF(12, 4, 8, 16), p.pen().color());
         }},
        {QStringLiteral("freehand"),
         [](QPainter& p) {
             QPainterPath path(QPointF(5, 12));
             path.cubicTo(QPointF(3, 3), QPointF(14, 2), QPointF(19, 7));
             path.cubicTo(QPointF(23, 12), QPointF(17, 21), QPointF(11, 19));
             path.cubicTo(QPointF(6, 18), QPointF(7, 15), QPointF(5, 12));
             p.drawPath(path);
         }},
        {QStringLiteral("rectangle"), [](QPainter& p) { p.drawRect(QRectF(4, 6, 16, 12)); }},
        {QStringLiteral("circle"),
         [](QPainter& p) {
             p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
             p.drawLine(QPointF(12, 12), QPointF(18, 6)); // the radius it is drawn by
         }},
        // An open stroke: a length along a line or curve, not a closed outline.
        {QStringLiteral("freelength"),
         [](QPainter& p) {
             QPainterPath path(QPointF(3, 18));
             path.cubicTo(QPointF(7, 6), QPointF(12, 22), QPointF(16, 10));
             path.quadTo(QPointF(18, 5), QPointF(21, 5));
             p.drawPath(path);
             p.drawEllipse(QPointF(3, 18), 1.2, 1.2);
             p.drawEllipse(QPointF(21, 5), 1.2, 1.2);
         }},
        {QStringLiteral("polygon"),
         [](QPainter& p) {
             p.drawPolygon(QPolygonF({{12, 3}, {21, 10}, {17, 20}, {7, 20}, {3, 10}}));
         }},
        {QStringLiteral("text"),
         [](QPainter& p) {
             p.drawLine(QPointF(5, 5), QPointF(19, 5));
             p.drawLine(QPointF(12, 5), QPointF(12, 20));
         }},
        {QStringLiteral("vr"),
         [](QPainter& p) {
             p.drawPolygon(QPolygonF({{12, 3}, {20, 7.5}, {12, 12}, {4, 7.5}}));
             p.drawPolyline(QPolygonF({{4, 7.5}, {4, 16.5}, {12, 21}, {20, 16.5}, {20, 7.5}}));
             p.drawLine(QPointF(12, 12), QPointF(12, 21));
         }},
        {QStringLiteral("mpr3d"),
         [](QPainter& p) {
             p.drawRect(QRectF(3, 3, 8, 8));
             p.drawRect(QRectF(13, 3, 8, 8));
             p.drawRect(QRectF(3, 13, 8, 8));
             p.drawPolygon(QPolygonF({{17, 13}, {21, 15}, {21, 20}, {17, 22}, {13, 20}, {13, 15}}));
         }},
        {QStringLiteral("tilt"),
         [](QPainter& p) {
             p.drawPolygon(QPolygonF({{3, 15}, {15, 4}, {21, 9}, {9, 20}}));
             p.drawArc(QRectF(2, 2, 20, 20), 120 * 16, 60 * 16);
         }},
        {QStringLiteral("curve"),
         [](QPainter& p) {
             QPainterPath path(QPointF(3, 19));
             path.cubicTo(QPointF(9, 19), QPointF(8, 5), QPointF(13, 5));
             path.cubicTo(QPointF(18, 5), QPointF(16, 15), QPointF(21, 15));
             p.drawPath(path);
         }},
        {QStringLiteral("export"),
         [](QPainter& p) {
             p.drawLine(QPointF(12, 3), QPointF(12, 15));
             p.drawPolyline(QPolygonF({{7, 10}, {12, 15}, {17, 10}}));
             p.drawPolyline(QPolygonF({{4, 15}, {4, 20}, {20, 20}, {20, 15}}));
         }},
        {QStringLiteral("report"),
         [](QPainter& p) {
             p.drawPolygon(QPolygonF({{5, 3}, {15, 3}, {19, 7}, {19, 21}, {5, 21}}));
             for (double y : {10.0, 14.0, 18.0})
                 p.drawLine(QPointF(8, y), QPointF(16, y));
         }},
        {QStringLiteral("open"),
         [](QPainter& p) {
             p.drawLine(QPointF(4, 12), QPointF(20, 12));
             p.drawPolyline(QPolygonF({{10, 6}, {4, 12}, {10, 18}}));
         }},
        {QStringLiteral("region"),
         [](QPainter& p) {
             QPainterPath path(QPointF(6, 8));
             path.cubicTo(QPointF(10, 1), QPointF(22, 5), QPointF(19, 13));
             path.cubicTo(QPointF(16, 22), QPointF(2, 19), QPointF(6, 8));
             p.drawPath(path);
         }},
        {QStringLiteral("clock"),
         [](QPainter& p) {
             p.drawEllipse(QPointF(12, 12), 9, 9);
             p.drawPolyline(QPolygonF({{12, 6.5}, {12, 12}, {16, 14}}));
         }},
        {QStringLiteral("reset"),
         [](QPainter& p) {
             p.drawArc(QRectF(4, 4, 16, 16), 90 * 16, 300 * 16);
             p.drawPolyline(QPolygonF({{8, 1}, {12, 4}, {8, 7}}));
         }},
    };
    return table;
}

QPixmap drawn(const Draw& draw, int side, const QColor& colour)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 24.0, side / 24.0);
    p.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    draw(p);
    return pixmap;
}

QIcon iconOf(const Draw& draw)
{
    QIcon icon;
    for (int side : {24, 48}) {
        icon.addPixmap(drawn(draw, side, QColor(0xe8, 0xe8, 0xe8)), QIcon::Normal);
        icon.addPixmap(drawn(draw, side, QColor(0x65, 0x65, 0x65)), QIcon::Disabled);
        icon.addPixmap(drawn(draw, side, QColor(0x29, 0xae, 0xaa)), QIcon::Active);
    }
    return icon;
}

} // namespace

QIcon paintedToolIcon(const QString& glyph)
{
    const auto& table = glyphs();
    const auto it = table.find(glyph);
    return it == table.end() ? QIcon() : iconOf(it->second);
}

QIcon toolIcon(const QString& pictureId)
{
    if (pictureId == QLatin1String("tool-simple-a"))
        return iconOf([](QPainter& p) {
            QFont font = p.font();
            font.setPixelSize(18);
            font.setBold(true);
            p.setFont(font);
            p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("A"));
        });
    const QString path = QStringLiteral(":/icones-lt/") + pictureId;
    for (const QString& candidate : {path, path + QStringLiteral(".svg"), path + QStringLiteral(".png")})
        if (QFile::exists(candidate))
            return QIcon(candidate);
    return paintedToolIcon(pictureId);
}

} // namespace qd::app
