// The generated objects, read back by DCMTK and OpenJPEG: geometry, the
// phantom's values at patient coordinates, lossless codecs, the Enhanced CT,
// MR echoes and the RGB capture.
#include "tests/tools/dicom_read.h"
#include "tests/tools/samplegen_fixture.h"
#include "tools/samplegen/sample_generator.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmect/enhanced_ct.h>
#include <dcmtk/dcmfg/fgpixmsr.h>
#include <dcmtk/dcmfg/fgplanor.h>
#include <dcmtk/dcmfg/fgplanpo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

namespace sg = qd::tools::samplegen;
namespace dr = qd::test::dicomread;
using Path = std::filesystem::path;

namespace {

struct V3
{
    double x = 0, y = 0, z = 0;
};
V3 operator+(V3 a, V3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V3 operator-(V3 a, V3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 operator*(V3 a, double s)
{
    return {a.x * s, a.y * s, a.z * s};
}
double dot(V3 a, V3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
V3 cross(V3 a, V3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double norm(V3 a)
{
    return std::sqrt(dot(a, a));
}
std::ostream& operator<<(std::ostream& o, V3 v)
{
    return o << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

V3 position(const dr::Header& h)
{
    return {h.position[0], h.position[1], h.position[2]};
}
V3 rowDir(const dr::Header& h)
{
    return {h.orientation[0], h.orientation[1], h.orientation[2]};
}
V3 colDir(const dr::Header& h)
{
    return {h.orientation[3], h.orientation[4], h.orientation[5]};
}

// Patient point of pixel (column i, row j) from the file's own attributes.
V3 pixelPoint(const dr::Header& h, int i, int j)
{
    return position(h) + rowDir(h) * (i * h.pixelSpacing[1]) + colDir(h) * (j * h.pixelSpacing[0]);
}

void expectNear(V3 actual, V3 expected, double tolerance, const char* what)
{
    EXPECT_LT(norm(actual - expected), tolerance) << what << ": " << actual << " vs " << expected;
}

sg::CtOptions smallCt(sg::Plane plane)
{
    sg::CtOptions o;
    // Non-square matrix and pixels expose any swap of rows and columns.
    o.columns = 64;
    o.rows = 48;
    o.slices = 32;
    o.sliceSpacing = 5;
    o.pixelSpacing = {7.0, 6.0};
    o.plane = plane;
    return o;
}

} // namespace

TEST_F(Samplegen, PlanesStepAlongTheNormalAndCentreOnTheRequestedPoint)
{
    struct Case
    {
        sg::Plane plane;
        std::array<double, 6> orientation; // empty (zeros) = oblique
    };
    const Case cases[] = {
        {sg::Plane::Axial, {1, 0, 0, 0, 1, 0}},
        {sg::Plane::Coronal, {1, 0, 0, 0, 0, -1}},
        {sg::Plane::Sagittal, {0, 1, 0, 0, 0, -1}},
        {sg::Plane::Oblique, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(sg::planeName(c.plane)));
        sg::CtOptions o;
        o.columns = 16;
        o.rows = 12;
        o.slices = 5;
        o.sliceSpacing = 2.5;
        o.sliceThickness = 3;
        o.pixelSpacing = {2.0, 3.0};
        o.centre = {10, -20, 30};
        o.plane = c.plane;
        const auto out = dir(std::string(sg::planeName(c.plane)));
        const auto written = sg::writeCt(o, out);
        ASSERT_EQ(written.error, "");
        const auto series = dr::readSeries(out);
        ASSERT_EQ(series.size(), 5u);

        const V3 row = rowDir(series[0]), col = colDir(series[0]);
        EXPECT_NEAR(norm(row), 1, 1e-9);
        EXPECT_NEAR(norm(col), 1, 1e-9);
        EXPECT_NEAR(dot(row, col), 0, 1e-9);
        const V3 normal = cross(row, col);
        if (c.orientation[0] + c.orientation[1] + c.orientation[2] != 0) {
            for (int i = 0; i < 6; ++i)
                EXPECT_NEAR(series[0].orientation[i], c.orientation[i], 1e-12) << i;
        } else {
            // Double oblique: neither direction lies in a patient plane.
            for (V3 v : {row, col})
                EXPECT_GT(std::min({std::abs(v.x), std::abs(v.y), std::abs(v.z)}), 0.05) << v;
        }

        V3 centreSum;
        for (std::size_t k = 0; k < series.size(); ++k) {
            const auto& h = series[k];
            EXPECT_EQ(h.instance, int(k) + 1);
            EXPECT_EQ(h.sopClass, "1.2.840.10008.5.1.4.1.1.2");
            EXPECT_EQ(h.pixelSpacing, (std::array<double, 2>{2.0, 3.0}));
            EXPECT_DOUBLE_EQ(h.sliceThickness, 3);
            EXPECT_DOUBLE_EQ(h.spacingBetweenSlices, 2.5);
            EXPECT_DOUBLE_EQ(h.tilt, 0);
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(h.orientation[i], series[0].orientation[i]);
            if (k > 0) {
                expectNear(position(h) - position(series[k - 1]), normal * 2.5, 1e-6, "step");
                EXPECT_NEAR(h.sliceLocation - series[k - 1].sliceLocation, 2.5, 1e-6);
            }
            centreSum = centreSum + pixelPoint(h, 0, 0) * 0.5 + pixelPoint(h, 15, 11) * 0.5;
        }
        expectNear(centreSum * (1.0 / series.size()), {10, -20, 30}, 1e-6, "volume centre");
    }
}

TEST_F(Samplegen, TiltedGantryMovesTheTableAlongZ)
{
    sg::CtOptions o;
    o.columns = 16;
    o.rows = 16;
    o.slices = 4;
    o.sliceSpacing = 2.5;
    o.plane = sg::Plane::Tilt;
    o.angleDegrees = 20;
    const auto out = dir("tilt");
    ASSERT_EQ(sg::writeCt(o, out).error, "");
    const auto series = dr::readSeries(out);
    ASSERT_EQ(series.size(), 4u);

    const double a = 20 * M_PI / 180;
    const V3 row = rowDir(series[0]), col = colDir(series[0]);
    expectNear(row, {1, 0, 0}, 1e-9, "row");
    expectNear(col, {0, std::cos(a), std::sin(a)}, 1e-9, "column");
    const V3 normal = cross(row, col);
    for (std::size_t k = 1; k < series.size(); ++k) {
        const V3 step = position(series[k]) - position(series[k - 1]);
        expectNear(step, {0, 0, 2.5}, 1e-9, "table step");
        // The planes are closer than the table travel, and each one is
        // shifted along its own column direction: a sheared stack.
        EXPECT_NEAR(dot(step, normal), series[k].spacingBetweenSlices, 1e-6);
        EXPECT_NEAR(dot(step, col), 2.5 * std::sin(a), 1e-9);
        EXPECT_NEAR(series[k].sliceLocation - series[k - 1].sliceLocation, series[k].spacingBetweenSlices,
                    1e-6);
    }
    EXPECT_NEAR(series[0].spacingBetweenSlices, 2.5 * std::cos(a), 1e-6);
    EXPECT_DOUBLE_EQ(series[0].tilt, 20);
}

// Every voxel read back through DCMTK's decoder, placed with the file's own
// geometry, holds the model's value there; the marker ends up left, anterior
// and in the head-ward half in every acquisition.
TEST_F(Samplegen, FilesHoldTheModelAtTheirPatientCoordinates)
{
    struct Case
    {
        sg::Plane plane;
        bool signedPixels;
    };
    const Case cases[] = {{sg::Plane::Axial, false},   {sg::Plane::Axial, true},
                          {sg::Plane::Coronal, false}, {sg::Plane::Sagittal, false},
                          {sg::Plane::Oblique, true},  {sg::Plane::Tilt, false}};
    const auto m = sg::marker();
    EXPECT_EQ(sg::huAt(m.centre), 2000);
    EXPECT_GT(m.centre.x, 0);
    EXPECT_LT(m.centre.y, 0);
    EXPECT_GT(m.centre.z, 0);

    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(sg::planeName(c.plane)) + (c.signedPixels ? " signed" : ""));
        auto o = smallCt(c.plane);
        o.signedPixels = c.signedPixels;
        const auto out = dir(std::string(sg::planeName(c.plane)) + std::to_string(c.signedPixels));
        ASSERT_EQ(sg::writeCt(o, out).error, "");
        const auto files = dr::seriesFiles(out);
        ASSERT_EQ(files.size(), std::size_t(o.slices));

        int mismatches = 0;
        std::vector<V3> markerPoints;
        double zSum = 0;
        for (const auto& file : files) {
            const auto h = dr::readHeader(file);
            EXPECT_EQ(h.pixelRepresentation, c.signedPixels ? 1 : 0);
            const auto hu = dr::readHu(file);
            ASSERT_EQ(hu.size(), std::size_t(h.rows) * h.columns);
            zSum += pixelPoint(h, h.columns / 2, h.rows / 2).z;
            for (int j = 0; j < h.rows; ++j) {
                for (int i = 0; i < h.columns; ++i) {
                    const V3 p = pixelPoint(h, i, j);
                    const int value = hu[std::size_t(j) * h.columns + i];
                    if (value == m.hu)
                        markerPoints.push_back(p);
                    if (value == sg::huAt({p.x, p.y, p.z}))
                        continue;
                    // A sample exactly on a tissue border may round either way.
                    bool border = false;
                    for (V3 d : {V3{1e-4, 0, 0}, V3{-1e-4, 0, 0}, V3{0, 1e-4, 0}, V3{0, -1e-4, 0},
                                 V3{0, 0, 1e-4}, V3{0, 0, -1e-4}}) {
                        const V3 q = p + d;
                        border = border || value == sg::huAt({q.x, q.y, q.z});
                    }
                    if (!border && ++mismatches <= 3)
                        ADD_FAILURE()
                            << "HU " << value << " at " << p << ", model " << sg::huAt({p.x, p.y, p.z});
                }
            }
        }
        EXPECT_EQ(mismatches, 0);
        ASSERT_FALSE(markerPoints.empty());
        V3 centroid;
        for (V3 p : markerPoints)
            centroid = centroid + p * (1.0 / markerPoints.size());
        EXPECT_GT(centroid.x, 0) << "marker on the patient's left";
        EXPECT_LT(centroid.y, 0) << "marker anterior";
        EXPECT_GT(centroid.z, zSum / files.size()) << "marker in the head-ward half";
        for (V3 p : markerPoints) {
            EXPECT_LE(std::abs(p.x - m.centre.x), m.side / 2 + 1e-3) << p;
            EXPECT_LE(std::abs(p.y - m.centre.y), m.side / 2 + 1e-3) << p;
            EXPECT_LE(std::abs(p.z - m.centre.z), m.side / 2 + 1e-3) << p;
        }
    }
}

// Odd matrix sizes (odd fragment lengths, odd RLE rows) with noise, so the
// coders see real entropy.
TEST_F(Samplegen, CompressedVariantsDecodeToTheUncompressedPixels)
{
    struct Case
    {
        sg::Encoding encoding;
        const char* syntax;
    };
    const Case cases[] = {
        {sg::Encoding::Jpeg2000Lossless, "1.2.840.10008.1.2.4.90"},
        {sg::Encoding::JpegLsLossless, "1.2.840.10008.1.2.4.80"},
        {sg::Encoding::RleLossless, "1.2.840.10008.1.2.5"},
        {sg::Encoding::JpegLossless, "1.2.840.10008.1.2.4.70"},
    };
    for (bool signedPixels : {false, true}) {
        sg::CtOptions base;
        base.columns = 61;
        base.rows = 47;
        base.slices = 2;
        base.noiseHu = 40;
        base.signedPixels = signedPixels;
        const auto plainDir = dir("plain" + std::to_string(signedPixels));
        ASSERT_EQ(sg::writeCt(base, plainDir).error, "");
        const auto plainFiles = dr::seriesFiles(plainDir);

        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(sg::encodingName(c.encoding)) +
                         (signedPixels ? " signed" : " unsigned"));
            auto o = base;
            o.encoding = c.encoding;
            const auto out = dir(std::string(c.syntax) + std::to_string(signedPixels));
            ASSERT_EQ(sg::writeCt(o, out).error, "");
            const auto files = dr::seriesFiles(out);
            ASSERT_EQ(files.size(), plainFiles.size());
            for (std::size_t k = 0; k < files.size(); ++k) {
                const auto h = dr::readHeader(files[k]);
                EXPECT_EQ(h.transferSyntax, c.syntax);
                const auto plain = dr::readStored16(plainFiles[k]);
                ASSERT_EQ(plain.size(), 61u * 47u);
                // The offset table item, then one fragment for the frame.
                const auto items = dr::readItems(files[k]);
                ASSERT_EQ(items.size(), 2u);
                EXPECT_EQ(items[0], (std::vector<std::uint8_t>{0, 0, 0, 0}));
                EXPECT_EQ(items[1].size() % 2, 0u);
                if (c.encoding == sg::Encoding::Jpeg2000Lossless) {
                    int precision = 0;
                    bool isSigned = false;
                    const auto decoded = dr::decodeJ2k(items[1], precision, isSigned);
                    EXPECT_EQ(precision, h.bitsStored);
                    EXPECT_EQ(isSigned, signedPixels);
                    ASSERT_EQ(decoded.size(), plain.size());
                    for (std::size_t i = 0; i < plain.size(); ++i) {
                        const int expected = signedPixels ? int(std::int16_t(plain[i])) : plain[i];
                        ASSERT_EQ(decoded[i], expected) << "pixel " << i;
                    }
                } else {
                    EXPECT_EQ(dr::readStored16(files[k]), plain);
                }
            }
        }
    }
}

TEST_F(Samplegen, MultiFrameJpeg2000OffsetTablePointsAtEachFrame)
{
    sg::CtOptions o;
    o.columns = 40;
    o.rows = 33;
    o.slices = 5;
    o.noiseHu = 20;
    const auto plainFile = dir("mf") / "plain.dcm";
    const auto j2kFile = dir("mf") / "j2k.dcm";
    ASSERT_EQ(sg::writeEnhancedCt(o, plainFile).error, "");
    o.encoding = sg::Encoding::Jpeg2000Lossless;
    ASSERT_EQ(sg::writeEnhancedCt(o, j2kFile).error, "");

    const auto plain = dr::readStored16(plainFile);
    ASSERT_EQ(plain.size(), 40u * 33u * 5u);
    const auto items = dr::readItems(j2kFile);
    ASSERT_EQ(items.size(), 6u);
    ASSERT_EQ(items[0].size(), 5u * 4u);
    std::uint32_t expectedOffset = 0;
    for (std::size_t f = 0; f < 5; ++f) {
        std::uint32_t offset = 0;
        for (int b = 3; b >= 0; --b)
            offset = (offset << 8) | items[0][f * 4 + std::size_t(b)];
        EXPECT_EQ(offset, expectedOffset) << "frame " << f;
        expectedOffset += 8 + std::uint32_t(items[f + 1].size());
        int precision = 0;
        bool isSigned = true;
        const auto decoded = dr::decodeJ2k(items[f + 1], precision, isSigned);
        ASSERT_EQ(decoded.size(), 40u * 33u);
        for (std::size_t i = 0; i < decoded.size(); ++i)
            ASSERT_EQ(decoded[i], plain[f * 40 * 33 + i]) << "frame " << f << " pixel " << i;
    }
}

TEST_F(Samplegen, EnhancedCtCarriesTheSeriesGeometryAndPixels)
{
    auto o = smallCt(sg::Plane::Oblique);
    o.slices = 6;
    const auto seriesDir = dir("series");
    const auto mfFile = dir("mf") / "IM0001.dcm";
    ASSERT_EQ(sg::writeCt(o, seriesDir).error, "");
    ASSERT_EQ(sg::writeEnhancedCt(o, mfFile).error, "");

    const auto series = dr::readSeries(seriesDir);
    const auto header = dr::readHeader(mfFile);
    EXPECT_EQ(header.sopClass, "1.2.840.10008.5.1.4.1.1.2.1");
    EXPECT_EQ(header.frames, 6);
    EXPECT_EQ(header.frameUid, series[0].frameUid);

    EctEnhancedCT* loaded = nullptr;
    ASSERT_TRUE(EctEnhancedCT::loadFile(mfFile.c_str(), loaded).good());
    std::unique_ptr<EctEnhancedCT> ct(loaded);
    FGInterface& groups = ct->getFunctionalGroups();
    EXPECT_TRUE(groups.check()) << "functional group structure";
    ASSERT_EQ(groups.getNumberOfFrames(), 6u);
    auto* measures = dynamic_cast<FGPixelMeasures*>(groups.get(0, DcmFGTypes::EFG_PIXELMEASURES));
    auto* orientation =
        dynamic_cast<FGPlaneOrientationPatient*>(groups.get(0, DcmFGTypes::EFG_PLANEORIENTPATIENT));
    ASSERT_TRUE(measures && orientation);
    Float64 spacing[2] = {};
    measures->getPixelSpacing(spacing[0], 0);
    measures->getPixelSpacing(spacing[1], 1);
    EXPECT_EQ(spacing[0], series[0].pixelSpacing[0]);
    EXPECT_EQ(spacing[1], series[0].pixelSpacing[1]);
    Float64 iop[6] = {};
    orientation->getImageOrientationPatient(iop[0], iop[1], iop[2], iop[3], iop[4], iop[5]);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(iop[i], series[0].orientation[i]);
    for (Uint32 f = 0; f < 6; ++f) {
        auto* pos = dynamic_cast<FGPlanePosPatient*>(groups.get(f, DcmFGTypes::EFG_PLANEPOSPATIENT));
        ASSERT_TRUE(pos);
        Float64 x = 0, y = 0, z = 0;
        pos->getImagePositionPatient(x, y, z);
        expectNear({x, y, z}, position(series[f]), 1e-9, "frame position");
    }

    const auto frames = dr::readStored16(mfFile);
    const std::size_t frameSize = std::size_t(o.columns) * o.rows;
    ASSERT_EQ(frames.size(), frameSize * 6);
    for (std::size_t f = 0; f < 6; ++f) {
        const auto slice = dr::readStored16(dr::seriesFiles(seriesDir)[f]);
        EXPECT_TRUE(std::equal(slice.begin(), slice.end(), frames.begin() + f * frameSize)) << "frame " << f;
    }
}

TEST_F(Samplegen, MrEchoesShareThePositionsAndDecay)
{
    sg::MrOptions o;
    o.columns = 48;
    o.rows = 48;
    o.slices = 3;
    const auto out = dir("mr");
    const auto written = sg::writeMr(o, out);
    ASSERT_EQ(written.error, "");
    ASSERT_EQ(written.files.size(), 3u + 3u * 4u);

    const auto t1 = dr::readSeries(out, "T1-");
    const auto t2Files = dr::seriesFiles(out, "T2-");
    ASSERT_EQ(t1.size(), 3u);
    ASSERT_EQ(t2Files.size(), 12u);
    std::map<std::array<double, 3>, std::vector<std::pair<int, Path>>> byPosition;
    for (const auto& f : t2Files) {
        const auto h = dr::readHeader(f);
        EXPECT_EQ(h.sopClass, "1.2.840.10008.5.1.4.1.1.4");
        EXPECT_EQ(h.modality, "MR");
        EXPECT_EQ(h.studyUid, t1[0].studyUid);
        EXPECT_EQ(h.frameUid, t1[0].frameUid);
        EXPECT_NE(h.seriesUid, t1[0].seriesUid);
        EXPECT_DOUBLE_EQ(h.echoTime, o.t2EchoTimes[std::size_t(h.echoNumber - 1)]);
        byPosition[h.position].emplace_back(h.echoNumber, f);
    }
    ASSERT_EQ(byPosition.size(), 3u);
    for (const auto& h : t1)
        EXPECT_EQ(byPosition.count(h.position), 1u) << "T1 slice without T2 echoes";
    for (auto& [pos, echoes] : byPosition) {
        std::sort(echoes.begin(), echoes.end());
        ASSERT_EQ(echoes.size(), 4u);
        std::vector<std::uint16_t> previous;
        for (std::size_t e = 0; e < echoes.size(); ++e) {
            EXPECT_EQ(echoes[e].first, int(e) + 1);
            const auto pixels = dr::readStored16(echoes[e].second);
            if (!previous.empty()) {
                std::size_t darker = 0;
                for (std::size_t i = 0; i < pixels.size(); ++i) {
                    ASSERT_LE(pixels[i], previous[i]) << "signal grew with echo time";
                    darker += pixels[i] < previous[i];
                }
                EXPECT_GT(darker, pixels.size() / 4);
            }
            previous = pixels;
        }
    }
}

TEST_F(Samplegen, SecondaryCaptureIsInterleavedRgbInDisplayOrientation)
{
    const auto file = dir("sc") / "IM0001.dcm";
    sg::ScOptions o;
    o.columns = 120;
    o.rows = 100;
    ASSERT_EQ(sg::writeSecondaryCapture(o, file).error, "");
    const auto ppm = dir("sc") / "sc.ppm";
    const auto r = dr::runTool("dcm2pnm", {"--write-raw-pnm", QString::fromStdString(file.string()),
                                           QString::fromStdString(ppm.string())});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();

    const auto bytes = dr::readBytes(ppm);
    const std::string head = "P6\n120 100\n255\n";
    ASSERT_GT(bytes.size(), head.size());
    ASSERT_EQ(std::string(bytes.begin(), bytes.begin() + long(head.size())), head);
    ASSERT_EQ(bytes.size(), head.size() + 120u * 100u * 3u);
    // The marker's yellow sits right (patient left) and on top (anterior).
    double sumX = 0, sumY = 0;
    int count = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 120; ++x) {
            const auto* p = &bytes[head.size() + (std::size_t(y) * 120 + x) * 3];
            if (p[0] == 255 && p[1] == 220 && p[2] == 0) {
                sumX += x;
                sumY += y;
                ++count;
            }
        }
    }
    ASSERT_GT(count, 0);
    EXPECT_GT(sumX / count, 60);
    EXPECT_LT(sumY / count, 50);
}
