// The 3D volume view: GPU ray casting of one loaded volume with rendering
// presets, transfer points and a cinematic look, corner texts, standard views
// and capture, masked volumes (labels, cuts, table removal), cuts with the
// lasso, 3D measurements and pins, adaptive render quality and the release
// of hidden views; and the cinematic view's shell.
#pragma once

#include "dicom/volume.h"
#include "view/volume/engine/cta.h"
#include "view/volume/engine/cut_stamp.h"
#include "view/volume/engine/masked_volume.h"
#include "view/volume/engine/render_quality.h"
#include "view/volume/render_presets.h"
#include "view/volume/volume_records.h"

#include <QImage>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVTKOpenGLNativeWidget.h>
#include <QtGlobal>

#include <vtkSmartPointer.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class vtkImageData;
class vtkRenderWindow;
class vtkRenderer;
class vtkTextActor;
class vtkVolume;
class vtkVolumeProperty;

namespace qd::view {

class AiScene;
class QdVolumeMapper;
class VolumeInteractorStyle;

// Finished renders of every 3D view (GUI thread, never reset); the
// smoothness probe reads it.
quint64& volumeFramesRendered();

// The setting "3d/removerMesa" (default true).
bool removeTableEnabled();
// The cached setting "3d/qualidadeCheiaAoGirar" (default true); the setter
// stores the cache and re-applies the quality of every view.
bool fullQualityWhileRotating();
void setFullQualityWhileRotating(bool on);
// The cached setting "3d/liberarEscondidos" (default false), and never in
// the legacy-performance mode.
bool releaseHiddenAllowed();
void setReleaseHidden(bool on);
// Releases the frame memory of every hidden view that can release it (the
// setting is not consulted); `bytes` gets the total. Returns the count.
int releaseHiddenViews(std::int64_t* bytes);
std::int64_t releasableBytes();
// The GPU profile from the current context ({0, ""} without one), and the
// stored profile, detected once through a temporary context when needed.
GpuProfile detectGpuProfile();
GpuProfile gpuProfile();

class VolumeView : public QVTKOpenGLNativeWidget
{
    Q_OBJECT
public:
    explicit VolumeView(QWidget* parent = nullptr);
    ~VolumeView() override;

    // ---- volume, phases, clip plane, tubes
    // Shows `volume` under `name`; a volume without voxels clears the view
    // and gives false.
    bool setVolume(const qd::dicom::Volume& volume, const QString& name);
    void clear();
    const qd::dicom::Volume& volume() const;
    bool hasVolume() const;
    const QString& seriesName() const;
    void stepPhase(int delta);
    int phaseIndex() const;
    void setClipPlane(const ClipPlane& plane);
    const ClipPlane& clipPlane() const;
    void setTubes(const std::vector<Tube>& tubes);
    int tubeCount() const;
    // The patient orientation given to the volume prop (row-major 4×4).
    std::array<double, 16> orientation() const;

    // ---- process-wide limits
    static void setProcessingLevel(int level);
    static int processingLevel();
    static void detectGpuOnce();
    static bool legacyPerformanceMode();
    // The driver's 3D texture limit (2048 until a context reports one).
    static int maxTextureSize();

    // ---- upload state
    double downsampleFactor() const;
    vtkImageData* reducedImage() const;
    // The image the mapper renders (reduced, masked or the volume's own).
    vtkImageData* uploadedImage() const;
    // Slabs the texture is split into along the slices.
    int textureSlabs() const;

    // ---- presets, transfer and the cinematic look
    void setPreset(int index);
    int preset() const;
    std::vector<TransferPoint> effectiveTransferPoints() const;
    void setTransferPoints(const std::vector<TransferPoint>& points);
    bool hasCustomTransfer() const;
    void adjustTransfer(double delta, double factor);
    void setTransferWindow(double shift, double scale);
    void rebuildTransfer();
    double transferShift() const;
    double transferScale() const;
    CinematicSettings cinematicSettings() const;
    void setCineLook(const CinematicSettings& look);
    CinematicSettings factoryCinematicSettings() const;
    void applyCinematic();
    bool cinematicActive() const;
    bool cinematicByPreset() const;
    float cinematicSampleDistance() const;

    // ---- overlay, standard views, capture
    void refreshOverlay();
    void layoutCornerTexts();
    void renderNow();
    // The unwrapped text of corner 0..3 (upper left, upper right, lower
    // left, lower right).
    QString cornerText(int corner) const;
    vtkTextActor* cornerTextActor(int corner) const;
    double cornerFontSize() const;
    void setStandardView(int index);
    void rotateCamera(double azimuthDegrees, double elevationDegrees);
    void fitToBox(int viewIndex, int x0, int x1, int y0, int y1, int z0, int z1);
    // The pane as an RGB image without the corner texts and the lasso; null
    // without usable OpenGL.
    QImage grabImage();

    // ---- masked volume
    void assembleMaskedVolume();
    void rebuildMaskedVolume(bool withRelease);
    void reloadVolume();
    void setMask(vtkImageData* mask);
    vtkImageData* labelMask() const;
    void setRegionBox(const RegionBox& box);
    void setSmoothUsGrain(bool on);
    bool smoothUsGrain() const;
    vtkImageData* smoothedUltrasound(vtkImageData* image);
    vtkImageData* maskedImage() const;
    const MaskedKey& maskedKey() const;
    // The value removed voxels take in the masked image.
    double maskFill() const;

    // ---- cuts, scissors and lasso
    void setScissors(bool on);
    bool scissorsOn() const;
    void setKeepInsideDefault(bool keepInside);
    bool keepInsideDefault() const;
    void beginLasso(int x, int y);
    void extendLasso(int x, int y);
    // The release of a lasso drag; Shift held inverts the side once.
    void finishLasso(bool shift);
    void abandonLasso();
    bool lassoOpen() const;
    std::int64_t applyCut(const std::vector<std::array<double, 2>>& polygon, bool keepInside);
    std::int64_t cutWithViewPolygon(const std::vector<std::array<double, 2>>& points, bool keepInside);
    void undoCut();
    void redoCut();
    void truncateCuts(unsigned n);
    void clearCuts();
    unsigned appliedCutCount() const;
    unsigned cutHistorySize() const;
    std::vector<VolumeCut> cuts() const;
    // Replays `cuts` on the volume shown; cuts made on another grid or series
    // are left out. Returns how many were taken.
    int setCuts(const std::vector<VolumeCut>& cuts);
    vtkImageData* cutMask() const;

    // ---- measurements and pins
    std::optional<Point3> pickPoint(double nx, double ny);
    void setTool(int tool);
    int tool() const;
    void addPin(const Point3& point);
    int hitPin(double x, double y) const;
    bool removePinAt(double x, double y);
    bool removePin(int index);
    std::vector<Point3> pinPositions() const;
    int pinCount() const;
    void clearPins();
    bool measureClick(double x, double y);
    void updateMeasurePreview(double x, double y);
    void endMeasurePreview();
    void cancelPendingMeasure();
    bool measureInProgress() const;
    int hitMeasure(double x, double y) const;
    bool removeMeasureAt(double x, double y);
    bool removeMeasure(int index);
    std::vector<Point3> measurePoints(int index) const;
    QStringList measureLabels() const;
    int measureCount() const;
    QString addMeasure(const std::vector<Point3>& points);
    void clearMeasures();
    // Removes the pending measurement, every measurement and every pin;
    // returns how many there were.
    int clearMeasuresAndPins();
    // Asks before removing the pin or measurement at (x, y); also used for
    // deleting everything at once (Ctrl+D).
    void confirmDeleteAt(double x, double y);
    void confirmDeleteAll();

    // ---- render quality and memory of hidden views
    void applySampling(bool still);
    void setInteracting(bool on);
    void adaptRenderQuality(std::int64_t elapsedMs);
    bool interacting() const;
    bool qualityBoost() const;
    double maxImageSampleDistance() const;
    QualityFactors interactiveFactors() const;
    bool canReleaseFrame() const;
    std::int64_t frameMemoryBytes() const;
    bool releaseFrameMemory();
    void restoreAfterRelease();
    bool isReleased() const;
    vtkRenderWindow* activeRenderWindow();
    // Whether OpenGL is usable in this pane (false also shows a message
    // in it).
    bool openGlUsable() const;

    // ---- interaction
    void moveLight(double dAzimuth, double dElevation);
    void toggleTurntable();
    bool turntableRunning() const;
    CameraState cameraState() const;
    void setCameraState(const CameraState& state);
    Point3 volumeCenter() const;
    // The modifier keys of the last press (the interactor style reads them).
    bool metaDown() const;
    bool shiftDown() const;
    bool controlDown() const;
    bool altDown() const;
    bool draggingNow() const;

    // ---- table removal
    void setRemoveTable(bool on);
    bool removeTableOn() const;
    void startTableRemoval();
    bool tableRemovalRunning() const;
    vtkImageData* tableMask() const;
    QString notice() const;

    // ---- CT angiography
    void setCtaResult(vtkImageData* volume, const CtaParams& params, const CtaResult& result);
    QJsonObject angioReconstruction(const QString& mode, const CtaParams& params, const QJsonObject& options,
                                    QString* error);
    AiScene* aiScene() const;

    // ---- pipeline
    vtkRenderer* mainRenderer() const;
    vtkRenderer* overlayRenderer() const;
    QdVolumeMapper* volumeMapper() const;
    vtkVolume* volumeProp() const;
    vtkVolumeProperty* volumeProperty() const;

signals:
    void activated();
    void pinsChanged();
    void measuresChanged(const QString& text);
    void transferChanged();
    void cinematicChanged();
    void scissorsToggled(bool on);
    void cutsChanged();
    void lassoDrawing(bool on);
    // Something the user must hear about that is no measurement: lack of
    // memory during a cut, for one.
    void problem(const QString& text);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintGL() override;

private:
    struct Private;
    friend struct Private;
    friend class VolumeInteractorStyle;
    friend void setFullQualityWhileRotating(bool on);
    friend void setReleaseHidden(bool on);
    std::unique_ptr<Private> d;

    // A frame at the next paint; renderImmediately draws it now (when
    // visible, not held and with usable OpenGL).
    void render();
    void renderImmediately();
    // One render of the window; the first frame of a new input is drawn
    // without the tone-mapping pass first.
    void drawFrame();
    void uploadVolume(vtkImageData* source);
    void reloadWithLookSuspended();
    void rebuildMeasureProps(VolumeMeasure& measure, bool complete);
    void replayCuts(unsigned n);
    void reuploadAfterCut();
    bool keyDelete(int key);
};

class CineView : public QVTKOpenGLNativeWidget
{
    Q_OBJECT
public:
    explicit CineView(QWidget* parent = nullptr);
};

} // namespace qd::view
