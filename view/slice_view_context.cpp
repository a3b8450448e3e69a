// Slice view: the contour items of the pane menu, acting where the last
// right click landed.
#include "view/slice_view.h"

namespace qd::view {

bool SliceView::canInsertContourPoint() const
{
    return contextHit_ && contextInsert_ >= 0 && active_ >= 0 &&
           active_ < static_cast<int>(measurements_.size());
}

bool SliceView::insertContourPoint()
{
    if (!canInsertContourPoint())
        return false;
    const bool done = insertContourPoint(active_, contextPoint_);
    contextInsert_ = -1;
    return done;
}

bool SliceView::canDeleteContourPoint() const
{
    const int index = contextVertex_[0];
    return contextHit_ && index >= 0 && index < static_cast<int>(measurements_.size()) && contextVertex_[1] >= 0 &&
           measurements_[static_cast<std::size_t>(index)].points.size() > 3;
}

bool SliceView::deleteContourPoint()
{
    if (!canDeleteContourPoint())
        return false;
    const bool done = removeContourPoint(contextVertex_[0], contextVertex_[1]);
    contextVertex_ = {-1, -1};
    return done;
}

} // namespace qd::view
