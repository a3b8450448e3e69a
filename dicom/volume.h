// The in-memory volume of one loaded series, the partially filled volume that
// viewers show while a load runs, and what a caller asks for during a load.
#pragma once

#include "dicom/calibration/pixel_calibration.h"

#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qd::dicom {

// Coordinates, one convention for every viewer, measurement and analysis:
// - Voxel (i, j, k) of `image`: i = stored column, j = stored row counted
//   upwards (voxel row 0 is the last stored DICOM row; stored row r is
//   j = rows - 1 - r), k = slice along `normal`.
// - Volume coordinates (measurement points, picks, region statistics, the
//   slice view's world, the MPR crosshair): image origin + index * spacing,
//   axis-aligned, in mm (pixels for uncalibrated kinds). A measurement's plane
//   point keeps the two in-plane volume coordinates of its axis:
//   axis 2 -> (x, y), axis 1 -> (x, z), axis 0 -> (y, z).
// - Patient coordinates (LPS, mm): origin + x * rowDirection - y * columnDirection
//   + z * normal (volumeToPatient; per-slice matrices for inclined blocks).
//   Between series always go through patient space (volumeToVolume).
// - Calibration pixels (ultrasound regions, calibrated lengths and areas) are
//   stored-image (column, row), rows downwards:
//   column = x / spacing_x, row = (rows - 1) - y / spacing_y.
//
// One loaded series. Copies share the voxel images (reference-counted).
struct Volume
{
    // One scalar component of VTK type 4 (short), 5 (unsigned short) or 10
    // (float); voxel row 0 is the last stored DICOM row. Empty on failure.
    vtkSmartPointer<vtkImageData> image;
    double windowCenter = 0.0;
    double windowWidth = 0.0;
    bool monochrome1 = false; // display inverted; voxels are never inverted
    bool sigmoidVoi = false;
    std::string modality;
    std::string studyUid;
    std::string seriesUid;
    std::string description;
    std::string comment;     // ImageComments of a derived series
    std::string rescaleType; // RescaleType of a derived series
    double rescaleStep = 0.0;
    std::string studyDescription;
    std::string frameOfReferenceUid;
    bool isLocalizer = false;
    std::vector<std::string> sliceUids; // SOPInstanceUID, "#frame" for multi-frame files
    std::vector<std::string> slicePaths;
    std::vector<double> slicePositions; // mm along `normal`
    std::array<double, 3> rowDirection{0.0, 0.0, 0.0};
    std::array<double, 3> columnDirection{0.0, 0.0, 0.0}; // as stored in the file
    std::array<double, 3> normal{0.0, 0.0, 0.0};          // row × column, not normalised
    std::array<double, 3> origin{0.0, 0.0, 0.0};          // patient position of voxel (0,0,0)
    bool hasGeometry = false;
    std::vector<std::array<double, 16>> sliceMatrices; // per slice, row-major, for inclined blocks
    std::int32_t inclinationBlocks = 0;
    std::array<double, 3> sliceStep{0.0, 0.0, 0.0};
    double petSuvFactor = 0.0;
    qd::dicom::PixelCalibration calibration;
    double petSulFactor = 0.0;
    double petWeightKg = 0.0;
    double petInjectedDose = 0.0;
    double petLeanBodyMassKg = 0.0;
    double petUptakeSeconds = -1.0;
    std::string petTimeBasis;
    std::string petError;
    std::vector<std::string> petNotes;
    std::vector<vtkSmartPointer<vtkImageData>> phaseImages;
    std::vector<std::vector<std::string>> phaseSlicePaths;
    std::vector<double> phaseTimes;
    vtkSmartPointer<vtkImageData> colourImage; // RGB copy of a colour series
    std::vector<vtkSmartPointer<vtkImageData>> phaseColourImages;
    vtkSmartPointer<vtkImageData> overlayMask; // 255 where an overlay plane marks the pixel
    std::string error;                         // why `image` is empty
    // Slices that could not be decoded: their voxels hold the volume's
    // lowest value instead of anatomy. `warning` says so in Portuguese.
    std::vector<std::uint64_t> failedSlices;
    std::string warning;
};

// Slice states of a partial volume.
enum SliceState : std::uint8_t { SliceNotDecoded = 0, SliceDecoded = 1, SliceFailed = 2 };

// The volume being filled by a load, shared with viewers. A slice's voxels may
// be read only after its state reads SliceDecoded.
struct PartialVolume
{
    explicit PartialVolume(std::uint64_t slices = 0);

    vtkSmartPointer<vtkImageData> image;
    vtkSmartPointer<vtkImageData> colourImage;
    std::uint64_t sliceCount = 0;
    std::uint64_t firstSlice = 0;
    std::uint64_t referenceSlice = 0;
    bool monochrome1 = false;
    std::atomic<double> windowCenter{0.0};
    std::atomic<double> windowWidth{0.0};
    std::atomic<bool> hasColour{false};
    std::vector<std::atomic<std::uint8_t>> sliceStates;
    std::atomic<std::uint64_t> requestedSlice{0}; // sliceCount = no request
    std::atomic<std::uint64_t> decodedCount{0};
};

// The 8-bit picture of one slice in display orientation, top row first.
struct FirstImagePreview
{
    std::uint64_t slice = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t components = 0; // 1 grey, 3 RGB
    double xSpacing = 1.0;
    double ySpacing = 1.0;
    std::vector<std::uint8_t> pixels;
};

// What a caller of loadVolume asks for while the load runs. Both callbacks run
// on loader threads; they hand their arguments to the UI thread themselves.
struct FirstImageRequest
{
    std::function<void(FirstImagePreview&&)> onPreview;
    std::function<void(std::shared_ptr<PartialVolume>)> onPartialVolume;
    std::int64_t preferredSlice = -1; // outside 0…slices−1: the middle slice
};

// "Axial", "Coronal" or "Sagital" (possibly + " oblíquo") for the slices
// taken across axis 0 (rowDirection), 1 (columnDirection) or 2 (native).
std::string planeName(const Volume& volume, int axis);

// One to three letters of "LPSRAI" for a direction in patient coordinates.
std::string orientationLetters(const std::array<double, 3>& v);

// The voxel buffer of an image, found without touching the image's cached
// members (viewers ask while decoding threads fill the same image); null
// when it has none.
void* voxelMemory(vtkImageData* image);

} // namespace qd::dicom
