// The in-memory volume cache, its budget and the memory probes.
#include "dicom/cache/volume_cache.h"

#include "dicom/cache/hash64.h"
#include "platform/system_memory.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

namespace qd::dicom {
namespace {

constexpr std::uint64_t kMiB = 1024ull * 1024ull;
constexpr std::uint64_t kGiB = 1024ull * kMiB;

// Every image member of a volume, once per member (the same object may sit
// in several members).
std::vector<vtkImageData*> imageMembers(const Volume& volume)
{
    std::vector<vtkImageData*> members;
    const auto add = [&members](const vtkSmartPointer<vtkImageData>& image) {
        if (image)
            members.push_back(image.GetPointer());
    };
    add(volume.image);
    add(volume.colourImage);
    add(volume.overlayMask);
    for (const auto& image : volume.phaseImages)
        add(image);
    for (const auto& image : volume.phaseColourImages)
        add(image);
    return members;
}

std::uint64_t lowerBy(std::uint64_t used, std::uint64_t bytes)
{
    return bytes >= used ? 0 : used - bytes;
}

// The leading decimal number of a text (blanks and a sign allowed before
// it, anything after it ignored); false when there is none.
bool leadingNumber(std::string_view text, long double& value)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::size_t digits = i;
    long double v = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        v = v * 10 + (text[i++] - '0');
    if (i == digits)
        return false;
    value = negative ? -v : v;
    return true;
}

} // namespace

std::uint64_t physicalMemoryBytes()
{
    return qd::platform::physicalMemoryBytes();
}

bool memoryPressureHigh()
{
    return qd::platform::memoryPressureHigh();
}

std::uint64_t processFootprintBytes()
{
    return qd::platform::processFootprintBytes();
}

std::uint64_t volumeCacheBudgetFor(std::uint64_t physicalBytes, std::string_view cacheMbText)
{
    long double mb = 0;
    if (leadingNumber(cacheMbText, mb) && mb > 0) {
        const long double bytes = mb * static_cast<long double>(kMiB);
        const auto most = std::numeric_limits<std::uint64_t>::max();
        return bytes >= static_cast<long double>(most) ? most : static_cast<std::uint64_t>(bytes);
    }
    if (physicalBytes == 0)
        return kGiB;
    if (physicalBytes <= 2 * kGiB)
        return 512 * kMiB;
    if (physicalBytes <= 4 * kGiB)
        return kGiB;
    if (physicalBytes <= 8 * kGiB)
        return kGiB + 512 * kMiB;
    return 4 * kGiB;
}

std::uint64_t volumeCacheBudget()
{
    const char* text = std::getenv("QD_CACHE_MB");
    return volumeCacheBudgetFor(physicalMemoryBytes(), text ? std::string_view(text) : std::string_view());
}

std::uint64_t volumeBytes(const Volume& volume)
{
    std::vector<vtkImageData*> images = imageMembers(volume);
    std::sort(images.begin(), images.end());
    images.erase(std::unique(images.begin(), images.end()), images.end());
    std::uint64_t kib = 0;
    for (vtkImageData* image : images)
        kib += static_cast<std::uint64_t>(image->GetActualMemorySize());
    return kib * 1024u;
}

std::string volumeCacheKey(const SeriesInfo& series)
{
    if (series.seriesUid.empty())
        return {};
    std::vector<const std::string*> paths;
    paths.reserve(series.images.size());
    for (const ImageEntry& image : series.images)
        paths.push_back(&image.path);
    std::sort(paths.begin(), paths.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
    // Each path with its length, so that no two lists join to the same bytes.
    std::string joined;
    for (const std::string* path : paths) {
        joined += std::to_string(path->size());
        joined += ':';
        joined += *path;
    }
    return series.seriesUid + '#' + std::to_string(paths.size()) + '-' +
           hex16(hash64(joined.data(), joined.size(), 0x51C4E7A3u));
}

std::optional<Volume> VolumeCache::get(const std::string& key)
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->first == key) {
            entries_.splice(entries_.begin(), entries_, it);
            return entries_.front().second;
        }
    }
    return std::nullopt;
}

bool VolumeCache::contains(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(), [&key](const auto& e) { return e.first == key; });
}

void VolumeCache::put(const std::string& key, const Volume& volume)
{
    if (key.empty() || !volume.image)
        return;
    const std::uint64_t bytes = volumeBytes(volume);
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->first == key) {
            used_ = lowerBy(used_, volumeBytes(it->second));
            entries_.erase(it);
            break;
        }
    }
    if (bytes > budget)
        return;
    entries_.emplace_front(key, volume);
    used_ += bytes;
    while (used_ > budget && entries_.size() >= 2) {
        used_ = lowerBy(used_, volumeBytes(entries_.back().second));
        entries_.pop_back();
    }
}

void VolumeCache::put(const SeriesInfo& series, const Volume& volume)
{
    // A volume that failed part-way keeps its error text: never shown from the cache.
    if (!volume.error.empty())
        return;
    put(volumeCacheKey(series), volume);
}

std::uint64_t VolumeCache::remove(const std::string& key)
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->first == key) {
            const std::uint64_t bytes = volumeBytes(it->second);
            used_ = lowerBy(used_, bytes);
            entries_.erase(it);
            return bytes;
        }
    }
    return 0;
}

std::uint64_t VolumeCache::releaseIdle(const std::string& studyUid)
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::uint64_t released = 0;
    for (auto it = entries_.begin(); it != entries_.end();) {
        const Volume& volume = it->second;
        bool keep = !studyUid.empty() && volume.studyUid == studyUid;
        if (!keep) {
            // Each member of the cached record holds one reference; any
            // reference beyond those belongs to a pane, station or job.
            std::vector<vtkImageData*> members = imageMembers(volume);
            std::sort(members.begin(), members.end());
            for (auto m = members.begin(); m != members.end() && !keep;) {
                const auto next = std::upper_bound(m, members.end(), *m);
                keep = (*m)->GetReferenceCount() > static_cast<int>(next - m);
                m = next;
            }
        }
        if (keep) {
            ++it;
            continue;
        }
        const std::uint64_t bytes = volumeBytes(volume);
        used_ = lowerBy(used_, bytes);
        released += bytes;
        it = entries_.erase(it);
    }
    return released;
}

std::uint64_t VolumeCache::usedBytes() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return used_;
}

} // namespace qd::dicom
