// 3D view: rendering presets, transfer points and the cinematic look.
#include "view/volume/volume_view_p.h"

#include <vtkColorTransferFunction.h>
#include <vtkGPUVolumeRayCastMapper.h>
#include <vtkPiecewiseFunction.h>
#include <vtkRenderStepsPass.h>
#include <vtkToneMappingPass.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qd::view {
namespace {

// A light position on the unit sphere around the focal point, in camera
// coordinates, from azimuth and elevation in degrees.
void placeLight(vtkLight* light, double azimuthDegrees, double elevationDegrees)
{
    const double az = azimuthDegrees * std::numbers::pi / 180.0;
    const double el = elevationDegrees * std::numbers::pi / 180.0;
    light->SetFocalPoint(0, 0, 0);
    light->SetPosition(std::sin(az) * std::cos(el), std::sin(el), std::cos(az) * std::cos(el));
}

vtkSmartPointer<vtkLight> cameraLight(double azimuthDegrees, double elevationDegrees)
{
    auto light = vtkSmartPointer<vtkLight>::New();
    light->SetLightTypeToCameraLight();
    placeLight(light, azimuthDegrees, elevationDegrees);
    return light;
}

} // namespace

int VolumeView::preset() const
{
    return d->presetIndex;
}

bool VolumeView::hasCustomTransfer() const
{
    return !d->customPoints.empty();
}

double VolumeView::transferShift() const
{
    return d->transferShift;
}

double VolumeView::transferScale() const
{
    return d->transferScale;
}

CinematicSettings VolumeView::cinematicSettings() const
{
    return d->cinematic;
}

CinematicSettings VolumeView::factoryCinematicSettings() const
{
    return factoryCinematicLook(d->presetIndex);
}

bool VolumeView::cinematicActive() const
{
    return d->cinematicActive;
}

bool VolumeView::cinematicByPreset() const
{
    return d->cinematicByPreset;
}

float VolumeView::cinematicSampleDistance() const
{
    return d->cinematicSampleDistance;
}

void VolumeView::setPreset(int index)
{
    if (hasVolume()) {
        if (d->volume.modality == "CT") {
            if (index >= kFirstFetalPreset)
                index = 7;
        } else if (index < kFirstFetalPreset) {
            index = 4;
        }
    }
    const int old = d->presetIndex;
    if (index != old) {
        d->transferShift = 0.0;
        d->transferScale = 1.0;
    }
    d->presetIndex = index;
    d->customPoints.clear();
    {
        // The look may change on the way; the new transfer draws once.
        RenderHold hold(d->renderHolds);
        const bool wantsLook = renderPreset(index).cinematic;
        const bool fetalNow = index >= kFirstFetalPreset;
        const bool fetalBefore = old >= kFirstFetalPreset;
        bool automaticOn = false;
        if (wantsLook && (!d->cinematic.enabled || (fetalNow != fetalBefore && d->cinematicByPreset))) {
            // A look switched on by a preset goes off again with the next
            // plain preset; one the user chose stays.
            CinematicSettings look = d->cinematic;
            if (fetalNow)
                look = cinematicLook(CinematicLook::Fetal);
            else if (fetalBefore && d->cinematicByPreset)
                look = cinematicLook(CinematicLook::Default);
            look.enabled = true;
            setCineLook(look);
            d->cinematicByPreset = true;
            automaticOn = true;
        }
        if (!automaticOn && !wantsLook && d->cinematic.enabled && d->cinematicByPreset) {
            CinematicSettings look = fetalBefore ? cinematicLook(CinematicLook::Default) : d->cinematic;
            look.enabled = false;
            setCineLook(look);
        }
        if ((index == 6 || index == 10) && d->cinematicByPreset) {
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
    if (!d->customPoints.empty())
        return d->customPoints;
    if (!hasVolume())
        return {};
    TransferContext context;
    context.scalarMin = d->scalarMin;
    context.scalarMax = d->scalarMax;
    context.windowCenter = d->volume.windowCenter;
    context.windowWidth = d->volume.windowWidth;
    context.shift = d->transferShift;
    context.scale = d->transferScale;
    return presetTransferPoints(renderPreset(d->presetIndex), context);
}

void VolumeView::setTransferPoints(const std::vector<TransferPoint>& points)
{
    d->customPoints = sortedTransferPoints(points);
    rebuildTransfer();
}

void VolumeView::adjustTransfer(double delta, double factor)
{
    const RenderPreset& preset = renderPreset(d->presetIndex);
    double unit = d->volume.windowWidth / 400.0;
    if (preset.relative)
        unit = (d->scalarMax - d->scalarMin) / 400.0;
    else if (!preset.mip && d->volume.modality == "CT")
        unit = 1.0;
    if (d->customPoints.empty()) {
        d->transferShift += delta * unit;
        d->transferScale = std::clamp(d->transferScale * factor, 0.05, 20.0);
    } else {
        double mean = 0.0;
        for (const TransferPoint& p : d->customPoints)
            mean += p.value;
        mean /= static_cast<double>(d->customPoints.size());
        for (TransferPoint& p : d->customPoints)
            p.value = (p.value - mean) * factor + mean + delta * unit;
    }
    rebuildTransfer();
}

void VolumeView::setTransferWindow(double shift, double scale)
{
    d->transferShift = shift;
    d->transferScale = std::clamp(scale, 0.05, 20.0);
    rebuildTransfer();
}

void VolumeView::rebuildTransfer()
{
    if (!hasVolume())
        return;
    const RenderPreset& preset = renderPreset(d->presetIndex);
    const bool custom = !d->customPoints.empty();
    std::vector<TransferPoint> points = effectiveTransferPoints();
    const double opacity = d->aiScene ? d->aiScene->volumeOpacity() : 1.0;
    points =
        fadeTransferPoints(std::move(points), opacity,
                           d->volume.modality == "CT" ? 280.0 : -std::numeric_limits<double>::infinity());
    // Removed voxels stay removed whatever the transfer does.
    if (d->maskedImage)
        points = floorOpacityAtFill(points, d->maskFill);
    auto colour = vtkSmartPointer<vtkColorTransferFunction>::New();
    auto opacities = vtkSmartPointer<vtkPiecewiseFunction>::New();
    for (const TransferPoint& p : points) {
        colour->AddRGBPoint(p.value, p.red, p.green, p.blue);
        opacities->AddPoint(p.value, p.opacity);
    }

    const bool shouldBeActive = d->cinematic.enabled && !(preset.mip && !custom);
    if (d->cinematic.enabled && shouldBeActive != d->cinematicActive) {
        applyCinematic();
        emit cinematicChanged();
    }

    d->property->SetColor(0, colour);
    d->property->SetScalarOpacity(0, opacities);
    d->property->SetShade(0, preset.shade && processingLevel() != 0 ? 1 : 0);
    if (preset.silhouette && !custom) {
        const double r = std::max(d->scalarMax - d->scalarMin, 1.0);
        auto gradient = vtkSmartPointer<vtkPiecewiseFunction>::New();
        gradient->AddPoint(0, 0);
        gradient->AddPoint(0.01 * r, 0.05);
        gradient->AddPoint(0.12 * r, 1);
        d->property->SetGradientOpacity(0, gradient);
        d->property->SetDisableGradientOpacity(0, 0);
    } else {
        d->property->SetDisableGradientOpacity(0, 1);
    }
    if (preset.mip && !custom)
        d->mapper->SetBlendModeToMaximumIntensity();
    else
        d->mapper->SetBlendModeToComposite();
    refreshOverlay();
    if (!d->dragging)
        render();
    emit transferChanged();
}

void VolumeView::setCineLook(const CinematicSettings& look)
{
    d->cinematic = look;
    d->cinematicByPreset = false;
    applyCinematic();
    refreshOverlay();
    render();
    emit cinematicChanged();
}

void VolumeView::applyCinematic()
{
    const RenderPreset& preset = renderPreset(d->presetIndex);
    d->cinematicActive = d->cinematic.enabled && !(preset.mip && d->customPoints.empty());
    d->renderer->RemoveAllLights();
    d->keyLight = nullptr;
    d->fillLight = nullptr;
    vtkGPUVolumeRayCastMapper* gpu = d->mapper->gpuRayCaster();

    if (!d->cinematicActive) {
        if (gpu)
            gpu->SetUseJittering(0);
        d->cinematicSampleDistance = -1.0f;
        d->mapper->SetSampleDistance(-1.0f);
        d->property->SetAmbient(0, 0.2);
        d->property->SetDiffuse(0, 0.9);
        d->property->SetSpecular(0, 0.25);
        d->property->SetSpecularPower(0, 20);
        d->renderer->AutomaticLightCreationOn();
        if (d->renderer->GetPass()) {
            d->withContext([this] { d->toneMapping->ReleaseGraphicsResources(d->window); });
            d->renderer->SetPass(nullptr);
        }
        d->renderer->SetUseFXAA(false);
        d->renderer->GradientBackgroundOff();
        d->renderer->SetBackground(0, 0, 0);
        applySampling(true);
        return;
    }

    // VTK 9.1's ray caster has no volumetric scattering, global illumination
    // reach or scattering anisotropy: shadows, reach and scattering are kept
    // in the record (clamped when a mapper that has them applies it) and
    // draw nothing here. Jittering softens the sampling pattern; normals
    // from opacity do not exist in this mapper either.
    if (gpu)
        gpu->SetUseJittering(1);
    if (hasVolume()) {
        double s[3] = {1, 1, 1};
        d->volume.image->GetSpacing(s);
        const double f = d->downsampleFactor;
        const double u = d->cinematic.quality < 1 ? 0.7 : (d->cinematic.quality == 1 ? 0.4 : 0.25);
        d->cinematicSampleDistance = static_cast<float>(
            std::max(0.1, std::min({std::abs(s[2]), std::abs(s[0]) * f, std::abs(s[1]) * f}) * u));
        d->mapper->SetSampleDistance(d->cinematicSampleDistance);
    }
    applySampling(true);
    d->property->ShadeOn(0);
    d->property->SetAmbient(0, std::clamp(d->cinematic.ambient, 0.0, 1.0));
    d->property->SetDiffuse(0, 1.0);
    d->property->SetSpecular(0, std::clamp(d->cinematic.specular, 0.0, 1.0));
    d->property->SetSpecularPower(0, std::clamp(d->cinematic.gloss, 2.0, 128.0));

    d->renderer->AutomaticLightCreationOff();
    const double intensity = std::clamp(d->cinematic.intensity, 0.1, 3.0);
    const double warmth = std::clamp(d->cinematic.warmth, -1.0, 1.0);
    d->keyLight = cameraLight(d->cinematic.lightAzimuth, d->cinematic.lightElevation);
    if (warmth >= 0)
        d->keyLight->SetColor(1.0, 1.0 - 0.12 * warmth, 1.0 - 0.32 * warmth);
    else
        d->keyLight->SetColor(1.0 + 0.25 * warmth, 1.0 + 0.04 * warmth, 1.0);
    d->keyLight->SetIntensity(intensity);
    d->renderer->AddLight(d->keyLight);
    if (d->cinematic.fill > 0.01) {
        d->fillLight = cameraLight(d->cinematic.lightAzimuth + 180.0, -0.5 * d->cinematic.lightElevation);
        d->fillLight->SetColor(0.92, 0.95, 1.0);
        d->fillLight->SetIntensity(std::clamp(d->cinematic.fill, 0.0, 1.0) * intensity * 0.6);
        d->renderer->AddLight(d->fillLight);
    }

    if (d->cinematic.toneMapping) {
        if (!d->toneMapping) {
            auto steps = vtkSmartPointer<vtkRenderStepsPass>::New();
            auto pass = vtkSmartPointer<vtkToneMappingPass>::New();
            pass->SetToneMappingType(vtkToneMappingPass::GenericFilmic);
            pass->SetGenericFilmicDefaultPresets();
            pass->SetDelegatePass(steps);
            d->toneMapping = pass;
        }
        vtkToneMappingPass::SafeDownCast(d->toneMapping)
            ->SetExposure(static_cast<float>(std::clamp(d->cinematic.exposure, 0.2, 4.0)));
        d->renderer->SetPass(d->toneMapping);
    } else if (d->renderer->GetPass()) {
        d->withContext([this] { d->toneMapping->ReleaseGraphicsResources(d->window); });
        d->renderer->SetPass(nullptr);
    }
    // Anti-aliasing smooths the silhouettes the look sharpens.
    d->renderer->SetUseFXAA(true);

    const QString bg = d->cinematic.background.toLower();
    if (bg.startsWith(QLatin1String("pre")) || bg == QLatin1String("black")) {
        d->renderer->GradientBackgroundOff();
        d->renderer->SetBackground(0, 0, 0);
        return;
    }
    d->renderer->GradientBackgroundOn();
    if (bg.startsWith(QLatin1String("cla")) || bg == QLatin1String("white")) {
        d->renderer->SetBackground(0.8, 0.82, 0.85);
        d->renderer->SetBackground2(0.97, 0.97, 0.98);
    } else if (bg.startsWith(QLatin1String("for"))) {
        d->renderer->SetBackground(0, 0, 0.01);
        d->renderer->SetBackground2(0.03, 0.07, 0.13);
    } else {
        d->renderer->SetBackground(0.015, 0.015, 0.02);
        d->renderer->SetBackground2(0.16, 0.17, 0.19);
    }
}

void VolumeView::moveLight(double dAzimuth, double dElevation)
{
    double az = d->cinematic.lightAzimuth + dAzimuth;
    while (az > 180.0)
        az -= 360.0;
    while (az < -180.0)
        az += 360.0;
    d->cinematic.lightAzimuth = az;
    d->cinematic.lightElevation = std::clamp(d->cinematic.lightElevation + dElevation, -85.0, 85.0);
    if (d->keyLight && d->cinematicActive) {
        placeLight(d->keyLight, d->cinematic.lightAzimuth, d->cinematic.lightElevation);
        if (d->fillLight)
            placeLight(d->fillLight, d->cinematic.lightAzimuth + 180.0, -0.5 * d->cinematic.lightElevation);
        if (!d->dragging)
            render();
    }
    emit cinematicChanged();
}

} // namespace qd::view
