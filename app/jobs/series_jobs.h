// The jobs that bring one series into memory on worker threads: the fetch and
// pane loads (app/opening/pane_load_job.h), the load of a cached volume and
// the series card's thumbnail.
#pragma once

#include "app/opening/pane_load_job.h"
#include "dicom/preview/thumbnail.h"
#include "dicom/series_info.h"
#include "dicom/volume.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace qd::app {

// The largest side of a series card's thumbnail, in pixels.
inline constexpr int kThumbnailSide = 192;

// A volume found in the cache, handed to the same watcher as a loaded one.
qd::dicom::Volume runCachedLoad(const qd::dicom::Volume& cached);

// The image a series card shows: the middle one (image count / 2, frames
// counted as images; 0 for one image).
std::int64_t thumbnailImageIndex(const qd::dicom::SeriesInfo& series);

// The card's thumbnail; empty at once, reading no file, when the batch was
// cancelled before the job started, or when the image cannot be decoded.
// Never throws.
qd::dicom::Thumbnail runThumbnailJob(const qd::dicom::SeriesInfo& series,
                                     const std::shared_ptr<std::atomic<bool>>& cancel);

} // namespace qd::app
