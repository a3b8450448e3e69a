// Slice view redraws: request, batch, hidden-view deferral, paint, display
// table, capture and the per-view throttle of drag actions.
#include "view/lut/display_table.h"
#include "view/render/render_batch.h"
#include "view/slice_view.h"
#include "view/slice_view_p.h"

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
    if (d_->beingDestroyed_)
        return;
    if (d_->lastCaptureMs_ >= 0 && d_->calibrated_ && isVisible()) {
        if (frameClockMs() - d_->lastCaptureMs_ <= 249) {
            d_->updatePending_ = true;
            update();
            return;
        }
    }
    if (renderBatchDepth() >= 1) {
        d_->dirtyInBatch_ = true;
        return;
    }
    renderNow();
}

void SliceView::renderNow()
{
    d_->deferredToPaint_ = false;
    if (!legacyPerformanceMode() && !d_->beingDestroyed_ && !isVisible()) {
        QWidget* top = window();
        if (top && top != this && top->isVisible()) {
            if (!d_->skippedWhileHidden_)
                ++sliceDrawCounters().deferredDraws;
            d_->skippedWhileHidden_ = true;
            return;
        }
    }
    d_->skippedWhileHidden_ = false;
    ++sliceDrawCounters().draws;
    d_->window_->Render();
}

void SliceView::paintGL()
{
    const bool deferred = d_->deferredToPaint_;
    const bool pending = d_->updatePending_;
    d_->deferredToPaint_ = false;
    d_->updatePending_ = false;
    if ((d_->skippedWhileHidden_ || deferred || pending) && !d_->beingDestroyed_) {
        d_->skippedWhileHidden_ = false;
        ++sliceDrawCounters().draws;
        d_->window_->Render();
    }
    QVTKOpenGLNativeWidget::paintGL();
}

ResliceQuality SliceView::resliceQuality(int choice) const
{
    ResliceQualityInputs in;
    in.moving = choice < 0 ? !d_->atRest_ : choice == 1;
    in.zoom = 1.0;
    if (hasVolume()) {
        const int* size = d_->renderer_->GetSize();
        const double scale = d_->renderer_->GetActiveCamera()->GetParallelScale();
        if (size[1] >= 1 && scale > 0) {
            const double* s = d_->volume_.image->GetSpacing();
            in.zoom = size[1] * std::min(std::abs(s[0]), std::abs(s[1])) / (2.0 * scale);
        }
    }
    in.finalForced = d_->capturing_;
    in.slab = d_->slabMode_ != 0 && d_->slabThickness_ > 0;
    const bool hasSlices = hasVolume() && sliceCount() >= 2 && (d_->axis_ != 2 || d_->oblique_);
    in.reformatted = hasSlices;
    if (hasSlices) {
        const double* s = d_->volume_.image->GetSpacing();
        in.anisotropic = std::abs(s[2]) / std::max(std::min(std::abs(s[0]), std::abs(s[1])), 1e-6) > 2.5;
    }
    return decideResliceQuality(in);
}

void SliceView::applyLookupTable()
{
    auto* prop = d_->slices_[0]->GetProperty();
    DisplayTableInput in;
    in.seriesInverted = d_->volume_.monochrome1;
    in.userInverted = d_->invert_;
    in.colourMap = d_->colorMap_;
    in.sigmoid = d_->volume_.sigmoidVoi;
    in.colourSeries = d_->volume_.colourImage != nullptr;
    in.fusionShown = d_->fusion_.image != nullptr;
    // No screen of this workstation has a calibration record yet, so the
    // display table never includes the GSDF correction.
    in.calibrationOn = false;
    in.capturing = d_->capturing_;
    const DisplayTable table = buildDisplayTable(in);
    d_->calibrated_ = table.calibrated;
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
    const bool recalibrate = d_->calibrated_ && !d_->capturing_;
    if (recalibrate) {
        d_->capturing_ = true;
        applyLookupTable();
    }
    // The capture always draws a fresh frame: a request might only mark the
    // view dirty inside a batch or skip it while hidden, and the window would
    // then hand back the previous (possibly calibrated) frame.
    ++sliceDrawCounters().draws;
    d_->dirtyInBatch_ = false;
    d_->window_->Render();
    auto filter = vtkSmartPointer<vtkWindowToImageFilter>::New();
    filter->SetInput(d_->window_);
    filter->SetInputBufferTypeToRGB();
    filter->ReadFrontBufferOff();
    filter->ShouldRerenderOff();
    filter->Update();
    auto copy = vtkSmartPointer<vtkImageData>::New();
    copy->DeepCopy(filter->GetOutput());
    if (recalibrate) {
        d_->capturing_ = false;
        applyLookupTable();
        d_->lastCaptureMs_ = frameClockMs();
        d_->updatePending_ = true;
        update();
    }
    return copy;
}

void SliceView::scheduleThrottledAction(std::function<void()> action)
{
    d_->pendingAction_ = std::move(action);
    if (!d_->throttleTimer_) {
        d_->throttleTimer_ = new QTimer(this);
        d_->throttleTimer_->setSingleShot(true);
        d_->throttleTimer_->setTimerType(Qt::PreciseTimer);
        connect(d_->throttleTimer_, &QTimer::timeout, this, &SliceView::runThrottledAction);
    }
    if (d_->throttleTimer_->isActive())
        return;
    const qint64 delay = std::clamp<qint64>(d_->lastActionMs_ + 16 - frameClockMs(), 0, 16);
    d_->throttleTimer_->start(static_cast<int>(delay));
}

void SliceView::runThrottledAction()
{
    if (d_->throttleTimer_)
        d_->throttleTimer_->stop();
    std::function<void()> action = std::move(d_->pendingAction_);
    d_->pendingAction_ = nullptr;
    if (!action)
        return;
    d_->lastActionMs_ = frameClockMs();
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
    d_->hoveredHandle_ = -1;
    hideMagnifier();
    if (d_->hoveredMeasurement_ >= 0) {
        d_->hoveredMeasurement_ = -1;
        d_->hoveredMeasurementHandle_ = -1;
        updateMeasurementOverlay();
        requestRender();
    }
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    // A measurement left half-placed is finished (or, when too short to be
    // one, dropped) rather than kept waiting for a press that never comes.
    if (d_->drawing_ && d_->awaitingFinalPoint_ && !d_->measurements_.empty()) {
        d_->drawing_ = false;
        d_->awaitingFinalPoint_ = false;
        refreshLastMeasurementActors();
        emit measurementFinished(static_cast<int>(d_->measurements_.size()) - 1);
    } else if (d_->drawing_ && d_->polygonPlacing_) {
        closePolygon();
    }
}

void SliceView::resizeEvent(QResizeEvent* event)
{
    QVTKOpenGLNativeWidget::resizeEvent(event);
    placePaneControls(); // pane services: slider and header buttons follow the edges
    if (d_->fit_ && hasVolume())
        QTimer::singleShot(0, this, [this] {
            if (d_->fit_) {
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
