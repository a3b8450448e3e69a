// Mouse handling of the slice view on top of VTK's image style: modifier
// drags, configured button actions, anchored zoom, scrolling by drag and
// wheel, rotation and the left-button measurement gesture.
#include "view/interaction/slice_interactor_style.h"

#include "view/render/render_batch.h"
#include "view/slice_view.h"

#include <QCursor>

#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkObjectFactory.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace qd::view {

vtkStandardNewMacro(SliceInteractorStyle);

namespace {

bool navigationTool(int tool)
{
    switch (tool) {
    case 0:
    case 1:
    case 2:
    case 7:
    case 8:
    case 15:
    case 16:
    case 26:
        return true;
    default:
        return false;
    }
}

// The drag a navigation tool runs from the left button.
int leftDragOfTool(int tool)
{
    switch (tool) {
    case 0:
        return kMouseWindowLevel;
    case 1:
        return kMousePan;
    case 2:
        return kMouseZoom;
    case 15:
        return kMouseScroll;
    case 16:
        return kMouseRotate;
    default:
        return kMouseNone;
    }
}

} // namespace

double windowDragStep(double low, double high, bool ct, int paneWidth)
{
    const double step = std::clamp((high - low) / 1024.0, 1.0, 64.0) * (ct ? 0.15 : 1.0);
    // The range rule alone makes a CT slow (0.6 HU a pixel: a full-width drag
    // on a 512-pixel pane barely doubles a soft-tissue window). A drag across
    // the pane must cover the useful CT widths, from a stroke window to bone.
    if (ct && paneWidth > 0)
        return std::max(step, kCtDragSpan / paneWidth);
    return step;
}

bool SliceInteractorStyle::worldUnderPointer(std::array<double, 3>& world) const
{
    if (!this->CurrentRenderer || !this->Interactor)
        return false;
    const int* pos = this->Interactor->GetEventPosition();
    this->CurrentRenderer->SetDisplayPoint(pos[0], pos[1], 0.0);
    this->CurrentRenderer->DisplayToWorld();
    double w[4];
    this->CurrentRenderer->GetWorldPoint(w);
    if (w[3] == 0.0)
        return false;
    world = {w[0] / w[3], w[1] / w[3], w[2] / w[3]};
    return true;
}

void SliceInteractorStyle::startDrag(int action)
{
    if (dragMode_ != 0 || action <= kMouseNone || action > kMouseRotate || !this->Interactor)
        return;
    const int* pos = this->Interactor->GetEventPosition();
    lastPos_ = {pos[0], pos[1]};
    pressPos_ = lastPos_;
    dragTimer_.start();
    scrollRemainder_ = 0.0;
    dragMode_ = action;
    switch (action) {
    case kMouseWindowLevel:
        this->WindowLevelStartPosition[0] = pos[0];
        this->WindowLevelStartPosition[1] = pos[1];
        this->StartWindowLevel();
        break;
    case kMouseZoom:
        if (view_)
            view_->leaveFitToWindow();
        zoomAnchorValid_ = worldUnderPointer(zoomAnchor_);
        this->StartDolly();
        break;
    case kMousePan:
        if (view_)
            view_->leaveFitToWindow();
        this->StartPan();
        break;
    case kMouseRotate:
        rotateGrabValid_ = worldUnderPointer(rotateGrab_);
        break;
    default:
        break;
    }
}

void SliceInteractorStyle::endDrag()
{
    if (dragMode_ == kMouseScroll && view_)
        view_->stopSliceSteps(); // scrolling: the player stops with the drag
    switch (this->State) {
    case VTKIS_WINDOW_LEVEL:
        this->EndWindowLevel();
        break;
    case VTKIS_DOLLY:
        this->EndDolly();
        break;
    case VTKIS_PAN:
        this->EndPan();
        break;
    default:
        break;
    }
    dragMode_ = 0;
    modifierDrag_ = false;
    frontLayerWindowing_ = false; // front-layer windowing
    zoomAnchorValid_ = false;
    rotateGrabValid_ = false;
}

void SliceInteractorStyle::endCommandPan()
{
    endDrag();
    commandPan_ = false;
    if (view_)
        view_->setCursor(savedCursor_);
}

bool SliceInteractorStyle::startModifierDrag(bool leftButton)
{
    if (!view_)
        return false;
    const Qt::KeyboardModifiers mods = view_->pointerModifiers();
    const bool alt = mods & Qt::AltModifier;
    const bool control = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const bool meta = mods & Qt::MetaModifier;
    int action = kMouseNone;
    bool pan = false;
    // Front-layer windowing: Alt+Meta (Alt+Super on Linux, which window
    // managers often take) or Alt+Control+Shift.
    const bool frontWindow = alt && (meta || (control && shift));
    if (frontWindow)
        action = kMouseWindowLevel;
    else if (alt && control)
        action = kMouseRotate;
    else if (alt)
        action = kMouseWindowLevel;
    else if (control) {
        action = kMousePan;
        pan = true;
    } else if (shift && navigationTool(view_->tool()))
        action = kMouseZoom;
    if (action == kMouseNone)
        return false;
    if (dragMode_ != 0)
        return !leftButton; // a left press during a drag goes to the tool
    startDrag(action);
    modifierDrag_ = true;
    frontLayerWindowing_ = frontWindow && view_->hasFrontLayer(); // front-layer windowing
    if (action == kMouseZoom)
        view_->hideMagnifier();
    if (pan && leftButton) {
        commandPan_ = true;
        savedCursor_ = view_->cursor();
        view_->setCursor(Qt::ClosedHandCursor);
    }
    return true;
}

void SliceInteractorStyle::startToolGesture()
{
    if (!view_ || !this->Interactor)
        return;
    const int tool = view_->tool();
    const int* pos = this->Interactor->GetEventPosition();
    const auto q = view_->displayToPlanePoint(pos[0], pos[1]);

    // The smart measure takes the presses it wants before any grab.
    if (tool == 28 && q && view_->smartWantsClick(pos[0], pos[1])) {
        view_->smartPress(*q);
        measuring_ = true;
        return;
    }
    // A finished measurement under the press is grabbed before any tool acts.
    static const std::array<int, 8> noGrab{7, 8, 9, 14, 20, 22, 25, 26};
    if (q && !view_->measurementBeingDrawn()) {
        if (tool == 7) {
            int handle = -1;
            const int i = view_->pickMeasurement(*q, handle);
            if (i >= 0 &&
                view_->measurements()[static_cast<std::size_t>(i)].type == qd::measure::kSpineLevels &&
                view_->grabMeasurement(*q)) {
                handleDrag_ = true;
                return;
            }
        } else if (std::find(noGrab.begin(), noGrab.end(), tool) == noGrab.end() &&
                   view_->grabMeasurement(*q)) {
            handleDrag_ = true;
            return;
        }
    }

    const int drag = leftDragOfTool(tool);
    if (drag != kMouseNone) {
        startDrag(drag);
        return;
    }
    if ((tool == 9 || tool == 22) && curvePress(tool, pos[0], pos[1])) // curve and centre line
        return;
    switch (tool) {
    case 7:
        if (q) {
            crosshairDrag_ = true;
            view_->pickCrosshairAt(*q);
        }
        return;
    case 8:
        obliqueDrag_ = q.has_value() && view_->hasVolume();
        if (obliqueDrag_)
            planeGrab_ = *q;
        return;
    case 14: // 3D region at the click
        view_->growRegionAt(pos[0], pos[1]);
        return;
    case 25: // nodule at the click
        view_->measureNoduleAt(pos[0], pos[1]);
        return;
    case 20:
        if (q && view_->hasVolume() && view_->axis() == 2 && !view_->isOblique()) {
            vtkImageData* image = view_->volume().image;
            const double* origin = image->GetOrigin();
            const double* spacing = image->GetSpacing();
            const int column = static_cast<int>(std::lround(((*q)[0] - origin[0]) / spacing[0]));
            const int row = static_cast<int>(std::lround(((*q)[1] - origin[1]) / spacing[1]));
            emit view_->calciumPicked(view_->sliceIndex(), column, row);
        }
        return;
    case 26:
        tiltDrag_ = true;
        lastPos_ = {pos[0], pos[1]};
        return;
    case 28:
        if (q) {
            view_->smartPress(*q);
            measuring_ = true;
        }
        return;
    default:
        break;
    }
    if (SliceView::measurementTypeForTool(tool) < 0 || !q)
        return;
    if (view_->placeMeasurementPoint(*q))
        measuring_ = view_->measurementBeingDrawn();
}

void SliceInteractorStyle::OnLeftButtonDown()
{
    if (!this->Interactor)
        return;
    const int* pos = this->Interactor->GetEventPosition();
    this->FindPokedRenderer(pos[0], pos[1]);
    if (!this->CurrentRenderer)
        return;
    if (view_)
        view_->setFocus(Qt::MouseFocusReason);
    // slice bar: takes its presses before brushes, modifier drags and tools
    if (view_ && view_->sliceBarHit(pos[0], pos[1])) {
        scrollBarDrag_ = true;
        view_->scrollBarSeek(pos[0]);
        return;
    }
    // mask brush: a single press starts a stroke (Shift inverts it), a
    // double press starts nothing; Control, Alt and Meta keep their drags
    if (view_ && view_->hasActiveBrush() &&
        !(view_->pointerModifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        if (this->Interactor->GetRepeatCount() == 0)
            brushStroke_ =
                view_->beginBrushStroke(pos[0], pos[1], view_->pointerModifiers() & Qt::ShiftModifier);
        return;
    }
    if (startModifierDrag(true))
        return;
    startToolGesture();
}

void SliceInteractorStyle::OnLeftButtonUp()
{
    if (commandPan_) {
        endCommandPan();
        waitButtonsUp_ = false;
        return;
    }
    if (waitButtonsUp_) {
        waitButtonsUp_ = false;
        return;
    }
    if (view_)
        view_->runThrottledAction();
    if (curveRelease()) // curve and centre-line point drags
        return;
    if (scrollBarDrag_) { // slice bar
        scrollBarDrag_ = false;
        return;
    }
    if (brushStroke_) { // mask brush: the last position was painted above
        brushStroke_ = false;
        if (view_)
            view_->endBrushStroke();
        return;
    }
    if (handleDrag_) {
        handleDrag_ = false;
        if (view_)
            view_->releaseMeasurement();
        return;
    }
    if (crosshairDrag_ || obliqueDrag_ || tiltDrag_) {
        crosshairDrag_ = obliqueDrag_ = tiltDrag_ = false;
        pendingTilt_ = {0, 0};
        return;
    }
    if (measuring_) {
        measuring_ = false;
        if (view_ && this->Interactor) {
            const int* pos = this->Interactor->GetEventPosition();
            if (const auto q = view_->displayToPlanePoint(pos[0], pos[1]))
                view_->finishMeasurementPoint(*q);
        }
        return;
    }
    endDrag();
}

void SliceInteractorStyle::OnMiddleButtonDown()
{
    if (!this->Interactor)
        return;
    const int* pos = this->Interactor->GetEventPosition();
    this->FindPokedRenderer(pos[0], pos[1]);
    if (!this->CurrentRenderer || startModifierDrag(false))
        return;
    startDrag(mouseSettings().middleButtonTool);
}

void SliceInteractorStyle::OnMiddleButtonUp()
{
    if (view_)
        view_->runThrottledAction();
    endDrag();
}

void SliceInteractorStyle::OnRightButtonDown()
{
    if (!this->Interactor)
        return;
    const int* pos = this->Interactor->GetEventPosition();
    this->FindPokedRenderer(pos[0], pos[1]);
    rightPress_ = {pos[0], pos[1]};
    rightMoved_ = false;
    rightArmed_ = true;
    if (!this->CurrentRenderer || startModifierDrag(false))
        return;
    startDrag(mouseSettings().rightButtonTool);
}

void SliceInteractorStyle::OnRightButtonUp()
{
    if (view_)
        view_->runThrottledAction();
    endDrag();
    const bool click = rightArmed_ && !rightMoved_;
    rightArmed_ = false;
    if (click && view_) {
        view_->prepareContextMenu(rightPress_[0], rightPress_[1]);
        emit view_->contextMenuRequested(QCursor::pos());
    }
}

void SliceInteractorStyle::OnMouseMove()
{
    if (!this->Interactor)
        return;
    RenderBatchScope batch;
    const int* pos = this->Interactor->GetEventPosition();
    const int x = pos[0];
    const int y = pos[1];
    // Shift asks for the lens at the pointer, on every way out of this move.
    const bool lensWanted = this->Interactor->GetShiftKey() && !this->Interactor->GetControlKey() &&
                            !modifierDrag_ && !(view_ && view_->hasActiveBrush()); // no lens over a brush
    struct LensUpdate
    {
        SliceInteractorStyle* style;
        bool wanted;
        int x, y;
        ~LensUpdate()
        {
            SliceView* v = style->view_;
            if (!v)
                return;
            if (!wanted)
                v->hideMagnifier();
            else if (v->measurementBeingDrawn() || style->measuring_)
                v->showMagnifierAt(x, y);
            else
                v->scheduleMagnifierAt(x, y);
        }
    } lensUpdate{this, lensWanted, x, y};
    const Qt::MouseButtons held = view_ ? view_->heldButtons() : Qt::MouseButtons(Qt::NoButton);

    if (rightArmed_ && !rightMoved_)
        rightMoved_ = std::abs(x - rightPress_[0]) + std::abs(y - rightPress_[1]) >= 5;

    if (commandPan_ && (!this->Interactor->GetControlKey() || held == Qt::NoButton)) {
        endCommandPan();
        waitButtonsUp_ = held != Qt::NoButton;
        return;
    }
    if (waitButtonsUp_) {
        if (held != Qt::NoButton)
            return;
        waitButtonsUp_ = false;
    }
    if ((dragMode_ != 0 || measuring_ || handleDrag_ || crosshairDrag_ || obliqueDrag_ || tiltDrag_ ||
         scrollBarDrag_) &&
        held == Qt::NoButton) {
        // The release was lost (outside the window, a grab): end as if released.
        if (handleDrag_ && view_)
            view_->releaseMeasurement();
        measuring_ = handleDrag_ = crosshairDrag_ = obliqueDrag_ = tiltDrag_ = false;
        scrollBarDrag_ = false; // slice bar
        endDrag();
    }
    if (brushStroke_ && held == Qt::NoButton) { // mask brush: a lost release ends the stroke
        brushStroke_ = false;
        if (view_) {
            view_->runThrottledAction();
            view_->endBrushStroke();
        }
    }
    if (!view_)
        return;
    this->FindPokedRenderer(x, y);

    if (scrollBarDrag_) { // slice bar
        view_->scrollBarSeek(x);
        return;
    }
    // mask brush: the ring follows the pointer; a stroke paints once per
    // frame with the newest position
    if (brushStroke_) {
        view_->showBrushOutline(x, y, true);
        QPointer<SliceView> painted = view_;
        view_->scheduleThrottledAction([painted, x, y] {
            if (painted)
                painted->paintBrushAt(x, y);
        });
        return;
    }
    if (view_->hasActiveBrush() && dragMode_ == 0)
        view_->showBrushOutline(x, y, true);
    if (dragMode_ == kMouseScroll) { // classic, accelerated and hold-and-pull scrolling
        scrollDragMove(x, y);
        return;
    }
    if (dragMode_ == kMouseRotate) {
        if (rotateGrabValid_ && this->CurrentRenderer) {
            const int* origin = this->CurrentRenderer->GetOrigin();
            const int* size = this->CurrentRenderer->GetSize();
            const double cx = origin[0] + size[0] / 2.0;
            const double cy = origin[1] + size[1] / 2.0;
            this->CurrentRenderer->SetWorldPoint(rotateGrab_[0], rotateGrab_[1], rotateGrab_[2], 1.0);
            this->CurrentRenderer->WorldToDisplay();
            double d[3];
            this->CurrentRenderer->GetDisplayPoint(d);
            const double ax = d[0] - cx, ay = d[1] - cy;
            const double bx = x - cx, by = y - cy;
            if (std::hypot(ax, ay) > 1.0 && std::hypot(bx, by) > 1.0) {
                const double theta = std::atan2(ax * by - ay * bx, ax * bx + ay * by);
                view_->rotateDegrees(-theta * 180.0 / M_PI);
            }
        }
        lastPos_ = {x, y};
        return;
    }
    if (handleDrag_) {
        if (const auto q = view_->displayToPlanePoint(x, y))
            view_->moveMeasurementHandle(*q);
        return;
    }
    if (curveMove(x, y, held != Qt::NoButton)) // curve and centre-line points
        return;
    // Plane turns and crosshair moves are heavy: at most once per frame, with
    // the newest position.
    QPointer<SliceView> target = view_;
    if (tiltDrag_) {
        pendingTilt_[0] += x - lastPos_[0];
        pendingTilt_[1] += y - lastPos_[1];
        lastPos_ = {x, y};
        view_->scheduleThrottledAction([this, target] {
            if (!target)
                return;
            target->tiltPlaneByDrag(pendingTilt_[0], pendingTilt_[1]);
            pendingTilt_ = {0, 0};
        });
        return;
    }
    if (obliqueDrag_) {
        view_->scheduleThrottledAction([this, target, x, y] {
            if (!target)
                return;
            const auto q = target->displayToPlanePoint(x, y);
            if (!q)
                return;
            target->turnPlaneByDrag(planeGrab_, *q);
            planeGrab_ = target->displayToPlanePoint(x, y).value_or(*q);
        });
        return;
    }
    if (crosshairDrag_) {
        view_->scheduleThrottledAction([target, x, y] {
            if (!target)
                return;
            if (const auto q = target->displayToPlanePoint(x, y))
                target->pickCrosshairAt(*q);
        });
        return;
    }
    if (measuring_ || view_->measurementBeingDrawn()) {
        if (const auto q = view_->displayToPlanePoint(x, y))
            view_->dragMeasurement(*q);
        return;
    }

    const int state = this->State;
    vtkInteractorStyleImage::OnMouseMove();
    if (state == VTKIS_PAN || state == VTKIS_DOLLY) {
        view_->requestRender();
        emit view_->cameraMoved();
        if (state == VTKIS_DOLLY && view_->tool() == 2)
            view_->updateOverlayText();
    }
    if (dragMode_ == 0 && held == Qt::NoButton && !view_->measurementBeingDrawn()) {
        view_->hoverMeasurement(x, y);
        view_->refreshHoverTooltip(); // hover tooltip
        if (state == VTKIS_NONE)
            view_->probePixel(x, y);
    }
    lastPos_ = {x, y};
}

void SliceInteractorStyle::wheel(bool forward)
{
    if (!view_ || !this->Interactor)
        return;
    const int* pos = this->Interactor->GetEventPosition();
    this->FindPokedRenderer(pos[0], pos[1]);
    const MouseSettings& settings = mouseSettings();
    if (this->Interactor->GetControlKey() || settings.wheelAction == kMouseZoom) {
        view_->leaveFitToWindow();
        if (forward)
            vtkInteractorStyleImage::OnMouseWheelForward();
        else
            vtkInteractorStyleImage::OnMouseWheelBackward();
        view_->requestRender();
        emit view_->cameraMoved();
        return;
    }
    if (settings.wheelAction != kMouseScroll)
        return;
    if (view_->rotatingProjection()) { // projection turns, paced by the view
        view_->spinProjection(forward ? 6.0 : -6.0);
        return;
    }
    view_->stepSlices(forward ? -1 : 1);
}

void SliceInteractorStyle::OnMouseWheelForward()
{
    wheel(true);
}

void SliceInteractorStyle::OnMouseWheelBackward()
{
    wheel(false);
}

void SliceInteractorStyle::Dolly(double factor)
{
    vtkRenderer* renderer = this->CurrentRenderer;
    if (!renderer)
        return;
    vtkCamera* camera = renderer->GetActiveCamera();
    std::array<double, 3> anchor{0, 0, 0};
    bool hasAnchor = false;
    if (dragMode_ == kMouseZoom) {
        anchor = zoomAnchor_;
        hasAnchor = zoomAnchorValid_;
    } else {
        hasAnchor = worldUnderPointer(anchor);
    }
    if (camera->GetParallelProjection() && factor > 0.0 && hasAnchor) {
        // Moving the camera toward the anchor keeps that point where it is on
        // the screen while the scale changes.
        double f[3], p[3], dop[3];
        camera->GetFocalPoint(f);
        camera->GetPosition(p);
        camera->GetDirectionOfProjection(dop);
        double d[3];
        for (int i = 0; i < 3; ++i)
            d[i] = (1.0 - 1.0 / factor) * (anchor[static_cast<std::size_t>(i)] - f[i]);
        const double along = d[0] * dop[0] + d[1] * dop[1] + d[2] * dop[2];
        for (int i = 0; i < 3; ++i) {
            d[i] -= along * dop[i];
            f[i] += d[i];
            p[i] += d[i];
        }
        camera->SetFocalPoint(f);
        camera->SetPosition(p);
    }
    vtkInteractorStyleImage::Dolly(factor);
}

void SliceInteractorStyle::WindowLevel()
{
    if (!view_ || !view_->hasVolume() || !this->Interactor) {
        vtkInteractorStyleImage::WindowLevel();
        return;
    }
    const int* pos = this->Interactor->GetEventPosition();
    const int* last = this->Interactor->GetLastEventPosition();
    // front-layer windowing
    if (view_->hasFrontLayer() && (view_->windowsFrontLayer() || frontLayerWindowing_)) {
        double range[2] = {0.0, 0.0};
        view_->frontLayerImage()->GetScalarRange(range);
        const qd::dicom::Volume& layer = view_->frontLayer();
        view_->setFrontLayerWindow(dragLayerWindow(view_->frontLayerWindow(), range[0], range[1],
                                                   layer.modality == "CT", layer.petSuvFactor > 0.0,
                                                   pos[0] - last[0], pos[1] - last[1]));
        emit view_->windowLevelChanged(view_->windowWidth(), view_->windowLevel());
        return;
    }
    double range[2] = {0.0, 0.0};
    view_->volume().image->GetScalarRange(range);
    const int paneWidth = this->CurrentRenderer ? this->CurrentRenderer->GetSize()[0] : 0;
    double step = windowDragStep(range[0], range[1], view_->volume().modality == "CT", paneWidth);
    if (view_->volume().sigmoidVoi)
        step *= 0.75;
    const double width = std::max(view_->windowWidth() + (pos[0] - last[0]) * step, 1.0);
    const double level = view_->windowLevel() + (last[1] - pos[1]) * step;
    view_->setWindowLevel(width, level);
}

} // namespace qd::view
