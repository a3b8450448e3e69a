// The slice view's mask brush: attaching a mask editor (a station's or the
// view's own region mask), painting strokes with the left button, the ring
// under the pointer, the label-mask overlay and the undo entries that carry
// the mask.
#include "measure/engine/voxel_reader.h"
#include "view/interaction/brush_cursor.h"
#include "view/render/render_batch.h"
#include "view/slice_view.h"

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
    return stack_->HasImage(slices_[2]) ? regionMask_.Get() : nullptr;
}

void SliceView::showMask(vtkImageData* mask, const MaskOverlayStyle& style)
{
    // The region brush paints the mask shown; once another mask (or none)
    // is shown it would paint out of sight, so it ends.
    if (brush_ && brushIsRegion_ && mask != shownMask())
        releaseMaskBrush();
    maskStyle_ = style;
    auto* property = slices_[2]->GetProperty();
    property->SetLookupTable(maskTable(style));
    property->UseLookupTableScalarRangeOn();
    if (mask) {
        regionMask_ = mask;
        mappers_[2]->SetInputData(regionMask_);
        setLayerInStack(slices_[2], true);
    } else {
        setLayerInStack(slices_[2], false);
        regionMask_ = vtkSmartPointer<vtkImageData>::New();
        mappers_[2]->SetInputData(regionMask_);
    }
    requestRender();
}

// ----------------------------------------------------- undo with the mask

void SliceView::pushUndoSnapshot()
{
    MeasurementSnapshot snapshot{measurements_, true};
    captureSnapshotMask(snapshot);
    undo_.push_back(std::move(snapshot));
    if (undo_.size() > 100)
        undo_.erase(undo_.begin());
    redo_.clear();
}

void SliceView::captureSnapshotMask(MeasurementSnapshot& snapshot) const
{
    if (!snapshot.withMask)
        return;
    snapshot.mask = shownMask();
    snapshot.maskStyle = maskStyle_;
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
    if (!editor || !editor->bound() || !hasVolume() || oblique_)
        return false;
    if (hooks.offset[0] < 0 || hooks.offset[1] < 0 || hooks.offset[2] < 0)
        return false;
    // The mask grid must lie inside the shown image at its offset (and be the
    // image's own grid without one): the editor's indices are read through it.
    int imageDims[3];
    volume_.image->GetDimensions(imageDims);
    const auto maskDims = editor->dimensions();
    const bool hasOffset = hooks.offset[0] != 0 || hooks.offset[1] != 0 || hooks.offset[2] != 0;
    for (int a = 0; a < 3; ++a) {
        const std::int64_t end = static_cast<std::int64_t>(hooks.offset[a]) + maskDims[a];
        if (maskDims[a] <= 0 || end > imageDims[a] || (!hasOffset && maskDims[a] != imageDims[a]))
            return false;
    }
    if (brush_ && brush_ != editor)
        releaseMaskBrush();
    brush_ = std::move(editor);
    brushHooks_ = hooks;
    brushIsRegion_ = brush_ == regionEditor_;
    brushVolume_ = volume_.image.Get();
    brushMoved_ = false;
    bool stored = false;
    const double radius = QSettings().value(kRadiusKey, brush_->radius()).toDouble(&stored);
    if (stored)
        brush_->setRadius(radius);
    if (!brush_->hasReader()) {
        qd::measure::VoxelReader plain = qd::measure::voxelReader(volume_.image);
        if (hasOffset && plain) {
            // Mask index → image index; everything held by value.
            const std::int64_t mnx = maskDims[0], mny = maskDims[1];
            const std::int64_t inx = imageDims[0], iny = imageDims[1];
            const std::int64_t ox = hooks.offset[0], oy = hooks.offset[1], oz = hooks.offset[2];
            brush_->setReader([plain, mnx, mny, inx, iny, ox, oy, oz](std::int64_t i) {
                const std::int64_t x = i % mnx;
                const std::int64_t y = (i / mnx) % mny;
                const std::int64_t z = i / (mnx * mny);
                return plain(((z + oz) * iny + y + oy) * inx + x + ox);
            });
        } else {
            brush_->setReader(std::move(plain));
        }
    }
    if (!brush_->rangeOn() && brush_->rangeLow() == 0.0 && brush_->rangeHigh() == 0.0) {
        // No range chosen yet: start from the current window, switched off.
        const double level = windowLevel(), width = windowWidth();
        brush_->setRange(false, std::floor(level - width / 2.0), std::ceil(level + width / 2.0));
    }
    if (!brushRing_) {
        brushRing_ = makeBrushRingActor(1.5 * devicePixelRatioValue());
        renderer_->AddActor2D(brushRing_);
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
    if (!hasVolume() || oblique_)
        return false;
    vtkImageData* image = volume_.image;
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
        showMask(mask, maskStyle_);
    }
    if (!regionEditor_ || !regionEditor_->bound() || regionEditorMask_.Get() != regionMask_.Get()) {
        if (brush_ && brush_ == regionEditor_)
            releaseMaskBrush();
        regionEditor_ = std::make_shared<qd::measure::MaskEditor>();
        regionEditor_->attachImage(regionMask_);
        if (!regionEditor_->bound())
            return false;
        regionEditorMask_ = regionMask_.Get();
        regionEditor_->setUndoLimits(16777216, 100);
        regionEditor_->setReader(qd::measure::voxelReader(image));
        regionEditor_->storeBaseline();
    }
    // One editor paints through one view at a time.
    for (SliceView* other : liveViews())
        if (other != this && other->brush_ == regionEditor_)
            other->releaseMaskBrush();
    MaskBrushHooks hooks;
    QPointer<SliceView> self(this);
    hooks.boxChanged = [self](const qd::measure::MaskBox&) {
        if (self && self->regionMask_)
            self->regionMask_->Modified();
    };
    return setMaskBrush(regionEditor_, hooks);
}

void SliceView::setMaskBrushRadius(double mm)
{
    if (!brush_)
        return;
    brush_->setRadius(mm);
    QSettings().setValue(kRadiusKey, brush_->radius());
    if (brushOutlineShown())
        showBrushOutline(brushRingAt_[0], brushRingAt_[1], true);
    emit maskBrushChanged();
}

void SliceView::releaseMaskBrush()
{
    if (!brush_)
        return;
    // A stroke cut short still ends as a stroke, so that the owner's numbers
    // and the editor's history stay whole.
    std::shared_ptr<qd::measure::MaskEditor> editor = std::move(brush_);
    const MaskBrushHooks hooks = std::move(brushHooks_);
    brush_.reset();
    brushHooks_ = {};
    brushIsRegion_ = false;
    if (editor->strokeActive()) {
        const bool changed = editor->endStroke(hooks.changeListener);
        if (hooks.afterEdit)
            hooks.afterEdit(changed);
    }
    unsetCursor();
    if (brushRing_)
        brushRing_->VisibilityOff();
    requestRender();
    emit maskBrushChanged();
}

bool SliceView::brushStillValid()
{
    if (!brush_)
        return false;
    // The owner freed or replaced its mask, the view shows another series
    // or no longer a straight plane, or the region mask is no longer the one
    // shown: the editor must not be written through any more.
    const bool stale = !brush_->bound() || !hasVolume() || oblique_ ||
                       brushVolume_.Get() != volume_.image.Get() ||
                       (brushIsRegion_ && (regionEditorMask_.Get() != regionMask_.Get() || !shownMask()));
    if (stale) {
        releaseMaskBrush();
        return false;
    }
    return true;
}

bool SliceView::brushVoxelAt(int x, int y, std::array<double, 3>& voxel) const
{
    if (!hasVolume() || oblique_)
        return false;
    const auto q = displayToPlanePoint(x, y);
    if (!q)
        return false;
    vtkImageData* image = volume_.image;
    const double* origin = image->GetOrigin();
    const double* spacing = image->GetSpacing();
    int dims[3];
    image->GetDimensions(dims);
    std::array<double, 3> world{};
    world[static_cast<std::size_t>(inPlaneU())] = (*q)[0];
    world[static_cast<std::size_t>(inPlaneV())] = (*q)[1];
    world[static_cast<std::size_t>(axis_)] = origin[axis_] + std::max(slice_, 0) * spacing[axis_];
    for (int i = 0; i < 3; ++i) {
        if (spacing[i] == 0.0 || !std::isfinite(world[static_cast<std::size_t>(i)]))
            return false;
        const double index = (world[static_cast<std::size_t>(i)] - origin[i]) / spacing[i];
        // Only a point on the image starts or continues painting.
        if (index < -0.5 || index > dims[i] - 0.5)
            return false;
        voxel[static_cast<std::size_t>(i)] = index - brushHooks_.offset[static_cast<std::size_t>(i)];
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
    brush_->beginStroke(invert);
    if (!brush_->strokeActive()) {
        releaseMaskBrush(); // the editor dropped a mask that went away
        return false;
    }
    brushPress_ = {x, y};
    brushMoved_ = false;
    const qd::measure::MaskBox box = brush_->strokeTo(voxel, axis_);
    if (!box.empty()) {
        if (brushHooks_.boxChanged)
            brushHooks_.boxChanged(box);
        if (vtkImageData* mask = shownMask())
            mask->Modified();
    }
    showBrushOutline(x, y, true);
    requestRender();
    return true;
}

void SliceView::paintBrushAt(int x, int y)
{
    if (!brush_ || !brush_->strokeActive() || !brushStillValid())
        return;
    if (std::abs(x - brushPress_[0]) + std::abs(y - brushPress_[1]) > 4)
        brushMoved_ = true;
    std::array<double, 3> voxel{};
    if (!brushVoxelAt(x, y, voxel))
        return;
    const qd::measure::MaskBox box = brush_->strokeTo(voxel, axis_);
    if (!brush_->bound()) {
        releaseMaskBrush();
        return;
    }
    if (!box.empty()) {
        if (brushHooks_.boxChanged)
            brushHooks_.boxChanged(box);
        if (vtkImageData* mask = shownMask())
            mask->Modified();
    }
    requestRender();
}

void SliceView::endBrushStroke()
{
    if (!brush_)
        return;
    const bool changed = brush_->endStroke(brushHooks_.changeListener);
    if (brushHooks_.afterEdit)
        brushHooks_.afterEdit(changed);
    if (changed) {
        if (!brushMoved_)
            brushStillStrokeMs_ = frameClockMs();
        emit maskEdited();
    }
    emit maskBrushChanged();
}

void SliceView::brushDoubleClick()
{
    if (!brushStillValid())
        return;
    if (brushHooks_.doubleClick) {
        if (brushHooks_.doubleClick())
            emit maskEdited();
        emit maskBrushChanged();
        return;
    }
    // Only the dot the first click of this double click painted is taken
    // back: a first click that painted nothing (off the image, on the slice
    // bar, a modifier drag) must not cost an earlier stroke, which leaves
    // the history for good.
    const bool ownDot = brushStillStrokeMs_ >= 0;
    brushStillStrokeMs_ = -1;
    if (!ownDot)
        return;
    qd::measure::MaskBox box;
    if (!brush_->undoLastStroke(&box, brushHooks_.changeListener))
        return;
    if (!box.empty() && brushHooks_.boxChanged)
        brushHooks_.boxChanged(box);
    if (brushHooks_.afterEdit)
        brushHooks_.afterEdit(true);
    if (vtkImageData* mask = shownMask())
        mask->Modified();
    requestRender();
    emit maskEdited();
    emit maskBrushChanged();
}

void SliceView::showBrushOutline(int x, int y, bool visible)
{
    if (!brushRing_)
        return;
    const double radius = brush_ ? brushRingRadius(brush_->radius(), displayPixelSize()) : 0.0;
    const bool show = visible && brush_ && radius > 0.0;
    if (show) {
        brushRingAt_ = {x, y};
        vtkPolyDataMapper2D::SafeDownCast(brushRing_->GetMapper())
            ->SetInputData(brushRingShape(x, y, radius));
    }
    if (show != static_cast<bool>(brushRing_->GetVisibility()) || show) {
        brushRing_->SetVisibility(show);
        requestRender();
    }
}

bool SliceView::brushOutlineShown() const
{
    return brushRing_ && brushRing_->GetVisibility();
}

} // namespace qd::view
