// Loading one series into a volume: the header passes, the voxel plan, the
// allocation, centre-out decoding on the shared pool and the finished record.
#include "dicom/load/load_volume.h"

#include "dicom/cache/volume_disk_cache.h"
#include "dicom/display/display_defaults.h"
#include "dicom/geometry/vec3.h"
#include "dicom/geometry/volume_geometry.h"
#include "dicom/header/image_header.h"
#include "dicom/header/read_tags.h"
#include "dicom/header/structure_screen.h"
#include "dicom/header/tag_read.h"
#include "dicom/open_image.h"
#include "dicom/pet/pet_header.h"
#include "dicom/pool/shared_pool.h"
#include "dicom/scan/ordering.h"

#include <QObject>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <vtkDataArray.h>
#include <vtkPointData.h>
#include <vtkType.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <sys/mman.h>

namespace qd::dicom {

namespace {

std::array<double, 3> rowOf(const ImageEntry& e)
{
    return {e.orientation[0], e.orientation[1], e.orientation[2]};
}

std::array<double, 3> columnOf(const ImageEntry& e)
{
    return {e.orientation[3], e.orientation[4], e.orientation[5]};
}

int bytesPerVoxel(std::int32_t type)
{
    return type == VTK_SHORT || type == VTK_UNSIGNED_SHORT ? 2 : 4;
}

double tagNumber(const std::map<std::string, std::string>& tags, const char* name, double fallback)
{
    const auto it = tags.find(name);
    if (it == tags.end() || it->second.empty())
        return fallback;
    const double v = parseFirstNumber(it->second);
    return std::isnan(v) ? fallback : v;
}

std::string tagValue(const std::map<std::string, std::string>& tags, const char* name)
{
    const auto it = tags.find(name);
    return it == tags.end() ? std::string() : it->second;
}

struct LoadOptions
{
    bool forceFloat = false;
};

template <typename T>
double minimumOver(const T* voxels, std::size_t sliceVoxels,
                   const std::vector<std::atomic<std::uint8_t>>& outcomes)
{
    double m = std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < outcomes.size(); ++k) {
        if (outcomes[k].load() != SliceDecoded)
            continue;
        const T* s = voxels + k * sliceVoxels;
        for (std::size_t i = 0; i < sliceVoxels; ++i) {
            const double v = static_cast<double>(s[i]);
            if (v < m)
                m = v;
        }
    }
    return std::isfinite(m) ? m : 0.0;
}

template <typename T> void fillSlice(T* voxels, std::size_t sliceVoxels, std::size_t k, double value)
{
    std::fill(voxels + k * sliceVoxels, voxels + (k + 1) * sliceVoxels, static_cast<T>(value));
}

// Failed slices must never show whatever memory held before: they get the
// lowest value of the decoded slices (air in CT), no colour and no marks.
void blankFailedSlices(Volume& volume, void* voxels, std::int32_t type, std::size_t sliceVoxels,
                       const std::vector<std::atomic<std::uint8_t>>& outcomes, std::uint8_t* colour,
                       std::uint8_t* overlay)
{
    double fill = 0.0;
    switch (type) {
    case VTK_SHORT:
        fill = minimumOver(static_cast<const std::int16_t*>(voxels), sliceVoxels, outcomes);
        break;
    case VTK_UNSIGNED_SHORT:
        fill = minimumOver(static_cast<const std::uint16_t*>(voxels), sliceVoxels, outcomes);
        break;
    default:
        fill = minimumOver(static_cast<const float*>(voxels), sliceVoxels, outcomes);
        break;
    }
    for (std::size_t k = 0; k < outcomes.size(); ++k) {
        if (outcomes[k].load() == SliceDecoded)
            continue;
        volume.failedSlices.push_back(k);
        switch (type) {
        case VTK_SHORT:
            fillSlice(static_cast<std::int16_t*>(voxels), sliceVoxels, k, fill);
            break;
        case VTK_UNSIGNED_SHORT:
            fillSlice(static_cast<std::uint16_t*>(voxels), sliceVoxels, k, fill);
            break;
        default:
            fillSlice(static_cast<float*>(voxels), sliceVoxels, k, fill);
            break;
        }
        if (colour != nullptr)
            std::memset(colour + k * sliceVoxels * 3, 0, sliceVoxels * 3);
        if (overlay != nullptr)
            std::memset(overlay + k * sliceVoxels, 0, sliceVoxels);
    }
}

// Asks the kernel to back the voxel buffer with 2 MiB pages where it can:
// the decoding threads then take one page fault per 2 MiB instead of 512,
// which is most of the cost of filling fresh memory. Only advice; the
// memory stays ordinary either way.
void adviseLargePages(void* memory, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t huge = std::uintptr_t(2) << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t first = (begin + huge - 1) & ~(huge - 1);
    const std::uintptr_t last = (begin + bytes) & ~(huge - 1);
    if (memory != nullptr && last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)memory;
    (void)bytes;
#endif
}

// A voxel image of the given extent; empty when no memory could be had.
vtkSmartPointer<vtkImageData> allocateImage(int columns, int rows, std::uint64_t slices,
                                            const double spacing[3], int type, int components)
{
    try {
        auto image = vtkSmartPointer<vtkImageData>::New();
        image->SetExtent(0, columns - 1, 0, rows - 1, 0, static_cast<int>(slices) - 1);
        image->SetSpacing(spacing[0], spacing[1], spacing[2]);
        image->AllocateScalars(type, components);
        vtkDataArray* scalars = image->GetPointData()->GetScalars();
        const auto wanted = static_cast<vtkIdType>(columns) * rows * static_cast<vtkIdType>(slices);
        if (scalars == nullptr || scalars->GetNumberOfTuples() != wanted ||
            scalars->GetVoidPointer(0) == nullptr)
            return nullptr;
        adviseLargePages(scalars->GetVoidPointer(0),
                         static_cast<std::size_t>(wanted) * static_cast<std::size_t>(components) *
                             static_cast<std::size_t>(scalars->GetDataTypeSize()));
        return image;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

Volume loadSingle(const SeriesInfo& series, const LoadProgress& progress, const std::atomic<bool>* cancel,
                  std::uint32_t threads, const FirstImageRequest* request, const LoadOptions& options);

// Frame counts of multi-frame entries held to what their files hold: a
// series from the study database may carry a count stored before the scan
// checked it, and the work list is sized by it. False when none changed.
bool limitDeclaredFrames(const SeriesInfo& series, SeriesInfo& limited)
{
    bool changed = false;
    for (std::size_t i = 0; i < series.images.size(); ++i) {
        const ImageEntry& entry = series.images[i];
        if (entry.frames < 2)
            continue;
        const std::optional<SeriesInfo> header = readImageHeader(entry.path);
        const std::int32_t held = header && !header->images.empty() ? header->images.front().frames : 1;
        if (held >= entry.frames)
            continue;
        if (!changed)
            limited = series;
        changed = true;
        limited.images[i].frames = held;
    }
    return changed;
}

Volume loadSingle(const SeriesInfo& requested, const LoadProgress& progress, const std::atomic<bool>* cancel,
                  std::uint32_t threads, const FirstImageRequest* request, const LoadOptions& options)
{
    registerCodecs();
    SeriesInfo limited;
    const SeriesInfo& series = limitDeclaredFrames(requested, limited) ? limited : requested;
    Volume volume;
    if (series.images.empty() || series.rows < 1 || series.columns < 1) {
        volume.error = QObject::tr("Série sem imagens").toStdString();
        return volume;
    }
    std::vector<WorkEntry> work;
    for (const ImageEntry& entry : series.images)
        for (std::int32_t f = 0; f < entry.frames; ++f)
            work.push_back({&entry, f});
    if (work.empty()) {
        volume.error = QObject::tr("Série sem imagens").toStdString();
        return volume;
    }
    const std::uint64_t n = work.size();

    VoxelPlan plan = readVoxelPlan(series.images.front().path);
    if (options.forceFloat)
        plan.voxelType = VTK_FLOAT;

    // Rescale of every file of PET and NM series: differing or fractional
    // rescales need float voxels, and the acquisition times feed SUV.
    std::vector<std::pair<std::string, std::string>> acquisitions;
    if (series.modality == "PT" || series.modality == "NM") {
        const unsigned h = hardwareThreads();
        unsigned t = h <= 4 ? h : std::clamp(h - 2, 4u, 12u);
        t = std::min<unsigned>(t, static_cast<unsigned>(series.images.size()));
        std::vector<std::map<std::string, std::string>> tags(series.images.size());
        std::atomic<std::size_t> next{0};
        std::atomic<bool> abort{false};
        runParallel(
            t > 0 ? t - 1 : 0, [&] { readRescaleTagsWorker(series, next, tags); }, &abort);
        for (const auto& file : tags) {
            const double slope = tagNumber(file, "RescaleSlope", 1.0);
            const double intercept = tagNumber(file, "RescaleIntercept", 0.0);
            if (plan.voxelType != VTK_FLOAT && !plan.colour) {
                if (!isIntegral(slope) || !isIntegral(intercept) || std::abs(slope - plan.slope) > 1e-9 ||
                    std::abs(intercept - plan.intercept) > 1e-9)
                    plan.voxelType = VTK_FLOAT;
            }
            acquisitions.emplace_back(tagValue(file, "AcquisitionDate"), tagValue(file, "AcquisitionTime"));
        }
    }

    int columns = series.columns;
    int rows = series.rows;
    int firstImageWidth = 0;
    if (series.images.size() <= 16) {
        bool first = true;
        for (const ImageEntry& entry : series.images) {
            const auto tags = readTags(entry.path, {"Rows", "Columns", "PhotometricInterpretation"});
            std::int64_t c = 0, r = 0;
            if (!parseLeadingInt(tagValue(tags, "Columns"), c))
                c = 0;
            if (!parseLeadingInt(tagValue(tags, "Rows"), r))
                r = 0;
            columns =
                static_cast<int>(std::clamp<std::int64_t>(std::max<std::int64_t>(columns, c), 0, 65535));
            rows = static_cast<int>(std::clamp<std::int64_t>(std::max<std::int64_t>(rows, r), 0, 65535));
            const std::string pi = tagValue(tags, "PhotometricInterpretation");
            if (!pi.empty() && pi.find("MONOCHROME") == std::string::npos)
                plan.colour = true;
            if (first)
                firstImageWidth = static_cast<int>(std::clamp<std::int64_t>(c, 0, 65535));
            first = false;
        }
    }

    volume.calibration = readPixelCalibration(series.images.front(), series.modality);
    double spacing[3] = {series.columnSpacing, series.rowSpacing, 1.0};
    if (volume.calibration.kind != 0) {
        spacing[0] = volume.calibration.columnSpacing;
        spacing[1] = volume.calibration.rowSpacing;
    }
    double z = 0.0;
    const ImageEntry& firstEntry = series.images.front();
    const ImageEntry& lastEntry = series.images.back();
    if (series.images.size() >= 2 && firstEntry.hasPosition && lastEntry.hasPosition) {
        const auto normal = cross(rowOf(firstEntry), columnOf(firstEntry));
        const std::array<double, 3> delta{lastEntry.position[0] - firstEntry.position[0],
                                          lastEntry.position[1] - firstEntry.position[1],
                                          lastEntry.position[2] - firstEntry.position[2]};
        const double d = std::abs(dot(delta, normal)) / static_cast<double>(series.images.size() - 1);
        if (d > 0.0001)
            z = d;
    }
    if (z == 0.0)
        z = series.spacingBetweenSlices > 0.0 ? series.spacingBetweenSlices
                                              : (series.sliceThickness > 0.0 ? series.sliceThickness : 1.0);
    spacing[2] = z;

    if (n > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
        volume.error = QObject::tr("Série sem imagens").toStdString();
        return volume;
    }
    vtkSmartPointer<vtkImageData> image = allocateImage(columns, rows, n, spacing, plan.voxelType, 1);
    if (!image) {
        const std::uint64_t mb = static_cast<std::uint64_t>(columns) * static_cast<std::uint64_t>(rows) * n *
                                 static_cast<std::uint64_t>(bytesPerVoxel(plan.voxelType)) / 1048576u;
        volume.error = QObject::tr("Memória insuficiente para abrir esta série (%1 MB). Feche outras séries "
                                   "ou programas e tente de novo.")
                           .arg(mb)
                           .toStdString();
        return volume;
    }
    vtkSmartPointer<vtkImageData> colourImage;
    if (plan.colour)
        colourImage = allocateImage(columns, rows, n, spacing, VTK_UNSIGNED_CHAR, 3);
    std::atomic<bool> keepColour{colourImage != nullptr};

    // A series opened before is read back from the disk cache instead of being
    // decoded. The key covers the series' files (paths, sizes, modification
    // times, frames) and the program build; the shape must match as well.
    const std::shared_ptr<VolumeDiskCache> diskCache = currentDiskCache();
    std::string cacheKey;
    if (diskCache && diskCache->limit() > 0)
        cacheKey = VolumeDiskCache::makeKey(series, diskCache->fingerprint());
    vtkSmartPointer<vtkImageData> cachedOverlay;
    bool fromCache = false;
    if (!cacheKey.empty()) {
        if (const auto entry = diskCache->lookup(series.studyUid, cacheKey)) {
            const VolumeDiskCache::Layout& layout = entry->layout;
            // A float file for an integer plan: a later file of the series
            // needed float voxels when it was decoded.
            const bool floatInstead = layout.scalarType == VTK_FLOAT && plan.voxelType != VTK_FLOAT;
            const bool matches = (layout.scalarType == plan.voxelType || floatInstead) &&
                                 layout.bytesPerVoxel == bytesPerVoxel(layout.scalarType) &&
                                 layout.width == columns && layout.height == rows &&
                                 std::uint64_t(layout.depth) == n &&
                                 (!layout.hasColour || colourImage != nullptr);
            vtkSmartPointer<vtkImageData> target = image;
            if (matches && floatInstead)
                target = allocateImage(columns, rows, n, spacing, VTK_FLOAT, 1);
            if (matches && target && layout.hasOverlay) {
                OverlayContext made;
                made.voxelImage = target;
                createOverlayMask(made);
                cachedOverlay = made.mask;
            }
            if (matches && target && (!layout.hasOverlay || cachedOverlay) &&
                diskCache->read(series.studyUid, cacheKey, *entry, voxelMemory(target),
                                layout.hasColour ? voxelMemory(colourImage) : nullptr,
                                cachedOverlay ? voxelMemory(cachedOverlay) : nullptr)) {
                fromCache = true;
                image = target;
                if (floatInstead)
                    plan.voxelType = VTK_FLOAT;
                keepColour = layout.hasColour;
                if (progress)
                    progress(n, n);
            } else {
                cachedOverlay = nullptr;
            }
        }
    }

    const unsigned hw = hardwareThreads();
    std::uint64_t t = threads == 0 ? hw : threads;
    t = std::max<std::uint64_t>(1, std::min<std::uint64_t>(t, n));

    std::uint64_t previewSlice = n;
    std::vector<std::uint64_t> order;
    std::shared_ptr<PartialVolume> partial;
    if (!fromCache && request != nullptr && n >= 16 && (request->onPreview || request->onPartialVolume)) {
        const std::uint64_t reference = referenceSlice(series, z);
        previewSlice = request->preferredSlice >= 0 && static_cast<std::uint64_t>(request->preferredSlice) < n
                           ? static_cast<std::uint64_t>(request->preferredSlice)
                           : (n - 1) / 2;
        order = centreOutOrder(n, previewSlice);
        if (request->onPartialVolume)
            partial = makePartialVolume(image, colourImage, n, previewSlice, reference, plan.monochrome1,
                                        series.windowCenter, series.windowWidth);
    }

    std::vector<std::atomic<std::uint8_t>> claims(n);
    std::vector<std::atomic<std::uint8_t>> outcomes(n);
    std::atomic<std::uint64_t> failures{0};
    std::atomic<std::uint64_t> done{0};
    std::atomic<bool> needsFloat{false};
    std::mutex progressMutex;

    OverlayContext overlay;
    overlay.width = columns;
    overlay.height = rows;
    overlay.bytesPerSlice = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    overlay.voxelImage = image;

    FirstImageContext firstImage;
    firstImage.request = request;
    firstImage.voxelImage = image;
    firstImage.colourImage = colourImage;
    firstImage.seriesWindowCenter = series.windowCenter;
    firstImage.seriesWindowWidth = series.windowWidth;

    SliceDecodeContext context;
    context.entries = &work;
    context.plan = &plan;
    context.voxels = voxelMemory(image);
    context.sliceVoxels = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    context.width = columns;
    context.height = rows;
    context.overlay = &overlay;
    context.image = image;
    context.keepColour = &keepColour;
    context.colourVoxels = static_cast<std::uint8_t*>(voxelMemory(colourImage));
    context.partial = partial;
    context.firstIndex = previewSlice;
    context.cancel = cancel;
    context.firstImage = &firstImage;
    context.failures = &failures;
    context.done = &done;
    context.progress = &progress;
    context.progressMutex = &progressMutex;
    context.outcomes = &outcomes;
    context.needsFloat = &needsFloat;

    if (partial && request->onPartialVolume)
        request->onPartialVolume(partial);

    std::atomic<std::uint64_t> next{0};
    std::atomic<bool> abort{false};
    auto decodeWorker = [&] {
        for (;;) {
            if ((cancel != nullptr && cancel->load()) || abort.load())
                return;
            std::uint64_t slice = n;
            if (partial) {
                const std::uint64_t wanted = partial->requestedSlice.exchange(n);
                if (wanted < n && claims[wanted].exchange(1) == 0)
                    slice = wanted;
            }
            while (slice == n) {
                const std::uint64_t c = next.fetch_add(1);
                if (c >= n)
                    return;
                const std::uint64_t candidate = order.empty() ? c : order[c];
                if (claims[candidate].exchange(1) == 0)
                    slice = candidate;
            }
            decodeSlice(context, slice);
        }
    };
    if (!fromCache)
        runParallel(static_cast<unsigned>(t - 1), decodeWorker, &abort);

    if (cancel != nullptr && cancel->load()) {
        volume.error = QObject::tr("Cancelado").toStdString();
        return volume;
    }
    if (failures.load() == n) {
        volume.error = QObject::tr("Não foi possível decodificar nenhuma imagem da série").toStdString();
        return volume;
    }
    // A later file with a fractional rescale cannot be kept in integer voxels:
    // decode the series again into float voxels (the preview was already given).
    if (needsFloat.load() && plan.voxelType != VTK_FLOAT && !options.forceFloat) {
        LoadOptions again = options;
        again.forceFloat = true;
        return loadSingle(series, progress, cancel, threads, nullptr, again);
    }

    if (failures.load() > 0) {
        blankFailedSlices(volume, context.voxels, plan.voxelType, context.sliceVoxels, outcomes,
                          keepColour.load() ? context.colourVoxels : nullptr, overlay.bytes);
        volume.warning =
            QObject::tr(
                "Não foi possível decodificar %1 de %2 imagens da série; essas fatias aparecem vazias.")
                .arg(volume.failedSlices.size())
                .arg(n)
                .toStdString();
    }

    // The finished record.
    volume.image = image;
    if (keepColour.load())
        volume.colourImage = colourImage;
    volume.overlayMask = fromCache ? cachedOverlay : overlay.mask;
    volume.monochrome1 = plan.monochrome1;
    volume.modality = series.modality;
    volume.description = series.description;
    volume.studyDescription = series.studyDescription;
    volume.frameOfReferenceUid = series.frameOfReferenceUid;
    setLocalizerFlag(volume, series);
    volume.studyUid = series.studyUid;
    volume.seriesUid = series.seriesUid;

    volume.slicePaths.reserve(n);
    volume.sliceUids.reserve(n);
    for (const WorkEntry& w : work) {
        volume.slicePaths.push_back(w.entry->path);
        if (w.entry->frames >= 2)
            volume.sliceUids.push_back(w.entry->sopInstanceUid + "#" + std::to_string(w.frame));
        else
            volume.sliceUids.push_back(w.entry->sopInstanceUid);
    }
    volume.rowDirection = rowOf(firstEntry);
    volume.columnDirection = columnOf(firstEntry);
    volume.normal = cross(volume.rowDirection, volume.columnDirection);
    volume.slicePositions.reserve(n);
    for (std::uint64_t i = 0; i < n; ++i) {
        const ImageEntry& e = *work[i].entry;
        volume.slicePositions.push_back(e.hasPosition && e.frames == 1 ? dot(e.position, volume.normal)
                                                                       : static_cast<double>(i) * z);
    }
    const int shift = firstImageWidth > 0 && firstImageWidth < columns ? (columns - firstImageWidth) / 2 : 0;
    const ImageEntry& firstWork = *work.front().entry;
    if (firstWork.hasPosition) {
        for (int a = 0; a < 3; ++a)
            volume.origin[a] = firstWork.position[a] + (rows - 1) * spacing[1] * volume.columnDirection[a] -
                               shift * spacing[0] * volume.rowDirection[a];
        volume.hasGeometry = dot(volume.rowDirection, volume.rowDirection) > 0.5;
        const ImageEntry& lastWork = *work.back().entry;
        if (n >= 2 && lastWork.hasPosition && firstWork.frames == 1 && lastWork.frames == 1)
            for (int a = 0; a < 3; ++a)
                volume.sliceStep[a] =
                    (lastWork.position[a] - firstWork.position[a]) / static_cast<double>(n - 1);
    }
    const auto runs = orientationRuns(series.images, 2.0);
    if (runs.size() >= 2 && n == series.images.size()) {
        volume.inclinationBlocks = static_cast<std::int32_t>(runs.size());
        volume.sliceMatrices.reserve(n);
        for (const WorkEntry& w : work)
            volume.sliceMatrices.push_back(sliceMatrix(*w.entry, rows, shift, spacing[0], spacing[1]));
    }
    if (series.modality == "PT") {
        const PetQuantities pet = readPetHeader(firstEntry.path, acquisitions);
        volume.petSuvFactor = pet.suvFactor;
        volume.petSulFactor = pet.sulFactor;
        volume.petWeightKg = pet.weightKg;
        volume.petInjectedDose = pet.injectedDose;
        volume.petLeanBodyMassKg = pet.leanBodyMassKg;
        volume.petUptakeSeconds = pet.uptakeSeconds;
        volume.petTimeBasis = pet.timeBasis;
        volume.petError = pet.error;
        volume.petNotes = pet.notes;
    }
    setDefaultWindow(volume, series);

    // A complete decode goes to the disk cache; the cache's own thread writes
    // it while the volume is already shown. Volumes with blank slices are not
    // kept, so a file that failed once is decoded again next time.
    if (!cacheKey.empty() && !fromCache && volume.failedSlices.empty()) {
        struct Owner
        {
            vtkSmartPointer<vtkImageData> image, colour, overlay;
        };
        auto owner = std::make_shared<Owner>(Owner{volume.image, volume.colourImage, volume.overlayMask});
        VolumeDiskCache::Layout layout;
        layout.scalarType = volume.image->GetScalarType();
        layout.bytesPerVoxel = bytesPerVoxel(layout.scalarType);
        layout.width = columns;
        layout.height = rows;
        layout.depth =
            static_cast<std::int32_t>(std::min<std::uint64_t>(n, VolumeDiskCache::kMaxDepth + 1ull));
        layout.hasColour = volume.colourImage != nullptr;
        layout.hasOverlay = volume.overlayMask != nullptr;
        VolumeDiskCache::Planes planes;
        planes.voxels = voxelMemory(volume.image);
        planes.colour = voxelMemory(volume.colourImage);
        planes.overlay = voxelMemory(volume.overlayMask);
        diskCache->store(series.studyUid, cacheKey, layout, planes, std::move(owner));
    }
    return volume;
}

} // namespace

bool isIntegral(double x)
{
    return std::isfinite(x) && std::abs(x - std::round(x)) < 1e-6;
}

std::int32_t voxelTypeFor(int bitsStored, bool signedPixels, double slope, double intercept)
{
    if (!isIntegral(slope) || !isIntegral(intercept) || bitsStored > 16)
        return VTK_FLOAT;
    const int bits = bitsStored < 1 ? 16 : bitsStored;
    const double lo = signedPixels ? -std::ldexp(1.0, bits - 1) : 0.0;
    const double hi = signedPixels ? std::ldexp(1.0, bits - 1) - 1.0 : std::ldexp(1.0, bits) - 1.0;
    const double a = lo * slope + intercept;
    const double b = hi * slope + intercept;
    const double mn = std::min(a, b), mx = std::max(a, b);
    if (mn >= -32768.0 && mx <= 32767.0)
        return VTK_SHORT;
    if (mn >= 0.0 && mx <= 65535.0)
        return VTK_UNSIGNED_SHORT;
    return VTK_FLOAT;
}

VoxelPlan readVoxelPlan(const std::string& firstPath)
{
    VoxelPlan plan;
    DcmFileFormat file;
    if (!safeToParse(firstPath) ||
        file.loadFile(OFFilename(firstPath.c_str()), EXS_Unknown, EGL_noChange, 4096).bad() ||
        file.getDataset() == nullptr)
        return plan;
    DcmDataset& ds = *file.getDataset();
    Uint16 bits = 16, representation = 1;
    if (ds.findAndGetUint16(DCM_BitsStored, bits).bad())
        bits = 16;
    if (ds.findAndGetUint16(DCM_PixelRepresentation, representation).bad())
        representation = 1;
    Float64 slope = 1.0, intercept = 0.0;
    if (ds.findAndGetFloat64(DCM_RescaleSlope, slope).bad())
        slope = 1.0;
    if (ds.findAndGetFloat64(DCM_RescaleIntercept, intercept).bad())
        intercept = 0.0;
    OFString pi;
    const bool hasPi = ds.findAndGetOFString(DCM_PhotometricInterpretation, pi).good();
    plan.monochrome1 = hasPi && pi == "MONOCHROME1";
    plan.colour = hasPi && !pi.empty() && pi != "MONOCHROME1" && pi != "MONOCHROME2";
    plan.slope = slope;
    plan.intercept = intercept;
    plan.voxelType = voxelTypeFor(bits, representation != 0, slope, intercept);
    return plan;
}

std::uint64_t referenceSlice(const SeriesInfo& series, double zSpacing)
{
    const ImageEntry* reference = nullptr;
    for (const ImageEntry& e : series.images)
        if (e.hasPosition && e.frames == 1 && e.instanceNumber > 0 &&
            (reference == nullptr || e.instanceNumber < reference->instanceNumber))
            reference = &e;
    if (reference == nullptr)
        return 0;
    const double g = dot(reference->position, cross(rowOf(*reference), columnOf(*reference)));
    const auto n0 = cross(rowOf(series.images.front()), columnOf(series.images.front()));
    std::uint64_t best = 0;
    double bestScore = std::numeric_limits<double>::infinity();
    std::uint64_t u = 0;
    for (const ImageEntry& e : series.images) {
        if (e.frames < 1)
            continue;
        if (e.hasPosition && e.frames == 1) {
            const double score = std::abs(dot(e.position, n0) - g);
            if (score < bestScore) {
                bestScore = score;
                best = u;
            }
            ++u;
        } else {
            for (std::int32_t f = 0; f < e.frames; ++f, ++u) {
                const double score = std::abs(static_cast<double>(u) * zSpacing - g);
                if (score < bestScore) {
                    bestScore = score;
                    best = u;
                }
            }
        }
    }
    return best;
}

std::vector<std::uint64_t> centreOutOrder(std::uint64_t n, std::uint64_t p)
{
    std::vector<std::uint64_t> order;
    order.reserve(n);
    const std::uint64_t s = p < n ? p : 0;
    if (n == 0)
        return order;
    order.push_back(s);
    for (std::uint64_t step = 1; order.size() < n; ++step) {
        if (s + step < n)
            order.push_back(s + step);
        if (step <= s)
            order.push_back(s - step);
    }
    return order;
}

std::shared_ptr<PartialVolume> makePartialVolume(vtkImageData* image, vtkImageData* colour, std::uint64_t n,
                                                 std::uint64_t firstSlice, std::uint64_t reference,
                                                 bool monochrome1, double windowCenter, double windowWidth)
{
    auto partial = std::make_shared<PartialVolume>(n);
    partial->image = image;
    partial->colourImage = colour;
    partial->firstSlice = firstSlice;
    partial->referenceSlice = reference < n ? reference : firstSlice;
    partial->monochrome1 = monochrome1;
    partial->windowCenter.store(windowCenter);
    partial->windowWidth.store(windowWidth);
    partial->hasColour.store(colour != nullptr);
    return partial;
}

void readRescaleTagsWorker(const SeriesInfo& series, std::atomic<std::size_t>& next,
                           std::vector<std::map<std::string, std::string>>& out)
{
    for (;;) {
        const std::size_t i = next.fetch_add(1);
        if (i >= series.images.size() || i >= out.size())
            return;
        try {
            out[i] = readTags(series.images[i].path,
                              {"RescaleSlope", "RescaleIntercept", "AcquisitionDate", "AcquisitionTime"});
        } catch (const std::bad_alloc&) {
            throw;
        } catch (...) {
            out[i].clear();
        }
    }
}

Volume loadVolume(const SeriesInfo& series, const LoadProgress& progress, const std::atomic<bool>* cancel,
                  std::uint32_t threads, const FirstImageRequest* request)
{
    return loadSingle(series, progress, cancel, threads, request, LoadOptions{});
}

} // namespace qd::dicom
