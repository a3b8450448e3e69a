// Slice view: the contour items of the pane menu, acting where the last
// right click landed.
#include "view/slice_view.h"
#include "view/slice_view_p.h"

namespace qd::view {

bool SliceView::canInsertContourPoint() const
{
    return d_->contextHit_ && d_->contextInsert_ >= 0 && d_->active_ >= 0 &&
           d_->active_ < static_cast<int>(d_->measurements_.size());
}

bool SliceView::insertContourPoint()
{
    if (!canInsertContourPoint())
        return false;
    const bool done = insertContourPoint(d_->active_, d_->contextPoint_);
    d_->contextInsert_ = -1;
    return done;
}

bool SliceView::canDeleteContourPoint() const
{
    const int index = d_->contextVertex_[0];
    return d_->contextHit_ && index >= 0 && index < static_cast<int>(d_->measurements_.size()) &&
           d_->contextVertex_[1] >= 0 && d_->measurements_[static_cast<std::size_t>(index)].points.size() > 3;
}

bool SliceView::deleteContourPoint()
{
    if (!canDeleteContourPoint())
        return false;
    const bool done = removeContourPoint(d_->contextVertex_[0], d_->contextVertex_[1]);
    d_->contextVertex_ = {-1, -1};
    return done;
}

} // namespace qd::view
