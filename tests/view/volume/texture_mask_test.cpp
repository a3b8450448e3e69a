// The 3D view's texture preparation and masked volume assembly, without a
// display: reduction factors and the reduced copy's geometry, the split of
// long volumes, and masking of every scalar type on both sides of the thread
// threshold.
#include "view/volume/engine/masked_volume.h"
#include "view/volume/engine/parallel_rows.h"
#include "view/volume/engine/texture_prep.h"

#include <gtest/gtest.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>

#include <cmath>

namespace {

using namespace qd::view;

vtkSmartPointer<vtkImageData> image(int type, int nx, int ny, int nz, int components = 1)
{
    auto img = vtkSmartPointer<vtkImageData>::New();
    img->SetDimensions(nx, ny, nz);
    img->SetSpacing(0.5, 0.7, 2.0);
    img->SetOrigin(10.0, -20.0, 5.0);
    img->AllocateScalars(type, components);
    return img;
}

TEST(TexturePrep, DownsampleFactorFollowsSlicesLevelAndTextureLimit)
{
    struct Row
    {
        int columns, rows, slices, level, limit;
        double factor;
    };
    const Row rows[] = {
        {512, 512, 400, 1, 2048, 1.2},           {512, 512, 400, 2, 2048, 1.0},
        {512, 512, 400, 0, 2048, 1.5},           {512, 512, 149, 0, 2048, 1.0},
        {4096, 512, 40, 2, 2048, 2.0},           {4096, 512, 400, 0, 2048, 2.0},
        {512, 5000, 10, 1, 2048, 5000.0 / 2048}, {512, 512, 400, 1, 0, 1.2},
    };
    for (const Row& r : rows)
        EXPECT_DOUBLE_EQ(textureDownsampleFactor(r.columns, r.rows, r.slices, r.level, r.limit), r.factor)
            << r.columns << "x" << r.rows << "x" << r.slices << " level " << r.level;
    EXPECT_EQ(textureSlabCount(2048, 2048), 1);
    EXPECT_EQ(textureSlabCount(2049, 2048), 2);
    EXPECT_EQ(textureSlabCount(5000, 2048), 3);
    EXPECT_EQ(textureSlabCount(5000, 0), 1);
}

TEST(TexturePrep, InPlaneReductionKeepsSlicesAndPlacesTheBlocks)
{
    // A ramp along x: value = column index.
    auto img = image(VTK_SHORT, 9, 6, 3);
    auto* p = static_cast<short*>(img->GetScalarPointer());
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 6; ++j)
            for (int i = 0; i < 9; ++i)
                *p++ = static_cast<short>(i * 10);
    for (int mode : {0, 1, 2}) {
        auto out = reduceInPlane(img, mode, 2.0);
        ASSERT_NE(out.Get(), img.Get());
        int d[3];
        out->GetDimensions(d);
        EXPECT_EQ(d[0], 4);
        EXPECT_EQ(d[1], 3);
        EXPECT_EQ(d[2], 3); // never along the slices
        double s[3];
        double o[3];
        out->GetSpacing(s);
        out->GetOrigin(o);
        EXPECT_DOUBLE_EQ(s[0], 0.5 * 9.0 / 4.0);
        EXPECT_DOUBLE_EQ(s[1], 0.7 * 2.0);
        EXPECT_DOUBLE_EQ(s[2], 2.0);
        // The first output voxel sits at the centre of the first source block.
        EXPECT_DOUBLE_EQ(o[0], 10.0 + (9.0 / 4.0 - 1.0) / 2.0 * 0.5);
        EXPECT_DOUBLE_EQ(o[1], -20.0 + 0.5 * 0.7);
        EXPECT_DOUBLE_EQ(o[2], 5.0);
        // Output column 1 covers source columns 2.25..4.5: centre 2.875.
        const double v = out->GetScalarComponentAsDouble(1, 1, 1, 0);
        if (mode == 0)
            EXPECT_DOUBLE_EQ(v, 30.0);
        else if (mode == 1)
            EXPECT_DOUBLE_EQ(v, 29.0); // 28.75 rounded
        else
            EXPECT_DOUBLE_EQ(v, 25.0); // mean of columns 2 and 3
    }
    EXPECT_EQ(reduceInPlane(img, 1, 1.0).Get(), img.Get());
    auto rgb = image(VTK_UNSIGNED_CHAR, 8, 8, 2, 3);
    EXPECT_EQ(reduceInPlane(rgb, 1, 2.0).Get(), rgb.Get());
    EXPECT_EQ(reduceInPlane(nullptr, 1, 2.0).Get(), nullptr);
}

TEST(MaskedVolume, FillValueFloorsCtAtMinus1024)
{
    auto img = image(VTK_SHORT, 4, 4, 4);
    auto* p = static_cast<short*>(img->GetScalarPointer());
    for (int i = 0; i < 64; ++i)
        p[i] = 100;
    p[0] = -3024;
    img->GetPointData()->GetScalars()->Modified();
    EXPECT_DOUBLE_EQ(maskFillValue(img, true), -1024.0);
    EXPECT_DOUBLE_EQ(maskFillValue(img, false), -3024.0);
    p[0] = -1000;
    img->GetPointData()->GetScalars()->Modified();
    EXPECT_DOUBLE_EQ(maskFillValue(img, true), -1000.0);
}

// Every scalar type is masked (the 8-bit signed, 32-bit unsigned and 64-bit
// types included), by each mask alone and all together.
TEST(MaskedVolume, EveryScalarTypeAndMaskRemovesItsVoxels)
{
    const int types[] = {VTK_UNSIGNED_CHAR,      VTK_SIGNED_CHAR, VTK_CHAR,         VTK_SHORT,
                         VTK_UNSIGNED_SHORT,     VTK_INT,         VTK_UNSIGNED_INT, VTK_LONG_LONG,
                         VTK_UNSIGNED_LONG_LONG, VTK_FLOAT,       VTK_DOUBLE};
    const int n = 4 * 4 * 2;
    for (int type : types) {
        auto src = image(type, 4, 4, 2);
        for (int i = 0; i < n; ++i)
            src->GetPointData()->GetScalars()->SetComponent(i, 0, 20 + i);
        auto label = image(VTK_FLOAT, 4, 4, 2); // a label of another type
        auto cut = image(VTK_UNSIGNED_CHAR, 4, 4, 2);
        auto table = image(VTK_UNSIGNED_CHAR, 4, 4, 2);
        for (int i = 0; i < n; ++i) {
            label->GetPointData()->GetScalars()->SetComponent(i, 0, i == 3 ? 0.0 : 2.5);
            cut->GetPointData()->GetScalars()->SetComponent(i, 0, i == 5 ? 1 : 0);
            table->GetPointData()->GetScalars()->SetComponent(i, 0, i == 7 ? 0 : 1);
        }
        auto out = image(type, 4, 4, 2);
        const double fill = 7.9; // integers take 7 (toward zero)
        fillMaskedImage(src, label, cut, table, fill, out);
        for (int i = 0; i < n; ++i) {
            const double got = out->GetPointData()->GetScalars()->GetComponent(i, 0);
            const bool removed = i == 3 || i == 5 || i == 7;
            const double expected =
                removed ? ((type == VTK_FLOAT || type == VTK_DOUBLE) ? 7.9 : 7.0) : 20.0 + i;
            EXPECT_NEAR(got, expected, 1e-5) << "type " << type << " voxel " << i;
        }
        // One mask alone.
        fillMaskedImage(src, nullptr, cut, nullptr, fill, out);
        EXPECT_NEAR(out->GetPointData()->GetScalars()->GetComponent(3, 0), 23.0, 1e-9);
        EXPECT_NEAR(out->GetPointData()->GetScalars()->GetComponent(5, 0),
                    (type == VTK_FLOAT || type == VTK_DOUBLE) ? 7.9 : 7.0, 1e-5);
    }
}

TEST(MaskedVolume, ThreadThresholdGivesTheSameImage)
{
    // 1,048,576 values take worker threads, one fewer the calling thread; the
    // images agree voxel for voxel.
    for (int nz : {64, 63}) {
        auto src = image(VTK_SHORT, 128, 128, nz);
        auto cut = image(VTK_UNSIGNED_CHAR, 128, 128, nz);
        auto* s = static_cast<short*>(src->GetScalarPointer());
        auto* c = static_cast<unsigned char*>(cut->GetScalarPointer());
        const std::size_t n = static_cast<std::size_t>(128) * 128 * nz;
        for (std::size_t i = 0; i < n; ++i) {
            s[i] = static_cast<short>(i % 3000);
            c[i] = (i % 7) == 0 ? 1 : 0;
        }
        auto out = image(VTK_SHORT, 128, 128, nz);
        const int workers = fillMaskedImage(src, nullptr, cut, nullptr, -1024, out);
        if (nz == 64)
            EXPECT_EQ(workers, parallelWorkers(kParallelValues));
        else
            EXPECT_EQ(workers, 1);
        const auto* o = static_cast<short*>(out->GetScalarPointer());
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < n; ++i)
            wrong += o[i] != ((i % 7) == 0 ? -1024 : static_cast<short>(i % 3000));
        EXPECT_EQ(wrong, 0u);
    }
    EXPECT_EQ(parallelWorkers(kParallelValues - 1), 1);
}

TEST(MaskedVolume, MultiComponentSourceReadsOneMaskValuePerVoxel)
{
    auto src = image(VTK_UNSIGNED_CHAR, 2, 2, 1, 3);
    auto* s = static_cast<unsigned char*>(src->GetScalarPointer());
    for (int i = 0; i < 12; ++i)
        s[i] = static_cast<unsigned char>(100 + i);
    auto label = image(VTK_UNSIGNED_CHAR, 2, 2, 1);
    auto* l = static_cast<unsigned char*>(label->GetScalarPointer());
    l[0] = 1;
    l[1] = 0;
    l[2] = 1;
    l[3] = 1;
    auto out = image(VTK_UNSIGNED_CHAR, 2, 2, 1, 3);
    fillMaskedImage(src, label, nullptr, nullptr, 0, out);
    const auto* o = static_cast<unsigned char*>(out->GetScalarPointer());
    EXPECT_EQ(o[0], 100);
    EXPECT_EQ(o[3], 0);
    EXPECT_EQ(o[4], 0);
    EXPECT_EQ(o[5], 0);
    EXPECT_EQ(o[11], 111);
}

TEST(MaskedVolume, RegionBoxNarrowsTheLabel)
{
    auto src = image(VTK_SHORT, 6, 5, 4);
    auto whole = regionBoxMask(src, nullptr, {0, 5, 0, 4, 0, 3});
    auto outside = regionBoxMask(src, nullptr, {10, 12, 10, 12, 10, 12});
    auto* w = static_cast<unsigned char*>(whole->GetScalarPointer());
    auto* o = static_cast<unsigned char*>(outside->GetScalarPointer());
    int ones = 0, zeros = 0;
    for (int i = 0; i < 120; ++i) {
        ones += w[i] == 1;
        zeros += o[i] == 0;
    }
    EXPECT_EQ(ones, 120);
    EXPECT_EQ(zeros, 120);
    // A second box applies inside the first.
    auto first = regionBoxMask(src, nullptr, {1, 3, 0, 4, 0, 3});
    auto second = regionBoxMask(src, first, {3, 5, 0, 4, 0, 3});
    EXPECT_EQ(second->GetScalarComponentAsDouble(3, 2, 2, 0), 1.0);
    EXPECT_EQ(second->GetScalarComponentAsDouble(4, 2, 2, 0), 0.0);
    EXPECT_EQ(second->GetScalarComponentAsDouble(2, 2, 2, 0), 0.0);
}

} // namespace
