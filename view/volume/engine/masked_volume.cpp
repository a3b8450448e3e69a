// Masked volume assembly of the 3D view.
#include "view/volume/engine/masked_volume.h"

#include "view/volume/engine/parallel_rows.h"

#include <vtkImageData.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

namespace qd::view {

double maskFillValue(vtkImageData* source, bool ct)
{
    if (!source)
        return 0.0;
    double range[2] = {0.0, 0.0};
    source->GetScalarRange(range);
    return ct ? std::max(range[0], -1024.0) : range[0];
}

bool tableMaskFits(vtkImageData* source, vtkImageData* tableMask)
{
    if (!source || !tableMask || source->GetNumberOfScalarComponents() != 1)
        return false;
    int a[3];
    int b[3];
    source->GetDimensions(a);
    tableMask->GetDimensions(b);
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

namespace {

// A mask as one byte per voxel: the image's own bytes when it is unsigned
// char, else a converted copy (value != 0 gives 1).
struct ByteMask
{
    const unsigned char* data = nullptr;
    std::vector<unsigned char> copy;
};

template <typename T> void toBytes(const T* in, std::size_t n, std::vector<unsigned char>& out)
{
    out.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = in[i] != T(0) ? 1 : 0;
}

ByteMask byteMask(vtkImageData* mask, std::size_t voxels)
{
    ByteMask m;
    if (!mask || !mask->GetScalarPointer())
        return m;
    const std::size_t n = std::min<std::size_t>(voxels, static_cast<std::size_t>(mask->GetNumberOfPoints()));
    if (n < voxels)
        return m; // a mask of another size never reads past its end
    if (mask->GetScalarType() == VTK_UNSIGNED_CHAR && mask->GetNumberOfScalarComponents() == 1) {
        m.data = static_cast<const unsigned char*>(mask->GetScalarPointer());
        return m;
    }
    const int nc = std::max(1, mask->GetNumberOfScalarComponents());
    switch (mask->GetScalarType()) {
        vtkTemplateMacro({
            const auto* in = static_cast<const VTK_TT*>(mask->GetScalarPointer());
            if (nc == 1) {
                toBytes(in, n, m.copy);
            } else {
                m.copy.resize(n);
                for (std::size_t i = 0; i < n; ++i)
                    m.copy[i] = in[i * static_cast<std::size_t>(nc)] != VTK_TT(0) ? 1 : 0;
            }
        });
    default:
        return m;
    }
    m.data = m.copy.data();
    return m;
}

template <typename T> T fillAs(double fill)
{
    if constexpr (std::is_integral_v<T>) {
        const double t = std::trunc(fill);
        return static_cast<T>(std::clamp(t, static_cast<double>(std::numeric_limits<T>::lowest()),
                                         static_cast<double>(std::numeric_limits<T>::max())));
    } else {
        return static_cast<T>(fill);
    }
}

template <typename T>
int maskValues(const T* in, T* out, std::size_t voxels, int components, const unsigned char* label,
               const unsigned char* cut, const unsigned char* table, double fill)
{
    const T f = fillAs<T>(fill);
    const std::size_t nc = static_cast<std::size_t>(std::max(1, components));
    const std::size_t n = voxels * nc;
    const int workers = parallelWorkers(n);
    parallelRanges(voxels, n, [&](std::size_t v0, std::size_t v1) {
        for (std::size_t v = v0; v < v1; ++v) {
            const bool keep = (!label || label[v] != 0) && (!cut || cut[v] == 0) && (!table || table[v] != 0);
            for (std::size_t c = 0; c < nc; ++c)
                out[v * nc + c] = keep ? in[v * nc + c] : f;
        }
    });
    return workers;
}

} // namespace

int fillMaskedImage(vtkImageData* source, vtkImageData* label, vtkImageData* cut, vtkImageData* table,
                    double fill, vtkImageData* out)
{
    if (!source || !out || !source->GetScalarPointer() || !out->GetScalarPointer())
        return 1;
    const std::size_t voxels = static_cast<std::size_t>(source->GetNumberOfPoints());
    const ByteMask l = byteMask(label, voxels);
    const ByteMask c = byteMask(cut, voxels);
    const ByteMask t = byteMask(table, voxels);
    const int components = source->GetNumberOfScalarComponents();
    int workers = 1;
    switch (source->GetScalarType()) {
        vtkTemplateMacro(workers = maskValues(static_cast<const VTK_TT*>(source->GetScalarPointer()),
                                              static_cast<VTK_TT*>(out->GetScalarPointer()), voxels,
                                              components, l.data, c.data, t.data, fill));
    default:
        break;
    }
    out->Modified();
    return workers;
}

vtkSmartPointer<vtkImageData> regionBoxMask(vtkImageData* source, vtkImageData* label, const RegionBox& box)
{
    if (!source)
        return nullptr;
    int dims[3];
    source->GetDimensions(dims);
    auto mask = vtkSmartPointer<vtkImageData>::New();
    mask->SetExtent(0, dims[0] - 1, 0, dims[1] - 1, 0, dims[2] - 1);
    mask->SetOrigin(source->GetOrigin());
    mask->SetSpacing(source->GetSpacing());
    mask->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    auto* m = static_cast<unsigned char*>(mask->GetScalarPointer());
    if (!m)
        return nullptr;
    const std::size_t voxels = static_cast<std::size_t>(dims[0]) * dims[1] * dims[2];
    const ByteMask l = byteMask(label, voxels);
    std::size_t v = 0;
    for (int k = 0; k < dims[2]; ++k)
        for (int j = 0; j < dims[1]; ++j)
            for (int i = 0; i < dims[0]; ++i, ++v) {
                const bool inBox =
                    i >= box.x0 && i <= box.x1 && j >= box.y0 && j <= box.y1 && k >= box.z0 && k <= box.z1;
                m[v] = inBox && (!l.data || l.data[v] != 0) ? 1 : 0;
            }
    return mask;
}

} // namespace qd::view
