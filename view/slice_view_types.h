// The records and process-wide settings the slice view exchanges with its
// users (view state, mouse bindings, contours, masks, curved paths), kept out
// of slice_view.h so that code needing only these does not see the widget.
#pragma once

#include "dicom/volume.h"
#include "measure/engine/mask_editor.h"
#include "measure/engine/measurement.h"

#include <QString>
#include <QtGlobal>

#include <vtkSmartPointer.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QObject;
class vtkImageData;

namespace qd::view {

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
// The process-wide switch of the "+" that sends a just-finished measurement
// to the report (all slice views share it).
void setReportPlusEnabled(bool on);
bool reportPlusEnabled();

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
    // The stretched reformat: the same points laid on the plane where the
    // marking began (their own slices ignored), with that plane's room.
    bool stretched = false;
    std::vector<std::array<double, 3>> flatPath;
    double flatExtentBelow = 0.0;
    double flatExtentAbove = 0.0;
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

} // namespace qd::view
