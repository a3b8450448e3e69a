// The slice view's construction, destruction, registry of live views and the
// small geometry accessors; the process-wide counters the smoothness probe reads.
#include "view/slice_view.h"

#include "view/interaction/slice_interactor_style.h"
#include "view/interaction/spine_publish.h"
#include "view/overlay/overlay_events.h"
#include "view/overlay/presentation.h"
#include "view/overlay/tag_cache.h"
#include "view/render/render_batch.h"
#include "view/slice_view_p.h"
#include "view/text/outlined_text.h"
#include "view/text/script_text.h"

#include <QSettings>
#include <QTimer>
#include <QUuid>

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

SliceView::SliceView(QWidget* parent) : QVTKOpenGLNativeWidget(parent), d_(std::make_unique<Private>(*this))
{
    d_->window_ = vtkSmartPointer<vtkGenericOpenGLRenderWindow>::New();
    d_->renderer_ = vtkSmartPointer<vtkRenderer>::New();
    d_->stack_ = vtkSmartPointer<vtkImageStack>::New();
    for (std::size_t i = 0; i < d_->mappers_.size(); ++i) {
        d_->mappers_[i] = vtkSmartPointer<vtkImageResliceMapper>::New();
        d_->slices_[i] = vtkSmartPointer<vtkImageSlice>::New();
        d_->slices_[i]->SetMapper(d_->mappers_[i]);
    }
    d_->regionMask_ = vtkSmartPointer<vtkImageData>::New();
    {
        auto style = vtkSmartPointer<SliceInteractorStyle>::New();
        style->setView(this);
        d_->style_ = style;
    }
    d_->sliced_ = vtkSmartPointer<vtkImageData>::New();
    d_->oblique4_ = vtkSmartPointer<vtkMatrix4x4>::New();

    setRenderWindow(d_->window_);
    setFocusPolicy(Qt::WheelFocus);
    setMouseTracking(true);
    ungrabGesture(Qt::PinchGesture);
    ungrabGesture(Qt::PanGesture);
    ungrabGesture(Qt::SwipeGesture);
    ungrabGesture(Qt::TapGesture);
    ungrabGesture(Qt::TapAndHoldGesture);

    buildScene();

    QSettings settings;
    d_->magnifierZoom_ = std::clamp(settings.value(QStringLiteral("lupa/zoom"), 2.8).toDouble(), 2.25, 12.0);
    d_->magnifierSize_ = std::clamp(settings.value(QStringLiteral("lupa/tamanho"), 244).toInt(), 180, 340);

    d_->renderer_->SetBackground(0.0, 0.0, 0.0);
    d_->renderer_->GetActiveCamera()->ParallelProjectionOn();

    // Slices are cut on the processor at screen resolution by default; the
    // automatic quality reduction would change pixels behind our back.
    const ResliceQuality q = resliceQuality(-1);
    for (std::size_t i = 0; i < d_->mappers_.size(); ++i) {
        d_->mappers_[i]->AutoAdjustImageQualityOff();
        d_->mappers_[i]->SliceAtFocalPointOn();
        d_->mappers_[i]->SliceFacesCameraOn();
        d_->mappers_[i]->BorderOn();
        d_->mappers_[i]->SetJumpToNearestSlice(i != 1);
    }
    d_->mappers_[0]->SetResampleToScreenPixels(q.resampleToScreenPixels);
    // The layer is resliced at its own grid and scaled by the texture: a PET
    // is coarse, and resampling it to every screen pixel doubled the frame.
    d_->mappers_[1]->SetResampleToScreenPixels(false);

    buildControls();
    applyOverlayFontSizes();
    styleCrosshairHandles();

    if (auto* interactor = d_->window_->GetInteractor()) {
        d_->style_->SetInteractionModeToImage2D();
        interactor->SetInteractorStyle(d_->style_);
    }
    registry().push_back(this);
    // published spine labellings follow every change of the list
    connect(this, &SliceView::measurementsChanged, this, &SliceView::publishSpineLabels);
    // Every finished measurement carries an identity, so those who remember
    // it (the report bridge) find it again after deletes, undo or paste
    // shifted the list; this connection is made before any other.
    connect(this, &SliceView::measurementFinished, this, [this](int index) {
        if (index >= 0 && index < static_cast<int>(d_->measurements_.size()) &&
            d_->measurements_[static_cast<std::size_t>(index)].ownerTag.empty())
            d_->measurements_[static_cast<std::size_t>(index)].ownerTag =
                QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
        publishSpineLabels();
    });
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
    d_->beingDestroyed_ = true;
    if (d_->overlayObserver_)
        d_->renderer_->RemoveObserver(d_->overlayObserver_);
    d_->keyImageTest_ = {};
    if (d_->tagCache_)
        d_->tagCache_->cancel.exchange(true);
    if (d_->headerCache_)
        d_->headerCache_->cancel();
    auto& views = registry();
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
    withdrawSpineLabellings(this); // published spine labellings
    for (SliceView* other : views)
        QTimer::singleShot(0, other, [other] { other->updateOverlayText(); });
    delete d_->throttleTimer_;
    d_->throttleTimer_ = nullptr;
}

void SliceView::buildScene()
{
    d_->lineRenderer_ = vtkSmartPointer<vtkRenderer>::New();
    d_->lensRenderer_ = vtkSmartPointer<vtkRenderer>::New();
    d_->window_->SetNumberOfLayers(3);
    d_->window_->SetMultiSamples(0);
    d_->window_->AddRenderer(d_->renderer_);
    d_->window_->AddRenderer(d_->lineRenderer_);
    d_->renderer_->SetLayer(0);
    d_->lineRenderer_->SetLayer(1);
    d_->lineRenderer_->SetActiveCamera(d_->renderer_->GetActiveCamera());
    d_->lineRenderer_->InteractiveOff();
    d_->lineRenderer_->SetPreserveDepthBuffer(false);
    d_->lensRenderer_->SetLayer(2);
    d_->lensRenderer_->InteractiveOff();
    d_->lensRenderer_->SetBackground(0, 0, 0);
    d_->lensRenderer_->DrawOff();

    // Base image: linear interpolation, table from applyLookupTable.
    d_->slices_[0]->GetProperty()->SetInterpolationTypeToLinear();
    d_->slices_[1]->GetProperty()->SetInterpolationTypeToLinear();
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
        auto* prop = d_->slices_[l.layer]->GetProperty();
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
        d_->slices_[3]->GetProperty()->SetLookupTable(table);
    }
    d_->mappers_[2]->SetInputData(d_->regionMask_);
    d_->stack_->AddImage(d_->slices_[0]);
    d_->stack_->SetActiveLayer(0);
    for (std::size_t i = 0; i < d_->slices_.size(); ++i)
        d_->slices_[i]->GetProperty()->SetLayerNumber(static_cast<int>(i));

    const double dpr = devicePixelRatioValue();
    for (auto& a : d_->planeLines_) {
        a = lineActor(0.8, 0.45, 1.0, 1.5);
        d_->lineRenderer_->AddActor(a);
    }
    for (auto& a : d_->slabLines_) {
        a = lineActor(0.8, 0.45, 1.0, 1.0, 0.7);
        d_->lineRenderer_->AddActor(a);
    }
    d_->referenceLine_ = lineActor(0, 1, 0, 2);
    d_->curveActor_ = lineActor(1.0, 0.85, 0.2, 2);
    d_->curveActor_->GetProperty()->SetPointSize(static_cast<float>(9 * dpr));
    d_->measureLines_ = lineActor(1.0, 0.85, 0.2, 1.5 * dpr);
    d_->renderer_->AddActor(d_->referenceLine_);
    d_->renderer_->AddActor(d_->curveActor_);
    d_->measureArrows_ = lineActor(1.0, 0.85, 0.2, 1.95 * dpr);
    d_->renderer_->AddActor(d_->measureLines_);
    d_->renderer_->AddActor(d_->measureArrows_);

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
    for (std::size_t i = 0; i < d_->backings_.size(); ++i) {
        d_->backings_[i] = shapeActor();
        const auto& c = backingColours[i];
        d_->backings_[i]->GetProperty()->SetColor(c[0], c[1], c[2]);
        d_->backings_[i]->GetProperty()->SetOpacity(c[3]);
        d_->renderer_->AddActor2D(d_->backings_[i]);
    }

    // The notice at the top centre, over its box.
    d_->noticeText_ = vtkSmartPointer<ScriptTextActor>::New();
    d_->noticeText_->SetInput("");
    d_->noticeText_->GetTextProperty()->SetFontFamilyToArial();
    d_->noticeText_->PickableOff();
    d_->noticeText_->VisibilityOff();
    d_->renderer_->AddActor2D(d_->noticeText_);

    // The comparison badge, the lines detached under it and the two end
    // labels of the slice position bar.
    const auto overlayText = [&] {
        auto t = newOutlinedTextActor();
        t->SetInput("");
        t->GetTextProperty()->SetFontFamilyToArial();
        t->GetTextProperty()->ShadowOff();
        t->PickableOff();
        t->VisibilityOff();
        d_->renderer_->AddActor2D(t);
        return t;
    };
    // The badge sits on its own box and needs no outline.
    d_->badgeText_ = vtkSmartPointer<ScriptTextActor>::New();
    d_->badgeText_->SetInput("");
    d_->badgeText_->GetTextProperty()->SetFontFamilyToArial();
    d_->badgeText_->GetTextProperty()->ShadowOff();
    d_->badgeText_->PickableOff();
    d_->badgeText_->VisibilityOff();
    d_->renderer_->AddActor2D(d_->badgeText_);
    d_->badgeText_->GetTextProperty()->SetJustificationToLeft();
    d_->badgeText_->GetTextProperty()->SetVerticalJustificationToCentered();
    d_->detachedText_ = overlayText();
    // The exam-duration line, drawn on its own at the bottom right.
    d_->durationText_ = overlayText();
    d_->durationText_->GetTextProperty()->SetJustificationToRight();
    d_->durationText_->GetTextProperty()->SetVerticalJustificationToBottom();
    for (auto& t : d_->barLabels_) {
        t = overlayText();
        t->GetTextProperty()->SetJustificationToCentered();
        t->GetTextProperty()->SetVerticalJustificationToCentered();
        t->GetTextProperty()->BoldOn();
    }

    // The measurement overlay: label frames, dashed leaders and handles.
    d_->labelFrames_ = colouredShapeActor();
    d_->leaderLines_ = shapeActor();
    d_->measureHandles_ = colouredShapeActor();
    d_->leaderLines_->GetProperty()->SetColor(1, 1, 1);
    d_->renderer_->AddActor2D(d_->labelFrames_);
    d_->renderer_->AddActor2D(d_->leaderLines_);
    d_->renderer_->AddActor2D(d_->measureHandles_);

    // Crosshair handles: shapes in pixels, placed at a world point.
    for (std::size_t i = 0; i < d_->crosshairHandleActors_.size(); ++i) {
        auto actor = shapeActor();
        vtkPolyDataMapper2D::SafeDownCast(actor->GetMapper())
            ->SetInputData(i % 2 == 0 ? handleDisc(7 * dpr) : handleGlyph(7 * dpr));
        actor->GetPositionCoordinate()->SetCoordinateSystemToWorld();
        d_->crosshairHandleActors_[i] = actor;
        d_->renderer_->AddActor2D(actor);
    }

    // The overlay is rebuilt at the start of every frame of the main
    // renderer, so labels follow zoom, pan and resizes without extra calls.
    auto onStart = vtkSmartPointer<vtkCallbackCommand>::New();
    onStart->SetClientData(this);
    onStart->SetCallback([](vtkObject*, unsigned long, void* client, void*) {
        auto* view = static_cast<SliceView*>(client);
        if (view->d_->beingDestroyed_)
            return;
        // A frame at a new size (a layout change, a resize) places the
        // letters and corner texts for that size before it is drawn.
        const int* size = view->d_->window_->GetSize();
        if (size[0] != view->d_->laidOutSize_[0] || size[1] != view->d_->laidOutSize_[1])
            view->layoutOverlay();
        view->updateMeasurementOverlay();
        view->placeExamDateLabel(); // follows the lines and the laid-out texts
    });
    d_->overlayObserver_ = d_->renderer_->AddObserver(vtkCommand::StartEvent, onStart);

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
        d_->renderer_->AddActor2D(t);
        return t;
    };
    for (auto& t : d_->cornerTexts_)
        t = makeText();
    for (auto& t : d_->edgeLabels_)
        t = makeText();
    // right, left, top, bottom: centred on their edges
    d_->edgeLabels_[0]->GetTextProperty()->SetJustificationToRight();
    d_->edgeLabels_[0]->GetTextProperty()->SetVerticalJustificationToCentered();
    d_->edgeLabels_[1]->GetTextProperty()->SetJustificationToLeft();
    d_->edgeLabels_[1]->GetTextProperty()->SetVerticalJustificationToCentered();
    d_->edgeLabels_[2]->GetTextProperty()->SetJustificationToCentered();
    d_->edgeLabels_[2]->GetTextProperty()->SetVerticalJustificationToTop();
    d_->edgeLabels_[3]->GetTextProperty()->SetJustificationToCentered();
    d_->edgeLabels_[3]->GetTextProperty()->SetVerticalJustificationToBottom();
    d_->cornerTexts_[1]->GetTextProperty()->SetJustificationToRight();
    d_->cornerTexts_[3]->GetTextProperty()->SetJustificationToRight();
    d_->cornerTexts_[0]->GetTextProperty()->SetVerticalJustificationToTop();
    d_->cornerTexts_[1]->GetTextProperty()->SetVerticalJustificationToTop();
}

double SliceView::devicePixelRatioValue() const
{
    return std::max(1.0, devicePixelRatioF());
}

int SliceView::inPlaneU() const
{
    return d_->axis_ == 0 ? 1 : 0;
}

int SliceView::inPlaneV() const
{
    return d_->axis_ == 2 ? 1 : 2;
}

int SliceView::sliceCount() const
{
    if (!hasVolume())
        return 0;
    int dims[3];
    d_->sliced_->GetDimensions(dims);
    return std::max(0, dims[d_->axis_]);
}

double SliceView::sliceWorldPosition() const
{
    return d_->sliced_->GetOrigin()[d_->axis_] +
           std::max(d_->slice_, 0) * d_->sliced_->GetSpacing()[d_->axis_];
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
    const double spacing = d_->sliced_->GetSpacing()[d_->axis_];
    if (!(spacing != 0.0) || !std::isfinite(coordinate))
        return 0;
    const double idx = std::round((coordinate - d_->sliced_->GetOrigin()[d_->axis_]) / spacing);
    return static_cast<int>(std::clamp(idx, 0.0, static_cast<double>(count - 1)));
}

double SliceView::signedSliceSpacing() const
{
    const double spacing = d_->sliced_->GetSpacing()[d_->axis_];
    double d[3];
    d_->renderer_->GetActiveCamera()->GetDirectionOfProjection(d);
    return d[d_->axis_] > 0 ? -0.5 * spacing : 0.5 * spacing;
}

} // namespace qd::view

namespace qd::view {
vtkRenderer* SliceView::renderer() const
{
    return d_->renderer_;
}
} // namespace qd::view
