// Default window, sigmoid flag and localizer flag of a loaded volume.
#include "dicom/display/display_defaults.h"
#include "dicom/text/ascii_text.h"

#include "dicom/header/read_tags.h"
#include "dicom/header/tag_read.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace qd::dicom {

bool histogramWindow(vtkImageData* image, double& centre, double& width)
{
    if (image == nullptr || image->GetPointData() == nullptr)
        return false;
    vtkDataArray* scalars = image->GetPointData()->GetScalars();
    if (scalars == nullptr)
        return false;
    const vtkIdType n = scalars->GetNumberOfTuples();
    if (n < 32)
        return false;
    const vtkIdType step = std::max<vtkIdType>(n / 75000, 1);
    std::vector<double> samples;
    samples.reserve(static_cast<std::size_t>(n / step + 1));
    for (vtkIdType i = 0; i < n; i += step) {
        const double v = scalars->GetComponent(i, 0);
        if (!std::isnan(v)) // NaN would break the ordering the sort needs
            samples.push_back(v);
    }
    if (samples.empty())
        return false;
    std::sort(samples.begin(), samples.end());
    const double lo = samples.front();
    const double range = samples.back() - lo;
    if (!(range > 0.0))
        return false;

    const double top = lo + 0.98 * range;
    const auto firstTop = std::upper_bound(samples.begin(), samples.end(), top);
    const auto topCount = static_cast<std::size_t>(samples.end() - firstTop);
    if (topCount > samples.size() / 5)
        samples.erase(firstTop, samples.end());

    const double bottom = lo + 0.02 * range;
    const auto endBottom = std::lower_bound(samples.begin(), samples.end(), bottom);
    const auto bottomCount = static_cast<std::size_t>(endBottom - samples.begin());
    if (bottomCount > samples.size() / 5)
        samples.erase(samples.begin(), endBottom);

    const std::size_t m = samples.size();
    if (m < 32)
        return false;
    const double a = samples[m / 100];
    const double b = samples[99 * m / 100];
    if (a >= b)
        return false;
    centre = (a + b) / 2.0;
    width = b - a;
    return true;
}

bool isLocalizerText(const std::string& imageType, const std::string& description)
{
    const std::string text = toAsciiLower(imageType + " " + description);
    static const char* const kWords[] = {"localizer", "scout",     "survey",   "locator",
                                         "topogram",  "scanogram", "topograma"};
    for (const char* word : kWords)
        if (text.find(word) != std::string::npos)
            return true;
    return false;
}

void setLocalizerFlag(Volume& volume, const SeriesInfo& series)
{
    volume.isLocalizer = isLocalizerText(series.imageType, series.description);
}

namespace {

bool contains(const std::map<std::string, std::string>& tags, const char* name, const char* text)
{
    const auto it = tags.find(name);
    return it != tags.end() && it->second.find(text) != std::string::npos;
}

} // namespace

void setDefaultWindow(Volume& volume, const SeriesInfo& series)
{
    const std::string firstPath = series.images.empty() ? std::string() : series.images.front().path;
    const bool radiograph = series.modality == "DX" || series.modality == "CR" || series.modality == "MG";
    if (radiograph) {
        bool positiveLog = false;
        if (!firstPath.empty()) {
            const auto tags =
                readTags(firstPath, {"PixelIntensityRelationship", "PixelIntensityRelationshipSign",
                                     "PhotometricInterpretation"});
            std::int64_t sign = 0;
            const auto signIt = tags.find("PixelIntensityRelationshipSign");
            const bool signOne = signIt != tags.end() && parseLeadingInt(signIt->second, sign) && sign == 1;
            positiveLog = contains(tags, "PixelIntensityRelationship", "LOG") && signOne &&
                          contains(tags, "PhotometricInterpretation", "MONOCHROME2");
        }
        double centre = 0.0, width = 0.0;
        if ((series.windowWidth <= 0.0 || positiveLog) && histogramWindow(volume.image, centre, width)) {
            volume.windowCenter = centre;
            volume.windowWidth = width;
            volume.sigmoidVoi = false;
            return;
        }
    }
    if (series.windowWidth > 0.0) {
        volume.windowCenter = series.windowCenter;
        volume.windowWidth = series.windowWidth;
        volume.sigmoidVoi = !firstPath.empty() &&
                            contains(readTags(firstPath, {"VOILUTFunction"}), "VOILUTFunction", "SIGMOID");
        return;
    }
    double lo = 0.0, hi = 0.0;
    if (volume.image != nullptr && volume.image->GetPointData() != nullptr &&
        volume.image->GetPointData()->GetScalars() != nullptr) {
        double range[2];
        volume.image->GetPointData()->GetScalars()->GetRange(range, 0);
        lo = range[0];
        hi = range[1];
    }
    volume.windowWidth = std::max(hi - lo, 1.0);
    volume.windowCenter = (hi + lo) / 2.0;
}

} // namespace qd::dicom
