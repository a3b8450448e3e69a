// Small operations on series records: image count, position runs, phases.
#include "dicom/series_info.h"

#include <algorithm>
#include <cmath>

namespace qd::dicom {

std::array<double, 3> sliceNormal(const ImageEntry& image)
{
    const auto& o = image.orientation;
    return {o[1] * o[5] - o[2] * o[4], o[2] * o[3] - o[0] * o[5], o[0] * o[4] - o[1] * o[3]};
}

std::int32_t imageCount(const SeriesInfo& series)
{
    std::int64_t total = 0;
    for (const ImageEntry& image : series.images)
        total += image.frames < 2 ? 1 : image.frames;
    return static_cast<std::int32_t>(std::min<std::int64_t>(total, INT32_MAX));
}

std::vector<std::pair<std::int64_t, std::int64_t>> positionGroups(const SeriesInfo& series)
{
    std::vector<std::pair<std::int64_t, std::int64_t>> runs;
    if (series.images.empty())
        return runs;
    for (const ImageEntry& image : series.images)
        if (!image.hasPosition || image.frames != 1)
            return runs;
    const auto n = sliceNormal(series.images.front());
    auto along = [&n](const ImageEntry& image) {
        return n[0] * image.position[0] + n[1] * image.position[1] + n[2] * image.position[2];
    };
    const auto count = static_cast<std::int64_t>(series.images.size());
    std::int64_t start = 0;
    double startD = along(series.images.front());
    for (std::int64_t i = 1; i < count; ++i) {
        const double d = along(series.images[static_cast<std::size_t>(i)]);
        // Compared with the run's first image so a slow drift still breaks the run.
        if (std::fabs(d - startD) > 0.001) {
            runs.emplace_back(start, i - start);
            start = i;
            startD = d;
        }
    }
    runs.emplace_back(start, count - start);
    return runs;
}

namespace {

std::int32_t commonRunLength(const SeriesInfo& series,
                             const std::vector<std::pair<std::int64_t, std::int64_t>>& runs)
{
    if (runs.empty() || runs.size() == series.images.size())
        return 1;
    const std::int64_t k = runs.front().second;
    for (const auto& run : runs)
        if (run.second != k)
            return 1;
    return static_cast<std::int32_t>(std::min<std::int64_t>(k, INT32_MAX));
}

} // namespace

std::int32_t imagesPerPosition(const SeriesInfo& series)
{
    return commonRunLength(series, positionGroups(series));
}

SeriesInfo selectPhase(const SeriesInfo& series, std::int32_t phase)
{
    SeriesInfo copy = series;
    const auto runs = positionGroups(series);
    const std::int32_t k = commonRunLength(series, runs);
    if (k <= 1)
        return copy;
    const std::int64_t p = phase < 0 ? 0 : std::min<std::int64_t>(phase, k - 1);
    std::vector<ImageEntry> kept;
    kept.reserve(runs.size());
    for (const auto& run : runs)
        kept.push_back(series.images[static_cast<std::size_t>(run.first + p)]);
    copy.images = std::move(kept);
    return copy;
}

std::string distinctValues(const std::vector<SeriesInfo>& series, std::string SeriesInfo::*field)
{
    std::vector<const std::string*> values;
    std::string out;
    for (const SeriesInfo& s : series) {
        const std::string& v = s.*field;
        if (v.empty() ||
            std::any_of(values.begin(), values.end(), [&v](const std::string* w) { return *w == v; }))
            continue;
        values.push_back(&v);
        if (!out.empty())
            out += ", ";
        out += v;
    }
    return out;
}

} // namespace qd::dicom
