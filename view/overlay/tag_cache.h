// Per-view cache of the header tags of the shown files, shared with the
// background prefetch, and the nearest-first order in which files are read.
#pragma once

#include "view/overlay/field_text.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace qd::view {

// Filled on the GUI thread and by a prefetch job on a pool thread; the map is
// touched only under the lock and files are read outside it.
class HeaderTagCache
{
public:
    explicit HeaderTagCache(std::uint64_t generation) : generation_(generation) {}

    // The tag-list generation the cache was made for.
    std::uint64_t generation() const { return generation_; }

    std::shared_ptr<const TagMap> find(const std::string& path) const;
    // Stores the tags unless another reader stored them first; returns what
    // the cache now holds for the path.
    std::shared_ptr<const TagMap> insert(const std::string& path, TagMap tags);

    // Set once the cache is dropped; a running prefetch stops on it.
    bool cancelled() const { return cancelled_.load(); }
    void cancel() { cancelled_.exchange(true); }

private:
    const std::uint64_t generation_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<const TagMap>> map_;
    std::atomic<bool> cancelled_{false};
};

// The header tags of one file through the view's cache (which is replaced
// when it was made for another tag-list generation), read with the
// process-wide tag list on a miss. Never null.
std::shared_ptr<const TagMap> tagsForFile(std::shared_ptr<HeaderTagCache>& cache, const std::string& path);

// Appends files[i], files[i+1], files[i-1], files[i+2], ... with i the start
// clamped to the list.
void outwardOrder(const std::vector<std::string>& files, int start, std::vector<std::string>& out);

} // namespace qd::view
