// Typed voxel reader: one element-reader function chosen per scalar type.
#include "measure/engine/voxel_reader.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkType.h>
#include <vtkWeakPointer.h>

#include <algorithm>

namespace qd::measure {
namespace {

using ElementReader = double (*)(const void*, std::int64_t);

template <typename T> double readElement(const void* buffer, std::int64_t offset)
{
    return static_cast<double>(static_cast<const T*>(buffer)[offset]);
}

ElementReader elementReaderFor(int scalarType)
{
    switch (scalarType) {
    case VTK_CHAR: // read as signed whatever the platform's char is
    case VTK_SIGNED_CHAR:
        return &readElement<std::int8_t>;
    case VTK_UNSIGNED_CHAR:
        return &readElement<std::uint8_t>;
    case VTK_SHORT:
        return &readElement<std::int16_t>;
    case VTK_UNSIGNED_SHORT:
        return &readElement<std::uint16_t>;
    case VTK_INT:
        return &readElement<std::int32_t>;
    case VTK_UNSIGNED_INT:
        return &readElement<std::uint32_t>;
    case VTK_FLOAT:
        return &readElement<float>;
    case VTK_DOUBLE:
        return &readElement<double>;
    default:
        return nullptr;
    }
}

struct Reader
{
    ElementReader read;
    const void* buffer;
    std::int64_t components;
    std::int64_t voxels;
    vtkWeakPointer<vtkImageData> image;
    vtkWeakPointer<vtkDataArray> scalars;

    double operator()(std::int64_t i) const
    {
        // The image or its scalar array may have been destroyed, replaced or
        // resized since the reader was made: then the stored buffer address
        // is no longer the image's and must not be read.
        vtkDataArray* array = scalars.GetPointer();
        if (!image || !array || i < 0 || i >= voxels)
            return 0.0;
        if (image->GetPointData()->GetScalars() != array || array->GetVoidPointer(0) != buffer ||
            array->GetNumberOfTuples() < voxels)
            return 0.0;
        return read(buffer, components * i);
    }
};

} // namespace

VoxelSpan voxelSpan(vtkImageData* image)
{
    if (!image)
        return {};
    vtkDataArray* array = image->GetPointData() ? image->GetPointData()->GetScalars() : nullptr;
    if (!array)
        return {};
    const ElementReader read = elementReaderFor(image->GetScalarType());
    if (!read)
        return {};
    const void* buffer = image->GetScalarPointer();
    if (!buffer)
        return {};
    VoxelSpan span;
    span.element = read;
    span.buffer = buffer;
    span.components = std::max(1, image->GetNumberOfScalarComponents());
    // Voxel count from the array itself: an image whose extent promises more
    // voxels than its array holds is read only as far as the array goes.
    span.voxels = std::min<std::int64_t>(array->GetNumberOfTuples(),
                                         static_cast<std::int64_t>(image->GetNumberOfPoints()));
    return span;
}

VoxelReader voxelReader(vtkImageData* image)
{
    const VoxelSpan span = voxelSpan(image);
    if (!span)
        return {};
    return Reader{span.element, span.buffer, span.components,
                  span.voxels,  image,       image->GetPointData()->GetScalars()};
}

} // namespace qd::measure
