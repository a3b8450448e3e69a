// The assistant's 3D scene of a volume view.
#include "view/volume/ai_scene.h"

#include <QColor>
#include <QJsonArray>

#include <vtkActor.h>
#include <vtkFlyingEdges3D.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkWindowedSincPolyDataFilter.h>

#include <algorithm>

namespace qd::view {

AiScene::AiScene(vtkRenderer* renderer, vtkRenderWindow* window, std::function<void()> renderRequest,
                 QObject* parent)
    : QObject(parent), renderer_(renderer), window_(window), renderRequest_(std::move(renderRequest))
{}

AiScene::~AiScene()
{
    for (auto& [name, actor] : objects_)
        if (renderer_)
            renderer_->RemoveActor(actor);
}

void AiScene::setVolume(const qd::dicom::Volume& volume, vtkMatrix4x4* userMatrix)
{
    for (auto& [name, actor] : objects_)
        renderer_->RemoveActor(actor);
    objects_.clear();
    volume_ = volume;
    matrix_ = nullptr;
    if (userMatrix) {
        matrix_ = vtkSmartPointer<vtkMatrix4x4>::New();
        matrix_->DeepCopy(userMatrix);
    }
}

void AiScene::clear()
{
    setVolume({}, nullptr);
    volumeOpacity_ = 1.0;
}

void AiScene::setVolumeOpacity(double opacity, bool notify)
{
    volumeOpacity_ = std::clamp(opacity, 0.0, 1.0);
    if (notify && listener_)
        listener_(volumeOpacity_);
}

vtkActor* AiScene::object(const QString& name) const
{
    const auto it = objects_.find(name);
    return it == objects_.end() ? nullptr : it->second.Get();
}

QJsonObject AiScene::addMaskSurface(const QString& name, vtkImageData* mask, const QJsonObject& style,
                                    QString* error)
{
    const auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        return QJsonObject();
    };
    if (!volume_.image)
        return fail(tr("Abra o 3D de uma série primeiro."));
    if (!mask || mask->GetNumberOfPoints() <= 0)
        return fail(tr("A máscara está vazia."));
    // Voxels, their count and centre, on the mask's own grid.
    int dims[3];
    mask->GetDimensions(dims);
    double spacing[3];
    double origin[3];
    mask->GetSpacing(spacing);
    mask->GetOrigin(origin);
    long long count = 0;
    double centre[3] = {0, 0, 0};
    for (int k = 0; k < dims[2]; ++k)
        for (int j = 0; j < dims[1]; ++j)
            for (int i = 0; i < dims[0]; ++i)
                if (mask->GetScalarComponentAsDouble(i, j, k, 0) != 0.0) {
                    ++count;
                    centre[0] += origin[0] + i * spacing[0];
                    centre[1] += origin[1] + j * spacing[1];
                    centre[2] += origin[2] + k * spacing[2];
                }
    if (count == 0)
        return fail(tr("A máscara está vazia."));
    for (double& c : centre)
        c /= static_cast<double>(count);

    auto surface = vtkSmartPointer<vtkFlyingEdges3D>::New();
    surface->SetInputData(mask);
    surface->SetValue(0, 0.5);
    surface->ComputeNormalsOn();
    auto smooth = vtkSmartPointer<vtkWindowedSincPolyDataFilter>::New();
    smooth->SetInputConnection(surface->GetOutputPort());
    smooth->SetNumberOfIterations(12);
    smooth->NormalizeCoordinatesOn();
    smooth->Update();
    auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
    mapper->SetInputConnection(smooth->GetOutputPort());
    mapper->ScalarVisibilityOff();
    auto actor = vtkSmartPointer<vtkActor>::New();
    actor->SetMapper(mapper);
    if (matrix_)
        actor->SetUserMatrix(matrix_);
    QColor colour(style.value(QStringLiteral("color")).toString(QStringLiteral("#29aeaa")));
    if (!colour.isValid())
        colour = QColor(QStringLiteral("#29aeaa"));
    actor->GetProperty()->SetColor(colour.redF(), colour.greenF(), colour.blueF());
    actor->GetProperty()->SetOpacity(
        std::clamp(style.value(QStringLiteral("opacity")).toDouble(1.0), 0.0, 1.0));
    const bool glow = style.value(QStringLiteral("glow")).toBool(false);
    actor->GetProperty()->SetAmbient(glow ? 0.6 : 0.2);
    actor->GetProperty()->SetSpecular(0.3);
    removeObject(name);
    renderer_->AddActor(actor);
    objects_[name] = actor;
    if (renderRequest_)
        renderRequest_();

    double world[4] = {centre[0], centre[1], centre[2], 1.0};
    if (matrix_)
        matrix_->MultiplyPoint(world, world);
    return QJsonObject{
        {QStringLiteral("superfície"), static_cast<double>(smooth->GetOutput()->GetNumberOfCells())},
        {QStringLiteral("objeto"), name},
        {QStringLiteral("volume_ml"),
         std::round(static_cast<double>(count) * std::abs(spacing[0] * spacing[1] * spacing[2]) / 100.0) /
             10.0},
        {QStringLiteral("centro_mm"),
         QJsonArray{std::round(world[0] * 10) / 10, std::round(world[1] * 10) / 10,
                    std::round(world[2] * 10) / 10}}};
}

bool AiScene::removeObject(const QString& name)
{
    const auto it = objects_.find(name);
    if (it == objects_.end())
        return false;
    renderer_->RemoveActor(it->second);
    objects_.erase(it);
    if (renderRequest_)
        renderRequest_();
    return true;
}

} // namespace qd::view
