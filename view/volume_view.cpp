// 3D volume view: the VTK pipeline, showing and clearing a volume, phases,
// the clip plane, tube overlays and the upload under the 3D texture limits;
// and the cinematic view's shell.
#include "view/volume_view.h"

#include "view/overlay/overlay_events.h"
#include "view/text/outlined_text.h"
#include "view/volume/engine/texture_prep.h"
#include "view/volume/volume_view_p.h"

#include <QDateTime>
#include <QLabel>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSettings>

#include <vtkAutoInit.h>
#include <vtkCallbackCommand.h>
#include <vtkCellArray.h>
#include <vtkCommand.h>
#include <vtkFixedPointVolumeRayCastMapper.h>
#include <vtkGPUVolumeRayCastMapper.h>
#include <vtkMatrix4x4.h>
#include <vtkOpenGLGPUVolumeRayCastMapper.h>
#include <vtkPlane.h>
#include <vtkPolyDataMapper.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkProperty.h>
#include <vtkProperty2D.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkTextProperty.h>

#include <algorithm>
#include <cmath>

// The volume mappers are abstract until their OpenGL implementations register
// themselves; every program that links this view gets them this way.
VTK_MODULE_INIT(vtkRenderingOpenGL2);
VTK_MODULE_INIT(vtkRenderingVolumeOpenGL2);

namespace qd::view {
namespace {

// The software ray caster spreads over every core by default; the 3D view
// shares the machine with loaders and the slice views.
constexpr int kMaxVolumeThreads = 4;

// The patient orientation of the volume: columns row direction, minus column
// direction (voxel rows are stored bottom-up, against the column direction)
// and slice normal.
vtkSmartPointer<vtkMatrix4x4> orientationMatrix(const qd::dicom::Volume& v)
{
    auto m = vtkSmartPointer<vtkMatrix4x4>::New();
    m->Identity();
    const auto& n = v.normal;
    if (std::abs(n[0]) + std::abs(n[1]) + std::abs(n[2]) > 0.5) {
        for (int i = 0; i < 3; ++i) {
            m->SetElement(i, 0, v.rowDirection[static_cast<std::size_t>(i)]);
            m->SetElement(i, 1, -v.columnDirection[static_cast<std::size_t>(i)]);
            m->SetElement(i, 2, n[static_cast<std::size_t>(i)]);
        }
    } else {
        m->SetElement(1, 1, -1.0);
    }
    return m;
}

// An ultrasound that is not one multi-frame acquisition of at least 8 frames
// is a stack of 2D images, not a volume.
bool ultrasoundNot3D(const qd::dicom::Volume& v)
{
    if (v.modality != "US")
        return false;
    int dims[3] = {0, 0, 0};
    v.image->GetDimensions(dims);
    if (dims[2] < 8 || v.slicePaths.empty())
        return true;
    return std::any_of(v.slicePaths.begin(), v.slicePaths.end(),
                       [&](const std::string& p) { return p != v.slicePaths.front(); });
}

int& processingLevelValue()
{
    static int level = -1;
    return level;
}

int& maxTextureValue()
{
    static int value = 0;
    return value;
}

bool& gpuDescribed()
{
    static bool described = false;
    return described;
}

// The reconstruction interpolation of the slice views ("reconstrucao/
// interpolacao", default 2), read once.
int reconstructionInterpolation()
{
    static const int value =
        std::clamp(QSettings().value(QStringLiteral("reconstrucao/interpolacao"), 2).toInt(), 0, 2);
    return value;
}

} // namespace

std::vector<VolumeView*>& volumeViewRegistry()
{
    static std::vector<VolumeView*> views;
    return views;
}

std::int64_t nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

quint64& volumeFramesRendered()
{
    static quint64 counter = 0;
    return counter;
}

bool removeTableEnabled()
{
    return QSettings().value(QStringLiteral("3d/removerMesa"), true).toBool();
}

void VolumeView::Private::dropCta()
{
    ctaVolume = nullptr;
    ctaVolumeTime = 0;
    ctaDims = {0, 0, 0};
    ctaKey.clear();
    ctaVesselMask = nullptr;
    ctaBoneMask = nullptr;
    ctaNoBoneMask = nullptr;
    ctaStats = QJsonObject();
}

VolumeView::VolumeView(QWidget* parent) : QVTKOpenGLNativeWidget(parent), d(std::make_unique<Private>(this))
{
    d->removeTable = removeTableEnabled();
    d->window = vtkSmartPointer<vtkGenericOpenGLRenderWindow>::New();
    setRenderWindow(d->window);
    setFocusPolicy(Qt::StrongFocus);

    d->renderer = vtkSmartPointer<vtkRenderer>::New();
    d->renderer->SetBackground(0, 0, 0);
    d->window->AddRenderer(d->renderer);
    d->overlayRenderer = vtkSmartPointer<vtkRenderer>::New();
    d->window->SetNumberOfLayers(2);
    d->overlayRenderer->SetLayer(1);
    d->overlayRenderer->InteractiveOff();
    d->overlayRenderer->SetActiveCamera(d->renderer->GetActiveCamera());
    d->window->AddRenderer(d->overlayRenderer);

    d->mapper = vtkSmartPointer<QdVolumeMapper>::New();
    d->mapper->SetBlendModeToComposite();
    d->mapper->AutoAdjustSampleDistancesOn();
    d->mapper->SetInteractiveUpdateRate(15);
    if (vtkFixedPointVolumeRayCastMapper* caster = d->mapper->softwareRayCaster())
        caster->SetNumberOfThreads(std::clamp(caster->GetNumberOfThreads(), 1, kMaxVolumeThreads));
    d->volumeProp = vtkSmartPointer<vtkVolume>::New();
    d->volumeProp->SetMapper(d->mapper);
    d->property = vtkSmartPointer<vtkVolumeProperty>::New();
    d->property->SetInterpolationTypeToLinear();
    d->property->SetAmbient(0, 0.2);
    d->property->SetDiffuse(0, 0.9);
    d->property->SetSpecular(0, 0.25);
    d->property->SetSpecularPower(0, 20);
    d->volumeProp->SetProperty(d->property);

    for (auto& text : d->cornerTexts) {
        text = newOutlinedTextActor();
        text->VisibilityOff();
        d->renderer->AddActor2D(text);
    }
    // The corner texts are laid out before every frame of the main renderer.
    auto layout = vtkSmartPointer<vtkCallbackCommand>::New();
    layout->SetClientData(this);
    layout->SetCallback([](vtkObject*, unsigned long, void* self, void*) {
        static_cast<VolumeView*>(self)->layoutCornerTexts();
    });
    d->renderer->AddObserver(vtkCommand::StartEvent, layout);

    d->lassoPoints2D = vtkSmartPointer<vtkPoints>::New();
    d->lassoPolyData = vtkSmartPointer<vtkPolyData>::New();
    d->lassoPolyData->SetPoints(d->lassoPoints2D);
    d->lassoPolyData->SetLines(vtkSmartPointer<vtkCellArray>::New());
    auto lassoMapper = vtkSmartPointer<vtkPolyDataMapper2D>::New();
    lassoMapper->SetInputData(d->lassoPolyData);
    d->lassoActor = vtkSmartPointer<vtkActor2D>::New();
    d->lassoActor->SetMapper(lassoMapper);
    d->lassoActor->GetProperty()->SetColor(41 / 255.0, 174 / 255.0, 170 / 255.0);
    d->lassoActor->GetProperty()->SetLineWidth(2);
    d->lassoActor->VisibilityOff();
    d->renderer->AddActor2D(d->lassoActor);

    d->aiScene = new AiScene(
        d->renderer, d->window, [this] { render(); }, this);
    d->aiScene->setVolumeOpacityListener([this](double) { rebuildTransfer(); });

    d->style = vtkSmartPointer<VolumeInteractorStyle>::New();
    d->style->view = this;
    if (vtkRenderWindowInteractor* interactor = d->window->GetInteractor()) {
        interactor->SetInteractorStyle(d->style);
        interactor->SetDesiredUpdateRate(30);
    }

    auto frames = vtkSmartPointer<vtkCallbackCommand>::New();
    frames->SetClientData(this);
    frames->SetCallback([](vtkObject*, unsigned long, void* self, void*) {
        ++volumeFramesRendered();
        auto* view = static_cast<VolumeView*>(self);
        if (!view->d->renderer->GetPass() && view->hasVolume() && view->d->volumeProp->GetVisibility() &&
            view->d->renderer->GetDraw())
            view->d->plainFrameDone = true;
    });
    d->window->AddObserver(vtkCommand::EndEvent, frames);

    // VTK reports a shader that fails to compile or link only as text and
    // draws nothing: the look falls back to the plain ray caster.
    auto errors = vtkSmartPointer<vtkCallbackCommand>::New();
    errors->SetClientData(this);
    errors->SetCallback([](vtkObject*, unsigned long, void* self, void* data) {
        auto* view = static_cast<VolumeView*>(self);
        const QString text =
            data ? QString::fromUtf8(static_cast<const char*>(data)).simplified() : QString();
        qWarning().noquote() << QStringLiteral("3D: %1").arg(text.left(300));
        if (view->d->cinematicActive && text.contains(QLatin1String("shader"), Qt::CaseInsensitive)) {
            QTimer::singleShot(0, view, [view] {
                if (!view->d->cinematic.enabled)
                    return;
                qWarning().noquote() << QStringLiteral(
                    "3D: iluminação cinematográfica desligada (falha de shader)");
                CinematicSettings look = view->d->cinematic;
                look.enabled = false;
                view->setCineLook(look);
            });
        }
    });
    d->window->AddObserver(vtkCommand::ErrorEvent, errors);
    if (vtkGPUVolumeRayCastMapper* gpu = d->mapper->gpuRayCaster())
        gpu->AddObserver(vtkCommand::ErrorEvent, errors);

    // Presentation mode changes the series lines at once.
    connect(overlayEvents(), &OverlayEvents::presentationModeChanged, this, [this] {
        refreshOverlay();
        render();
    });
    connect(overlayEvents(), &OverlayEvents::overlayLayoutChanged, this, [this] { render(); });

    volumeViewRegistry().push_back(this);
}

VolumeView::~VolumeView()
{
    if (d->toneMapping)
        d->withContext([this] { d->toneMapping->ReleaseGraphicsResources(d->window); });
    auto& views = volumeViewRegistry();
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
    d->style->view = nullptr;
}

vtkRenderer* VolumeView::mainRenderer() const
{
    return d->renderer;
}

vtkRenderer* VolumeView::overlayRenderer() const
{
    return d->overlayRenderer;
}

QdVolumeMapper* VolumeView::volumeMapper() const
{
    return d->mapper;
}

vtkVolume* VolumeView::volumeProp() const
{
    return d->volumeProp;
}

vtkVolumeProperty* VolumeView::volumeProperty() const
{
    return d->property;
}

AiScene* VolumeView::aiScene() const
{
    return d->aiScene;
}

const qd::dicom::Volume& VolumeView::volume() const
{
    return d->volume;
}

bool VolumeView::hasVolume() const
{
    return d->volume.image != nullptr;
}

const QString& VolumeView::seriesName() const
{
    return d->seriesName;
}

int VolumeView::phaseIndex() const
{
    return d->phaseIndex;
}

const ClipPlane& VolumeView::clipPlane() const
{
    return d->clipPlane;
}

int VolumeView::tubeCount() const
{
    return static_cast<int>(d->tubeActors.size());
}

double VolumeView::downsampleFactor() const
{
    return d->downsampleFactor;
}

vtkImageData* VolumeView::reducedImage() const
{
    return d->reducedImage;
}

vtkImageData* VolumeView::uploadedImage() const
{
    return vtkImageData::SafeDownCast(d->mapper->GetInput());
}

int VolumeView::textureSlabs() const
{
    return d->textureSlabs;
}

std::array<double, 16> VolumeView::orientation() const
{
    std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    if (vtkMatrix4x4* u = d->volumeProp->GetUserMatrix())
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                m[static_cast<std::size_t>(i * 4 + j)] = u->GetElement(i, j);
    return m;
}

bool VolumeView::setVolume(const qd::dicom::Volume& volume, const QString& name)
{
    const bool newImage = volume.image.Get() != d->volume.image.Get();
    if (newImage) {
        if (!d->pins.empty())
            clearPins();
        if (!d->tubeActors.empty())
            setTubes({});
        if (!d->measures.empty() || !d->measurePending.points.empty() || !d->measurePending.props.empty())
            clearMeasures();
    }
    if (!volume.image || volume.image->GetNumberOfPoints() <= 0) {
        clear();
        return false;
    }
    d->volume = volume;
    d->seriesName = name;
    {
        // One frame for the whole change.
        RenderHold hold(d->renderHolds);
        d->phaseIndex = 0;
        for (std::size_t i = 0; i < d->volume.phaseImages.size(); ++i)
            if (d->volume.phaseImages[i].Get() == d->volume.image.Get())
                d->phaseIndex = static_cast<int>(i);
        d->labelMask = nullptr;
        d->cutMask = nullptr;
        d->cuts.clear();
        d->appliedCutCount = 0;
        d->maskedImage = nullptr;
        d->maskedKey = {};
        d->customPoints.clear();
        d->dropCta();
        d->tableMask = nullptr;
        d->notice.clear();
        ++d->volumeGeneration;
        setClipPlane(ClipPlane{});
        d->usSmoothCache.clear();
        d->smoothedMasked = nullptr;

        double range[2] = {0.0, 255.0};
        d->volume.image->GetScalarRange(range);
        d->scalarMin = range[0];
        d->scalarMax = range[1] > range[0] ? range[1] : range[0] + 1.0;

        uploadVolume(d->volume.image);
        auto matrix = orientationMatrix(d->volume);
        d->volumeProp->SetUserMatrix(matrix);
        d->aiScene->setVolume(d->volume, matrix);
        if (!d->renderer->HasViewProp(d->volumeProp))
            d->renderer->AddVolume(d->volumeProp);
        d->transferShift = 0.0;
        d->transferScale = 1.0;
        if (d->cinematic.enabled)
            applyCinematic();

        d->usNot3D = ultrasoundNot3D(d->volume);
        int start = 4;
        if (d->volume.modality == "CT")
            start = 0;
        else if (d->volume.modality == "US")
            start = d->usNot3D ? 4 : kFirstFetalPreset;
        setPreset(start);
        setStandardView(0);
        d->volumeProp->VisibilityOn();
        startTableRemoval();
    }
    refreshOverlay();
    render();
    return true;
}

void VolumeView::clear()
{
    if (d->released) {
        d->released = false;
        d->renderer->DrawOn();
        d->overlayRenderer->DrawOn();
    }
    d->hideClock.clearHidden();
    if (d->releaseTimer)
        d->releaseTimer->stop();
    d->maskedKey = {};
    d->mapper->SetInputData(static_cast<vtkImageData*>(nullptr));
    d->reducedImage = nullptr;
    d->reducedSource = nullptr;
    d->labelMask = nullptr;
    d->cutMask = nullptr;
    d->maskedImage = nullptr;
    d->smoothedMasked = nullptr;
    d->cuts.clear();
    d->appliedCutCount = 0;
    d->usSmoothCache.clear();
    d->dropCta();
    d->aiScene->clear();
    d->volume = {};
    d->tableMask = nullptr;
    ++d->volumeGeneration;
    d->seriesName.clear();
    d->renderer->RemoveVolume(d->volumeProp);
    for (std::size_t i = 0; i < d->cornerTexts.size(); ++i) {
        d->cornerStrings[i].clear();
        d->cornerTexts[i]->SetInput("");
        d->cornerTexts[i]->VisibilityOff();
    }
    d->layoutWidth = -1;
    render();
}

void VolumeView::stepPhase(int delta)
{
    const int n = static_cast<int>(d->volume.phaseImages.size());
    if (n <= 1 || !hasVolume())
        return;
    // From the current phase, wrapping both ways: 4 phases, +7 from 2 gives 1.
    d->phaseIndex = ((d->phaseIndex + delta % n) % n + n) % n;
    d->volume.image = d->volume.phaseImages[static_cast<std::size_t>(d->phaseIndex)];
    if (!d->released)
        assembleMaskedVolume();
    refreshOverlay();
    render();
}

void VolumeView::setClipPlane(const ClipPlane& plane)
{
    d->clipPlane = plane;
    d->mapper->RemoveAllClippingPlanes();
    if (plane.enabled) {
        auto p = vtkSmartPointer<vtkPlane>::New();
        p->SetOrigin(plane.origin.data());
        p->SetNormal(plane.normal.data());
        d->mapper->AddClippingPlane(p);
    }
    refreshOverlay();
    render();
}

void VolumeView::setTubes(const std::vector<Tube>& tubes)
{
    for (auto& actor : d->tubeActors)
        d->overlayRenderer->RemoveActor(actor);
    d->tubeActors.clear();
    constexpr int kSides = 20;
    constexpr double kPi = 3.14159265358979323846;
    const auto sub = [](const Point3& a, const Point3& b) {
        return Point3{a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    };
    const auto dot = [](const Point3& a, const Point3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
    const auto cross = [](const Point3& a, const Point3& b) {
        return Point3{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    };
    const auto length = [&](const Point3& a) { return std::sqrt(dot(a, a)); };
    for (const Tube& tube : tubes) {
        const std::size_t n = tube.points.size();
        if (n < 2)
            continue;
        std::vector<double> s(n, 0.0);
        for (std::size_t k = 1; k < n; ++k)
            s[k] = s[k - 1] + length(sub(tube.points[k], tube.points[k - 1]));
        const double total = s.back();
        if (total <= 1e-9)
            continue;
        auto points = vtkSmartPointer<vtkPoints>::New();
        auto polys = vtkSmartPointer<vtkCellArray>::New();
        Point3 axis{0, 0, 0};
        for (std::size_t k = 0; k < n; ++k) {
            Point3 t = sub(tube.points[std::min(k + 1, n - 1)], tube.points[k == 0 ? 0 : k - 1]);
            const double tl = length(t);
            t = tl < 1e-12 ? Point3{0, 0, 1} : Point3{t[0] / tl, t[1] / tl, t[2] / tl};
            // The ring's first axis is carried from ring to ring, made
            // perpendicular to the new tangent each time.
            const auto perpendicular = [&](const Point3& ref) {
                const double p = dot(ref, t);
                return Point3{ref[0] - p * t[0], ref[1] - p * t[1], ref[2] - p * t[2]};
            };
            Point3 a = k == 0 ? Point3{0, 0, 0} : perpendicular(axis);
            if (k == 0 || length(a) <= 1e-12)
                a = perpendicular(std::abs(t[0]) >= 0.9 ? Point3{0, 1, 0} : Point3{1, 0, 0});
            const double al = length(a);
            a = {a[0] / al, a[1] / al, a[2] / al};
            axis = a;
            const Point3 b = cross(t, a);
            const double r = tube.radiusStart + (tube.radiusEnd - tube.radiusStart) * s[k] / total;
            for (int j = 0; j < kSides; ++j) {
                const double ang = 2.0 * kPi * j / kSides;
                const double c = std::cos(ang) * r;
                const double si = std::sin(ang) * r;
                const Point3& p = tube.points[k];
                points->InsertNextPoint(p[0] + c * a[0] + si * b[0], p[1] + c * a[1] + si * b[1],
                                        p[2] + c * a[2] + si * b[2]);
            }
            if (k > 0)
                for (int j = 0; j < kSides; ++j) {
                    const vtkIdType quad[4] = {static_cast<vtkIdType>((k - 1) * kSides + j),
                                               static_cast<vtkIdType>((k - 1) * kSides + (j + 1) % kSides),
                                               static_cast<vtkIdType>(k * kSides + (j + 1) % kSides),
                                               static_cast<vtkIdType>(k * kSides + j)};
                    polys->InsertNextCell(4, quad);
                }
        }
        vtkIdType cap[kSides];
        for (int j = 0; j < kSides; ++j)
            cap[j] = j;
        polys->InsertNextCell(kSides, cap);
        for (int j = 0; j < kSides; ++j)
            cap[j] = static_cast<vtkIdType>((n - 1) * kSides + j);
        polys->InsertNextCell(kSides, cap);
        auto poly = vtkSmartPointer<vtkPolyData>::New();
        poly->SetPoints(points);
        poly->SetPolys(polys);
        auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
        mapper->SetInputData(poly);
        auto actor = vtkSmartPointer<vtkActor>::New();
        actor->SetMapper(mapper);
        actor->GetProperty()->SetColor(tube.color[0], tube.color[1], tube.color[2]);
        actor->GetProperty()->SetOpacity(0.9);
        actor->GetProperty()->SetAmbient(0.3);
        actor->GetProperty()->SetSpecular(0.4);
        d->overlayRenderer->AddActor(actor);
        d->tubeActors.push_back(actor);
    }
    render();
}

// ---- process-wide limits

void VolumeView::setProcessingLevel(int level)
{
    processingLevelValue() = std::clamp(level, 0, 2);
}

int VolumeView::processingLevel()
{
    int& level = processingLevelValue();
    if (level < 0)
        level = std::clamp(QSettings().value(QStringLiteral("3d/processamento"), 2).toInt(), 0, 2);
    return level;
}

bool VolumeView::legacyPerformanceMode()
{
    static const bool legacy = qEnvironmentVariableIntValue("QD_DESEMPENHO_ANTIGO") == 1;
    return legacy;
}

int VolumeView::maxTextureSize()
{
    return maxTextureValue() > 0 ? maxTextureValue() : 2048;
}

void VolumeView::detectGpuOnce()
{
    if (gpuDescribed() || !QOpenGLContext::currentContext())
        return;
    gpuDescribed() = true;
    setGpuProfile(detectGpuProfile());
}

// ---- upload

void VolumeView::uploadVolume(vtkImageData* source)
{
    const int level = processingLevel();
    if (maxTextureValue() <= 0) {
        // Asked once a context exists; until then the common limit holds.
        d->withContext([] {
            GLint value = 0;
            QOpenGLContext::currentContext()->functions()->glGetIntegerv(GL_MAX_3D_TEXTURE_SIZE, &value);
            if (value > 0)
                maxTextureValue() = value;
            detectGpuOnce();
        });
    }
    const int maxTexture = maxTextureSize();
    if (d->released) {
        d->mapper->SetInputData(d->volume.image);
        return;
    }
    vtkImageData* input = source;
    int dims[3] = {0, 0, 0};
    if (d->smoothUsGrain && d->volume.modality == "US")
        input = smoothedUltrasound(source);
    if (input)
        input->GetDimensions(dims);
    d->downsampleFactor = textureDownsampleFactor(dims[0], dims[1], dims[2], level, maxTexture);
    if (dims[2] > maxTexture)
        qWarning().noquote() << QStringLiteral("3D: %1 fatias passam do limite de textura 3D da placa (%2)")
                                    .arg(dims[2])
                                    .arg(maxTexture);
    const int interpolation = reconstructionInterpolation();

    vtkSmartPointer<vtkImageData> reduced;
    if (input && d->downsampleFactor > 1.0) {
        if (!legacyPerformanceMode())
            for (VolumeView* other : volumeViewRegistry())
                if (other != this && other->d->reducedImage && other->d->reducedSource == input &&
                    other->d->reducedSourceTime == input->GetMTime() &&
                    other->d->downsampleFactor == d->downsampleFactor &&
                    other->d->reducedInterpolation == interpolation) {
                    reduced = other->d->reducedImage;
                    break;
                }
        if (!reduced)
            reduced = reduceInPlane(input, interpolation, d->downsampleFactor);
        if (reduced.Get() == input)
            reduced = nullptr;
    }
    d->reducedImage = reduced;
    d->reducedSource = reduced ? input : nullptr;
    d->reducedSourceTime = reduced ? input->GetMTime() : 0;
    d->reducedInterpolation = interpolation;

    if (interpolation == 0)
        d->property->SetInterpolationTypeToNearest();
    else
        d->property->SetInterpolationTypeToLinear();
    vtkImageData* shown = reduced ? reduced.Get() : input;
    if (d->mapper->GetInput() != shown)
        d->plainFrameDone = false;
    d->mapper->SetInputData(shown);

    // More slices than one 3D texture holds: the ray caster draws the volume
    // in slabs along the slices rather than failing to allocate it.
    const int slabs = textureSlabCount(dims[2], maxTexture);
    if (slabs != d->textureSlabs || slabs > 1)
        if (auto* gl = vtkOpenGLGPUVolumeRayCastMapper::SafeDownCast(d->mapper->gpuRayCaster()))
            gl->SetPartitions(1, 1, static_cast<unsigned short>(std::clamp(slabs, 1, 65535)));
    d->textureSlabs = slabs;

    d->mapper->SetInteractiveUpdateRate(level == 0 ? 25 : 15);
    if (vtkRenderWindowInteractor* interactor = d->window->GetInteractor())
        interactor->SetDesiredUpdateRate(level == 0 ? 30 : 20);
    d->maxImageSampleDistance = standardSamplingFloor(level);
    if (level == 0)
        d->property->ShadeOff();
    // The smart mapper keeps a spacing-derived sample distance once it has
    // computed one; a new image needs its own.
    d->mapper->SetSampleDistance(d->cinematicSampleDistance);
    d->interactiveFactors = {};
    applySampling(true);
}

// ---- drawing

void VolumeView::render()
{
    // A hidden view draws when it is shown again; until the widget has its
    // context the render window ignores the call.
    if (d->renderHolds > 0)
        return;
    if (!isVisible()) {
        d->renderOnShow = true;
        return;
    }
    if (!openGlUsable())
        return;
    // Drawn once by the next paint, however many changes ask for it before.
    d->renderRequested = true;
    update();
}

void VolumeView::renderImmediately()
{
    if (d->renderHolds > 0 || !isVisible() || !openGlUsable()) {
        render();
        return;
    }
    d->renderRequested = false;
    drawFrame();
}

void VolumeView::drawFrame()
{
    vtkSmartPointer<vtkRenderPass> pass = d->renderer->GetPass();
    if (pass && !d->plainFrameDone && hasVolume() && d->volumeProp->GetVisibility() &&
        d->renderer->HasViewProp(d->volumeProp)) {
        d->renderer->SetPass(nullptr);
        d->window->Render();
        d->renderer->SetPass(pass);
    }
    d->window->Render();
}

bool VolumeView::openGlUsable() const
{
    if (d->glChecked || !isValid())
        return d->glUsable;
    d->glChecked = true;
    const QSurfaceFormat f = context() ? context()->format() : QSurfaceFormat();
    d->glUsable = context() && context()->isValid() &&
                  (f.majorVersion() > 3 || (f.majorVersion() == 3 && f.minorVersion() >= 2));
    if (!d->glUsable) {
        qWarning().noquote() << QStringLiteral("3D: OpenGL %1.%2 sem suporte ao 3D")
                                    .arg(f.majorVersion())
                                    .arg(f.minorVersion());
        auto* label = new QLabel(tr("O 3D precisa de OpenGL 3.2 ou mais novo, que esta máquina não oferece."),
                                 const_cast<VolumeView*>(this));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setStyleSheet(QStringLiteral("color: #e8e8e8; background: transparent;"));
        label->setGeometry(rect());
        label->show();
        d->glMessage = label;
    }
    return d->glUsable;
}

CineView::CineView(QWidget* parent) : QVTKOpenGLNativeWidget(parent)
{
    vtkNew<vtkGenericOpenGLRenderWindow> window;
    vtkNew<vtkRenderer> renderer;
    window->AddRenderer(renderer);
    setRenderWindow(window);
}

} // namespace qd::view
