// Ordering of a series' images (along the slice normal, then in time, then
// by orientation block) and of the scanned series list.
#pragma once

#include "dicom/series_info.h"

#include <array>
#include <cstdint>
#include <vector>

namespace qd::dicom {

// A run of consecutive images sharing one orientation.
struct OrientationRun
{
    std::int32_t first = 0;
    std::int32_t count = 0;
    std::array<double, 6> orientation{1.0, 0.0, 0.0, 0.0, 1.0, 0.0};
};

// Group index of every image (from 0, in order of first appearance) and the group count.
struct OrientationGroups
{
    std::vector<std::int32_t> group;
    std::uint32_t count = 0;
};

// Orders the images along the slice normal of the first image (0.001 mm
// tolerance, then temporalPosition), or by instance number when any image
// lacks a position; then makes each orientation one contiguous block.
void sortSeriesImages(SeriesInfo& series);

// Stable: by studyUid (bytewise), then seriesNumber.
void sortSeriesList(std::vector<SeriesInfo>& list);

// Ascending instanceNumber; images with equal numbers end in no defined order.
void sortByInstanceNumber(std::vector<ImageEntry>::iterator first, std::vector<ImageEntry>::iterator last);
void sortByInstanceNumber(std::vector<ImageEntry>& images);

// Largest angle in degrees between the rows, the columns and the normals.
double orientationAngle(const std::array<double, 6>& a, const std::array<double, 6>& b);

OrientationGroups groupByOrientation(const std::vector<ImageEntry>& images, double degrees);

// 0 when there are fewer than two images or any lacks a position or has several frames.
std::int32_t countOrientationGroups(const std::vector<ImageEntry>& images, double degrees);

// Empty unless there are at least two runs.
std::vector<OrientationRun> orientationRuns(const std::vector<ImageEntry>& images, double degrees);

// Regroups images already in distance order into orientation blocks ranked by
// their mean centre distance along the normal. True when some image moved.
bool orderOrientationGroups(std::vector<ImageEntry>& images, const std::array<double, 3>& normal,
                            double halfWidth, double halfHeight, double degrees);

} // namespace qd::dicom
