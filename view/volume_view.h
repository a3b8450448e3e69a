// The 3D volume view (GPU ray casting of one loaded volume with rendering
// presets, custom transfer points and a cinematic look) and the cinematic view.
#pragma once

#include "dicom/volume.h"
#include "view/volume/render_presets.h"

#include <QString>
#include <QVTKOpenGLNativeWidget.h>
#include <QtGlobal>

#include <vtkSmartPointer.h>

#include <array>
#include <vector>

class QFocusEvent;
class QMouseEvent;
class QShowEvent;
class vtkGenericOpenGLRenderWindow;
class vtkLight;
class vtkRenderer;
class vtkVolume;
class vtkVolumeProperty;

namespace qd::view {

class QdVolumeMapper;
class VolumeInteractorStyle;

// Renders of 3D volume views so far (GUI thread, never reset).
quint64& volumeDrawCounter();

class VolumeView : public QVTKOpenGLNativeWidget
{
    Q_OBJECT
public:
    explicit VolumeView(QWidget* parent = nullptr);
    ~VolumeView() override;

    // Shows `volume` under `name` and chooses the starting preset by
    // modality. True when a volume with voxels is shown; a volume without an
    // image clears the view and gives false.
    bool setVolume(const qd::dicom::Volume& volume, const QString& name);
    // Empties the view: no volume, no volume prop, nothing uploaded.
    void clear();
    const qd::dicom::Volume& volume() const { return volume_; }
    bool hasVolume() const { return volume_.image != nullptr; }
    const QString& seriesName() const { return seriesName_; }

    // The 3D tool of the left button: 0 rotate, 1 pan, 2 transfer window,
    // 3 pin, 4 zoom, 5 length, 6 angle. A change drops an unfinished
    // measurement.
    void setTool(int tool);
    int tool() const { return tool_; }
    // Whether a 3D measurement is being drawn (points of an unfinished one).
    bool measureInProgress() const { return !pendingMeasurePoints_.empty(); }
    void setScissors(bool on);
    bool scissorsOn() const { return scissors_; }

    // Rendering preset (0..13); CT volumes keep to 0..10, other modalities to
    // 4 and the fetal presets.
    void setPreset(int index);
    int preset() const { return presetIndex_; }
    // The custom points, else the preset's points on the shown volume, else
    // nothing.
    std::vector<TransferPoint> effectiveTransferPoints() const;
    // New custom points (an empty list returns to the preset), sorted by value.
    void setTransferPoints(const std::vector<TransferPoint>& points);
    bool hasCustomTransfer() const { return !customPoints_.empty(); }
    // Shifts by delta units and widens by factor the transfer in use (the
    // transfer-window drag).
    void adjustTransfer(double delta, double factor);
    void rebuildTransfer();
    double transferShift() const { return transferShift_; }
    double transferScale() const { return transferScale_; }

    CinematicSettings cinematicSettings() const { return cinematic_; }
    // Replaces the whole look, applies it and renders; the look counts as
    // the user's own from then on.
    void setCineLook(const CinematicSettings& look);
    // The factory look of the current preset.
    CinematicSettings factoryCinematicSettings() const { return factoryCinematicLook(presetIndex_); }
    // Applies `cinematicSettings` to mapper, property, lights, passes and
    // background.
    void applyCinematic();
    // The look is wanted and the preset is not a pure MIP.
    bool cinematicActive() const { return cinematicActive_; }
    bool cinematicByPreset() const { return cinematicByPreset_; }

    vtkRenderer* mainRenderer() const;
    QdVolumeMapper* volumeMapper() const;
    vtkVolume* volumeProp() const;

signals:
    void activated();
    void transferChanged();
    void cinematicChanged();
    void scissorsToggled(bool on);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintGL() override;

private:
    class RenderHold;
    void render();
    void standardAnteriorView();
    void cancelPendingMeasure();

    vtkSmartPointer<vtkGenericOpenGLRenderWindow> window_;
    vtkSmartPointer<vtkRenderer> renderer_;
    vtkSmartPointer<vtkRenderer> overlayRenderer_; // pins and 3D measurements, over the volume
    vtkSmartPointer<QdVolumeMapper> mapper_;
    vtkSmartPointer<vtkVolume> volumeProp_;
    vtkSmartPointer<vtkVolumeProperty> property_;
    vtkSmartPointer<VolumeInteractorStyle> style_;
    vtkSmartPointer<vtkLight> keyLight_;
    vtkSmartPointer<vtkLight> fillLight_;

    qd::dicom::Volume volume_;
    QString seriesName_;
    double scalarMin_ = 0.0;
    double scalarMax_ = 255.0;
    bool usNot3D_ = false;
    bool renderOnShow_ = false; // changed while hidden
    int renderHolds_ = 0;       // inside a change that renders once at its end

    int tool_ = 0;
    bool scissors_ = false;
    std::vector<std::array<double, 3>> pendingMeasurePoints_;

    int presetIndex_ = 0;
    double transferShift_ = 0.0;
    double transferScale_ = 1.0;
    std::vector<TransferPoint> customPoints_;
    CinematicSettings cinematic_;
    bool cinematicActive_ = false;
    bool cinematicByPreset_ = false;
    float cinematicSampleDistance_ = -1.0f;
};

class CineView : public QVTKOpenGLNativeWidget
{
    Q_OBJECT
public:
    explicit CineView(QWidget* parent = nullptr);
};

} // namespace qd::view
