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
