// The slice view's label-mask overlay, the undo entries that carry the mask,
// and the mask brush (view/tools/mask_brush_tool.*) with the view as its
// context.
#include "view/slice_view.h"
#include "view/slice_view_p.h"

#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkImageStack.h>
#include <vtkLookupTable.h>
#include <vtkRenderer.h>

#include <algorithm>

namespace qd::view {

namespace {

vtkSmartPointer<vtkLookupTable> maskTable(const MaskOverlayStyle& style)
{
    auto table = vtkSmartPointer<vtkLookupTable>::New();
    const auto& colours = style.labelColours;
    const vtkIdType n = static_cast<vtkIdType>(colours.size()) + 1;
    table->SetNumberOfTableValues(n);
    table->SetTableRange(0.0, static_cast<double>(std::max<vtkIdType>(n - 1, 1)));
    table->SetTableValue(0, 0, 0, 0, 0);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const auto& c = colours[i];
        table->SetTableValue(static_cast<vtkIdType>(i) + 1, std::clamp(c[0], 0.0, 1.0),
                             std::clamp(c[1], 0.0, 1.0), std::clamp(c[2], 0.0, 1.0),
                             std::clamp(c[3], 0.0, 1.0));
    }
    table->Build();
    return table;
}

} // namespace

// ------------------------------------------------------------ overlay

vtkImageData* SliceView::shownMask() const
{
    return d_->stack_->HasImage(d_->slices_[2]) ? d_->regionMask_.Get() : nullptr;
}

void SliceView::showMask(vtkImageData* mask, const MaskOverlayStyle& style)
{
    // The region brush paints the mask shown; once another mask (or none)
    // is shown it would paint out of sight, so it ends.
    if (d_->brushTool_.regionBrushActive() && mask != shownMask())
        releaseMaskBrush();
    d_->maskStyle_ = style;
    auto* property = d_->slices_[2]->GetProperty();
    property->SetLookupTable(maskTable(style));
    property->UseLookupTableScalarRangeOn();
    if (mask) {
        d_->regionMask_ = mask;
        d_->mappers_[2]->SetInputData(d_->regionMask_);
        setLayerInStack(d_->slices_[2], true);
    } else {
        setLayerInStack(d_->slices_[2], false);
        d_->regionMask_ = vtkSmartPointer<vtkImageData>::New();
        d_->mappers_[2]->SetInputData(d_->regionMask_);
    }
    requestRender();
}

// ----------------------------------------------------- undo with the mask

void SliceView::pushUndoSnapshot()
{
    MeasurementSnapshot snapshot{d_->measurements_, true};
    captureSnapshotMask(snapshot);
    d_->undo_.push_back(std::move(snapshot));
    if (d_->undo_.size() > 100)
        d_->undo_.erase(d_->undo_.begin());
    d_->redo_.clear();
}

void SliceView::captureSnapshotMask(MeasurementSnapshot& snapshot) const
{
    if (!snapshot.withMask)
        return;
    snapshot.mask = shownMask();
    snapshot.maskStyle = d_->maskStyle_;
}

void SliceView::restoreSnapshotMask(const MeasurementSnapshot& snapshot)
{
    if (!snapshot.withMask || snapshot.mask.Get() == shownMask())
        return;
    showMask(snapshot.mask, snapshot.maskStyle);
    emit segmentationChanged();
}

// ------------------------------------------------------------- the brush

bool SliceView::setMaskBrush(std::shared_ptr<qd::measure::MaskEditor> editor, const MaskBrushHooks& hooks)
{
    return d_->brushTool_.setMaskBrush(std::move(editor), hooks);
}

bool SliceView::setRegionBrush(bool on)
{
    return d_->brushTool_.setRegionBrush(on);
}

void SliceView::setMaskBrushRadius(double mm)
{
    d_->brushTool_.setMaskBrushRadius(mm);
}

void SliceView::releaseMaskBrush()
{
    d_->brushTool_.releaseMaskBrush();
}

bool SliceView::beginBrushStroke(int x, int y, bool invert)
{
    return d_->brushTool_.beginBrushStroke(x, y, invert);
}

void SliceView::paintBrushAt(int x, int y)
{
    d_->brushTool_.paintBrushAt(x, y);
}

void SliceView::endBrushStroke()
{
    d_->brushTool_.endBrushStroke();
}

void SliceView::brushDoubleClick()
{
    d_->brushTool_.brushDoubleClick();
}

bool SliceView::undoBrush()
{
    return d_->brushTool_.stepHistory(false);
}

bool SliceView::redoBrush()
{
    return d_->brushTool_.stepHistory(true);
}

void SliceView::showBrushOutline(int x, int y, bool visible)
{
    d_->brushTool_.showBrushOutline(x, y, visible);
}

bool SliceView::brushOutlineShown() const
{
    return d_->brushTool_.brushOutlineShown();
}

// ------------------------------------------------------ the brush's context

const qd::dicom::Volume& SliceView::Private::BrushContext::volume() const
{
    return view_.d_->volume_;
}

bool SliceView::Private::BrushContext::oblique() const
{
    return view_.d_->oblique_;
}

int SliceView::Private::BrushContext::axis() const
{
    return view_.d_->axis_;
}

std::optional<Point3> SliceView::Private::BrushContext::displayToWorld(int x, int y) const
{
    if (!view_.hasVolume())
        return std::nullopt;
    const auto q = view_.displayToPlanePoint(x, y);
    if (!q)
        return std::nullopt;
    const int axis = view_.d_->axis_;
    vtkImageData* image = view_.d_->volume_.image;
    const double* origin = image->GetOrigin();
    const double* spacing = image->GetSpacing();
    Point3 world{};
    world[static_cast<std::size_t>(view_.inPlaneU())] = (*q)[0];
    world[static_cast<std::size_t>(view_.inPlaneV())] = (*q)[1];
    world[static_cast<std::size_t>(axis)] = origin[axis] + std::max(view_.d_->slice_, 0) * spacing[axis];
    return world;
}

double SliceView::Private::BrushContext::displayPixelSize() const
{
    return view_.displayPixelSize();
}

double SliceView::Private::BrushContext::devicePixelRatio() const
{
    return view_.devicePixelRatioValue();
}

double SliceView::Private::BrushContext::windowWidth() const
{
    return view_.windowWidth();
}

double SliceView::Private::BrushContext::windowLevel() const
{
    return view_.windowLevel();
}

vtkRenderer* SliceView::Private::BrushContext::renderer() const
{
    return view_.d_->renderer_;
}

void SliceView::Private::BrushContext::requestRender()
{
    view_.requestRender();
}

vtkImageData* SliceView::Private::BrushContext::shownMask() const
{
    return view_.shownMask();
}

vtkImageData* SliceView::Private::BrushContext::regionMask() const
{
    return view_.d_->regionMask_;
}

void SliceView::Private::BrushContext::showMask(vtkImageData* mask)
{
    view_.showMask(mask, view_.d_->maskStyle_);
}

void SliceView::Private::BrushContext::setBrushCursor(bool on)
{
    if (on)
        view_.setCursor(Qt::CrossCursor);
    else
        view_.unsetCursor();
}

void SliceView::Private::BrushContext::brushChanged()
{
    emit view_.maskBrushChanged();
}

void SliceView::Private::BrushContext::maskEdited()
{
    emit view_.maskEdited();
}

} // namespace qd::view
