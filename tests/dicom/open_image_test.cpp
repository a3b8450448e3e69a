// Image opening: every decoder registered once, the rescale takeover rules
// (multi-frame files included), clamping of lossy pixel data and bad files.
#include "dicom/open_image.h"
#include "tests/support/test_env.h"
#include "tools/samplegen/sample_generator.h"

#include <QTemporaryDir>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcpixseq.h>
#include <dcmtk/dcmdata/dcpxitem.h>
#include <dcmtk/dcmdata/dctk.h>
#include <dcmtk/dcmimgle/dcmimage.h>
#include <gtest/gtest.h>
#include <openjpeg.h>

#include <cstring>
#include <fstream>
#include <thread>

namespace {

using qd::dicom::ImageEntry;
using qd::dicom::openImage;
using qd::dicom::RescaleOverride;

std::string testFile(const char* name)
{
    return (qd::test::pydicomTestFiles() + "/" + name).toStdString();
}

ImageEntry entryFor(const std::string& path, int frames = 1)
{
    ImageEntry e;
    e.path = path;
    e.frames = frames;
    return e;
}

// The modality-transformed values of a one-frame monochrome image.
std::vector<double> values(DicomImage& image)
{
    const DiPixel* inter = image.getInterData();
    std::vector<double> out;
    if (inter == nullptr)
        return out;
    const unsigned long n = inter->getCount();
    out.resize(n);
    const void* data = inter->getData();
    switch (inter->getRepresentation()) {
    case EPR_Uint8:
        for (unsigned long i = 0; i < n; ++i)
            out[i] = static_cast<const Uint8*>(data)[i];
        break;
    case EPR_Sint8:
        for (unsigned long i = 0; i < n; ++i)
            out[i] = static_cast<const Sint8*>(data)[i];
        break;
    case EPR_Uint16:
        for (unsigned long i = 0; i < n; ++i)
            out[i] = static_cast<const Uint16*>(data)[i];
        break;
    case EPR_Sint16:
        for (unsigned long i = 0; i < n; ++i)
            out[i] = static_cast<const Sint16*>(data)[i];
        break;
    case EPR_Uint32:
        for (unsigned long i = 0; i < n; ++i)
            out[i] = static_cast<const Uint32*>(data)[i];
        break;
    case EPR_Sint32:
        for (unsigned long i = 0; i < n; ++i)
            out[i] = static_cast<const Sint32*>(data)[i];
        break;
    }
    return out;
}

// Stored words of an uncompressed file, as the toolkit reads them.
std::vector<Sint16> storedWords(const std::string& path)
{
    DcmFileFormat f;
    EXPECT_TRUE(f.loadFile(path.c_str()).good());
    const Uint16* w = nullptr;
    unsigned long n = 0;
    EXPECT_TRUE(f.getDataset()->findAndGetUint16Array(DCM_PixelData, w, &n).good());
    std::vector<Sint16> out(n);
    std::memcpy(out.data(), w, n * 2);
    return out;
}

class OpenImage : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // MR_small (16-bit signed, no rescale) edited and saved under a new name.
    std::string editedMr(const char* name, const std::function<void(DcmDataset*)>& edit)
    {
        DcmFileFormat f;
        EXPECT_TRUE(f.loadFile(testFile("MR_small.dcm").c_str()).good());
        edit(f.getDataset());
        const std::string path = dir.filePath(name).toStdString();
        EXPECT_TRUE(f.saveFile(path.c_str(), EXS_LittleEndianExplicit).good());
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(OpenImage, EveryDecoderOpensTheSamePixels)
{
    // Registration raced from several threads leaves each decoder usable.
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([] { qd::dicom::registerCodecs(); });
    for (auto& t : threads)
        t.join();

    auto plain = openImage(entryFor(testFile("MR_small.dcm")), 0, 0);
    ASSERT_EQ(plain->getStatus(), EIS_Normal);
    const auto expected = values(*plain);
    for (const char* name : {"MR_small_RLE.dcm", "MR_small_jpeg_ls_lossless.dcm", "MR_small_jp2klossless.dcm",
                             "MR_small_bigendian.dcm", "MR_small_implicit.dcm"}) {
        auto image = openImage(entryFor(testFile(name)), 0, 0);
        ASSERT_EQ(image->getStatus(), EIS_Normal) << name;
        EXPECT_EQ(values(*image), expected) << name;
    }

    // JPEG lossless and JPEG 2000 CT from the generator against its plain CT.
    namespace sg = qd::tools::samplegen;
    sg::CtOptions o;
    o.columns = o.rows = 32;
    o.slices = 1;
    const std::filesystem::path root = dir.path().toStdString();
    const auto base = sg::writeCt(o, root / "plain");
    ASSERT_EQ(base.error, "");
    auto reference = openImage(entryFor(base.files[0].string()), 0, 0);
    for (auto encoding : {sg::Encoding::Jpeg2000Lossless, sg::Encoding::JpegLossless}) {
        o.encoding = encoding;
        const auto written = sg::writeCt(o, root / std::string(sg::encodingName(encoding)));
        ASSERT_EQ(written.error, "");
        auto image = openImage(entryFor(written.files[0].string()), 0, 0);
        ASSERT_EQ(image->getStatus(), EIS_Normal);
        EXPECT_EQ(values(*image), values(*reference));
    }
}

TEST_F(OpenImage, RescaleTakeoverRules)
{
    // CT: integral slope and intercept stay with the toolkit.
    RescaleOverride r;
    r.active = true;
    auto ct = openImage(entryFor(testFile("CT_small.dcm")), 0, 0, &r);
    ASSERT_EQ(ct->getStatus(), EIS_Normal);
    EXPECT_FALSE(r.active);
    EXPECT_EQ(r.slope, 1.0);

    // A PET-like slope: the caller gets the stored values.
    const std::string pet = editedMr("pet.dcm", [](DcmDataset* ds) {
        ds->putAndInsertString(DCM_RescaleSlope, "0.000123");
        ds->putAndInsertString(DCM_RescaleIntercept, "0");
    });
    auto image = openImage(entryFor(pet), 0, 0, &r);
    ASSERT_EQ(image->getStatus(), EIS_Normal);
    EXPECT_TRUE(r.active);
    EXPECT_DOUBLE_EQ(r.slope, 0.000123);
    EXPECT_EQ(r.intercept, 0.0);
    const auto raw = storedWords(pet);
    const auto got = values(*image);
    ASSERT_EQ(got.size(), raw.size());
    EXPECT_TRUE(std::equal(got.begin(), got.end(), raw.begin(), [](double a, Sint16 b) { return a == b; }));

    struct Case
    {
        const char* note;
        std::function<void(DcmDataset*)> edit;
    };
    const std::vector<Case> noTakeover{
        {"nearly integral", [](DcmDataset* ds) { ds->putAndInsertString(DCM_RescaleSlope, "2.0000004"); }},
        {"angiography",
         [](DcmDataset* ds) { ds->putAndInsertString(DCM_SOPClassUID, "1.2.840.10008.5.1.4.1.1.12.1"); }},
        {"modality LUT",
         [](DcmDataset* ds) {
             DcmItem* item = nullptr;
             ds->findOrCreateSequenceItem(DCM_ModalityLUTSequence, item);
         }},
        {"slope 0", [](DcmDataset* ds) { ds->putAndInsertString(DCM_RescaleSlope, "0"); }},
        {"no intercept", [](DcmDataset* ds) { ds->findAndDeleteElement(DCM_RescaleIntercept); }},
    };
    for (const Case& c : noTakeover) {
        const std::string path = editedMr("case.dcm", [&](DcmDataset* ds) {
            ds->putAndInsertString(DCM_RescaleSlope, "0.5");
            ds->putAndInsertString(DCM_RescaleIntercept, "0");
            c.edit(ds);
        });
        r.active = true;
        auto img = openImage(entryFor(path), 0, 0, &r);
        EXPECT_FALSE(r.active) << c.note;
    }
}

// A multi-frame file is read one frame at a time, and a fractional rescale
// is handed over there too, so the loader can keep the fractions.
TEST_F(OpenImage, MultiFrameFramesAndFractionalRescale)
{
    const auto one = storedWords(testFile("MR_small.dcm"));
    ASSERT_EQ(one.size(), 64u * 64u);
    std::vector<Sint16> three;
    for (int f = 0; f < 3; ++f)
        for (Sint16 v : one)
            three.push_back(Sint16(v + 100 * f));
    const std::string path = editedMr("mf.dcm", [&](DcmDataset* ds) {
        ds->putAndInsertUint16Array(DCM_PixelData, reinterpret_cast<const Uint16*>(three.data()),
                                    three.size());
        ds->putAndInsertString(DCM_NumberOfFrames, "3");
        ds->putAndInsertString(DCM_RescaleSlope, "0.25");
        ds->putAndInsertString(DCM_RescaleIntercept, "0.5");
    });
    RescaleOverride r;
    auto image = openImage(entryFor(path, 3), CIF_UsePartialAccessToPixelData, 2, &r);
    ASSERT_EQ(image->getStatus(), EIS_Normal);
    EXPECT_EQ(image->getFrameCount(), 1u);
    EXPECT_EQ(image->getFirstFrame(), 2u);
    ASSERT_TRUE(r.active);
    EXPECT_EQ(r.slope, 0.25);
    EXPECT_EQ(r.intercept, 0.5);
    const auto got = values(*image);
    ASSERT_EQ(got.size(), one.size());
    EXPECT_TRUE(std::equal(got.begin(), got.end(), three.begin() + long(2 * one.size()),
                           [](double a, Sint16 b) { return a == b; }));

    // Without the record the toolkit applies the rescale as before.
    auto plain = openImage(entryFor(path, 3), CIF_UsePartialAccessToPixelData, 0);
    ASSERT_EQ(plain->getStatus(), EIS_Normal);
    EXPECT_EQ(plain->getFrameCount(), 1u);
}

// Lossy JPEG 2000 data whose decoded words overshoot BitsStored: clamped to
// the stored range instead of being wrapped by the toolkit's bit mask.
TEST_F(OpenImage, LossyOvershootIsClamped)
{
    auto write = [&](const char* name, std::vector<int> plane, bool isSigned, Uint16 bitsStored,
                     E_TransferSyntax syntax) {
        const int w = 4, h = 4;
        opj_image_cmptparm_t p;
        std::memset(&p, 0, sizeof p);
        p.dx = p.dy = 1;
        p.w = w;
        p.h = h;
        p.prec = 16;
        p.sgnd = isSigned;
        opj_image_t* image = opj_image_create(1, &p, OPJ_CLRSPC_GRAY);
        image->x1 = w;
        image->y1 = h;
        std::copy(plane.begin(), plane.end(), image->comps[0].data);
        opj_cparameters_t cp;
        opj_set_default_encoder_parameters(&cp);
        cp.tcp_numlayers = 1;
        cp.tcp_rates[0] = 0;
        cp.cp_disto_alloc = 1;
        cp.numresolution = 2;
        const std::string j2k = dir.filePath("f.j2k").toStdString();
        opj_codec_t* codec = opj_create_compress(OPJ_CODEC_J2K);
        opj_setup_encoder(codec, &cp, image);
        opj_stream_t* s = opj_stream_create_default_file_stream(j2k.c_str(), OPJ_FALSE);
        EXPECT_TRUE(opj_start_compress(codec, image, s) && opj_encode(codec, s) &&
                    opj_end_compress(codec, s));
        opj_stream_destroy(s);
        opj_destroy_codec(codec);
        opj_image_destroy(image);
        std::ifstream in(j2k, std::ios::binary);
        std::vector<Uint8> stream((std::istreambuf_iterator<char>(in)), {});
        if (stream.size() & 1)
            stream.push_back(0);

        DcmFileFormat f;
        DcmDataset* ds = f.getDataset();
        ds->putAndInsertString(DCM_SOPClassUID, UID_CTImageStorage);
        ds->putAndInsertString(DCM_SOPInstanceUID, "1.2.3.4");
        ds->putAndInsertString(DCM_Modality, "CT");
        ds->putAndInsertUint16(DCM_Rows, h);
        ds->putAndInsertUint16(DCM_Columns, w);
        ds->putAndInsertUint16(DCM_SamplesPerPixel, 1);
        ds->putAndInsertUint16(DCM_BitsAllocated, 16);
        ds->putAndInsertUint16(DCM_BitsStored, bitsStored);
        ds->putAndInsertUint16(DCM_HighBit, Uint16(bitsStored - 1));
        ds->putAndInsertUint16(DCM_PixelRepresentation, isSigned ? 1 : 0);
        ds->putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
        auto* seq = new DcmPixelSequence(DcmTag(DCM_PixelData, EVR_OB));
        seq->insert(new DcmPixelItem(DcmTag(DCM_Item, EVR_OB)));
        auto* item = new DcmPixelItem(DcmTag(DCM_Item, EVR_OB));
        item->putUint8Array(stream.data(), Uint32(stream.size()));
        seq->insert(item);
        auto* pixel = new DcmPixelData(DCM_PixelData);
        pixel->putOriginalRepresentation(syntax, nullptr, seq);
        ds->insert(pixel);
        const std::string path = dir.filePath(name).toStdString();
        EXPECT_TRUE(f.saveFile(path.c_str(), syntax).good());
        return path;
    };
    std::vector<int> plane(16, 100);
    plane[0] = 4100;
    plane[1] = 65530;
    auto image = openImage(entryFor(write("u.dcm", plane, false, 12, EXS_JPEG2000)), 0, 0);
    ASSERT_EQ(image->getStatus(), EIS_Normal);
    auto v = values(*image);
    EXPECT_EQ(v[0], 4095);
    EXPECT_EQ(v[1], 0);
    EXPECT_EQ(v[2], 100);

    plane[0] = 2100;
    plane[1] = -2100;
    image = openImage(entryFor(write("s.dcm", plane, true, 12, EXS_JPEG2000)), 0, 0);
    ASSERT_EQ(image->getStatus(), EIS_Normal);
    v = values(*image);
    EXPECT_EQ(v[0], 2047);
    EXPECT_EQ(v[1], -2048);

    // Lossless syntax and full 16-bit storage are left as decoded.
    image = openImage(entryFor(write("l.dcm", plane, true, 16, EXS_JPEG2000)), 0, 0);
    ASSERT_EQ(image->getStatus(), EIS_Normal);
    v = values(*image);
    EXPECT_EQ(v[0], 2100);
    EXPECT_EQ(v[1], -2100);
}

TEST_F(OpenImage, BadFilesGiveAnErrorStatus)
{
    const std::string text = dir.filePath("nota.txt").toStdString();
    std::ofstream(text) << "isto não é DICOM";
    RescaleOverride r;
    for (const std::string& path : {text, dir.filePath("ausente.dcm").toStdString(),
                                    testFile("MR_truncated.dcm"), testFile("reportsi.dcm")}) {
        auto image = openImage(entryFor(path), 0, 0, &r);
        EXPECT_TRUE(image == nullptr || image->getStatus() != EIS_Normal) << path;
        auto partial = openImage(entryFor(path, 2), CIF_UsePartialAccessToPixelData, 0, &r);
        EXPECT_TRUE(partial == nullptr || partial->getStatus() != EIS_Normal) << path;
    }
}

} // namespace
