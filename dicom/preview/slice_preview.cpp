// 8-bit slice pictures for the first-image preview and the pane load cover.
#include "dicom/preview/slice_preview.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkType.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace qd::dicom {

namespace {

void dimensionsOf(vtkImageData* image, int dims[3])
{
    const int* e = image->GetExtent();
    for (int i = 0; i < 3; ++i)
        dims[i] = std::max(0, e[2 * i + 1] - e[2 * i] + 1);
}

template <typename T> void sliceRange(const T* values, std::size_t count, double& lo, double& hi)
{
    lo = std::numeric_limits<double>::infinity();
    hi = -std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < count; ++i) {
        const double v = static_cast<double>(values[i]);
        if (std::isnan(v))
            continue;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
}

template <typename T>
void windowSlice(const T* slice, int w, int h, double centre, double width, bool invert,
                 std::vector<std::uint8_t>& out)
{
    const double low = centre - width / 2.0;
    for (int r = 0; r < h; ++r) {
        const T* src = slice + static_cast<std::size_t>(h - 1 - r) * static_cast<std::size_t>(w);
        std::uint8_t* dst = out.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(w);
        for (int c = 0; c < w; ++c) {
            double t = (static_cast<double>(src[c]) - low) / width;
            if (!(t > 0.0)) // also NaN
                t = 0.0;
            else if (t > 1.0)
                t = 1.0;
            auto b = static_cast<std::uint8_t>(std::lround(t * 255.0));
            dst[c] = invert ? static_cast<std::uint8_t>(255 - b) : b;
        }
    }
}

template <typename T>
void renderGrey(const T* slice, int w, int h, bool invert, bool autoWindow, double centre, double width,
                std::vector<std::uint8_t>& out)
{
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    if (autoWindow && !(width > 0.0)) {
        double lo = 0.0, hi = 0.0;
        sliceRange(slice, count, lo, hi);
        if (lo <= hi) {
            centre = (hi + lo) / 2.0;
            width = std::max(hi - lo, 1.0);
        } else {
            centre = 0.0;
            width = 1.0;
        }
    } else if (!(width > 0.0)) {
        width = 1.0;
    }
    out.resize(count);
    windowSlice(slice, w, h, centre, width, invert, out);
}

} // namespace

FirstImagePreview renderSliceImage(vtkImageData* grey, vtkImageData* colour, std::uint64_t k, bool invert,
                                   bool autoWindow, double centre, double width)
{
    FirstImagePreview preview;
    if (grey == nullptr)
        return preview;
    int dims[3];
    dimensionsOf(grey, dims);
    double spacing[3];
    grey->GetSpacing(spacing);
    preview.slice = k;
    preview.width = dims[0];
    preview.height = dims[1];
    preview.xSpacing = spacing[0];
    preview.ySpacing = spacing[1];
    const int w = dims[0], h = dims[1];
    const std::size_t sliceVoxels =
        static_cast<std::size_t>(std::max(w, 0)) * static_cast<std::size_t>(std::max(h, 0));
    // A slice index beyond the image would read past its memory.
    const bool inside = w >= 1 && h >= 1 && k < static_cast<std::uint64_t>(dims[2]);

    if (colour != nullptr) {
        void* rgb = voxelMemory(colour);
        int cdims[3];
        dimensionsOf(colour, cdims);
        const bool usable = rgb != nullptr && colour->GetScalarType() == VTK_UNSIGNED_CHAR &&
                            colour->GetNumberOfScalarComponents() == 3 && cdims[0] == w && cdims[1] == h &&
                            cdims[2] == dims[2];
        if (rgb != nullptr) {
            preview.components = 3;
            if (usable && inside) {
                const auto* base = static_cast<const std::uint8_t*>(rgb) + k * sliceVoxels * 3;
                const std::size_t rowBytes = static_cast<std::size_t>(w) * 3;
                preview.pixels.resize(sliceVoxels * 3);
                for (int r = 0; r < h; ++r)
                    std::memcpy(preview.pixels.data() + static_cast<std::size_t>(r) * rowBytes,
                                base + static_cast<std::size_t>(h - 1 - r) * rowBytes, rowBytes);
            }
            return preview;
        }
    }

    preview.components = 1;
    void* voxels = voxelMemory(grey);
    if (!inside || voxels == nullptr || grey->GetNumberOfScalarComponents() != 1)
        return preview;
    const std::size_t offset = k * sliceVoxels;
    switch (grey->GetScalarType()) {
    case VTK_SHORT:
        renderGrey(static_cast<const std::int16_t*>(voxels) + offset, w, h, invert, autoWindow, centre, width,
                   preview.pixels);
        break;
    case VTK_UNSIGNED_SHORT:
        renderGrey(static_cast<const std::uint16_t*>(voxels) + offset, w, h, invert, autoWindow, centre,
                   width, preview.pixels);
        break;
    case VTK_FLOAT:
        renderGrey(static_cast<const float*>(voxels) + offset, w, h, invert, autoWindow, centre, width,
                   preview.pixels);
        break;
    default:
        break;
    }
    return preview;
}

FirstImagePreview partialSliceImage(const PartialVolume& partial, std::uint64_t k)
{
    if (k >= partial.sliceCount || k >= partial.sliceStates.size() ||
        partial.sliceStates[k].load(std::memory_order_acquire) != SliceDecoded)
        return {};
    const double width = partial.windowWidth.load();
    FirstImagePreview preview =
        renderSliceImage(partial.image.Get(), partial.hasColour.load() ? partial.colourImage.Get() : nullptr,
                         k, partial.monochrome1, !(width > 0.0), partial.windowCenter.load(), width);
    const bool valid = preview.width > 0 && preview.height > 0 &&
                       (preview.components == 1 || preview.components == 3) &&
                       preview.pixels.size() == static_cast<std::size_t>(preview.width) *
                                                    static_cast<std::size_t>(preview.height) *
                                                    static_cast<std::size_t>(preview.components);
    return valid ? preview : FirstImagePreview{};
}

} // namespace qd::dicom
