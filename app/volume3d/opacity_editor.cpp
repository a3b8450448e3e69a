// The 3D opacity editor.
#include "app/volume3d/opacity_editor.h"

#include "view/volume_view.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qd::app {

OpacityCurve::OpacityCurve(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(420, 200);
    setMouseTracking(false);
}

void OpacityCurve::setPoints(const std::vector<qd::view::TransferPoint>& points, double low, double high)
{
    points_ = points;
    low_ = low;
    high_ = high > low ? high : low + 1.0;
    update();
}

QRectF OpacityCurve::plotArea() const
{
    return QRectF(10, 10, std::max(1, width() - 20), std::max(1, height() - 30));
}

QPointF OpacityCurve::positionOf(int index) const
{
    const QRectF a = plotArea();
    const auto& p = points_[static_cast<std::size_t>(index)];
    return {a.left() + (p.value - low_) / (high_ - low_) * a.width(), a.bottom() - p.opacity * a.height()};
}

void OpacityCurve::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(24, 24, 24));
    const QRectF a = plotArea();
    painter.setPen(QColor(80, 80, 80));
    painter.drawRect(a);
    if (points_.empty())
        return;
    QPainterPath path;
    for (int i = 0; i < static_cast<int>(points_.size()); ++i) {
        const QPointF p = positionOf(i);
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    painter.setPen(QPen(QColor(0x29, 0xae, 0xaa), 2));
    painter.drawPath(path);
    for (int i = 0; i < static_cast<int>(points_.size()); ++i) {
        const auto& t = points_[static_cast<std::size_t>(i)];
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(QColor::fromRgbF(std::clamp(t.red, 0.0, 1.0), std::clamp(t.green, 0.0, 1.0),
                                          std::clamp(t.blue, 0.0, 1.0)));
        painter.drawEllipse(positionOf(i), 5, 5);
    }
    painter.setPen(QColor(200, 200, 200));
    painter.drawText(QRectF(a.left(), a.bottom() + 2, a.width(), 16), Qt::AlignLeft,
                     QString::number(low_, 'f', 0));
    painter.drawText(QRectF(a.left(), a.bottom() + 2, a.width(), 16), Qt::AlignRight,
                     QString::number(high_, 'f', 0));
}

void OpacityCurve::mousePressEvent(QMouseEvent* event)
{
    grabbed_ = -1;
    double best = 12.0;
    for (int i = 0; i < static_cast<int>(points_.size()); ++i) {
        const double d =
            std::hypot(positionOf(i).x() - event->pos().x(), positionOf(i).y() - event->pos().y());
        if (d <= best) {
            best = d;
            grabbed_ = i;
        }
    }
}

void OpacityCurve::mouseMoveEvent(QMouseEvent* event)
{
    if (grabbed_ < 0)
        return;
    const QRectF a = plotArea();
    auto& p = points_[static_cast<std::size_t>(grabbed_)];
    const double v = low_ + (event->pos().x() - a.left()) / a.width() * (high_ - low_);
    // A point stays between its neighbours.
    const double lo =
        grabbed_ > 0 ? points_[static_cast<std::size_t>(grabbed_ - 1)].value : low_ - (high_ - low_);
    const double hi = grabbed_ + 1 < static_cast<int>(points_.size())
                          ? points_[static_cast<std::size_t>(grabbed_ + 1)].value
                          : high_ + (high_ - low_);
    p.value = std::clamp(v, lo, hi);
    p.opacity = std::clamp((a.bottom() - event->pos().y()) / a.height(), 0.0, 1.0);
    update();
    emit edited();
}

void OpacityCurve::mouseReleaseEvent(QMouseEvent*)
{
    grabbed_ = -1;
}

OpacityEditor::OpacityEditor(qd::view::VolumeView* view, QWidget* parent) : QDialog(parent), view_(view)
{
    setWindowTitle(tr("Editor de opacidade"));
    auto* layout = new QVBoxLayout(this);
    auto* hint =
        new QLabel(tr("Arraste os pontos: para a direita e a esquerda muda o valor, para cima e para "
                      "baixo a opacidade."),
                   this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    curve_ = new OpacityCurve(this);
    layout->addWidget(curve_, 1);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* preset = buttons->addButton(tr("Voltar ao preset"), QDialogButtonBox::ResetRole);
    buttons->addButton(QDialogButtonBox::Close);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    connect(preset, &QPushButton::clicked, this, [this] {
        if (view_)
            view_->setTransferPoints({});
    });
    connect(curve_, &OpacityCurve::edited, this, [this] {
        if (view_)
            view_->setTransferPoints(curve_->points());
    });
    if (view)
        connect(view, &qd::view::VolumeView::transferChanged, this, &OpacityEditor::syncFromView);
    syncFromView();
}

void OpacityEditor::syncFromView()
{
    if (!view_ || curve_->dragging())
        return;
    const auto points = view_->effectiveTransferPoints();
    double low = 0.0;
    double high = 1.0;
    if (vtkImageData* image = view_->volume().image) {
        double range[2];
        image->GetScalarRange(range);
        low = range[0];
        high = range[1];
    }
    for (const auto& p : points) {
        low = std::min(low, p.value);
        high = std::max(high, p.value);
    }
    curve_->setPoints(points, low, high);
}

} // namespace qd::app
