// Cutting a merged SeriesInstanceUID into display series: planes, separate
// images, diffusion weightings, CT reconstructions and repeated sweeps.
#pragma once

#include "dicom/series_info.h"

#include <string>
#include <vector>

namespace qd::dicom {

// The display series of one merged series (never empty; no image dropped).
std::vector<SeriesInfo> splitIntoSeries(SeriesInfo series);

// One series per slice plane (lateral, frontal, axial) when there are several.
std::vector<SeriesInfo> splitByPlane(SeriesInfo series);

// A copy of the parent with the given images, seriesUid + "." + key and, when
// the label is not empty, the description "base (label)"; images ordered.
SeriesInfo makeSubSeries(const SeriesInfo& parent, std::vector<ImageEntry> images, const std::string& key,
                         const std::string& label);

// The view label when the description does not already name it, else empty.
std::string viewSuffix(const std::string& description, const std::string& viewLabel);

// Repeated sweeps over the same positions; empty unless 2 or more are found.
std::vector<std::vector<ImageEntry>> geometryGroups(std::vector<ImageEntry> images);

// -1 (no clear plane), 0 lateral, 1 frontal, 2 axial.
int planeIndex(const ImageEntry& image);

} // namespace qd::dicom
