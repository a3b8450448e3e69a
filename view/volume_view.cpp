// 3D volume view: the VTK pipeline, showing and clearing a volume, presets,
// transfer points and the cinematic look; and the cinematic view's shell.
#include "view/volume_view.h"

#include "view/overlay/overlay_events.h"
#include "view/volume/volume_interactor_style.h"
#include "view/volume/volume_mapper.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QShowEvent>
#include <QTimer>

#include <vtkAutoInit.h>
#include <vtkCamera.h>
#include <vtkColorTransferFunction.h>
#include <vtkFixedPointVolumeRayCastMapper.h>
#include <vtkGPUVolumeRayCastMapper.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkLight.h>
#include <vtkMatrix4x4.h>
#include <vtkPiecewiseFunction.h>
#include <vtkRenderStepsPass.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkToneMappingPass.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

#include <algorithm>
#include <cmath>
#include <numbers>

// The volume mappers are abstract until their OpenGL implementations register
// themselves; every program that links this view gets them this way.
VTK_MODULE_INIT(vtkRenderingOpenGL2);
VTK_MODULE_INIT(vtkRenderingVolumeOpenGL2);

namespace qd::view {
namespace {

// The software ray caster spreads over every core by default; the 3D view
// shares the machine with loaders and the slice views.
constexpr int kMaxVolumeThreads = 4;

void attachRenderer(QVTKOpenGLNativeWidget* w)
{
    vtkNew<vtkGenericOpenGLRenderWindow> window;
    vtkNew<vtkRenderer> renderer;
    window->AddRenderer(renderer);
    w->setRenderWindow(window);
}

// A light position on the unit sphere around the focal point, in camera
// coordinates, from azimuth and elevation in degrees.
std::array<double, 3> lightPosition(double azimuthDegrees, double elevationDegrees)
{
    const double az = azimuthDegrees * std::numbers::pi / 180.0;
    const double el = elevationDegrees * std::numbers::pi / 180.0;
    return {std::sin(az) * std::cos(el), std::sin(el), std::cos(az) * std::cos(el)};
}

vtkSmartPointer<vtkLight> cameraLight(double azimuthDegrees, double elevationDegrees)
{
    auto light = vtkSmartPointer<vtkLight>::New();
    light->SetLightTypeToCameraLight();
    light->SetFocalPoint(0, 0, 0);
    const auto p = lightPosition(azimuthDegrees, elevationDegrees);
    light->SetPosition(p[0], p[1], p[2]);
    return light;
}

// The patient orientation of the volume: columns row direction, minus column
// direction (voxel rows run upwards) and slice normal.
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

} // namespace

// Holds the renders of a change made of several steps; the outermost hold
// leaves the drawing to the step that ends the change.
class VolumeView::RenderHold
{
public:
    explicit RenderHold(VolumeView* view) : view_(view) { ++view_->renderHolds_; }
    ~RenderHold() { --view_->renderHolds_; }
    RenderHold(const RenderHold&) = delete;
    RenderHold& operator=(const RenderHold&) = delete;

private:
    VolumeView* view_;
};

quint64& volumeDrawCounter()
{
    static quint64 counter = 0;
    return counter;
}

VolumeView::VolumeView(QWidget* parent) : QVTKOpenGLNativeWidget(parent)
{
    window_ = vtkSmartPointer<vtkGenericOpenGLRenderWindow>::New();
    setRenderWindow(window_);
    setFocusPolicy(Qt::StrongFocus);

    renderer_ = vtkSmartPointer<vtkRenderer>::New();
    renderer_->SetBackground(0, 0, 0);
    window_->AddRenderer(renderer_);
    // Whatever the 3D view writes over its picture follows presentation mode
    // and the overlay layout at once.
    connect(overlayEvents(), &OverlayEvents::presentationModeChanged, this, [this] { render(); });
    connect(overlayEvents(), &OverlayEvents::overlayLayoutChanged, this, [this] { render(); });
    overlayRenderer_ = vtkSmartPointer<vtkRenderer>::New();
    window_->SetNumberOfLayers(2);
    overlayRenderer_->SetLayer(1);
    overlayRenderer_->InteractiveOff();
    overlayRenderer_->SetActiveCamera(renderer_->GetActiveCamera());
    window_->AddRenderer(overlayRenderer_);

    mapper_ = vtkSmartPointer<QdVolumeMapper>::New();
    mapper_->SetBlendModeToComposite();
    mapper_->AutoAdjustSampleDistancesOn();
    mapper_->SetInteractiveUpdateRate(15);
    if (vtkFixedPointVolumeRayCastMapper* caster = mapper_->softwareRayCaster())
        caster->SetNumberOfThreads(std::clamp(caster->GetNumberOfThreads(), 1, kMaxVolumeThreads));
    volumeProp_ = vtkSmartPointer<vtkVolume>::New();
    volumeProp_->SetMapper(mapper_);
    property_ = vtkSmartPointer<vtkVolumeProperty>::New();
    property_->SetInterpolationTypeToLinear();
    property_->SetAmbient(0, 0.2);
    property_->SetDiffuse(0, 0.9);
    property_->SetSpecular(0, 0.25);
    property_->SetSpecularPower(0, 20);
    volumeProp_->SetProperty(property_);

    style_ = vtkSmartPointer<VolumeInteractorStyle>::New();
    style_->view = this;
    if (vtkRenderWindowInteractor* interactor = window_->GetInteractor()) {
        interactor->SetInteractorStyle(style_);
        interactor->SetDesiredUpdateRate(30);
    }
}

VolumeView::~VolumeView()
{
    style_->view = nullptr;
}

vtkRenderer* VolumeView::mainRenderer() const
{
    return renderer_;
}

QdVolumeMapper* VolumeView::volumeMapper() const
{
    return mapper_;
}

vtkVolume* VolumeView::volumeProp() const
{
    return volumeProp_;
}

bool VolumeView::setVolume(const qd::dicom::Volume& volume, const QString& name)
{
    if (volume.image.Get() != volume_.image.Get())
        cancelPendingMeasure();
    if (!volume.image || volume.image->GetNumberOfPoints() <= 0) {
        clear();
        return false;
    }
    volume_ = volume;
    seriesName_ = name;
    customPoints_.clear();
    {
        // One frame for the whole change.
        RenderHold hold(this);
        double range[2] = {0.0, 255.0};
        volume_.image->GetScalarRange(range);
        scalarMin_ = range[0];
        scalarMax_ = range[1] > range[0] ? range[1] : range[0] + 1.0;

        mapper_->SetInputData(volume_.image);
        volumeProp_->SetUserMatrix(orientationMatrix(volume_));
        if (!renderer_->HasViewProp(volumeProp_))
            renderer_->AddVolume(volumeProp_);
        transferShift_ = 0.0;
        transferScale_ = 1.0;
        if (cinematic_.enabled)
            applyCinematic();

        usNot3D_ = ultrasoundNot3D(volume_);
        int start = 4;
        if (volume_.modality == "CT")
            start = 0;
        else if (volume_.modality == "US" && !usNot3D_)
            start = kFirstFetalPreset;
        setPreset(start);
        volumeProp_->VisibilityOn();
        standardAnteriorView();
    }
    render();
    return true;
}

void VolumeView::clear()
{
    mapper_->SetInputData(static_cast<vtkImageData*>(nullptr));
    renderer_->RemoveVolume(volumeProp_);
    volume_ = {};
    seriesName_.clear();
    render();
}

void VolumeView::setTool(int tool)
{
    if (tool != tool_ && measureInProgress())
        cancelPendingMeasure();
    tool_ = tool;
}

void VolumeView::setScissors(bool on)
{
    if (on == scissors_)
        return;
    scissors_ = on;
    render();
    emit scissorsToggled(on);
}

void VolumeView::cancelPendingMeasure()
{
    if (pendingMeasurePoints_.empty())
        return;
    pendingMeasurePoints_.clear();
    render();
}

void VolumeView::setPreset(int index)
{
    if (hasVolume()) {
        if (volume_.modality == "CT") {
            if (index >= kFirstFetalPreset)
                index = 7;
        } else if (index < kFirstFetalPreset) {
            index = 4;
        }
    }
    const int old = presetIndex_;
    if (index != old) {
        transferShift_ = 0.0;
        transferScale_ = 1.0;
    }
    presetIndex_ = index;
    customPoints_.clear();
    {
        // The look may change on the way; the new transfer draws once.
        RenderHold hold(this);
        const bool wantsLook = renderPreset(index).cinematic;
        const bool fetalNow = index >= kFirstFetalPreset;
        const bool fetalBefore = old >= kFirstFetalPreset;
        if (wantsLook && (!cinematic_.enabled || (fetalNow != fetalBefore && cinematicByPreset_))) {
            // A look switched on by a preset goes off again with the next plain
            // preset; one the user chose stays.
            CinematicSettings look = cinematic_;
            if (fetalNow)
                look = cinematicLook(CinematicLook::Fetal);
            else if (fetalBefore && cinematicByPreset_)
                look = cinematicLook(CinematicLook::Default);
            look.enabled = true;
            setCineLook(look);
            cinematicByPreset_ = true;
        } else if (!wantsLook && cinematic_.enabled && cinematicByPreset_) {
            CinematicSettings look = fetalBefore ? cinematicLook(CinematicLook::Default) : cinematic_;
            look.enabled = false;
            setCineLook(look);
        }
        if ((index == 6 || index == 10) && cinematicByPreset_) {
            CinematicSettings look = cinematicLook(CinematicLook::Vascular);
            look.enabled = true;
            setCineLook(look);
        }
    }
    if (hasVolume())
        rebuildTransfer();
    else
        render();
}

std::vector<TransferPoint> VolumeView::effectiveTransferPoints() const
{
    if (!customPoints_.empty())
        return customPoints_;
    if (!hasVolume())
        return {};
    TransferContext context;
    context.scalarMin = scalarMin_;
    context.scalarMax = scalarMax_;
    context.windowCenter = volume_.windowCenter;
    context.windowWidth = volume_.windowWidth;
    context.shift = transferShift_;
    context.scale = transferScale_;
    return presetTransferPoints(renderPreset(presetIndex_), context);
}

void VolumeView::setTransferPoints(const std::vector<TransferPoint>& points)
{
    customPoints_ = sortedTransferPoints(points);
    rebuildTransfer();
}

void VolumeView::adjustTransfer(double delta, double factor)
{
    const RenderPreset& preset = renderPreset(presetIndex_);
    double unit = volume_.windowWidth / 400.0;
    if (preset.relative)
        unit = (scalarMax_ - scalarMin_) / 400.0;
    else if (!preset.mip && volume_.modality == "CT")
        unit = 1.0;
    if (customPoints_.empty()) {
        transferShift_ += delta * unit;
        transferScale_ = std::clamp(transferScale_ * factor, 0.05, 20.0);
    } else {
        double mean = 0.0;
        for (const TransferPoint& p : customPoints_)
            mean += p.value;
        mean /= static_cast<double>(customPoints_.size());
        for (TransferPoint& p : customPoints_)
            p.value = (p.value - mean) * factor + mean + delta * unit;
    }
    rebuildTransfer();
}

void VolumeView::rebuildTransfer()
{
    if (!hasVolume())
        return;
    const RenderPreset& preset = renderPreset(presetIndex_);
    const bool custom = !customPoints_.empty();
    auto colour = vtkSmartPointer<vtkColorTransferFunction>::New();
    auto opacity = vtkSmartPointer<vtkPiecewiseFunction>::New();
    for (const TransferPoint& p : effectiveTransferPoints()) {
        colour->AddRGBPoint(p.value, p.red, p.green, p.blue);
        opacity->AddPoint(p.value, p.opacity);
    }

    const bool shouldBeActive = cinematic_.enabled && !(preset.mip && !custom);
    if (cinematic_.enabled && shouldBeActive != cinematicActive_) {
        applyCinematic();
        emit cinematicChanged();
    }

    property_->SetColor(0, colour);
    property_->SetScalarOpacity(0, opacity);
    property_->SetShade(0, preset.shade ? 1 : 0);
    if (preset.silhouette && !custom) {
        const double r = std::max(scalarMax_ - scalarMin_, 1.0);
        auto gradient = vtkSmartPointer<vtkPiecewiseFunction>::New();
        gradient->AddPoint(0, 0);
        gradient->AddPoint(0.01 * r, 0.05);
        gradient->AddPoint(0.12 * r, 1);
        property_->SetGradientOpacity(0, gradient);
        property_->SetDisableGradientOpacity(0, 0);
    } else {
        property_->SetDisableGradientOpacity(0, 1);
    }
    if (preset.mip && !custom)
        mapper_->SetBlendModeToMaximumIntensity();
    else
        mapper_->SetBlendModeToComposite();
    render();
    emit transferChanged();
}

void VolumeView::setCineLook(const CinematicSettings& look)
{
    cinematic_ = look;
    cinematicByPreset_ = false;
    applyCinematic();
    render();
    emit cinematicChanged();
}

void VolumeView::applyCinematic()
{
    const RenderPreset& preset = renderPreset(presetIndex_);
    cinematicActive_ = cinematic_.enabled && !(preset.mip && customPoints_.empty());
    renderer_->RemoveAllLights();
    keyLight_ = nullptr;
    fillLight_ = nullptr;
    vtkGPUVolumeRayCastMapper* gpu = mapper_->gpuRayCaster();

    if (!cinematicActive_) {
        if (gpu)
            gpu->SetUseJittering(0);
        cinematicSampleDistance_ = -1.0f;
        mapper_->SetSampleDistance(-1.0f);
        property_->SetAmbient(0, 0.2);
        property_->SetDiffuse(0, 0.9);
        property_->SetSpecular(0, 0.25);
        property_->SetSpecularPower(0, 20);
        renderer_->AutomaticLightCreationOn();
        renderer_->SetPass(nullptr);
        renderer_->SetUseFXAA(false);
        renderer_->GradientBackgroundOff();
        renderer_->SetBackground(0, 0, 0);
        return;
    }

    // This VTK's ray caster has no volumetric scattering or global
    // illumination: shadows, reach and scattering stay in the record for the
    // renderers that have them.
    if (gpu)
        gpu->SetUseJittering(1);
    if (hasVolume()) {
        double s[3] = {1, 1, 1};
        volume_.image->GetSpacing(s);
        const double u = cinematic_.quality < 1 ? 0.7 : (cinematic_.quality == 1 ? 0.4 : 0.25);
        cinematicSampleDistance_ = static_cast<float>(std::max(0.1, std::min({s[2], s[0], s[1]}) * u));
        mapper_->SetSampleDistance(cinematicSampleDistance_);
    }
    property_->ShadeOn(0);
    property_->SetAmbient(0, std::clamp(cinematic_.ambient, 0.0, 1.0));
    property_->SetDiffuse(0, 1.0);
    property_->SetSpecular(0, std::clamp(cinematic_.specular, 0.0, 1.0));
    property_->SetSpecularPower(0, std::clamp(cinematic_.gloss, 2.0, 128.0));

    renderer_->AutomaticLightCreationOff();
    const double intensity = std::clamp(cinematic_.intensity, 0.1, 3.0);
    const double warmth = std::clamp(cinematic_.warmth, -1.0, 1.0);
    keyLight_ = cameraLight(cinematic_.lightAzimuth, cinematic_.lightElevation);
    if (warmth >= 0)
        keyLight_->SetColor(1.0, 1.0 - 0.12 * warmth, 1.0 - 0.32 * warmth);
    else
        keyLight_->SetColor(1.0 + 0.25 * warmth, 1.0 + 0.04 * warmth, 1.0);
    keyLight_->SetIntensity(intensity);
    renderer_->AddLight(keyLight_);
    if (cinematic_.fill > 0.01) {
        fillLight_ = cameraLight(cinematic_.lightAzimuth + 180.0, -0.5 * cinematic_.lightElevation);
        fillLight_->SetColor(0.92, 0.95, 1.0);
        fillLight_->SetIntensity(std::clamp(cinematic_.fill, 0.0, 1.0) * intensity * 0.6);
        renderer_->AddLight(fillLight_);
    }

    if (cinematic_.toneMapping) {
        auto steps = vtkSmartPointer<vtkRenderStepsPass>::New();
        auto toneMapping = vtkSmartPointer<vtkToneMappingPass>::New();
        toneMapping->SetToneMappingType(vtkToneMappingPass::GenericFilmic);
        toneMapping->SetGenericFilmicDefaultPresets();
        toneMapping->SetDelegatePass(steps);
        toneMapping->SetExposure(static_cast<float>(std::clamp(cinematic_.exposure, 0.2, 4.0)));
        renderer_->SetPass(toneMapping);
    } else {
        renderer_->SetPass(nullptr);
    }
    renderer_->SetUseFXAA(true);

    const QString bg = cinematic_.background.toLower();
    if (bg.startsWith(QLatin1String("pre")) || bg == QLatin1String("black")) {
        renderer_->GradientBackgroundOff();
        renderer_->SetBackground(0, 0, 0);
        return;
    }
    renderer_->GradientBackgroundOn();
    if (bg.startsWith(QLatin1String("cla")) || bg == QLatin1String("white")) {
        renderer_->SetBackground(0.8, 0.82, 0.85);
        renderer_->SetBackground2(0.97, 0.97, 0.98);
    } else if (bg.startsWith(QLatin1String("for"))) {
        renderer_->SetBackground(0, 0, 0.01);
        renderer_->SetBackground2(0.03, 0.07, 0.13);
    } else {
        renderer_->SetBackground(0.015, 0.015, 0.02);
        renderer_->SetBackground2(0.16, 0.17, 0.19);
    }
}

void VolumeView::standardAnteriorView()
{
    vtkCamera* camera = renderer_->GetActiveCamera();
    camera->SetFocalPoint(0, 0, 0);
    camera->SetPosition(0, -1, 0);
    camera->SetViewUp(0, 0, 1);
    renderer_->ResetCamera();
    camera->Zoom(1.3);
    renderer_->ResetCameraClippingRange();
    render();
}

void VolumeView::render()
{
    // A hidden view draws when it is shown again; until the widget has its
    // context the render window ignores the call.
    if (renderHolds_ > 0)
        return;
    if (isVisible())
        window_->Render();
    else
        renderOnShow_ = true;
}

void VolumeView::showEvent(QShowEvent* event)
{
    QVTKOpenGLNativeWidget::showEvent(event);
    if (!renderOnShow_)
        return;
    // After the show has been handled, so that the widget's context exists.
    QTimer::singleShot(0, this, [this] {
        if (!renderOnShow_ || !isVisible())
            return;
        renderOnShow_ = false;
        window_->Render();
    });
}

void VolumeView::mousePressEvent(QMouseEvent* event)
{
    emit activated();
    QVTKOpenGLNativeWidget::mousePressEvent(event);
}

void VolumeView::focusInEvent(QFocusEvent* event)
{
    emit activated();
    QVTKOpenGLNativeWidget::focusInEvent(event);
}

void VolumeView::paintGL()
{
    QVTKOpenGLNativeWidget::paintGL();
    ++volumeDrawCounter();
}

CineView::CineView(QWidget* parent) : QVTKOpenGLNativeWidget(parent)
{
    attachRenderer(this);
}

} // namespace qd::view
