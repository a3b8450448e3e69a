// Decoding one frame with the toolkit and scaling it down to square output
// pixels: windowed grey or colour bytes for the cards, and for the study
// preview also the modality values and the calibration read from the file.
#include "dicom/preview/thumbnail.h"

#include "dicom/calibration/pixel_calibration.h"
#include "dicom/header/image_header.h"
#include "dicom/open_image.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmimgle/dcmimage.h>
#include <dcmtk/dcmimgle/dipixel.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace qd::dicom {

namespace {

// The file entry and the frame within it that hold display image `index`.
bool locateImage(const SeriesInfo& series, std::int64_t index, const ImageEntry*& entry, std::int32_t& frame)
{
    if (index < 0)
        return false;
    std::int64_t first = 0;
    for (const ImageEntry& e : series.images) {
        const std::int64_t frames = std::max<std::int32_t>(e.frames, 1);
        if (index < first + frames) {
            entry = &e;
            frame = static_cast<std::int32_t>(index - first);
            return true;
        }
        first += frames;
    }
    return false;
}

// Regions of an ultrasound image measure in millimetres only when every
// calibrated region agrees on one spacing (pixelCalibration leaves the
// default spacing when they do not).
bool regionsAgree(const PixelCalibration& c)
{
    bool any = false;
    for (const UltrasoundRegion& r : c.regions) {
        if (r.unitsX != 3 || r.unitsY != 3 || !(r.deltaX > 0.0) || !(r.deltaY > 0.0))
            continue;
        any = true;
        if (std::fabs(r.deltaX * 10.0 - c.columnSpacing) > 0.01 * c.columnSpacing ||
            std::fabs(r.deltaY * 10.0 - c.rowSpacing) > 0.01 * c.rowSpacing)
            return false;
    }
    return any;
}

struct OutputSize
{
    unsigned long width = 0;
    unsigned long height = 0;
};

// Square output pixels: the longer physical side becomes `size` pixels (a
// missing spacing counting 1), never enlarged.
OutputSize outputSize(unsigned long w, unsigned long h, double rowSpacing, double columnSpacing, int size)
{
    const double finer = std::min(rowSpacing, columnSpacing);
    const double pw = static_cast<double>(w) * columnSpacing / finer;
    const double ph = static_cast<double>(h) * rowSpacing / finer;
    const double factor = std::min(1.0, static_cast<double>(size) / std::max(pw, ph));
    OutputSize out;
    out.width = static_cast<unsigned long>(std::max(1.0, std::round(pw * factor)));
    out.height = static_cast<unsigned long>(std::max(1.0, std::round(ph * factor)));
    return out;
}

template <typename T>
void appendValues(const void* data, std::size_t count, double slope, double intercept,
                  std::vector<float>& out)
{
    const T* in = static_cast<const T*>(data);
    out.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<float>(static_cast<double>(in[i]) * slope + intercept);
}

bool readValues(const DiPixel& pixels, std::size_t count, double slope, double intercept,
                std::vector<float>& out)
{
    const void* data = pixels.getData();
    if (data == nullptr || pixels.getCount() < count)
        return false;
    switch (pixels.getRepresentation()) {
    case EPR_Uint8:
        appendValues<Uint8>(data, count, slope, intercept, out);
        return true;
    case EPR_Sint8:
        appendValues<Sint8>(data, count, slope, intercept, out);
        return true;
    case EPR_Uint16:
        appendValues<Uint16>(data, count, slope, intercept, out);
        return true;
    case EPR_Sint16:
        appendValues<Sint16>(data, count, slope, intercept, out);
        return true;
    case EPR_Uint32:
        appendValues<Uint32>(data, count, slope, intercept, out);
        return true;
    case EPR_Sint32:
        appendValues<Sint32>(data, count, slope, intercept, out);
        return true;
    }
    return false;
}

// The value range without its two extreme values, as the toolkit's
// min-max window that ignores them.
void rangeWithoutExtremes(const std::vector<float>& values, double& low, double& high)
{
    float lo = std::numeric_limits<float>::max();
    float hi = std::numeric_limits<float>::lowest();
    for (float v : values) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    float lo2 = std::numeric_limits<float>::max();
    float hi2 = std::numeric_limits<float>::lowest();
    for (float v : values) {
        if (v > lo)
            lo2 = std::min(lo2, v);
        if (v < hi)
            hi2 = std::max(hi2, v);
    }
    low = lo2 <= hi2 ? lo2 : lo;
    high = lo2 <= hi2 ? hi2 : hi;
}

} // namespace

Thumbnail decodeThumbnail(const SeriesInfo& series, std::int64_t imageIndex, int size, bool withValues)
{
    Thumbnail out;
    const ImageEntry* entry = nullptr;
    std::int32_t frame = 0;
    if (size < 1 || !locateImage(series, imageIndex, entry, frame))
        return out;
    try {
        registerCodecs();
        const unsigned long flags = entry->frames > 1 ? CIF_UsePartialAccessToPixelData : 0;
        RescaleOverride rescale;
        std::unique_ptr<DicomImage> image =
            withValues ? openImage(*entry, flags, static_cast<unsigned long>(frame), &rescale)
                       : openImage(*entry, flags, static_cast<unsigned long>(frame));
        if (!image || image->getStatus() != EIS_Normal || image->getWidth() < 1 || image->getHeight() < 1)
            return out;
        const bool mono = image->isMonochrome();
        const bool values = withValues && mono;
        if (!values)
            rescale = RescaleOverride{}; // the toolkit's own output is used

        // Spacing and its kind come from the file itself: the database keeps
        // 1 mm for a missing PixelSpacing, which must not read as millimetres.
        const PixelCalibration calibration = readPixelCalibration(*entry, series.modality);
        const bool calibrated = calibration.kind != kUncalibrated && calibration.rowSpacing > 0.0 &&
                                calibration.columnSpacing > 0.0 &&
                                (calibration.kind != kUltrasoundRegions || regionsAgree(calibration));
        const double rowSpacing = calibration.rowSpacing > 0.0 ? calibration.rowSpacing : 1.0;
        const double columnSpacing = calibration.columnSpacing > 0.0 ? calibration.columnSpacing : 1.0;

        double centre = 0.0;
        double windowWidth = 0.0;
        if (series.windowWidth > 0.0) {
            centre = series.windowCenter;
            windowWidth = series.windowWidth;
        } else if (mono && image->getWindowCount() > 0) {
            image->setWindow(0);
            image->getWindow(centre, windowWidth);
        }
        if (mono && !values) {
            if (windowWidth > 0.0)
                image->setWindow(centre, windowWidth);
            else
                image->setMinMaxWindow(1);
            image->getWindow(centre, windowWidth);
        }

        const unsigned long w = image->getWidth();
        const unsigned long h = image->getHeight();
        const OutputSize target = outputSize(w, h, rowSpacing, columnSpacing, size);
        DicomImage* source = image.get();
        std::unique_ptr<DicomImage> scaled;
        if (target.width != w || target.height != h) {
            // Interpolation 1: the toolkit's averaging reduction, smooth for
            // large reductions.
            scaled.reset(image->createScaledImage(target.width, target.height, 1, 0));
            if (!scaled || scaled->getStatus() != EIS_Normal)
                return out;
            source = scaled.get();
            // The scaled copy is windowed like the original.
            if (mono && !values && windowWidth >= 1.0)
                source->setWindow(centre, windowWidth);
        }
        const auto width = static_cast<std::int32_t>(source->getWidth());
        const auto height = static_cast<std::int32_t>(source->getHeight());
        const std::size_t count = static_cast<std::size_t>(width) * height;
        out.invert = image->getPhotometricInterpretation() == EPI_Monochrome1;
        out.calibrationKind = calibration.kind;
        out.mmPerPixel = calibrated ? static_cast<double>(w) * columnSpacing / width : 0.0;
        out.reduced = static_cast<unsigned long>(width) < w || static_cast<unsigned long>(height) < h;

        if (values) {
            const DiPixel* inter = source->getInterData();
            const double slope = rescale.active ? rescale.slope : 1.0;
            const double intercept = rescale.active ? rescale.intercept : 0.0;
            if (inter == nullptr || !readValues(*inter, count, slope, intercept, out.values))
                return Thumbnail{};
            if (!(windowWidth > 0.0)) {
                double low = 0.0;
                double high = 0.0;
                rangeWithoutExtremes(out.values, low, high);
                centre = (low + high) / 2.0;
                windowWidth = std::max(high - low, 1.0);
            }
            const double bottom = centre - windowWidth / 2.0;
            const double scale = 255.0 / std::max(windowWidth, 1.0);
            out.pixels.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                const double v = std::clamp((out.values[i] - bottom) * scale, 0.0, 255.0);
                const auto byte = static_cast<std::uint8_t>(v);
                out.pixels[i] = out.invert ? static_cast<std::uint8_t>(255 - byte) : byte;
            }
            out.channels = 1;
        } else {
            const int channels = mono ? 1 : 3;
            const auto* data = static_cast<const Uint8*>(source->getOutputData(8, 0, 0));
            const std::size_t bytes = count * channels;
            if (data == nullptr || source->getOutputDataSize(8) < bytes)
                return Thumbnail{};
            out.channels = channels;
            out.pixels.assign(data, data + bytes);
        }
        out.width = width;
        out.height = height;
        out.windowCenter = centre;
        out.windowWidth = windowWidth;
    } catch (...) {
        return Thumbnail{};
    }
    return out;
}

Thumbnail seriesThumbnail(const SeriesInfo& series, int size)
{
    return decodeThumbnail(series, imageCount(series) / 2, size, false);
}

} // namespace qd::dicom
