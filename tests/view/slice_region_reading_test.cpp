// What a slice view reads from the series for its measurements, without
// drawing: region statistics on an oblique plane of the generated phantom,
// and the spine region the descriptions name for a new spine labelling.
#include "dicom/load/load_volume.h"
#include "dicom/scan/file_scan.h"
#include "tools/samplegen/sample_generator.h"
#include "view/measure/spine_settings.h"
#include "view/slice_view.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vtkImageData.h>

#include <cmath>
#include <numbers>

namespace {

namespace gen = qd::tools::samplegen;
using qd::view::SliceView;

class SliceRegionReading : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        qputenv("QD_DATA_DIR", dir_.path().toUtf8());
    }

    QTemporaryDir dir_;
};

TEST_F(SliceRegionReading, ObliquePlaneStatisticsReadTheLiverVoxels)
{
    // A CT centred in the phantom's liver (60 HU, patient right, below the
    // lungs).
    gen::CtOptions o;
    o.columns = 64;
    o.rows = 64;
    o.slices = 24;
    o.sliceSpacing = 5.0;
    o.fieldOfView = 240;
    o.centre = {-60, 0, -120};
    const auto written = gen::writeCt(o, dir_.filePath(QStringLiteral("ct")).toStdString());
    ASSERT_TRUE(written.error.empty()) << written.error;
    const auto series = qd::dicom::scanFiles(written.files, {}, 2);
    ASSERT_EQ(series.size(), 1u);
    const qd::dicom::Volume volume = qd::dicom::loadVolume(series.front());
    ASSERT_TRUE(volume.error.empty()) << volume.error;

    SliceView view;
    view.setVolume(volume, QStringLiteral("TC"));
    double b[6];
    volume.image->GetBounds(b);
    const double c[3] = {(b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2};
    // The plane tilted 20° about x and turned 15° about z, through the centre.
    const double t = 20 * std::numbers::pi / 180, r = 15 * std::numbers::pi / 180;
    const double rotation[3][3] = {{std::cos(r), -std::sin(r) * std::cos(t), std::sin(r) * std::sin(t)},
                                   {std::sin(r), std::cos(r) * std::cos(t), -std::cos(r) * std::sin(t)},
                                   {0, std::sin(t), std::cos(t)}};
    std::array<double, 16> m{};
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 3; ++k)
            m[static_cast<std::size_t>(4 * i + k)] = rotation[i][k];
        m[static_cast<std::size_t>(4 * i + 3)] =
            c[i] - (rotation[i][0] * c[0] + rotation[i][1] * c[1] + rotation[i][2] * c[2]);
    }
    m[15] = 1;
    view.setResliceMatrix(m);
    ASSERT_TRUE(view.isOblique());
    view.setSlice(view.sliceIndexAt(c[2]));

    qd::measure::Measurement region;
    region.type = qd::measure::kRectangle;
    region.axis = 2;
    region.slice = view.sliceIndex();
    region.points = {{c[0] - 10, c[1] - 10}, {c[0] + 10, c[1] + 10}};
    const qd::measure::RoiStats s = view.measurementRoiStats(region);
    EXPECT_GT(s.count, 20);
    EXPECT_NEAR(s.mean, gen::huOf(gen::Tissue::Liver), 0.5);
    EXPECT_NEAR(s.minimum, gen::huOf(gen::Tissue::Liver), 0.5);
    EXPECT_NEAR(s.maximum, gen::huOf(gen::Tissue::Liver), 0.5);

    // A thick slab on the same plane reads the same tissue.
    view.setSlab(3, 10.0);
    EXPECT_NEAR(view.measurementRoiStats(region).mean, gen::huOf(gen::Tissue::Liver), 0.5);
}

TEST_F(SliceRegionReading, SpineRegionComesFromTheDescriptionsBeforeTheSetting)
{
    QSettings().setValue(QStringLiteral("coluna/regiao"), 2); // lumbar stored
    const struct
    {
        const char* study;
        const char* series;
        int region;
        bool spine;
    } cases[] = {
        {"RM COLUNA", "SAG T2 COLUNA CERVICAL", 0, true},
        {"RM COLUNA TORÁCICA", "SAG T1", 1, true},
        {"RM", "T2 dorsal", 1, true},
        {"MR SPINE", "SAG T2 LUMBAR", 2, true},
        {"RM SACROILIACAS", "COR STIR", 2, true},
        {"RM COLUNA", "SAG T2", -1, true},    // the spine, no region
        {"TC TORAX", "AXIAL 1 mm", 2, false}, // no spine: thoracic words do not count
        {"", "", 2, false},
    };
    for (const auto& c : cases) {
        qd::dicom::Volume v;
        v.studyDescription = c.study;
        v.description = c.series;
        bool spine = !c.spine;
        EXPECT_EQ(qd::view::spineRegionFromSeries(v, &spine), c.region) << c.study << " / " << c.series;
        EXPECT_EQ(spine, c.spine) << c.study << " / " << c.series;
    }
    QSettings().setValue(QStringLiteral("coluna/regiao"), 0);
    qd::dicom::Volume none;
    EXPECT_EQ(qd::view::spineRegionFromSeries(none), 0);
}

TEST_F(SliceRegionReading, SpineLabellingNamesTheLevelsOfTheDescribedRegion)
{
    QSettings().setValue(QStringLiteral("coluna/regiao"), 2);
    QSettings().setValue(QStringLiteral("coluna/manual"), false);
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(32, 32, 8);
    image->AllocateScalars(VTK_SHORT, 1);
    qd::dicom::Volume v;
    v.image = image;
    v.modality = "MR";
    v.rowDirection = {0, 1, 0};
    v.columnDirection = {0, 0, -1};
    v.normal = {1, 0, 0};
    v.hasGeometry = true;
    const struct
    {
        const char* series;
        const char* first;
    } cases[] = {{"SAG T2 COLUNA CERVICAL", "C1"}, {"SAG T2 COLUNA LOMBAR", "L1"}, {"SAG T2", "L1"}};
    for (const auto& c : cases) {
        v.description = c.series;
        SliceView view;
        view.setVolume(v, QStringLiteral("RM"));
        view.setTool(21);
        ASSERT_TRUE(view.placeMeasurementPoint({4, 4})) << c.series;
        ASSERT_FALSE(view.measurements().empty());
        EXPECT_TRUE(
            QString::fromStdString(view.measurements().back().label).startsWith(QLatin1String(c.first)))
            << c.series << ": " << view.measurements().back().label;
    }
}

} // namespace
