// Texture preparation of the 3D view.
#include "view/volume/engine/texture_prep.h"

#include "view/volume/engine/parallel_rows.h"

#include <vtkImageData.h>
#include <vtkImageGaussianSmooth.h>
#include <vtkPointData.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace qd::view {

double textureDownsampleFactor(int columns, int rows, int slices, int level, int maxTextureSize)
{
    double base = 1.0;
    if (slices >= 150)
        base = level <= 0 ? 1.5 : (level == 1 ? 1.2 : 1.0);
    if (maxTextureSize > 0)
        return std::max(base, static_cast<double>(std::max(columns, rows)) / maxTextureSize);
    return base;
}

int textureSlabCount(int slices, int maxTextureSize)
{
    if (maxTextureSize <= 0 || slices <= maxTextureSize)
        return 1;
    return (slices + maxTextureSize - 1) / maxTextureSize;
}

namespace {

template <typename T>
void reduceSlices(const T* in, T* out, const int inDims[3], const int outDims[3], double rx, double ry,
                  int interpolation)
{
    const std::size_t inPlane = static_cast<std::size_t>(inDims[0]) * static_cast<std::size_t>(inDims[1]);
    const std::size_t outPlane = static_cast<std::size_t>(outDims[0]) * static_cast<std::size_t>(outDims[1]);
    parallelRanges(
        static_cast<std::size_t>(outDims[2]), outPlane * static_cast<std::size_t>(outDims[2]),
        [&](std::size_t k0, std::size_t k1) {
            for (std::size_t k = k0; k < k1; ++k) {
                const T* src = in + k * inPlane;
                T* dst = out + k * outPlane;
                for (int j = 0; j < outDims[1]; ++j) {
                    // Block of source rows [y0, y1) and its centre.
                    const double cy = (j + 0.5) * ry - 0.5;
                    const int y0 = static_cast<int>(std::floor(j * ry));
                    const int y1 = std::clamp(static_cast<int>(std::floor((j + 1) * ry)), y0 + 1, inDims[1]);
                    for (int i = 0; i < outDims[0]; ++i) {
                        const double cx = (i + 0.5) * rx - 0.5;
                        double v = 0.0;
                        if (interpolation == 0) {
                            const int x = std::clamp(static_cast<int>(std::lround(cx)), 0, inDims[0] - 1);
                            const int y = std::clamp(static_cast<int>(std::lround(cy)), 0, inDims[1] - 1);
                            v = static_cast<double>(src[static_cast<std::size_t>(y) * inDims[0] + x]);
                        } else if (interpolation == 1) {
                            const double fx = std::clamp(cx, 0.0, inDims[0] - 1.0);
                            const double fy = std::clamp(cy, 0.0, inDims[1] - 1.0);
                            const int x0 = static_cast<int>(fx);
                            const int yy0 = static_cast<int>(fy);
                            const int x1 = std::min(x0 + 1, inDims[0] - 1);
                            const int yy1 = std::min(yy0 + 1, inDims[1] - 1);
                            const double ax = fx - x0;
                            const double ay = fy - yy0;
                            const auto at = [&](int x, int y) {
                                return static_cast<double>(src[static_cast<std::size_t>(y) * inDims[0] + x]);
                            };
                            v = (1 - ay) * ((1 - ax) * at(x0, yy0) + ax * at(x1, yy0)) +
                                ay * ((1 - ax) * at(x0, yy1) + ax * at(x1, yy1));
                        } else {
                            const int x0 = static_cast<int>(std::floor(i * rx));
                            const int x1 =
                                std::clamp(static_cast<int>(std::floor((i + 1) * rx)), x0 + 1, inDims[0]);
                            double sum = 0.0;
                            for (int y = y0; y < y1; ++y)
                                for (int x = x0; x < x1; ++x)
                                    sum +=
                                        static_cast<double>(src[static_cast<std::size_t>(y) * inDims[0] + x]);
                            v = sum / ((x1 - x0) * (y1 - y0));
                        }
                        if constexpr (std::is_integral_v<T>)
                            v = std::round(v);
                        dst[static_cast<std::size_t>(j) * outDims[0] + i] = static_cast<T>(v);
                    }
                }
            }
        });
}

} // namespace

vtkSmartPointer<vtkImageData> reduceInPlane(vtkImageData* image, int interpolation, double factor)
{
    vtkSmartPointer<vtkImageData> same(image);
    if (!image || factor <= 1.0 || image->GetNumberOfScalarComponents() != 1 || !image->GetScalarPointer())
        return same;
    int dims[3];
    image->GetDimensions(dims);
    int outDims[3] = {std::max(1, static_cast<int>(dims[0] / factor)),
                      std::max(1, static_cast<int>(dims[1] / factor)), dims[2]};
    const double rx = static_cast<double>(dims[0]) / outDims[0];
    const double ry = static_cast<double>(dims[1]) / outDims[1];
    double spacing[3];
    double origin[3];
    image->GetSpacing(spacing);
    image->GetOrigin(origin);

    auto out = vtkSmartPointer<vtkImageData>::New();
    out->SetDimensions(outDims);
    out->SetSpacing(spacing[0] * rx, spacing[1] * ry, spacing[2]);
    out->SetOrigin(origin[0] + (rx - 1.0) / 2.0 * spacing[0], origin[1] + (ry - 1.0) / 2.0 * spacing[1],
                   origin[2]);
    out->AllocateScalars(image->GetScalarType(), 1);
    if (!out->GetScalarPointer())
        throw std::bad_alloc();
    switch (image->GetScalarType()) {
        vtkTemplateMacro(reduceSlices(static_cast<const VTK_TT*>(image->GetScalarPointer()),
                                      static_cast<VTK_TT*>(out->GetScalarPointer()), dims, outDims, rx, ry,
                                      std::clamp(interpolation, 0, 2)));
    default:
        return same;
    }
    return out;
}

vtkSmartPointer<vtkImageData> smoothVolume(vtkImageData* image, double strength)
{
    if (!image)
        return nullptr;
    const double sigma = std::max(0.1, strength / 2.0);
    auto smooth = vtkSmartPointer<vtkImageGaussianSmooth>::New();
    smooth->SetInputData(image);
    smooth->SetDimensionality(3);
    smooth->SetStandardDeviations(sigma, sigma, sigma / 4.0);
    smooth->SetRadiusFactors(2.0, 2.0, 1.0);
    smooth->Update();
    auto out = vtkSmartPointer<vtkImageData>::New();
    out->ShallowCopy(smooth->GetOutput());
    return out;
}

} // namespace qd::view
