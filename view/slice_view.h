// The 2D slice view: one VTK render window in a Qt OpenGL widget showing one
// volume along an image axis or an oblique plane, with its overlays and tools.
#pragma once

#include "dicom/volume.h"
#include "view/interaction/slice_player.h" // scrolling and projection turns
#include "view/measure/calibrated_value.h"
#include "view/measure/mask_editor.h" // mask brush
#include "view/measure/measurement.h"
#include "view/measure/region_stats.h"
#include "view/measure/smart_measure.h"
#include "view/render/measure_style.h"
#include "view/render/reslice_quality.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVTKOpenGLNativeWidget.h>
#include <QtGlobal>

#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QFrame;
class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QLabel;
class QImage; // fusion layer and pane services
class QScrollBar;
class QTimer;
class QToolButton;
class vtkActor;
class vtkActor2D;
class vtkCamera;
class vtkGenericOpenGLRenderWindow;
class vtkImageData;
class vtkImageResliceMapper;
class vtkImageSlice;
class vtkImageStack;
class vtkInteractorStyleImage;
class vtkLookupTable;
class vtkMatrix4x4;
class vtkRenderer;
class vtkTextActor;
class vtkTransform; // fusion layer placement

namespace qd::view {

class HeaderTagCache;
class MiniLocalizer;
using Point3 = std::array<double, 3>;

// Process-wide draw counters of the slice views (GUI thread, never reset).
struct SliceDrawCounters
{
    quint64 draws = 0;         // renders carried out
    quint64 deferredDraws = 0; // views newly skipped while hidden inside a shown window
    quint64 scrollSteps = 0;   // stepSlices calls
};
SliceDrawCounters& sliceDrawCounters();

// The Zura look of a view.
struct GlowSettings
{
    bool on = false;
    int tissues = 2;     // 0 vessels only, 1 parenchyma only, 2 both
    int vesselLevel = 0; // 0 off, 1..4
    int parenchymaLevel = 0;
};
GlowSettings& lastGlowSettings();

// The one process-wide record of the slice-view mouse bindings.
struct MouseSettings
{
    int rightButtonTool = 3;  // MouseAction: zoom
    int middleButtonTool = 4; // pan
    int wheelAction = 2;      // 2 scroll slices, 3 zoom, 0 nothing
    bool scrollLoops = false;
    int scrollSpeed = 100;
    bool invertedScroll = false;
    int dragToScroll = 0;
};
void setMouseSettings(const MouseSettings& settings);
MouseSettings& mouseSettings();

// Saved state of one view.
struct SliceViewState
{
    bool valid = false;
    int axis = 2;
    int slice = 0;
    int phase = 0;
    double windowWidth = 0.0;
    double windowCenter = 0.0;
    bool invert = false;
    bool flippedHorizontally = false;
    bool flippedVertically = false;
    bool fitToWindow = true;
    int colorMap = -1;
    bool oblique = false;
    std::array<double, 16> resliceMatrix{};
    Point3 cameraPosition{0, 0, 0};
    Point3 cameraFocalPoint{0, 0, 0};
    Point3 cameraViewUp{0, 0, 0};
    double parallelScale = 1.0;
};

// Grey level 0..255 of a value under a linear or sigmoid window.
double windowedGrey(bool sigmoid, double value, double width, double center);

// DICOM overlay planes (60xx) shown on native slices; setting "overlay/dicom60xx".
void setShowDicomOverlayPlanes(bool on);
bool showDicomOverlayPlanes();

// One contour segment in slice coordinates with its colour (0..1).
struct ContourSegment
{
    Point3 p0{0, 0, 0};
    Point3 p1{0, 0, 0};
    std::array<double, 3> colour{1, 1, 0};
};

// One group of voxel runs of the highlight layer: label 0..3 on slice z.
struct VoxelRun
{
    int y = 0;
    int x0 = 0;
    int x1 = 0;
};
struct VoxelRunGroup
{
    int label = 0;
    int z = 0;
    std::vector<VoxelRun> runs;
};

// Point builders of the composite measurements: the six knee points from the
// drawn base, the length-width cross from the long axis, and the two rim
// markers of an ellipse with angle.
std::vector<qd::measure::Point2> kneeTemplate(const qd::measure::Point2& a, const qd::measure::Point2& b);
std::vector<qd::measure::Point2> lengthWidthCross(const qd::measure::Point2& a, const qd::measure::Point2& b);
void placeEllipseRimMarkers(std::vector<qd::measure::Point2>& points);

// The drawn course of a spine labelling: through the level points in order,
// with a tick crossing the line at each point, halfLength to each side
// perpendicular to the local course (horizontal where that is undefined);
// vertex order: point, left tick end, right tick end, point, next point...
std::vector<qd::measure::Point2> spineTickOutline(const std::vector<qd::measure::Point2>& points,
                                                  double halfLength);

// Whether two volumes share a patient frame (linked cursor, reference lines).
bool sameFrameOfReference(const qd::dicom::Volume& a, const qd::dicom::Volume& b);

// ---- mask brush and mask overlay (slice_view_brush.cpp)
// How a label mask is drawn over the image: RGBA (0..1) of labels 1, 2, ...;
// label 0 is never drawn.
struct MaskOverlayStyle
{
    std::vector<std::array<double, 4>> labelColours{{1.0, 0.55, 0.1, 0.45}};
};
// What the owner of a mask gives the view with its editor.
struct MaskBrushHooks
{
    std::array<int, 3> offset{0, 0, 0}; // mask grid inside the shown image, voxels
    bool showBar = false;
    bool barUndoRedo = false;
    std::function<bool()> undo;
    std::function<bool()> redo;
    std::function<bool()> restore;
    std::function<bool()> doubleClick;
    qd::measure::MaskListener changeListener;
    std::function<void(const qd::measure::MaskBox&)> boxChanged; // after each painted batch, undo, redo
    std::function<void(bool changed)> afterEdit;
};

// One entry of a view's undo or redo history: the whole measurement list, and
// whether the entry also stands for the region mask (kept by the mask tools).
struct MeasurementSnapshot
{
    MeasurementSnapshot() = default;
    MeasurementSnapshot(std::vector<qd::measure::Measurement> list, bool mask)
        : measurements(std::move(list)), withMask(mask)
    {}

    std::vector<qd::measure::Measurement> measurements;
    bool withMask = false;
    // the label mask shown (none when no mask was shown) and its look
    vtkSmartPointer<vtkImageData> mask;
    MaskOverlayStyle maskStyle;
    // the shared vessel centre line when it belonged to this view's volume
    // (slice_view_curve.cpp); untouched on restore unless centerlineKept
    bool centerlineKept = false;
    std::vector<std::array<double, 3>> centerline;
    vtkWeakPointer<vtkImageData> centerlineVolume;
};
// Slice a of volume a to slice b of volume b through patient coordinates.
std::array<double, 16> viewToViewMatrix(const qd::dicom::Volume& a, int axisA, int sliceA,
                                        const qd::dicom::Volume& b, int axisB, int sliceB);

// ---- curved path (slice_view_curve.cpp)
// The saved form of a view's curved-MPR path: plane points of `plane`, the
// slice where drawing began and the slices of the points (missing entries
// mean `slice`).
struct CurveState
{
    std::vector<std::array<double, 2>> points;
    int plane = 2;
    int slice = 0;
    std::vector<int> slices;
};
// What the curved reformat needs: the volume (with the view's window), the
// path and normal in the volume's coordinates, the room along the normal
// below and above the path, the smallest voxel spacing, and a rotation
// (degrees) or automatic orientation that callers may set.
struct CurvedMprState
{
    qd::dicom::Volume volume;
    std::vector<std::array<double, 3>> path;
    std::array<double, 3> normal{0, 0, 1};
    double extentBelow = 0.0;
    double extentAbove = 0.0;
    double smallestSpacing = 1.0;
    double rotation = 0.0;
    bool automaticOrientation = false;
};
// The reformatted picture as a one-slice volume; a volume without an image
// (and with `error` set) when the state or path cannot give one.
qd::dicom::Volume curvedReformat(const CurvedMprState& state, double width);

// ---- fusion layer colours and pane services (slice_view_fusion.cpp, slice_view_services.cpp)
// The colour choice a new fusion layer starts with: setting "fusao/lutPadrao",
// default "clut:HotMetal".
QString defaultFusionLutKey();
void setDefaultFusionLutKey(const QString& key);
// Index of the "HotMetal" colour table (−1 when there is none).
int defaultFusionColorTable();
// The curved reformat of a drawn path as a one-slice volume; slabThickness 0
// gives the thin surface. A volume without an image when the state has no
// image, fewer than two points, or the reformat fails.
qd::dicom::Volume makeCurvedMpr(const CurvedMprState& state, double slabThickness);
// Cine players that are running (GUI thread): true adds the player once,
// false removes it; a player that is destroyed drops out by itself.
void setCinePlaying(QObject* cine, bool playing);
bool cinePlaying();

class SliceView : public QVTKOpenGLNativeWidget
{
    Q_OBJECT
public:
    // Overlay tags of the series' images, filled in the background.
    struct TagCache
    {
        std::mutex lock;
        std::atomic<bool> cancel{false};
        quint64 generation = 0;
    };

    explicit SliceView(QWidget* parent = nullptr);
    ~SliceView() override;

    // Live views in creation order (GUI thread).
    static const std::vector<SliceView*>& liveViews();

    // ---- geometry accessors
    int sliceCount() const;
    double sliceCoordinate() const;
    int sliceIndexAt(double coordinate) const;
    double signedSliceSpacing() const;
    int sliceIndex() const { return slice_; }
    int axis() const { return axis_; }
    int phase() const { return phase_; }
    const qd::dicom::Volume& volume() const { return volume_; }
    bool hasVolume() const { return volume_.image != nullptr; }
    QString seriesLabel() const { return label_; }

    // ---- showing a volume
    void setVolume(const qd::dicom::Volume& volume, const QString& label);
    void clear();
    void clearFusion();
    void endMaskBrush();
    void resetWindowLevel();
    void setGlow(const GlowSettings& settings);
    const GlowSettings& glow() const { return glow_; }
    void hideMagnifier();
    void resetRegionOverlays();

    // ---- drawing
    void requestRender();
    void renderNow();
    ResliceQuality resliceQuality(int choice = -1) const;
    void applyLookupTable();
    bool calibratedTable() const { return calibrated_; }
    bool dirtyInBatch() const { return dirtyInBatch_; }
    bool deferredToPaint() const { return deferredToPaint_; }
    void setDeferredToPaint(bool on) { deferredToPaint_ = on; }
    void clearDirtyInBatch() { dirtyInBatch_ = false; }
    vtkRenderer* renderer() const;

    // ---- navigation and window
    void setSlice(int index);
    void setWindowLevel(double width, double center);
    double windowWidth() const;
    double windowLevel() const;
    // True while the view applies the default window of a volume it has just
    // received (window/level links do not spread that one).
    bool applyingDefaultWindow() const { return windowReset_; }
    void setOrientation(int axis);
    void resetView();
    void setPhase(int index);
    int phaseCount() const;
    void setTool(int tool);
    int tool() const { return tool_; }
    SliceViewState viewState() const;
    void applyViewState(const SliceViewState& state);
    void measurementWorldPoints(const qd::measure::Measurement& m, std::vector<Point3>& points,
                                std::vector<Point3>& outline) const;
    void updateOverlayPlaneLayer();
    void moveCameraToSlice();
    void refreshDicomOverlayPlanes();

    // ---- stepping, contours, layers, capture
    void stepSlices(int count);
    Point3 currentSlicePosition() const;
    void setOverlayContours(std::vector<ContourSegment> segments);
    void drawContours();
    void syncSliceSlider();
    void fitToView();
    bool fitFlag() const { return fit_; }
    // A zoom or pan by hand ends fitting the image to the window.
    void leaveFitToWindow() { fit_ = false; }
    void setVoxelHighlight(const std::vector<VoxelRunGroup>& groups);
    void setPreviewLayer(vtkImageData* labels);
    vtkSmartPointer<vtkImageData> grabImage();
    static void appendUniquePoint(std::vector<std::array<double, 2>>& points, double x, double y);

    // ---- colour maps, invert, flips and rotation
    void setColorMap(unsigned int index);
    int colorMap() const { return colorMap_; }
    void toggleInvert();
    bool inverted() const { return invert_; }
    void flipHorizontal();
    void flipVertical();
    void rotateQuarterTurns(int n);
    void rotateDegrees(double degrees);
    void updateOrientationLabels();
    // Right, left, top and bottom edge letters.
    std::array<QString, 4> orientationLabels() const;
    void rebuildMeasurementActors();
    void updateCurvePoints();

    // ---- oblique planes and slab
    std::array<double, 16> resliceMatrix() const;
    void setResliceMatrix(const std::array<double, 16>& matrix);
    bool isOblique() const { return oblique_; }
    void setSlab(int mode, double thickness);
    int slabMode() const { return slabMode_; }
    double slabThickness() const { return slabThickness_; }
    void updatePlaneLines();
    bool hitsCrosshairCentre(int x, int y) const;

    // ---- plane turning
    void viewNormalAndUp(Point3& normal, Point3& up) const;
    void updateReslicedGrid();
    void resetOblique();
    void rotatePlaneInView(const Point3& centre, bool followCamera, double radians);
    void tiltPlane(const Point3& centre, int axisI, int axisJ, double radians);
    bool turnPlaneOnScreen(double degrees);
    void turnPlaneByDrag(const std::array<double, 2>& from, const std::array<double, 2>& to);
    void tiltPlaneByDrag(double dx, double dy);
    void tiltPlaneByDegrees(double degrees);
    int screenHandedness() const;
    void setRotatingMip(bool on);
    void setWhiteBackground(bool on);
    void pickCrosshairAt(const std::array<double, 2>& uv);

    // ---- coordinates, crosshair, reference lines
    Point3 sliceToWorld(const Point3& p) const;
    Point3 worldToSlice(const Point3& p) const;
    void setCrosshair(bool shown, const Point3& point);
    bool crosshairShown() const { return crosshairShown_; }
    Point3 crosshairPoint() const { return crosshair_; }
    void followPoint(const SliceView* source, const Point3& point);
    int nearestAxialSlice(const Point3& patient, double tolerance) const;
    void setCrosshairHandles(bool on);
    int crosshairLineAt(int x, int y) const;
    void updateReferenceLine(const SliceView* other);
    void hideReferenceLine();
    bool referenceLineShown() const { return referenceShown_; }
    // The two end points of the last reference line, world coordinates.
    std::array<Point3, 2> referenceLinePoints() const;

    // ---- measurements
    const std::vector<qd::measure::Measurement>& measurements() const { return measurements_; }
    void clearMeasurements();
    int pickMeasurement(const std::array<double, 2>& point, int& handle) const;
    void removeMeasurement(int index);
    void setMeasurementPoints(int index, const std::vector<qd::measure::Point2>& points);
    bool setMeasurementPointsByOwner(const std::string& ownerTag,
                                     const std::vector<qd::measure::Point2>& points);
    bool addScreenMeasurement(int type, const std::vector<std::array<double, 2>>& fractions,
                              const QString& label);
    std::optional<std::array<double, 2>> displayToPlanePoint(double x, double y) const;
    void normalizeMeasurementPoints(qd::measure::Measurement& m) const;
    void pushMeasurementUndo();
    bool undoMeasurements();
    int undoDepth() const { return static_cast<int>(undo_.size()); }
    int redoDepth() const { return static_cast<int>(redo_.size()); }
    // Undo and redo of the list (and the mask with it); undo while a
    // measurement is being drawn only cancels that drawing.
    bool undoMask();
    bool redoMask();
    // Moves to the measurement's slice and selects it; bad indices do nothing.
    void goToMeasurement(int index);
    // Deletes the selected measurement when it is visible here, otherwise
    // the last one visible here, unless the delete guard refuses.
    void deleteSelectedMeasurement();
    // A non-empty answer refuses the deletion of that measurement and is
    // shown to the user as a hint.
    std::function<QString(const qd::measure::Measurement&)> measurementDeleteGuard;
    // The whole list at once: replace is undoable, load (restores) is not.
    void replaceMeasurements(std::vector<qd::measure::Measurement> list);
    void loadMeasurements(std::vector<qd::measure::Measurement> list);
    int activeMeasurement() const { return active_; }
    // Calibrated area of a region (worldArea in mm², 0 for unit and note only),
    // lengths between two points and along the whole path, all with the unit
    // and note the series' calibration allows; zero without a volume.
    qd::measure::CalibratedValue measurementArea(const qd::measure::Measurement& m, double worldArea) const;
    qd::measure::CalibratedValue measurementSegment(const qd::measure::Measurement& m, std::size_t i,
                                                    std::size_t j) const;
    qd::measure::CalibratedValue measurementLengths(const qd::measure::Measurement& m) const;
    QString measurementSegmentText(const qd::measure::Measurement& m, std::size_t i, std::size_t j,
                                   int decimals, double factor) const;
    // Statistics of a region from the volume's voxels, following a slab or
    // oblique plane when one is shown; all zero for other types.
    qd::measure::RoiStats measurementRoiStats(const qd::measure::Measurement& m) const;
    // The stored-image pixel (column, row; rows downwards) of a plane point on
    // plane `axis`.
    qd::measure::Point2 planeToPixel(const qd::measure::Point2& p, int axis) const;
    // First line of the selected measurement's drawn label, trimmed.
    QString selectedMeasurementTitle() const;
    // A short hint (signal smartHint), cleared again after 4 s.
    void showHint(const QString& text);
    QString hintText() const { return hint_; }

    // ---- the smart measure (tool 28)
    // Whether the smart measure takes a left press at display (x, y), device
    // pixels from the bottom left.
    bool smartWantsClick(int x, int y);
    void smartPress(const qd::measure::Point2& p);
    void smartApply(const qd::measure::smart::Step& step);
    // Tab: the next alternative of the last smart measurement; true when used.
    bool smartTab();
    void cancelSmartStroke();
    void rebindSmart();
    const qd::measure::smart::State& smartState() const { return smartState_; }

    // ---- editing finished measurements with the pointer
    // Left press: grabs a vertex (>= 0), the label (-3) or the whole
    // measurement (-2) under p; true when something was grabbed.
    bool grabMeasurement(const qd::measure::Point2& p);
    // Pointer moved without a button (display pixels): the vertex it would
    // take is highlighted; contours get a one-a-minute editing hint.
    void hoverMeasurement(int x, int y);
    // Right click without a drag: what the context menu will act on.
    void prepareContextMenu(int x, int y);
    bool contextHitsMeasurement() const { return contextHit_; }
    int contextVertexIndex() const { return contextVertex_[1]; }
    int contextInsertIndex() const { return contextInsert_; }
    // The pane menu's contour items for the last right click
    // (slice_view_context.cpp): a point on an edge, a vertex of a contour
    // of more than three points.
    bool canInsertContourPoint() const;
    bool insertContourPoint();
    bool canDeleteContourPoint() const;
    bool deleteContourPoint();
    void moveMeasurementHandle(const qd::measure::Point2& p);
    void releaseMeasurement();
    int grabbedHandle() const { return grabbedHandle_; }
    // The process-wide measurement clipboard, carried through patient space.
    static bool hasCopiedMeasurement();
    bool copyMeasurement();
    bool pasteMeasurement();

    // ---- contour vertices (polygon and freehand regions)
    // Where a point would be inserted into measurement `index`: the index the
    // new vertex would get, -1 when it is no contour.
    int contourInsertPosition(int index, const qd::measure::Point2& p) const;
    // Inserts p into the contour (a freehand path is simplified first and
    // becomes editable); true when inserted.
    bool insertContourPoint(int index, const qd::measure::Point2& p);
    // Removes one vertex of a contour, keeping at least three; true when done.
    bool removeContourPoint(int index, int vertex);
    // Removes the last point of the curve being placed; true when there was one.
    bool removeLastCurvePoint();

    // ---- curved path and shared vessel centre line (slice_view_curve.cpp)
    void addCurvePoint(const qd::measure::Point2& p);
    void cancelCurve();
    void clearCurve();
    // Index of the curve point within reach of display (x, y), -1 for none.
    int curvePointAt(int x, int y) const;
    void setCurveState(const CurveState& state);
    CurveState curveState() const;
    // Points in 0..1 of the window (y downwards), or stored-image pixels
    // (column, row; (0, 0) top left as shown) of `slice`; false when refused.
    bool setCurveFromScreen(const std::vector<std::array<double, 2>>& points);
    bool setCurveFromPixels(int slice, const std::vector<std::array<double, 2>>& points);
    CurvedMprState curvedMprState() const;
    // Redraws the path on the current slice; the number of points drawn.
    int rebuildCurve();
    // Replaces point `index` (ignored when outside the path).
    bool moveCurvePoint(int index, const qd::measure::Point2& p);
    // The rubber band end that follows the pointer while points are placed.
    void setCurveFloatingPoint(const qd::measure::Point2& p);
    bool curvePlacing() const { return curvePending_; }
    const std::vector<std::array<double, 2>>& curvePoints() const { return curvePoints_; }
    bool curveLocked() const { return curveLocked_; }
    void setCurveLocked(bool on);
    bool curveMode() const { return curveMode_; }
    void setCurveMode(bool on) { curveMode_ = on; }
    // The shared centre line on this view (points near the current slice).
    int centerlinePointAt(int x, int y) const;
    void addCenterlinePoint(const qd::measure::Point2& p);
    void moveCenterlinePoint(int index, const qd::measure::Point2& p);
    bool removeCenterlinePoint(int index);
    void redrawCenterline();
    bool centerlineBelongsHere() const;
    // World points of the drawn centre line (empty when not drawn).
    std::vector<Point3> centerlineDrawnPoints() const;

    // ---- magnifier lens (display pixels, origin bottom left)
    void showMagnifierAt(int x, int y);
    void scheduleMagnifierAt(int x, int y);
    bool magnifierShown() const;
    double magnifierZoom() const { return magnifierZoom_; }
    int magnifierSize() const { return magnifierSize_; }

    // ---- drawing with the pointer (plane points in millimetres)
    // One device pixel in millimetres at the current zoom.
    double displayPixelSize() const;
    void dragMeasurement(const qd::measure::Point2& p);
    void finishMeasurementPoint(const qd::measure::Point2& p);
    std::vector<qd::measure::Point2> placeSpineLevels(const qd::measure::Point2& a,
                                                      const qd::measure::Point2& b, int count) const;
    // Asks for the text of the annotation with this owner tag on the next
    // turn of the event loop.
    void askAnnotationText(const std::string& ownerTag);
    // Keyboard modifiers and buttons of the last pointer event seen by the
    // widget (the interactor style reads them at presses).
    Qt::KeyboardModifiers pointerModifiers() const { return pointerModifiers_; }
    Qt::MouseButtons heldButtons() const { return heldButtons_; }
    void setMeasurementNote(int index, const QString& text);
    void refreshLastMeasurementActors();
    void refreshMeasurementVisibility();
    double worldUnitsPerPixel() const;
    void setModalityOverride(const QString& text);
    QString modalityText() const { return modality_; }
    int selectedMeasurement() const { return selected_; }
    bool measurementBeingDrawn() const { return drawing_; }
    // Display rectangles (x, y, w, h; origin bottom left) of the drawn labels.
    const std::vector<std::array<double, 4>>& labelRects() const { return labelRects_; }
    // The label text shown for measurement `index` (empty when it has none).
    QString measurementLabel(int index) const;
    // The level names drawn beside a spine labelling's points (empty for
    // other types or when it is not shown).
    QStringList measurementLevelLabels(int index) const;
    // Where those names are anchored (world points; right end of each name).
    std::vector<Point3> measurementLevelAnchors(int index) const;
    // Whether measurement `index` is drawn as the dashed projection of a
    // measurement of another plane.
    bool measurementProjected(int index) const;
    // The dashed outline segments of projected measurements, world points.
    const std::vector<std::array<Point3, 2>>& projectionDashes() const { return dashWorld_; }
    // Samples the shown volume under display (x, y) and emits pixelProbed.
    void probePixel(int x, int y);
    // Statistics of a region measurement from the shown volume's own voxels.
    qd::measure::RoiStats measurementRegionStats(const qd::measure::Measurement& m) const
    {
        return measurementRoiStats(m);
    }
    // Hover and vertex selection, set by the mouse handling; −1 for none.
    void setHoveredMeasurement(int index, int handle);
    void setSelectedVertex(int index, int vertex);
    void updateMeasurementOverlay();
    // A click of a measurement tool at an in-plane world point; true when used.
    bool placeMeasurementPoint(const std::array<double, 2>& point);
    // Measurement type a mouse tool starts, −1 for tools that draw none.
    static int measurementTypeForTool(int tool);

    // ---- mask brush, mask overlay and mask snapshots (slice_view_brush.cpp)
    // Attaches a mask editor as the brush of this view; false when the editor
    // has no mask, no volume is shown, the plane is oblique or the offset is
    // negative.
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
    // Double click with the brush: the owner's action, else the last stroke
    // is taken back.
    void brushDoubleClick();
    // Ends mask painting: the editor and hooks are let go.
    void releaseMaskBrush();
    // Shows, replaces (mask) or hides (null) the label-mask overlay.
    void showMask(vtkImageData* mask, const MaskOverlayStyle& style);
    vtkImageData* shownMask() const;
    const MaskOverlayStyle& maskStyle() const { return maskStyle_; }
    // An undo entry with the measurements and the mask shown.
    void pushUndoSnapshot();
    // ---- published spine labellings (view/interaction/spine_publish.cpp)
    void publishSpineLabels();
    // The level (or disc) the current slice cuts, from the published
    // labellings; empty for oblique planes.
    QString spineLevelText() const;

    // ---- corner texts and layout
    void updateOverlayText();
    void layoutOverlay();
    // Lays out the plane buttons, "Curvo", the information toggle, layers,
    // close and LUT buttons, and checks the button of the plane shown.
    void rebuildPaneHeader();
    // Display box (x, y, w, h; origin bottom left) of an overlay text as
    // drawn: 0..3 the right, left, top and bottom letters, 4..7 the top-left,
    // top-right, bottom-left and bottom-right blocks, 8 the exam-duration
    // line; zero when hidden or empty.
    std::array<double, 4> overlayTextBox(int item) const;
    // The text of corner block 0..3 (top left, top right, bottom left,
    // bottom right) as drawn now.
    QString cornerText(int corner) const;
    // World position of crosshair handle pair 0..3 (both actors of a pair
    // share it).
    Point3 crosshairHandlePosition(int pair) const;
    // Overlay text sizes for the screen's pixel ratio and DPI and the font
    // scale setting; cached until one of them changes.
    void applyOverlayFontSizes();
    double overlayLinePitch() const { return linePitch_; }
    void styleCrosshairHandles();
    void placeNotice();
    // The notice box at the top centre (empty text hides it).
    void setNotice(const QString& text);
    // The badge under the exam date when two exams are compared; an empty
    // text clears it. Accent is the amber look of the prior exam.
    void setComparisonBadge(const QString& text, bool accent);
    bool comparisonBadgeShown() const { return badgeShown_; }
    // What the slice position bar shows (filled by the mini-localizer
    // feature); hidden until then.
    struct SlicePositionBar
    {
        bool shown = false;
        QString first;
        QString second;
        double fraction = 0.0; // 0..1
        bool reversed = false;
    };
    void setSlicePositionBar(const SlicePositionBar& bar);
    // Track start x, length, middle y and half bar height, display pixels;
    // length 0 while the bar is hidden.
    std::array<double, 4> slicePositionTrack() const { return barTrack_; }

    // ---- on-image controls (children of the view, created hidden)
    QScrollBar* sliceScrollBar() const { return scrollBar_; }
    QToolButton* previousSeriesButton() const { return prevSeries_; }
    QToolButton* nextSeriesButton() const { return nextSeries_; }
    QLabel* metalZBadge() const { return metalZBadge_; }
    QToolButton* glowBadge() const { return glowBadge_; }
    QToolButton* glowOffButton() const { return glowOff_; }
    QFrame* glowPanel() const { return glowPanel_; }
    bool glowPanelOpen() const { return glowPanelOpen_; }
    MiniLocalizer* miniLocalizer() const { return miniLocalizer_; }
    QToolButton* planeButton(int i) const { return planeButtons_[static_cast<std::size_t>(i)]; }
    QToolButton* curveButton() const { return curveButton_; }
    QToolButton* infoButton() const { return infoButton_; }
    QToolButton* layersButton() const { return layersButton_; }
    QToolButton* lutButton() const { return lutButton_; }
    QToolButton* closeButton() const { return closeButton_; }
    const std::vector<QToolButton*>& glowLevelButtons(int row) const
    {
        return glowLevelButtons_[static_cast<std::size_t>(row)];
    }
    // Moves to the slice under a mini-localizer fraction 0..1.
    void miniLocalizerClicked(double fraction);
    // ---- throttle
    void scheduleThrottledAction(std::function<void()> action);
    void runThrottledAction();
    // ---- scrolling, projection turns, slice bar, front layer, hover tooltip (slice_view_scroll.cpp)
    // Drag steps played one slice per 16 ms tick (at most 8 queued each way).
    void queueSliceSteps(int steps);
    // Hold-and-pull: distance from the press in logical pixels.
    void setScrollVelocity(double distance);
    void stopSliceSteps();
    void stepQueuedSlices();
    const SlicePlayer& slicePlayer() const { return player_; }
    // The PET-CT layout's projection that turns with the wheel and sideways drags.
    bool rotatingProjection() const { return rotatingMip_; }
    // Gathers turns (degrees) and applies them at most once per 16 ms.
    void spinProjection(double degrees);
    void turnProjection(double degrees);
    double projectionTurn() const { return projectionTurn_; }
    int projectionTurnCount() const { return projectionTurns_; }
    // The slice bar under display (x, y), and going to the slice under x.
    bool sliceBarHit(int x, int y) const;
    void scrollBarSeek(int x);
    bool hasFrontLayer() const;
    vtkImageData* frontLayerImage() const { return fusion_.image; }
    const qd::dicom::Volume& frontLayer() const { return fusion_; }
    // The window drag moves the front layer's range rather than the image's.
    bool windowsFrontLayer() const { return windowFrontLayer_; }
    void setWindowsFrontLayer(bool on) { windowFrontLayer_ = on; }
    LayerWindow frontLayerWindow() const { return frontWindow_; }
    void setFrontLayerWindow(const LayerWindow& window);
    void applyFrontLayerWindow();
    // ---- fusion and subtraction layer (slice_view_fusion.cpp)
    // Lays a second volume over the shown one as the front layer; the view
    // keeps its own copy of the record. Nothing without a voxel image or
    // without a shown volume. A name beginning with "Subtração" marks a
    // subtraction, drawn opaque.
    void setFusionImage(const qd::dicom::Volume& volume, const QString& name);
    QString fusionName() const { return fusionName_; }
    // Registration of the layer onto the shown volume, 4×4 row-major.
    void setFusionMatrix(const std::array<double, 16>& matrix);
    const std::array<double, 16>& fusionMatrix() const { return fusionMatrix_; }
    // Colour mode 0 hot iron, 1 rainbow, 2 grey; clears the table and the inversion.
    void setFusionLut(int mode);
    // Colour table 0..27 (any other index: none); a table wins over the mode.
    void setFusionClut(int index);
    void setFusionGrayInverted(bool on);
    // Opacity is kept within 0.05..1; the range's high end at least low + 1e-6.
    void setFusionOpacity(double opacity);
    void setFusionRange(double low, double high);
    int fusionLutMode() const { return fusionMode_; }
    int fusionColorTable() const { return fusionTable_; }
    bool fusionGrayInverted() const { return fusionInverted_; }
    double fusionOpacity() const { return fusionOpacity_; }
    // The colour choice as a settings text ("clut:<name>", "map:HotIron",
    // "map:Rainbow", "gray", "gray-inv"); empty for other modes.
    QString fusionLutKey() const;
    // Colours back to the saved default choice.
    void applyDefaultFusionLut();
    // Rebuilds the layer's 256-entry table from its colours, range and opacity.
    void applyFusionLut();
    // Places the layer: reslice plane × registration × layer volume into ours.
    void placeFusionLayer();
    // Which layer the window drag changes: 0 the image, 1 the front layer.
    void setWindowingLayer(int target);
    int windowingLayer() const { return windowFrontLayer_ ? 1 : 0; }
    // ---- pane services (slice_view_services.cpp)
    // Layers and "Fechar imagem" buttons: shown with a volume while on.
    void setPaneHeaderDetail(bool on);
    bool paneHeaderDetail() const { return headerDetail_; }
    // "Série anterior"/"Próxima série" buttons while on; the slice slider
    // shows whenever the plane has more than one slice.
    void setSliceSliderMode(bool on);
    bool sliceSliderMode() const { return sliceSliderMode_; }
    void updateSliceSlider();
    // Draws the view and its corner texts again.
    void refresh();
    // What the view shows with its measurements (corner texts, lens,
    // handles and crosshair left out); null when no volume is shown.
    QImage renderToQImage();
    // Both views show a volume in the same anatomical plane.
    bool samePlaneAs(const SliceView* other) const;
    // Takes the other view's zoom, and its place when both show the same
    // plane of one patient frame; with force the zoom even across planes.
    void matchViewTo(const SliceView* other, bool force = false);
    // Pans in-plane to the point (when given) and sets the zoom (when > 0).
    void setCameraFocus(const std::optional<Point3>& point, double scale);
    // 0 sagittal, 1 coronal, 2 axial from the volume's directions; −1 unknown.
    int anatomicalPlane() const;
    // Calibration note of a measurement (why it is in pixels or estimated).
    QString measurementText(int index) const;
    // Shows the hovered measurement's note as the tooltip when the hover changed.
    void refreshHoverTooltip();
    // Region tool (14) and nodule tool (25) clicks, display pixels; true when used.
    bool growRegionAt(int x, int y);
    bool measureNoduleAt(int x, int y);

signals:
    void phaseShown(int phase);
    void crossSectionsRequested();
    void sliceChanged(int index, int count);
    void activated();
    void crosshairPicked(std::array<double, 3> point);
    void obliqueChanged();
    void windowLevelChanged(double width, double center);
    void contextMenuRequested(QPoint globalPos);
    void pixelProbed(QString text);
    void segmentationChanged();
    void curveFinished();
    void curveChanged();
    void centerlineFinished();
    void centerlineEdited();
    void centerlineEditEnded();
    void measurementFinished(int index);
    void measurementsChanged();
    void maskEdited();
    void maskBrushChanged();
    void smartHint(QString text);
    void seriesStepRequested(int delta);
    void glowChanged();
    void phaseStepRequested(int delta);
    void orientationRequested(int patientAxis);
    void overlayToggleRequested();
    void closeRequested();
    void maximizeRequested();
    void layersRequested();
    void windowMenuRequested();
    void cameraMoved();
    void spun(double degrees);
    void planeTurnedOnScreen(double degrees);
    void flipped(bool horizontal);
    void calciumPicked(int slice, int x, int y);
    void noduleMeasured();
    void noduleEdited();
    void reportPlusClicked(int index);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintGL() override;

private:
    void buildScene();
    void buildControls();
    void setLayerInStack(vtkImageSlice* slice, bool present);
    vtkImageData* displayImage() const;
    int inPlaneU() const;
    int inPlaneV() const;
    double sliceWorldPosition() const;
    void hideCrosshairAndRender();
    std::vector<std::array<double, 2>> outlineOf(const qd::measure::Measurement& m) const;
    bool onCurrentPlane(const qd::measure::Measurement& m) const;
    double devicePixelRatioValue() const;
    qd::view::Point3 planeToWorld(const qd::measure::Point2& p, double depth) const;
    std::array<double, 2> worldToDisplay(const Point3& w) const;
    double measurementDepth(const qd::measure::Measurement& m) const;
    vtkImageData* measurementSourceImage() const;
    void closePolygon();
    void installMeasurements(std::vector<qd::measure::Measurement> list);
    void restoreSnapshot(MeasurementSnapshot snapshot);
    void cancelDrawing();
    // Drops the newest undo entry when it equals the current list (an entry
    // pushed for a change that was then taken back).
    void dropUnchangedUndoEntry();
    double minimumMeasureLength() const;

    // What the overlay needs of each measurement's drawing.
    struct MeasureRecord
    {
        vtkSmartPointer<vtkTextActor> label;
        bool hasLabel = false;
        bool rightJustified = false;
        bool handles = true;
        bool shown = false;
        bool movedByHand = false;
        Rgb colour{1, 1, 1};
        std::vector<Point3> points;  // at the drawing depth
        std::vector<Point3> outline; // at the drawing depth
        Point3 anchor{0, 0, 0};
        bool projection = false; // dashed, from a measurement of another plane
        bool spine = false;
        std::vector<vtkSmartPointer<vtkTextActor>> levelLabels;
        std::vector<Point3> levelAnchors;
    };

    // shown volume and its state
    qd::dicom::Volume volume_;
    qd::dicom::Volume fusion_;
    QString label_;
    QString modality_;
    int axis_ = 2;
    int slice_ = 0;
    int phase_ = 0;
    int tool_ = 0;
    bool oblique_ = false;
    bool invert_ = false;
    int colorMap_ = -1;
    bool flippedH_ = false;
    bool flippedV_ = false;
    bool fit_ = true;
    int slabMode_ = 0;
    double slabThickness_ = 0.0;
    GlowSettings glow_;
    std::string glowStudyKey_;
    bool glowPanelOpen_ = false;
    bool calibrated_ = false;
    bool capturing_ = false;
    qint64 lastCaptureMs_ = -1;
    bool dirtyInBatch_ = false;
    bool deferredToPaint_ = false;
    bool skippedWhileHidden_ = false;
    bool updatePending_ = false;
    bool atRest_ = true;
    bool beingDestroyed_ = false;
    bool windowReset_ = false;
    bool rotatingMip_ = false;
    bool whiteBackground_ = false;
    int selectedHandle_ = -1;
    int hoveredHandle_ = -1;
    double magnifierZoom_ = 2.8;
    int magnifierSize_ = 244;
    std::shared_ptr<TagCache> tagCache_;
    std::function<bool(const std::string&)> keyImageTest_;

    // on-image controls
    QScrollBar* scrollBar_ = nullptr;
    QToolButton* prevSeries_ = nullptr;
    QToolButton* nextSeries_ = nullptr;
    QLabel* metalZBadge_ = nullptr;
    QToolButton* glowBadge_ = nullptr;
    QToolButton* glowOff_ = nullptr;
    QFrame* glowPanel_ = nullptr;
    MiniLocalizer* miniLocalizer_ = nullptr;
    std::array<QToolButton*, 3> planeButtons_{};
    QToolButton* curveButton_ = nullptr;
    QToolButton* infoButton_ = nullptr;
    QToolButton* layersButton_ = nullptr;
    QToolButton* lutButton_ = nullptr;
    QToolButton* closeButton_ = nullptr;
    std::array<std::vector<QToolButton*>, 2> glowLevelButtons_;
    int miniAxis_ = -1;
    bool miniMirror_ = false;

    // overlay font sizing cache
    double fontDpr_ = 0.0;
    double fontDpi_ = 0.0;
    int fontRevision_ = -1;
    double linePitch_ = 0.0;
    vtkSmartPointer<vtkTextActor> noticeText_;
    vtkSmartPointer<vtkTextActor> badgeText_;
    vtkSmartPointer<vtkTextActor> detachedText_;
    vtkSmartPointer<vtkTextActor> durationText_;
    QString durationFull_;
    QString durationShort_;
    QString paneHeaderKey_;
    std::array<int, 2> laidOutSize_{0, 0};
    bool lastBarShown_ = false;
    std::array<vtkSmartPointer<vtkTextActor>, 2> barLabels_;
    QString badge_;
    bool badgeShown_ = false;
    bool badgeVisible_ = false;
    bool badgeOnRight_ = false;
    SlicePositionBar bar_;
    std::shared_ptr<HeaderTagCache> headerCache_;
    std::array<double, 4> barTrack_{0, 0, 0, 0};

    // crosshair and reference line
    bool crosshairShown_ = false;
    Point3 crosshair_{0, 0, 0};
    bool crosshairHandles_ = false;
    bool referenceShown_ = false;
    std::array<Point3, 2> referencePoints_{};

    // measurements
    std::vector<qd::measure::Measurement> measurements_;
    std::vector<MeasurementSnapshot> undo_;
    std::vector<MeasurementSnapshot> redo_;
    int active_ = -1;
    QString hint_;
    QTimer* hintTimer_ = nullptr;
    bool hintShown_ = false;
    std::array<int, 2> lensLast_{0, 0};
    std::array<int, 2> lensPending_{0, 0};
    QTimer* lensTimer_ = nullptr;
    qint64 lastLeftPressMs_ = -1;
    bool lastPressOnSelected_ = false;
    qd::measure::smart::State smartState_;
    qd::measure::smart::SmartTag smartTag_;
    int grabbedHandle_ = -1;
    bool contextHit_ = false;
    std::array<int, 2> contextVertex_{-1, -1};
    int contextInsert_ = -1;
    qd::measure::Point2 contextPoint_{0, 0};
    bool grabMoved_ = false;
    qd::measure::Point2 lastDragPoint_{0, 0};
    std::array<int, 2> contourDrag_{-1, -1};
    Qt::KeyboardModifiers pointerModifiers_ = Qt::NoModifier;
    Qt::MouseButtons heldButtons_ = Qt::NoButton;
    std::vector<std::array<double, 4>> labelRects_;
    std::vector<MeasureRecord> records_;
    int selected_ = -1;
    int hoveredMeasurement_ = -1;
    int hoveredMeasurementHandle_ = -1;
    std::array<int, 2> selectedVertex_{-1, -1};
    bool polygonPlacing_ = false;
    bool awaitingFinalPoint_ = false;
    bool nextPressAddsPair_ = false;
    bool multiClickLabelling_ = false;
    unsigned long overlayObserver_ = 0;
    int draggedPoint_ = -1;
    int highlighted_ = -1;
    bool drawing_ = false;
    std::vector<std::array<double, 2>> curvePoints_;
    bool curvePending_ = false;
    // curved path and shared centre line (slice_view_curve.cpp)
    int curvePlane_ = 2;
    int curveSlice_ = 0;
    std::vector<int> curveSlices_;
    std::array<double, 2> curveFloating_{0, 0};
    bool curveLocked_ = false;
    bool curveMode_ = false;
    vtkSmartPointer<vtkActor> centerlineActor_;
    bool centerlineEscape();
    bool centerlineDeleteKey();
    void centerlineEnterKey();
    void centerlineDoubleClick();
    void captureSnapshotCenterline(MeasurementSnapshot& snapshot) const;
    void restoreSnapshotCenterline(const MeasurementSnapshot& snapshot);

    std::vector<ContourSegment> contours_;

    // throttle
    std::function<void()> pendingAction_;
    QTimer* throttleTimer_ = nullptr;
    qint64 lastActionMs_ = -1000000;

    // VTK scene
    vtkSmartPointer<vtkGenericOpenGLRenderWindow> window_;
    vtkSmartPointer<vtkRenderer> renderer_;
    vtkSmartPointer<vtkRenderer> lineRenderer_;
    vtkSmartPointer<vtkRenderer> lensRenderer_;
    // The lens's border and the text of the measurement under work, both
    // drawn by the lens renderer only; made on first use.
    vtkSmartPointer<vtkActor2D> lensFrame_;
    vtkSmartPointer<vtkTextActor> lensText_;
    vtkSmartPointer<vtkImageStack> stack_;
    std::array<vtkSmartPointer<vtkImageResliceMapper>, 6> mappers_;
    std::array<vtkSmartPointer<vtkImageSlice>, 6> slices_;
    vtkSmartPointer<vtkImageData> regionMask_;
    vtkSmartPointer<vtkImageData> highlightImage_;
    vtkSmartPointer<vtkImageData> previewImage_;
    vtkSmartPointer<vtkImageData> sliced_;
    vtkSmartPointer<vtkMatrix4x4> oblique4_;
    std::array<vtkSmartPointer<vtkActor>, 2> planeLines_;
    std::array<vtkSmartPointer<vtkActor>, 4> slabLines_;
    vtkSmartPointer<vtkActor> referenceLine_;
    vtkSmartPointer<vtkActor> curveActor_;
    vtkSmartPointer<vtkActor> contourActor_;
    vtkSmartPointer<vtkActor> measureLines_;
    vtkSmartPointer<vtkActor> measureArrows_;
    vtkSmartPointer<vtkActor2D> measureHandles_;
    vtkSmartPointer<vtkActor2D> labelFrames_;
    vtkSmartPointer<vtkActor2D> leaderLines_;
    // Backing shapes of the overlay layout, state text and notice, in their
    // fixed colours (see buildScene), hidden until a layout fills them.
    std::array<vtkSmartPointer<vtkActor2D>, 11> backings_;
    // Four circular crosshair handles: a filled disc and a glyph each.
    std::array<vtkSmartPointer<vtkActor2D>, 8> crosshairHandleActors_;
    std::array<vtkSmartPointer<vtkTextActor>, 4> edgeLabels_;
    std::array<vtkSmartPointer<vtkTextActor>, 4> cornerTexts_;
    vtkSmartPointer<vtkInteractorStyleImage> style_;

    // mask brush and mask snapshots (slice_view_brush.cpp)
    bool brushVoxelAt(int x, int y, std::array<double, 3>& voxel) const;
    bool brushStillValid();
    void captureSnapshotMask(MeasurementSnapshot& snapshot) const;
    void restoreSnapshotMask(const MeasurementSnapshot& snapshot);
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
    MaskOverlayStyle maskStyle_;
    vtkSmartPointer<vtkActor2D> brushRing_;

    // measurement drawing (projections, spine levels, label look)
    vtkSmartPointer<vtkActor> measureDashes_;
    std::vector<std::array<Point3, 2>> dashWorld_;
    bool measurementProjection(const qd::measure::Measurement& m,
                               std::vector<qd::measure::Point2>& points) const;
    void styleMeasurementLabel(vtkTextActor* label, int fontSize) const;
    int measurementFontSize() const;
    void drawSpineLabelling(MeasureRecord& rec, const qd::measure::Measurement& m, double depth,
                            int fontSize);
    void dropLevelLabels(MeasureRecord& rec, std::size_t keep);
    std::optional<Point3> displayOffsetToWorld(const Point3& w, double dx) const;

    // scrolling, projection turns, front layer, hover tooltip (slice_view_scroll.cpp)
    void syncSlicePlayerTimer();
    void applyPendingSpin();
    SlicePlayer player_;
    QTimer* playerTimer_ = nullptr;
    QTimer* spinTimer_ = nullptr;
    double pendingSpin_ = 0.0;
    qint64 lastSpinMs_ = -1000000;
    double projectionTurn_ = 0.0;
    int projectionTurns_ = 0;
    bool windowFrontLayer_ = false;
    LayerWindow frontWindow_;
    std::array<int, 2> tooltipTarget_{-1, -1};

    // fusion layer (slice_view_fusion.cpp) and pane services (slice_view_services.cpp)
    void placePaneControls();
    QString fusionName_;
    double fusionOpacity_ = 0.8;
    int fusionMode_ = 0;
    int fusionTable_ = defaultFusionColorTable();
    bool fusionInverted_ = false;
    std::array<double, 16> fusionMatrix_{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    vtkSmartPointer<vtkTransform> fusionPlacement_;
    bool headerDetail_ = true;
    bool sliceSliderMode_ = false;
};

} // namespace qd::view
