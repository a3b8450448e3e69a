// Mouse handling of the 3D view.
#include "view/volume/volume_interactor_style.h"

#include "view/volume_view.h"

#include <vtkCallbackCommand.h>
#include <vtkObjectFactory.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>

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

void VolumeInteractorStyle::press(int button)
{
    if (!Interactor)
        return;
    if (mode != Idle || GetState() != VTKIS_NONE)
        release();
    const int x = Interactor->GetEventPosition()[0];
    const int y = Interactor->GetEventPosition()[1];
    lastX = x;
    lastY = y;
    if (button == 0)
        mode = leftButtonMode(view ? view->tool() : 0, view && view->scissorsOn());
    else
        mode = button == 1 ? Zoom : Pan;
    if (mode < Rotate || mode > Transfer)
        return; // pins, lassos and 3D measurements act on their own clicks
    FindPokedRenderer(x, y);
    if (!CurrentRenderer) {
        mode = Idle;
        return;
    }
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
    if (mode != Transfer || !Interactor)
        return;
    const int x = Interactor->GetEventPosition()[0];
    const int y = Interactor->GetEventPosition()[1];
    if (view)
        view->adjustTransfer(2.0 * (x - lastX), std::pow(1.01, y - lastY));
    lastX = x;
    lastY = y;
}

void VolumeInteractorStyle::release()
{
    const int m = mode;
    mode = Idle;
    if (m >= Rotate && m <= Transfer) {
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
        return;
    }
    if (GetState() != VTKIS_NONE)
        StopState();
}

} // namespace qd::view
