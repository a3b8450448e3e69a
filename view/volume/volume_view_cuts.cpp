// 3D view: scissors, the lasso and the cut history.
#include "view/volume/volume_view_p.h"

#include <QElapsedTimer>

#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkMatrix4x4.h>
#include <vtkRenderWindowInteractor.h>

#include <cmath>
#include <cstring>
#include <new>

namespace qd::view {
namespace {

std::array<double, 16> rowMajor(vtkMatrix4x4* m)
{
    std::array<double, 16> a{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    if (m)
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                a[static_cast<std::size_t>(i * 4 + j)] = m->GetElement(i, j);
    return a;
}

bool sameGrid(const VolumeCut& cut, vtkImageData* image, const QString& seriesUid)
{
    int dims[3];
    double spacing[3];
    image->GetDimensions(dims);
    image->GetSpacing(spacing);
    for (int a = 0; a < 3; ++a) {
        if (cut.dimensions[static_cast<std::size_t>(a)] != dims[a])
            return false;
        if (std::abs(cut.spacing[static_cast<std::size_t>(a)] - spacing[a]) > 1e-6)
            return false;
    }
    return cut.seriesUid == seriesUid;
}

} // namespace

bool VolumeView::scissorsOn() const
{
    return d->scissors;
}

void VolumeView::setKeepInsideDefault(bool keepInside)
{
    d->keepInsideDefault = keepInside;
}

bool VolumeView::keepInsideDefault() const
{
    return d->keepInsideDefault;
}

bool VolumeView::lassoOpen() const
{
    return d->lassoOpen;
}

unsigned VolumeView::appliedCutCount() const
{
    return static_cast<unsigned>(d->appliedCutCount);
}

unsigned VolumeView::cutHistorySize() const
{
    return static_cast<unsigned>(d->cuts.size());
}

vtkImageData* VolumeView::cutMask() const
{
    return d->cutMask;
}

void VolumeView::setScissors(bool on)
{
    if (on == d->scissors)
        return;
    d->scissors = on;
    refreshOverlay();
    render();
    emit scissorsToggled(on);
}

void VolumeView::beginLasso(int x, int y)
{
    emit lassoDrawing(true);
    d->lassoOpen = true;
    if (vtkRenderWindowInteractor* interactor = d->window->GetInteractor())
        d->window->SetDesiredUpdateRate(interactor->GetDesiredUpdateRate());
    applySampling(false);
    d->lassoPoints.clear();
    d->lassoPoints.push_back({static_cast<double>(x), static_cast<double>(y)});
    extendLasso(x, y);
}

void VolumeView::extendLasso(int x, int y)
{
    if (!d->lassoOpen)
        return;
    const auto& last = d->lassoPoints.back();
    if (std::abs(x - last[0]) + std::abs(y - last[1]) >= 3)
        d->lassoPoints.push_back({static_cast<double>(x), static_cast<double>(y)});
    d->lassoPoints2D->Reset();
    for (const auto& p : d->lassoPoints)
        d->lassoPoints2D->InsertNextPoint(p[0], p[1], 0.0);
    d->lassoPoints2D->InsertNextPoint(d->lassoPoints.front()[0], d->lassoPoints.front()[1], 0.0);
    auto lines = vtkSmartPointer<vtkCellArray>::New();
    const vtkIdType n = static_cast<vtkIdType>(d->lassoPoints.size()) + 1;
    lines->InsertNextCell(n);
    for (vtkIdType i = 0; i < n; ++i)
        lines->InsertCellPoint(i);
    d->lassoPolyData->SetLines(lines);
    d->lassoPoints2D->Modified();
    d->lassoPolyData->Modified();
    d->lassoActor->VisibilityOn();
    if (!d->dragging) {
        QElapsedTimer timer;
        timer.start();
        renderImmediately();
        if (d->qualityBoost && d->slowFrame)
            adaptRenderQuality(timer.elapsed());
    }
}

void VolumeView::finishLasso(bool shift)
{
    if (!d->lassoOpen)
        return;
    d->lassoOpen = false;
    d->lassoActor->VisibilityOff();
    if (vtkRenderWindowInteractor* interactor = d->window->GetInteractor())
        d->window->SetDesiredUpdateRate(interactor->GetStillUpdateRate());
    applySampling(true);
    emit lassoDrawing(false);
    if (d->lassoPoints.size() > 2) {
        // This runs inside the interactor's event dispatch: no exception may
        // leave it.
        try {
            applyCut(d->lassoPoints, d->keepInsideDefault != shift);
        } catch (const std::bad_alloc&) {
            qWarning().noquote() << QStringLiteral("3D: faltou memória para o corte");
            emit problem(tr("Faltou memória para aplicar o corte. Feche outras séries e tente de novo."));
        }
    }
    d->lassoPoints.clear();
    render();
}

void VolumeView::abandonLasso()
{
    if (!d->lassoOpen)
        return;
    d->lassoOpen = false;
    d->lassoActor->VisibilityOff();
    if (vtkRenderWindowInteractor* interactor = d->window->GetInteractor())
        d->window->SetDesiredUpdateRate(interactor->GetStillUpdateRate());
    applySampling(true);
    emit lassoDrawing(false);
    d->lassoPoints.clear();
    render();
}

std::int64_t VolumeView::applyCut(const std::vector<std::array<double, 2>>& polygon, bool keepInside)
{
    if (!hasVolume() || polygon.size() < 3)
        return 0;
    const int* size = d->renderer->GetSize();
    const int w = size[0];
    const int h = size[1];
    if (w <= 0 || h <= 0)
        return 0;
    vtkImageData* image = d->volume.image;
    VolumeCut cut;
    cut.stencil = rasteriseOutline(polygon, w, h);
    double spacing[3];
    double origin[3];
    int dims[3];
    image->GetSpacing(spacing);
    image->GetOrigin(origin);
    image->GetDimensions(dims);
    vtkCamera* camera = d->renderer->GetActiveCamera();
    cut.toClip = cutMatrix(
        rowMajor(camera->GetCompositeProjectionTransformMatrix(d->renderer->GetTiledAspectRatio(), -1, 1)),
        rowMajor(d->volumeProp->GetMatrix()), spacing, origin);
    cut.keepInside = keepInside;
    cut.dimensions = {dims[0], dims[1], dims[2]};
    cut.spacing = {spacing[0], spacing[1], spacing[2]};
    cut.seriesUid = QString::fromStdString(d->volume.seriesUid);

    const bool hadMask = d->cutMask != nullptr;
    if (!d->cutMask) {
        auto mask = vtkSmartPointer<vtkImageData>::New();
        mask->CopyStructure(image);
        mask->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
        if (!mask->GetScalarPointer())
            throw std::bad_alloc();
        std::memset(mask->GetScalarPointer(), 0, static_cast<std::size_t>(mask->GetNumberOfPoints()));
        d->cutMask = mask;
    }
    const std::int64_t count =
        stampCut(cut, static_cast<unsigned char*>(d->cutMask->GetScalarPointer()), dims, 0);
    if (count > 0) {
        d->cutMask->Modified();
        d->cuts.resize(d->appliedCutCount);
        d->cuts.push_back(std::move(cut));
        d->appliedCutCount = d->cuts.size();
        reuploadAfterCut();
        refreshOverlay();
        render();
        emit cutsChanged();
    } else if (!hadMask) {
        d->cutMask = nullptr;
    }
    return count;
}

std::int64_t VolumeView::cutWithViewPolygon(const std::vector<std::array<double, 2>>& points, bool keepInside)
{
    const int* size = d->renderer->GetSize();
    std::vector<std::array<double, 2>> display;
    display.reserve(points.size());
    for (const auto& p : points)
        display.push_back(
            {std::clamp(p[0], 0.0, 1.0) * size[0], size[1] * (1.0 - std::clamp(p[1], 0.0, 1.0))});
    const std::int64_t count = applyCut(display, keepInside);
    render();
    return count;
}

void VolumeView::reuploadAfterCut()
{
    if (hasVolume() && !d->released)
        rebuildMaskedVolume(true);
}

void VolumeView::replayCuts(unsigned n)
{
    d->cutMask = nullptr;
    const std::size_t count = std::min<std::size_t>(n, d->cuts.size());
    if (count > 0 && hasVolume()) {
        vtkImageData* image = d->volume.image;
        auto mask = vtkSmartPointer<vtkImageData>::New();
        mask->CopyStructure(image);
        mask->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
        if (!mask->GetScalarPointer())
            throw std::bad_alloc();
        std::memset(mask->GetScalarPointer(), 0, static_cast<std::size_t>(mask->GetNumberOfPoints()));
        int dims[3];
        image->GetDimensions(dims);
        for (std::size_t i = 0; i < count; ++i)
            stampCut(d->cuts[i], static_cast<unsigned char*>(mask->GetScalarPointer()), dims, 0);
        mask->Modified();
        d->cutMask = mask;
    }
    d->appliedCutCount = count;
    reuploadAfterCut();
    refreshOverlay();
    render();
    emit cutsChanged();
}

void VolumeView::undoCut()
{
    if (d->appliedCutCount > 0)
        replayCuts(static_cast<unsigned>(d->appliedCutCount - 1));
}

void VolumeView::redoCut()
{
    if (d->appliedCutCount >= d->cuts.size() || !hasVolume())
        return;
    vtkImageData* image = d->volume.image;
    if (!d->cutMask) {
        auto mask = vtkSmartPointer<vtkImageData>::New();
        mask->CopyStructure(image);
        mask->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
        if (!mask->GetScalarPointer())
            throw std::bad_alloc();
        std::memset(mask->GetScalarPointer(), 0, static_cast<std::size_t>(mask->GetNumberOfPoints()));
        d->cutMask = mask;
    }
    int dims[3];
    image->GetDimensions(dims);
    stampCut(d->cuts[d->appliedCutCount], static_cast<unsigned char*>(d->cutMask->GetScalarPointer()), dims,
             0);
    d->cutMask->Modified();
    ++d->appliedCutCount;
    reuploadAfterCut();
    refreshOverlay();
    render();
    emit cutsChanged();
}

void VolumeView::truncateCuts(unsigned n)
{
    const bool redoTail = d->cuts.size() > d->appliedCutCount;
    if (n >= d->appliedCutCount && !redoTail)
        return;
    const std::size_t m = std::min<std::size_t>(d->appliedCutCount, n);
    const bool dropsApplied = n < d->appliedCutCount;
    d->cuts.resize(m);
    if (dropsApplied)
        replayCuts(static_cast<unsigned>(m));
    else
        emit cutsChanged();
}

void VolumeView::clearCuts()
{
    if (!d->cutMask && d->cuts.empty())
        return;
    d->cutMask = nullptr;
    d->cuts.clear();
    d->appliedCutCount = 0;
    reuploadAfterCut();
    refreshOverlay();
    render();
    emit cutsChanged();
}

std::vector<VolumeCut> VolumeView::cuts() const
{
    return {d->cuts.begin(), d->cuts.begin() + static_cast<std::ptrdiff_t>(d->appliedCutCount)};
}

int VolumeView::setCuts(const std::vector<VolumeCut>& cuts)
{
    if (!hasVolume())
        return 0;
    const QString series = QString::fromStdString(d->volume.seriesUid);
    d->cuts.clear();
    int skipped = 0;
    for (const VolumeCut& cut : cuts) {
        if (cut.stencil.isNull())
            continue;
        // A cut stamps an index grid: on another volume it would cut the
        // wrong anatomy.
        if (!sameGrid(cut, d->volume.image, series)) {
            ++skipped;
            continue;
        }
        VolumeCut copy = cut;
        if (copy.stencil.format() != QImage::Format_Grayscale8)
            copy.stencil = copy.stencil.convertToFormat(QImage::Format_Grayscale8);
        d->cuts.push_back(std::move(copy));
    }
    if (skipped > 0)
        qInfo().noquote() << QStringLiteral("3D: %1 corte(s) de outro volume ignorado(s)").arg(skipped);
    replayCuts(static_cast<unsigned>(d->cuts.size()));
    return static_cast<int>(d->cuts.size());
}

} // namespace qd::view
