// Axial, coronal and sagittal acquisitions of the generated phantom shown on
// all three planes for real (Xvfb + Mesa): each plane is fitted whole into
// the pane, and the pane's plane button of the plane shown is the one checked.
#include "dicom/load/load_volume.h"
#include "dicom/scan/file_scan.h"
#include "tests/support/slice_gl_support.h"
#include "tools/samplegen/sample_generator.h"
#include "view/slice_view.h"

#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>
#include <vtkImageData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

#include <clocale>
#include <memory>

namespace {

namespace gen = qd::tools::samplegen;
using qd::view::SliceView;

class SliceFit : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        qd::test::useVtkSurfaceFormat();
        static QTemporaryDir files;
        const gen::Plane planes[3] = {gen::Plane::Axial, gen::Plane::Coronal, gen::Plane::Sagittal};
        for (int i = 0; i < 3; ++i) {
            // 360 mm across the images, 120 mm through the stack: every
            // reformat is three times as long one way as the other.
            gen::CtOptions o;
            o.columns = 64;
            o.rows = 64;
            o.slices = 24;
            o.sliceSpacing = 5.0;
            o.plane = planes[i];
            const std::string folder = files.filePath(QString::number(i)).toStdString();
            const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
            std::setlocale(LC_NUMERIC, "C");
            const auto written = gen::writeCt(o, folder);
            std::setlocale(LC_NUMERIC, previous.c_str());
            ASSERT_TRUE(written.error.empty()) << written.error;
            const auto series = qd::dicom::scanFiles(written.files, {}, 2);
            ASSERT_EQ(series.size(), 1u);
            volumes()[i] = qd::dicom::loadVolume(series.front());
            ASSERT_TRUE(volumes()[i].error.empty()) << volumes()[i].error;
        }
    }
    static std::array<qd::dicom::Volume, 3>& volumes()
    {
        static std::array<qd::dicom::Volume, 3> v;
        return v;
    }

    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        qputenv("QD_DATA_DIR", dir_.path().toUtf8());
    }

    // The display box (x0, y0, x1, y1) of the volume's eight corners.
    static std::array<double, 4> displayExtent(SliceView& view)
    {
        double b[6];
        view.volume().image->GetBounds(b);
        std::array<double, 4> box{1e9, 1e9, -1e9, -1e9};
        auto* r = view.renderer();
        for (int i = 0; i < 8; ++i) {
            r->SetWorldPoint(b[i & 1 ? 1 : 0], b[i & 2 ? 3 : 2], b[i & 4 ? 5 : 4], 1.0);
            r->WorldToDisplay();
            double d[3];
            r->GetDisplayPoint(d);
            box = {std::min(box[0], d[0]), std::min(box[1], d[1]), std::max(box[2], d[0]),
                   std::max(box[3], d[1])};
        }
        return box;
    }

    QTemporaryDir dir_;
};

TEST_F(SliceFit, EveryPlaneOfEveryAcquisitionFitsWholeAndChecksTheButtonOfAReformat)
{
    const char* names[3] = {"axial", "coronal", "sagital"};
    // Panes wider and taller than the planes, each way round.
    const QSize sizes[] = {QSize(480, 300), QSize(300, 480)};
    for (const QSize& size : sizes) {
        SliceView view;
        view.resize(size);
        view.show();
        qd::test::settleEvents(200);
        for (int acquisition = 0; acquisition < 3; ++acquisition) {
            view.setVolume(volumes()[acquisition], QStringLiteral("TC"));
            for (int axis : {2, 1, 0}) {
                SCOPED_TRACE(testing::Message() << names[acquisition] << " acquisition, axis " << axis << ", "
                                                << size.width() << "×" << size.height());
                view.setOrientation(axis);
                view.renderNow();
                const int* window = view.renderWindow()->GetSize();
                const auto box = displayExtent(view);
                EXPECT_GE(box[0], -0.5);
                EXPECT_GE(box[1], -0.5);
                EXPECT_LE(box[2], window[0] + 0.5);
                EXPECT_LE(box[3], window[1] + 0.5);
                // Fitted, not merely inside: it fills the pane's tighter way
                // to 1/1.2 of it.
                const double fill = std::max((box[2] - box[0]) / window[0], (box[3] - box[1]) / window[1]);
                EXPECT_NEAR(fill, 1 / 1.2, 0.02);

                // A reformatted plane is the plane whose button is checked
                // (buttons Axial, Sagital, Coronal stand for patient axes 2,
                // 0, 1); the series' own plane checks none.
                const int plane = view.anatomicalPlane();
                ASSERT_GE(plane, 0);
                const int checkedButton = axis == 2 ? -1 : (plane == 2 ? 0 : (plane == 0 ? 1 : 2));
                for (int b = 0; b < 3; ++b)
                    EXPECT_EQ(view.planeButton(b)->isChecked(), b == checkedButton) << "button " << b;
            }
        }
    }
}

} // namespace
