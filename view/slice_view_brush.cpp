// The slice view's mask brush: attaching a mask editor (a station's or the
// view's own region mask), painting strokes with the left button, the ring
// under the pointer, the label-mask overlay and the undo entries that carry
// the mask.
#include "view/interaction/brush_cursor.h"
#include "view/measure/voxel_reader.h"
#include "view/render/render_batch.h"
#include "view/slice_view.h"
#include "view/slice_view_p.h"

#include <QPointer>
#include <QSettings>

#include <vtkActor2D.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkImageStack.h>
#include <vtkLookupTable.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qd::view {

namespace {

const QString kRadiusKey = QStringLiteral("pincel/raio");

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

// Whether `mask` is an unsigned-byte image on the very grid of `image`.
bool onSameGrid(vtkImageData* mask, vtkImageData* image)
{
    if (!mask || !image || mask->GetScalarType() != VTK_UNSIGNED_CHAR ||
        mask->GetNumberOfScalarComponents() != 1 || !mask->GetScalarPointer())
        return false;
    int a[3], b[3];
    mask->GetDimensions(a);
    image->GetDimensions(b);
    const double* sa = mask->GetSpacing();
    const double* sb = image->GetSpacing();
    const double* oa = mask->GetOrigin();
    const double* ob = image->GetOrigin();
    for (int i = 0; i < 3; ++i)
        if (a[i] != b[i] || sa[i] != sb[i] || oa[i] != ob[i])
            return false;
    return true;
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
    if (d_->brush_ && d_->brushIsRegion_ && mask != shownMask())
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
    if (!editor || !editor->bound() || !hasVolume() || d_->oblique_)
        return false;
    if (hooks.offset[0] < 0 || hooks.offset[1] < 0 || hooks.offset[2] < 0)
        return false;
    // The mask grid must lie inside the shown image at its offset (and be the
    // image's own grid without one): the editor's indices are read through it.
    int imageDims[3];
    d_->volume_.image->GetDimensions(imageDims);
    const auto maskDims = editor->dimensions();
    const bool hasOffset = hooks.offset[0] != 0 || hooks.offset[1] != 0 || hooks.offset[2] != 0;
    for (int a = 0; a < 3; ++a) {
        const std::int64_t end = static_cast<std::int64_t>(hooks.offset[a]) + maskDims[a];
        if (maskDims[a] <= 0 || end > imageDims[a] || (!hasOffset && maskDims[a] != imageDims[a]))
            return false;
    }
    if (d_->brush_ && d_->brush_ != editor)
        releaseMaskBrush();
    d_->brush_ = std::move(editor);
    d_->brushHooks_ = hooks;
    d_->brushIsRegion_ = d_->brush_ == d_->regionEditor_;
    d_->brushVolume_ = d_->volume_.image.Get();
    d_->brushMoved_ = false;
    bool stored = false;
    const double radius = QSettings().value(kRadiusKey, d_->brush_->radius()).toDouble(&stored);
    if (stored)
        d_->brush_->setRadius(radius);
    if (!d_->brush_->hasReader()) {
        qd::measure::VoxelReader plain = qd::measure::voxelReader(d_->volume_.image);
        if (hasOffset && plain) {
            // Mask index → image index; everything held by value.
            const std::int64_t mnx = maskDims[0], mny = maskDims[1];
            const std::int64_t inx = imageDims[0], iny = imageDims[1];
            const std::int64_t ox = hooks.offset[0], oy = hooks.offset[1], oz = hooks.offset[2];
            d_->brush_->setReader([plain, mnx, mny, inx, iny, ox, oy, oz](std::int64_t i) {
                const std::int64_t x = i % mnx;
                const std::int64_t y = (i / mnx) % mny;
                const std::int64_t z = i / (mnx * mny);
                return plain(((z + oz) * iny + y + oy) * inx + x + ox);
            });
        } else {
            d_->brush_->setReader(std::move(plain));
        }
    }
    if (!d_->brush_->rangeOn() && d_->brush_->rangeLow() == 0.0 && d_->brush_->rangeHigh() == 0.0) {
        // No range chosen yet: start from the current window, switched off.
        const double level = windowLevel(), width = windowWidth();
        d_->brush_->setRange(false, std::floor(level - width / 2.0), std::ceil(level + width / 2.0));
    }
    if (!d_->brushRing_) {
        d_->brushRing_ = makeBrushRingActor(1.5 * devicePixelRatioValue());
        d_->renderer_->AddActor2D(d_->brushRing_);
    }
    setCursor(Qt::CrossCursor);
    emit maskBrushChanged();
    return true;
}

bool SliceView::setRegionBrush(bool on)
{
    if (!on) {
        if (regionBrushActive())
            releaseMaskBrush();
        return true;
    }
    if (!hasVolume() || d_->oblique_)
        return false;
    vtkImageData* image = d_->volume_.image;
    if (!onSameGrid(shownMask(), image)) {
        auto mask = vtkSmartPointer<vtkImageData>::New();
        mask->SetDimensions(image->GetDimensions());
        mask->SetSpacing(image->GetSpacing());
        mask->SetOrigin(image->GetOrigin());
        mask->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
        auto* bytes = static_cast<unsigned char*>(mask->GetScalarPointer());
        if (!bytes)
            return false;
        int d[3];
        mask->GetDimensions(d);
        std::memset(bytes, 0, static_cast<std::size_t>(d[0]) * d[1] * d[2]);
        showMask(mask, d_->maskStyle_);
    }
    if (!d_->regionEditor_ || !d_->regionEditor_->bound() ||
        d_->regionEditorMask_.Get() != d_->regionMask_.Get()) {
        if (d_->brush_ && d_->brush_ == d_->regionEditor_)
            releaseMaskBrush();
        d_->regionEditor_ = std::make_shared<qd::measure::MaskEditor>();
        d_->regionEditor_->attachImage(d_->regionMask_);
        if (!d_->regionEditor_->bound())
            return false;
        d_->regionEditorMask_ = d_->regionMask_.Get();
        d_->regionEditor_->setUndoLimits(16777216, 100);
        d_->regionEditor_->setReader(qd::measure::voxelReader(image));
        d_->regionEditor_->storeBaseline();
    }
    // One editor paints through one view at a time.
    for (SliceView* other : liveViews())
        if (other != this && other->d_->brush_ == d_->regionEditor_)
            other->releaseMaskBrush();
    MaskBrushHooks hooks;
    QPointer<SliceView> self(this);
    hooks.boxChanged = [self](const qd::measure::MaskBox&) {
        if (self && self->d_->regionMask_)
            self->d_->regionMask_->Modified();
    };
    return setMaskBrush(d_->regionEditor_, hooks);
}

void SliceView::setMaskBrushRadius(double mm)
{
    if (!d_->brush_)
        return;
    d_->brush_->setRadius(mm);
    QSettings().setValue(kRadiusKey, d_->brush_->radius());
    if (brushOutlineShown())
        showBrushOutline(d_->brushRingAt_[0], d_->brushRingAt_[1], true);
    emit maskBrushChanged();
}

void SliceView::releaseMaskBrush()
{
    if (!d_->brush_)
        return;
    // A stroke cut short still ends as a stroke, so that the owner's numbers
    // and the editor's history stay whole.
    std::shared_ptr<qd::measure::MaskEditor> editor = std::move(d_->brush_);
    const MaskBrushHooks hooks = std::move(d_->brushHooks_);
    d_->brush_.reset();
    d_->brushHooks_ = {};
    d_->brushIsRegion_ = false;
    if (editor->strokeActive()) {
        const bool changed = editor->endStroke(hooks.changeListener);
        if (hooks.afterEdit)
            hooks.afterEdit(changed);
    }
    unsetCursor();
    if (d_->brushRing_)
        d_->brushRing_->VisibilityOff();
    requestRender();
    emit maskBrushChanged();
}

bool SliceView::brushStillValid()
{
    if (!d_->brush_)
        return false;
    // The owner freed or replaced its mask, the view shows another series
    // or no longer a straight plane, or the region mask is no longer the one
    // shown: the editor must not be written through any more.
    const bool stale =
        !d_->brush_->bound() || !hasVolume() || d_->oblique_ ||
        d_->brushVolume_.Get() != d_->volume_.image.Get() ||
        (d_->brushIsRegion_ && (d_->regionEditorMask_.Get() != d_->regionMask_.Get() || !shownMask()));
    if (stale) {
        releaseMaskBrush();
        return false;
    }
    return true;
}

bool SliceView::brushVoxelAt(int x, int y, std::array<double, 3>& voxel) const
{
    if (!hasVolume() || d_->oblique_)
        return false;
    const auto q = displayToPlanePoint(x, y);
    if (!q)
        return false;
    vtkImageData* image = d_->volume_.image;
    const double* origin = image->GetOrigin();
    const double* spacing = image->GetSpacing();
    int dims[3];
    image->GetDimensions(dims);
    std::array<double, 3> world{};
    world[static_cast<std::size_t>(inPlaneU())] = (*q)[0];
    world[static_cast<std::size_t>(inPlaneV())] = (*q)[1];
    world[static_cast<std::size_t>(d_->axis_)] =
        origin[d_->axis_] + std::max(d_->slice_, 0) * spacing[d_->axis_];
    for (int i = 0; i < 3; ++i) {
        if (spacing[i] == 0.0 || !std::isfinite(world[static_cast<std::size_t>(i)]))
            return false;
        const double index = (world[static_cast<std::size_t>(i)] - origin[i]) / spacing[i];
        // Only a point on the image starts or continues painting.
        if (index < -0.5 || index > dims[i] - 0.5)
            return false;
        voxel[static_cast<std::size_t>(i)] = index - d_->brushHooks_.offset[static_cast<std::size_t>(i)];
    }
    return true;
}

bool SliceView::beginBrushStroke(int x, int y, bool invert)
{
    if (!brushStillValid())
        return false;
    std::array<double, 3> voxel{};
    if (!brushVoxelAt(x, y, voxel))
        return false;
    d_->brush_->beginStroke(invert);
    if (!d_->brush_->strokeActive()) {
        releaseMaskBrush(); // the editor dropped a mask that went away
        return false;
    }
    d_->brushPress_ = {x, y};
    d_->brushMoved_ = false;
    const qd::measure::MaskBox box = d_->brush_->strokeTo(voxel, d_->axis_);
    if (!box.empty()) {
        if (d_->brushHooks_.boxChanged)
            d_->brushHooks_.boxChanged(box);
        if (vtkImageData* mask = shownMask())
            mask->Modified();
    }
    showBrushOutline(x, y, true);
    requestRender();
    return true;
}

void SliceView::paintBrushAt(int x, int y)
{
    if (!d_->brush_ || !d_->brush_->strokeActive() || !brushStillValid())
        return;
    if (std::abs(x - d_->brushPress_[0]) + std::abs(y - d_->brushPress_[1]) > 4)
        d_->brushMoved_ = true;
    std::array<double, 3> voxel{};
    if (!brushVoxelAt(x, y, voxel))
        return;
    const qd::measure::MaskBox box = d_->brush_->strokeTo(voxel, d_->axis_);
    if (!d_->brush_->bound()) {
        releaseMaskBrush();
        return;
    }
    if (!box.empty()) {
        if (d_->brushHooks_.boxChanged)
            d_->brushHooks_.boxChanged(box);
        if (vtkImageData* mask = shownMask())
            mask->Modified();
    }
    requestRender();
}

void SliceView::endBrushStroke()
{
    if (!d_->brush_)
        return;
    const bool changed = d_->brush_->endStroke(d_->brushHooks_.changeListener);
    if (d_->brushHooks_.afterEdit)
        d_->brushHooks_.afterEdit(changed);
    if (changed) {
        if (!d_->brushMoved_)
            d_->brushStillStrokeMs_ = frameClockMs();
        emit maskEdited();
    }
    emit maskBrushChanged();
}

void SliceView::brushDoubleClick()
{
    if (!brushStillValid())
        return;
    if (d_->brushHooks_.doubleClick) {
        if (d_->brushHooks_.doubleClick())
            emit maskEdited();
        emit maskBrushChanged();
        return;
    }
    // Only the dot the first click of this double click painted is taken
    // back: a first click that painted nothing (off the image, on the slice
    // bar, a modifier drag) must not cost an earlier stroke, which leaves
    // the history for good.
    const bool ownDot = d_->brushStillStrokeMs_ >= 0;
    d_->brushStillStrokeMs_ = -1;
    if (!ownDot)
        return;
    qd::measure::MaskBox box;
    if (!d_->brush_->undoLastStroke(&box, d_->brushHooks_.changeListener))
        return;
    if (!box.empty() && d_->brushHooks_.boxChanged)
        d_->brushHooks_.boxChanged(box);
    if (d_->brushHooks_.afterEdit)
        d_->brushHooks_.afterEdit(true);
    if (vtkImageData* mask = shownMask())
        mask->Modified();
    requestRender();
    emit maskEdited();
    emit maskBrushChanged();
}

void SliceView::showBrushOutline(int x, int y, bool visible)
{
    if (!d_->brushRing_)
        return;
    const double radius = d_->brush_ ? brushRingRadius(d_->brush_->radius(), displayPixelSize()) : 0.0;
    const bool show = visible && d_->brush_ && radius > 0.0;
    if (show) {
        d_->brushRingAt_ = {x, y};
        vtkPolyDataMapper2D::SafeDownCast(d_->brushRing_->GetMapper())
            ->SetInputData(brushRingShape(x, y, radius));
    }
    if (show != static_cast<bool>(d_->brushRing_->GetVisibility()) || show) {
        d_->brushRing_->SetVisibility(show);
        requestRender();
    }
}

bool SliceView::brushOutlineShown() const
{
    return d_->brushRing_ && d_->brushRing_->GetVisibility();
}

} // namespace qd::view
