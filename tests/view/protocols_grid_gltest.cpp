// A hanging protocol applied to a generated MR study in a four-pane viewer
// grid, rendered for real (Xvfb + Mesa) and checked by pixels.
#include "dicom/load/load_volume.h"
#include "dicom/protocols/protocol_choice.h"
#include "dicom/scan/file_scan.h"
#include "tests/support/wait.h"
#include "tools/samplegen/sample_generator.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSurfaceFormat>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vtkImageData.h>

#include <cmath>
#include <memory>

namespace {

using qd::view::SliceView;
using qd::view::ViewerGrid;

void settle(int ms = 300)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents();
}

// Mean grey of the central half of a capture (corner texts stay outside).
double centreMean(vtkImageData* img)
{
    int dims[3];
    img->GetDimensions(dims);
    double sum = 0;
    long n = 0;
    for (int y = dims[1] / 4; y < 3 * dims[1] / 4; ++y)
        for (int x = dims[0] / 4; x < 3 * dims[0] / 4; ++x) {
            const auto* px = static_cast<unsigned char*>(img->GetScalarPointer(x, y, 0));
            sum += (px[0] + px[1] + px[2]) / 3.0;
            ++n;
        }
    return n ? sum / n : 0.0;
}

class ProtocolsGrid : public ::testing::Test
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

    QTemporaryDir dir_;
};

TEST_F(ProtocolsGrid, FourPanesFollowTheProtocolRoles)
{
    namespace gen = qd::tools::samplegen;
    gen::MrOptions mr;
    mr.columns = 64;
    mr.rows = 64;
    mr.slices = 6;
    const auto written = gen::writeMr(mr, (dir_.path() + "/mr").toStdString());
    ASSERT_TRUE(written.error.empty()) << written.error;
    std::vector<qd::dicom::SeriesInfo> study =
        qd::dicom::scanFolder((dir_.path() + "/mr").toStdString(), {}, 1);
    ASSERT_GE(study.size(), 2u);

    // The protocol asks for the T2 first and the T1 second, against list order.
    qd::dicom::HangingProtocol p;
    p.name = "RM T2 e T1";
    p.modality = "MR";
    p.rows = 2;
    p.cols = 2;
    p.frameTerms = {"T2", "@rm:ax t1", "@arterial", "@rcc"};
    const std::vector<qd::dicom::HangingProtocol> protocols{p};
    const qd::dicom::HangingLayout layout = qd::dicom::hangingLayoutForStudy(protocols, study, 3, 4);
    ASSERT_EQ(layout.protocol, 0);
    ASSERT_EQ(layout.rows, 2);
    ASSERT_EQ(layout.cols, 2);
    ASSERT_EQ(layout.paneSeries.size(), 4u);
    const int t2 = layout.paneSeries[0];
    const int t1 = layout.paneSeries[1];
    ASSERT_GE(t2, 0);
    ASSERT_GE(t1, 0);
    EXPECT_NE(study[static_cast<std::size_t>(t2)].description.find("T2"), std::string::npos);
    EXPECT_NE(study[static_cast<std::size_t>(t1)].description.find("T1"), std::string::npos);
    EXPECT_EQ(layout.paneSeries[2], -1);
    EXPECT_EQ(layout.paneSeries[3], -1);

    ViewerGrid grid;
    grid.resize(512, 512);
    grid.setGrid(layout.rows, layout.cols);
    ASSERT_TRUE(qd::test::showAndWaitForFrames(&grid));
    std::vector<qd::dicom::Volume> volumes(study.size());
    for (std::size_t pane = 0; pane < layout.paneSeries.size(); ++pane) {
        const int index = layout.paneSeries[pane];
        if (index < 0)
            continue;
        auto& volume = volumes[static_cast<std::size_t>(index)];
        volume = qd::dicom::loadVolume(study[static_cast<std::size_t>(index)]);
        ASSERT_NE(volume.image, nullptr);
        SliceView* view = grid.pane(static_cast<int>(pane));
        ASSERT_NE(view, nullptr);
        view->setVolume(volume, QString::fromStdString(study[static_cast<std::size_t>(index)].description));
    }
    settle();

    // One window for every pane and reference view, so greys compare.
    double range[2];
    volumes[static_cast<std::size_t>(t1)].image->GetScalarRange(range);
    const double width = std::max(1.0, range[1] - range[0]);
    const double centre = (range[0] + range[1]) / 2.0;
    std::array<double, 4> means{};
    for (int pane = 0; pane < 4; ++pane) {
        SliceView* view = grid.pane(pane);
        ASSERT_TRUE(view->isVisible()) << pane;
        if (view->hasVolume()) {
            view->setWindowLevel(width, centre);
            view->setSlice(3);
        }
    }
    settle();
    for (int pane = 0; pane < 4; ++pane)
        means[static_cast<std::size_t>(pane)] = centreMean(grid.pane(pane)->grabImage());

    // The same series shown alone, at the pane's size, give the reference.
    const auto reference = [&](int index) {
        auto view = std::make_unique<SliceView>();
        view->resize(grid.pane(0)->size());
        EXPECT_TRUE(qd::test::showAndWaitForFrames(view.get()));
        view->setVolume(volumes[static_cast<std::size_t>(index)], QStringLiteral("referência"));
        view->setWindowLevel(width, centre);
        view->setSlice(3);
        settle();
        return centreMean(view->grabImage());
    };
    const double refT2 = reference(t2);
    const double refT1 = reference(t1);
    ASSERT_GT(std::abs(refT2 - refT1), 3.0) << "T1 and T2 must look different";
    EXPECT_LT(std::abs(means[0] - refT2), std::abs(means[0] - refT1));
    EXPECT_LT(std::abs(means[1] - refT1), std::abs(means[1] - refT2));
    EXPECT_GT(means[0], 5.0);
    EXPECT_GT(means[1], 5.0);
    // Frames the protocol left empty stay black.
    EXPECT_LT(means[2], 2.0);
    EXPECT_LT(means[3], 2.0);
}

} // namespace
