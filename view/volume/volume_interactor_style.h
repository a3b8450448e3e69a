// Mouse handling of the 3D view: at each press the button, the view's 3D tool
// and the modifier keys decide what the drag does (rotate, spin, zoom, pan,
// transfer window, look around, move the light, lasso, measure, pin).
#pragma once

#include <vtkInteractorStyleTrackballCamera.h>

namespace qd::view {

class VolumeView;

class VolumeInteractorStyle : public vtkInteractorStyleTrackballCamera
{
public:
    // Drag modes.
    enum Mode {
        Idle = 0,
        Rotate = 1,
        Spin = 2,
        Zoom = 3,
        Pan = 4,
        Transfer = 5,
        Look = 6,
        Light = 7,
        Lasso = 8,
        Handled = 9,
        Measure = 10
    };

    static VolumeInteractorStyle* New();
    vtkTypeMacro(VolumeInteractorStyle, vtkInteractorStyleTrackballCamera);

    // The left-button drag of a 3D tool (0 rotate, 1 pan, 2 transfer window,
    // 3 pin, 4 zoom, 5 length, 6 angle); the scissors draw a lasso.
    static int leftButtonMode(int tool, bool scissors);
    // The drag mode after the modifiers (Meta, Alt, Control, Shift) of the
    // press, from the button's own mode; `cinematic` when the look is active.
    static int modifiedMode(int base, bool meta, bool alt, bool control, bool shift, bool cinematic);

    VolumeView* view = nullptr; // the owning view, set by it
    int mode = Idle;
    int lastX = 0;
    int lastY = 0;
    int pressX = 0;
    int pressY = 0;
    bool measureDragging = false;

    // The keyboard belongs to the Qt side: VTK's own key bindings (wireframe,
    // reset, exit...) stay off.
    void OnChar() override {}
    void OnKeyPress() override {}
    void OnMouseMove() override;
    void OnLeftButtonDown() override { press(0); }
    void OnLeftButtonUp() override { release(); }
    void OnMiddleButtonDown() override { press(2); }
    void OnMiddleButtonUp() override { release(); }
    void OnRightButtonDown() override { press(1); }
    void OnRightButtonUp() override { release(); }

    void press(int button); // 0 left, 1 right, 2 middle
    void release();

protected:
    VolumeInteractorStyle() = default;
    ~VolumeInteractorStyle() override = default;

private:
    VolumeInteractorStyle(const VolumeInteractorStyle&) = delete;
    void operator=(const VolumeInteractorStyle&) = delete;
};

} // namespace qd::view
