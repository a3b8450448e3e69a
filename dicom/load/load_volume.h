// Loading one series into a volume: header passes, voxel plan, allocation and
// slice decoding on worker threads with progress, cancel and an early preview.
#pragma once

#include "dicom/load/slice_decode.h"
#include "dicom/series_info.h"
#include "dicom/volume.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qd::dicom {

using LoadProgress = std::function<void(std::uint64_t done, std::uint64_t total)>;

// Loads a series. `threads` 0 uses every hardware thread. Failures come back
// in the volume's `error`; slices that failed to decode are listed in
// `failedSlices` and named in `warning`.
Volume loadVolume(const SeriesInfo& series, const LoadProgress& progress = {},
                  const std::atomic<bool>* cancel = nullptr, std::uint32_t threads = 0,
                  const FirstImageRequest* request = nullptr);

// The voxel plan from the first file's header (defaults when unreadable).
VoxelPlan readVoxelPlan(const std::string& firstPath);

// VTK scalar type for a stored range and rescale (4, 5 or 10).
std::int32_t voxelTypeFor(int bitsStored, bool signedPixels, double slope, double intercept);

// True when x lies within 1e-6 of the nearest integer (halves away from zero).
bool isIntegral(double x);

// Slice nearest to the image with the lowest positive instance number.
std::uint64_t referenceSlice(const SeriesInfo& series, double zSpacing);

// p, p+1, p−1, p+2, … over 0…n−1 (p outside the range counts as 0).
std::vector<std::uint64_t> centreOutOrder(std::uint64_t n, std::uint64_t p);

// The shared partial volume of a load, every slice not yet decoded.
std::shared_ptr<PartialVolume> makePartialVolume(vtkImageData* image, vtkImageData* colour, std::uint64_t n,
                                                 std::uint64_t firstSlice, std::uint64_t referenceSlice,
                                                 bool monochrome1, double windowCenter, double windowWidth);

// Reads the rescale and acquisition tags of the files while the shared
// counter hands out indices.
void readRescaleTagsWorker(const SeriesInfo& series, std::atomic<std::size_t>& next,
                           std::vector<std::map<std::string, std::string>>& out);

} // namespace qd::dicom
