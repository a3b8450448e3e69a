// Painting of the series column's rows from their item roles.
#include "app/series/series_card_delegate.h"

#include "app/series/series_thumb_list.h"
#include "app/series/study_card.h"
#include "app/theme/theme_mode.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace qd::app {

namespace {

const QColor kAccent(0x29, 0xAE, 0xAA);

bool listModeOf(const QStyleOptionViewItem& option)
{
    return option.widget && option.widget->property("listMode").toBool();
}

QString text(const QModelIndex& index, int role)
{
    return index.data(role).toString();
}

} // namespace

QSize SeriesCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int width = option.rect.width() > 0 ? option.rect.width() : 124;
    if (index.data(seriesrole::kIndex).toInt() < 0)
        return {width, 60};
    return {width, listModeOf(option) ? 44 : 106};
}

void SeriesCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    if (index.data(seriesrole::kIndex).toInt() < 0) {
        const QRectF r(option.rect);
        paintStudyCard(*painter, QRectF(r.x() + 6, r.y() + 4, r.width() - 12, r.height() - 8), option.font,
                       text(index, seriesrole::kModality), text(index, seriesrole::kImageCount),
                       text(index, seriesrole::kDate), text(index, seriesrole::kTitle),
                       option.state.testFlag(QStyle::State_MouseOver),
                       index.data(seriesrole::kExpanded).toBool());
        return;
    }
    if (listModeOf(option))
        paintListRow(painter, option, index);
    else
        paintCard(painter, option, index);
}

void SeriesCardDelegate::paintCard(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    const bool hovered = option.state.testFlag(QStyle::State_MouseOver);
    const bool active = index.data(seriesrole::kActiveFrame).toBool();
    const QString frames = text(index, seriesrole::kFrames);
    const QRectF r(option.rect);
    const QRectF t(r.x() + (r.width() - 96) / 2, r.y() + 6, 96, 96);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);

    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 0, 0, hovered ? 16 : 11));
    painter->drawRoundedRect(QRectF(t.x() - 1.5, t.y() + 3, t.width() + 3, t.height() + 1.5), 11, 11);
    painter->drawRoundedRect(QRectF(t.x() - 1, t.y() + 2, t.width() + 2, t.height() + 1), 10, 10);
    painter->drawRoundedRect(QRectF(t.x() - 0.5, t.y() + 1, t.width() + 1, t.height() + 0.5), 9, 9);

    QPainterPath clip;
    clip.addRoundedRect(t, 8, 8);
    painter->setClipPath(clip);
    QLinearGradient base(t.topLeft(), t.bottomLeft());
    base.setColorAt(0, QColor(0x26, 0x26, 0x26));
    base.setColorAt(0.52, QColor(23, 24, 25));
    base.setColorAt(1, QColor(16, 17, 18));
    painter->fillRect(t, base);

    const QIcon icon = qvariant_cast<QIcon>(index.data(Qt::DecorationRole));
    const QList<QSize> sizes = icon.availableSizes(QIcon::Normal, QIcon::Off);
    if (!sizes.isEmpty()) {
        const QPixmap pixmap = icon.pixmap(sizes.last(), QIcon::Normal, QIcon::Off);
        if (!pixmap.isNull()) {
            const QSizeF fitted = QSizeF(pixmap.size()).scaled(t.size(), Qt::KeepAspectRatio);
            const QRectF target(t.center().x() - fitted.width() / 2, t.center().y() - fitted.height() / 2,
                                fitted.width(), fitted.height());
            painter->setOpacity(hovered ? 1.0 : 0.92);
            painter->drawPixmap(target, pixmap, QRectF(pixmap.rect()));
            painter->setOpacity(1.0);
        }
    } else {
        QLinearGradient empty(t.topLeft(), t.bottomLeft());
        empty.setColorAt(0, QColor(0x1E, 0x1E, 0x1E));
        empty.setColorAt(1, QColor(0x0D, 0x0E, 0x0F));
        painter->fillRect(t, empty);
    }

    QLinearGradient shade(t.topLeft(), t.bottomLeft());
    shade.setColorAt(0, QColor(0, 0, 0, 107));
    shade.setColorAt(0.34, QColor(0, 0, 0, 5));
    shade.setColorAt(0.56, QColor(0, 0, 0, 20));
    shade.setColorAt(1, QColor(0, 0, 0, 219));
    painter->fillRect(t, shade);
    const QRectF band(t.x(), t.bottom() - 26, t.width(), 26);
    QLinearGradient bottom(band.topLeft(), band.bottomLeft());
    bottom.setColorAt(0, QColor(0, 0, 0, 0));
    bottom.setColorAt(1, QColor(0, 0, 0, 71));
    painter->fillRect(band, bottom);

    painter->setPen(QPen(QColor(255, 255, 255, 15), 1));
    painter->drawLine(QPointF(t.x() + 6, t.y() + 0.5), QPointF(t.right() - 6, t.y() + 0.5));

    const QFont titleFont = uiFont(option.font, 10, 400);
    const QFont strong = uiFont(option.font, 11, 600);
    const QFont medium = uiFont(option.font, 11, 500);
    const QFontMetricsF strongMetrics(strong);
    const QFontMetricsF mediumMetrics(medium);
    const qreal b = t.bottom() - 6 - strongMetrics.descent();

    painter->setFont(titleFont);
    painter->setPen(QColor(255, 255, 255, 204));
    painter->drawText(
        QPointF(t.x() + 6, b - strongMetrics.height() - 1),
        QFontMetricsF(titleFont).elidedText(text(index, seriesrole::kTitle), Qt::ElideRight, t.width() - 12));

    const QString modality = text(index, seriesrole::kModality);
    painter->setFont(strong);
    painter->setPen(Qt::white);
    painter->drawText(QPointF(t.x() + 6, b), modality);
    painter->setFont(medium);
    painter->setPen(kAccent);
    painter->drawText(QPointF(t.x() + 6 + strongMetrics.horizontalAdvance(modality) + 6, b),
                      text(index, seriesrole::kNumber));

    const QString count = text(index, seriesrole::kImageCount);
    const qreal countX = t.right() - 6 - mediumMetrics.horizontalAdvance(count);
    painter->drawText(QPointF(countX, b), count);
    painter->save();
    painter->translate(countX - 16 + 1.5, b - mediumMetrics.ascent() / 2 - 5 + 1.5);
    QPen glyph(kAccent, 1);
    glyph.setCapStyle(Qt::RoundCap);
    glyph.setJoinStyle(Qt::RoundJoin);
    painter->setPen(glyph);
    painter->setBrush(Qt::NoBrush);
    QPainterPath stack;
    stack.moveTo(2.2235, 6.3);
    stack.lineTo(0.3706, 6.3);
    stack.quadTo(0, 6.3, 0, 5.9294);
    stack.lineTo(0, 0.3706);
    stack.quadTo(0, 0, 0.3706, 0);
    stack.lineTo(5.9294, 0);
    stack.quadTo(6.3, 0, 6.3, 0.3706);
    stack.lineTo(6.3, 2.2235);
    painter->drawPath(stack);
    painter->drawRoundedRect(QRectF(2.7, 2.7, 6.3, 6.3), 1, 1);
    painter->restore();

    if (!frames.isEmpty()) {
        const QFont badgeFont = uiFont(option.font, 10, 700);
        const qreal bw = std::max<qreal>(QFontMetricsF(badgeFont).horizontalAdvance(frames) + 6, 14);
        const QRectF badge(t.x() + 6, t.y() + 6, bw, 14);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0, 0, 0, 60));
        painter->drawRoundedRect(badge.translated(0, 1), 7, 7);
        painter->setBrush(active ? kAccent : QColor(0xA0, 0xA0, 0xA0));
        painter->drawRoundedRect(badge, 7, 7);
        painter->setFont(badgeFont);
        painter->setPen(Qt::white);
        painter->drawText(badge, Qt::AlignCenter, frames);
    } else if (active) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(kAccent);
        painter->drawEllipse(QRectF(t.x() + 6, t.y() + 6, 6, 6));
    }

    painter->setClipping(false);
    painter->setBrush(Qt::NoBrush);
    const QRectF outline(t.x() + 0.5, t.y() + 0.5, t.width() - 1, t.height() - 1);
    if (active) {
        QColor halo(kAccent);
        halo.setAlpha(89);
        painter->setPen(QPen(halo, 1));
        painter->drawRoundedRect(QRectF(t.x() - 0.5, t.y() - 0.5, t.width() + 1, t.height() + 1), 8.5, 8.5);
        painter->setPen(QPen(kAccent, 1));
    } else {
        painter->setPen(QPen(!frames.isEmpty() ? QColor(0x60, 0x60, 0x60)
                             : hovered         ? QColor(0x52, 0x52, 0x52)
                                               : QColor(0x3A, 0x3A, 0x3A),
                             1));
    }
    painter->drawRoundedRect(outline, 8, 8);
    painter->restore();
}

void SeriesCardDelegate::paintListRow(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    const bool hovered = option.state.testFlag(QStyle::State_MouseOver);
    const bool active = index.data(seriesrole::kActiveFrame).toBool();
    const bool framed = !text(index, seriesrole::kFrames).isEmpty();
    const QRectF r(option.rect);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QColor accent = qd::ui::contrastColor(kAccent, QColor(0x1E, 0x1E, 0x1E));
    const QColor outline =
        active ? accent
               : qd::ui::themeLineColor(framed ? QColor(0x60, 0x60, 0x60) : QColor(0x3A, 0x3A, 0x3A));
    painter->setPen(QPen(outline, 1));
    painter->setBrush(qd::ui::themeColor(hovered ? QColor(0x2E, 0x2E, 0x2E) : QColor(0x1E, 0x1E, 0x1E)));
    painter->drawRoundedRect(QRectF(r.x() + 6.5, r.y() + 2.5, r.width() - 13, r.height() - 5), 8, 8);

    const QRectF box(r.x() + 14, r.y() + 4, r.width() - 28, r.height() - 8);
    QFont font(option.font);
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    painter->setFont(font);
    painter->setPen(qd::ui::contrastColor(Qt::white, QColor(0x1E, 0x1E, 0x1E)));
    const QString modality = text(index, seriesrole::kModality);
    const qreal modalityWidth = QFontMetricsF(font).horizontalAdvance(modality);
    painter->drawText(box, Qt::AlignLeft | Qt::AlignTop, modality);
    font.setWeight(QFont::Normal);
    painter->setFont(font);
    const qreal titleWidth = std::max<qreal>(0, box.width() - modalityWidth - 6);
    painter->drawText(
        box.adjusted(modalityWidth + 6, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop,
        QFontMetricsF(font).elidedText(text(index, seriesrole::kTitle), Qt::ElideRight, titleWidth));

    font.setPixelSize(11);
    painter->setFont(font);
    painter->setPen(accent);
    painter->drawText(box, Qt::AlignLeft | Qt::AlignBottom,
                      QStringLiteral("S:%1").arg(text(index, seriesrole::kNumber)));
    painter->drawText(box, Qt::AlignRight | Qt::AlignBottom, text(index, seriesrole::kImageCount));
    painter->restore();
}

} // namespace qd::app
