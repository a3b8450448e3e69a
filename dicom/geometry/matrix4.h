// Row-major 4×4 transform helpers shared by the geometry code and the
// prior-exam comparison engine: element (r, c) is entry 4r + c.
#pragma once

#include <array>

namespace qd::dicom {

// out = a × b over all sixteen entries. out must not be a or b.
std::array<double, 16>& multiplyMatrices(std::array<double, 16>& out, const std::array<double, 16>& a,
                                         const std::array<double, 16>& b);

} // namespace qd::dicom
