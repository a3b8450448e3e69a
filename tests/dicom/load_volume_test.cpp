// Loading series into volumes: geometry of the generator's phantom in every
// plane, voxel types, failures, cancel, progress and the early preview.
#include "dicom/geometry/volume_geometry.h"
#include "dicom/header/image_header.h"
#include "dicom/load/load_volume.h"
#include "dicom/scan/file_scan.h"
#include "tools/samplegen/sample_generator.h"

#include <QTemporaryDir>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dctk.h>
#include <gtest/gtest.h>
#include <vtkImageData.h>

#include <atomic>
#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>

namespace fs = std::filesystem;
namespace gen = qd::tools::samplegen;
using namespace qd::dicom;

namespace {

// The generator prints its decimals with the C library, which follows the
// locale; it writes under "C" while the loader reads under the test's locale.
gen::WriteResult writeCt(const gen::CtOptions& options, const QString& dir)
{
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "C");
    auto result = gen::writeCt(options, dir.toStdString());
    std::setlocale(LC_NUMERIC, previous.c_str());
    return result;
}

SeriesInfo onlySeries(const fs::path& folder)
{
    auto list = scanFolder(folder, {}, 0);
    EXPECT_EQ(list.size(), 1u);
    return list.empty() ? SeriesInfo{} : list.front();
}

template <typename T> T voxel(const Volume& v, int i, int j, int k)
{
    return *static_cast<T*>(v.image->GetScalarPointer(i, j, k));
}

double anyVoxel(const Volume& v, int i, int j, int k)
{
    return v.image->GetScalarComponentAsDouble(i, j, k, 0);
}

// A small grey image file written with the toolkit.
struct GreyFile
{
    int rows = 4;
    int columns = 4;
    int frames = 1;
    std::vector<Uint16> values; // rows × columns × frames stored values
    std::string slope = "1";
    std::string intercept = "0";
    std::string modality = "MR";
    std::string seriesUid = "1.2.826.0.1.3680043.10.9999.1";
    std::string sopUid = "1.2.826.0.1.3680043.10.9999.1.1";
    double z = 0;
    int instance = 1;
};

std::string writeGrey(const fs::path& path, const GreyFile& g)
{
    DcmFileFormat file;
    DcmDataset& ds = *file.getDataset();
    ds.putAndInsertString(DCM_SOPClassUID, g.frames > 1
                                               ? UID_MultiframeGrayscaleWordSecondaryCaptureImageStorage
                                               : UID_MRImageStorage);
    ds.putAndInsertString(DCM_SOPInstanceUID, g.sopUid.c_str());
    ds.putAndInsertString(DCM_StudyInstanceUID, "1.2.826.0.1.3680043.10.9999");
    ds.putAndInsertString(DCM_SeriesInstanceUID, g.seriesUid.c_str());
    ds.putAndInsertString(DCM_Modality, g.modality.c_str());
    ds.putAndInsertString(DCM_InstanceNumber, std::to_string(g.instance).c_str());
    ds.putAndInsertString(DCM_ImagePositionPatient, ("0\\0\\" + std::to_string(g.z)).c_str());
    ds.putAndInsertString(DCM_ImageOrientationPatient, "1\\0\\0\\0\\1\\0");
    ds.putAndInsertString(DCM_PixelSpacing, "1\\1");
    ds.putAndInsertUint16(DCM_Rows, static_cast<Uint16>(g.rows));
    ds.putAndInsertUint16(DCM_Columns, static_cast<Uint16>(g.columns));
    if (g.frames > 1)
        ds.putAndInsertString(DCM_NumberOfFrames, std::to_string(g.frames).c_str());
    ds.putAndInsertUint16(DCM_SamplesPerPixel, 1);
    ds.putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
    ds.putAndInsertUint16(DCM_BitsAllocated, 16);
    ds.putAndInsertUint16(DCM_BitsStored, 16);
    ds.putAndInsertUint16(DCM_HighBit, 15);
    ds.putAndInsertUint16(DCM_PixelRepresentation, 0);
    ds.putAndInsertString(DCM_RescaleSlope, g.slope.c_str());
    ds.putAndInsertString(DCM_RescaleIntercept, g.intercept.c_str());
    ds.putAndInsertUint16Array(DCM_PixelData, g.values.data(), static_cast<unsigned long>(g.values.size()));
    EXPECT_TRUE(file.saveFile(path.c_str(), EXS_LittleEndianExplicit).good());
    return path.string();
}

std::array<double, 3> add(std::array<double, 3> a, const std::array<double, 3>& b, double s)
{
    for (int i = 0; i < 3; ++i)
        a[i] += s * b[i];
    return a;
}

} // namespace

TEST(LoadVolume, VoxelTypeFromStoredRange)
{
    EXPECT_EQ(voxelTypeFor(12, false, 1, -1024), VTK_SHORT);
    EXPECT_EQ(voxelTypeFor(16, false, 1, 0), VTK_UNSIGNED_SHORT);
    EXPECT_EQ(voxelTypeFor(16, false, 1, -1), VTK_FLOAT);
    EXPECT_EQ(voxelTypeFor(16, true, 1, -1024), VTK_FLOAT);
    EXPECT_EQ(voxelTypeFor(12, false, 0.5, 0), VTK_FLOAT);
    EXPECT_EQ(voxelTypeFor(12, false, 2.0000004, 0), VTK_SHORT);
    EXPECT_EQ(voxelTypeFor(32, false, 1, 0), VTK_FLOAT);
    EXPECT_EQ(voxelTypeFor(8, false, -1, 0), VTK_SHORT);
}

TEST(LoadVolume, CentreOutOrderAndReferenceSlice)
{
    EXPECT_EQ(centreOutOrder(5, 2), (std::vector<std::uint64_t>{2, 3, 1, 4, 0}));
    EXPECT_EQ(centreOutOrder(4, 0), (std::vector<std::uint64_t>{0, 1, 2, 3}));
    EXPECT_EQ(centreOutOrder(4, 3), (std::vector<std::uint64_t>{3, 2, 1, 0}));
    EXPECT_EQ(centreOutOrder(3, 9), (std::vector<std::uint64_t>{0, 1, 2}));
    EXPECT_TRUE(centreOutOrder(0, 0).empty());

    SeriesInfo s;
    for (int i = 0; i < 5; ++i) {
        ImageEntry e;
        e.hasPosition = true;
        e.position = {0, 0, 10.0 * i};
        e.instanceNumber = 5 - i; // the lowest instance number is the last slice
        s.images.push_back(e);
    }
    EXPECT_EQ(referenceSlice(s, 10), 4u);
    for (auto& e : s.images)
        e.instanceNumber = 0;
    EXPECT_EQ(referenceSlice(s, 10), 0u);
}

TEST(LoadVolume, EmptySeries)
{
    SeriesInfo s;
    EXPECT_EQ(loadVolume(s).error, "Série sem imagens");
    s.rows = s.columns = 4;
    ImageEntry e;
    e.frames = 0;
    s.images = {e, e};
    const Volume v = loadVolume(s);
    EXPECT_EQ(v.error, "Série sem imagens");
    EXPECT_FALSE(v.image);
}

// The marker lands in the right voxel and every voxel holds the phantom's
// value at the patient coordinates the volume gives it.
TEST(LoadVolume, PhantomGeometryInEveryPlane)
{
    for (gen::Plane plane : {gen::Plane::Axial, gen::Plane::Coronal, gen::Plane::Sagittal,
                             gen::Plane::Oblique, gen::Plane::Tilt}) {
        SCOPED_TRACE(std::string(gen::planeName(plane)));
        QTemporaryDir dir;
        gen::CtOptions o;
        o.columns = 80;
        o.rows = 72;
        o.slices = 40;
        o.sliceSpacing = 2.0;
        o.fieldOfView = 200;
        o.pixelSpacing = {2.5, 2.25}; // between rows, between columns
        o.centre = {40, -40, 40};
        o.plane = plane;
        ASSERT_EQ(writeCt(o, dir.path()).error, "");
        const SeriesInfo series = onlySeries(dir.path().toStdString());
        const Volume v = loadVolume(series, {}, nullptr, 3);
        ASSERT_TRUE(v.error.empty()) << v.error;
        ASSERT_EQ(v.image->GetScalarType(), VTK_SHORT);
        int dims[3];
        v.image->GetDimensions(dims);
        ASSERT_EQ(dims[0], 80);
        ASSERT_EQ(dims[1], 72);
        ASSERT_EQ(dims[2], 40);
        EXPECT_TRUE(v.hasGeometry);
        EXPECT_TRUE(v.failedSlices.empty());
        double spacing[3];
        v.image->GetSpacing(spacing);
        EXPECT_DOUBLE_EQ(spacing[0], 2.25);
        EXPECT_DOUBLE_EQ(spacing[1], 2.5);

        // Patient position of voxel (i, j, k): straight stacking along the
        // normal, except for the tilted gantry, whose slices step along the
        // table (sliceStep).
        const bool tilt = plane == gen::Plane::Tilt;
        const Matrix4 m = volumeToPatient(v);
        auto patientOf = [&](int i, int j, int k) {
            if (tilt) {
                auto p = add(v.origin, v.rowDirection, i * spacing[0]);
                p = add(p, v.columnDirection, -j * spacing[1]);
                return add(p, v.sliceStep, k);
            }
            const double x = i * spacing[0], y = j * spacing[1], z = k * spacing[2];
            return std::array<double, 3>{m[0] * x + m[1] * y + m[2] * z + m[3],
                                         m[4] * x + m[5] * y + m[6] * z + m[7],
                                         m[8] * x + m[9] * y + m[10] * z + m[11]};
        };
        int mismatches = 0, samples = 0, markerVoxels = 0;
        double centroid[3] = {0, 0, 0};
        for (int k = 0; k < dims[2]; ++k)
            for (int j = 0; j < dims[1]; ++j)
                for (int i = 0; i < dims[0]; ++i) {
                    const auto p = patientOf(i, j, k);
                    const int expected = std::clamp(gen::huAt({p[0], p[1], p[2]}), -1024, 3071);
                    const int got = voxel<short>(v, i, j, k);
                    ++samples;
                    mismatches += got != expected;
                    if (got == gen::marker().hu) {
                        ++markerVoxels;
                        for (int a = 0; a < 3; ++a)
                            centroid[a] += p[a];
                    }
                }
        // Points exactly on a tissue border may round either way.
        EXPECT_LE(mismatches, samples / 2000) << mismatches << " of " << samples;
        ASSERT_GT(markerVoxels, 8);
        const auto marker = gen::marker();
        EXPECT_NEAR(centroid[0] / markerVoxels, marker.centre.x, 2.5);
        EXPECT_NEAR(centroid[1] / markerVoxels, marker.centre.y, 2.5);
        EXPECT_NEAR(centroid[2] / markerVoxels, marker.centre.z, 2.5);
    }
}

TEST(LoadVolume, FailedSliceIsBlankedAndReported)
{
    QTemporaryDir dir;
    gen::CtOptions o;
    o.columns = 32;
    o.rows = 32;
    o.slices = 20;
    o.fieldOfView = 300;
    const auto written = writeCt(o, dir.path());
    ASSERT_EQ(written.error, "");
    const SeriesInfo series = onlySeries(dir.path().toStdString());
    ASSERT_EQ(series.images.size(), 20u);
    // Damage one file after the scan: its pixel data are cut short.
    const std::string damaged = series.images[7].path;
    fs::resize_file(damaged, fs::file_size(damaged) - 1000);

    std::mutex m;
    std::multiset<std::uint64_t> seen;
    std::shared_ptr<PartialVolume> partial;
    FirstImageRequest request;
    request.onPartialVolume = [&](std::shared_ptr<PartialVolume> p) { partial = std::move(p); };
    const Volume v = loadVolume(
        series,
        [&](std::uint64_t done, std::uint64_t total) {
            std::lock_guard<std::mutex> lock(m);
            EXPECT_EQ(total, 20u);
            seen.insert(done);
        },
        nullptr, 4, &request);
    ASSERT_TRUE(v.error.empty()) << v.error;
    ASSERT_TRUE(v.image);
    EXPECT_EQ(v.failedSlices, (std::vector<std::uint64_t>{7}));
    EXPECT_FALSE(v.warning.empty());
    std::multiset<std::uint64_t> all;
    for (std::uint64_t i = 1; i <= 20; ++i)
        all.insert(i);
    EXPECT_EQ(seen, all);
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->sliceStates[7].load(), SliceFailed);
    EXPECT_EQ(partial->decodedCount.load(), 19u);
    // The failed slice holds air (the lowest decoded value), not stale memory.
    double lo = 1e9;
    for (int k = 0; k < 20; ++k)
        if (k != 7)
            for (int j = 0; j < 32; ++j)
                for (int i = 0; i < 32; ++i)
                    lo = std::min(lo, anyVoxel(v, i, j, k));
    EXPECT_EQ(lo, gen::huOf(gen::Tissue::Air));
    for (int j = 0; j < 32; ++j)
        for (int i = 0; i < 32; ++i)
            ASSERT_EQ(anyVoxel(v, i, j, 7), lo);

    // Every file unreadable: no volume.
    SeriesInfo gone = series;
    for (auto& e : gone.images)
        e.path = (fs::path(dir.path().toStdString()) / "missing.dcm").string();
    const Volume none = loadVolume(gone, {}, nullptr, 2);
    EXPECT_EQ(none.error, "Não foi possível decodificar nenhuma imagem da série");
    EXPECT_FALSE(none.image);
}

TEST(LoadVolume, CancelAndPreviewOrder)
{
    QTemporaryDir dir;
    gen::CtOptions o;
    o.columns = 32;
    o.rows = 32;
    o.slices = 100;
    o.sliceSpacing = 1;
    o.fieldOfView = 300;
    ASSERT_EQ(writeCt(o, dir.path()).error, "");
    const SeriesInfo series = onlySeries(dir.path().toStdString());

    // One thread and a request: slice 49 first, then 50, 48, 51, 47 …
    std::vector<std::uint64_t> order;
    std::vector<std::uint64_t> previews;
    std::shared_ptr<PartialVolume> partial;
    FirstImageRequest request;
    request.onPartialVolume = [&](std::shared_ptr<PartialVolume> p) {
        EXPECT_EQ(p->decodedCount.load(), 0u);
        partial = std::move(p);
    };
    request.onPreview = [&](FirstImagePreview&& p) {
        previews.push_back(p.slice);
        EXPECT_EQ(p.width, 32);
        EXPECT_EQ(p.pixels.size(), 32u * 32u);
    };
    std::vector<std::uint8_t> before(100, 0);
    const Volume v = loadVolume(
        series,
        [&](std::uint64_t, std::uint64_t) {
            for (std::uint64_t k = 0; k < 100; ++k)
                if (partial->sliceStates[k].load() == SliceDecoded && !before[k]) {
                    before[k] = 1;
                    order.push_back(k);
                }
        },
        nullptr, 1, &request);
    ASSERT_TRUE(v.error.empty());
    ASSERT_EQ(order.size(), 100u);
    EXPECT_EQ(std::vector<std::uint64_t>(order.begin(), order.begin() + 5),
              (std::vector<std::uint64_t>{49, 50, 48, 51, 47}));
    EXPECT_EQ(previews, (std::vector<std::uint64_t>{49}));
    EXPECT_EQ(partial->image.Get(), v.image.Get());

    // No request: plain order on one thread; a 15-slice series gives no preview.
    SeriesInfo small = series;
    small.images.resize(15);
    previews.clear();
    partial.reset();
    const Volume s = loadVolume(small, {}, nullptr, 1, &request);
    EXPECT_TRUE(s.error.empty());
    EXPECT_TRUE(previews.empty());
    EXPECT_FALSE(partial);

    std::atomic<bool> cancel{false};
    std::atomic<int> calls{0};
    const Volume c = loadVolume(
        series,
        [&](std::uint64_t done, std::uint64_t) {
            ++calls;
            if (done == 3)
                cancel = true;
        },
        &cancel, 2);
    EXPECT_EQ(c.error, "Cancelado");
    EXPECT_FALSE(c.image);
    EXPECT_LT(calls.load(), 100);
}

TEST(LoadVolume, FractionalRescaleKeptInFloat)
{
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    // A multi-frame file with a fractional rescale.
    GreyFile mf;
    mf.frames = 3;
    mf.rows = 2;
    mf.columns = 3;
    mf.slope = "0.5";
    mf.intercept = "0.25";
    for (int i = 0; i < 18; ++i)
        mf.values.push_back(static_cast<Uint16>(i * 7));
    const std::string mfPath = writeGrey(root / "mf.dcm", mf);
    auto header = readImageHeader(mfPath);
    ASSERT_TRUE(header.has_value());
    const Volume v = loadVolume(*header, {}, nullptr, 2);
    ASSERT_TRUE(v.error.empty()) << v.error;
    ASSERT_EQ(v.image->GetScalarType(), VTK_FLOAT);
    EXPECT_EQ(v.sliceUids, (std::vector<std::string>{mf.sopUid + "#0", mf.sopUid + "#1", mf.sopUid + "#2"}));
    for (int f = 0; f < 3; ++f)
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_FLOAT_EQ(voxel<float>(v, c, 1 - r, f), mf.values[(f * 2 + r) * 3 + c] * 0.5f + 0.25f);

    // A series whose first file has an integral rescale and a later one not.
    SeriesInfo series;
    for (int i = 0; i < 2; ++i) {
        GreyFile g;
        g.values = std::vector<Uint16>(16, static_cast<Uint16>(100 + i));
        g.slope = i == 0 ? "1" : "0.5";
        g.sopUid += "." + std::to_string(i);
        g.z = i * 3.0;
        g.instance = i + 1;
        auto h = readImageHeader(writeGrey(root / ("s" + std::to_string(i) + ".dcm"), g));
        ASSERT_TRUE(h.has_value());
        if (series.images.empty())
            series = *h;
        else
            series.images.push_back(h->images.front());
    }
    const Volume mixed = loadVolume(series, {}, nullptr, 2);
    ASSERT_TRUE(mixed.error.empty()) << mixed.error;
    ASSERT_EQ(mixed.image->GetScalarType(), VTK_FLOAT);
    EXPECT_FLOAT_EQ(voxel<float>(mixed, 0, 0, 0), 100.0f);
    EXPECT_FLOAT_EQ(voxel<float>(mixed, 0, 0, 1), 50.5f);
}

TEST(LoadVolume, SmallerImageCentredAgainstTop)
{
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    SeriesInfo series;
    const int sizes[3] = {2, 4, 4};
    for (int i = 0; i < 3; ++i) {
        GreyFile g;
        g.rows = g.columns = sizes[i];
        for (int p = 0; p < sizes[i] * sizes[i]; ++p)
            g.values.push_back(static_cast<Uint16>(10 * (i + 1) + p));
        g.sopUid += "." + std::to_string(i);
        g.z = i;
        g.instance = i + 1;
        auto h = readImageHeader(writeGrey(root / ("i" + std::to_string(i) + ".dcm"), g));
        ASSERT_TRUE(h.has_value());
        if (series.images.empty())
            series = *h;
        else
            series.images.push_back(h->images.front());
    }
    ASSERT_EQ(series.columns, 2); // the series took the first (smaller) image's size
    const Volume v = loadVolume(series, {}, nullptr, 1);
    ASSERT_TRUE(v.error.empty()) << v.error;
    int dims[3];
    v.image->GetDimensions(dims);
    ASSERT_EQ(dims[0], 4);
    ASSERT_EQ(dims[1], 4);
    // Image row r at slice row 3 − r, shifted right by 1; the rest is the image minimum.
    const std::vector<int> slice0 = {10, 10, 10, 10, 10, 10, 10, 10, 10, 12, 13, 10, 10, 10, 11, 10};
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(anyVoxel(v, i, j, 0), slice0[j * 4 + i]) << i << "," << j;
    // origin: first position + 3 rows up − 1 column shift.
    EXPECT_DOUBLE_EQ(v.origin[0], -1.0);
    EXPECT_DOUBLE_EQ(v.origin[1], 3.0);
}

TEST(LoadVolume, ColourCopyAndOverlayMarks)
{
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    // The generator's colour capture: RGB kept, grey from the usual weights.
    const auto sc = gen::writeSecondaryCapture({}, root / "sc.dcm");
    ASSERT_EQ(sc.error, "");
    auto header = readImageHeader((root / "sc.dcm").string());
    ASSERT_TRUE(header.has_value());
    const Volume colour = loadVolume(*header, {}, nullptr, 1);
    ASSERT_TRUE(colour.error.empty()) << colour.error;
    ASSERT_TRUE(colour.colourImage);
    int dims[3];
    colour.colourImage->GetDimensions(dims);
    int yellow = 0;
    for (int j = 0; j < dims[1]; ++j)
        for (int i = 0; i < dims[0]; ++i) {
            const auto* rgb = static_cast<const std::uint8_t*>(colour.colourImage->GetScalarPointer(i, j, 0));
            if (rgb[0] == 255 && rgb[1] == 220 && rgb[2] == 0) {
                ++yellow;
                EXPECT_NEAR(anyVoxel(colour, i, j, 0), 0.299 * 255 + 0.587 * 220, 1.0);
            }
        }
    EXPECT_GT(yellow, 0);

    // An overlay plane reaching past the right border: marks inside only.
    GreyFile g;
    g.values = std::vector<Uint16>(16, 5);
    const std::string path = writeGrey(root / "overlay.dcm", g);
    {
        DcmFileFormat file;
        ASSERT_TRUE(file.loadFile(path.c_str()).good());
        DcmDataset& ds = *file.getDataset();
        ds.putAndInsertUint16(DcmTagKey(0x6000, 0x0010), 4);
        ds.putAndInsertUint16(DcmTagKey(0x6000, 0x0011), 4);
        ds.putAndInsertString(DcmTagKey(0x6000, 0x0040), "G");
        ds.putAndInsertString(DcmTagKey(0x6000, 0x0050), "1\\3");
        ds.putAndInsertUint16(DcmTagKey(0x6000, 0x0100), 1);
        ds.putAndInsertUint16(DcmTagKey(0x6000, 0x0102), 0);
        const Uint16 bits = 0xFFFF;
        ds.putAndInsertUint16Array(DcmTagKey(0x6000, 0x3000), &bits, 1);
        ASSERT_TRUE(file.saveFile(path.c_str(), EXS_LittleEndianExplicit).good());
    }
    auto overlayHeader = readImageHeader(path);
    ASSERT_TRUE(overlayHeader.has_value());
    const Volume marked = loadVolume(*overlayHeader, {}, nullptr, 1);
    ASSERT_TRUE(marked.error.empty()) << marked.error;
    ASSERT_TRUE(marked.overlayMask);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(*static_cast<const std::uint8_t*>(marked.overlayMask->GetScalarPointer(i, j, 0)),
                      i >= 2 ? 255 : 0)
                << i << "," << j;
}

TEST(LoadVolume, NoMemoryForTheVoxels)
{
    SeriesInfo s;
    s.rows = s.columns = 60000;
    ImageEntry e;
    e.path = "/nonexistent/qd-load-test.dcm";
    s.images.assign(2000, e);
    const Volume v = loadVolume(s, {}, nullptr, 1);
    EXPECT_EQ(v.error,
              "Memória insuficiente para abrir esta série (13732910 MB). Feche outras séries ou programas "
              "e tente de novo.");
    EXPECT_FALSE(v.image);
}

// An enhanced multi-frame CT keeps its plane in the functional groups only:
// the volume still knows where the patient is, so the marker comes out at its
// patient place in every acquisition plane (and the views get their letters).
TEST(LoadVolume, EnhancedFrameGeometryFromTheFunctionalGroups)
{
    for (gen::Plane plane : {gen::Plane::Axial, gen::Plane::Coronal, gen::Plane::Sagittal}) {
        SCOPED_TRACE(std::string(gen::planeName(plane)));
        QTemporaryDir dir;
        gen::CtOptions o;
        o.columns = 64;
        o.rows = 64;
        o.slices = 32;
        o.sliceSpacing = 3.0;
        o.fieldOfView = 192;
        o.centre = {40, -40, 40};
        o.plane = plane;
        const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
        std::setlocale(LC_NUMERIC, "C");
        const auto written = gen::writeEnhancedCt(o, fs::path(dir.path().toStdString()) / "mf.dcm");
        std::setlocale(LC_NUMERIC, previous.c_str());
        ASSERT_EQ(written.error, "");
        const Volume v = loadVolume(onlySeries(dir.path().toStdString()), {}, nullptr, 2);
        ASSERT_TRUE(v.error.empty()) << v.error;
        ASSERT_TRUE(v.hasGeometry);
        const auto g = gen::ctSliceGeometry(o, 0);
        EXPECT_NEAR(v.rowDirection[0], g.row.x, 1e-6);
        EXPECT_NEAR(v.rowDirection[1], g.row.y, 1e-6);
        EXPECT_NEAR(v.rowDirection[2], g.row.z, 1e-6);
        EXPECT_NEAR(v.normal[0], g.normal.x, 1e-6);
        EXPECT_NEAR(v.normal[1], g.normal.y, 1e-6);
        EXPECT_NEAR(v.normal[2], g.normal.z, 1e-6);

        const Matrix4 m = volumeToPatient(v);
        double spacing[3];
        v.image->GetSpacing(spacing);
        int dims[3];
        v.image->GetDimensions(dims);
        int markerVoxels = 0;
        double centroid[3] = {0, 0, 0};
        for (int k = 0; k < dims[2]; ++k)
            for (int j = 0; j < dims[1]; ++j)
                for (int i = 0; i < dims[0]; ++i) {
                    if (voxel<short>(v, i, j, k) != gen::marker().hu)
                        continue;
                    const double x = i * spacing[0], y = j * spacing[1], z = k * spacing[2];
                    for (int a = 0; a < 3; ++a)
                        centroid[a] += m[4 * a] * x + m[4 * a + 1] * y + m[4 * a + 2] * z + m[4 * a + 3];
                    ++markerVoxels;
                }
        ASSERT_GT(markerVoxels, 8);
        const auto marker = gen::marker();
        EXPECT_NEAR(centroid[0] / markerVoxels, marker.centre.x, 3.0);
        EXPECT_NEAR(centroid[1] / markerVoxels, marker.centre.y, 3.0);
        EXPECT_NEAR(centroid[2] / markerVoxels, marker.centre.z, 3.0);
    }
}
