// Pixel descriptions that contradict the pixel data: frame counts the data
// cannot hold, bit depths over data of another depth, rescales that are no
// numbers and overlays stored outside their cells.
#include "dicom/header/image_header.h"
#include "dicom/load/load_volume.h"
#include "dicom/preview/thumbnail.h"
#include "dicom/scan/file_scan.h"
#include "tests/dicom/raw_dicom.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace raw = qd::test::raw;
using namespace qd::dicom;

namespace {

std::string pathIn(const QTemporaryDir& dir, const std::string& name)
{
    return dir.filePath(QString::fromStdString(name)).toStdString();
}

std::string words(std::initializer_list<int> values)
{
    std::string out;
    for (const int v : values)
        raw::put16(out, static_cast<std::uint16_t>(v));
    return out;
}

std::string wordsOf(int count, int value)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        raw::put16(out, static_cast<std::uint16_t>(value + i));
    return out;
}

int sliceCount(const Volume& v)
{
    int dims[3] = {0, 0, 0};
    if (v.image)
        v.image->GetDimensions(dims);
    return dims[2];
}

} // namespace

TEST(HostilePixels, DeclaredFramesAreHeldToWhatThePixelDataHold)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case
    {
        const char* name;
        const char* declared;
        int framesWritten; // of 4 × 4 × 16 bits
        int expected;
    };
    const Case cases[] = {
        {"billion", "1000000000", 1, 1},
        {"hundred-million", "100000000", 3, 3},
        {"honest", "3", 3, 3},
        {"short", "5", 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        raw::Image image(4, 4, "1");
        image.set(0x00280008, raw::element(0x0028, 0x0008, "IS", c.declared));
        image.set(0x7FE00010, raw::element(0x7FE0, 0x0010, "OW", wordsOf(16 * c.framesWritten, 100)));
        const std::string path = pathIn(dir, std::string(c.name) + ".dcm");
        image.write(path);
        for (const auto& header : {readImageHeader(path), readImageHeaderFromFile(path)}) {
            ASSERT_TRUE(header.has_value());
            EXPECT_EQ(header->images.front().frames, c.expected);
        }
    }

    // Encapsulated pixel data: one fragment holds one frame at most.
    raw::Image rle(4, 4, "2");
    rle.set(0x00280008, raw::element(0x0028, 0x0008, "IS", "100000000"));
    rle.set(0x7FE00010, raw::header(0x7FE0, 0x0010, "OB", 0xFFFFFFFFu) + raw::itemHeader(0) +
                            raw::itemHeader(8) + std::string(8, '\0') + raw::delimiter(0xE0DD));
    const std::string rlePath = pathIn(dir, "rle.dcm");
    rle.write(rlePath, "1.2.840.10008.1.2.5");
    const auto header = readImageHeader(rlePath);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->images.front().frames, 1);
}

TEST(HostilePixels, LoaderChecksStoredFrameCountsAgainstTheFile)
{
    // A series as the study database may hold it from before the scan
    // checked frame counts: one frame in the file, 10^8 declared.
    QTemporaryDir dir;
    raw::Image image(4, 4, "1");
    image.set(0x00280008, raw::element(0x0028, 0x0008, "IS", "100000000"));
    const std::string path = pathIn(dir, "one.dcm");
    image.write(path);
    SeriesInfo stored = *readImageHeader(path);
    stored.images.front().frames = 100000000;
    const Volume v = loadVolume(stored, {}, nullptr, 1);
    EXPECT_TRUE(v.error.empty()) << v.error;
    EXPECT_EQ(sliceCount(v), 1);
    EXPECT_TRUE(v.warning.empty()) << v.warning;
}

TEST(HostilePixels, ImpossibleDescriptionsFailTheirSliceWithTheMessage)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<std::uint32_t, std::string>> changes;
    };
    const Case cases[] = {
        {"32 bits over 16-bit data", {{0x00280100, raw::us(0x0028, 0x0100, 32)}}},
        {"64 bits over 16-bit data", {{0x00280100, raw::us(0x0028, 0x0100, 64)}}},
        {"stored above allocated",
         {{0x00280101, raw::us(0x0028, 0x0101, 20)}, {0x00280102, raw::us(0x0028, 0x0102, 19)}}},
        {"slope not a number",
         {{0x00281052, raw::element(0x0028, 0x1052, "DS", "0")},
          {0x00281053, raw::element(0x0028, 0x1053, "DS", "abc")}}},
        {"slope NaN",
         {{0x00281052, raw::element(0x0028, 0x1052, "DS", "0")},
          {0x00281053, raw::element(0x0028, 0x1053, "DS", "NaN")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        raw::Image good(4, 4, "1");
        good.write(pathIn(dir, "1.dcm"));
        raw::Image bad(4, 4, "2");
        for (const auto& [tag, bytes] : c.changes)
            bad.set(tag, bytes);
        const std::string badPath = pathIn(dir, "2.dcm");
        bad.write(badPath);

        const std::vector<SeriesInfo> series = scanFolder(dir.path().toStdString(), {}, 1);
        ASSERT_EQ(series.size(), 1u);
        ASSERT_EQ(series[0].images.size(), 2u);
        const Volume v = loadVolume(series[0], {}, nullptr, 1);
        ASSERT_TRUE(v.error.empty()) << v.error;
        EXPECT_EQ(v.failedSlices, std::vector<std::uint64_t>{1});
        EXPECT_EQ(v.warning,
                  "Não foi possível decodificar 1 de 2 imagens da série; essas fatias aparecem vazias.");
        EXPECT_TRUE(decodeThumbnail(series[0], 1, 16).empty());
        EXPECT_FALSE(decodeThumbnail(series[0], 0, 16).empty());
    }
}

TEST(HostilePixels, OverlayOutsideThePixelCellIsIgnored)
{
    QTemporaryDir dir;
    auto overlayImage = [&](const char* name, std::uint16_t bitPosition) {
        raw::Image image(4, 4, "1");
        // Bits 14 and 15 set in the right half, above the 12 stored bits: an
        // overlay there when a plane reads either (the toolkit takes an
        // impossible bit position for bit 15).
        std::string pixels;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                raw::put16(pixels, static_cast<std::uint16_t>(100 + (c >= 2 ? 0xC000 : 0)));
        image.set(0x7FE00010, raw::element(0x7FE0, 0x0010, "OW", pixels));
        image.set(0x60000010, raw::us(0x6000, 0x0010, 4));
        image.set(0x60000011, raw::us(0x6000, 0x0011, 4));
        image.set(0x60000040, raw::element(0x6000, 0x0040, "CS", "G"));
        image.set(0x60000050, raw::element(0x6000, 0x0050, "SS", words({1, 1})));
        image.set(0x60000100, raw::us(0x6000, 0x0100, 16));
        image.set(0x60000102, raw::us(0x6000, 0x0102, bitPosition));
        const std::string path = pathIn(dir, name);
        image.write(path);
        return path;
    };
    const auto marks = [](const Volume& v) {
        int count = 0;
        if (v.overlayMask)
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                    count += *static_cast<const std::uint8_t*>(v.overlayMask->GetScalarPointer(i, j, 0)) != 0;
        return count;
    };

    const Volume inside = loadVolume(*readImageHeader(overlayImage("inside.dcm", 14)), {}, nullptr, 1);
    ASSERT_TRUE(inside.error.empty()) << inside.error;
    EXPECT_EQ(marks(inside), 8);

    const Volume outside = loadVolume(*readImageHeader(overlayImage("outside.dcm", 40)), {}, nullptr, 1);
    ASSERT_TRUE(outside.error.empty()) << outside.error;
    EXPECT_EQ(marks(outside), 0);
}
