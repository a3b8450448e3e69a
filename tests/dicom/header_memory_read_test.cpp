// Header reading in one read (the walk to PixelData, then the toolkit on the
// bytes in memory) against the toolkit's own file reading: every record
// field must agree on real, generated and crafted files.
#include "dicom/header/image_header.h"
#include "dicom/header/raw_elements.h"
#include "tests/support/test_env.h"
#include "tools/samplegen/sample_generator.h"

#include <QTemporaryDir>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dctk.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace qd::dicom;
namespace fs = std::filesystem;
namespace sg = qd::tools::samplegen;

namespace {

std::string number(double v)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// Every field of the record as text, so that a difference names itself.
std::string dump(const std::optional<SeriesInfo>& record)
{
    if (!record)
        return "(none)";
    const SeriesInfo& s = *record;
    std::ostringstream out;
    out << s.seriesUid << '|' << s.studyUid << '|' << s.patientName << '|' << s.patientId << '|'
        << s.birthDate << '|' << s.sex << '|' << s.studyDate << '|' << s.studyTime << '|'
        << s.studyDescription << '|' << s.accessionNumber << '|' << s.priority << '|' << s.patientLocation
        << '|' << s.requestDateTime << '|' << s.modality << '|' << s.description << '|'
        << s.frameOfReferenceUid << '|' << s.imageType << '|' << s.seriesNumber << '|' << s.rows << '|'
        << s.columns << '|' << number(s.rowSpacing) << '|' << number(s.columnSpacing) << '|'
        << number(s.sliceThickness) << '|' << number(s.spacingBetweenSlices) << '|' << number(s.windowCenter)
        << '|' << number(s.windowWidth) << '|' << s.acquisitionNumber << '|' << number(s.acquisitionTime);
    for (const ImageEntry& e : s.images) {
        out << "\n  " << e.path << '|' << e.sopInstanceUid << '|' << e.hasPosition << '|' << e.instanceNumber
            << '|' << e.frames << '|' << number(e.temporalPosition) << '|' << number(e.bValue) << '|'
            << e.acquisitionKey << '|' << e.keepTogether << '|' << e.viewLabel << '|' << e.patientOrientation
            << '|' << static_cast<int>(e.laterality);
        for (double v : e.position)
            out << '|' << number(v);
        for (double v : e.orientation)
            out << '|' << number(v);
    }
    return out.str();
}

void expectSameRecord(const std::string& path)
{
    EXPECT_EQ(dump(readImageHeader(path)), dump(readImageHeaderFromFile(path))) << path;
}

// The walker's verdict on one file.
raw::Parse walk(const std::string& path, bool& pixelData, std::uint64_t* pixelEndOut = nullptr)
{
    raw::FileBytes bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return raw::Parse::Failed;
    bytes.fileSize = fs::file_size(path);
    std::size_t end = 0;
    std::uint64_t pixelEnd = 0;
    const bool read = raw::readPrefix(fd, bytes, raw::kFirstRead);
    ::close(fd);
    const raw::Parse verdict =
        read ? raw::findPixelData(bytes, end, pixelData, pixelEnd) : raw::Parse::Failed;
    if (pixelEndOut != nullptr)
        *pixelEndOut = pixelEnd;
    return verdict;
}

TEST(HeaderMemoryRead, PydicomFilesGiveTheSameRecords)
{
    int walked = 0;
    for (const auto& item : fs::recursive_directory_iterator(qd::test::pydicomTestFiles().toStdString())) {
        if (!item.is_regular_file())
            continue;
        const std::string path = item.path().string();
        expectSameRecord(path);
        bool pixelData = false;
        if (walk(path, pixelData) == raw::Parse::Ok)
            ++walked;
    }
    // Most of the set takes the one-read way; the rest is read as before.
    EXPECT_GT(walked, 60);
    bool pixelData = false;
    for (const char* name : {"CT_small.dcm", "MR_small_bigendian.dcm", "MR_small_implicit.dcm"}) {
        EXPECT_EQ(walk(qd::test::pydicomTestFiles().toStdString() + "/" + name, pixelData), raw::Parse::Ok)
            << name;
        EXPECT_TRUE(pixelData) << name;
    }
}

TEST(HeaderMemoryRead, GeneratedStudiesGiveTheSameRecords)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    std::vector<fs::path> files;
    for (const auto encoding : {sg::Encoding::Uncompressed, sg::Encoding::Jpeg2000Lossless,
                                sg::Encoding::JpegLsLossless, sg::Encoding::RleLossless}) {
        sg::CtOptions o;
        o.columns = 32;
        o.rows = 24;
        o.slices = 2;
        o.encoding = encoding;
        o.plane = sg::Plane::Tilt;
        const auto r = sg::writeCt(o, root / ("ct" + std::string(sg::encodingName(encoding))));
        ASSERT_TRUE(r.error.empty()) << r.error;
        files.insert(files.end(), r.files.begin(), r.files.end());
    }
    sg::CtOptions enhanced;
    enhanced.columns = 16;
    enhanced.rows = 16;
    enhanced.slices = 3;
    const auto e = sg::writeEnhancedCt(enhanced, root / "enhanced.dcm");
    ASSERT_TRUE(e.error.empty()) << e.error;
    files.insert(files.end(), e.files.begin(), e.files.end());
    sg::MrOptions mr;
    mr.columns = 16;
    mr.rows = 16;
    mr.slices = 2;
    const auto m = sg::writeMr(mr, root / "mr");
    ASSERT_TRUE(m.error.empty()) << m.error;
    files.insert(files.end(), m.files.begin(), m.files.end());
    sg::ScOptions sc;
    sc.columns = 16;
    sc.rows = 16;
    const auto c = sg::writeSecondaryCapture(sc, root / "sc.dcm");
    ASSERT_TRUE(c.error.empty()) << c.error;
    files.insert(files.end(), c.files.begin(), c.files.end());

    for (const fs::path& file : files) {
        expectSameRecord(file.string());
        EXPECT_TRUE(readImageHeader(file.string()).has_value()) << file;
    }
    // The uncompressed CT takes the one-read way: its pixel data ends the file.
    for (const auto& item : fs::directory_iterator(root / "ctuncompressed")) {
        bool pixelData = false;
        std::uint64_t pixelEnd = 0;
        EXPECT_EQ(walk(item.path().string(), pixelData, &pixelEnd), raw::Parse::Ok) << item.path();
        EXPECT_TRUE(pixelData);
        EXPECT_EQ(pixelEnd, fs::file_size(item.path()));
    }
}

using Filler = std::function<void(DcmDataset&)>;

std::string writeCrafted(const QTemporaryDir& dir, const std::string& name, const Filler& fill,
                         E_TransferSyntax syntax = EXS_LittleEndianExplicit, bool pixels = true,
                         E_FileWriteMode mode = EWM_fileformat)
{
    DcmFileFormat file;
    DcmDataset& ds = *file.getDataset();
    ds.putAndInsertString(DCM_SOPClassUID, UID_CTImageStorage);
    ds.putAndInsertString(DCM_SOPInstanceUID,
                          ("1.2.826.0.1.3680043.2.1143.9." + std::to_string(name.size())).c_str());
    ds.putAndInsertString(DCM_StudyInstanceUID, "1.2.826.0.1.3680043.2.1143.9.1");
    ds.putAndInsertString(DCM_SeriesInstanceUID, "1.2.826.0.1.3680043.2.1143.9.2");
    ds.putAndInsertString(DCM_Modality, "CT");
    ds.putAndInsertString(DCM_ImagePositionPatient, "-10.5\\20\\30.25");
    ds.putAndInsertString(DCM_ImageOrientationPatient, "1\\0\\0\\0\\1\\0");
    ds.putAndInsertString(DCM_PixelSpacing, "0.5\\0.75");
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
    if (pixels) {
        const Uint16 data[4] = {1, 2, 3, 4};
        ds.putAndInsertUint16Array(DCM_PixelData, data, 4);
    }
    const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
    EXPECT_TRUE(
        file.saveFile(path.c_str(), syntax, EET_UndefinedLength, EGL_recalcGL, EPD_noChange, 0, 0, mode)
            .good())
        << name;
    return path;
}

TEST(HeaderMemoryRead, CraftedLayoutsGiveTheSameRecords)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Filler nested = [](DcmDataset& ds) {
        DcmItem* item = nullptr;
        ds.findOrCreateSequenceItem(DCM_SharedFunctionalGroupsSequence, item, -2);
        DcmItem* measures = nullptr;
        if (item != nullptr && item->findOrCreateSequenceItem(DCM_PixelMeasuresSequence, measures, -2).good())
            measures->putAndInsertString(DCM_PixelSpacing, "0.3\\0.3");
        ds.putAndInsertString(DCM_SeriesDescription, "Sequência aninhada");
    };
    const Filler longHeader = [](DcmDataset& ds) {
        // A private value longer than the first read and than 4096 bytes.
        ds.putAndInsertString(DcmTag(0x0029, 0x0010, EVR_LO), "ORVANE TESTE");
        const std::string blob(40000, 'x');
        ds.putAndInsertUint8Array(DcmTag(0x0029, 0x1010, EVR_OB), reinterpret_cast<const Uint8*>(blob.data()),
                                  blob.size());
        ds.putAndInsertString(DCM_SeriesDescription, "cabeçalho longo");
    };
    const Filler afterPixels = [](DcmDataset& ds) {
        const Uint8 pad[4] = {0, 0, 0, 0};
        ds.putAndInsertUint8Array(DcmTag(0xFFFC, 0xFFFC, EVR_OB), pad, 4);
    };
    const std::vector<std::string> paths = {
        writeCrafted(dir, "plain.dcm", nullptr),
        writeCrafted(dir, "nested_undefined.dcm", nested),
        writeCrafted(dir, "nested_implicit.dcm", nested, EXS_LittleEndianImplicit),
        writeCrafted(dir, "nested_big.dcm", nested, EXS_BigEndianExplicit),
        writeCrafted(dir, "long_header.dcm", longHeader),
        writeCrafted(dir, "after_pixels.dcm", afterPixels),
        writeCrafted(dir, "no_pixels.dcm", nested, EXS_LittleEndianExplicit, false),
        writeCrafted(dir, "no_meta.dcm", nested, EXS_LittleEndianImplicit, true, EWM_dataset),
        writeCrafted(dir, "deflated.dcm", nested, EXS_DeflatedLittleEndianExplicit),
    };
    for (const std::string& path : paths)
        expectSameRecord(path);
    EXPECT_FALSE(readImageHeader(dir.filePath("no_pixels.dcm").toStdString()).has_value());
    EXPECT_TRUE(readImageHeader(dir.filePath("long_header.dcm").toStdString()).has_value());

    // A file cut inside its header, and one cut inside the pixel data.
    for (const char* name : {"nested_undefined.dcm", "long_header.dcm"}) {
        const fs::path source = dir.filePath(name).toStdString();
        for (const std::uintmax_t keep : {std::uintmax_t(300), fs::file_size(source) - 3}) {
            const fs::path cut = source.string() + ".cut" + std::to_string(keep);
            fs::copy_file(source, cut);
            fs::resize_file(cut, keep);
            expectSameRecord(cut.string());
        }
    }
}

} // namespace
