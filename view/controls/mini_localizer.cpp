// Mini-localizer painting and pointer handling.
#include "view/controls/mini_localizer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace qd::view {

MiniLocalizer::MiniLocalizer(QWidget* parent) : QWidget(parent)
{}

void MiniLocalizer::setPicture(const QImage& picture)
{
    picture_ = picture;
    update();
}

void MiniLocalizer::setMarker(double fraction, bool vertical)
{
    fraction_ = std::clamp(fraction, 0.0, 1.0);
    vertical_ = vertical;
    update();
}

void MiniLocalizer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    QPainterPath frame;
    frame.addRoundedRect(r, 5, 5);
    p.fillPath(frame, Qt::black);
    if (!picture_.isNull()) {
        p.save();
        p.setClipPath(frame);
        p.drawImage(r, picture_);
        p.restore();
    }
    p.setPen(QPen(QColor(41, 174, 170), 1.4));
    if (vertical_)
        p.drawLine(QPointF(fraction_ * width(), 0), QPointF(fraction_ * width(), height()));
    else
        p.drawLine(QPointF(0, fraction_ * height()), QPointF(width(), fraction_ * height()));
    p.setPen(QPen(QColor(255, 255, 255, 60), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
}

void MiniLocalizer::report(const QPointF& pos)
{
    if (!callback_ || width() < 1 || height() < 1)
        return;
    callback_(vertical_ ? pos.x() / width() : pos.y() / height());
}

void MiniLocalizer::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        report(event->localPos());
    event->accept();
}

void MiniLocalizer::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        report(event->localPos());
    event->accept();
}

} // namespace qd::view
