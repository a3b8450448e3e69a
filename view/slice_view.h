// The 2D slice view: one VTK render window in a Qt OpenGL widget showing one
// volume along an image axis or an oblique plane, with its overlays and tools.
#pragma once

#include "dicom/volume.h"
#include "view/interaction/slice_player.h" // scrolling and projection turns
#include "measure/engine/calibrated_value.h"
#include "measure/engine/measurement.h"
#include "view/measure/region_sampling.h"
#include "measure/smart/engine/smart_measure.h"
#include "view/render/reslice_quality.h"
#include "view/slice_view_types.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVTKOpenGLNativeWidget.h>
#include <QtGlobal>

#include <vtkSmartPointer.h>

#include <array>
#include <experimental/propagate_const>
#include <functional>
#include <memory>
#include <optional>
#include <string>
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
struct MeasurementSnapshot;

class SliceView : public QVTKOpenGLNativeWidget
{
    Q_OBJECT
public:
    explicit SliceView(QWidget* parent = nullptr);
    ~SliceView() override;

    // Live views in creation order (GUI thread).
    static const std::vector<SliceView*>& liveViews();

    // ---- geometry accessors
    int sliceCount() const;
    double sliceCoordinate() const;
    int sliceIndexAt(double coordinate) const;
    double signedSliceSpacing() const;
    int sliceIndex() const;
    int axis() const;
    int phase() const;
    const qd::dicom::Volume& volume() const;
    bool hasVolume() const;
    QString seriesLabel() const;

    // ---- showing a volume
    void setVolume(const qd::dicom::Volume& volume, const QString& label);
    void clear();
    void clearFusion();
    void endMaskBrush();
    void resetWindowLevel();
    void setGlow(const GlowSettings& settings);
    const GlowSettings& glow() const;
    void hideMagnifier();
    void resetRegionOverlays();

    // ---- drawing
    void requestRender();
    void renderNow();
    ResliceQuality resliceQuality(int choice = -1) const;
    void applyLookupTable();
    bool calibratedTable() const;
    bool dirtyInBatch() const;
    bool deferredToPaint() const;
    void setDeferredToPaint(bool on);
    void clearDirtyInBatch();
    vtkRenderer* renderer() const;

    // ---- navigation and window
    void setSlice(int index);
    void setWindowLevel(double width, double center);
    double windowWidth() const;
    double windowLevel() const;
    // True while the view applies the default window of a volume it has just
    // received (window/level links do not spread that one).
    bool applyingDefaultWindow() const;
    void setOrientation(int axis);
    void resetView();
    void setPhase(int index);
    int phaseCount() const;
    void setTool(int tool);
    int tool() const;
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
    bool fitFlag() const;
    // The parallel scale fitToView would set (0 without a volume or size).
    double fitScale() const;
    // Camera on `focus` (kept on its plane) with that parallel scale; ends
    // fitting the image to the window.
    void setCameraFocus(const Point3& focus, double parallelScale);
    // A zoom or pan by hand ends fitting the image to the window.
    void leaveFitToWindow();
    void setVoxelHighlight(const std::vector<VoxelRunGroup>& groups);
    void setPreviewLayer(vtkImageData* labels);
    vtkSmartPointer<vtkImageData> grabImage();
    static void appendUniquePoint(std::vector<std::array<double, 2>>& points, double x, double y);

    // ---- colour maps, invert, flips and rotation
    void setColorMap(unsigned int index);
    int colorMap() const;
    void toggleInvert();
    bool inverted() const;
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
    bool isOblique() const;
    void setSlab(int mode, double thickness);
    int slabMode() const;
    double slabThickness() const;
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
    bool crosshairShown() const;
    Point3 crosshairPoint() const;
    void followPoint(const SliceView* source, const Point3& point);
    int nearestAxialSlice(const Point3& patient, double tolerance) const;
    void setCrosshairHandles(bool on);
    int crosshairLineAt(int x, int y) const;
    void updateReferenceLine(const SliceView* other);
    void hideReferenceLine();
    bool referenceLineShown() const;
    // The two end points of the last reference line, world coordinates.
    std::array<Point3, 2> referenceLinePoints() const;

    // ---- measurements
    const std::vector<qd::measure::Measurement>& measurements() const;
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
    int undoDepth() const;
    int redoDepth() const;
    // Forgets the undo and redo history (a picture rebuilt on another
    // geometry must not get measurements of the old one back).
    void clearUndoHistory();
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
    void setMeasurementDeleteGuard(std::function<QString(const qd::measure::Measurement&)> guard);
    // The whole list at once: replace is undoable, load (restores) is not.
    void replaceMeasurements(std::vector<qd::measure::Measurement> list);
    void loadMeasurements(std::vector<qd::measure::Measurement> list);
    int activeMeasurement() const;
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
    QString hintText() const;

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
    const qd::measure::smart::State& smartState() const;

    // ---- editing finished measurements with the pointer
    // Left press: grabs a vertex (>= 0), the label (-3) or the whole
    // measurement (-2) under p; true when something was grabbed.
    bool grabMeasurement(const qd::measure::Point2& p);
    // Pointer moved without a button (display pixels): the vertex it would
    // take is highlighted; contours get a one-a-minute editing hint.
    void hoverMeasurement(int x, int y);
    // Right click without a drag: what the context menu will act on.
    void prepareContextMenu(int x, int y);
    bool contextHitsMeasurement() const;
    int contextVertexIndex() const;
    int contextInsertIndex() const;
    // The pane menu's contour items for the last right click
    // (slice_view_context.cpp): a point on an edge, a vertex of a contour
    // of more than three points.
    bool canInsertContourPoint() const;
    bool insertContourPoint();
    bool canDeleteContourPoint() const;
    bool deleteContourPoint();
    void moveMeasurementHandle(const qd::measure::Point2& p);
    void releaseMeasurement();
    int grabbedHandle() const;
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
    bool curvePlacing() const;
    const std::vector<std::array<double, 2>>& curvePoints() const;
    bool curveLocked() const;
    void setCurveLocked(bool on);
    bool curveMode() const;
    void setCurveMode(bool on);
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
    double magnifierZoom() const;
    int magnifierSize() const;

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
    Qt::KeyboardModifiers pointerModifiers() const;
    Qt::MouseButtons heldButtons() const;
    void setMeasurementNote(int index, const QString& text);
    void refreshLastMeasurementActors();
    void refreshMeasurementVisibility();
    double worldUnitsPerPixel() const;
    void setModalityOverride(const QString& text);
    QString modalityText() const;
    int selectedMeasurement() const;
    bool measurementBeingDrawn() const;
    // Display rectangles (x, y, w, h; origin bottom left) of the drawn labels.
    const std::vector<std::array<double, 4>>& labelRects() const;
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
    const std::vector<std::array<Point3, 2>>& projectionDashes() const;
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
    bool hasActiveBrush() const;
    bool regionBrushActive() const;
    const std::shared_ptr<qd::measure::MaskEditor>& maskBrushEditor() const;
    // Stroke of the left button at display pixels (origin bottom left).
    bool beginBrushStroke(int x, int y, bool invert);
    void paintBrushAt(int x, int y);
    void endBrushStroke();
    void showBrushOutline(int x, int y, bool visible);
    bool brushOutlineShown() const;
    // Double click with the brush: the owner's action, else the last stroke
    // is taken back.
    void brushDoubleClick();
    // A step of the brush's own history; false when there is nothing to step.
    bool undoBrush();
    bool redoBrush();
    // Ends mask painting: the editor and hooks are let go.
    void releaseMaskBrush();
    // Shows, replaces (mask) or hides (null) the label-mask overlay.
    void showMask(vtkImageData* mask, const MaskOverlayStyle& style);
    vtkImageData* shownMask() const;
    const MaskOverlayStyle& maskStyle() const;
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
    double overlayLinePitch() const;
    void styleCrosshairHandles();
    void placeNotice();
    // The notice box at the top centre (empty text hides it).
    void setNotice(const QString& text);
    // The badge under the exam date when two exams are compared; an empty
    // text clears it. Accent is the amber look of the prior exam.
    void setComparisonBadge(const QString& text, bool accent);
    bool comparisonBadgeShown() const;
    using SlicePositionBar = qd::view::SlicePositionBar;
    void setSlicePositionBar(const SlicePositionBar& bar);
    // Track start x, length, middle y and half bar height, display pixels;
    // length 0 while the bar is hidden.
    std::array<double, 4> slicePositionTrack() const;

    // ---- on-image controls (children of the view, created hidden)
    QScrollBar* sliceScrollBar() const;
    QToolButton* previousSeriesButton() const;
    QToolButton* nextSeriesButton() const;
    QLabel* metalZBadge() const;
    // exam-date label: the age of the pane's exam at the top, a prior exam
    // in amber on a tinted background, a current one in green; an empty text
    // hides it (slice_view_exam_date.cpp)
    void setExamDateLabel(const QString& text, bool prior);
    QLabel* examDateLabel() const;
    QToolButton* glowBadge() const;
    QToolButton* glowOffButton() const;
    QFrame* glowPanel() const;
    bool glowPanelOpen() const;
    MiniLocalizer* miniLocalizer() const;
    QToolButton* planeButton(int i) const;
    QToolButton* curveButton() const;
    QToolButton* infoButton() const;
    QToolButton* layersButton() const;
    QToolButton* lutButton() const;
    QToolButton* closeButton() const;
    const std::vector<QToolButton*>& glowLevelButtons(int row) const;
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
    const SlicePlayer& slicePlayer() const;
    // The PET-CT layout's projection that turns with the wheel and sideways drags.
    bool rotatingProjection() const;
    // Gathers turns (degrees) and applies them at most once per 16 ms.
    void spinProjection(double degrees);
    void turnProjection(double degrees);
    double projectionTurn() const;
    int projectionTurnCount() const;
    // The slice bar under display (x, y), and going to the slice under x.
    bool sliceBarHit(int x, int y) const;
    void scrollBarSeek(int x);
    bool hasFrontLayer() const;
    vtkImageData* frontLayerImage() const;
    const qd::dicom::Volume& frontLayer() const;
    // The window drag moves the front layer's range rather than the image's.
    bool windowsFrontLayer() const;
    void setWindowsFrontLayer(bool on);
    LayerWindow frontLayerWindow() const;
    void setFrontLayerWindow(const LayerWindow& window);
    void applyFrontLayerWindow();
    // ---- fusion and subtraction layer (slice_view_fusion.cpp)
    // Lays a second volume over the shown one as the front layer; the view
    // keeps its own copy of the record. Nothing without a voxel image or
    // without a shown volume. A name beginning with "Subtração" marks a
    // subtraction, drawn opaque.
    void setFusionImage(const qd::dicom::Volume& volume, const QString& name);
    QString fusionName() const;
    // Registration of the layer onto the shown volume, 4×4 row-major.
    void setFusionMatrix(const std::array<double, 16>& matrix);
    const std::array<double, 16>& fusionMatrix() const;
    // Colour mode 0 hot iron, 1 rainbow, 2 grey; clears the table and the inversion.
    void setFusionLut(int mode);
    // Colour table 0..27 (any other index: none); a table wins over the mode.
    void setFusionClut(int index);
    void setFusionGrayInverted(bool on);
    // Opacity is kept within 0.05..1; the range's high end at least low + 1e-6.
    void setFusionOpacity(double opacity);
    void setFusionRange(double low, double high);
    int fusionLutMode() const;
    int fusionColorTable() const;
    bool fusionGrayInverted() const;
    double fusionOpacity() const;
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
    int windowingLayer() const;
    // A step along the screen's right, up and out-of-the-screen axes, in the
    // volume coordinates the fusion registration works in (mm).
    Point3 screenAxisToWorld(double right, double up, double outOfScreen) const;
    // Rotation by `degrees` about the screen normal through the camera's
    // focal point, in the same volume coordinates (row-major 4×4).
    std::array<double, 16> viewAxisRotation(double degrees) const;
    // A PET without SUV data of its own reads SUV through another PET of its
    // frame of reference; an empty volume clears it. The source is named in
    // the pane's notice.
    void setSuvSource(const qd::dicom::Volume& source, const QString& name);
    double suvSourceFactor() const;
    QString suvSourceName() const;
    // The pane's notice box text (empty when hidden).
    QString noticeText() const;
    // ---- pane services (slice_view_services.cpp)
    // Layers and "Fechar imagem" buttons: shown with a volume while on.
    void setPaneHeaderDetail(bool on);
    bool paneHeaderDetail() const;
    // "Série anterior"/"Próxima série" buttons while on; the slice slider
    // shows whenever the plane has more than one slice.
    void setSliceSliderMode(bool on);
    bool sliceSliderMode() const;
    void updateSliceSlider();
    // Draws the view and its corner texts again.
    void refresh();
    // With the report switch on, shows a small "+" beside measurement `index`
    // while its image is on screen; a click emits reportPlusClicked with the
    // measurement's index then (nothing once it is gone). An invalid index,
    // or the switch off, hides it.
    void showReportPlus(int index);
    QToolButton* reportPlusButton() const;
    // The key of the image on screen (its SOP instance UID, "#frame" for a
    // frame) on the acquisition plane; empty on other planes.
    QString currentSliceLabel() const;
    // Tells whether an image key is a key image (the corner text says so).
    void setKeyImageTest(std::function<bool(const std::string&)> test);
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
    // Records of the private state (slice_view_p.h).
    struct Private;
    struct MeasureRecord;
    struct TagCache;

    void buildScene();
    void buildControls();
    // Puts the exam-date label on the first free spot near the top letter:
    // clear of the letters, corner texts, header buttons and the plane lines.
    void placeExamDateLabel();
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

    // curved path and shared centre line (slice_view_curve.cpp)
    bool centerlineEscape();
    bool centerlineDeleteKey();
    void centerlineEnterKey();
    void centerlineDoubleClick();
    void captureSnapshotCenterline(MeasurementSnapshot& snapshot) const;
    void restoreSnapshotCenterline(const MeasurementSnapshot& snapshot);

    // mask snapshots (slice_view_brush.cpp)
    void captureSnapshotMask(MeasurementSnapshot& snapshot) const;
    void restoreSnapshotMask(const MeasurementSnapshot& snapshot);

    // measurement drawing (projections, spine levels, label look)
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

    // fusion layer (slice_view_fusion.cpp) and pane services (slice_view_services.cpp)
    void placePaneControls();

    // Const in const methods, like the members it replaces.
    std::experimental::propagate_const<std::unique_ptr<Private>> d_;
};

} // namespace qd::view
