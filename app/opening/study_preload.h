// Preloading the open study: a few more of its multi-image series decoded in
// the background into the volume cache, after the one on screen, within a
// share of the cache budget, on one low-priority thread, stopping as soon as
// memory runs short.
#pragma once

#include "dicom/series_info.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace qd::dicom {
class VolumeCache;
}

namespace qd::app {

struct PreloadCandidate
{
    int index = 0;           // in the window's series list
    std::uint64_t bytes = 0; // rows × columns × images × 2
    bool cached = false;
    bool shown = false;
    bool multiImage = false;
};

struct PreloadLimits
{
    int maxSeries = 0;
    std::uint64_t maxBytes = 0;
};

// More than 12 GiB of memory: 4 series within half the budget; otherwise
// (also when unknown) 2 within a third.
PreloadLimits preloadLimitsFor(std::uint64_t physicalBytes, std::uint64_t budgetBytes);
// The series to load, in order: from after the first shown one, wrapping.
std::vector<int> pickPreloadSeries(const std::vector<PreloadCandidate>& candidates,
                                   const PreloadLimits& limits);
// Why the job stops before a series of `size` bytes; empty to go on.
QString preloadStopReason(std::uint64_t cacheUsed, std::uint64_t budget, std::uint64_t size,
                          std::uint64_t footprint, std::uint64_t physical, bool pressure);

// Runs the loads on the process's preload pool (one thread, lowered
// priority); nothing is put into the cache once `cancel` is raised.
void runPreload(std::vector<qd::dicom::SeriesInfo> series, std::vector<std::uint64_t> sizes,
                std::shared_ptr<qd::dicom::VolumeCache> cache, std::shared_ptr<std::atomic<bool>> cancel);

} // namespace qd::app
