// One slice of a volume load: open the frame, convert its values into the
// voxel type, then the RGB copy, overlay marks, hashes and bookkeeping.
#include "dicom/load/slice_decode.h"

#include "dicom/load/direct_slice.h"
#include "dicom/open_image.h"
#include "dicom/preview/slice_preview.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmimage/diregist.h>
#include <dcmtk/dcmimgle/dcmimage.h>
#include <dcmtk/dcmimgle/dipixel.h>
#include <vtkDataArray.h>
#include <vtkPointData.h>
#include <vtkType.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace qd::dicom {

namespace {

// Saturating conversion of one value into the voxel type.
template <typename Dst> struct Convert
{
    Convert(double s = 1.0, double i = 0.0) : slope(s), intercept(i), scaled(s != 1.0 || i != 0.0) {}
    double slope;
    double intercept;
    bool scaled; // integer voxels only: a rescale the toolkit left to us

    template <typename Src> Dst operator()(Src v) const
    {
        if constexpr (std::is_floating_point_v<Dst>) {
            return static_cast<Dst>(static_cast<double>(v) * slope + intercept);
        } else {
            if (scaled)
                return fromDouble(static_cast<double>(v) * slope + intercept);
            const auto x = static_cast<std::int64_t>(v);
            constexpr auto lo = static_cast<std::int64_t>(std::numeric_limits<Dst>::min());
            constexpr auto hi = static_cast<std::int64_t>(std::numeric_limits<Dst>::max());
            return static_cast<Dst>(std::clamp(x, lo, hi));
        }
    }
    // The value of a double for the smaller-image fill.
    Dst fromDouble(double v) const
    {
        if constexpr (std::is_floating_point_v<Dst>) {
            return static_cast<Dst>(v);
        } else {
            constexpr auto lo = static_cast<double>(std::numeric_limits<Dst>::min());
            constexpr auto hi = static_cast<double>(std::numeric_limits<Dst>::max());
            return static_cast<Dst>(std::clamp(std::round(v), lo, hi));
        }
    }
};

// Writes `cols` × `rows` source values into slice memory of W × H voxels:
// image row r to slice row H − 1 − r, shifted right by `offset` columns.
// A smaller image first fills the whole slice with its own minimum.
template <typename Dst, typename Src>
void writeSlice(const Src* src, int cols, int rows, Dst* slice, int width, int height, int offset,
                const Convert<Dst>& convert)
{
    const std::size_t count = static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows);
    if (cols != width || rows != height) {
        double m = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < count; ++i) {
            const double v = static_cast<double>(src[i]) * convert.slope + convert.intercept;
            m = std::min(m, v);
        }
        const Dst fill = convert.fromDouble(std::isfinite(m) ? m : 0.0);
        std::fill(slice, slice + static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
    }
    for (int r = 0; r < rows; ++r) {
        const Src* in = src + static_cast<std::size_t>(r) * static_cast<std::size_t>(cols);
        Dst* out = slice + static_cast<std::size_t>(height - 1 - r) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(offset);
        for (int c = 0; c < cols; ++c)
            out[c] = convert(in[c]);
    }
}

template <typename Dst>
bool writeRepresentation(const DiPixel& pixels, int cols, int rows, Dst* slice, int width, int height,
                         int offset, const Convert<Dst>& convert)
{
    const void* data = pixels.getData();
    if (data == nullptr)
        return false;
    switch (pixels.getRepresentation()) {
    case EPR_Uint8:
        writeSlice(static_cast<const Uint8*>(data), cols, rows, slice, width, height, offset, convert);
        return true;
    case EPR_Sint8:
        writeSlice(static_cast<const Sint8*>(data), cols, rows, slice, width, height, offset, convert);
        return true;
    case EPR_Uint16:
        writeSlice(static_cast<const Uint16*>(data), cols, rows, slice, width, height, offset, convert);
        return true;
    case EPR_Sint16:
        writeSlice(static_cast<const Sint16*>(data), cols, rows, slice, width, height, offset, convert);
        return true;
    case EPR_Uint32:
        writeSlice(static_cast<const Uint32*>(data), cols, rows, slice, width, height, offset, convert);
        return true;
    case EPR_Sint32:
        writeSlice(static_cast<const Sint32*>(data), cols, rows, slice, width, height, offset, convert);
        return true;
    }
    return false;
}

bool isMonochrome(const DicomImage& image)
{
    const EP_Interpretation pi = image.getPhotometricInterpretation();
    return pi == EPI_Monochrome1 || pi == EPI_Monochrome2;
}

void markOverlays(SliceDecodeContext& context, DicomImage& image, std::uint64_t k, int offset)
{
    const unsigned int planes = image.getOverlayCount(0);
    if (planes == 0 || context.overlay == nullptr)
        return;
    OverlayContext& overlay = *context.overlay;
    std::call_once(overlay.once, [&] { createOverlayMask(overlay); });
    if (overlay.bytes == nullptr)
        return;
    const int width = overlay.width;
    const int height = overlay.height;
    std::uint8_t* slice = overlay.bytes + k * overlay.bytesPerSlice;
    for (unsigned int p = 0; p < planes; ++p) {
        unsigned int left = 0, top = 0, w = 0, h = 0;
        EM_Overlay mode = EMO_Default;
        const auto* data =
            static_cast<const Uint8*>(image.getOverlayData(p, left, top, w, h, mode, 0, 8, 255, 0, 2));
        if (data == nullptr)
            continue;
        for (unsigned int r = 0; r < h; ++r) {
            const std::int64_t y = static_cast<std::int64_t>(top) + r;
            if (y < 0 || y >= height)
                continue;
            std::uint8_t* row =
                slice + static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width);
            for (unsigned int c = 0; c < w; ++c) {
                if (data[static_cast<std::size_t>(r) * w + c] == 0)
                    continue;
                const std::int64_t x = static_cast<std::int64_t>(left) + c + offset;
                if (x >= 0 && x < width)
                    row[x] = 255;
            }
        }
    }
}

// The RGB copy of the slice; false when the image cannot give one.
bool copyColour(SliceDecodeContext& context, DicomImage& image, std::uint64_t k)
{
    const int width = context.width;
    const int height = context.height;
    const auto cols = static_cast<long long>(image.getWidth());
    const auto rows = static_cast<long long>(image.getHeight());
    if (cols < 1 || cols > width || rows < 1 || rows > height || context.colourVoxels == nullptr)
        return false;
    const bool mono = isMonochrome(image);
    if (mono) {
        if (image.getWindowCount() > 0)
            image.setWindow(0);
        else
            image.setMinMaxWindow(1);
    }
    const auto* out = static_cast<const Uint8*>(image.getOutputData(8, 0, 0));
    if (out == nullptr)
        return false;
    const std::size_t components = mono ? 1 : 3;
    if (image.getOutputDataSize(8) < static_cast<unsigned long>(cols * rows) * components)
        return false;
    std::uint8_t* slice = context.colourVoxels + k * context.sliceVoxels * 3;
    if (cols != width || rows != height)
        std::memset(slice, 0, context.sliceVoxels * 3);
    const int offset = static_cast<int>((width - cols) / 2);
    for (long long r = 0; r < rows; ++r) {
        const Uint8* in = out + static_cast<std::size_t>(r * cols) * components;
        std::uint8_t* dst = slice + (static_cast<std::size_t>(height - 1 - r) * width + offset) * 3;
        if (mono) {
            for (long long c = 0; c < cols; ++c) {
                dst[3 * c] = dst[3 * c + 1] = dst[3 * c + 2] = in[c];
            }
        } else {
            std::memcpy(dst, in, static_cast<std::size_t>(cols) * 3);
        }
    }
    return true;
}

void markState(SliceDecodeContext& context, std::uint64_t k, std::uint8_t state)
{
    if (context.outcomes != nullptr && k < context.outcomes->size())
        (*context.outcomes)[k].store(state, std::memory_order_release);
    PartialVolume* partial = context.partial.get();
    if (partial == nullptr || k >= partial->sliceCount || k >= partial->sliceStates.size())
        return;
    const std::uint8_t old = partial->sliceStates[k].exchange(state, std::memory_order_acq_rel);
    if (state == SliceDecoded && old == SliceNotDecoded)
        partial->decodedCount.fetch_add(1, std::memory_order_acq_rel);
}

void completeSlice(SliceDecodeContext& context, std::uint64_t k)
{
    const bool cancelled = context.cancel != nullptr && context.cancel->load(std::memory_order_acquire);
    if (k != context.firstIndex || cancelled)
        markState(context, k, SliceDecoded);
    else
        finishFirstSlice(context, k);
}

void* sliceMemory(const SliceDecodeContext& context, std::uint64_t k)
{
    const std::size_t bytes =
        context.plan->voxelType == VTK_SHORT || context.plan->voxelType == VTK_UNSIGNED_SHORT ? 2 : 4;
    return static_cast<std::uint8_t*>(context.voxels) + k * context.sliceVoxels * bytes;
}

// Steps that may fail the slice; false (or an exception) means failed.
bool decodeInto(SliceDecodeContext& context, std::uint64_t k)
{
    const WorkEntry& work = (*context.entries)[k];
    const VoxelPlan& plan = *context.plan;

    // The common case skips the toolkit's image objects: a grey series
    // without a colour copy, one frame per file.
    const bool colourCopy =
        context.keepColour != nullptr && context.keepColour->load(std::memory_order_acquire);
    if (context.directRead && !plan.colour && !colourCopy && work.entry->frames < 2 && work.frame == 0) {
        switch (readUncompressedSlice(work.entry->path, plan.voxelType, sliceMemory(context, k),
                                      context.width, context.height)) {
        case DirectRead::Written:
            completeSlice(context, k);
            return true;
        case DirectRead::Failed:
            return false;
        case DirectRead::NotHandled:
            break;
        }
    }
    const bool floatVolume = plan.voxelType != VTK_SHORT && plan.voxelType != VTK_UNSIGNED_SHORT;
    RescaleOverride rescale;
    const unsigned long flags = work.entry->frames >= 2 ? CIF_UsePartialAccessToPixelData : 0;
    // Integer loads ask too, only to learn whether a file's rescale is
    // fractional (which integer voxels would round away).
    std::unique_ptr<DicomImage> image = openImage(*work.entry, flags, static_cast<unsigned long>(work.frame),
                                                  plan.colour ? nullptr : &rescale);
    if (!image || image->getStatus() != EIS_Normal)
        return false;

    std::unique_ptr<DicomImage> greyCopy;
    DicomImage* grey = image.get();
    if (!isMonochrome(*image)) {
        greyCopy.reset(image->createMonochromeImage(0.299, 0.587, 0.114));
        if (!greyCopy || greyCopy->getStatus() != EIS_Normal)
            return false;
        grey = greyCopy.get();
    }
    const DiPixel* pixels = grey->getInterData();
    if (pixels == nullptr)
        return false;

    const auto cols = static_cast<long long>(grey->getWidth());
    const auto rows = static_cast<long long>(grey->getHeight());
    // An empty frame is no picture: counting it as decoded would show memory
    // that was never written.
    if (cols < 1 || rows < 1 || cols > context.width || rows > context.height)
        return false;
    if (static_cast<unsigned long long>(pixels->getCount()) < static_cast<unsigned long long>(cols * rows))
        return false;
    const int offset = static_cast<int>((context.width - cols) / 2);

    const double slope = rescale.active ? rescale.slope : 1.0;
    const double intercept = rescale.active ? rescale.intercept : 0.0;
    if (rescale.active && !floatVolume && context.needsFloat != nullptr)
        context.needsFloat->store(true);
    bool written = false;
    switch (plan.voxelType) {
    case VTK_SHORT: {
        auto* slice = static_cast<std::int16_t*>(context.voxels) + k * context.sliceVoxels;
        written =
            writeRepresentation(*pixels, static_cast<int>(cols), static_cast<int>(rows), slice, context.width,
                                context.height, offset, Convert<std::int16_t>{slope, intercept});
        break;
    }
    case VTK_UNSIGNED_SHORT: {
        auto* slice = static_cast<std::uint16_t*>(context.voxels) + k * context.sliceVoxels;
        written =
            writeRepresentation(*pixels, static_cast<int>(cols), static_cast<int>(rows), slice, context.width,
                                context.height, offset, Convert<std::uint16_t>{slope, intercept});
        break;
    }
    default: {
        auto* slice = static_cast<float*>(context.voxels) + k * context.sliceVoxels;
        written =
            writeRepresentation(*pixels, static_cast<int>(cols), static_cast<int>(rows), slice, context.width,
                                context.height, offset, Convert<float>{slope, intercept});
        break;
    }
    }
    if (!written)
        return false;

    if (isMonochrome(*image))
        markOverlays(context, *image, k, offset);

    // Slice hashes belong to the disk cache, which is not part of loading yet:
    // hashSlices stays false until it is.

    if (context.keepColour != nullptr && context.keepColour->load(std::memory_order_acquire)) {
        if (!copyColour(context, *image, k)) {
            context.keepColour->store(false, std::memory_order_release);
            if (context.partial)
                context.partial->hasColour.store(false, std::memory_order_release);
        }
    }

    completeSlice(context, k);
    return true;
}

template <typename T> void sliceRange(const T* values, std::size_t count, double& lo, double& hi)
{
    for (std::size_t i = 0; i < count; ++i) {
        const double v = static_cast<double>(values[i]);
        if (std::isnan(v))
            continue;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
}

} // namespace

void createOverlayMask(OverlayContext& overlay)
{
    if (overlay.voxelImage == nullptr)
        return;
    try {
        auto mask = vtkSmartPointer<vtkImageData>::New();
        mask->SetExtent(overlay.voxelImage->GetExtent());
        mask->SetSpacing(overlay.voxelImage->GetSpacing());
        mask->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
        vtkDataArray* scalars = mask->GetPointData()->GetScalars();
        if (scalars == nullptr || scalars->GetNumberOfTuples() == 0)
            return;
        auto* bytes = static_cast<std::uint8_t*>(scalars->GetVoidPointer(0));
        if (bytes == nullptr)
            return;
        std::memset(bytes, 0, static_cast<std::size_t>(scalars->GetNumberOfTuples()));
        overlay.mask = mask;
        overlay.bytes = bytes;
    } catch (const std::bad_alloc&) {
        overlay.mask = nullptr;
        overlay.bytes = nullptr;
    }
}

void finishFirstSlice(SliceDecodeContext& context, std::uint64_t k)
{
    FirstImageContext* first = context.firstImage;
    const bool keepColour = context.keepColour != nullptr && context.keepColour->load();
    FirstImagePreview picture;
    if (first != nullptr)
        picture = renderSliceImage(first->voxelImage, keepColour ? first->colourImage : nullptr, k,
                                   context.plan->monochrome1, true, first->seriesWindowCenter,
                                   first->seriesWindowWidth);
    PartialVolume* partial = context.partial.get();
    if (partial != nullptr && first != nullptr && !(first->seriesWindowWidth > 0.0) &&
        picture.components == 1) {
        double lo = std::numeric_limits<double>::infinity();
        double hi = -std::numeric_limits<double>::infinity();
        const std::size_t n = context.sliceVoxels;
        switch (context.plan->voxelType) {
        case VTK_SHORT:
            sliceRange(static_cast<const std::int16_t*>(context.voxels) + k * n, n, lo, hi);
            break;
        case VTK_UNSIGNED_SHORT:
            sliceRange(static_cast<const std::uint16_t*>(context.voxels) + k * n, n, lo, hi);
            break;
        default:
            sliceRange(static_cast<const float*>(context.voxels) + k * n, n, lo, hi);
            break;
        }
        if (lo <= hi) {
            partial->windowCenter.store((hi + lo) / 2.0);
            partial->windowWidth.store(std::max(hi - lo, 1.0));
        } else {
            partial->windowCenter.store(0.0);
            partial->windowWidth.store(1.0);
        }
    }
    markState(context, k, SliceDecoded);
    const bool valid = picture.width > 0 && picture.height > 0 &&
                       (picture.components == 1 || picture.components == 3) &&
                       picture.pixels.size() == static_cast<std::size_t>(picture.width) *
                                                    static_cast<std::size_t>(picture.height) *
                                                    static_cast<std::size_t>(picture.components);
    if (valid && first != nullptr && first->request != nullptr && first->request->onPreview)
        first->request->onPreview(std::move(picture));
}

void decodeSlice(SliceDecodeContext& context, std::uint64_t k)
{
    bool ok = false;
    try {
        ok = k < context.entries->size() && decodeInto(context, k);
    } catch (...) {
        ok = false;
    }
    if (!ok) {
        context.failures->fetch_add(1, std::memory_order_acq_rel);
        markState(context, k, SliceFailed);
    }
    const std::uint64_t done = context.done->fetch_add(1, std::memory_order_acq_rel) + 1;
    if (context.progress != nullptr && *context.progress) {
        std::lock_guard<std::mutex> lock(*context.progressMutex);
        (*context.progress)(done, static_cast<std::uint64_t>(context.entries->size()));
    }
}

} // namespace qd::dicom
