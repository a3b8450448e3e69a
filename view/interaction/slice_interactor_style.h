// The interactor style of the slice view: turns mouse drags, the wheel and
// the right click into window/level, scrolling, zoom, pan and rotation, and
// the left button into the current tool's gesture.
#pragma once

#include <QCursor>
#include <QElapsedTimer>
#include <QPointer>

#include <vtkInteractorStyleImage.h>

#include <array>
#include <vector>

namespace qd::view {

// Window widths a full-width drag spans on a CT pane (HU).
inline constexpr double kCtDragSpan = 2000.0;
// Window/level change per pointer pixel for an image of that value range on
// a pane that many device pixels wide.
double windowDragStep(double low, double high, bool ct, int paneWidth);

class SliceView;

// What a drag of a mouse button does ("mouse/direito", "mouse/meio").
enum MouseAction : int {
    kMouseNone = 0,
    kMouseWindowLevel = 1,
    kMouseScroll = 2,
    kMouseZoom = 3,
    kMousePan = 4,
    kMouseRotate = 5,
};

class SliceInteractorStyle : public vtkInteractorStyleImage
{
public:
    static SliceInteractorStyle* New();
    vtkTypeMacro(SliceInteractorStyle, vtkInteractorStyleImage);

    void setView(SliceView* view) { view_ = view; }
    SliceView* view() const { return view_; }
    int dragMode() const { return dragMode_; }

    void startDrag(int action);
    void endDrag();

    void OnChar() override {}
    void OnKeyPress() override {}
    void OnMouseMove() override;
    void OnLeftButtonDown() override;
    void OnLeftButtonUp() override;
    void OnMiddleButtonDown() override;
    void OnMiddleButtonUp() override;
    void OnRightButtonDown() override;
    void OnRightButtonUp() override;
    void OnMouseWheelForward() override;
    void OnMouseWheelBackward() override;
    void Dolly(double factor) override;
    void WindowLevel() override;

protected:
    SliceInteractorStyle() = default;
    ~SliceInteractorStyle() override = default;

private:
    // Starts the drag that the modifiers of a press ask for; true when one
    // started (the press is then used up).
    bool startModifierDrag(bool leftButton);
    void startToolGesture();
    void wheel(bool forward);
    bool worldUnderPointer(std::array<double, 3>& world) const;
    void endCommandPan();
    // scroll drag and slice bar (slice_player.cpp)
    void scrollDragMove(int x, int y);
    // curve points (tool 9) and the vessel centre line (tool 22)
    // (view/curved/curve_gestures.cpp); true when the event was used
    bool curvePress(int tool, int x, int y);
    bool curveMove(int x, int y, bool buttonHeld);
    bool curveRelease();

    QPointer<SliceView> view_;
    int dragMode_ = 0;
    std::array<int, 2> lastPos_{0, 0};
    std::array<int, 2> pressPos_{0, 0};
    QElapsedTimer dragTimer_;
    double scrollRemainder_ = 0.0;
    std::array<double, 3> zoomAnchor_{0, 0, 0};
    bool zoomAnchorValid_ = false;
    std::array<double, 3> rotateGrab_{0, 0, 0};
    bool rotateGrabValid_ = false;
    bool commandPan_ = false;
    bool modifierDrag_ = false;
    bool waitButtonsUp_ = false;
    QCursor savedCursor_;
    bool rightArmed_ = false;
    bool rightMoved_ = false;
    std::array<int, 2> rightPress_{0, 0};
    // the left-button gestures in progress
    bool measuring_ = false;
    bool handleDrag_ = false;
    bool crosshairDrag_ = false;
    bool obliqueDrag_ = false;
    bool tiltDrag_ = false;
    std::array<double, 2> planeGrab_{0, 0};
    std::array<double, 2> pendingTilt_{0, 0};
    bool brushStroke_ = false; // mask brush stroke in progress
    // scrolling, slice bar and front-layer windowing
    bool scrollBarDrag_ = false;
    bool frontLayerWindowing_ = false;
    double pendingSpin_ = 0.0; // pixels of a projection turn not yet applied
    // curve point and centre-line point drags, the line as it was at the press
    int curvePointDrag_ = -1;
    int vesselPointDrag_ = -1;
    std::vector<std::array<double, 3>> centerlineSnapshot_;
};

} // namespace qd::view
