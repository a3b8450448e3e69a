// The slice view's mask brush: attaching a mask editor (a station's or the
// view's own region mask), painting strokes at display points, the ring under
// the pointer. It reaches the view only through MaskBrushContext.
#pragma once

#include "view/slice_view_types.h"

#include <QtGlobal>

#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <array>
#include <memory>
#include <optional>

class vtkActor2D;
class vtkImageData;
class vtkRenderer;

namespace qd::view {

// What the brush needs of the view that holds it. Display points are device
// pixels from the bottom left.
class MaskBrushContext
{
public:
    virtual ~MaskBrushContext() = default;

    // The volume shown (no image: none), and its plane.
    virtual const qd::dicom::Volume& volume() const = 0;
    virtual bool oblique() const = 0;
    virtual int axis() const = 0;
    // The world point (volume coordinates) under a display point on the
    // slice shown; none off the plane.
    virtual std::optional<Point3> displayToWorld(int x, int y) const = 0;
    // One device pixel in millimetres, and device pixels per logical pixel.
    virtual double displayPixelSize() const = 0;
    virtual double devicePixelRatio() const = 0;
    // The window of the image shown (the first range of a new editor).
    virtual double windowWidth() const = 0;
    virtual double windowLevel() const = 0;
    // The renderer the ring is drawn by.
    virtual vtkRenderer* renderer() const = 0;
    virtual void requestRender() = 0;
    // The label mask the view shows (null for none), the view's own region
    // mask, and showing a mask in the view's mask style.
    virtual vtkImageData* shownMask() const = 0;
    virtual vtkImageData* regionMask() const = 0;
    virtual void showMask(vtkImageData* mask) = 0;
    // The painting cursor on or off.
    virtual void setBrushCursor(bool on) = 0;
    // The brush was attached, changed or let go; a stroke or take-back
    // changed the mask.
    virtual void brushChanged() = 0;
    virtual void maskEdited() = 0;
};

class MaskBrushTool
{
public:
    explicit MaskBrushTool(MaskBrushContext& context);
    ~MaskBrushTool();
    MaskBrushTool(const MaskBrushTool&) = delete;
    MaskBrushTool& operator=(const MaskBrushTool&) = delete;

    // Attaches a mask editor as the brush; false when the editor has no mask,
    // no volume is shown, the plane is oblique or the offset is negative.
    bool setMaskBrush(std::shared_ptr<qd::measure::MaskEditor> editor, const MaskBrushHooks& hooks);
    // The view's own region mask as the brush (on) or no brush (off).
    bool setRegionBrush(bool on);
    void setMaskBrushRadius(double mm);
    bool hasActiveBrush() const { return brush_ != nullptr; }
    bool regionBrushActive() const { return brush_ != nullptr && brushIsRegion_; }
    const std::shared_ptr<qd::measure::MaskEditor>& maskBrushEditor() const { return brush_; }
    // Stroke of the left button at display pixels (origin bottom left).
    bool beginBrushStroke(int x, int y, bool invert);
    void paintBrushAt(int x, int y);
    void endBrushStroke();
    void showBrushOutline(int x, int y, bool visible);
    bool brushOutlineShown() const;
    // Double click with the brush: the owner's action, else the dot the
    // first click painted is taken back.
    void brushDoubleClick();
    // One step back or forward in the brush editor's history; false when there is none.
    bool stepHistory(bool redo);
    // A new left press: only a dot painted by this press may be taken back.
    void forgetStillStroke() { brushStillStrokeMs_ = -1; }
    // Ends mask painting: the editor and hooks are let go.
    void releaseMaskBrush();
    // False (and the brush let go) when the editor must not be written any
    // more: its mask went away, or the view shows another image or plane.
    bool brushStillValid();

private:
    bool hasVolume() const { return context_.volume().image != nullptr; }
    bool brushVoxelAt(int x, int y, std::array<double, 3>& voxel) const;

    MaskBrushContext& context_;
    std::shared_ptr<qd::measure::MaskEditor> brush_;
    MaskBrushHooks brushHooks_;
    bool brushIsRegion_ = false;
    std::shared_ptr<qd::measure::MaskEditor> regionEditor_;
    vtkWeakPointer<vtkImageData> regionEditorMask_;
    vtkWeakPointer<vtkImageData> brushVolume_; // the image the brush was attached over
    std::array<int, 2> brushPress_{0, 0};
    std::array<int, 2> brushRingAt_{0, 0};
    bool brushMoved_ = false;
    qint64 brushStillStrokeMs_ = -1;
    vtkSmartPointer<vtkActor2D> brushRing_;
};

} // namespace qd::view
