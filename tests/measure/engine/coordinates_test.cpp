// The one coordinate convention, end to end: a patient point found in an
// axial and in a coronal series of the same phantom lands on the same
// anatomy in every view axis's region statistics and through the transform
// from one series into the other; ultrasound regions line up with the
// upward-running voxel rows.
#include "dicom/geometry/volume_geometry.h"
#include "dicom/load/load_volume.h"
#include "dicom/scan/file_scan.h"
#include "measure/engine/calibrated_value.h"
#include "measure/engine/region_stats.h"
#include "tools/samplegen/sample_generator.h"

#include <QTemporaryDir>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dctk.h>
#include <gtest/gtest.h>
#include <vtkImageData.h>

#include <clocale>
#include <cmath>

namespace gen = qd::tools::samplegen;
using namespace qd::dicom;
using qd::measure::Point2;

namespace {

Volume loadCt(const gen::CtOptions& options, const QString& dir)
{
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "C");
    const auto written = gen::writeCt(options, dir.toStdString());
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_TRUE(written.error.empty()) << written.error;
    const auto list = scanFolder(dir.toStdString(), {}, 0);
    if (list.size() != 1)
        return {};
    return loadVolume(list.front(), {}, nullptr, 2);
}

std::array<double, 3> mapped(const Matrix4& m, const std::array<double, 3>& p)
{
    std::array<double, 3> out{};
    for (int r = 0; r < 3; ++r)
        out[r] = m[4 * r] * p[0] + m[4 * r + 1] * p[1] + m[4 * r + 2] * p[2] + m[4 * r + 3];
    return out;
}

// A region of about one voxel around a volume point, seen from `axis`.
qd::measure::RoiStats aroundPoint(vtkImageData* image, const std::array<double, 3>& w, int axis)
{
    double s[3];
    image->GetSpacing(s);
    const int u = axis == 0 ? 1 : 0;
    const int v = axis == 2 ? 1 : 2;
    const int slice = static_cast<int>(std::lround(w[axis] / s[axis]));
    return qd::measure::roiStatistics(
        image, slice, 2, {{w[u] - 0.6 * s[u], w[v] - 0.6 * s[v]}, {w[u] + 0.6 * s[u], w[v] + 0.6 * s[v]}},
        axis);
}

} // namespace

TEST(MeasureCoordinates, SamePatientPointInEveryViewAndSeries)
{
    QTemporaryDir axialDir, coronalDir;
    gen::CtOptions options;
    options.columns = options.rows = 96;
    options.slices = 48;
    options.sliceSpacing = 4.0;
    options.signedPixels = true;
    const Volume axial = loadCt(options, axialDir.path());
    options.plane = gen::Plane::Coronal;
    options.seriesNumber = 2;
    const Volume coronal = loadCt(options, coronalDir.path());
    ASSERT_TRUE(axial.image && coronal.image);
    ASSERT_TRUE(axial.hasGeometry && coronal.hasGeometry);

    // The orientation marker is asymmetric: a flipped row or column
    // direction would miss it.
    const gen::Marker marker = gen::marker();
    const std::array<double, 3> patient{marker.centre.x, marker.centre.y, marker.centre.z};
    for (const Volume* v : {&axial, &coronal}) {
        const auto w = mapped(invertRigid(volumeToPatient(*v)), patient);
        for (int axis = 0; axis < 3; ++axis) {
            const auto stats = aroundPoint(v->image, w, axis);
            EXPECT_GT(stats.count, 0) << axis;
            EXPECT_EQ(stats.minimum, marker.hu) << "axis " << axis;
            EXPECT_EQ(stats.maximum, marker.hu) << "axis " << axis;
        }
    }

    // A region drawn on the axial series, read from the coronal one through
    // the transform between their volume frames.
    const auto w = mapped(invertRigid(volumeToPatient(axial)), patient);
    double s[3];
    axial.image->GetSpacing(s);
    const int slice = static_cast<int>(std::lround(w[2] / s[2]));
    const Matrix4 toCoronal = relativeTransform(volumeToPatient(axial), volumeToPatient(coronal));
    // The transform the viewer would use agrees with the two frames.
    const Matrix4 direct = volumeToVolume(axial, coronal);
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(direct[i], toCoronal[i], 1e-9) << i;
    qd::measure::AffineTransform transform{};
    std::copy_n(toCoronal.begin(), 12, transform.begin());
    const auto stats = qd::measure::roiStatisticsOn(
        axial.image, coronal.image, transform, slice, 2,
        std::vector<Point2>{{w[0] - 0.6 * s[0], w[1] - 0.6 * s[1]}, {w[0] + 0.6 * s[0], w[1] + 0.6 * s[1]}},
        2);
    EXPECT_GT(stats.count, 0);
    EXPECT_NEAR(stats.mean, marker.hu, 1e-6);
}

TEST(MeasureCoordinates, UltrasoundRegionsFollowStoredRows)
{
    // 40 × 30 ultrasound image: a centimetre region over stored rows 0..9
    // (the top of the picture) holding 200, the rest 50.
    QTemporaryDir dir;
    const int columns = 40, rows = 30;
    std::vector<Uint8> pixels(columns * rows, 50);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < columns; ++c)
            pixels[r * columns + c] = 200;
    DcmFileFormat file;
    DcmDataset* ds = file.getDataset();
    ds->putAndInsertString(DCM_SOPClassUID, UID_UltrasoundImageStorage);
    ds->putAndInsertString(DCM_SOPInstanceUID, "1.2.826.0.1.3680043.2.1125.99.1.1");
    ds->putAndInsertString(DCM_StudyInstanceUID, "1.2.826.0.1.3680043.2.1125.99.2");
    ds->putAndInsertString(DCM_SeriesInstanceUID, "1.2.826.0.1.3680043.2.1125.99.3");
    ds->putAndInsertString(DCM_Modality, "US");
    ds->putAndInsertString(DCM_PatientID, "US1");
    ds->putAndInsertUint16(DCM_SamplesPerPixel, 1);
    ds->putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
    ds->putAndInsertUint16(DCM_Rows, rows);
    ds->putAndInsertUint16(DCM_Columns, columns);
    ds->putAndInsertUint16(DCM_BitsAllocated, 8);
    ds->putAndInsertUint16(DCM_BitsStored, 8);
    ds->putAndInsertUint16(DCM_HighBit, 7);
    ds->putAndInsertUint16(DCM_PixelRepresentation, 0);
    ds->putAndInsertUint8Array(DCM_PixelData, pixels.data(), pixels.size());
    DcmItem* region = nullptr;
    ASSERT_TRUE(ds->findOrCreateSequenceItem(DCM_SequenceOfUltrasoundRegions, region, -2).good());
    region->putAndInsertUint32(DCM_RegionLocationMinX0, 0);
    region->putAndInsertUint32(DCM_RegionLocationMinY0, 0);
    region->putAndInsertUint32(DCM_RegionLocationMaxX1, columns - 1);
    region->putAndInsertUint32(DCM_RegionLocationMaxY1, 9);
    region->putAndInsertUint16(DCM_RegionSpatialFormat, 1);
    region->putAndInsertUint16(DCM_PhysicalUnitsXDirection, 3);
    region->putAndInsertUint16(DCM_PhysicalUnitsYDirection, 3);
    region->putAndInsertFloat64(DCM_PhysicalDeltaX, 0.02);
    region->putAndInsertFloat64(DCM_PhysicalDeltaY, 0.02);
    const std::string path = (dir.path() + "/us.dcm").toStdString();
    ASSERT_TRUE(file.saveFile(path.c_str(), EXS_LittleEndianExplicit).good());

    const auto list = scanFolder(dir.path().toStdString(), {}, 0);
    ASSERT_EQ(list.size(), 1u);
    const Volume v = loadVolume(list.front(), {}, nullptr, 1);
    ASSERT_TRUE(v.image) << v.error;
    ASSERT_EQ(v.calibration.kind, qd::dicom::kUltrasoundRegions);
    double s[3];
    v.image->GetSpacing(s);
    EXPECT_DOUBLE_EQ(s[1], 0.2);

    // Voxel row j is stored row rows − 1 − j: the calibrated band is at the
    // top of the volume's rows.
    const auto pixelOf = [&](const Point2& world) {
        return Point2{world[0] / s[0], (rows - 1) - world[1] / s[1]};
    };
    const Point2 a{2 * s[0], (rows - 2) * s[1]}, b{12 * s[0], (rows - 2) * s[1]};
    const auto inBand = qd::measure::roiStatistics(v.image, 0, 2, {a, b}, 2);
    EXPECT_EQ(inBand.minimum, 200);
    const auto length = qd::measure::calibratedLength(v.calibration, pixelOf(a), pixelOf(b), true, 0.0);
    EXPECT_EQ(length.unit, qd::measure::kMillimetres);
    EXPECT_NEAR(length.value, 2.0, 1e-9); // 10 pixels of 0.2 mm

    const Point2 c{2 * s[0], 5 * s[1]}, d{12 * s[0], 5 * s[1]};
    EXPECT_EQ(qd::measure::roiStatistics(v.image, 0, 2, {c, d}, 2).maximum, 50);
    EXPECT_EQ(qd::measure::calibratedLength(v.calibration, pixelOf(c), pixelOf(d), true, 0.0).unit,
              qd::measure::kPixels);
}
