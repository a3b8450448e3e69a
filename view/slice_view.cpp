// The slice view's construction, destruction, registry of live views and the
// small geometry accessors; the process-wide counters the smoothness probe reads.
#include "view/slice_view.h"

#include "view/interaction/slice_interactor_style.h"
#include "view/interaction/spine_publish.h"
#include "view/overlay/overlay_events.h"
#include "view/overlay/presentation.h"
#include "view/overlay/tag_cache.h"
#include "view/render/render_batch.h"
#include "view/text/outlined_text.h"
#include "view/text/script_text.h"

#include <QSettings>
#include <QTimer>

#include <vtkActor.h>
#include <vtkActor2D.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkImageStack.h>
#include <vtkInteractorStyleImage.h>
#include <vtkLookupTable.h>
#include <vtkMatrix4x4.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkProperty.h>
#include <vtkProperty2D.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkTextActor.h>
#include <vtkTextProperty.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace qd::view {
namespace {
std::atomic<bool> gPresentation{false};

std::vector<SliceView*>& registry()
{
    static std::vector<SliceView*> views;
    return views;
}

vtkSmartPointer<vtkLookupTable> labelTable(double maxValue, const std::vector<std::array<double, 4>>& entries)
{
    auto table = vtkSmartPointer<vtkLookupTable>::New();
    table->SetNumberOfTableValues(static_cast<vtkIdType>(entries.size()) + 1);
    table->SetTableRange(0.0, maxValue);
    table->SetTableValue(0, 0, 0, 0, 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        table->SetTableValue(static_cast<vtkIdType>(i) + 1, e[0], e[1], e[2], e[3]);
    }
    table->Build();
    return table;
}

vtkSmartPointer<vtkActor> lineActor(double r, double g, double b, double width, double opacity = 1.0)
{
    auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
    mapper->SetInputData(vtkSmartPointer<vtkPolyData>::New());
    auto actor = vtkSmartPointer<vtkActor>::New();
    actor->SetMapper(mapper);
    actor->GetProperty()->SetColor(r, g, b);
    actor->GetProperty()->SetLineWidth(static_cast<float>(width));
    actor->GetProperty()->SetOpacity(opacity);
    actor->GetProperty()->LightingOff();
    actor->PickableOff();
    actor->VisibilityOff();
    return actor;
}

// A hidden, unpickable 2D actor over an empty shape.
vtkSmartPointer<vtkActor2D> shapeActor()
{
    auto mapper = vtkSmartPointer<vtkPolyDataMapper2D>::New();
    mapper->SetInputData(vtkSmartPointer<vtkPolyData>::New());
    auto actor = vtkSmartPointer<vtkActor2D>::New();
    actor->SetMapper(mapper);
    actor->PickableOff();
    actor->VisibilityOff();
    return actor;
}

// A shape whose per-cell colours are drawn as they are.
vtkSmartPointer<vtkActor2D> colouredShapeActor()
{
    auto actor = shapeActor();
    auto* mapper = vtkPolyDataMapper2D::SafeDownCast(actor->GetMapper());
    mapper->SetColorModeToDirectScalars();
    mapper->SetScalarModeToUseCellData();
    return actor;
}

constexpr double kPi = 3.14159265358979323846;

// The crosshair handle: a filled disc, and a ring with a turning arrow.
vtkSmartPointer<vtkPolyData> handleDisc(double r)
{
    auto points = vtkSmartPointer<vtkPoints>::New();
    auto cells = vtkSmartPointer<vtkCellArray>::New();
    std::vector<vtkIdType> ids;
    for (int k = 0; k < 32; ++k)
        ids.push_back(
            points->InsertNextPoint(r * std::cos(2 * kPi * k / 32), r * std::sin(2 * kPi * k / 32), 0));
    cells->InsertNextCell(static_cast<vtkIdType>(ids.size()), ids.data());
    auto poly = vtkSmartPointer<vtkPolyData>::New();
    poly->SetPoints(points);
    poly->SetPolys(cells);
    return poly;
}

vtkSmartPointer<vtkPolyData> handleGlyph(double r)
{
    auto points = vtkSmartPointer<vtkPoints>::New();
    auto cells = vtkSmartPointer<vtkCellArray>::New();
    std::vector<vtkIdType> ring;
    for (int k = 0; k <= 32; ++k)
        ring.push_back(
            points->InsertNextPoint(r * std::cos(2 * kPi * k / 32), r * std::sin(2 * kPi * k / 32), 0));
    cells->InsertNextCell(static_cast<vtkIdType>(ring.size()), ring.data());
    const double a = 0.55 * r;
    std::vector<vtkIdType> arc;
    double endX = 0, endY = 0;
    for (int k = 0; k < 19; ++k) {
        const double t = (90.0 - 270.0 * k / 18.0) * kPi / 180.0; // clockwise from 90 degrees
        endX = a * std::cos(t);
        endY = a * std::sin(t);
        arc.push_back(points->InsertNextPoint(endX, endY, 0));
    }
    cells->InsertNextCell(static_cast<vtkIdType>(arc.size()), arc.data());
    const vtkIdType chevron[3] = {points->InsertNextPoint(endX - 0.35 * r, endY + 0.05 * r, 0),
                                  points->InsertNextPoint(endX, endY, 0),
                                  points->InsertNextPoint(endX + 0.05 * r, endY + 0.38 * r, 0)};
    cells->InsertNextCell(3, chevron);
    auto poly = vtkSmartPointer<vtkPolyData>::New();
    poly->SetPoints(points);
    poly->SetLines(cells);
    return poly;
}
} // namespace

SliceDrawCounters& sliceDrawCounters()
{
    static SliceDrawCounters counters;
    return counters;
}

bool presentationMode()
{
    return gPresentation.load();
}

void setPresentationMode(bool on)
{
    if (gPresentation.exchange(on) != on)
        emit overlayEvents()->presentationModeChanged(on);
}

GlowSettings& lastGlowSettings()
{
    static GlowSettings settings;
    return settings;
}

const std::vector<SliceView*>& SliceView::liveViews()
{
    return registry();
}

SliceView::SliceView(QWidget* parent) : QVTKOpenGLNativeWidget(parent)
{
    window_ = vtkSmartPointer<vtkGenericOpenGLRenderWindow>::New();
    renderer_ = vtkSmartPointer<vtkRenderer>::New();
    stack_ = vtkSmartPointer<vtkImageStack>::New();
    for (std::size_t i = 0; i < mappers_.size(); ++i) {
        mappers_[i] = vtkSmartPointer<vtkImageResliceMapper>::New();
        slices_[i] = vtkSmartPointer<vtkImageSlice>::New();
        slices_[i]->SetMapper(mappers_[i]);
    }
    regionMask_ = vtkSmartPointer<vtkImageData>::New();
    {
        auto style = vtkSmartPointer<SliceInteractorStyle>::New();
        style->setView(this);
        style_ = style;
    }
    sliced_ = vtkSmartPointer<vtkImageData>::New();
    oblique4_ = vtkSmartPointer<vtkMatrix4x4>::New();

    setRenderWindow(window_);
    setFocusPolicy(Qt::WheelFocus);
    setMouseTracking(true);
    ungrabGesture(Qt::PinchGesture);
    ungrabGesture(Qt::PanGesture);
    ungrabGesture(Qt::SwipeGesture);
    ungrabGesture(Qt::TapGesture);
    ungrabGesture(Qt::TapAndHoldGesture);

    buildScene();

    QSettings settings;
    magnifierZoom_ = std::clamp(settings.value(QStringLiteral("lupa/zoom"), 2.8).toDouble(), 2.25, 12.0);
    magnifierSize_ = std::clamp(settings.value(QStringLiteral("lupa/tamanho"), 244).toInt(), 180, 340);

    renderer_->SetBackground(0.0, 0.0, 0.0);
    renderer_->GetActiveCamera()->ParallelProjectionOn();

    // Slices are cut on the processor at screen resolution by default; the
    // automatic quality reduction would change pixels behind our back.
    const ResliceQuality q = resliceQuality(-1);
    for (std::size_t i = 0; i < mappers_.size(); ++i) {
        mappers_[i]->AutoAdjustImageQualityOff();
        mappers_[i]->SliceAtFocalPointOn();
        mappers_[i]->SliceFacesCameraOn();
        mappers_[i]->BorderOn();
        mappers_[i]->SetJumpToNearestSlice(i != 1);
    }
    mappers_[0]->SetResampleToScreenPixels(q.resampleToScreenPixels);
    mappers_[1]->SetResampleToScreenPixels(q.resampleToScreenPixels);

    buildControls();
    applyOverlayFontSizes();
    styleCrosshairHandles();

    if (auto* interactor = window_->GetInteractor()) {
        style_->SetInteractionModeToImage2D();
        interactor->SetInteractorStyle(style_);
    }
    registry().push_back(this);
    // published spine labellings follow every change of the list
    connect(this, &SliceView::measurementsChanged, this, &SliceView::publishSpineLabels);
    connect(this, &SliceView::measurementFinished, this, [this](int) { publishSpineLabels(); });
    // Identities and the corner layout are written by every view: a change
    // of either redraws the texts at once, not at the next slice.
    connect(overlayEvents(), &OverlayEvents::presentationModeChanged, this, [this] { refresh(); });
    connect(overlayEvents(), &OverlayEvents::overlayLayoutChanged, this, [this] { refresh(); });
}

SliceView::~SliceView()
{
    // A stroke cut short by the pane going away still ends, so the shared
    // editor's history and its owner's numbers stay whole.
    releaseMaskBrush();
    beingDestroyed_ = true;
    if (overlayObserver_)
        renderer_->RemoveObserver(overlayObserver_);
    keyImageTest_ = {};
    if (tagCache_)
        tagCache_->cancel.exchange(true);
    if (headerCache_)
        headerCache_->cancel();
    auto& views = registry();
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
    withdrawSpineLabellings(this); // published spine labellings
    for (SliceView* other : views)
        QTimer::singleShot(0, other, [other] { other->updateOverlayText(); });
    delete throttleTimer_;
    throttleTimer_ = nullptr;
}

void SliceView::buildScene()
{
    lineRenderer_ = vtkSmartPointer<vtkRenderer>::New();
    lensRenderer_ = vtkSmartPointer<vtkRenderer>::New();
    window_->SetNumberOfLayers(3);
    window_->SetMultiSamples(0);
    window_->AddRenderer(renderer_);
    window_->AddRenderer(lineRenderer_);
    renderer_->SetLayer(0);
    lineRenderer_->SetLayer(1);
    lineRenderer_->SetActiveCamera(renderer_->GetActiveCamera());
    lineRenderer_->InteractiveOff();
    lineRenderer_->SetPreserveDepthBuffer(false);
    lensRenderer_->SetLayer(2);
    lensRenderer_->InteractiveOff();
    lensRenderer_->SetBackground(0, 0, 0);
    lensRenderer_->DrawOff();

    // Base image: linear interpolation, table from applyLookupTable.
    slices_[0]->GetProperty()->SetInterpolationTypeToLinear();
    slices_[1]->GetProperty()->SetInterpolationTypeToLinear();
    const struct
    {
        int layer;
        double max;
        std::vector<std::array<double, 4>> entries;
    } labels[] = {
        {2, 1.0, {{1.0, 0.55, 0.1, 0.45}}},
        {3, 255.0, {{1.0, 0.85, 0.2, 1.0}}},
        {4,
         4.0,
         {{1, 0.32, 0.32, 0.55},
          {0.23, 0.51, 0.96, 0.55},
          {0.98, 0.8, 0.08, 0.55},
          {0.85, 0.27, 0.94, 0.55}}},
        {5, 3.0, {{1, 0.25, 0.25, 0.6}, {0.15, 0.75, 1.0, 0.7}, {0.98, 0.85, 0.1, 0.6}}},
    };
    for (const auto& l : labels) {
        auto* prop = slices_[l.layer]->GetProperty();
        prop->SetInterpolationTypeToNearest();
        prop->SetLookupTable(labelTable(l.max, l.entries));
        prop->UseLookupTableScalarRangeOn();
    }
    // Table of 256 entries over 0..255 for the overlay-plane mask (only 255 is
    // set): entries between 1 and 255 are the same yellow.
    {
        auto table = vtkSmartPointer<vtkLookupTable>::New();
        table->SetNumberOfTableValues(2);
        table->SetTableRange(0, 255);
        table->SetTableValue(0, 0, 0, 0, 0);
        table->SetTableValue(1, 1.0, 0.85, 0.2, 1.0);
        table->Build();
        slices_[3]->GetProperty()->SetLookupTable(table);
    }
    mappers_[2]->SetInputData(regionMask_);
    stack_->AddImage(slices_[0]);
    stack_->SetActiveLayer(0);
    for (std::size_t i = 0; i < slices_.size(); ++i)
        slices_[i]->GetProperty()->SetLayerNumber(static_cast<int>(i));

    const double dpr = devicePixelRatioValue();
    for (auto& a : planeLines_) {
        a = lineActor(0.8, 0.45, 1.0, 1.5);
        lineRenderer_->AddActor(a);
    }
    for (auto& a : slabLines_) {
        a = lineActor(0.8, 0.45, 1.0, 1.0, 0.7);
        lineRenderer_->AddActor(a);
    }
    referenceLine_ = lineActor(0, 1, 0, 2);
    curveActor_ = lineActor(1.0, 0.85, 0.2, 2);
    curveActor_->GetProperty()->SetPointSize(static_cast<float>(9 * dpr));
    measureLines_ = lineActor(1.0, 0.85, 0.2, 1.5 * dpr);
    renderer_->AddActor(referenceLine_);
    renderer_->AddActor(curveActor_);
    measureArrows_ = lineActor(1.0, 0.85, 0.2, 1.95 * dpr);
    renderer_->AddActor(measureLines_);
    renderer_->AddActor(measureArrows_);

    // Backing shapes go in before every text so that texts draw over them.
    const std::array<std::array<double, 4>, 11> backingColours{{
        {0, 0, 0, 0.28},
        {1, 1, 1, 0.18},
        {0.98, 0.98, 0.98, 0.24},
        {0.161, 0.682, 0.667, 1.0},
        {1, 1, 1, 0.45},
        {0.98, 0.8, 0.08, 0.16},
        {0.13, 0.77, 0.37, 0.85},
        {24 / 255.0, 24 / 255.0, 27 / 255.0, 0.82},
        {250 / 255.0, 204 / 255.0, 21 / 255.0, 0.9},
        {250 / 255.0, 204 / 255.0, 21 / 255.0, 0.16},
        {250 / 255.0, 204 / 255.0, 21 / 255.0, 0.95},
    }};
    for (std::size_t i = 0; i < backings_.size(); ++i) {
        backings_[i] = shapeActor();
        const auto& c = backingColours[i];
        backings_[i]->GetProperty()->SetColor(c[0], c[1], c[2]);
        backings_[i]->GetProperty()->SetOpacity(c[3]);
        renderer_->AddActor2D(backings_[i]);
    }

    // The notice at the top centre, over its box.
    noticeText_ = vtkSmartPointer<ScriptTextActor>::New();
    noticeText_->SetInput("");
    noticeText_->GetTextProperty()->SetFontFamilyToArial();
    noticeText_->PickableOff();
    noticeText_->VisibilityOff();
    renderer_->AddActor2D(noticeText_);

    // The comparison badge, the lines detached under it and the two end
    // labels of the slice position bar.
    const auto overlayText = [&] {
        auto t = newOutlinedTextActor();
        t->SetInput("");
        t->GetTextProperty()->SetFontFamilyToArial();
        t->GetTextProperty()->ShadowOff();
        t->PickableOff();
        t->VisibilityOff();
        renderer_->AddActor2D(t);
        return t;
    };
    // The badge sits on its own box and needs no outline.
    badgeText_ = vtkSmartPointer<ScriptTextActor>::New();
    badgeText_->SetInput("");
    badgeText_->GetTextProperty()->SetFontFamilyToArial();
    badgeText_->GetTextProperty()->ShadowOff();
    badgeText_->PickableOff();
    badgeText_->VisibilityOff();
    renderer_->AddActor2D(badgeText_);
    badgeText_->GetTextProperty()->SetJustificationToLeft();
    badgeText_->GetTextProperty()->SetVerticalJustificationToCentered();
    detachedText_ = overlayText();
    // The exam-duration line, drawn on its own at the bottom right.
    durationText_ = overlayText();
    durationText_->GetTextProperty()->SetJustificationToRight();
    durationText_->GetTextProperty()->SetVerticalJustificationToBottom();
    for (auto& t : barLabels_) {
        t = overlayText();
        t->GetTextProperty()->SetJustificationToCentered();
        t->GetTextProperty()->SetVerticalJustificationToCentered();
        t->GetTextProperty()->BoldOn();
    }

    // The measurement overlay: label frames, dashed leaders and handles.
    labelFrames_ = colouredShapeActor();
    leaderLines_ = shapeActor();
    measureHandles_ = colouredShapeActor();
    leaderLines_->GetProperty()->SetColor(1, 1, 1);
    renderer_->AddActor2D(labelFrames_);
    renderer_->AddActor2D(leaderLines_);
    renderer_->AddActor2D(measureHandles_);

    // Crosshair handles: shapes in pixels, placed at a world point.
    for (std::size_t i = 0; i < crosshairHandleActors_.size(); ++i) {
        auto actor = shapeActor();
        vtkPolyDataMapper2D::SafeDownCast(actor->GetMapper())
            ->SetInputData(i % 2 == 0 ? handleDisc(7 * dpr) : handleGlyph(7 * dpr));
        actor->GetPositionCoordinate()->SetCoordinateSystemToWorld();
        crosshairHandleActors_[i] = actor;
        renderer_->AddActor2D(actor);
    }

    // The overlay is rebuilt at the start of every frame of the main
    // renderer, so labels follow zoom, pan and resizes without extra calls.
    auto onStart = vtkSmartPointer<vtkCallbackCommand>::New();
    onStart->SetClientData(this);
    onStart->SetCallback([](vtkObject*, unsigned long, void* client, void*) {
        auto* view = static_cast<SliceView*>(client);
        if (view->beingDestroyed_)
            return;
        // A frame at a new size (a layout change, a resize) places the
        // letters and corner texts for that size before it is drawn.
        const int* size = view->window_->GetSize();
        if (size[0] != view->laidOutSize_[0] || size[1] != view->laidOutSize_[1])
            view->layoutOverlay();
        view->updateMeasurementOverlay();
    });
    overlayObserver_ = renderer_->AddObserver(vtkCommand::StartEvent, onStart);

    // Corner texts and letters carry their own outline, so they stay
    // readable over bright tissue and bone.
    auto makeText = [&] {
        auto t = newOutlinedTextActor();
        t->SetInput("");
        t->GetTextProperty()->SetFontFamilyToArial();
        t->GetTextProperty()->SetFontSize(static_cast<int>(std::lround(13 * dpr)));
        t->GetTextProperty()->SetColor(1, 1, 1);
        t->GetTextProperty()->ShadowOff();
        t->PickableOff();
        renderer_->AddActor2D(t);
        return t;
    };
    for (auto& t : cornerTexts_)
        t = makeText();
    for (auto& t : edgeLabels_)
        t = makeText();
    // right, left, top, bottom: centred on their edges
    edgeLabels_[0]->GetTextProperty()->SetJustificationToRight();
    edgeLabels_[0]->GetTextProperty()->SetVerticalJustificationToCentered();
    edgeLabels_[1]->GetTextProperty()->SetJustificationToLeft();
    edgeLabels_[1]->GetTextProperty()->SetVerticalJustificationToCentered();
    edgeLabels_[2]->GetTextProperty()->SetJustificationToCentered();
    edgeLabels_[2]->GetTextProperty()->SetVerticalJustificationToTop();
    edgeLabels_[3]->GetTextProperty()->SetJustificationToCentered();
    edgeLabels_[3]->GetTextProperty()->SetVerticalJustificationToBottom();
    cornerTexts_[1]->GetTextProperty()->SetJustificationToRight();
    cornerTexts_[3]->GetTextProperty()->SetJustificationToRight();
    cornerTexts_[0]->GetTextProperty()->SetVerticalJustificationToTop();
    cornerTexts_[1]->GetTextProperty()->SetVerticalJustificationToTop();
}

double SliceView::devicePixelRatioValue() const
{
    return std::max(1.0, devicePixelRatioF());
}

int SliceView::inPlaneU() const
{
    return axis_ == 0 ? 1 : 0;
}

int SliceView::inPlaneV() const
{
    return axis_ == 2 ? 1 : 2;
}

int SliceView::sliceCount() const
{
    if (!hasVolume())
        return 0;
    int dims[3];
    sliced_->GetDimensions(dims);
    return std::max(0, dims[axis_]);
}

double SliceView::sliceWorldPosition() const
{
    return sliced_->GetOrigin()[axis_] + std::max(slice_, 0) * sliced_->GetSpacing()[axis_];
}

double SliceView::sliceCoordinate() const
{
    return hasVolume() ? sliceWorldPosition() : 0.0;
}

int SliceView::sliceIndexAt(double coordinate) const
{
    const int count = sliceCount();
    if (count <= 0)
        return 0;
    const double spacing = sliced_->GetSpacing()[axis_];
    if (!(spacing != 0.0) || !std::isfinite(coordinate))
        return 0;
    const double idx = std::round((coordinate - sliced_->GetOrigin()[axis_]) / spacing);
    return static_cast<int>(std::clamp(idx, 0.0, static_cast<double>(count - 1)));
}

double SliceView::signedSliceSpacing() const
{
    const double spacing = sliced_->GetSpacing()[axis_];
    double d[3];
    renderer_->GetActiveCamera()->GetDirectionOfProjection(d);
    return d[axis_] > 0 ? -0.5 * spacing : 0.5 * spacing;
}

} // namespace qd::view

namespace qd::view {
vtkRenderer* SliceView::renderer() const
{
    return renderer_;
}
} // namespace qd::view
