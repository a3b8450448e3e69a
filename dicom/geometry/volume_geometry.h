// Transforms between a volume's voxel grid and DICOM patient coordinates,
// between two volumes, per slice for volumes made of differently inclined
// blocks, and the gantry-tilt test that marks alignments as approximate.
// Matrices are 4×4, row-major (entry 4r + c), applied to column vectors.
#pragma once

#include "dicom/series_info.h"
#include "dicom/volume.h"

#include <array>
#include <cstdint>
#include <vector>

namespace qd::dicom {

using Matrix4 = std::array<double, 16>;

Matrix4 identityMatrix4();

// The patient direction of a volume axis: its rows (0), its columns (1) or
// its normal (2), as stored.
std::array<double, 3> axisDirection(const Volume& volume, int axis);

// Volume coordinates (image origin + index × spacing) to patient mm:
// origin + x·row − y·column + z·normal. Identity without geometry.
Matrix4 volumeToPatient(const Volume& volume);
// Exact on one slice: per-slice matrices of an inclined-block volume along
// axis 2, the volume matrix otherwise.
Matrix4 sliceToPatient(const Volume& volume, int axis, std::int64_t slice);
// Number of inclination blocks when per-slice geometry is in force, else 0.
std::int32_t inclinationBlockCount(const Volume& volume);
// A's volume coordinates to B's; identity unless both have geometry.
Matrix4 volumeToVolume(const Volume& a, const Volume& b);

// One slice's matrix from its image entry: the patient position of its voxel
// (0, 0) given the volume's rows, the image's column shift and the spacings.
Matrix4 sliceMatrix(const ImageEntry& image, std::int32_t rows, double columnShift, double xSpacing,
                    double ySpacing);
// The translation moved back by z along the third column.
Matrix4 shiftAlongNormal(const Matrix4& m, double z);
// Inverse of a matrix whose 3×3 part is a rotation.
Matrix4 invertRigid(const Matrix4& m);
// invertRigid(b) × a: from a's frame into b's, both given to patient space.
Matrix4 relativeTransform(const Matrix4& a, const Matrix4& b);

struct SlicePlane
{
    std::array<double, 3> point{0.0, 0.0, 0.0};
    std::array<double, 3> normal{0.0, 0.0, 1.0}; // unit length
};
// The first plane nearest to the point among those whose normal makes at
// least minimumCosine (absolute) with the direction; −1 when none does.
int nearestSlicePlane(const std::vector<SlicePlane>& planes, const std::array<double, 3>& point,
                      const std::array<double, 3>& direction, double minimumCosine,
                      double* distance = nullptr);

// The summary of a volume the tilt test compares.
struct TiltProbe
{
    std::array<double, 3> rowDirection{0.0, 0.0, 0.0};
    std::array<double, 3> columnDirection{0.0, 0.0, 0.0};
    std::array<double, 3> normal{0.0, 0.0, 0.0};
    std::array<double, 3> origin{0.0, 0.0, 0.0};
    std::array<double, 3> step{0.0, 0.0, 0.0};
    std::array<double, 3> spacing{0.0, 0.0, 0.0};
    std::array<std::int32_t, 3> dimensions{0, 0, 0};
    bool uniform = false;
    bool isCT = false;
};

TiltProbe tiltProbe(const Volume& volume);
// True when either probe is tilted and the two are not stacked the same way.
bool compareTiltProbes(const TiltProbe& a, const TiltProbe& b);
bool sameStacking(const TiltProbe& a, const TiltProbe& b);
// True when aligning the two volumes through patient coordinates is only
// approximate because one of them was acquired with a tilted gantry.
bool anyGantryTilt(const Volume& a, const Volume& b);

} // namespace qd::dicom
