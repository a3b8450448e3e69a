// The geometry of 3D cuts: a lasso outline rasterised on the view, and the
// stamp that marks every voxel whose projection falls inside (or outside) it.
#pragma once

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace qd::view {

// One recorded cut.
struct VolumeCut
{
    // Row-major 4×4: homogeneous voxel index (i, j, k, 1) to the camera's clip
    // coordinates at the time of the cut.
    std::array<double, 16> toClip{};
    // The outline at the viewport's size in pixels: 255 inside, 0 outside;
    // row 0 is the top of the view.
    QImage stencil;
    // false: voxels projecting inside are removed; true: those outside.
    bool keepInside = false;
    // The volume the cut was made on: its voxel grid and series. A cut is
    // replayed only on a volume with the same grid and series.
    std::array<int, 3> dimensions{0, 0, 0};
    std::array<double, 3> spacing{0.0, 0.0, 0.0};
    QString seriesUid;
};

// The outline of display points (x right, y up, origin bottom left) painted
// white on a black W × H Grayscale8 image, odd-even fill, no antialiasing,
// row 0 at the top. Null when W or H is not positive.
QImage rasteriseOutline(const std::vector<std::array<double, 2>>& points, int width, int height);

// P · V · D as a row-major 4×4: P the camera's projection (row-major), V the
// volume prop's matrix (row-major), D the voxel-index-to-data matrix of the
// spacing and origin.
std::array<double, 16> cutMatrix(const std::array<double, 16>& projection, const std::array<double, 16>& prop,
                                 const double spacing[3], const double origin[3]);

// Marks with 1 every voxel of `mask` (dims[0] × dims[1] × dims[2] bytes, 0 =
// kept) still 0 whose side of the cut's outline is removed; voxels behind the
// eye (w <= 0) are never removed. Slices are interleaved over `threads`
// workers (0: all hardware threads). Returns the number newly marked; 0 for
// a null stencil.
std::int64_t stampCut(const VolumeCut& cut, unsigned char* mask, const int dims[3], int threads = 0);

// The side of one voxel: true when it projects inside the outline.
bool projectsInside(const VolumeCut& cut, double i, double j, double k, bool* behindEye = nullptr);

} // namespace qd::view
