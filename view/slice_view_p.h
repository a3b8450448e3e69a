// The slice view's private state, behind its d-pointer: included only by the
// slice view's own source files, so a new field rebuilds only them.
#pragma once

#include "view/interaction/slice_player.h"
#include "view/render/measure_style.h"
#include "view/slice_view.h"
#include "view/tools/mask_brush_tool.h"

#include <QString>

#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace qd::view {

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

// Overlay tags of the series' images, filled in the background.
struct SliceView::TagCache
{
    std::mutex lock;
    std::atomic<bool> cancel{false};
    quint64 generation = 0;
};

// What the overlay needs of each measurement's drawing.
struct SliceView::MeasureRecord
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

struct SliceView::Private
{
    explicit Private(SliceView& view) : brushContext_(view) {}

    // The view as the mask brush sees it (slice_view_brush.cpp).
    class BrushContext final : public MaskBrushContext
    {
    public:
        explicit BrushContext(SliceView& view) : view_(view) {}
        const qd::dicom::Volume& volume() const override;
        bool oblique() const override;
        int axis() const override;
        std::optional<Point3> displayToWorld(int x, int y) const override;
        double displayPixelSize() const override;
        double devicePixelRatio() const override;
        double windowWidth() const override;
        double windowLevel() const override;
        vtkRenderer* renderer() const override;
        void requestRender() override;
        vtkImageData* shownMask() const override;
        vtkImageData* regionMask() const override;
        void showMask(vtkImageData* mask) override;
        void setBrushCursor(bool on) override;
        void brushChanged() override;
        void maskEdited() override;

    private:
        SliceView& view_;
    };

    // A non-empty answer refuses the deletion of that measurement.
    std::function<QString(const qd::measure::Measurement&)> measurementDeleteGuard;

    // shown volume and its state
    qd::dicom::Volume volume_;
    qd::dicom::Volume fusion_;
    // SUV read through another PET of the same frame of reference
    double suvSourceFactor_ = 0.0;
    QString suvSourceName_;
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
    // the "+" beside a just-finished measurement (slice_view_report_plus.cpp)
    QToolButton* reportPlus_ = nullptr;
    std::string reportPlusId_;
    int reportPlusAxis_ = -1;
    int reportPlusSlice_ = -1;
    std::function<void()> reportPlusFollow_;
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

    // mask overlay and the mask brush (slice_view_brush.cpp, view/tools/mask_brush_tool.*)
    MaskOverlayStyle maskStyle_;
    BrushContext brushContext_;
    MaskBrushTool brushTool_{brushContext_};

    // measurement drawing (projections, spine levels, label look)
    vtkSmartPointer<vtkActor> measureDashes_;
    std::vector<std::array<Point3, 2>> dashWorld_;

    // scrolling, projection turns, front layer, hover tooltip (slice_view_scroll.cpp)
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
