// The in-memory cache of loaded volumes (least recently used out first, a
// byte budget, one lock per call), the budget rule and the memory probes that
// size it. Jobs and the GUI thread share one cache through a shared pointer.
#pragma once

#include "dicom/series_info.h"
#include "dicom/volume.h"

#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace qd::dicom {

// The machine's memory in bytes (lowered to a container's limit); 0 when unknown.
std::uint64_t physicalMemoryBytes();
// True while the system is short of memory (see platform/system_memory.h).
bool memoryPressureHigh();
// The memory this process holds (resident anonymous and shared, plus swap); 0 when unknown.
std::uint64_t processFootprintBytes();

// The cache budget: QD_CACHE_MB (MiB) when it starts with a number above 0;
// else by the machine's memory: ≤2 GiB → 512 MiB, ≤4 GiB → 1 GiB,
// ≤8 GiB → 1.5 GiB, more → 4 GiB; 1 GiB when the memory is unknown.
std::uint64_t volumeCacheBudget();
std::uint64_t volumeCacheBudgetFor(std::uint64_t physicalBytes, std::string_view cacheMbText);

// Bytes held by the distinct images of a volume (each shared image once).
std::uint64_t volumeBytes(const Volume& volume);

// The cache key of a series: its UID and a digest of its sorted file paths,
// so two listings of one series with different files never share a volume.
// Empty for a series without UID.
std::string volumeCacheKey(const SeriesInfo& series);

class VolumeCache
{
public:
    explicit VolumeCache(std::uint64_t budgetBytes) : budget(budgetBytes) {}

    // A copy of the cached volume (it becomes the most recently used).
    std::optional<Volume> get(const std::string& key);
    bool contains(const std::string& key) const;
    // Caches a copy; an empty key or a volume without voxels changes nothing;
    // a volume over the whole budget is not cached (and the key's old entry
    // is gone); least recently used entries leave while over budget, never
    // the one just added.
    void put(const std::string& key, const Volume& volume);
    std::uint64_t remove(const std::string& key);
    // Evicts every volume nobody outside the cache holds, sparing the given
    // study's (when not empty); returns the bytes released.
    std::uint64_t releaseIdle(const std::string& studyUid);
    std::uint64_t usedBytes() const;

    // The same keyed by volumeCacheKey; put also refuses a volume that
    // carries an error text.
    std::optional<Volume> get(const SeriesInfo& series) { return get(volumeCacheKey(series)); }
    bool contains(const SeriesInfo& series) const { return contains(volumeCacheKey(series)); }
    void put(const SeriesInfo& series, const Volume& volume);

    const std::uint64_t budget;

private:
    std::uint64_t used_ = 0;
    std::list<std::pair<std::string, Volume>> entries_; // front: most recently used
    mutable std::mutex mutex_;
};

} // namespace qd::dicom
