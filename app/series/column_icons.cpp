// Run-time drawing of the series column's top-bar icons.
#include "app/series/column_icons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStringList>

#include <algorithm>

namespace qd::app {
namespace {

void drawIcon(QPainter& p, const QString& name, double s)
{
    const double w = std::max(1.5, s / 10.0);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(p.pen().color(), w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (name == QLatin1String("view-list")) {
        for (int i = 0; i < 3; ++i) {
            const double y = s * (0.28 + 0.22 * i);
            p.drawLine(QPointF(s * 0.18, y), QPointF(s * 0.82, y));
        }
    } else if (name == QLatin1String("view-thumbs")) {
        const double c = s * 0.28, g = s * 0.1, x0 = s * 0.5 - c - g / 2, y0 = x0;
        for (int r = 0; r < 2; ++r)
            for (int k = 0; k < 2; ++k)
                p.drawRoundedRect(QRectF(x0 + k * (c + g), y0 + r * (c + g), c, c), w, w);
    } else if (name == QLatin1String("sort-asc") || name == QLatin1String("sort-desc")) {
        const bool up = name == QLatin1String("sort-asc");
        const double top = s * 0.2, bottom = s * 0.8, x = s * 0.32;
        p.drawLine(QPointF(x, top), QPointF(x, bottom));
        const double tip = up ? top : bottom, back = up ? top + s * 0.2 : bottom - s * 0.2;
        p.drawLine(QPointF(x, tip), QPointF(x - s * 0.14, back));
        p.drawLine(QPointF(x, tip), QPointF(x + s * 0.14, back));
        // Bars growing in the direction of the order.
        for (int i = 0; i < 3; ++i) {
            const double y = s * (0.3 + 0.2 * i);
            const double length = s * (up ? 0.14 + 0.1 * i : 0.34 - 0.1 * i);
            p.drawLine(QPointF(s * 0.52, y), QPointF(s * 0.52 + length, y));
        }
    }
}

QPixmap pixmapOf(const QString& name, int side, const QColor& colour, qreal ratio)
{
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(colour);
    drawIcon(p, name, side);
    return pixmap;
}

} // namespace

QIcon columnIcon(const QString& name, int side)
{
    static const QStringList known = {QStringLiteral("sort-asc"), QStringLiteral("sort-desc"),
                                      QStringLiteral("view-list"), QStringLiteral("view-thumbs")};
    if (!known.contains(name) || side < 4)
        return {};
    const qreal ratio = qApp ? std::max<qreal>(1.0, qApp->devicePixelRatio()) : 1.0;
    QIcon icon;
    icon.addPixmap(pixmapOf(name, side, QColor(0xd8, 0xd8, 0xd8), ratio), QIcon::Normal, QIcon::Off);
    icon.addPixmap(pixmapOf(name, side, QColor(0x29, 0xae, 0xaa), ratio), QIcon::Normal, QIcon::On);
    icon.addPixmap(pixmapOf(name, side, QColor(0x6a, 0x6a, 0x6a), ratio), QIcon::Disabled, QIcon::Off);
    return icon;
}

} // namespace qd::app
