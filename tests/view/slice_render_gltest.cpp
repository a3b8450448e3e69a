// Slice views rendered for real (Xvfb + Mesa): orientation of a phantom with a
// marker at the patient's left/anterior/head corner, window mapping, slab MIP,
// reference lines and fresh captures.
#include "tests/support/wait.h"
#include "view/render/render_batch.h"
#include "view/slice_view.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSurfaceFormat>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vtkImageData.h>
#include <vtkRenderer.h>

#include <cmath>
#include <memory>

namespace {

using qd::view::SliceView;

constexpr int kBody = 40;     // HU of the body block
constexpr int kMarker = 1000; // HU of the marker cube
constexpr int kAir = -1000;

// 64×64×32 axial CT, 1×1×2 mm: body block in the middle, marker cube at high
// x (patient left), high y (anterior: rows are stored bottom-up) and high z.
qd::dicom::Volume phantom(const std::string& frame = "1.2.3.4")
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(64, 64, 32);
    image->SetSpacing(1.0, 1.0, 2.0);
    image->AllocateScalars(VTK_SHORT, 1);
    auto* p = static_cast<short*>(image->GetScalarPointer());
    for (int z = 0; z < 32; ++z)
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                short v = kAir;
                if (x >= 16 && x < 40 && y >= 16 && y < 40)
                    v = kBody;
                if (x >= 46 && x < 58 && y >= 46 && y < 58 && z >= 24 && z < 30)
                    v = kMarker;
                p[(z * 64 + y) * 64 + x] = v;
            }
    qd::dicom::Volume v;
    v.image = image;
    v.windowWidth = 400;
    v.windowCenter = 40;
    v.modality = "CT";
    v.studyUid = "1.2.3";
    v.seriesUid = "1.2.3.1";
    v.frameOfReferenceUid = frame;
    v.description = "Fantoma";
    v.rowDirection = {1, 0, 0};
    v.columnDirection = {0, 1, 0};
    v.normal = {0, 0, 1};
    v.origin = {-32, 32, -30};
    v.hasGeometry = true;
    return v;
}

class SliceRender : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
    }

    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        qputenv("QD_DATA_DIR", dir_.path().toUtf8());
    }

    std::unique_ptr<SliceView> makeView()
    {
        auto view = std::make_unique<SliceView>();
        view->resize(256, 256);
        EXPECT_TRUE(qd::test::showAndWaitForFrames(view.get()));
        return view;
    }

    // Centroid (x, y; y upward) of the pixels brighter than a threshold.
    static bool brightCentroid(vtkImageData* img, int threshold, double& cx, double& cy)
    {
        int dims[3];
        img->GetDimensions(dims);
        double sx = 0, sy = 0;
        long n = 0;
        for (int y = 0; y < dims[1]; ++y)
            for (int x = 0; x < dims[0]; ++x) {
                auto* px = static_cast<unsigned char*>(img->GetScalarPointer(x, y, 0));
                if (px[0] > threshold && px[1] > threshold && px[2] > threshold) {
                    sx += x;
                    sy += y;
                    ++n;
                }
            }
        if (n == 0)
            return false;
        cx = sx / n / dims[0];
        cy = sy / n / dims[1];
        return true;
    }

    static std::array<int, 3> pixelAt(SliceView& view, vtkImageData* img, const qd::view::Point3& world)
    {
        auto* r = view.renderer();
        r->SetWorldPoint(world[0], world[1], world[2], 1.0);
        r->WorldToDisplay();
        double d[3];
        r->GetDisplayPoint(d);
        int dims[3];
        img->GetDimensions(dims);
        const int x = std::clamp(static_cast<int>(std::lround(d[0])), 0, dims[0] - 1);
        const int y = std::clamp(static_cast<int>(std::lround(d[1])), 0, dims[1] - 1);
        auto* px = static_cast<unsigned char*>(img->GetScalarPointer(x, y, 0));
        return {px[0], px[1], px[2]};
    }

    QTemporaryDir dir_;
};

TEST_F(SliceRender, MarkerSitsWhereTheOrientationLettersSay)
{
    struct Case
    {
        int axis;
        int slice;
        const char* right;
        const char* top;
        bool markerRight; // marker on the right half of the screen
    };
    // axial: A top, L right; coronal: S top, L right; sagittal: S top, P right
    const Case cases[] = {{2, 27, "L", "A", true}, {1, 52, "L", "S", true}, {0, 52, "P", "S", false}};
    auto view = makeView();
    view->setVolume(phantom(), QStringLiteral("Fantoma"));
    view->setWindowLevel(400, 40);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.axis);
        view->setOrientation(c.axis);
        view->setSlice(c.slice);
        ASSERT_EQ(view->axis(), c.axis);
        const auto labels = view->orientationLabels();
        EXPECT_EQ(labels[0], QString::fromLatin1(c.right));
        EXPECT_EQ(labels[2], QString::fromLatin1(c.top));
        auto img = view->grabImage();
        double cx = 0, cy = 0;
        ASSERT_TRUE(brightCentroid(img, 240, cx, cy));
        EXPECT_EQ(cx > 0.5, c.markerRight) << cx;
        EXPECT_GT(cy, 0.5) << "marker must be in the upper half";
    }
}

TEST_F(SliceRender, WindowMapsHounsfieldValuesToGrey)
{
    auto view = makeView();
    view->setVolume(phantom(), QStringLiteral("Fantoma"));
    view->setSlice(10);
    const struct
    {
        double width, centre;
        int bodyGrey; // expected grey of 40 HU
    } cases[] = {
        {400, 40, 128},  // the centre maps to mid grey
        {400, 0, 153},   // (40 + 200) / 400 · 255
        {100, 200, 0},   // below the window
        {100, -100, 255} // above the window
    };
    for (const auto& c : cases) {
        view->setWindowLevel(c.width, c.centre);
        auto img = view->grabImage();
        const auto px = pixelAt(*view, img, {28, 28, view->sliceCoordinate()});
        EXPECT_NEAR(px[0], c.bodyGrey, 3) << c.width << " " << c.centre;
        EXPECT_EQ(px[0], px[1]);
        const double expected = qd::view::windowedGrey(false, kBody, c.width, c.centre);
        EXPECT_NEAR(px[0], expected, 3);
    }
}

TEST_F(SliceRender, SlabShowsNeighbouringMarkerOnlyWhileOn)
{
    auto view = makeView();
    view->setVolume(phantom(), QStringLiteral("Fantoma"));
    view->setWindowLevel(400, 40);
    view->setSlice(21); // marker starts at slice 24 (z = 48 mm), this is z = 42 mm
    const qd::view::Point3 inMarker{52, 52, view->sliceCoordinate()};
    EXPECT_LT(pixelAt(*view, view->grabImage(), inMarker)[0], 20);
    view->setSlab(1, 20.0);
    EXPECT_GT(pixelAt(*view, view->grabImage(), inMarker)[0], 240);
    view->setSlab(1, 0.0);
    EXPECT_EQ(view->slabMode(), 0);
    EXPECT_LT(pixelAt(*view, view->grabImage(), inMarker)[0], 20);
}

TEST_F(SliceRender, ReferenceLineCrossesAtTheOtherViewsSlice)
{
    auto axial = makeView();
    auto coronal = makeView();
    axial->setVolume(phantom(), QStringLiteral("Fantoma"));
    coronal->setVolume(phantom(), QStringLiteral("Fantoma"));
    coronal->setOrientation(1);
    coronal->setSlice(20);
    axial->setSlice(10);
    axial->updateReferenceLine(coronal.get());
    ASSERT_TRUE(axial->referenceLineShown());
    const auto pts = axial->referenceLinePoints();
    EXPECT_NEAR(pts[0][1], coronal->sliceCoordinate(), 1e-6);
    EXPECT_NEAR(pts[1][1], coronal->sliceCoordinate(), 1e-6);
    EXPECT_NEAR(std::abs(pts[1][0] - pts[0][0]), 63.0, 1e-6); // whole width
    auto img = axial->grabImage();
    const auto px = pixelAt(*axial, img, {8, coronal->sliceCoordinate(), axial->sliceCoordinate()});
    EXPECT_GT(px[1], 200);
    EXPECT_LT(px[0], 60);

    // The coronal view sees the axial plane as a horizontal line at its z.
    coronal->updateReferenceLine(axial.get());
    ASSERT_TRUE(coronal->referenceLineShown());
    EXPECT_NEAR(coronal->referenceLinePoints()[0][2], axial->sliceCoordinate(), 1e-6);

    // Two axial views are parallel: no line. Another frame: no line.
    auto other = makeView();
    other->setVolume(phantom(), QStringLiteral("Fantoma"));
    axial->updateReferenceLine(other.get());
    EXPECT_FALSE(axial->referenceLineShown());
    other->setVolume(phantom("9.9.9"), QStringLiteral("Outra"));
    other->setOrientation(1);
    axial->updateReferenceLine(other.get());
    EXPECT_FALSE(axial->referenceLineShown());
}

TEST_F(SliceRender, CaptureIsAFreshRenderEvenInsideABatch)
{
    auto view = makeView();
    view->setVolume(phantom(), QStringLiteral("Fantoma"));
    view->setSlice(10);
    view->setWindowLevel(400, 40);
    auto first = view->grabImage();
    const qd::view::Point3 body{28, 28, view->sliceCoordinate()};
    EXPECT_NEAR(pixelAt(*view, first, body)[0], 128, 3);
    qd::view::beginRenderBatch();
    view->setWindowLevel(100, -100); // only marks the view dirty
    auto second = view->grabImage();
    qd::view::endRenderBatch();
    EXPECT_GT(pixelAt(*view, second, body)[0], 250);
}

TEST_F(SliceRender, InvertMapsBodyToTheMirroredGrey)
{
    auto view = makeView();
    view->setVolume(phantom(), QStringLiteral("Fantoma"));
    view->setSlice(10);
    view->setWindowLevel(400, 0);
    const qd::view::Point3 body{28, 28, view->sliceCoordinate()};
    EXPECT_NEAR(pixelAt(*view, view->grabImage(), body)[0], 153, 3);
    view->toggleInvert();
    EXPECT_NEAR(pixelAt(*view, view->grabImage(), body)[0], 255 - 153, 3);
}

} // namespace
