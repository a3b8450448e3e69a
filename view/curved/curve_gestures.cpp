// The left-button gestures of the curve tool (9) and the vessel centre-line
// tool (22) in the slice interactor style: adding and dragging points.
#include "view/curved/centre_line.h"
#include "view/interaction/slice_interactor_style.h"
#include "view/slice_view.h"

#include <QDateTime>
#include <QPointer>

#include <vtkRenderWindowInteractor.h>

namespace qd::view {

bool SliceInteractorStyle::curvePress(int tool, int x, int y)
{
    if (!view_ || !this->Interactor)
        return false;
    const auto q = view_->displayToPlanePoint(x, y);
    if (tool == 9) {
        if (view_->curveLocked())
            return true;
        const int i = view_->curvePointAt(x, y);
        if (i >= 0)
            curvePointDrag_ = i;
        else if (q)
            view_->addCurvePoint(*q);
        return true;
    }
    if (tool != 22)
        return false;
    if (this->Interactor->GetRepeatCount() != 0) {
        vesselPointDrag_ = -1;
        centerlineSnapshot_.clear();
        return true;
    }
    // Only a click that added a point may be taken back by a double click.
    setLastCenterlineClickMs(0);
    const int i = view_->centerlinePointAt(x, y);
    if (i < 0) {
        if (q) {
            view_->addCenterlinePoint(*q);
            // A double click right after this click takes the point back.
            setLastCenterlineClickMs(QDateTime::currentMSecsSinceEpoch());
        }
    } else if (this->Interactor->GetShiftKey()) {
        view_->removeCenterlinePoint(i);
    } else {
        vesselPointDrag_ = i;
        centerlineSnapshot_ = sharedCenterline();
        setCenterlineSelectedPoint(i);
    }
    return true;
}

bool SliceInteractorStyle::curveMove(int x, int y, bool buttonHeld)
{
    if (!view_)
        return false;
    if ((curvePointDrag_ >= 0 || vesselPointDrag_ >= 0) && !buttonHeld) {
        // The release was lost (outside the window, a grab): end as if released.
        curveRelease();
        return false;
    }
    if (curvePointDrag_ >= 0) {
        // Heavy enough to pace: at most once per frame, the newest position.
        QPointer<SliceView> target = view_;
        const int index = curvePointDrag_;
        view_->scheduleThrottledAction([target, index, x, y] {
            if (!target)
                return;
            if (const auto q = target->displayToPlanePoint(x, y))
                target->moveCurvePoint(index, *q);
        });
        return true;
    }
    if (vesselPointDrag_ >= 0) {
        if (const auto q = view_->displayToPlanePoint(x, y))
            view_->moveCenterlinePoint(vesselPointDrag_, *q);
        return true;
    }
    if (view_->curvePlacing() && !buttonHeld) {
        if (const auto q = view_->displayToPlanePoint(x, y))
            view_->setCurveFloatingPoint(*q);
        return true;
    }
    return false;
}

bool SliceInteractorStyle::curveRelease()
{
    if (curvePointDrag_ >= 0) {
        if (view_)
            view_->runThrottledAction();
        curvePointDrag_ = -1;
        return true;
    }
    if (vesselPointDrag_ < 0)
        return false;
    vesselPointDrag_ = -1;
    std::vector<std::array<double, 3>> before;
    before.swap(centerlineSnapshot_);
    // A point dropped where it was picked up is no edit.
    if (sharedCenterline() != before) {
        pushCenterlineUndo(before);
        if (view_)
            emit view_->centerlineEdited();
    }
    return true;
}

} // namespace qd::view
