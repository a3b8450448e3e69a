// The mask brush tool: attach rules, strokes through the editor, the ring
// under the pointer; the view it paints through is its context.
#include "view/tools/mask_brush_tool.h"

#include "view/interaction/brush_cursor.h"
#include "measure/engine/voxel_reader.h"
#include "view/render/render_batch.h"

#include <QSettings>

#include <vtkActor2D.h>
#include <vtkImageData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace qd::view {

namespace {

const QString kRadiusKey = QStringLiteral("pincel/raio");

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

// Live tools in creation order (GUI thread): one editor paints through one
// view at a time.
std::vector<MaskBrushTool*>& liveTools()
{
    static std::vector<MaskBrushTool*> tools;
    return tools;
}

} // namespace

MaskBrushTool::MaskBrushTool(MaskBrushContext& context) : context_(context)
{
    liveTools().push_back(this);
}

MaskBrushTool::~MaskBrushTool()
{
    auto& tools = liveTools();
    tools.erase(std::remove(tools.begin(), tools.end(), this), tools.end());
}

bool MaskBrushTool::setMaskBrush(std::shared_ptr<qd::measure::MaskEditor> editor, const MaskBrushHooks& hooks)
{
    if (!editor || !editor->bound() || !hasVolume() || context_.oblique())
        return false;
    if (hooks.offset[0] < 0 || hooks.offset[1] < 0 || hooks.offset[2] < 0)
        return false;
    // The mask grid must lie inside the shown image at its offset (and be the
    // image's own grid without one): the editor's indices are read through it.
    int imageDims[3];
    context_.volume().image->GetDimensions(imageDims);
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
    brushVolume_ = context_.volume().image.Get();
    brushMoved_ = false;
    bool stored = false;
    const double radius = QSettings().value(kRadiusKey, brush_->radius()).toDouble(&stored);
    if (stored)
        brush_->setRadius(radius);
    if (!brush_->hasReader()) {
        qd::measure::VoxelReader plain = qd::measure::voxelReader(context_.volume().image);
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
        const double level = context_.windowLevel(), width = context_.windowWidth();
        brush_->setRange(false, std::floor(level - width / 2.0), std::ceil(level + width / 2.0));
    }
    if (!brushRing_) {
        brushRing_ = makeBrushRingActor(1.5 * context_.devicePixelRatio());
        context_.renderer()->AddActor2D(brushRing_);
    }
    context_.setBrushCursor(true);
    context_.brushChanged();
    return true;
}

bool MaskBrushTool::setRegionBrush(bool on)
{
    if (!on) {
        if (regionBrushActive())
            releaseMaskBrush();
        return true;
    }
    if (!hasVolume() || context_.oblique())
        return false;
    vtkImageData* image = context_.volume().image;
    if (!onSameGrid(context_.shownMask(), image)) {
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
        context_.showMask(mask);
    }
    if (!regionEditor_ || !regionEditor_->bound() || regionEditorMask_.Get() != context_.regionMask()) {
        if (brush_ && brush_ == regionEditor_)
            releaseMaskBrush();
        regionEditor_ = std::make_shared<qd::measure::MaskEditor>();
        regionEditor_->attachImage(context_.regionMask());
        if (!regionEditor_->bound())
            return false;
        regionEditorMask_ = context_.regionMask();
        regionEditor_->setUndoLimits(16777216, 100);
        regionEditor_->setReader(qd::measure::voxelReader(image));
        regionEditor_->storeBaseline();
    }
    // One editor paints through one view at a time.
    for (MaskBrushTool* other : liveTools())
        if (other != this && other->brush_ == regionEditor_)
            other->releaseMaskBrush();
    // The hooks live in this tool only, so the tool outlives every call.
    MaskBrushHooks hooks;
    hooks.boxChanged = [this](const qd::measure::MaskBox&) {
        if (vtkImageData* mask = context_.regionMask())
            mask->Modified();
    };
    return setMaskBrush(regionEditor_, hooks);
}

void MaskBrushTool::setMaskBrushRadius(double mm)
{
    if (!brush_)
        return;
    brush_->setRadius(mm);
    QSettings().setValue(kRadiusKey, brush_->radius());
    if (brushOutlineShown())
        showBrushOutline(brushRingAt_[0], brushRingAt_[1], true);
    context_.brushChanged();
}

void MaskBrushTool::releaseMaskBrush()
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
    context_.setBrushCursor(false);
    if (brushRing_)
        brushRing_->VisibilityOff();
    context_.requestRender();
    context_.brushChanged();
}

bool MaskBrushTool::brushStillValid()
{
    if (!brush_)
        return false;
    // The owner freed or replaced its mask, the view shows another series
    // or no longer a straight plane, or the region mask is no longer the one
    // shown: the editor must not be written through any more.
    const bool stale =
        !brush_->bound() || !hasVolume() || context_.oblique() ||
        brushVolume_.Get() != context_.volume().image.Get() ||
        (brushIsRegion_ && (regionEditorMask_.Get() != context_.regionMask() || !context_.shownMask()));
    if (stale) {
        releaseMaskBrush();
        return false;
    }
    return true;
}

bool MaskBrushTool::brushVoxelAt(int x, int y, std::array<double, 3>& voxel) const
{
    if (!hasVolume() || context_.oblique())
        return false;
    const auto point = context_.displayToWorld(x, y);
    if (!point)
        return false;
    vtkImageData* image = context_.volume().image;
    const double* origin = image->GetOrigin();
    const double* spacing = image->GetSpacing();
    int dims[3];
    image->GetDimensions(dims);
    const std::array<double, 3> world = *point;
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

bool MaskBrushTool::beginBrushStroke(int x, int y, bool invert)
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
    const qd::measure::MaskBox box = brush_->strokeTo(voxel, context_.axis());
    if (!box.empty()) {
        if (brushHooks_.boxChanged)
            brushHooks_.boxChanged(box);
        if (vtkImageData* mask = context_.shownMask())
            mask->Modified();
    }
    showBrushOutline(x, y, true);
    context_.requestRender();
    return true;
}

void MaskBrushTool::paintBrushAt(int x, int y)
{
    if (!brush_ || !brush_->strokeActive() || !brushStillValid())
        return;
    if (std::abs(x - brushPress_[0]) + std::abs(y - brushPress_[1]) > 4)
        brushMoved_ = true;
    std::array<double, 3> voxel{};
    if (!brushVoxelAt(x, y, voxel))
        return;
    const qd::measure::MaskBox box = brush_->strokeTo(voxel, context_.axis());
    if (!brush_->bound()) {
        releaseMaskBrush();
        return;
    }
    if (!box.empty()) {
        if (brushHooks_.boxChanged)
            brushHooks_.boxChanged(box);
        if (vtkImageData* mask = context_.shownMask())
            mask->Modified();
    }
    context_.requestRender();
}

void MaskBrushTool::endBrushStroke()
{
    if (!brush_)
        return;
    const bool changed = brush_->endStroke(brushHooks_.changeListener);
    if (brushHooks_.afterEdit)
        brushHooks_.afterEdit(changed);
    if (changed) {
        if (!brushMoved_)
            brushStillStrokeMs_ = frameClockMs();
        context_.maskEdited();
    }
    context_.brushChanged();
}

void MaskBrushTool::brushDoubleClick()
{
    if (!brushStillValid())
        return;
    if (brushHooks_.doubleClick) {
        if (brushHooks_.doubleClick())
            context_.maskEdited();
        context_.brushChanged();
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
    if (vtkImageData* mask = context_.shownMask())
        mask->Modified();
    context_.requestRender();
    context_.maskEdited();
    context_.brushChanged();
}

bool MaskBrushTool::stepHistory(bool redo)
{
    if (!brush_)
        return false;
    qd::measure::MaskBox box;
    const bool stepped = redo ? brush_->redo(&box, brushHooks_.changeListener)
                              : brush_->undo(&box, brushHooks_.changeListener);
    if (!stepped)
        return false;
    if (!box.empty() && brushHooks_.boxChanged)
        brushHooks_.boxChanged(box);
    if (brushHooks_.afterEdit)
        brushHooks_.afterEdit(true);
    if (vtkImageData* mask = context_.shownMask())
        mask->Modified();
    context_.requestRender();
    context_.maskEdited();
    context_.brushChanged();
    return true;
}

void MaskBrushTool::showBrushOutline(int x, int y, bool visible)
{
    if (!brushRing_)
        return;
    const double radius = brush_ ? brushRingRadius(brush_->radius(), context_.displayPixelSize()) : 0.0;
    const bool show = visible && brush_ && radius > 0.0;
    if (show) {
        brushRingAt_ = {x, y};
        vtkPolyDataMapper2D::SafeDownCast(brushRing_->GetMapper())
            ->SetInputData(brushRingShape(x, y, radius));
    }
    if (show != static_cast<bool>(brushRing_->GetVisibility()) || show) {
        brushRing_->SetVisibility(show);
        context_.requestRender();
    }
}

bool MaskBrushTool::brushOutlineShown() const
{
    return brushRing_ && brushRing_->GetVisibility();
}

} // namespace qd::view
