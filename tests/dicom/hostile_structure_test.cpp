// Files built to break the toolkit's recursive reader or exhaust memory:
// sequences nested thousands deep and deflated data sets that inflate far
// beyond any real object. Each is refused by every reading path, and a
// folder that holds one still opens its good files.
#include "dicom/calibration/size_calibration.h"
#include "dicom/header/image_header.h"
#include "dicom/header/read_tags.h"
#include "dicom/header/structure_screen.h"
#include "dicom/header/tag_text.h"
#include "dicom/load/load_volume.h"
#include "dicom/preview/thumbnail.h"
#include "dicom/scan/file_scan.h"
#include "tests/dicom/raw_dicom.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;
namespace raw = qd::test::raw;
using namespace qd::dicom;

namespace {

std::string writeBytes(const QTemporaryDir& dir, const std::string& name, const std::string& bytes)
{
    const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// A good image whose request attributes hold `depth` nested sequences.
std::string nestedImage(int depth, bool defined, const std::string& instance = "9")
{
    raw::Image image(4, 4, instance);
    image.set(0x00400275, raw::nestedSequences(depth, defined));
    return image.file();
}

// Raw deflate of `data` on its own, ended by a full flush (or the final
// block): such pieces can be joined, and one compressed megabyte of zeros
// repeated, so a bomb costs milliseconds to build.
std::string deflatePiece(const std::string& data, bool last)
{
    z_stream zs{};
    deflateInit2(&zs, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&zs, static_cast<uLong>(data.size())) + 64, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, last ? Z_FINISH : Z_FULL_FLUSH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// A deflated image with an extra element of `megabytes` MiB of zeros.
std::string deflateBomb(std::uint32_t megabytes)
{
    raw::Image image(4, 4, "7");
    const std::string data = image.dataset();
    // The extra element sits in tag order before PixelData: (0042,0011) OB.
    const std::size_t at = data.find(std::string("\xE0\x7F\x10\x00", 4));
    std::string out =
        raw::metaHeader(raw::kDeflated) +
        deflatePiece(data.substr(0, at) + raw::header(0x0042, 0x0011, "OB", megabytes << 20), false);
    const std::string megabyte = deflatePiece(std::string(std::size_t(1) << 20, '\0'), false);
    for (std::uint32_t i = 0; i < megabytes; ++i)
        out += megabyte;
    return out + deflatePiece(data.substr(at), true);
}

SeriesInfo seriesOf(const std::string& path)
{
    SeriesInfo s;
    s.seriesUid = "1.2.3";
    s.rows = s.columns = 4;
    ImageEntry e;
    e.path = path;
    s.images.push_back(e);
    return s;
}

// Every path that hands a file to the toolkit refuses it without crashing.
void expectRefusedEverywhere(const std::string& path)
{
    EXPECT_FALSE(readImageHeader(path).has_value());
    EXPECT_FALSE(readImageHeaderFromFile(path).has_value());
    EXPECT_TRUE(readTags(path, {"PatientName", "Rows", "(0040,0275)"}).empty());
    EXPECT_TRUE(listFileElements(path).empty());
    std::map<std::string, std::string> names;
    fileTagNames(path, names);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(readPixelCalibration(seriesOf(path).images.front(), "CT").kind,
              unreadableHeaderCalibration().kind);
    EXPECT_TRUE(decodeThumbnail(seriesOf(path), 0, 32).pixels.empty());
    // A series handed to the loader without a scan (rows of the index):
    // its own reader of plain slices refuses the file as well.
    const Volume v = loadVolume(seriesOf(path), {}, nullptr, 1);
    EXPECT_EQ(v.error, "Não foi possível decodificar nenhuma imagem da série");
}

} // namespace

TEST(HostileStructure, DeepNestingIsRefusedByEveryReaderAndCostsOnlyItsFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder: two good slices and two files nested 10,000 deep, one
    // with defined and one with undefined lengths.
    std::vector<std::string> deep;
    for (const bool defined : {true, false}) {
        const std::string path =
            writeBytes(dir, defined ? "deep-defined.dcm" : "deep-undefined.dcm", nestedImage(10000, defined));
        EXPECT_EQ(screenFile(path), Structure::TooDeep);
        SCOPED_TRACE(path);
        expectRefusedEverywhere(path);
        deep.push_back(path);
    }
    for (const char* instance : {"1", "2"}) {
        raw::Image good(4, 4, instance);
        good.write(dir.filePath(QStringLiteral("good-%1.dcm").arg(instance)).toStdString());
    }
    const std::vector<SeriesInfo> series = scanFolder(fs::path(dir.path().toStdString()), {}, 4);
    ASSERT_EQ(series.size(), 1u);
    EXPECT_EQ(series[0].images.size(), 2u);
}

TEST(HostileStructure, SliceReplacedByADeepFileAfterTheScanIsRefusedByTheLoader)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* instance : {"1", "2", "3"}) {
        raw::Image good(4, 4, instance);
        good.write(dir.filePath(QStringLiteral("slice-%1.dcm").arg(instance)).toStdString());
    }
    const std::vector<SeriesInfo> series = scanFolder(fs::path(dir.path().toStdString()), {}, 2);
    ASSERT_EQ(series.size(), 1u);
    ASSERT_EQ(series[0].images.size(), 3u);
    // The middle file is replaced on disc, as a row of the index would still
    // name it; the scan's verdict on the old file must not carry over.
    const std::string middle = series[0].images[1].path;
    for (const bool defined : {true, false}) {
        SCOPED_TRACE(defined);
        fs::remove(middle);
        writeBytes(dir, fs::path(middle).filename().string(), nestedImage(10000, defined, "2"));
        const Volume v = loadVolume(series[0], {}, nullptr, 2);
        ASSERT_TRUE(v.error.empty()) << v.error;
        EXPECT_EQ(v.failedSlices, std::vector<std::uint64_t>{1});
    }
}

TEST(HostileStructure, NestingUpToTheLimitStillReads)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const bool defined : {true, false}) {
        const std::string ok = writeBytes(dir, "ok.dcm", nestedImage(kMaxSequenceDepth - 1, defined));
        EXPECT_EQ(screenFile(ok), Structure::Sound);
        EXPECT_TRUE(readImageHeader(ok).has_value());
        EXPECT_EQ(readTags(ok, {"PatientName"}).at("PatientName"), "Raw^Fixture");
        const std::string over = writeBytes(dir, "over.dcm", nestedImage(kMaxSequenceDepth + 1, defined));
        EXPECT_EQ(screenFile(over), Structure::TooDeep);
        EXPECT_FALSE(readImageHeader(over).has_value());
    }
}

TEST(HostileStructure, DeflateBombIsRefusedAndRealDeflatedFilesRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Inflates to 300 MiB: past the cap, and cheap to build.
    const std::string bomb = writeBytes(dir, "bomb.dcm", deflateBomb(300));
    EXPECT_LT(fs::file_size(bomb), std::uintmax_t(1) << 20);
    EXPECT_EQ(screenFile(bomb), Structure::InflatesTooFar);
    expectRefusedEverywhere(bomb);

    // An element that declares 1.75 GiB and a stream that holds a few bytes.
    raw::Image liar(4, 4, "8");
    liar.set(0x00420011, raw::header(0x0042, 0x0011, "OB", 0x70000000u));
    const std::string lie = writeBytes(dir, "liar.dcm", liar.file(raw::kDeflated));
    EXPECT_EQ(screenFile(lie), Structure::InflatesTooFar);
    EXPECT_FALSE(readImageHeader(lie).has_value());

    // A plain deflated image, and one nested too deep inside the deflate stream.
    raw::Image plain(4, 4, "6");
    const std::string ok = writeBytes(dir, "deflated.dcm", plain.file(raw::kDeflated));
    EXPECT_EQ(screenFile(ok), Structure::Sound);
    EXPECT_TRUE(readImageHeader(ok).has_value());
    EXPECT_EQ(readTags(ok, {"PatientName"}).at("PatientName"), "Raw^Fixture");
    raw::Image deep(4, 4, "5");
    deep.set(0x00400275, raw::nestedSequences(500, false));
    const std::string deepDeflated = writeBytes(dir, "deep-deflated.dcm", deep.file(raw::kDeflated));
    EXPECT_EQ(screenFile(deepDeflated), Structure::TooDeep);
}

TEST(HostileStructure, SpecialFilesNeverReachTheToolkit)
{
    // A named pipe without a writer: any reader that opens it blocking
    // would wait for ever.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string fifo = dir.filePath(QStringLiteral("pipe.dcm")).toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(screenFile(fifo), Structure::NotRegular);
    expectRefusedEverywhere(fifo);
}
