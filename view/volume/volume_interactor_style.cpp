// Mouse handling of the 3D view.
#include "view/volume/volume_interactor_style.h"

#include "view/volume_view.h"

#include <QPointer>
#include <QTimer>

#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkObjectFactory.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <cmath>

namespace qd::view {

vtkStandardNewMacro(VolumeInteractorStyle);

int VolumeInteractorStyle::leftButtonMode(int tool, bool scissors)
{
    if (scissors)
        return Lasso;
    switch (tool) {
    case 1:
        return Pan;
    case 2:
        return Transfer;
    case 3:
        return Handled;
    case 4:
        return Zoom;
    case 5:
    case 6:
        return Measure;
    default:
        return Rotate;
    }
}

int VolumeInteractorStyle::modifiedMode(int base, bool meta, bool alt, bool control, bool shift,
                                        bool cinematic)
{
    if (meta && alt)
        return control ? Look : (cinematic ? Light : Transfer);
    if (meta)
        return control ? Look : (shift ? Zoom : Spin);
    if (alt)
        return control ? Spin : Transfer;
    if (control)
        return Pan;
    if (shift)
        return Zoom;
    return base;
}

void VolumeInteractorStyle::press(int button)
{
    if (!Interactor || !view)
        return;
    if (mode != Idle || GetState() != VTKIS_NONE)
        release();
    const int x = Interactor->GetEventPosition()[0];
    const int y = Interactor->GetEventPosition()[1];
    lastX = x;
    lastY = y;

    // Deleting a pin or a measurement point under the pointer.
    if (button == 1 && !view->metaDown() && !view->shiftDown() && !view->controlDown() && !view->altDown()) {
        if (view->hitMeasure(x, y) >= 0 || view->hitPin(x, y) >= 0) {
            mode = Handled;
            QPointer<VolumeView> target(view);
            QTimer::singleShot(0, view, [target, x, y] {
                if (target)
                    target->confirmDeleteAt(x, y);
            });
            return;
        }
    } else if (button == 1 || (button == 0 && (view->metaDown() || view->controlDown()))) {
        if (view->removePinAt(x, y) || view->removeMeasureAt(x, y)) {
            mode = Handled;
            return;
        }
    }

    int base = Rotate;
    if (button == 0)
        base = leftButtonMode(view->tool(), view->scissorsOn());
    else
        base = button == 1 ? Zoom : Pan;
    mode = modifiedMode(base, view->metaDown(), view->altDown(), view->controlDown(), view->shiftDown(),
                        view->cinematicActive());

    switch (mode) {
    case Measure:
        pressX = x;
        pressY = y;
        measureDragging = false;
        if (!view->measureClick(x, y))
            mode = Handled;
        return;
    case Handled: {
        const int* size = Interactor->GetRenderWindow()->GetSize();
        if (button == 0 && size[0] > 0 && size[1] > 0 && view->hasVolume())
            if (auto p =
                    view->pickPoint(static_cast<double>(x) / size[0], 1.0 - static_cast<double>(y) / size[1]))
                view->addPin(*p);
        return;
    }
    case Lasso:
        view->beginLasso(x, y);
        return;
    default:
        break;
    }
    FindPokedRenderer(x, y);
    if (!CurrentRenderer) {
        mode = Idle;
        return;
    }
    view->setInteracting(true);
    GrabFocus(EventCallbackCommand);
    switch (mode) {
    case Rotate:
        StartRotate();
        break;
    case Spin:
        StartSpin();
        break;
    case Zoom:
        StartDolly();
        break;
    case Pan:
        StartPan();
        break;
    default:
        Interactor->GetRenderWindow()->SetDesiredUpdateRate(Interactor->GetDesiredUpdateRate());
        break;
    }
}

void VolumeInteractorStyle::OnMouseMove()
{
    if (mode < Transfer || mode > Measure) {
        vtkInteractorStyleTrackballCamera::OnMouseMove();
        return;
    }
    if (!Interactor || !view)
        return;
    const int x = Interactor->GetEventPosition()[0];
    const int y = Interactor->GetEventPosition()[1];
    const int dx = x - lastX;
    const int dy = y - lastY;
    const double dpr = view->devicePixelRatioF() > 0 ? view->devicePixelRatioF() : 1.0;
    switch (mode) {
    case Transfer:
        view->adjustTransfer(2.0 * dx, std::pow(1.01, dy));
        break;
    case Look:
        if (CurrentRenderer) {
            vtkCamera* camera = CurrentRenderer->GetActiveCamera();
            camera->Yaw(-dx / dpr / 5.0);
            camera->Pitch(-dy / dpr / 5.0);
            camera->OrthogonalizeViewUp();
            CurrentRenderer->ResetCameraClippingRange();
            Interactor->Render();
        }
        break;
    case Light:
        view->moveLight(0.5 * dx, 0.5 * dy);
        break;
    case Lasso:
        view->extendLasso(x, y);
        return;
    case Handled:
        return;
    case Measure:
        if (std::hypot(x - pressX, y - pressY) > 4.0 * dpr)
            measureDragging = true;
        if (measureDragging)
            view->updateMeasurePreview(x, y);
        return;
    default:
        break;
    }
    lastX = x;
    lastY = y;
}

void VolumeInteractorStyle::release()
{
    const int m = mode;
    mode = Idle;
    if (m == Lasso) {
        if (view)
            view->finishLasso(Interactor && Interactor->GetShiftKey());
        return;
    }
    if (m == Measure) {
        if (view) {
            view->endMeasurePreview();
            if (measureDragging && view->measureInProgress() && Interactor)
                view->measureClick(Interactor->GetEventPosition()[0], Interactor->GetEventPosition()[1]);
        }
        measureDragging = false;
        return;
    }
    if (m == Idle || m == Handled) {
        if (GetState() != VTKIS_NONE)
            StopState();
        return;
    }
    if (view)
        view->setInteracting(false);
    switch (GetState()) {
    case VTKIS_ROTATE:
        EndRotate();
        break;
    case VTKIS_SPIN:
        EndSpin();
        break;
    case VTKIS_DOLLY:
        EndDolly();
        break;
    case VTKIS_PAN:
        EndPan();
        break;
    default:
        if (Interactor) {
            Interactor->GetRenderWindow()->SetDesiredUpdateRate(Interactor->GetStillUpdateRate());
            Interactor->Render();
        }
        break;
    }
    if (Interactor)
        ReleaseFocus();
}

} // namespace qd::view
