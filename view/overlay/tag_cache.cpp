// Header tag cache of a slice view.
#include "view/overlay/tag_cache.h"

#include "dicom/header/read_tags.h"
#include "view/overlay/overlay_layout.h"

#include <algorithm>

namespace qd::view {

std::shared_ptr<const TagMap> HeaderTagCache::find(const std::string& path) const
{
    std::lock_guard lock(mutex_);
    const auto it = map_.find(path);
    return it == map_.end() ? nullptr : it->second;
}

std::shared_ptr<const TagMap> HeaderTagCache::insert(const std::string& path, TagMap tags)
{
    auto stored = std::make_shared<const TagMap>(std::move(tags));
    std::lock_guard lock(mutex_);
    const auto [it, inserted] = map_.emplace(path, std::move(stored));
    return it->second;
}

std::shared_ptr<const TagMap> tagsForFile(std::shared_ptr<HeaderTagCache>& cache, const std::string& path)
{
    const std::uint64_t generation = overlayTagListGeneration();
    if (cache && cache->generation() != generation) {
        cache->cancel();
        cache.reset();
    }
    if (!cache)
        cache = std::make_shared<HeaderTagCache>(generation);
    if (auto hit = cache->find(path))
        return hit;
    const auto names = processOverlayTagList();
    return cache->insert(path, qd::dicom::readTags(path, *names));
}

void outwardOrder(const std::vector<std::string>& files, int start, std::vector<std::string>& out)
{
    const int n = static_cast<int>(files.size());
    if (n == 0)
        return;
    const int i = std::clamp(start, 0, n - 1);
    out.push_back(files[i]);
    for (int k = 1; i + k < n || i - k >= 0; ++k) {
        if (i + k < n)
            out.push_back(files[i + k]);
        if (i - k >= 0)
            out.push_back(files[i - k]);
    }
}

} // namespace qd::view
