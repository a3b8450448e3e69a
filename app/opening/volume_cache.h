// The in-memory cache of loaded volumes shared by a window group: least
// recently used out first, a byte budget, one lock per call. Volumes are
// shared, never copied: nobody writes into a cached volume's voxels.
#pragma once

#include "dicom/series_info.h"
#include "dicom/volume.h"

#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <string>

namespace qd::app {

class VolumeCache
{
public:
    explicit VolumeCache(std::uint64_t budgetBytes) : budget_(budgetBytes) {}

    static std::string keyOf(const qd::dicom::SeriesInfo& series);
    static std::uint64_t bytesOf(const qd::dicom::Volume& volume);

    std::optional<qd::dicom::Volume> get(const qd::dicom::SeriesInfo& series);
    bool contains(const qd::dicom::SeriesInfo& series) const;
    // Keeps a valid volume unless it is larger than a quarter of the budget.
    void put(const qd::dicom::SeriesInfo& series, const qd::dicom::Volume& volume);
    void clear();
    std::uint64_t budget() const { return budget_; }
    std::uint64_t usedBytes() const;
    std::size_t size() const;

private:
    struct Entry
    {
        std::string key;
        qd::dicom::Volume volume;
        std::uint64_t bytes = 0;
    };
    mutable std::mutex lock_;
    std::list<Entry> entries_; // most recent first
    std::uint64_t used_ = 0;
    std::uint64_t budget_ = 0;
};

// The cache budget: QD_CACHE_MB when set, else by the machine's memory
// (≤2 GiB → 512 MiB, ≤4 → 1 GiB, ≤8 → 1.5 GiB, more → 4 GiB).
std::uint64_t volumeCacheBudget();
std::uint64_t volumeCacheBudgetFor(std::uint64_t physicalBytes, const QByteArray& environmentMb);

} // namespace qd::app
