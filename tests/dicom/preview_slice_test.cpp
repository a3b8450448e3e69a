// Slice pictures of a volume and of a partially loaded volume.
#include "dicom/preview/slice_preview.h"

#include <gtest/gtest.h>
#include <vtkImageData.h>

#include <memory>

using qd::dicom::partialSliceImage;
using qd::dicom::renderSliceImage;

namespace {

// A W × H × depth short image whose slice k row r column c holds f(k, r, c).
template <typename F> vtkSmartPointer<vtkImageData> shortImage(int w, int h, int depth, F f)
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetExtent(0, w - 1, 0, h - 1, 0, depth - 1);
    image->SetSpacing(0.7, 0.8, 2.0);
    image->AllocateScalars(VTK_SHORT, 1);
    auto* p = static_cast<short*>(image->GetScalarPointer());
    for (int k = 0; k < depth; ++k)
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c)
                p[(static_cast<std::size_t>(k) * h + r) * w + c] = static_cast<short>(f(k, r, c));
    return image;
}

} // namespace

TEST(PreviewSlice, WindowedGreyInDisplayOrder)
{
    // Voxel row 0 is the bottom of the picture.
    const short values[4] = {-160, 40, 240, 1000};
    auto image =
        shortImage(4, 2, 2, [&](int k, int r, int c) { return k == 1 && r == 0 ? values[c] : -2000; });
    auto p = renderSliceImage(image, nullptr, 1, false, false, 40, 400);
    ASSERT_EQ(p.width, 4);
    ASSERT_EQ(p.height, 2);
    EXPECT_EQ(p.components, 1);
    EXPECT_EQ(p.slice, 1u);
    EXPECT_DOUBLE_EQ(p.xSpacing, 0.7);
    EXPECT_DOUBLE_EQ(p.ySpacing, 0.8);
    ASSERT_EQ(p.pixels.size(), 8u);
    const std::vector<std::uint8_t> bottom(p.pixels.begin() + 4, p.pixels.end());
    EXPECT_EQ(bottom, (std::vector<std::uint8_t>{0, 128, 255, 255}));
    EXPECT_EQ(p.pixels[0], 0);

    auto inverted = renderSliceImage(image, nullptr, 1, true, false, 40, 400);
    EXPECT_EQ(inverted.pixels[5], 127);
    EXPECT_EQ(inverted.pixels[4], 255);
}

TEST(PreviewSlice, AutomaticWindowAndFlatSlice)
{
    auto ramp = shortImage(3, 1, 1, [](int, int, int c) { return c * 50 - 10; });
    auto p = renderSliceImage(ramp, nullptr, 0, false, true, 0, 0);
    EXPECT_EQ(p.pixels, (std::vector<std::uint8_t>{0, 128, 255}));
    // A given width wins over the automatic flag.
    auto given = renderSliceImage(ramp, nullptr, 0, false, true, 50, 80);
    EXPECT_EQ(given.pixels, (std::vector<std::uint8_t>{0, 96, 255}));

    auto flat = shortImage(2, 2, 1, [](int, int, int) { return 100; });
    auto f = renderSliceImage(flat, nullptr, 0, false, true, 0, -5);
    EXPECT_EQ(f.pixels, (std::vector<std::uint8_t>(4, 128)));
}

TEST(PreviewSlice, ColourCopiedWithoutWindow)
{
    auto grey = shortImage(2, 2, 1, [](int, int, int) { return 0; });
    auto rgb = vtkSmartPointer<vtkImageData>::New();
    rgb->SetExtent(0, 1, 0, 1, 0, 0);
    rgb->AllocateScalars(VTK_UNSIGNED_CHAR, 3);
    auto* b = static_cast<std::uint8_t*>(rgb->GetScalarPointer());
    for (int i = 0; i < 12; ++i)
        b[i] = static_cast<std::uint8_t>(i);
    auto p = renderSliceImage(grey, rgb, 0, true, false, 0, 1);
    EXPECT_EQ(p.components, 3);
    // Top picture row = voxel row 1.
    EXPECT_EQ(p.pixels, (std::vector<std::uint8_t>{6, 7, 8, 9, 10, 11, 0, 1, 2, 3, 4, 5}));
}

TEST(PreviewSlice, EmptyAndOutOfRange)
{
    EXPECT_TRUE(renderSliceImage(nullptr, nullptr, 0, false, true, 0, 0).pixels.empty());
    auto image = shortImage(2, 2, 1, [](int, int, int) { return 1; });
    // A slice beyond the image must not read past its memory.
    EXPECT_TRUE(renderSliceImage(image, nullptr, 5, false, true, 0, 0).pixels.empty());
}

TEST(PreviewSlice, PartialVolumeShowsDecodedSlicesOnly)
{
    auto image = shortImage(2, 2, 3, [](int k, int, int c) { return k * 10 + c; });
    qd::dicom::PartialVolume partial(3);
    partial.image = image;
    partial.windowCenter = 0;
    partial.windowWidth = 0;
    partial.sliceStates[1] = qd::dicom::SliceDecoded;
    partial.sliceStates[2] = qd::dicom::SliceFailed;
    EXPECT_TRUE(partialSliceImage(partial, 0).pixels.empty());
    EXPECT_TRUE(partialSliceImage(partial, 2).pixels.empty());
    EXPECT_TRUE(partialSliceImage(partial, 3).pixels.empty());
    auto p = partialSliceImage(partial, 1);
    EXPECT_EQ(p.pixels, (std::vector<std::uint8_t>{0, 255, 0, 255}));
    partial.monochrome1 = true;
    EXPECT_EQ(partialSliceImage(partial, 1).pixels, (std::vector<std::uint8_t>{255, 0, 255, 0}));
    // hasColour false: the colour image is ignored.
    partial.colourImage = vtkSmartPointer<vtkImageData>::New();
    EXPECT_EQ(partialSliceImage(partial, 1).components, 1);
}
