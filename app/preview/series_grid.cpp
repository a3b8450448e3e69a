// Series tiles, preview buttons and soft shadows, painted with QPainter on
// the dark preview background.
#include "app/preview/series_grid.h"

#include "app/preview/preview_text.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace qd::app {

void drawSoftShadow(QPainter& painter, const QRectF& r, int alpha, double radius, double offset,
                    double spread)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, std::max(alpha / 4, 1)));
    for (int k = 4; k >= 1; --k) {
        const double e = spread * k / 8.0;
        painter.drawRoundedRect(QRectF(r.x() - e, r.y() + offset - e, r.width() + 2 * e, r.height() + 2 * e),
                                radius + e, radius + e);
    }
    painter.restore();
}

// ---------------------------------------------------------------- grid

SeriesGrid::SeriesGrid(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setStyleSheet(QStringLiteral(
        "QAbstractScrollArea { background: transparent; }"
        "QScrollBar:vertical { background: transparent; width: 6px; margin: 10px 2px 10px 0px; }"
        "QScrollBar::handle:vertical { background: rgba(255,255,255,0.16); border-radius: 2px; min-height: "
        "24px; }"
        "QScrollBar::handle:vertical:hover { background: #4a4a4a; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::OpenHandCursor);
    verticalScrollBar()->setSingleStep(32);
}

void SeriesGrid::setTiles(QList<Tile> tiles)
{
    tiles_ = std::move(tiles);
    updateScrollRange();
    viewport()->update();
}

void SeriesGrid::setTile(int index, const Tile& tile)
{
    if (index < 0 || index >= tiles_.size())
        return;
    tiles_[index] = tile;
    viewport()->update();
}

void SeriesGrid::setMessage(const QString& message)
{
    message_ = message;
    viewport()->update();
}

void SeriesGrid::setSelected(int index)
{
    selected_ = index;
    viewport()->update();
}

void SeriesGrid::setHover(int index)
{
    hover_ = index;
    viewport()->update();
}

int SeriesGrid::columns() const
{
    return std::max(1, (viewport()->width() - 8) / kColumnWidth);
}

double SeriesGrid::tileWidth() const
{
    const int c = columns();
    return (viewport()->width() - 16 - 8.0 * (c - 1)) / c;
}

QRectF SeriesGrid::tileRect(int i) const
{
    const int c = columns();
    const double tw = tileWidth();
    return QRectF(8 + (i % c) * (tw + 8), 8 + (i / c) * kRowHeight - verticalScrollBar()->value(), tw,
                  kTileHeight);
}

int SeriesGrid::tileAt(const QPoint& p) const
{
    for (int i = 0; i < tiles_.size(); ++i) {
        const QRectF r = tileRect(i);
        if (p.x() >= r.left() && p.x() <= r.right() && p.y() >= r.top() && p.y() <= r.bottom())
            return i;
    }
    return -1;
}

void SeriesGrid::updateScrollRange()
{
    const int vh = viewport()->height();
    const int c = columns();
    const int rows = tiles_.isEmpty() ? 0 : (static_cast<int>(tiles_.size()) + c - 1) / c;
    verticalScrollBar()->setPageStep(vh);
    verticalScrollBar()->setRange(0, rows == 0 ? 0 : std::max(0, rows * kRowHeight + 8 - vh));
}

void SeriesGrid::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size())), 12, 12);
    p.setClipPath(clip);
    const int vw = viewport()->width();
    const int vh = viewport()->height();
    if (!tiles_.isEmpty()) {
        const QFont titleFont = previewFont(this, 600, 11);
        const QFont smallFont = previewFont(this, 400, 9);
        for (int i = 0; i < tiles_.size(); ++i) {
            QRectF r = tileRect(i);
            if (r.y() + kTileHeight < -8 || r.y() > vh + 8)
                continue;
            const Tile& t = tiles_[i];
            const bool hovered = i == hover_;
            if (hovered) {
                r.translate(0, -1);
                drawSoftShadow(p, r, 92, 8, 9, 18);
            } else if (i == selected_) {
                drawSoftShadow(p, r, 102, 8, 8, 18);
            } else {
                drawSoftShadow(p, r, 71, 8, 5, 12);
            }
            const double x = r.x();
            const double y = r.y();
            const double tw = r.width();
            p.save();
            QPainterPath tile;
            tile.addRoundedRect(r, 8, 8);
            p.setClipPath(tile, Qt::IntersectClip);
            p.fillRect(r, Qt::black);
            if (!t.thumbnail.isNull()) {
                const QSizeF s = QSizeF(t.thumbnail.size()).scaled(QSizeF(tw, 86), Qt::KeepAspectRatio);
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                p.drawImage(QRectF(x + (tw - s.width()) / 2, y + 43 - s.height() / 2, s.width(), s.height()),
                            t.thumbnail);
            }
            const QRectF band(x, y + 82, tw, 40);
            QLinearGradient g(band.topLeft(), band.bottomLeft());
            g.setColorAt(0, QColor(20, 21, 22, 224));
            g.setColorAt(1, QColor(13, 14, 15, 250));
            p.fillRect(band, g);
            p.setFont(titleFont);
            p.setPen(hovered ? QColor(255, 255, 255) : QColor(240, 240, 240));
            const int inner = static_cast<int>(tw - 16);
            p.drawText(QRectF(x + 8, y + 88, tw - 16, 16), Qt::AlignLeft | Qt::AlignVCenter,
                       p.fontMetrics().elidedText(t.title, Qt::ElideRight, inner));
            p.setFont(smallFont);
            const QString countText = QString::number(t.imageCount);
            p.setPen(QColor(41, 174, 170));
            p.drawText(QRectF(x + 8, y + 104, tw - 16, 12), Qt::AlignRight | Qt::AlignVCenter, countText);
            const int cw = p.fontMetrics().horizontalAdvance(countText);
            p.setPen(QColor(160, 160, 160));
            const QString subtitle = t.subtitle.isEmpty() ? tr("Série") : t.subtitle;
            p.drawText(QRectF(x + 8, y + 104, std::max(tw - 16 - cw - 8, 0.0), 12),
                       Qt::AlignLeft | Qt::AlignVCenter,
                       p.fontMetrics().elidedText(subtitle, Qt::ElideRight, std::max(inner - cw - 8, 0)));
            p.restore();
            if (i == selected_) {
                p.setPen(QPen(QColor(41, 174, 170, 242), 1));
                p.setBrush(Qt::NoBrush);
                p.drawRoundedRect(QRectF(x - 0.5, y - 0.5, tw + 1, 123), 8.5, 8.5);
            }
        }
    } else if (!message_.isEmpty()) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 51));
        p.drawRoundedRect(QRectF(8, 8, vw - 16, vh - 16), 8, 8);
        p.setFont(previewFont(this, 400, 14));
        p.setPen(QColor(151, 151, 151));
        p.drawText(QRectF(20, 8, vw - 40, vh - 16), Qt::AlignCenter | Qt::TextWordWrap, message_);
    }
}

void SeriesGrid::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint point = e->localPos().toPoint();
    pressed_ = tileAt(point);
    if (pressed_ < 0) {
        dragging_ = true;
        dragStartY_ = point.y();
        dragStartValue_ = verticalScrollBar()->value();
        viewport()->setCursor(Qt::ClosedHandCursor);
    }
}

void SeriesGrid::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint point = e->localPos().toPoint();
    if (dragging_) {
        verticalScrollBar()->setValue(dragStartValue_ + dragStartY_ - point.y());
        return;
    }
    const int t = tileAt(point);
    if (t != hover_) {
        hover_ = t;
        viewport()->setCursor(t >= 0 ? Qt::PointingHandCursor : Qt::OpenHandCursor);
        viewport()->update();
    }
}

void SeriesGrid::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint point = e->localPos().toPoint();
    if (dragging_) {
        dragging_ = false;
        viewport()->setCursor(tileAt(point) >= 0 ? Qt::PointingHandCursor : Qt::OpenHandCursor);
        return;
    }
    if (e->button() == Qt::LeftButton) {
        const int t = tileAt(point);
        if (t >= 0 && t == pressed_ && onSelect_)
            onSelect_(t);
    }
    pressed_ = -1;
}

void SeriesGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && tileAt(e->localPos().toPoint()) >= 0 && onOpen_)
        onOpen_();
}

void SeriesGrid::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    updateScrollRange();
}

bool SeriesGrid::viewportEvent(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        if (tileAt(help->pos()) >= 0)
            QToolTip::showText(help->globalPos(), tr("Selecionar série"), viewport());
        else
            QToolTip::hideText();
        return true;
    }
    if (e->type() == QEvent::Leave && hover_ >= 0) {
        hover_ = -1;
        viewport()->update();
    }
    return QAbstractScrollArea::viewportEvent(e);
}

void SeriesGrid::scrollContentsBy(int, int)
{
    viewport()->update();
}

// ---------------------------------------------------------------- buttons

PreviewButton::PreviewButton(Kind kind, const QString& text, QWidget* parent)
    : QAbstractButton(parent), kind_(kind)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

QSize PreviewButton::sizeHint() const
{
    if (kind_ == Close)
        return {28, 28};
    const QFontMetricsF metrics(previewFont(this, 500, 11));
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text()))) + 16, 32};
}

void PreviewButton::enterEvent(QEvent* e)
{
    QAbstractButton::enterEvent(e);
    update();
}

void PreviewButton::leaveEvent(QEvent* e)
{
    QAbstractButton::leaveEvent(e);
    update();
}

void PreviewButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool hovered = underMouse();
    const int W = width();
    const int H = height();
    if (kind_ == Close) {
        if (hovered) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 26));
            p.drawRoundedRect(rect(), 6, 6);
        }
        p.setFont(previewFont(this, 600, 18));
        p.setPen(hovered ? QColor(255, 255, 255) : QColor(223, 223, 223));
        p.drawText(rect(), Qt::AlignCenter, text());
        return;
    }
    const QRectF r(0, 0, W, H - 1);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 77));
    p.drawRoundedRect(QRectF(0, 1, W, H - 1), 10, 10);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, hovered ? QColor(58, 58, 58) : QColor(51, 51, 51));
    g.setColorAt(0.52, hovered ? QColor(46, 46, 46) : QColor(42, 42, 42));
    g.setColorAt(1, hovered ? QColor(33, 33, 33) : QColor(30, 30, 30));
    p.setBrush(g);
    p.drawRoundedRect(r, 10, 10);
    p.setPen(QColor(255, 255, 255, hovered ? 20 : 15));
    p.drawLine(QPointF(6, 0.5), QPointF(W - 6, 0.5));
    p.setPen(QColor(0, 0, 0, 168));
    p.drawLine(QPointF(6, H - 1.5), QPointF(W - 6, H - 1.5));
    p.setFont(previewFont(this, 500, 11));
    p.setPen(QColor(244, 244, 244));
    p.drawText(r, Qt::AlignCenter, text());
}

} // namespace qd::app
