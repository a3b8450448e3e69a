// The fusion layer drawn for real (Xvfb + Mesa): a subtraction laid over a
// series shows in opaque grey over its range, a coloured map fades in over
// the image, the registration moves it, it follows an oblique plane, and
// clearing it brings the image back; the capture keeps the measurements.
#include "tests/support/slice_gl_support.h"
#include "view/slice_view.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vtkImageData.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using qd::view::SliceView;

constexpr int kBody = 40;
constexpr int kMarker = 1000;

// 64×64×32 axial CT, 1×1×2 mm: a body block and a bright marker cube.
qd::dicom::Volume phantom()
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(64, 64, 32);
    image->SetSpacing(1.0, 1.0, 2.0);
    image->AllocateScalars(VTK_SHORT, 1);
    auto* p = static_cast<short*>(image->GetScalarPointer());
    for (int z = 0; z < 32; ++z)
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                short v = -1000;
                if (x >= 16 && x < 48 && y >= 16 && y < 40)
                    v = kBody;
                if (x >= 46 && x < 58 && y >= 46 && y < 58 && z >= 24 && z < 30)
                    v = kMarker;
                p[(z * 64 + y) * 64 + x] = v;
            }
    qd::dicom::Volume v = qd::test::axialCtVolume(image);
    v.origin = {-32, 32, -30};
    v.description = "Fantoma";
    return v;
}

// A difference on the phantom's grid: 0 on the left half, 100 on the right
// half, and a block far below any range at x, y 16..23.
qd::dicom::Volume difference(const qd::dicom::Volume& base)
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(64, 64, 32);
    image->SetSpacing(1.0, 1.0, 2.0);
    image->AllocateScalars(VTK_SHORT, 1);
    auto* p = static_cast<short*>(image->GetScalarPointer());
    for (int z = 0; z < 32; ++z)
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                short v = x < 32 ? 0 : 100;
                if (x >= 16 && x < 24 && y >= 16 && y < 24)
                    v = -200;
                p[(z * 64 + y) * 64 + x] = v;
            }
    qd::dicom::Volume d = base;
    d.image = image;
    d.seriesUid = "1.2.3.77";
    d.description = "Subtração: ARTERIAL − SEM CONTRASTE";
    return d;
}

class SliceFusion : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { qd::test::useVtkSurfaceFormat(); }

    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        qputenv("QD_DATA_DIR", dir_.path().toUtf8());
        view_ = std::make_unique<SliceView>();
        view_->resize(256, 256);
        ASSERT_TRUE(qd::test::showAndWaitForFrames(view_.get()));
        view_->setVolume(phantom(), QStringLiteral("Fantoma"));
        view_->setWindowLevel(400, 40);
        view_->setSlice(27);
    }

    std::array<int, 3> pixel(vtkImageData* img, double x, double y)
    {
        auto* r = view_->renderer();
        r->SetWorldPoint(x, y, view_->sliceCoordinate(), 1.0);
        r->WorldToDisplay();
        double d[3];
        r->GetDisplayPoint(d);
        int dims[3];
        img->GetDimensions(dims);
        const int px = std::clamp(static_cast<int>(std::lround(d[0])), 0, dims[0] - 1);
        const int py = std::clamp(static_cast<int>(std::lround(d[1])), 0, dims[1] - 1);
        auto* c = static_cast<unsigned char*>(img->GetScalarPointer(px, py, 0));
        return {c[0], c[1], c[2]};
    }

    void showSubtraction()
    {
        view_->setFusionImage(difference(view_->volume()),
                              QStringLiteral("Subtração: ARTERIAL − SEM CONTRASTE"));
        view_->setFusionLut(2);
        view_->setFusionOpacity(1.0);
        view_->setFusionRange(-50, 150);
    }

    QTemporaryDir dir_;
    std::unique_ptr<SliceView> view_;
};

void expectGrey(const std::array<int, 3>& px, int grey, const char* where)
{
    EXPECT_NEAR(px[0], grey, 3) << where;
    EXPECT_EQ(px[0], px[1]) << where;
    EXPECT_EQ(px[1], px[2]) << where;
}

TEST_F(SliceFusion, SubtractionShowsOpaqueGreyOverItsRangeUntilCleared)
{
    auto before = view_->grabImage();
    expectGrey(pixel(before, 24, 28), 128, "body before");
    expectGrey(pixel(before, 20, 20), 128, "body before");

    showSubtraction();
    ASSERT_TRUE(view_->hasFrontLayer());
    auto with = view_->grabImage();
    expectGrey(pixel(with, 24, 28), 64, "difference 0 over -50..150");
    expectGrey(pixel(with, 40, 28), 192, "difference 100 over -50..150");
    expectGrey(pixel(with, 20, 20), 0, "below the range: the table's first grey, opaque");
    expectGrey(pixel(with, 4, 60), 64, "air of the image hidden under the layer");

    // The registration moves the layer: 8 mm to the right.
    view_->setFusionMatrix({1, 0, 0, 8, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    auto moved = view_->grabImage();
    expectGrey(pixel(moved, 20, 20), 64, "the block moved away");
    expectGrey(pixel(moved, 28, 20), 0, "the block moved here");

    view_->clearFusion();
    EXPECT_FALSE(view_->hasFrontLayer());
    auto after = view_->grabImage();
    expectGrey(pixel(after, 24, 28), 128, "body after");
    expectGrey(pixel(after, 20, 20), 128, "body after");
    expectGrey(pixel(after, 40, 28), 128, "body after");
}

TEST_F(SliceFusion, ColouredMapFadesInOverTheImage)
{
    view_->setFusionImage(difference(view_->volume()), QStringLiteral("Mapa"));
    view_->setFusionLut(0);
    view_->setFusionOpacity(1.0);
    view_->setFusionRange(-50, 150);
    auto img = view_->grabImage();
    expectGrey(pixel(img, 20, 20), 128, "below the range the image shows through");
    const auto low = pixel(img, 24, 28); // hot iron at a quarter: orange
    EXPECT_GT(low[0], 245);
    EXPECT_NEAR(low[1], 128, 6);
    EXPECT_LT(low[2], 6);
    const auto high = pixel(img, 40, 28); // at three quarters: pale yellow
    EXPECT_GT(high[0], 245);
    EXPECT_GT(high[1], 245);
    EXPECT_NEAR(high[2], 102, 6);
}

TEST_F(SliceFusion, LayerFollowsAnObliquePlane)
{
    // The image itself laid over as a subtraction of range 0..1000: the
    // marker stays white, the body turns almost black.
    const auto brightCentre = [](vtkImageData* img, double& cx, double& cy) {
        int dims[3];
        img->GetDimensions(dims);
        double sx = 0, sy = 0;
        long n = 0;
        for (int y = 0; y < dims[1]; ++y)
            for (int x = 0; x < dims[0]; ++x) {
                auto* c = static_cast<unsigned char*>(img->GetScalarPointer(x, y, 0));
                if (c[0] > 240 && c[1] > 240 && c[2] > 240)
                    sx += x, sy += y, ++n;
            }
        cx = n ? sx / n : -1;
        cy = n ? sy / n : -1;
        return n;
    };
    const auto midGrey = [](vtkImageData* img) {
        int dims[3];
        img->GetDimensions(dims);
        long n = 0;
        for (int y = 0; y < dims[1]; ++y)
            for (int x = 0; x < dims[0]; ++x) {
                auto* c = static_cast<unsigned char*>(img->GetScalarPointer(x, y, 0));
                n += c[0] > 110 && c[0] < 150;
            }
        return n;
    };
    qd::dicom::Volume same = view_->volume();
    view_->setFusionImage(same, QStringLiteral("Subtração: cópia"));
    view_->setFusionRange(0, 1000);

    const double t = 30.0 * M_PI / 180.0, c = std::cos(t), s = std::sin(t);
    view_->setResliceMatrix(
        {c, -s, 0, 32 - (c * 32 - s * 32), s, c, 0, 32 - (s * 32 + c * 32), 0, 0, 1, 0, 0, 0, 0, 1});
    ASSERT_TRUE(view_->isOblique());
    auto layered = view_->grabImage();
    double lx = 0, ly = 0;
    ASSERT_GT(brightCentre(layered, lx, ly), 20);

    view_->clearFusion();
    auto plain = view_->grabImage();
    double px = 0, py = 0;
    ASSERT_GT(brightCentre(plain, px, py), 20);
    // Only the marker's blurred rim is left in mid grey under the layer.
    EXPECT_GT(midGrey(plain), 1000);
    EXPECT_LT(midGrey(layered) * 4, midGrey(plain)) << "the layer covers the body";
    EXPECT_NEAR(lx, px, 1.5);
    EXPECT_NEAR(ly, py, 1.5);
}

TEST_F(SliceFusion, CaptureKeepsMeasurementsAndLeavesTheViewAsItWas)
{
    const QImage plain = view_->renderToQImage();
    ASSERT_FALSE(plain.isNull());
    EXPECT_EQ(plain.size(), view_->size() * view_->devicePixelRatioF());
    ASSERT_TRUE(view_->addScreenMeasurement(qd::measure::kDistance, {{0.1, 0.5}, {0.9, 0.5}}, QString()));
    const QImage measured = view_->renderToQImage();
    ASSERT_EQ(measured.size(), plain.size());
    int changed = 0;
    const int x = measured.width() / 2;
    for (int y = measured.height() / 2 - 4; y <= measured.height() / 2 + 4; ++y)
        changed += measured.pixel(x, y) != plain.pixel(x, y);
    EXPECT_GT(changed, 0) << "the line of the measurement is in the capture";

    // The view draws its overlays again after the capture.
    auto grabbed = view_->grabImage();
    int dims[3];
    grabbed->GetDimensions(dims);
    EXPECT_EQ(dims[0], measured.width());
}

} // namespace
