// The slice view's region statistics: the samples of a measurement's region
// on the view's plane, straight or oblique, with an optional slab.
#pragma once

#include "measure/engine/measurement.h"
#include "measure/engine/region_stats.h"

#include <array>

class vtkImageData;

namespace qd::view {

// The region record of the measurement labels is the statistics record
// (area left 0 by the slice view's plane-grid sampling below).
using RegionStats = qd::measure::RoiStats;

struct RegionSampling
{
    // Slab across the plane: 0 off, 1 maximum, 2 minimum, 3 mean; mm.
    int slabMode = 0;
    double slabThickness = 0.0;
    // Slice (volume) to world coordinates of the view, row-major; identity
    // for a straight plane.
    std::array<double, 16> sliceToWorld{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // An oblique view cuts its own grid in world coordinates: the sample
    // points and the measurement's slice are taken on that grid.
    bool useOwnPlaneGrid = false;
    std::array<double, 3> planeOrigin{0, 0, 0};
    std::array<double, 3> planeSpacing{1, 1, 1};
};

// The samples are the in-plane grid points (origin + i × spacing) inside the
// measurement's region, on its slice (origin + max(0, slice) × spacing along
// its axis). Voxels are read exactly on a straight plane and trilinearly on
// an oblique one; samples that fall outside the volume are skipped.
RegionStats regionStatistics(vtkImageData* image, const qd::measure::Measurement& m,
                             const RegionSampling& sampling = {});

} // namespace qd::view
