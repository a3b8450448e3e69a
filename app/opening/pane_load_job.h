// The background job of one pane load: the volume from the cache, or read by
// loadVolume with throttled progress, cancel and the cover's early preview.
#pragma once

#include "dicom/cache/volume_cache.h"
#include "dicom/series_info.h"
#include "dicom/volume.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace qd::app {

using VolumeCache = qd::dicom::VolumeCache; // volume cache: lives in dicom/cache

class PaneLoadFeedback;

struct PaneLoadRequest
{
    qd::dicom::SeriesInfo series;
    std::shared_ptr<VolumeCache> cache;
    std::shared_ptr<std::atomic<bool>> cancel;
    std::shared_ptr<PaneLoadFeedback> feedback;
    // Called on a loader thread for every 16th image and the last one; it
    // only posts to the GUI thread.
    std::function<void(std::uint64_t, std::uint64_t)> progress;
};

// True for the images whose progress crosses to the GUI thread.
inline bool progressWorthPosting(std::uint64_t done, std::uint64_t total)
{
    return done == total || done % 16 == 0;
}

// Runs on a pool thread. Never throws: a failure comes back as the volume's
// error text. A cancelled load is not cached.
qd::dicom::Volume runPaneLoad(const PaneLoadRequest& request);

// The same without a pane: no progress, no cancel, a valid volume cached.
qd::dicom::Volume runFetchLoad(const qd::dicom::SeriesInfo& series,
                               const std::shared_ptr<VolumeCache>& cache);

} // namespace qd::app
