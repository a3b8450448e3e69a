// 3D view: the masked volume (label, cut and table masks), region boxes,
// ultrasound smoothing and the reloads with the look suspended.
#include "view/volume/engine/texture_prep.h"
#include "view/volume/volume_view_p.h"

#include <vtkWeakPointer.h>

#include <new>

namespace qd::view {
namespace {

struct RegionBoxEntry
{
    const void* labelMask = nullptr;
    vtkMTimeType labelTime = 0;
    RegionBox box;
    std::array<int, 3> dims{0, 0, 0};
    vtkWeakPointer<vtkImageData> image;
};

std::vector<RegionBoxEntry>& regionBoxCache()
{
    static std::vector<RegionBoxEntry> cache;
    return cache;
}

} // namespace

vtkImageData* VolumeView::labelMask() const
{
    return d->labelMask;
}

vtkImageData* VolumeView::maskedImage() const
{
    return d->maskedImage;
}

const MaskedKey& VolumeView::maskedKey() const
{
    return d->maskedKey;
}

double VolumeView::maskFill() const
{
    return d->maskFill;
}

bool VolumeView::smoothUsGrain() const
{
    return d->smoothUsGrain;
}

vtkImageData* VolumeView::tableMask() const
{
    return d->tableMask;
}

void VolumeView::assembleMaskedVolume()
{
    vtkImageData* source = d->volume.image;
    const bool tableTakesPart = d->tableMaskTakesPart();
    if (!d->labelMask && !d->cutMask && !tableTakesPart) {
        const bool hadMask = d->maskedImage != nullptr;
        d->maskedImage = nullptr;
        d->maskedKey = {};
        uploadVolume(source);
        if (hadMask) {
            // The fill value no longer needs keeping transparent.
            RenderHold hold(d->renderHolds);
            rebuildTransfer();
        }
        return;
    }
    if (d->released || !source)
        return;
    const bool ct = d->volume.modality == "CT";
    const double fill = maskFillValue(source, ct);
    MaskedKey key;
    key.source = source;
    key.sourceTime = source->GetMTime();
    key.labelMask = d->labelMask.Get();
    key.labelTime = d->labelMask ? d->labelMask->GetMTime() : 0;
    key.tableMask = tableTakesPart ? d->tableMask.Get() : nullptr;
    key.tableTime = tableTakesPart ? d->tableMask->GetMTime() : 0;
    key.hasCut = d->cutMask != nullptr;
    key.scalarType = source->GetScalarType();
    key.fill = fill;
    d->maskFill = fill;

    if (!legacyPerformanceMode() && !d->cutMask && (d->labelMask || tableTakesPart))
        for (VolumeView* other : volumeViewRegistry())
            if (other != this && other->d->maskedImage && other->d->maskedKey == key) {
                d->maskedImage = other->d->maskedImage;
                d->maskedKey = key;
                uploadVolume(d->maskedImage);
                RenderHold hold(d->renderHolds);
                rebuildTransfer();
                return;
            }

    // A shared image is never written over: another view still shows it.
    bool shared = false;
    if (d->maskedImage)
        for (VolumeView* other : volumeViewRegistry())
            if (other != this && other->d->maskedImage.Get() == d->maskedImage.Get())
                shared = true;
    if (!d->maskedImage || shared)
        d->maskedImage = vtkSmartPointer<vtkImageData>::New();
    d->maskedKey = {};
    d->maskedImage->CopyStructure(source);
    d->maskedImage->AllocateScalars(source->GetScalarType(), source->GetNumberOfScalarComponents());
    if (source->GetNumberOfPoints() > 0 && !d->maskedImage->GetScalarPointer()) {
        d->maskedImage = nullptr;
        throw std::bad_alloc();
    }
    fillMaskedImage(source, d->labelMask, d->cutMask, tableTakesPart ? d->tableMask.Get() : nullptr, fill,
                    d->maskedImage);
    d->maskedImage->Modified();
    d->maskedKey = key;
    uploadVolume(d->maskedImage);
    // The transfer now keeps the fill value transparent; the caller draws.
    RenderHold hold(d->renderHolds);
    rebuildTransfer();
}

void VolumeView::reloadWithLookSuspended()
{
    const bool lookOn = d->cinematic.enabled;
    if (lookOn) {
        d->cinematic.enabled = false;
        applyCinematic();
    }
    d->withContext([this] { d->mapper->ReleaseGraphicsResources(d->window); });
    d->plainFrameDone = false;
    assembleMaskedVolume();
    if (lookOn) {
        // The first frame after the reload is drawn without the look.
        renderImmediately();
        d->cinematic.enabled = true;
        applyCinematic();
    }
}

void VolumeView::rebuildMaskedVolume(bool withRelease)
{
    if (!hasVolume() || d->released)
        return;
    if (withRelease)
        reloadWithLookSuspended();
    else
        assembleMaskedVolume();
}

void VolumeView::reloadVolume()
{
    if (hasVolume() && !d->released)
        reloadWithLookSuspended();
    refreshOverlay();
    render();
}

void VolumeView::setMask(vtkImageData* mask)
{
    vtkImageData* target = mask;
    if (target && hasVolume()) {
        int a[3];
        int b[3];
        target->GetDimensions(a);
        d->volume.image->GetDimensions(b);
        if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2])
            target = nullptr;
    }
    if (!target && !d->labelMask)
        return;
    d->labelMask = target;
    if (hasVolume() && !d->released)
        reloadWithLookSuspended();
    refreshOverlay();
    render();
}

void VolumeView::setRegionBox(const RegionBox& box)
{
    if (!hasVolume())
        return;
    int dims[3];
    d->volume.image->GetDimensions(dims);
    auto& cache = regionBoxCache();
    cache.erase(std::remove_if(cache.begin(), cache.end(), [](const RegionBoxEntry& e) { return !e.image; }),
                cache.end());
    const void* label = d->labelMask.Get();
    const vtkMTimeType labelTime = d->labelMask ? d->labelMask->GetMTime() : 0;
    const std::array<int, 3> size{dims[0], dims[1], dims[2]};
    if (!legacyPerformanceMode())
        for (const RegionBoxEntry& e : cache)
            if (e.labelMask == label && e.labelTime == labelTime && e.box == box && e.dims == size &&
                e.image) {
                setMask(e.image);
                return;
            }
    vtkSmartPointer<vtkImageData> mask = regionBoxMask(d->volume.image, d->labelMask, box);
    if (!mask)
        return;
    cache.push_back({label, labelTime, box, size, mask.Get()});
    setMask(mask);
}

void VolumeView::setSmoothUsGrain(bool on)
{
    if (on == d->smoothUsGrain)
        return;
    d->smoothUsGrain = on;
    d->usSmoothCache.clear();
    d->smoothedMasked = nullptr;
    if (hasVolume())
        reloadVolume();
}

vtkImageData* VolumeView::smoothedUltrasound(vtkImageData* image)
{
    if (!image)
        return nullptr;
    if (image == d->maskedImage.Get()) {
        d->smoothedMasked = smoothVolume(image, 2.0);
        return d->smoothedMasked;
    }
    auto it = d->usSmoothCache.find(image);
    if (it != d->usSmoothCache.end() && it->second.first == image->GetMTime())
        return it->second.second;
    auto smoothed = smoothVolume(image, 2.0);
    d->usSmoothCache[image] = {image->GetMTime(), smoothed};
    return smoothed;
}

} // namespace qd::view
