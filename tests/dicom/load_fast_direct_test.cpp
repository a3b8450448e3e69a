// The direct slice reader against the toolkit's decoding, voxel by voxel: the
// generator's CT, pydicom's uncompressed files and crafted edge cases; and the
// files it must leave to the toolkit or fail.
#include "dicom/header/read_tags.h"
#include "dicom/load/direct_slice.h"
#include "dicom/load/slice_decode.h"
#include "tests/support/test_env.h"
#include "tools/samplegen/sample_generator.h"

#include <QTemporaryDir>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcitem.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <gtest/gtest.h>
#include <vtkType.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace qd::dicom;
namespace fs = std::filesystem;
namespace sg = qd::tools::samplegen;

namespace {

std::size_t voxelBytes(std::int32_t type)
{
    return type == VTK_SHORT || type == VTK_UNSIGNED_SHORT ? 2 : 4;
}

// A slice buffer pre-filled with a pattern, so that voxels left unwritten
// show up as differences.
std::vector<std::uint8_t> patternSlice(std::int32_t type, int width, int height)
{
    return std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * voxelBytes(type), 0xA5);
}

struct Decoded
{
    bool ok = false;
    std::vector<std::uint8_t> voxels;
};

// The slice as the toolkit's decoding (DicomImage) writes it.
Decoded throughToolkit(const std::string& path, std::int32_t type, int width, int height)
{
    ImageEntry entry;
    entry.path = path;
    entry.frames = 1;
    std::vector<WorkEntry> work{{&entry, 0}};
    VoxelPlan plan;
    plan.voxelType = type;
    Decoded d;
    d.voxels = patternSlice(type, width, height);
    std::atomic<std::uint64_t> failures{0}, done{0};
    std::atomic<bool> needsFloat{false};
    SliceDecodeContext c;
    c.entries = &work;
    c.plan = &plan;
    c.voxels = d.voxels.data();
    c.sliceVoxels = static_cast<std::size_t>(width) * height;
    c.width = width;
    c.height = height;
    c.failures = &failures;
    c.done = &done;
    c.needsFloat = &needsFloat;
    c.firstIndex = UINT64_MAX;
    c.directRead = false;
    decodeSlice(c, 0);
    d.ok = failures.load() == 0;
    return d;
}

DirectRead direct(const std::string& path, std::int32_t type, int width, int height,
                  std::vector<std::uint8_t>& voxels)
{
    voxels = patternSlice(type, width, height);
    return readUncompressedSlice(path, type, voxels.data(), width, height);
}

int tagNumber(const std::string& path, const char* name)
{
    const auto tags = readTags(path, {name});
    const auto it = tags.find(name);
    return it == tags.end() ? 0 : std::atoi(it->second.c_str());
}

const std::int32_t kTypes[] = {VTK_SHORT, VTK_UNSIGNED_SHORT, VTK_FLOAT};

// Every voxel type, at the image's own size and in a larger slice (centred
// with the minimum around it): the direct reader must write what the
// toolkit writes. Returns false (with a test failure) when it declined.
bool matchesToolkit(const std::string& path)
{
    const int cols = tagNumber(path, "Columns");
    const int rows = tagNumber(path, "Rows");
    for (const std::int32_t type : kTypes) {
        for (const auto& [w, h] : {std::pair{cols, rows}, std::pair{cols + 7, rows + 2}}) {
            std::vector<std::uint8_t> mine;
            const DirectRead r = direct(path, type, w, h, mine);
            if (r != DirectRead::Written) {
                ADD_FAILURE() << path << ": not read directly (" << static_cast<int>(r) << ")";
                return false;
            }
            const Decoded ref = throughToolkit(path, type, w, h);
            EXPECT_TRUE(ref.ok) << path;
            EXPECT_TRUE(mine == ref.voxels) << path << " type " << type << " slice " << w << "x" << h;
        }
    }
    return true;
}

TEST(LoadFastDirect, GeneratorCtMatchesTheToolkit)
{
    struct Case
    {
        const char* name;
        int columns;
        int rows;
        bool signedPixels;
    };
    const Case cases[] = {{"unsigned 12-bit", 512, 512, false},
                          {"signed 16-bit", 512, 512, true},
                          {"odd size", 37, 23, false},
                          {"odd size signed", 41, 19, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        sg::CtOptions o;
        o.columns = c.columns;
        o.rows = c.rows;
        o.slices = 3;
        o.signedPixels = c.signedPixels;
        o.noiseHu = 20;
        const auto written = sg::writeCt(o, dir.path().toStdString());
        ASSERT_TRUE(written.error.empty()) << written.error;
        for (const fs::path& file : written.files)
            matchesToolkit(file.string());
    }
}

TEST(LoadFastDirect, PydicomUncompressedFilesMatchTheToolkit)
{
    const std::string root = qd::test::pydicomTestFiles().toStdString();
    std::set<std::string> handled;
    for (const auto& item : fs::directory_iterator(root)) {
        if (!item.is_regular_file())
            continue;
        const std::string path = item.path().string();
        const int cols = tagNumber(path, "Columns");
        const int rows = tagNumber(path, "Rows");
        if (cols < 1 || rows < 1 || cols > 4096 || rows > 4096)
            continue;
        std::vector<std::uint8_t> mine;
        const DirectRead r = direct(path, VTK_FLOAT, cols, rows, mine);
        if (r == DirectRead::NotHandled)
            continue;
        if (r == DirectRead::Failed) {
            // Whatever the reader refuses, the toolkit must not have made a picture of either.
            EXPECT_FALSE(throughToolkit(path, VTK_FLOAT, cols, rows).ok) << path;
            continue;
        }
        if (matchesToolkit(path))
            handled.insert(item.path().filename().string());
    }
    // The little-endian, implicit and big-endian variants all take the direct way.
    for (const char* name :
         {"CT_small.dcm", "MR_small.dcm", "MR_small_implicit.dcm", "MR_small_bigendian.dcm"})
        EXPECT_TRUE(handled.count(name)) << name;
}

// A small crafted image file.
struct Craft
{
    std::string photometric = "MONOCHROME2";
    Uint16 rows = 3;
    Uint16 columns = 13; // wider than one vector of words, with a tail
    Uint16 bitsAllocated = 16;
    Uint16 bitsStored = 12;
    Uint16 highBit = 11;
    Uint16 pixelRepresentation = 0;
    std::vector<Uint16> words;    // 16-bit pixels, repeated to fill the image
    std::vector<Uint8> bytes;     // 8-bit pixels, likewise
    std::string slope, intercept; // absent when empty
    std::string sopClass = UID_CTImageStorage;
    E_TransferSyntax syntax = EXS_LittleEndianExplicit;
    std::function<void(DcmDataset&)> extra;
    bool fillTo = true; // repeat the pattern over Rows × Columns
};

std::string writeCraft(const QTemporaryDir& dir, const std::string& name, const Craft& c)
{
    DcmFileFormat file;
    DcmDataset& ds = *file.getDataset();
    ds.putAndInsertString(DCM_SOPClassUID, c.sopClass.c_str());
    ds.putAndInsertString(DCM_SOPInstanceUID, "1.2.826.0.1.3680043.2.1143.777.1");
    ds.putAndInsertString(DCM_SeriesInstanceUID, "1.2.826.0.1.3680043.2.1143.777.2");
    ds.putAndInsertString(DCM_Modality, "CT");
    ds.putAndInsertUint16(DCM_SamplesPerPixel, 1);
    ds.putAndInsertString(DCM_PhotometricInterpretation, c.photometric.c_str());
    ds.putAndInsertUint16(DCM_Rows, c.rows);
    ds.putAndInsertUint16(DCM_Columns, c.columns);
    ds.putAndInsertUint16(DCM_BitsAllocated, c.bitsAllocated);
    ds.putAndInsertUint16(DCM_BitsStored, c.bitsStored);
    ds.putAndInsertUint16(DCM_HighBit, c.highBit);
    ds.putAndInsertUint16(DCM_PixelRepresentation, c.pixelRepresentation);
    if (!c.slope.empty())
        ds.putAndInsertString(DCM_RescaleSlope, c.slope.c_str());
    if (!c.intercept.empty())
        ds.putAndInsertString(DCM_RescaleIntercept, c.intercept.c_str());
    // A pattern shorter than the image is repeated; fillTo 0 keeps it as it is.
    auto filled = [&](auto values) {
        const std::size_t want = c.fillTo ? static_cast<std::size_t>(c.rows) * c.columns : values.size();
        decltype(values) out;
        for (std::size_t i = 0; i < want && !values.empty(); ++i)
            out.push_back(values[i % values.size()]);
        return out;
    };
    if (c.bitsAllocated == 8) {
        const auto bytes = filled(c.bytes);
        ds.putAndInsertUint8Array(DCM_PixelData, bytes.data(), bytes.size());
    } else {
        const auto words = filled(c.words);
        ds.putAndInsertUint16Array(DCM_PixelData, words.data(), words.size());
    }
    if (c.extra)
        c.extra(ds);
    const std::string path = (fs::path(dir.path().toStdString()) / name).string();
    EXPECT_TRUE(file.saveFile(path.c_str(), c.syntax).good()) << name;
    return path;
}

// Words with bits above BitsStored set, extreme and ordinary values.
std::vector<Uint16> noisyWords()
{
    return {0xF123, 0x0FFF, 0x8000, 0x0800, 0x07FF, 0xFFFF, 0x1000, 0x0001, 0xA5A5, 0x5A5A, 0x0000, 0x7FFF};
}

TEST(LoadFastDirect, CraftedFilesMatchTheToolkit)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<std::pair<std::string, Craft>> cases;
    auto add = [&](const std::string& name, const std::function<void(Craft&)>& edit) {
        Craft c;
        c.words = noisyWords();
        edit(c);
        cases.emplace_back(name, c);
    };
    add("stored12_garbage_high_bits", [](Craft&) {});
    add("signed12_garbage_high_bits", [](Craft& c) { c.pixelRepresentation = 1; });
    add("signed16_rescaled", [](Craft& c) {
        c.bitsStored = 16;
        c.highBit = 15;
        c.pixelRepresentation = 1;
        c.slope = "1";
        c.intercept = "-1024";
    });
    add("unsigned16_saturates", [](Craft& c) {
        c.bitsStored = 16;
        c.highBit = 15;
    });
    add("slope2_saturates", [](Craft& c) {
        c.slope = "2";
        c.intercept = "-100.0";
    });
    add("negative_slope", [](Craft& c) {
        c.slope = "-1 ";
        c.intercept = "+7";
    });
    add("monochrome1", [](Craft& c) { c.photometric = "MONOCHROME1"; });
    add("pixel_padding", [](Craft& c) {
        c.extra = [](DcmDataset& ds) { ds.putAndInsertUint16(DCM_PixelPaddingValue, 0x0FFF); };
    });
    add("implicit", [](Craft& c) {
        c.pixelRepresentation = 1;
        c.syntax = EXS_LittleEndianImplicit;
    });
    add("big_endian", [](Craft& c) {
        c.pixelRepresentation = 1;
        c.syntax = EXS_BigEndianExplicit;
        c.slope = "1";
        c.intercept = "-1024";
    });
    add("unsigned8", [](Craft& c) {
        c.bitsAllocated = 8;
        c.bitsStored = 8;
        c.highBit = 7;
        c.bytes = {0, 1, 127, 128, 200, 255, 3, 4, 5, 6, 7, 8};
    });
    add("signed8_stored6", [](Craft& c) {
        c.bitsAllocated = 8;
        c.bitsStored = 6;
        c.highBit = 5;
        c.pixelRepresentation = 1;
        c.bytes = {0, 1, 0x1F, 0x20, 0xE0, 0xFF, 0x3F, 0x40, 5, 6, 7, 8};
    });
    add("sequence_before_pixels", [](Craft& c) {
        c.extra = [](DcmDataset& ds) {
            DcmItem* item = nullptr;
            ds.findOrCreateSequenceItem(DCM_ReferencedImageSequence, item, -2);
            if (item != nullptr)
                item->putAndInsertString(DCM_ReferencedSOPInstanceUID, "1.2.3");
        };
    });
    for (const auto& [name, craft] : cases) {
        SCOPED_TRACE(name);
        matchesToolkit(writeCraft(dir, name + ".dcm", craft));
    }
}

TEST(LoadFastDirect, FilesTheToolkitMustDecodeAreLeftToIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<std::pair<std::string, Craft>> cases;
    auto add = [&](const std::string& name, const std::function<void(Craft&)>& edit) {
        Craft c;
        c.words = noisyWords();
        edit(c);
        cases.emplace_back(name, c);
    };
    add("fractional_slope", [](Craft& c) {
        c.slope = "0.5";
        c.intercept = "0";
    });
    add("slope_without_intercept", [](Craft& c) { c.slope = "2"; });
    add("high_bit_not_top", [](Craft& c) { c.highBit = 15; });
    add("overlay_group", [](Craft& c) {
        c.extra = [](DcmDataset& ds) {
            ds.putAndInsertUint16(DcmTagKey(0x6000, 0x0010), 3);
            ds.putAndInsertUint16(DcmTagKey(0x6000, 0x0011), 4);
            ds.putAndInsertUint16(DcmTagKey(0x6000, 0x0100), 1);
            ds.putAndInsertUint16(DcmTagKey(0x6000, 0x0102), 15);
        };
    });
    add("modality_lut", [](Craft& c) {
        c.extra = [](DcmDataset& ds) {
            DcmItem* item = nullptr;
            ds.findOrCreateSequenceItem(DCM_ModalityLUTSequence, item, -2);
        };
    });
    add("xray_angiography", [](Craft& c) {
        c.sopClass = UID_XRayAngiographicImageStorage;
        c.slope = "2";
        c.intercept = "0";
    });
    add("two_frames",
        [](Craft& c) { c.extra = [](DcmDataset& ds) { ds.putAndInsertString(DCM_NumberOfFrames, "2"); }; });
    add("deflated", [](Craft& c) { c.syntax = EXS_DeflatedLittleEndianExplicit; });
    add("rgb", [](Craft& c) { c.photometric = "RGB"; });
    for (const auto& [name, craft] : cases) {
        std::vector<std::uint8_t> mine;
        const std::string path = writeCraft(dir, name + ".dcm", craft);
        EXPECT_EQ(direct(path, VTK_FLOAT, craft.columns, craft.rows, mine), DirectRead::NotHandled) << name;
        EXPECT_TRUE(mine == patternSlice(VTK_FLOAT, craft.columns, craft.rows))
            << name << ": wrote to the slice";
    }
}

TEST(LoadFastDirect, ShortOrMissingPixelDataFailsTheSliceWithoutReadingPastIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Craft c;
    c.words = noisyWords();

    // The pixel element is complete but holds fewer words than Rows × Columns.
    Craft shortData = c;
    shortData.fillTo = false;
    shortData.words.resize(7);
    const std::string shortPath = writeCraft(dir, "short.dcm", shortData);

    // The file ends inside the pixel data.
    const std::string cutPath = writeCraft(dir, "cut.dcm", c);
    fs::resize_file(cutPath, fs::file_size(cutPath) - 6);

    // The image is larger than the slice.
    const std::string largePath = writeCraft(dir, "large.dcm", c);

    const int w = c.columns, h = c.rows;
    std::vector<std::uint8_t> mine;
    for (const std::int32_t type : kTypes) {
        EXPECT_EQ(direct(shortPath, type, w, h, mine), DirectRead::Failed);
        EXPECT_EQ(direct(cutPath, type, w, h, mine), DirectRead::Failed);
        EXPECT_EQ(direct(largePath, type, w - 1, h, mine), DirectRead::Failed);
        EXPECT_EQ(direct(largePath, type, w, h - 1, mine), DirectRead::Failed);
        EXPECT_EQ(direct((fs::path(dir.path().toStdString()) / "missing.dcm").string(), type, w, h, mine),
                  DirectRead::Failed);
    }

    // Through the slice decoder the failure is counted and the slice marked.
    ImageEntry entry;
    entry.path = shortPath;
    std::vector<WorkEntry> work{{&entry, 0}};
    VoxelPlan plan;
    plan.voxelType = VTK_SHORT;
    std::vector<std::int16_t> voxels(static_cast<std::size_t>(w) * h, 0);
    std::atomic<std::uint64_t> failures{0}, done{0};
    std::vector<std::atomic<std::uint8_t>> outcomes(1);
    SliceDecodeContext context;
    context.entries = &work;
    context.plan = &plan;
    context.voxels = voxels.data();
    context.sliceVoxels = voxels.size();
    context.width = w;
    context.height = h;
    context.failures = &failures;
    context.done = &done;
    context.outcomes = &outcomes;
    context.firstIndex = UINT64_MAX;
    decodeSlice(context, 0);
    EXPECT_EQ(failures.load(), 1u);
    EXPECT_EQ(done.load(), 1u);
    EXPECT_EQ(outcomes[0].load(), SliceFailed);
}

TEST(LoadFastDirect, AFifoNamedAsAnImageFailsAtOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string fifo = (fs::path(dir.path().toStdString()) / "pipe.dcm").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::vector<std::uint8_t> mine;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(direct(fifo, VTK_SHORT, 4, 3, mine), DirectRead::Failed);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

} // namespace
