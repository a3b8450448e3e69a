// The volume cache and its budget.
#include "app/opening/volume_cache.h"

#include <QByteArray>

#include <unistd.h>

namespace qd::app {

std::string VolumeCache::keyOf(const qd::dicom::SeriesInfo& series)
{
    std::string key = series.seriesUid;
    key += '|';
    key += std::to_string(series.images.size());
    if (!series.images.empty()) {
        key += '|';
        key += series.images.front().path;
        key += '|';
        key += series.images.back().path;
    }
    return key;
}

std::uint64_t VolumeCache::bytesOf(const qd::dicom::Volume& volume)
{
    std::uint64_t bytes = 0;
    if (volume.image)
        bytes += static_cast<std::uint64_t>(volume.image->GetActualMemorySize()) * 1024u;
    for (const auto& phase : volume.phaseImages)
        if (phase && phase != volume.image)
            bytes += static_cast<std::uint64_t>(phase->GetActualMemorySize()) * 1024u;
    return bytes;
}

std::optional<qd::dicom::Volume> VolumeCache::get(const qd::dicom::SeriesInfo& series)
{
    const std::string key = keyOf(series);
    std::lock_guard<std::mutex> guard(lock_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->key == key) {
            entries_.splice(entries_.begin(), entries_, it);
            return entries_.front().volume;
        }
    }
    return std::nullopt;
}

bool VolumeCache::contains(const qd::dicom::SeriesInfo& series) const
{
    const std::string key = keyOf(series);
    std::lock_guard<std::mutex> guard(lock_);
    for (const auto& e : entries_)
        if (e.key == key)
            return true;
    return false;
}

void VolumeCache::put(const qd::dicom::SeriesInfo& series, const qd::dicom::Volume& volume)
{
    if (!volume.image || !volume.error.empty())
        return;
    const std::uint64_t bytes = bytesOf(volume);
    if (bytes > budget_ / 4)
        return;
    const std::string key = keyOf(series);
    std::lock_guard<std::mutex> guard(lock_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->key == key) {
            used_ -= it->bytes;
            entries_.erase(it);
            break;
        }
    }
    entries_.push_front(Entry{key, volume, bytes});
    used_ += bytes;
    while (used_ > budget_ && entries_.size() > 1) {
        used_ -= entries_.back().bytes;
        entries_.pop_back();
    }
}

void VolumeCache::clear()
{
    std::lock_guard<std::mutex> guard(lock_);
    entries_.clear();
    used_ = 0;
}

std::uint64_t VolumeCache::usedBytes() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return used_;
}

std::size_t VolumeCache::size() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return entries_.size();
}

std::uint64_t volumeCacheBudgetFor(std::uint64_t physicalBytes, const QByteArray& environmentMb)
{
    constexpr std::uint64_t MiB = 1024ull * 1024ull;
    constexpr std::uint64_t GiB = 1024ull * MiB;
    bool ok = false;
    const qulonglong mb = environmentMb.trimmed().toULongLong(&ok);
    if (ok && mb > 0)
        return mb * MiB;
    if (physicalBytes <= 2 * GiB)
        return 512 * MiB;
    if (physicalBytes <= 4 * GiB)
        return GiB;
    if (physicalBytes <= 8 * GiB)
        return GiB + 512 * MiB;
    return 4 * GiB;
}

std::uint64_t volumeCacheBudget()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    const std::uint64_t physical =
        pages > 0 && pageSize > 0 ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize)
                                  : 0;
    return volumeCacheBudgetFor(physical, qgetenv("QD_CACHE_MB"));
}

} // namespace qd::app
