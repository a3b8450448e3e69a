// SVG path parsing and the pane icons.
#include "view/controls/pane_icon.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

namespace qd::view {
namespace {

QPixmap drawIcon(int index, const QColor& colour, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 24.0, size / 24.0);
    switch (index) {
    case 0:
    case 1:
    case 2:
        strokeSvgPath(p, colour, QStringLiteral("M7.57766 17.4182L9.4655 19.8288L6.80457 21.4557"), 1.25);
        strokeSvgPath(
            p, colour,
            QStringLiteral("M19.5918 15C19.8503 15.1669 20.067 15.3909 20.2253 15.6547C20.3836 15.9186 "
                           "20.4793 16.2152 20.5049 16.5218C20.5049 18.3123 16.991 19.7938 12.5153 19.946"),
            1.25);
        strokeSvgPath(
            p, colour,
            QStringLiteral("M9.46782 19.828C5.73931 19.4354 3 18.1038 3 16.5218C3.02464 16.2179 3.11841 "
                           "15.9236 3.27416 15.6614C3.4299 15.3992 3.6435 15.1761 3.89865 15.0091"),
            1.25);
        if (index == 0)
            fillSvgPath(
                p, colour,
                QStringLiteral(
                    "M8.60608 15.1079C8.10461 15.1079 7.78088 14.8159 7.78088 14.3525C7.78088 14.2256 "
                    "7.81262 "
                    "14.0479 7.88879 13.8511L10.5485 6.62109C10.7706 6.01172 11.1388 5.73242 11.7355 "
                    "5.73242C12.3385 5.73242 12.7067 5.99902 12.9352 6.61475L15.6012 13.8511C15.6774 14.0605 "
                    "15.7091 14.2065 15.7091 14.3525C15.7091 14.7969 15.3663 15.1079 14.8903 15.1079C14.4459 "
                    "15.1079 14.1984 14.9048 14.0524 14.416L13.4493 12.6641H10.028L9.42493 14.4033C9.27258 "
                    "14.8984 "
                    "9.03137 15.1079 8.60608 15.1079ZM10.4152 11.3691H13.0494L11.7482 "
                    "7.45898H11.7037L10.4152 "
                    "11.3691Z"));
        else if (index == 1) {
            strokeSvgPath(p, colour, QStringLiteral("M8.25 6.25L14.75 14.75"), 1.5);
            strokeSvgPath(p, colour, QStringLiteral("M14.75 6.25L8.25 14.75"), 1.5);
        } else
            fillSvgPath(
                p, colour,
                QStringLiteral(
                    "M12.1735 15.1523C9.52649 15.1523 7.89514 13.356 7.89514 10.417C7.89514 7.49707 9.55188 "
                    "5.68799 12.1417 5.68799C13.8365 5.68799 15.1759 6.48145 15.7789 7.8208C15.8805 8.03027 "
                    "15.9313 8.24609 15.9313 8.43652C15.9313 8.87451 15.6456 9.15381 15.2076 9.15381C14.8331 "
                    "9.15381 14.5856 8.97607 14.4078 8.57617C13.9825 7.59229 13.151 7.07812 12.1544 "
                    "7.07812C10.5802 7.07812 9.57092 8.37305 9.57092 10.417C9.57092 12.4736 10.5739 13.7622 "
                    "12.1608 13.7622C13.2081 13.7622 14.0143 13.3052 14.4332 12.3403C14.5983 11.9658 14.8077 "
                    "11.8135 15.1632 11.8135C15.6139 11.8135 15.9249 12.1118 15.9249 12.5435C15.9249 12.7529 "
                    "15.8741 12.9434 15.7726 13.1592C15.1886 14.4033 13.8873 15.1523 12.1735 15.1523Z"));
        break;
    case 3: {
        p.translate(2, 6.5);
        QPen pen(colour, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(7.083, 2.916, 5.834, 5.834));
        strokeSvgPath(
            p, colour,
            QStringLiteral("M19.48 5.56C18.51 4.46 14.635.417 10 .417 5.365.417 1.49 4.46.52 "
                           "5.56c-.136.157-.136.39 0 .547.97 1.1 4.845 5.143 9.48 5.143 4.635 0 8.51-4.043 "
                           "9.48-5.143.136-.157.136-.39 0-.547z"),
            1.0);
        break;
    }
    case 4:
        p.translate(0, 2);
        p.save();
        p.translate(1.458, 4.208);
        strokeSvgPath(
            p, colour,
            QStringLiteral("M17.433 2.556c1.352.98 2.578 2.122 3.65 3.402 0 0-4.719 5.959-10.541 "
                           "5.959-.933-.006-1.86-.149-2.75-.426M3.637 9.35C2.29 8.373 1.07 7.234 0 5.958 0 "
                           "5.958 4.719 0 10.542 0c.773.003 1.543.103 2.291.298M6.875 5.958c0-2.025 "
                           "1.642-3.666 3.667-3.666M14.208 5.958c0 2.025-1.641 3.667-3.666 3.667"),
            1.5, 0.5);
        p.restore();
        p.translate(1, 1);
        strokeSvgPath(p, colour, QStringLiteral("M19.938 0.229L2.063 18.104"), 1.5);
        break;
    case 5:
        strokeSvgPath(p, colour, QStringLiteral("M7 7L17 17M17 7L7 17"), 1.5);
        break;
    case 6:
        strokeSvgPath(
            p, colour,
            QStringLiteral(
                "M12.1675111,14.754511 C12.0607016,14.815163 11.9392984,14.815163 11.8324889,14.754511 "
                "L3.25173267,9.89965265 C3.09886891,9.81313583 3,9.61689546 3,9.4 C3,9.18310454 "
                "3.09886891,8.98686417 "
                "3.25173267,8.90034735 L11.8324889,4.04548902 C11.9392984,3.98483699 12.0607016,3.98483699 "
                "12.1675111,4.04548902 L20.7482673,8.90034735 C20.9011311,8.98686417 21,9.18310454 21,9.4 "
                "C21,9.61689546 20.9011311,9.81313583 20.7482673,9.89965265 Z"),
            1.0);
        strokeSvgPath(
            p, colour,
            QStringLiteral(
                "M16.7792809,12.1 L20.7482673,14.3367372 C20.9011311,14.4227204 21,14.6177503 21,14.833308 "
                "C21,15.0488656 20.9011311,15.2438955 20.7482673,15.3298787 L12.1675111,20.1547916 "
                "C12.0607016,20.2150695 11.9392984,20.2150695 11.8324889,20.1547916 L3.25173267,15.3298787 "
                "C3.09886891,15.2438955 3,15.0488656 3,14.833308 C3,14.6177503 3.09886891,14.4227204 "
                "3.25173267,14.3367372 L7.2018101,12.1"),
            1.0);
        break;
    case 7: {
        QPainterPath circle;
        circle.addEllipse(QRectF(4, 4, 16, 16));
        QPainterPath half;
        half.addPolygon(QPolygonF({QPointF(15.5, 3), QPointF(8.5, 21), QPointF(0, 21), QPointF(0, 3)}));
        half.closeSubpath();
        p.fillPath(circle.intersected(half), colour);
        p.strokePath(circle, QPen(colour, 1.6, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        break;
    }
    default:
        break;
    }
    return pixmap;
}

} // namespace

QPainterPath parseSvgPath(const QString& data)
{
    return parseIconPath(data);
}

void strokeSvgPath(QPainter& painter, const QColor& colour, const QString& data, double width, double opacity)
{
    QColor c = colour;
    c.setAlphaF(c.alphaF() * opacity);
    painter.strokePath(parseSvgPath(data), QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void fillSvgPath(QPainter& painter, const QColor& colour, const QString& data)
{
    painter.fillPath(parseSvgPath(data), colour);
}

QIcon paneIcon(int index, const QColor& off, const QColor& on)
{
    QIcon icon;
    for (int size : {16, 32, 48}) {
        icon.addPixmap(drawIcon(index, off, size), QIcon::Normal, QIcon::Off);
        icon.addPixmap(drawIcon(index, on, size), QIcon::Normal, QIcon::On);
    }
    return icon;
}

} // namespace qd::view
