// Splitting of merged series into display series, with derived UIDs and labels.
#include "dicom/scan/splitting.h"

#include "dicom/scan/ordering.h"
#include "dicom/text/ascii_text.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace qd::dicom {

namespace {

const char* const kPlaneNames[] = {"lateral", "frontal", "axial"};

std::string baseDescription(const SeriesInfo& series)
{
    if (!series.description.empty())
        return series.description;
    return "Series " + std::to_string(series.seriesNumber);
}

bool isProjection(const std::string& modality)
{
    return modality == "CR" || modality == "DX" || modality == "MG";
}

std::string groupLabel(std::size_t n, std::size_t count)
{
    return std::to_string(n) + "/" + std::to_string(count);
}

// Every series-level field of the parent, without copying its image list.
SeriesInfo withoutImages(const SeriesInfo& p)
{
    SeriesInfo s;
    s.seriesUid = p.seriesUid;
    s.studyUid = p.studyUid;
    s.patientName = p.patientName;
    s.patientId = p.patientId;
    s.birthDate = p.birthDate;
    s.sex = p.sex;
    s.studyDate = p.studyDate;
    s.studyTime = p.studyTime;
    s.studyDescription = p.studyDescription;
    s.accessionNumber = p.accessionNumber;
    s.priority = p.priority;
    s.patientLocation = p.patientLocation;
    s.requestDateTime = p.requestDateTime;
    s.modality = p.modality;
    s.description = p.description;
    s.frameOfReferenceUid = p.frameOfReferenceUid;
    s.imageType = p.imageType;
    s.seriesNumber = p.seriesNumber;
    s.rows = p.rows;
    s.columns = p.columns;
    s.rowSpacing = p.rowSpacing;
    s.columnSpacing = p.columnSpacing;
    s.sliceThickness = p.sliceThickness;
    s.spacingBetweenSlices = p.spacingBetweenSlices;
    s.windowCenter = p.windowCenter;
    s.windowWidth = p.windowWidth;
    s.acquisitionNumber = p.acquisitionNumber;
    s.acquisitionTime = p.acquisitionTime;
    return s;
}

std::vector<SeriesInfo> subSeriesPerGroup(const SeriesInfo& parent,
                                          std::vector<std::vector<ImageEntry>>& groups, const char* keyLetter)
{
    std::vector<SeriesInfo> out;
    out.reserve(groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g)
        out.push_back(makeSubSeries(parent, std::move(groups[g]), keyLetter + std::to_string(g + 1),
                                    groupLabel(g + 1, groups.size())));
    return out;
}

} // namespace

int planeIndex(const ImageEntry& image)
{
    const auto n = sliceNormal(image);
    const double x = std::fabs(n[0]);
    const double y = std::fabs(n[1]);
    const double z = std::fabs(n[2]);
    const double m = std::max({x, y, z});
    if (m < 0.5)
        return -1;
    if (x == m)
        return 0;
    if (y == m)
        return 1;
    return 2;
}

SeriesInfo makeSubSeries(const SeriesInfo& parent, std::vector<ImageEntry> images, const std::string& key,
                         const std::string& label)
{
    SeriesInfo sub = withoutImages(parent);
    sub.images = std::move(images);
    sub.seriesUid += "." + key;
    if (!label.empty())
        sub.description = baseDescription(parent) + " (" + label + ")";
    sortSeriesImages(sub);
    return sub;
}

std::string viewSuffix(const std::string& description, const std::string& viewLabel)
{
    if (viewLabel.empty())
        return {};
    const std::string upper = toAsciiUpper(description);
    if (upper.find(viewLabel) != std::string::npos)
        return {};
    std::string compact;
    for (char c : viewLabel)
        if (c != ' ')
            compact.push_back(c);
    if (upper.find(compact) != std::string::npos)
        return {};
    return viewLabel;
}

std::vector<SeriesInfo> splitByPlane(SeriesInfo series)
{
    std::vector<int> index;
    std::vector<int> distinct;
    index.reserve(series.images.size());
    for (const ImageEntry& image : series.images) {
        const int p = planeIndex(image);
        index.push_back(p);
        if (std::find(distinct.begin(), distinct.end(), p) == distinct.end())
            distinct.push_back(p);
    }
    const bool unclear = std::find(index.begin(), index.end(), -1) != index.end();
    std::vector<SeriesInfo> out;
    if (distinct.size() <= 1 || unclear) {
        out.push_back(std::move(series));
        return out;
    }
    for (std::size_t n = 0; n < distinct.size(); ++n) {
        std::vector<ImageEntry> images;
        for (std::size_t i = 0; i < series.images.size(); ++i)
            if (index[i] == distinct[n])
                images.push_back(series.images[i]);
        out.push_back(
            makeSubSeries(series, std::move(images), "o" + std::to_string(n + 1), kPlaneNames[distinct[n]]));
    }
    return out;
}

std::vector<std::vector<ImageEntry>> geometryGroups(std::vector<ImageEntry> images)
{
    std::vector<std::vector<ImageEntry>> none;
    if (images.empty())
        return none;
    for (const ImageEntry& image : images)
        if (!image.hasPosition)
            return none;
    const auto v = sliceNormal(images.front());
    const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (len < 1e-6)
        return none;
    sortByInstanceNumber(images);

    std::vector<long long> u(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const auto& p = images[i].position;
        // llround rounds halves away from zero.
        u[i] = std::llround((p[0] * v[0] + p[1] * v[1] + p[2] * v[2]) / len * 1000.0);
    }

    // Consecutive sweeps: a repeated position or a reversed step opens a new run.
    std::vector<std::vector<std::size_t>> runs(1);
    std::set<long long> seen;
    int direction = 0;
    runs.back().push_back(0);
    seen.insert(u[0]);
    for (std::size_t i = 1; i < images.size(); ++i) {
        bool open = false;
        if (seen.count(u[i]) != 0) {
            open = true;
        } else if (std::llabs(u[i] - u[i - 1]) > 10) {
            const int step = u[i] > u[i - 1] ? 1 : -1;
            if (direction == 0)
                direction = step;
            else if (direction != step)
                open = true;
        }
        if (open) {
            runs.emplace_back();
            seen.clear();
            direction = 0;
        }
        runs.back().push_back(i);
        seen.insert(u[i]);
    }
    auto allAtLeastTwo = [](const std::vector<std::vector<std::size_t>>& lists) {
        return std::all_of(lists.begin(), lists.end(), [](const auto& list) { return list.size() >= 2; });
    };
    if (runs.size() < 2 || !allAtLeastTwo(runs)) {
        // Interleaved sweeps: the k-th occurrence of a position goes to group k.
        runs.clear();
        std::map<long long, std::size_t> occurrences;
        for (std::size_t i = 0; i < images.size(); ++i) {
            const std::size_t k = occurrences[u[i]]++;
            if (runs.size() <= k)
                runs.resize(k + 1);
            runs[k].push_back(i);
        }
        if (runs.size() < 2 || !allAtLeastTwo(runs))
            return none;
    }
    std::vector<std::vector<ImageEntry>> groups(runs.size());
    for (std::size_t g = 0; g < runs.size(); ++g) {
        groups[g].reserve(runs[g].size());
        for (std::size_t i : runs[g])
            groups[g].push_back(std::move(images[i]));
    }
    return groups;
}

std::vector<SeriesInfo> splitIntoSeries(SeriesInfo series)
{
    std::vector<SeriesInfo> planes = splitByPlane(std::move(series));
    if (planes.size() > 1)
        return planes;
    series = std::move(planes.front());

    const std::size_t n = series.images.size();
    const bool keep = std::any_of(series.images.begin(), series.images.end(),
                                  [](const ImageEntry& im) { return im.keepTogether; });
    const bool proj = isProjection(series.modality);
    const bool multi = std::any_of(series.images.begin(), series.images.end(),
                                   [](const ImageEntry& im) { return im.frames >= 2; });
    std::vector<SeriesInfo> out;

    if (n < 2 || keep) {
        if (n == 1 && proj) {
            const std::string suffix = viewSuffix(series.description, series.images.front().viewLabel);
            if (!suffix.empty())
                series.description = baseDescription(series) + " (" + suffix + ")";
        }
        out.push_back(std::move(series));
        return out;
    }

    if (proj || multi) {
        std::vector<ImageEntry> images = series.images;
        sortByInstanceNumber(images);
        std::vector<ImageEntry> rest;
        std::size_t separated = 0;
        for (ImageEntry& image : images) {
            if (proj || image.frames >= 2) {
                const std::string label = viewSuffix(series.description, image.viewLabel);
                std::vector<ImageEntry> one;
                one.push_back(std::move(image));
                out.push_back(
                    makeSubSeries(series, std::move(one), "i" + std::to_string(++separated), label));
            } else {
                rest.push_back(std::move(image));
            }
        }
        if (!rest.empty())
            out.insert(out.begin(), makeSubSeries(series, std::move(rest), "s", ""));
        return out;
    }

    const bool diffusion = std::any_of(series.images.begin(), series.images.end(),
                                       [](const ImageEntry& im) { return im.bValue >= 0; });
    if (diffusion) {
        std::map<long long, std::vector<ImageEntry>, std::greater<>> byB;
        for (const ImageEntry& image : series.images)
            byB[std::llround(std::max(image.bValue, 0.0))].push_back(image);
        if (byB.size() >= 2) {
            for (auto& [b, images] : byB) {
                const std::string key = "b" + std::to_string(b);
                out.push_back(makeSubSeries(series, std::move(images), key, key));
            }
            return out;
        }
    }

    if (series.modality == "CT") {
        std::vector<std::string> keys;
        std::vector<std::vector<ImageEntry>> groups;
        for (const ImageEntry& image : series.images) {
            auto it = std::find(keys.begin(), keys.end(), image.acquisitionKey);
            if (it == keys.end()) {
                keys.push_back(image.acquisitionKey);
                groups.emplace_back();
                groups.back().push_back(image);
            } else {
                groups[static_cast<std::size_t>(it - keys.begin())].push_back(image);
            }
        }
        if (groups.size() >= 2)
            return subSeriesPerGroup(series, groups, "k");
    }

    if ((series.modality == "CT" || series.modality == "MR") && n >= 3 &&
        countOrientationGroups(series.images, 2.0) <= 1) {
        auto groups = geometryGroups(series.images);
        if (groups.size() >= 2 && groups.size() <= 4)
            return subSeriesPerGroup(series, groups, "g");
    }

    out.push_back(std::move(series));
    return out;
}

} // namespace qd::dicom
