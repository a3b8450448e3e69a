// Typed voxel reading of every VTK scalar type, and what a reader does once
// its image or its scalar buffer is gone.
#include "measure/engine/voxel_reader.h"

#include <gtest/gtest.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>
#include <vtkUnsignedCharArray.h>

using qd::measure::voxelReader;

namespace {

vtkSmartPointer<vtkImageData> image(int type, int components = 1)
{
    auto im = vtkSmartPointer<vtkImageData>::New();
    im->SetDimensions(4, 3, 2);
    im->AllocateScalars(type, components);
    return im;
}

} // namespace

TEST(MeasureVoxelReader, EveryScalarTypeReadsExactly)
{
    struct Case
    {
        int type;
        double stored; // written through SetComponent
        double expected;
    };
    const Case cases[] = {
        {VTK_SIGNED_CHAR, -5, -5},
        {VTK_UNSIGNED_CHAR, 250, 250},
        {VTK_SHORT, -32768, -32768},
        {VTK_UNSIGNED_SHORT, 65535, 65535},
        {VTK_INT, -2000000000, -2000000000},
        {VTK_UNSIGNED_INT, 4000000000.0, 4000000000.0},
        {VTK_FLOAT, 0.25, 0.25},
        {VTK_DOUBLE, 1e300, 1e300},
    };
    for (const Case& c : cases) {
        auto im = image(c.type);
        im->GetPointData()->GetScalars()->FillComponent(0, 0);
        im->GetPointData()->GetScalars()->SetComponent(17, 0, c.stored);
        const auto read = voxelReader(im);
        ASSERT_TRUE(read) << c.type;
        EXPECT_EQ(read(17), c.expected) << c.type;
        EXPECT_EQ(read(16), 0.0) << c.type;
    }
    // VTK_CHAR holding the byte 0xFB is -5, whatever the platform's char.
    auto chars = image(VTK_CHAR);
    static_cast<char*>(chars->GetScalarPointer())[3] = static_cast<char>(0xFB);
    EXPECT_EQ(voxelReader(chars)(3), -5.0);
}

TEST(MeasureVoxelReader, FirstComponentOfEachVoxel)
{
    auto im = image(VTK_SHORT, 3);
    auto* p = static_cast<short*>(im->GetScalarPointer());
    for (int i = 0; i < 24 * 3; ++i)
        p[i] = static_cast<short>(i);
    const auto read = voxelReader(im);
    EXPECT_EQ(read(0), 0.0);
    EXPECT_EQ(read(5), 15.0);
    EXPECT_EQ(read(23), 69.0);
}

TEST(MeasureVoxelReader, UnusableImagesGiveAnEmptyReader)
{
    EXPECT_FALSE(voxelReader(nullptr));
    for (int type : {VTK_LONG_LONG, VTK_UNSIGNED_LONG, VTK_LONG, VTK_ID_TYPE})
        EXPECT_FALSE(voxelReader(image(type))) << type;
    auto empty = vtkSmartPointer<vtkImageData>::New();
    EXPECT_FALSE(voxelReader(empty));
}

TEST(MeasureVoxelReader, NeverReadsAFreedOrReallocatedBuffer)
{
    // Image destroyed under the reader.
    auto im = image(VTK_SHORT);
    static_cast<short*>(im->GetScalarPointer())[2] = 77;
    auto read = voxelReader(im);
    const auto copy = read;
    EXPECT_EQ(copy(2), 77.0);
    im = nullptr;
    EXPECT_EQ(read(2), 0.0);
    EXPECT_EQ(copy(2), 0.0);

    // Scalars reallocated (larger grid) or replaced by another array.
    auto grown = image(VTK_SHORT);
    static_cast<short*>(grown->GetScalarPointer())[2] = 5;
    read = voxelReader(grown);
    grown->SetDimensions(64, 64, 64);
    grown->AllocateScalars(VTK_SHORT, 1);
    static_cast<short*>(grown->GetScalarPointer())[2] = 9;
    EXPECT_EQ(read(2), 0.0);

    auto replaced = image(VTK_UNSIGNED_CHAR);
    read = voxelReader(replaced);
    auto other = vtkSmartPointer<vtkUnsignedCharArray>::New();
    other->SetNumberOfTuples(24);
    other->FillComponent(0, 3);
    replaced->GetPointData()->SetScalars(other);
    EXPECT_EQ(read(2), 0.0);

    // Indices beyond the voxels (64-bit, far past 2^31) read nothing.
    auto small = image(VTK_FLOAT);
    read = voxelReader(small);
    EXPECT_EQ(read(24), 0.0);
    EXPECT_EQ(read(-1), 0.0);
    EXPECT_EQ(read(std::int64_t{1} << 40), 0.0);
}
