// Header reading of one file: series and image fields, defaults, Latin-1 text,
// enhanced multi-frame spacing, calibration and files that are not images.
#include "dicom/header/image_header.h"
#include "dicom/header/read_tags.h"
#include "dicom/header/tag_read.h"
#include "dicom/text/latin1.h"
#include "tests/support/test_env.h"

#include <QTemporaryDir>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dctk.h>
#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cmath>
#include <functional>
#include <map>
#include <sys/stat.h>

using namespace qd::dicom;

namespace {

using Filler = std::function<void(DcmDataset&)>;

// A small CT image with the given extra elements.
std::string writeImage(const QTemporaryDir& dir, const std::string& name, const Filler& fill,
                       bool pixels = true, bool seriesUid = true)
{
    DcmFileFormat file;
    DcmDataset& ds = *file.getDataset();
    ds.putAndInsertString(DCM_SOPClassUID, UID_CTImageStorage);
    ds.putAndInsertString(DCM_SOPInstanceUID, ("1.2.826.0.1.3680043.2.1." + name).c_str());
    ds.putAndInsertString(DCM_StudyInstanceUID, "1.2.826.0.1.3680043.2.1.1");
    if (seriesUid)
        ds.putAndInsertString(DCM_SeriesInstanceUID, "1.2.826.0.1.3680043.2.1.2");
    ds.putAndInsertString(DCM_Modality, "CT");
    ds.putAndInsertUint16(DCM_Rows, 2);
    ds.putAndInsertUint16(DCM_Columns, 2);
    ds.putAndInsertUint16(DCM_BitsAllocated, 16);
    ds.putAndInsertUint16(DCM_BitsStored, 16);
    ds.putAndInsertUint16(DCM_HighBit, 15);
    ds.putAndInsertUint16(DCM_PixelRepresentation, 0);
    ds.putAndInsertUint16(DCM_SamplesPerPixel, 1);
    ds.putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
    if (fill)
        fill(ds);
    if (pixels && !ds.tagExists(DCM_PixelData)) {
        const Uint16 data[4] = {1, 2, 3, 4};
        ds.putAndInsertUint16Array(DCM_PixelData, data, 4);
    }
    const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
    EXPECT_TRUE(file.saveFile(path.c_str(), EXS_LittleEndianExplicit).good());
    return path;
}

SeriesInfo readOk(const std::string& path)
{
    auto s = readImageHeader(path);
    EXPECT_TRUE(s.has_value()) << path;
    if (!s)
        return {};
    EXPECT_EQ(s->images.size(), 1u);
    return *s;
}

// Value of one element as dcmdump prints it (a real second reader).
std::string dcmdumpValue(const QString& file, const QString& tag)
{
    const auto r = qd::test::runProcess("dcmdump", {"+P", tag, "+L", file});
    const QString out = r.out.trimmed();
    const int open = out.indexOf('[');
    const int close = out.indexOf(']', open);
    if (open < 0 || close < 0)
        return {};
    return out.mid(open + 1, close - open - 1).toStdString();
}

} // namespace

TEST(HeaderText, Latin1AndUtf8)
{
    EXPECT_EQ(qd::dicom::latin1ToUtf8("JOS\xC9"), "JOS\xC3\x89");
    EXPECT_EQ(qd::dicom::latin1ToUtf8("\xFF\x80"), "\xC3\xBF\xC2\x80");
    EXPECT_EQ(toUtf8("JOS\xC3\x89"), "JOS\xC3\x89");
    EXPECT_EQ(toUtf8("JOS\xC9"), "JOS\xC3\x89");
    // Lead bytes without their continuation, or past the end, are malformed.
    EXPECT_FALSE(isWellFormedUtf8("\xE2\x82"));
    EXPECT_FALSE(isWellFormedUtf8("\xF8\x80\x80\x80\x80"));
    EXPECT_TRUE(isWellFormedUtf8("\xF0\x9F\x98\x80"));
}

TEST(HeaderText, ParseFirstNumberIsLocaleFree)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    const bool portuguese = std::setlocale(LC_NUMERIC, "pt_BR.UTF-8") != nullptr;
    struct Case
    {
        const char* text;
        double value; // NaN: none
    } cases[] = {{"1000", 1000}, {" 1.5\\2", 1.5}, {"7.25//comment", 7.25}, {"-3e2x", -300}, {"", NAN},
                 {"abc", NAN},   {"inf", NAN},     {"1e999", NAN},          {"//12", NAN}};
    for (const Case& c : cases) {
        const double v = parseFirstNumber(c.text);
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(v)) << c.text;
        else
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (!portuguese)
        GTEST_SKIP() << "pt_BR locale not installed; parsed in the C locale only";
}

TEST(HeaderImage, AcquisitionTimeForms)
{
    struct Case
    {
        const char* text;
        double seconds;
    } cases[] = {{"1015", -1},        {"101500", 36900}, {"101500.25", 36900.25},
                 {"101500,5", 36900}, {"10a500", -1},    {"", -1}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(acquisitionSeconds(c.text), c.seconds) << c.text;
}

TEST(HeaderImage, ReadsSeriesAndImageFields)
{
    QTemporaryDir dir;
    const std::string path = writeImage(dir, "a", [](DcmDataset& ds) {
        ds.putAndInsertString(DCM_PatientName, "JOS\xC9^SILVA");
        ds.putAndInsertString(DCM_SeriesDescription, "T\xC3\x93RAX");
        ds.putAndInsertString(DCM_ImageType, "ORIGINAL\\PRIMARY\\AXIAL");
        ds.putAndInsertString(DCM_SeriesNumber, "  12abc");
        ds.putAndInsertString(DCM_PixelSpacing, "0.5\\0.75");
        ds.putAndInsertString(DCM_WindowCenter, "40\\400");
        ds.putAndInsertString(DCM_WindowWidth, "350");
        ds.putAndInsertString(DCM_AcquisitionNumber, "3");
        ds.putAndInsertString(DCM_AcquisitionTime, "101500.5");
        ds.putAndInsertString(DCM_InstanceNumber, "7");
        ds.putAndInsertString(DCM_NumberOfFrames, "0");
        ds.putAndInsertString(DCM_ImagePositionPatient, "1\\2");
        ds.putAndInsertString(DCM_ImageOrientationPatient, "0\\1\\0\\0\\0\\-1");
        ds.putAndInsertString(DCM_IssueDateOfImagingServiceRequest, "20240102");
        ds.putAndInsertString(DCM_IssueTimeOfImagingServiceRequest, "101530.123");
        DcmItem* item = nullptr;
        ds.findOrCreateSequenceItem(DCM_RequestAttributesSequence, item, -2);
        item->putAndInsertString(DCM_RequestedProcedurePriority, "STAT");
        ds.putAndInsertString(DCM_RETIRED_StudyPriorityID, "HIGH");
    });
    const SeriesInfo s = readOk(path);
    EXPECT_EQ(s.patientName, "JOS\xC3\x89^SILVA");
    EXPECT_EQ(s.description, "T\xC3\x93RAX");
    EXPECT_EQ(s.imageType, "ORIGINAL\\PRIMARY\\AXIAL");
    EXPECT_EQ(s.seriesNumber, 12);
    EXPECT_EQ(s.rows, 2);
    EXPECT_DOUBLE_EQ(s.rowSpacing, 0.5);
    EXPECT_DOUBLE_EQ(s.columnSpacing, 0.75);
    EXPECT_DOUBLE_EQ(s.windowCenter, 40);
    EXPECT_DOUBLE_EQ(s.windowWidth, 350);
    EXPECT_EQ(s.acquisitionNumber, 3);
    EXPECT_DOUBLE_EQ(s.acquisitionTime, 36900.5);
    EXPECT_EQ(s.priority, "STAT");
    EXPECT_EQ(s.requestDateTime, "20240102101530");
    const ImageEntry& e = s.images[0];
    EXPECT_EQ(e.path, path);
    EXPECT_EQ(e.instanceNumber, 7);
    EXPECT_EQ(e.frames, 1);
    EXPECT_TRUE(e.hasPosition);
    EXPECT_EQ(e.position, (std::array<double, 3>{1, 2, 0}));
    EXPECT_EQ(e.orientation, (std::array<double, 6>{0, 1, 0, 0, 0, -1}));
    EXPECT_DOUBLE_EQ(e.temporalPosition, 36900.5); // no identifier, no trigger time
}

TEST(HeaderImage, DefaultsAndTemporalFallbacks)
{
    QTemporaryDir dir;
    const SeriesInfo bare = readOk(writeImage(dir, "bare", {}));
    EXPECT_DOUBLE_EQ(bare.rowSpacing, 1);
    EXPECT_DOUBLE_EQ(bare.columnSpacing, 1);
    EXPECT_EQ(bare.acquisitionNumber, -1);
    EXPECT_EQ(bare.acquisitionTime, -1);
    EXPECT_EQ(bare.requestDateTime, "");
    EXPECT_EQ(bare.images[0].instanceNumber, 0);
    EXPECT_FALSE(bare.images[0].hasPosition);

    const SeriesInfo trigger = readOk(writeImage(dir, "trigger", [](DcmDataset& ds) {
        ds.putAndInsertString(DCM_TriggerTime, "350");
        ds.putAndInsertString(DCM_AcquisitionTime, "101500");
        ds.putAndInsertString(DCM_RETIRED_StudyPriorityID, "HIGH");
        ds.putAndInsertString(DCM_IssueDateOfImagingServiceRequest, "2024010");
    }));
    EXPECT_DOUBLE_EQ(trigger.images[0].temporalPosition, 350);
    EXPECT_EQ(trigger.priority, "HIGH");
    EXPECT_EQ(trigger.requestDateTime, "");

    const SeriesInfo instance = readOk(
        writeImage(dir, "instance", [](DcmDataset& ds) { ds.putAndInsertString(DCM_InstanceNumber, "9"); }));
    EXPECT_DOUBLE_EQ(instance.images[0].temporalPosition, 9);
}

TEST(HeaderImage, EnhancedSpacingFromFunctionalGroups)
{
    QTemporaryDir dir;
    auto enhanced = [](bool shared) {
        return [shared](DcmDataset& ds) {
            ds.putAndInsertString(DCM_NumberOfFrames, "2");
            const Uint16 twoFrames[8] = {1, 2, 3, 4, 5, 6, 7, 8};
            ds.putAndInsertUint16Array(DCM_PixelData, twoFrames, 8);
            DcmItem* group = nullptr;
            DcmItem* measures = nullptr;
            if (shared) {
                ds.findOrCreateSequenceItem(DCM_SharedFunctionalGroupsSequence, group, 0);
                group->findOrCreateSequenceItem(DCM_PixelMeasuresSequence, measures, 0);
                measures->putAndInsertString(DCM_PixelSpacing, "0.4\\0.6");
                measures->putAndInsertString(DCM_SliceThickness, "1.25");
            }
            for (int f = 0; f < 2; ++f) {
                DcmItem* frame = nullptr;
                ds.findOrCreateSequenceItem(DCM_PerFrameFunctionalGroupsSequence, frame, f);
                if (!shared && f == 0) {
                    frame->findOrCreateSequenceItem(DCM_PixelMeasuresSequence, measures, 0);
                    measures->putAndInsertString(DCM_PixelSpacing, "0.8");
                }
                DcmItem* plane = nullptr;
                frame->findOrCreateSequenceItem(DCM_PlanePositionVolumeSequence, plane, 0);
                plane->putAndInsertString(DCM_ImagePositionVolume, f == 0 ? "0\\0\\0" : "0\\3\\4");
            }
        };
    };
    const SeriesInfo a = readOk(writeImage(dir, "shared", enhanced(true)));
    EXPECT_DOUBLE_EQ(a.rowSpacing, 0.4);
    EXPECT_DOUBLE_EQ(a.columnSpacing, 0.6);
    EXPECT_DOUBLE_EQ(a.sliceThickness, 1.25);
    EXPECT_DOUBLE_EQ(a.spacingBetweenSlices, 5.0);
    EXPECT_EQ(a.images[0].frames, 2);
    const SeriesInfo b = readOk(writeImage(dir, "perframe", enhanced(false)));
    EXPECT_DOUBLE_EQ(b.rowSpacing, 0.8);
    EXPECT_DOUBLE_EQ(b.columnSpacing, 0.8);
}

TEST(HeaderImage, UltrasoundSpacingFromRegions)
{
    QTemporaryDir dir;
    const std::string path = writeImage(dir, "us", [](DcmDataset& ds) {
        ds.putAndInsertString(DCM_Modality, "US");
        DcmItem* region = nullptr;
        ds.findOrCreateSequenceItem(DCM_SequenceOfUltrasoundRegions, region, 0);
        region->putAndInsertUint32(DCM_RegionLocationMinX0, 0);
        region->putAndInsertUint32(DCM_RegionLocationMinY0, 0);
        region->putAndInsertUint32(DCM_RegionLocationMaxX1, 100);
        region->putAndInsertUint32(DCM_RegionLocationMaxY1, 100);
        region->putAndInsertUint16(DCM_PhysicalUnitsXDirection, 3);
        region->putAndInsertUint16(DCM_PhysicalUnitsYDirection, 3);
        region->putAndInsertFloat64(DCM_PhysicalDeltaX, -0.02);
        region->putAndInsertFloat64(DCM_PhysicalDeltaY, 0.03);
    });
    const SeriesInfo s = readOk(path);
    EXPECT_DOUBLE_EQ(s.rowSpacing, 0.3);
    EXPECT_DOUBLE_EQ(s.columnSpacing, 0.2);
    ImageEntry e;
    e.path = path;
    const auto c = readPixelCalibration(e, "US");
    EXPECT_EQ(c.kind, qd::dicom::kUltrasoundRegions);
    ASSERT_EQ(c.regions.size(), 1u);
    EXPECT_DOUBLE_EQ(c.regions[0].deltaX, 0.02);
    // An unreadable header gives uncalibrated values, never spacing 1 shown as mm.
    e.path = dir.filePath("missing").toStdString();
    EXPECT_EQ(readPixelCalibration(e, "US").kind, qd::dicom::kUncalibrated);
}

TEST(HeaderImage, FilesThatAreNotImagesGiveNothing)
{
    QTemporaryDir dir;
    const std::string noPixels = writeImage(dir, "sr", {}, false);
    const std::string noSeries = writeImage(dir, "nouid", {}, true, false);
    const std::string emptySeries =
        writeImage(dir, "emptyuid", [](DcmDataset& ds) { ds.putAndInsertString(DCM_SeriesInstanceUID, ""); });
    const std::string jpeg = dir.filePath("photo.jpg").toStdString();
    {
        FILE* f = std::fopen(jpeg.c_str(), "wb");
        const unsigned char soi[] = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0};
        std::fwrite(soi, 1, sizeof soi, f);
        std::fclose(f);
    }
    const std::string fifo = dir.filePath("pipe").toStdString();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string pydicom = qd::test::pydicomTestFiles().toStdString();
    for (const std::string& path :
         {noPixels, noSeries, emptySeries, jpeg, fifo, dir.path().toStdString(), pydicom + "/reportsi.dcm",
          pydicom + "/dicomdirtests/DICOMDIR", std::string()}) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(readImageHeader(path).has_value()) << path;
        // A FIFO must be refused, never opened (opening would block forever).
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
    // DICOM files without pixels still have tags; the others have none.
    EXPECT_EQ(readTags(noPixels, {"Modality"}).at("Modality"), "CT");
    for (const std::string& path : {jpeg, fifo, dir.path().toStdString(), std::string()})
        EXPECT_TRUE(readTags(path, {"Modality"}).empty()) << path;
}

TEST(HeaderImage, RealFilesAgreeWithDcmdump)
{
    const QString root = qd::test::pydicomTestFiles();
    for (const char* name : {"CT_small.dcm", "MR_small.dcm", "MR_small_bigendian.dcm",
                             "MR_small_implicit.dcm", "MR_small_jp2klossless.dcm", "image_dfl.dcm",
                             "SC_rgb_rle_2frame.dcm", "rtdose.dcm", "JPEG2000.dcm"}) {
        const QString file = root + "/" + name;
        const auto s = readImageHeader(file.toStdString());
        ASSERT_TRUE(s.has_value()) << name;
        EXPECT_EQ(s->seriesUid, dcmdumpValue(file, "0020,000e")) << name;
        EXPECT_EQ(s->images[0].sopInstanceUid, dcmdumpValue(file, "0008,0018")) << name;
        const auto r = qd::test::runProcess("dcmdump", {"+P", "0028,0010", file});
        const QString rows = r.out.section(' ', 2, 2, QString::SectionSkipEmpty);
        EXPECT_EQ(s->rows, rows.toInt()) << name;
        const std::string frames = dcmdumpValue(file, "0028,0008");
        EXPECT_EQ(s->images[0].frames, frames.empty() ? 1 : std::max(1, std::stoi(frames))) << name;
    }
    // A truncated file must not crash the reader, whatever it decides.
    (void)readImageHeader((root + "/MR_truncated.dcm").toStdString());
}

TEST(HeaderReadTags, KeywordsNumbersAndMetaHeader)
{
    QTemporaryDir dir;
    const std::string path = writeImage(dir, "tags", [](DcmDataset& ds) {
        ds.putAndInsertString(DCM_ImageType, "ORIGINAL\\PRIMARY");
        ds.putAndInsertString(DCM_PatientName, "JOS\xC9");
        ds.putAndInsertString(DCM_StudyDescription, "");
    });
    const auto tags = readTags(path, {"Rows", "(0008,0008)", "0010,0010", "StudyDescription",
                                      "TransferSyntaxUID", "EchoTime", "NoSuchKeyword", "(zz,1)"});
    EXPECT_EQ(tags.at("Rows"), "2");
    EXPECT_EQ(tags.at("(0008,0008)"), "ORIGINAL\\PRIMARY");
    EXPECT_EQ(tags.at("0010,0010"), "JOS\xC3\x89");
    EXPECT_EQ(tags.at("TransferSyntaxUID"), UID_LittleEndianExplicitTransferSyntax);
    EXPECT_EQ(tags.count("StudyDescription"), 0u);
    EXPECT_EQ(tags.count("EchoTime"), 0u);
    EXPECT_EQ(tags.size(), 4u);
    EXPECT_TRUE(readTags(dir.filePath("none").toStdString(), {"Rows"}).empty());
}
