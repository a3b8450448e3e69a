// Row-major 4×4 matrix product.
#include "dicom/geometry/matrix4.h"

namespace qd::dicom {

std::array<double, 16>& multiplyMatrices(std::array<double, 16>& out, const std::array<double, 16>& a,
                                         const std::array<double, 16>& b)
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += a[std::size_t(4 * r + k)] * b[std::size_t(4 * k + c)];
            out[std::size_t(4 * r + c)] = sum;
        }
    }
    return out;
}

} // namespace qd::dicom
