// The small thumbnail of a slice view with a marker line at the current slice;
// pressing or dragging on it moves the view to the slice under the pointer.
#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

namespace qd::view {

class MiniLocalizer : public QWidget
{
    Q_OBJECT
public:
    explicit MiniLocalizer(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    // Fraction 0..1 of the marker along the stack.
    void setMarker(double fraction, bool vertical);
    double marker() const { return fraction_; }
    bool verticalMarker() const { return vertical_; }
    // Called with the pointer's fraction along the stack.
    void setPositionCallback(std::function<void(double)> callback) { callback_ = std::move(callback); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void report(const QPointF& pos);

    QImage picture_;
    double fraction_ = 0.5;
    bool vertical_ = false;
    std::function<void(double)> callback_;
};

} // namespace qd::view
