// The 3D opacity editor: the transfer points of a 3D view as a curve of
// opacity over the voxel values, dragged point by point; "Voltar ao preset"
// drops the custom points.
#pragma once

#include "view/volume/render_presets.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace qd::view {
class VolumeView;
}

namespace qd::app {

class OpacityCurve : public QWidget
{
    Q_OBJECT
public:
    explicit OpacityCurve(QWidget* parent = nullptr);

    void setPoints(const std::vector<qd::view::TransferPoint>& points, double low, double high);
    const std::vector<qd::view::TransferPoint>& points() const { return points_; }
    bool dragging() const { return grabbed_ >= 0; }
    // Widget position of point `index` and the point a position stands for.
    QPointF positionOf(int index) const;

signals:
    void edited();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRectF plotArea() const;
    std::vector<qd::view::TransferPoint> points_;
    double low_ = 0.0;
    double high_ = 1.0;
    int grabbed_ = -1;
};

class OpacityEditor : public QDialog
{
    Q_OBJECT
public:
    OpacityEditor(qd::view::VolumeView* view, QWidget* parent);

    OpacityCurve* curve() const { return curve_; }
    // Reads the view's points again (not while a point is dragged).
    void syncFromView();

private:
    QPointer<qd::view::VolumeView> view_;
    OpacityCurve* curve_ = nullptr;
};

} // namespace qd::app
