// The assistant's 3D scene of a volume view: surfaces built from masks that
// sit in the view's renderer under a name, and the volume opacity the scene
// asks of the view (1 when nothing is faded).
#pragma once

#include "dicom/volume.h"

#include <QJsonObject>
#include <QObject>
#include <QString>

#include <vtkSmartPointer.h>

#include <functional>
#include <map>

class vtkActor;
class vtkImageData;
class vtkMatrix4x4;
class vtkRenderWindow;
class vtkRenderer;

namespace qd::view {

class AiScene : public QObject
{
    Q_OBJECT
public:
    AiScene(vtkRenderer* renderer, vtkRenderWindow* window, std::function<void()> renderRequest,
            QObject* parent);
    ~AiScene() override;

    // Stops what the scene does, removes its objects and keeps a copy of the
    // volume and of its user matrix (may be null) for the surfaces.
    void setVolume(const qd::dicom::Volume& volume, vtkMatrix4x4* userMatrix);
    // Removes the objects and forgets the volume; the opacity returns to 1.
    void clear();

    double volumeOpacity() const { return volumeOpacity_; }
    // Stores the opacity (clamped to 0..1) and, with notify, calls the
    // listener with it.
    void setVolumeOpacity(double opacity, bool notify = true);
    void setVolumeOpacityListener(std::function<void(double)> listener) { listener_ = std::move(listener); }

    // A surface of the mask's non-zero voxels added as object `name`
    // (replacing one of that name), styled by "color" (default "#29aeaa"),
    // "opacity", "glow" and "label". Replies {"superfície", "objeto",
    // "volume_ml", "centro_mm"}; an empty object with `*error` set when there
    // is no volume ("Abra o 3D de uma série primeiro.") or the mask is empty
    // ("A máscara está vazia.").
    QJsonObject addMaskSurface(const QString& name, vtkImageData* mask, const QJsonObject& style,
                               QString* error);
    bool removeObject(const QString& name);
    bool hasObject(const QString& name) const { return objects_.count(name) > 0; }
    vtkActor* object(const QString& name) const;

private:
    vtkRenderer* renderer_;
    vtkRenderWindow* window_;
    std::function<void()> renderRequest_;
    std::function<void(double)> listener_;
    qd::dicom::Volume volume_;
    vtkSmartPointer<vtkMatrix4x4> matrix_;
    std::map<QString, vtkSmartPointer<vtkActor>> objects_;
    double volumeOpacity_ = 1.0;
};

} // namespace qd::view
