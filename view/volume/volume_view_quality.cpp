// 3D view: render quality while interacting, the release of hidden views'
// frame memory and the GPU profile.
#include "view/volume/volume_view_p.h"

#include <QElapsedTimer>
#include <QHideEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSettings>
#include <QShowEvent>

#include <vtkGPUVolumeRayCastMapper.h>
#include <vtkRenderWindowInteractor.h>

#include <cmath>

namespace qd::view {
namespace {

int& fullQualitySetting()
{
    static int value = -1;
    return value;
}

int& releaseSetting()
{
    static int value = -1;
    return value;
}

bool& profileAttempted()
{
    static bool attempted = false;
    return attempted;
}

} // namespace

bool fullQualityWhileRotating()
{
    int& v = fullQualitySetting();
    if (v < 0)
        v = QSettings().value(QStringLiteral("3d/qualidadeCheiaAoGirar"), true).toBool() ? 1 : 0;
    return v == 1;
}

void setFullQualityWhileRotating(bool on)
{
    fullQualitySetting() = on ? 1 : 0;
    for (VolumeView* view : volumeViewRegistry()) {
        view->d->interactiveFactors = {};
        view->applySampling(false);
        view->d->renderRequested = true;
        view->update();
    }
}

bool releaseHiddenAllowed()
{
    int& v = releaseSetting();
    if (v < 0)
        v = QSettings().value(QStringLiteral("3d/liberarEscondidos"), false).toBool() ? 1 : 0;
    return v == 1 && !VolumeView::legacyPerformanceMode();
}

void setReleaseHidden(bool on)
{
    releaseSetting() = on ? 1 : 0;
    if (!on)
        for (VolumeView* view : volumeViewRegistry())
            if (view->d->releaseTimer)
                view->d->releaseTimer->stop();
}

int releaseHiddenViews(std::int64_t* bytes)
{
    std::int64_t total = 0;
    int count = 0;
    for (VolumeView* view : std::vector<VolumeView*>(volumeViewRegistry()))
        if (!view->isReleased() && view->canReleaseFrame()) {
            const std::int64_t b = view->frameMemoryBytes();
            if (view->releaseFrameMemory()) {
                total += b;
                ++count;
            }
        }
    if (bytes)
        *bytes = total;
    return count;
}

std::int64_t releasableBytes()
{
    std::int64_t total = 0;
    for (VolumeView* view : volumeViewRegistry())
        if (!view->isReleased() && view->canReleaseFrame())
            total += view->frameMemoryBytes();
    return total;
}

GpuProfile detectGpuProfile()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context)
        return {};
    QOpenGLFunctions* f = context->functions();
    const auto text = [f](GLenum name) {
        const auto* s = reinterpret_cast<const char*>(f->glGetString(name));
        return s ? QString::fromLatin1(s) : QString();
    };
    return classifyGpu(text(GL_VENDOR), text(GL_RENDERER));
}

GpuProfile gpuProfile()
{
    if (currentGpuProfile().tier == 0 && !profileAttempted()) {
        profileAttempted() = true;
        if (QOpenGLContext::currentContext()) {
            setGpuProfile(detectGpuProfile());
        } else {
            QOpenGLContext context;
            context.setFormat(QSurfaceFormat::defaultFormat());
            if (context.create()) {
                QOffscreenSurface surface;
                surface.setFormat(context.format());
                surface.create();
                if (surface.isValid() && context.makeCurrent(&surface)) {
                    setGpuProfile(detectGpuProfile());
                    context.doneCurrent();
                }
            }
        }
    }
    return currentGpuProfile();
}

bool VolumeView::interacting() const
{
    return d->interacting;
}

bool VolumeView::qualityBoost() const
{
    return d->qualityBoost;
}

double VolumeView::maxImageSampleDistance() const
{
    return d->maxImageSampleDistance;
}

QualityFactors VolumeView::interactiveFactors() const
{
    return d->interactiveFactors;
}

bool VolumeView::isReleased() const
{
    return d->released;
}

void VolumeView::applySampling(bool still)
{
    vtkGPUVolumeRayCastMapper* gpu = d->mapper->gpuRayCaster();
    if (!gpu)
        return;
    const GpuProfile profile = currentGpuProfile();
    const bool setting = fullQualityWhileRotating();
    if (!fullQualityAllowed(profile.tier, setting) ||
        d->mapper->GetLastUsedRenderMode() == vtkSmartVolumeMapper::RayCastRenderMode) {
        d->slowFrame = false;
        if (d->qualityBoost) {
            d->qualityBoost = false;
            d->mapper->AutoAdjustSampleDistancesOn();
            d->mapper->InteractiveAdjustSampleDistancesOn();
            gpu->SetImageSampleDistance(1.0f);
            gpu->SetMinimumImageSampleDistance(1.0f);
            gpu->SetMaximumImageSampleDistance(10.0f);
            gpu->LockSampleDistanceToInputSpacingOff();
            d->mapper->SetSampleDistance(d->cinematicSampleDistance);
        }
        return;
    }
    bool slow = false;
    if (!still) {
        const vtkRenderWindowInteractor* interactor = d->window->GetInteractor();
        slow = d->interacting ||
               (interactor && d->window->GetDesiredUpdateRate() >
                                  const_cast<vtkRenderWindowInteractor*>(interactor)->GetStillUpdateRate());
    }
    const InteractiveQuality q = interactiveQuality(
        {profile.tier, setting, slow, d->interactiveFactors.ray, d->interactiveFactors.image});
    d->slowFrame = slow;
    d->qualityBoost = true;
    d->mapper->InteractiveAdjustSampleDistancesOff();
    d->mapper->AutoAdjustSampleDistancesOff();
    gpu->SetAutoAdjustSampleDistances(q.autoAdjust ? 1 : 0);
    gpu->SetImageSampleDistance(static_cast<float>(q.imageStep));
    gpu->LockSampleDistanceToInputSpacingOff();
    double base = d->cinematicSampleDistance;
    if (base <= 0) {
        vtkImageData* input = uploadedImage();
        if (!input)
            return;
        double s[3];
        input->GetSpacing(s);
        base = (std::abs(s[0]) + std::abs(s[1]) + std::abs(s[2])) / 6.0;
    }
    if (base > 0)
        d->mapper->SetSampleDistance(static_cast<float>(base * q.rayStepFactor));
}

void VolumeView::setInteracting(bool on)
{
    d->interacting = on;
    applySampling(!on);
    vtkGPUVolumeRayCastMapper* gpu = d->mapper->gpuRayCaster();
    if (d->qualityBoost || !gpu)
        return;
    const int level = processingLevel();
    if (on) {
        d->maxImageSampleDistance = std::max(standardSamplingFloor(level), d->maxImageSampleDistance);
        gpu->SetMinimumImageSampleDistance(level == 0 ? 1.2f : 1.0f);
        gpu->SetMaximumImageSampleDistance(static_cast<float>(d->maxImageSampleDistance));
        gpu->SetLockSampleDistanceToInputSpacing(level != 0 ? 1 : 0);
    } else {
        gpu->SetMinimumImageSampleDistance(1.0f);
        gpu->SetMaximumImageSampleDistance(10.0f);
        gpu->LockSampleDistanceToInputSpacingOff();
    }
}

void VolumeView::adaptRenderQuality(std::int64_t elapsedMs)
{
    vtkGPUVolumeRayCastMapper* gpu = d->mapper->gpuRayCaster();
    if (!gpu)
        return;
    if (d->qualityBoost) {
        const QualityFactors f = adaptQualityFactors(d->interactiveFactors, static_cast<double>(elapsedMs));
        if (!(f == d->interactiveFactors)) {
            d->interactiveFactors = f;
            applySampling(false);
        }
        return;
    }
    const double next =
        adaptStandardMaximum(d->maxImageSampleDistance, elapsedMs, standardSamplingFloor(processingLevel()));
    if (next != d->maxImageSampleDistance) {
        d->maxImageSampleDistance = next;
        gpu->SetMaximumImageSampleDistance(static_cast<float>(next));
    }
}

bool VolumeView::canReleaseFrame() const
{
    if (legacyPerformanceMode() || !hasVolume() || isVisible())
        return false;
    const QWidget* top = window();
    return top && top != this && top->isVisible() && !top->testAttribute(Qt::WA_DontShowOnScreen);
}

std::int64_t VolumeView::frameMemoryBytes() const
{
    const auto heldElsewhere = [this](vtkImageData* image, auto member) {
        for (VolumeView* other : volumeViewRegistry())
            if (other != this && (other->d.get()->*member).Get() == image)
                return true;
        return false;
    };
    std::int64_t kib = 0;
    if (d->maskedImage && !heldElsewhere(d->maskedImage, &Private::maskedImage))
        kib += static_cast<std::int64_t>(d->maskedImage->GetActualMemorySize());
    if (d->reducedImage && !heldElsewhere(d->reducedImage, &Private::reducedImage))
        kib += static_cast<std::int64_t>(d->reducedImage->GetActualMemorySize());
    if (d->smoothedMasked)
        kib += static_cast<std::int64_t>(d->smoothedMasked->GetActualMemorySize());
    for (const auto& [key, entry] : d->usSmoothCache)
        if (entry.second)
            kib += static_cast<std::int64_t>(entry.second->GetActualMemorySize());
    vtkImageData* uploaded = d->reducedImage
                                 ? d->reducedImage.Get()
                                 : (d->maskedImage ? d->maskedImage.Get() : d->volume.image.Get());
    if (uploaded)
        kib += static_cast<std::int64_t>(uploaded->GetActualMemorySize());
    return kib * 1024;
}

bool VolumeView::releaseFrameMemory()
{
    if (d->released || !hasVolume())
        return false;
    if (d->releaseTimer)
        d->releaseTimer->stop();
    if (d->spinTimer)
        d->spinTimer->stop();
    d->withContext([this] { d->mapper->ReleaseGraphicsResources(d->window); });
    d->plainFrameDone = false;
    d->renderer->DrawOff();
    d->overlayRenderer->DrawOff();
    d->released = true;
    d->hideClock.markReleased();
    d->mapper->SetInputData(d->volume.image);
    d->maskedImage = nullptr;
    d->maskedKey = {};
    d->reducedImage = nullptr;
    d->reducedSource = nullptr;
    d->reducedSourceTime = 0;
    d->smoothedMasked = nullptr;
    d->usSmoothCache.clear();
    qInfo().noquote() << QStringLiteral("3D fora de vista: memória do quadro liberada");
    return true;
}

void VolumeView::restoreAfterRelease()
{
    if (!d->released)
        return;
    d->released = false;
    d->hideClock.clearHidden();
    d->renderer->DrawOn();
    d->overlayRenderer->DrawOn();
    const bool lookOn = d->cinematicActive;
    if (lookOn) {
        d->cinematic.enabled = false;
        applyCinematic();
    }
    try {
        assembleMaskedVolume();
    } catch (const std::exception&) {
        qWarning().noquote() << QStringLiteral("3D: faltou memória ao restaurar; volume sem máscaras");
        d->maskedImage = nullptr;
        d->maskedKey = {};
        uploadVolume(d->volume.image);
    }
    if (lookOn) {
        renderImmediately();
        d->cinematic.enabled = true;
        applyCinematic();
    }
    refreshOverlay();
    d->renderRequested = true;
    update();
    if (releaseHiddenAllowed() && canReleaseFrame()) {
        d->hideClock.markHidden(nowMs());
        if (d->releaseTimer)
            d->releaseTimer->start(3000);
    }
}

vtkRenderWindow* VolumeView::activeRenderWindow()
{
    restoreAfterRelease();
    return d->window;
}

void VolumeView::hideEvent(QHideEvent* event)
{
    QVTKOpenGLNativeWidget::hideEvent(event);
    if (event->spontaneous() || !releaseHiddenAllowed() || !canReleaseFrame())
        return;
    if (!d->releaseTimer) {
        d->releaseTimer = new QTimer(this);
        d->releaseTimer->setSingleShot(true);
        connect(d->releaseTimer, &QTimer::timeout, this, [this] {
            if (releaseHiddenAllowed() && canReleaseFrame() && d->hideClock.hiddenLongEnough(nowMs()))
                releaseFrameMemory();
        });
    }
    d->hideClock.markHidden(nowMs());
    d->releaseTimer->start(3050);
}

void VolumeView::showEvent(QShowEvent* event)
{
    if (d->releaseTimer)
        d->releaseTimer->stop();
    if (d->released)
        restoreAfterRelease();
    else
        d->hideClock.clearHidden();
    QVTKOpenGLNativeWidget::showEvent(event);
    if (!d->renderOnShow)
        return;
    // After the show has been handled, so that the widget's context exists.
    QTimer::singleShot(0, this, [this] {
        if (!d->renderOnShow || !isVisible())
            return;
        d->renderOnShow = false;
        refreshOverlay();
        render();
    });
}

void VolumeView::paintGL()
{
    restoreAfterRelease();
    detectGpuOnce();
    applySampling(false);
    if (d->renderRequested && openGlUsable()) {
        d->renderRequested = false;
        QElapsedTimer timer;
        timer.start();
        drawFrame();
        if (d->interacting || (d->qualityBoost && d->slowFrame))
            adaptRenderQuality(timer.elapsed());
    }
    QVTKOpenGLNativeWidget::paintGL();
}

} // namespace qd::view
