// Decoding of one slice of a volume load: one frame of one file converted to
// the volume's voxel type, with its RGB copy, overlay marks and bookkeeping.
#pragma once

#include "dicom/series_info.h"
#include "dicom/volume.h"

#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace qd::dicom {

// How the voxels of a load are stored, decided from the first header.
struct VoxelPlan
{
    std::int32_t voxelType = 4; // VTK scalar type: 4 short, 5 unsigned short, 10 float
    bool monochrome1 = false;
    bool colour = false; // an RGB copy is made
    double slope = 1.0;
    double intercept = 0.0;
};

// One slice of the load: an image entry and the frame within its file.
struct WorkEntry
{
    const ImageEntry* entry = nullptr;
    std::int32_t frame = 0;
};

// The overlay mask of a load, made once by the first slice that has overlays.
struct OverlayContext
{
    std::once_flag once;
    vtkSmartPointer<vtkImageData> mask;
    std::uint8_t* bytes = nullptr;
    std::size_t bytesPerSlice = 0;
    std::int32_t height = 0;
    std::int32_t width = 0;
    vtkImageData* voxelImage = nullptr; // extent and spacing of the mask
};

// What the first-image preview needs.
struct FirstImageContext
{
    const FirstImageRequest* request = nullptr;
    vtkImageData* voxelImage = nullptr;
    vtkImageData* colourImage = nullptr;
    double seriesWindowCenter = 0.0;
    double seriesWindowWidth = 0.0;
};

// State of one load shared by every slice decode of that load.
struct SliceDecodeContext
{
    const std::vector<WorkEntry>* entries = nullptr;
    const VoxelPlan* plan = nullptr;
    void* voxels = nullptr;
    std::size_t sliceVoxels = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    OverlayContext* overlay = nullptr;
    bool hashSlices = false;
    std::vector<std::uint64_t>* sliceHashes = nullptr;
    vtkImageData* image = nullptr;
    std::atomic<bool>* keepColour = nullptr;
    std::uint8_t* colourVoxels = nullptr;
    std::shared_ptr<PartialVolume> partial;
    std::vector<std::uint64_t>* colourHashes = nullptr;
    std::uint64_t firstIndex = 0;
    const std::atomic<bool>* cancel = nullptr;
    FirstImageContext* firstImage = nullptr;
    std::atomic<std::uint64_t>* failures = nullptr;
    std::atomic<std::uint64_t>* done = nullptr;
    const std::function<void(std::uint64_t, std::uint64_t)>* progress = nullptr;
    std::mutex* progressMutex = nullptr;
    // The load's own record of each slice's outcome (SliceState values),
    // kept whether or not a partial volume exists.
    std::vector<std::atomic<std::uint8_t>>* outcomes = nullptr;
    // Set when a file of an integer-voxel load carries a fractional rescale:
    // its values only fit float voxels, so the load is done again as float.
    std::atomic<bool>* needsFloat = nullptr;
    // Uncompressed greyscale files are read straight into the slice
    // (readUncompressedSlice); off, every file goes through the toolkit.
    bool directRead = true;
};

// Decodes slice k. Failures are counted, never thrown; only an exception of
// the progress callback reaches the caller.
void decodeSlice(SliceDecodeContext& context, std::uint64_t k);

// Completes the preview slice: picture, partial-volume window and state.
void finishFirstSlice(SliceDecodeContext& context, std::uint64_t k);

// Makes the overlay mask (unsigned 8-bit, zero-filled) of the load; the mask
// stays absent when it cannot be allocated.
void createOverlayMask(OverlayContext& overlay);

} // namespace qd::dicom
