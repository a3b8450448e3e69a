// Slice view redraws: request, batch, hidden-view deferral, paint, display
// table, capture and the per-view throttle of drag actions.
#include "view/lut/display_table.h"
#include "view/render/render_batch.h"
#include "view/slice_view.h"

#include <QGuiApplication>
#include <QResizeEvent>
#include <QTimer>

#include <vtkCamera.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkLookupTable.h>
#include <vtkRenderer.h>
#include <vtkWindowToImageFilter.h>

#include <algorithm>
#include <cmath>

namespace qd::view {

void SliceView::requestRender()
{
    if (beingDestroyed_)
        return;
    if (lastCaptureMs_ >= 0 && calibrated_ && isVisible()) {
        if (frameClockMs() - lastCaptureMs_ <= 249) {
            updatePending_ = true;
            update();
            return;
        }
    }
    if (renderBatchDepth() >= 1) {
        dirtyInBatch_ = true;
        return;
    }
    renderNow();
}

void SliceView::renderNow()
{
    deferredToPaint_ = false;
    if (!legacyPerformanceMode() && !beingDestroyed_ && !isVisible()) {
        QWidget* top = window();
        if (top && top != this && top->isVisible()) {
            if (!skippedWhileHidden_)
                ++sliceDrawCounters().deferredDraws;
            skippedWhileHidden_ = true;
            return;
        }
    }
    skippedWhileHidden_ = false;
    ++sliceDrawCounters().draws;
    window_->Render();
}

void SliceView::paintGL()
{
    const bool deferred = deferredToPaint_;
    const bool pending = updatePending_;
    deferredToPaint_ = false;
    updatePending_ = false;
    if ((skippedWhileHidden_ || deferred || pending) && !beingDestroyed_) {
        skippedWhileHidden_ = false;
        ++sliceDrawCounters().draws;
        window_->Render();
    }
    QVTKOpenGLNativeWidget::paintGL();
}

ResliceQuality SliceView::resliceQuality(int choice) const
{
    ResliceQualityInputs in;
    in.moving = choice < 0 ? !atRest_ : choice == 1;
    in.zoom = 1.0;
    if (hasVolume()) {
        const int* size = renderer_->GetSize();
        const double scale = renderer_->GetActiveCamera()->GetParallelScale();
        if (size[1] >= 1 && scale > 0) {
            const double* s = volume_.image->GetSpacing();
            in.zoom = size[1] * std::min(std::abs(s[0]), std::abs(s[1])) / (2.0 * scale);
        }
    }
    in.finalForced = capturing_;
    in.slab = slabMode_ != 0 && slabThickness_ > 0;
    const bool hasSlices = hasVolume() && sliceCount() >= 2 && (axis_ != 2 || oblique_);
    in.reformatted = hasSlices;
    if (hasSlices) {
        const double* s = volume_.image->GetSpacing();
        in.anisotropic = std::abs(s[2]) / std::max(std::min(std::abs(s[0]), std::abs(s[1])), 1e-6) > 2.5;
    }
    return decideResliceQuality(in);
}

void SliceView::applyLookupTable()
{
    auto* prop = slices_[0]->GetProperty();
    DisplayTableInput in;
    in.seriesInverted = volume_.monochrome1;
    in.userInverted = invert_;
    in.colourMap = colorMap_;
    in.sigmoid = volume_.sigmoidVoi;
    in.colourSeries = volume_.colourImage != nullptr;
    in.fusionShown = fusion_.image != nullptr;
    // No screen of this workstation has a calibration record yet, so the
    // display table never includes the GSDF correction.
    in.calibrationOn = false;
    in.capturing = capturing_;
    const DisplayTable table = buildDisplayTable(in);
    calibrated_ = table.calibrated;
    auto lut = hasVolume() ? makeLookupTable(table) : nullptr;
    prop->SetLookupTable(lut);
    if (!lut)
        return;
    if (table.useTableRange) {
        prop->UseLookupTableScalarRangeOn();
        const auto [low, high] = sigmoidTableRange(prop->GetColorWindow(), prop->GetColorLevel());
        lut->SetTableRange(low, high);
    } else {
        prop->UseLookupTableScalarRangeOff();
    }
}

vtkSmartPointer<vtkImageData> SliceView::grabImage()
{
    const bool recalibrate = calibrated_ && !capturing_;
    if (recalibrate) {
        capturing_ = true;
        applyLookupTable();
    }
    // The capture always draws a fresh frame: a request might only mark the
    // view dirty inside a batch or skip it while hidden, and the window would
    // then hand back the previous (possibly calibrated) frame.
    ++sliceDrawCounters().draws;
    dirtyInBatch_ = false;
    window_->Render();
    auto filter = vtkSmartPointer<vtkWindowToImageFilter>::New();
    filter->SetInput(window_);
    filter->SetInputBufferTypeToRGB();
    filter->ReadFrontBufferOff();
    filter->ShouldRerenderOff();
    filter->Update();
    auto copy = vtkSmartPointer<vtkImageData>::New();
    copy->DeepCopy(filter->GetOutput());
    if (recalibrate) {
        capturing_ = false;
        applyLookupTable();
        lastCaptureMs_ = frameClockMs();
        updatePending_ = true;
        update();
    }
    return copy;
}

void SliceView::scheduleThrottledAction(std::function<void()> action)
{
    pendingAction_ = std::move(action);
    if (!throttleTimer_) {
        throttleTimer_ = new QTimer(this);
        throttleTimer_->setSingleShot(true);
        throttleTimer_->setTimerType(Qt::PreciseTimer);
        connect(throttleTimer_, &QTimer::timeout, this, &SliceView::runThrottledAction);
    }
    if (throttleTimer_->isActive())
        return;
    const qint64 delay = std::clamp<qint64>(lastActionMs_ + 16 - frameClockMs(), 0, 16);
    throttleTimer_->start(static_cast<int>(delay));
}

void SliceView::runThrottledAction()
{
    if (throttleTimer_)
        throttleTimer_->stop();
    std::function<void()> action = std::move(pendingAction_);
    pendingAction_ = nullptr;
    if (!action)
        return;
    lastActionMs_ = frameClockMs();
    struct Guard
    {
        Guard()
        {
            beginRenderBatch();
            beginInteractiveStep();
        }
        ~Guard()
        {
            endRenderBatch();
            endInteractiveStep();
        }
    } guard;
    action();
}

void SliceView::leaveEvent(QEvent* event)
{
    QVTKOpenGLNativeWidget::leaveEvent(event);
    hoveredHandle_ = -1;
    hideMagnifier();
    if (hoveredMeasurement_ >= 0) {
        hoveredMeasurement_ = -1;
        hoveredMeasurementHandle_ = -1;
        updateMeasurementOverlay();
        requestRender();
    }
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    // A measurement left half-placed is finished (or, when too short to be
    // one, dropped) rather than kept waiting for a press that never comes.
    if (drawing_ && awaitingFinalPoint_ && !measurements_.empty()) {
        drawing_ = false;
        awaitingFinalPoint_ = false;
        refreshLastMeasurementActors();
        emit measurementFinished(static_cast<int>(measurements_.size()) - 1);
    } else if (drawing_ && polygonPlacing_) {
        closePolygon();
    }
}

void SliceView::resizeEvent(QResizeEvent* event)
{
    QVTKOpenGLNativeWidget::resizeEvent(event);
    placePaneControls(); // pane services: slider and header buttons follow the edges
    if (fit_ && hasVolume())
        QTimer::singleShot(0, this, [this] {
            if (fit_) {
                fitToView();
                layoutOverlay();
                requestRender();
            }
        });
    else
        QTimer::singleShot(0, this, [this] {
            layoutOverlay();
            requestRender();
        });
}

} // namespace qd::view
