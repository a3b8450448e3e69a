// Image and series ordering. The distance rule has a tolerance, so it is not a
// strict weak order; the merge sort below stays in bounds whatever the
// comparator answers and keeps equal images in their incoming order.
#include "dicom/scan/ordering.h"

#include "dicom/geometry/vec3.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace qd::dicom {

namespace {

constexpr double kDistanceTolerance = 0.001;
constexpr double kPi = 3.14159265358979323846;

// Stable bottom-up merge sort of indices; every access is bounds-checked by
// construction, so an inconsistent comparator only yields some order.
template <typename Less> void mergeSortIndices(std::vector<std::size_t>& idx, Less less)
{
    const std::size_t n = idx.size();
    std::vector<std::size_t> tmp(n);
    for (std::size_t width = 1; width < n; width *= 2) {
        for (std::size_t lo = 0; lo < n; lo += 2 * width) {
            const std::size_t mid = std::min(lo + width, n);
            const std::size_t hi = std::min(lo + 2 * width, n);
            std::size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) {
                // Take from the right run only when it is strictly smaller.
                if (less(idx[j], idx[i]))
                    tmp[k++] = idx[j++];
                else
                    tmp[k++] = idx[i++];
            }
            while (i < mid)
                tmp[k++] = idx[i++];
            while (j < hi)
                tmp[k++] = idx[j++];
        }
        idx.swap(tmp);
    }
}

// Moves every image once into the order given by the indices.
void applyOrder(std::vector<ImageEntry>& images, const std::vector<std::size_t>& order)
{
    std::vector<ImageEntry> sorted;
    sorted.reserve(images.size());
    for (std::size_t i : order)
        sorted.push_back(std::move(images[i]));
    images = std::move(sorted);
}

bool qualifiesForGrouping(const std::vector<ImageEntry>& images)
{
    if (images.size() < 2)
        return false;
    for (const ImageEntry& image : images)
        if (!image.hasPosition || image.frames != 1)
            return false;
    return true;
}

double vectorAngle(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    const double la = dot(a, a);
    const double lb = dot(b, b);
    if (la < 1e-12 || lb < 1e-12)
        return 0.0;
    const double c = std::clamp(dot(a, b) / std::sqrt(la * lb), -1.0, 1.0);
    return std::acos(c) * 180.0 / kPi;
}

std::array<double, 3> unitNormal(const std::array<double, 6>& o)
{
    std::array<double, 3> n{o[1] * o[5] - o[2] * o[4], o[2] * o[3] - o[0] * o[5], o[0] * o[4] - o[1] * o[3]};
    const double len = std::sqrt(dot(n, n));
    if (len < 1e-9)
        return {0.0, 0.0, 0.0};
    return {n[0] / len, n[1] / len, n[2] / len};
}

} // namespace

double orientationAngle(const std::array<double, 6>& a, const std::array<double, 6>& b)
{
    const double rows = vectorAngle({a[0], a[1], a[2]}, {b[0], b[1], b[2]});
    const double cols = vectorAngle({a[3], a[4], a[5]}, {b[3], b[4], b[5]});
    const double normals = vectorAngle(unitNormal(a), unitNormal(b));
    return std::max({rows, cols, normals});
}

OrientationGroups groupByOrientation(const std::vector<ImageEntry>& images, double degrees)
{
    OrientationGroups result;
    std::vector<std::array<double, 6>> references;
    result.group.reserve(images.size());
    for (const ImageEntry& image : images) {
        std::int32_t found = -1;
        for (std::size_t g = 0; g < references.size(); ++g) {
            if (orientationAngle(image.orientation, references[g]) <= degrees) {
                found = static_cast<std::int32_t>(g);
                break;
            }
        }
        if (found < 0) {
            found = static_cast<std::int32_t>(references.size());
            references.push_back(image.orientation);
        }
        result.group.push_back(found);
    }
    result.count = static_cast<std::uint32_t>(references.size());
    return result;
}

std::int32_t countOrientationGroups(const std::vector<ImageEntry>& images, double degrees)
{
    if (!qualifiesForGrouping(images))
        return 0;
    return static_cast<std::int32_t>(groupByOrientation(images, degrees).count);
}

std::vector<OrientationRun> orientationRuns(const std::vector<ImageEntry>& images, double degrees)
{
    std::vector<OrientationRun> runs;
    if (!qualifiesForGrouping(images))
        return runs;
    runs.push_back({0, 1, images.front().orientation});
    for (std::size_t i = 1; i < images.size(); ++i) {
        OrientationRun& current = runs.back();
        if (orientationAngle(images[i].orientation, current.orientation) <= degrees)
            ++current.count;
        else
            runs.push_back({static_cast<std::int32_t>(i), 1, images[i].orientation});
    }
    if (runs.size() < 2)
        runs.clear();
    return runs;
}

bool orderOrientationGroups(std::vector<ImageEntry>& images, const std::array<double, 3>& normal,
                            double halfWidth, double halfHeight, double degrees)
{
    if (!qualifiesForGrouping(images))
        return false;
    const OrientationGroups groups = groupByOrientation(images, degrees);
    if (groups.count < 2)
        return false;
    std::vector<double> sum(groups.count, 0.0);
    std::vector<std::size_t> members(groups.count, 0);
    for (std::size_t i = 0; i < images.size(); ++i) {
        const ImageEntry& im = images[i];
        const auto& o = im.orientation;
        const std::array<double, 3> centre{im.position[0] + o[0] * halfWidth + o[3] * halfHeight,
                                           im.position[1] + o[1] * halfWidth + o[4] * halfHeight,
                                           im.position[2] + o[2] * halfWidth + o[5] * halfHeight};
        const auto g = static_cast<std::size_t>(groups.group[i]);
        sum[g] += dot(centre, normal);
        ++members[g];
    }
    std::vector<double> mean(groups.count);
    for (std::size_t g = 0; g < groups.count; ++g)
        mean[g] = sum[g] / static_cast<double>(members[g]);
    std::vector<std::size_t> byMean(groups.count);
    std::iota(byMean.begin(), byMean.end(), 0);
    std::stable_sort(byMean.begin(), byMean.end(),
                     [&mean](std::size_t a, std::size_t b) { return mean[a] < mean[b]; });
    std::vector<std::size_t> rank(groups.count);
    for (std::size_t r = 0; r < byMean.size(); ++r)
        rank[byMean[r]] = r;

    std::vector<std::size_t> order(images.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return rank[static_cast<std::size_t>(groups.group[a])] <
               rank[static_cast<std::size_t>(groups.group[b])];
    });
    bool moved = false;
    for (std::size_t i = 0; i < order.size(); ++i)
        moved = moved || order[i] != i;
    if (moved)
        applyOrder(images, order);
    return moved;
}

void sortSeriesImages(SeriesInfo& series)
{
    auto& images = series.images;
    if (images.size() <= 1)
        return;
    const bool allPositioned =
        std::all_of(images.begin(), images.end(), [](const ImageEntry& im) { return im.hasPosition; });
    if (!allPositioned) {
        std::stable_sort(images.begin(), images.end(), [](const ImageEntry& a, const ImageEntry& b) {
            return a.instanceNumber < b.instanceNumber;
        });
        return;
    }
    const std::array<double, 3> normal = sliceNormal(images.front());
    std::vector<double> distance(images.size());
    for (std::size_t i = 0; i < images.size(); ++i)
        distance[i] = dot(images[i].position, normal);
    std::vector<std::size_t> order(images.size());
    std::iota(order.begin(), order.end(), 0);
    mergeSortIndices(order, [&](std::size_t a, std::size_t b) {
        const double da = distance[a];
        const double db = distance[b];
        if (std::fabs(da - db) > kDistanceTolerance)
            return da < db;
        return images[a].temporalPosition < images[b].temporalPosition;
    });
    applyOrder(images, order);

    const double halfWidth = series.columns < 2 ? 0.0 : (series.columns - 1) * series.columnSpacing / 2.0;
    const double halfHeight = series.rows < 2 ? 0.0 : (series.rows - 1) * series.rowSpacing / 2.0;
    orderOrientationGroups(images, normal, halfWidth, halfHeight, 2.0);
}

void sortSeriesList(std::vector<SeriesInfo>& list)
{
    std::stable_sort(list.begin(), list.end(), [](const SeriesInfo& a, const SeriesInfo& b) {
        if (a.studyUid != b.studyUid)
            return a.studyUid < b.studyUid; // std::string compares bytewise (char_traits)
        return a.seriesNumber < b.seriesNumber;
    });
}

void sortByInstanceNumber(std::vector<ImageEntry>::iterator first, std::vector<ImageEntry>::iterator last)
{
    // A stable sort is one of the allowed orders and keeps repeated scans identical.
    std::stable_sort(first, last, [](const ImageEntry& a, const ImageEntry& b) {
        return a.instanceNumber < b.instanceNumber;
    });
}

void sortByInstanceNumber(std::vector<ImageEntry>& images)
{
    sortByInstanceNumber(images.begin(), images.end());
}

} // namespace qd::dicom
