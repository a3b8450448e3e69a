// A generated CT loaded from DICOM files and shown for real (Xvfb + Mesa):
// the orientation marker on the side the letters say, and the overlay layout
// of the comparison badge and the slice position bar.
#include "dicom/load/load_volume.h"
#include "dicom/scan/file_scan.h"
#include "tests/support/wait.h"
#include "tools/samplegen/sample_generator.h"
#include "view/slice_view.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSurfaceFormat>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vtkImageData.h>
#include <vtkRenderer.h>

#include <memory>

namespace {

namespace gen = qd::tools::samplegen;
using qd::view::SliceView;

class SliceLayout : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
        static QTemporaryDir files;
        gen::CtOptions options;
        options.columns = 128;
        options.rows = 128;
        options.slices = 40;
        options.sliceSpacing = 5.0;
        options.centre = gen::marker().centre;
        options.centre.x = 0;
        options.centre.y = 0;
        const auto written = gen::writeCt(options, files.path().toStdString());
        ASSERT_TRUE(written.error.empty()) << written.error;
        const auto series = qd::dicom::scanFiles(written.files, {}, 2);
        ASSERT_EQ(series.size(), 1u);
        volume_ = new qd::dicom::Volume(qd::dicom::loadVolume(series.front()));
        ASSERT_TRUE(volume_->error.empty()) << volume_->error;
    }

    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_NE(volume_, nullptr);
        qputenv("QD_DATA_DIR", dir_.path().toUtf8());
        view_ = std::make_unique<SliceView>();
        view_->resize(256, 256);
        ASSERT_TRUE(qd::test::showAndWaitForFrames(view_.get()));
        view_->setVolume(*volume_, QStringLiteral("TC"));
    }

    // Pixels matching a colour test, and their centroid (0..1, y upward).
    template <typename Test>
    static int count(vtkImageData* img, Test test, double* cx = nullptr, double* cy = nullptr, int minY = 0)
    {
        int dims[3];
        img->GetDimensions(dims);
        int n = 0;
        double sx = 0, sy = 0;
        for (int y = minY; y < dims[1]; ++y)
            for (int x = 0; x < dims[0]; ++x) {
                auto* p = static_cast<unsigned char*>(img->GetScalarPointer(x, y, 0));
                if (test(p[0], p[1], p[2])) {
                    ++n;
                    sx += x;
                    sy += y;
                }
            }
        if (n && cx && cy) {
            *cx = sx / n / dims[0];
            *cy = sy / n / dims[1];
        }
        return n;
    }

    static qd::dicom::Volume* volume_;
    QTemporaryDir dir_;
    std::unique_ptr<SliceView> view_;
};

qd::dicom::Volume* SliceLayout::volume_ = nullptr;

TEST_F(SliceLayout, LoadedMarkerIsLeftAnteriorOnTheAxialSlice)
{
    // Only the +2000 HU marker is above this window's lower edge.
    view_->setWindowLevel(400, 1800);
    const auto bright = [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; };
    int best = -1, bestCount = 0;
    for (int k = 0; k < view_->sliceCount(); ++k) {
        view_->setSlice(k);
        const int n = count(view_->grabImage(), bright);
        if (n > bestCount) {
            bestCount = n;
            best = k;
        }
    }
    ASSERT_GE(best, 0) << "the marker is on no slice";
    view_->setSlice(best);
    double cx = 0, cy = 0;
    ASSERT_GT(count(view_->grabImage(), bright, &cx, &cy), 0);
    const auto letters = view_->orientationLabels();
    EXPECT_EQ(letters[0], QStringLiteral("L"));
    EXPECT_EQ(letters[2], QStringLiteral("A"));
    EXPECT_GT(cx, 0.5);
    EXPECT_GT(cy, 0.5);
}

TEST_F(SliceLayout, ComparisonBadgeShowsUnderTheExamDateOnly)
{
    view_->setWindowLevel(100, 3000); // black image: only the overlay shows
    const auto green = [](int r, int g, int b) { return g > 120 && g > r + 60 && g > b + 40; };
    const auto amber = [](int r, int g, int b) { return r > 150 && g > 120 && b < 80; };
    EXPECT_EQ(count(view_->grabImage(), green), 0);
    view_->setComparisonBadge(QStringLiteral("Mais recente"), false);
    ASSERT_TRUE(view_->comparisonBadgeShown());
    double cx = 0, cy = 0;
    EXPECT_GT(count(view_->grabImage(), green, &cx, &cy), 20);
    EXPECT_GT(cy, 0.5) << "the badge sits in the top area";
    view_->setComparisonBadge(QStringLiteral("EXAME ANTERIOR  2 anos"), true);
    EXPECT_GT(count(view_->grabImage(), amber), 20);
    view_->setComparisonBadge(QString(), false);
    EXPECT_FALSE(view_->comparisonBadgeShown());
    EXPECT_EQ(count(view_->grabImage(), green), 0);
}

TEST_F(SliceLayout, SlicePositionBarPlacesItsThumbByFraction)
{
    view_->setWindowLevel(100, 3000);
    EXPECT_EQ(view_->slicePositionTrack()[1], 0.0);
    const auto teal = [](int r, int g, int b) { return r < 90 && g > 140 && b > 130; };
    double previous = -1;
    for (double f : {0.0, 0.5, 1.0}) {
        view_->setSlicePositionBar({true, QStringLiteral("S"), QStringLiteral("I"), f, false});
        const auto track = view_->slicePositionTrack();
        ASSERT_GT(track[1], 0.0);
        double cx = 0, cy = 0;
        auto img = view_->grabImage();
        ASSERT_GT(count(img, teal, &cx, &cy), 5) << f;
        const double thumb = cx * 256;
        // The thumb's centre: track start + fraction × (length − 6.72) + 3.36.
        EXPECT_NEAR(thumb, track[0] + f * (track[1] - 6.72) + 3.36, 1.5) << f;
        EXPECT_GT(thumb, previous);
        previous = thumb;
    }
    view_->setSlicePositionBar({});
    EXPECT_EQ(view_->slicePositionTrack()[1], 0.0);
    EXPECT_EQ(count(view_->grabImage(), teal), 0);
}

} // namespace
