// Decoding one frame with the toolkit at its own window (or its value range)
// and scaling it down for a series card.
#include "dicom/preview/thumbnail.h"

#include "dicom/open_image.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmimgle/dcmimage.h>

#include <algorithm>
#include <cstring>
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

} // namespace

Thumbnail decodeThumbnail(const SeriesInfo& series, std::int64_t imageIndex, int size)
{
    Thumbnail out;
    const ImageEntry* entry = nullptr;
    std::int32_t frame = 0;
    if (size < 1 || !locateImage(series, imageIndex, entry, frame))
        return out;
    try {
        registerCodecs();
        const unsigned long flags = entry->frames > 1 ? CIF_UsePartialAccessToPixelData : 0;
        std::unique_ptr<DicomImage> image = openImage(*entry, flags, static_cast<unsigned long>(frame));
        if (!image || image->getStatus() != EIS_Normal || image->getWidth() < 1 || image->getHeight() < 1)
            return out;
        const bool mono = image->isMonochrome();
        double centre = 0.0;
        double windowWidth = 0.0;
        if (mono) {
            if (image->getWindowCount() > 0)
                image->setWindow(0);
            else
                image->setMinMaxWindow(1);
            image->getWindow(centre, windowWidth);
        }
        const unsigned long w = image->getWidth();
        const unsigned long h = image->getHeight();
        const unsigned long longest = std::max(w, h);
        DicomImage* source = image.get();
        std::unique_ptr<DicomImage> scaled;
        if (longest > static_cast<unsigned long>(size)) {
            const unsigned long sw = std::max<unsigned long>(1, w * size / longest);
            const unsigned long sh = std::max<unsigned long>(1, h * size / longest);
            // Interpolation 1: the toolkit's averaging reduction, smooth for
            // large reductions.
            scaled.reset(image->createScaledImage(sw, sh, 1, 0));
            if (!scaled || scaled->getStatus() != EIS_Normal)
                return out;
            source = scaled.get();
            // The scaled copy is windowed like the original.
            if (mono && windowWidth >= 1.0)
                source->setWindow(centre, windowWidth);
        }
        const int channels = mono ? 1 : 3;
        const auto width = static_cast<std::int32_t>(source->getWidth());
        const auto height = static_cast<std::int32_t>(source->getHeight());
        const auto* data = static_cast<const Uint8*>(source->getOutputData(8, 0, 0));
        const std::size_t bytes = static_cast<std::size_t>(width) * height * channels;
        if (data == nullptr || source->getOutputDataSize(8) < bytes)
            return out;
        out.width = width;
        out.height = height;
        out.channels = channels;
        out.pixels.assign(data, data + bytes);
    } catch (...) {
        return Thumbnail{};
    }
    return out;
}

} // namespace qd::dicom
