// The private state of the 3D volume view, shared by its source files.
#pragma once

#include "view/volume/ai_scene.h"
#include "view/volume/volume_interactor_style.h"
#include "view/volume/volume_mapper.h"
#include "view/volume_view.h"

#include <QPointer>
#include <QString>
#include <QTimer>

#include <vtkActor.h>
#include <vtkActor2D.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkLight.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkRenderPass.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkTextActor.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>
#include <vtkWeakPointer.h>

#include <array>
#include <map>
#include <utility>
#include <vector>

class QLabel;

namespace qd::view {

struct VolumeView::Private
{
    explicit Private(VolumeView* view) : q(view) {}

    VolumeView* q;

    // Pipeline.
    vtkSmartPointer<vtkGenericOpenGLRenderWindow> window;
    vtkSmartPointer<vtkRenderer> renderer;
    vtkSmartPointer<vtkRenderer> overlayRenderer; // pins, measurements, tubes over the volume
    vtkSmartPointer<QdVolumeMapper> mapper;
    vtkSmartPointer<vtkVolume> volumeProp;
    vtkSmartPointer<vtkVolumeProperty> property;
    std::array<vtkSmartPointer<vtkTextActor>, 4> cornerTexts;
    std::array<QString, 4> cornerStrings;
    vtkSmartPointer<vtkPoints> lassoPoints2D;
    vtkSmartPointer<vtkPolyData> lassoPolyData;
    vtkSmartPointer<vtkActor2D> lassoActor;
    vtkSmartPointer<VolumeInteractorStyle> style;
    AiScene* aiScene = nullptr;

    // Corner text layout cache.
    double layoutPixelRatio = 0.0;
    double layoutDpi = 0.0;
    int layoutFontSerial = -1;
    double layoutFontSize = 0.0;
    int layoutWidth = -1;
    int layoutHeight = -1;

    // Volume and geometry.
    qd::dicom::Volume volume;
    QString seriesName;
    int phaseIndex = 0;
    double scalarMin = 0.0;
    double scalarMax = 255.0;
    bool usNot3D = false;
    ClipPlane clipPlane;
    std::vector<vtkSmartPointer<vtkActor>> tubeActors;

    // Preset, transfer and look.
    int presetIndex = 0;
    double transferShift = 0.0;
    double transferScale = 1.0;
    std::vector<TransferPoint> customPoints;
    CinematicSettings cinematic;
    bool cinematicActive = false;
    bool cinematicByPreset = false;
    float cinematicSampleDistance = -1.0f;
    vtkSmartPointer<vtkLight> keyLight;
    vtkSmartPointer<vtkLight> fillLight;
    // One tone-mapping pass for the life of the view: a pass dropped with
    // its framebuffer still allocated is an OpenGL leak.
    vtkSmartPointer<vtkRenderPass> toneMapping;
    // VTK 9.1's ray caster draws nothing through the tone-mapping pass until
    // it has drawn its input once without a pass: set after such a frame,
    // cleared by every new input and every release of graphics resources.
    bool plainFrameDone = false;

    // Upload.
    vtkSmartPointer<vtkImageData> reducedImage;
    const void* reducedSource = nullptr;
    vtkMTimeType reducedSourceTime = 0;
    int reducedInterpolation = -1;
    double downsampleFactor = 1.0;
    int textureSlabs = 1;
    double maxImageSampleDistance = 2.0;
    QualityFactors interactiveFactors;

    // Masks.
    vtkSmartPointer<vtkImageData> labelMask;
    vtkSmartPointer<vtkImageData> maskedImage;
    MaskedKey maskedKey;
    double maskFill = 0.0;
    std::map<const void*, std::pair<vtkMTimeType, vtkSmartPointer<vtkImageData>>> usSmoothCache;
    vtkSmartPointer<vtkImageData> smoothedMasked;
    bool smoothUsGrain = true;

    // Cuts.
    bool scissors = false;
    bool keepInsideDefault = false;
    bool lassoOpen = false;
    std::vector<std::array<double, 2>> lassoPoints;
    vtkSmartPointer<vtkImageData> cutMask;
    std::vector<VolumeCut> cuts;
    std::size_t appliedCutCount = 0;

    // Measurements and pins.
    int tool = 0;
    std::vector<vtkSmartPointer<vtkActor>> pins;
    std::vector<VolumeMeasure> measures;
    VolumeMeasure measurePending;
    VolumeMeasure measurePreview;

    // Quality, release and interaction.
    bool released = false;
    bool dragging = false;
    bool interacting = false;
    bool renderRequested = false;
    bool qualityBoost = false;
    bool slowFrame = false;
    QTimer* releaseTimer = nullptr;
    QTimer* settleTimer = nullptr;
    QTimer* spinTimer = nullptr;
    HideClock hideClock;
    bool metaDown = false;
    bool shiftDown = false;
    bool controlDown = false;
    bool altDown = false;

    // Table removal.
    bool removeTable = true;
    bool tableRemovalRunning = false;
    int volumeGeneration = 0;
    vtkSmartPointer<vtkImageData> tableMask;
    QString notice;

    // CT angiography: the separation kept with the volume it was made for
    // (weakly, with its modification time and grid, so a new image at a
    // reused address never matches).
    vtkWeakPointer<vtkImageData> ctaVolume;
    vtkMTimeType ctaVolumeTime = 0;
    std::array<int, 3> ctaDims{0, 0, 0};
    QString ctaKey;
    vtkSmartPointer<vtkImageData> ctaVesselMask;
    vtkSmartPointer<vtkImageData> ctaBoneMask;
    vtkSmartPointer<vtkImageData> ctaNoBoneMask;
    QJsonObject ctaStats;

    // Drawing.
    bool renderOnShow = false;
    int renderHolds = 0;
    bool glChecked = false;
    bool glUsable = true;
    QLabel* glMessage = nullptr;

    // Helpers shared by the source files.
    vtkImageData* currentImage() const { return volume.image; }
    bool tableMaskTakesPart() const { return removeTable && tableMaskFits(volume.image, tableMask); }
    bool anyMask() const { return labelMask || cutMask || tableMaskTakesPart(); }
    void dropCta();
    // Runs fn with this view's OpenGL context current (nothing without one).
    template <typename Fn> void withContext(Fn fn);
};

// Holds the renders of a change made of several steps; the outermost hold
// leaves the drawing to the step that ends the change.
class RenderHold
{
public:
    explicit RenderHold(int& holds) : holds_(holds) { ++holds_; }
    ~RenderHold() { --holds_; }
    RenderHold(const RenderHold&) = delete;
    RenderHold& operator=(const RenderHold&) = delete;

private:
    int& holds_;
};

// The live 3D views in construction order (GUI thread).
std::vector<VolumeView*>& volumeViewRegistry();

// Milliseconds since the epoch.
std::int64_t nowMs();

template <typename Fn> void VolumeView::Private::withContext(Fn fn)
{
    if (!q->isValid() || !q->context())
        return;
    q->makeCurrent();
    fn();
    q->doneCurrent();
}

} // namespace qd::view
