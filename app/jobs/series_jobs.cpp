// Cached-load and thumbnail jobs of the series column and the panes.
#include "app/jobs/series_jobs.h"

#include <new>

namespace qd::app {

qd::dicom::Volume runCachedLoad(const qd::dicom::Volume& cached)
{
    return cached;
}

std::int64_t thumbnailImageIndex(const qd::dicom::SeriesInfo& series)
{
    return qd::dicom::imageCount(series) / 2;
}

qd::dicom::Thumbnail runThumbnailJob(const qd::dicom::SeriesInfo& series,
                                     const std::shared_ptr<std::atomic<bool>>& cancel)
{
    if (cancel && cancel->load())
        return {};
    try {
        return qd::dicom::decodeThumbnail(series, thumbnailImageIndex(series), kThumbnailSide);
    } catch (...) {
        // A card without a picture is all a failed decode costs.
        return {};
    }
}

} // namespace qd::app
