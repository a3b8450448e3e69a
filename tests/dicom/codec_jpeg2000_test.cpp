// JPEG 2000 codec: decoding real files against OpenJPEG's own command-line
// decoder and DCMTK, lossless round trips, crafted fragment lists and
// malformed sizes.
#include "dicom/codec/jpeg2000_codec.h"
#include "dicom/codec/jpeg2000_parameter.h"
#include "tests/support/test_env.h"
#include "tools/samplegen/sample_generator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dccodec.h>
#include <dcmtk/dcmdata/dcpixseq.h>
#include <dcmtk/dcmdata/dcpxitem.h>
#include <dcmtk/dcmdata/dcrledrg.h>
#include <dcmtk/dcmdata/dctk.h>
#include <gtest/gtest.h>
#include <openjpeg.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

using qd::dicom::registerJpeg2000Codec;

std::string testFile(const char* name)
{
    return (qd::test::pydicomTestFiles() + "/" + name).toStdString();
}

struct Loaded
{
    std::unique_ptr<DcmFileFormat> file = std::make_unique<DcmFileFormat>();
    DcmDataset* dataset() { return file->getDataset(); }
};

Loaded load(const std::string& path)
{
    Loaded l;
    EXPECT_TRUE(l.file->loadFile(path.c_str()).good()) << path;
    return l;
}

// The decoded PixelData as bytes; empty when conversion failed.
std::vector<Uint8> nativeBytes(DcmDataset* ds, OFCondition* status = nullptr)
{
    const OFCondition c = ds->chooseRepresentation(EXS_LittleEndianExplicit, nullptr);
    if (status)
        *status = c;
    if (c.bad())
        return {};
    const Uint8* bytes = nullptr;
    unsigned long count = 0;
    if (ds->findAndGetUint8Array(DCM_PixelData, bytes, &count).bad() || bytes == nullptr)
        return {};
    return {bytes, bytes + count};
}

// All fragments of the first frame concatenated: a whole code stream.
std::vector<Uint8> codeStream(DcmDataset* ds)
{
    DcmElement* element = nullptr;
    if (ds->findAndGetElement(DCM_PixelData, element).bad())
        return {};
    DcmPixelSequence* seq = nullptr;
    if (static_cast<DcmPixelData*>(element)
            ->getEncapsulatedRepresentation(ds->getOriginalXfer(), nullptr, seq)
            .bad() ||
        seq == nullptr)
        return {};
    std::vector<Uint8> out;
    for (unsigned long i = 1; i < seq->card(); ++i) {
        DcmPixelItem* item = nullptr;
        Uint8* bytes = nullptr;
        seq->getItem(item, i);
        if (item->getLength() > 0 && item->getUint8Array(bytes).good())
            out.insert(out.end(), bytes, bytes + item->getLength());
    }
    return out;
}

// Decodes a code stream with opj_decompress into little-endian raw samples,
// component after component.
struct Reference
{
    bool ok = false;
    std::vector<Uint8> raw;
};

Reference decodeWithOpenJpegTool(const std::vector<Uint8>& stream, const QString& dir)
{
    const bool jp2 = stream.size() >= 12 && std::memcmp(stream.data() + 4, "jP  ", 4) == 0;
    const QString in = dir + (jp2 ? "/frame.jp2" : "/frame.j2k");
    const QString out = dir + "/frame.rawl";
    QFile f(in);
    f.open(QIODevice::WriteOnly);
    f.write(reinterpret_cast<const char*>(stream.data()), qint64(stream.size()));
    f.close();
    const auto r = qd::test::runProcess("opj_decompress", {"-i", in, "-o", out});
    Reference ref;
    QFile o(out);
    if (r.exitCode != 0 || !o.open(QIODevice::ReadOnly))
        return ref;
    const QByteArray b = o.readAll();
    ref.raw.assign(b.begin(), b.end());
    ref.ok = true;
    return ref;
}

// Encodes component planes with OpenJPEG into a raw code stream or JP2 file.
std::vector<Uint8> encodeStream(const std::vector<std::vector<int>>& planes, int width, int height,
                                int precision, bool isSigned, bool jp2, const QString& dir)
{
    std::vector<opj_image_cmptparm_t> params(planes.size());
    for (auto& p : params) {
        std::memset(&p, 0, sizeof p);
        p.dx = p.dy = 1;
        p.w = width;
        p.h = height;
        p.prec = precision;
        p.sgnd = isSigned;
    }
    opj_image_t* image = opj_image_create(OPJ_UINT32(planes.size()), params.data(),
                                          planes.size() >= 3 ? OPJ_CLRSPC_SRGB : OPJ_CLRSPC_GRAY);
    image->x1 = width;
    image->y1 = height;
    for (std::size_t c = 0; c < planes.size(); ++c)
        std::copy(planes[c].begin(), planes[c].end(), image->comps[c].data);
    opj_cparameters_t cp;
    opj_set_default_encoder_parameters(&cp);
    cp.tcp_numlayers = 1;
    cp.tcp_rates[0] = 0;
    cp.cp_disto_alloc = 1;
    cp.numresolution = 2;
    cp.tcp_mct = 0;
    const QString path = dir + (jp2 ? "/made.jp2" : "/made.j2k");
    opj_codec_t* codec = opj_create_compress(jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
    opj_setup_encoder(codec, &cp, image);
    opj_stream_t* stream = opj_stream_create_default_file_stream(path.toLocal8Bit().constData(), OPJ_FALSE);
    const bool ok = opj_start_compress(codec, image, stream) && opj_encode(codec, stream) &&
                    opj_end_compress(codec, stream);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(image);
    EXPECT_TRUE(ok);
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QByteArray b = f.readAll();
    return {b.begin(), b.end()};
}

struct Shape
{
    Uint16 rows = 4;
    Uint16 columns = 4;
    Uint16 samples = 1;
    Uint16 bitsAllocated = 16;
    Uint16 bitsStored = 16;
    Uint16 pixelRepresentation = 0;
    const char* photometric = "MONOCHROME2";
    const char* frames = nullptr;
};

// A data set whose PixelData is the given fragments (after an empty offset
// table), in a JPEG 2000 transfer syntax.
std::unique_ptr<DcmDataset> encapsulated(const Shape& s, const std::vector<std::vector<Uint8>>& fragments)
{
    auto ds = std::make_unique<DcmDataset>();
    ds->putAndInsertUint16(DCM_Rows, s.rows);
    ds->putAndInsertUint16(DCM_Columns, s.columns);
    ds->putAndInsertUint16(DCM_SamplesPerPixel, s.samples);
    ds->putAndInsertUint16(DCM_BitsAllocated, s.bitsAllocated);
    ds->putAndInsertUint16(DCM_BitsStored, s.bitsStored);
    ds->putAndInsertUint16(DCM_HighBit, Uint16(s.bitsStored - 1));
    ds->putAndInsertUint16(DCM_PixelRepresentation, s.pixelRepresentation);
    ds->putAndInsertString(DCM_PhotometricInterpretation, s.photometric);
    if (s.samples > 1)
        ds->putAndInsertUint16(DCM_PlanarConfiguration, 0);
    if (s.frames)
        ds->putAndInsertString(DCM_NumberOfFrames, s.frames);
    auto* seq = new DcmPixelSequence(DcmTag(DCM_PixelData, EVR_OB));
    seq->insert(new DcmPixelItem(DcmTag(DCM_Item, EVR_OB)));
    for (auto f : fragments) {
        if (f.size() & 1)
            f.push_back(0);
        auto* item = new DcmPixelItem(DcmTag(DCM_Item, EVR_OB));
        item->putUint8Array(f.data(), Uint32(f.size()));
        seq->insert(item);
    }
    auto* pixel = new DcmPixelData(DCM_PixelData);
    pixel->putOriginalRepresentation(EXS_JPEG2000LosslessOnly, nullptr, seq);
    ds->insert(pixel);
    return ds;
}

std::vector<Uint16> words(const std::vector<Uint8>& bytes)
{
    std::vector<Uint16> w(bytes.size() / 2);
    std::memcpy(w.data(), bytes.data(), w.size() * 2);
    return w;
}

class Jpeg2000 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerJpeg2000Codec();
        DcmRLEDecoderRegistration::registerCodecs();
        ASSERT_TRUE(dir.isValid());
    }
    QTemporaryDir dir;
};

// Every JPEG 2000 sample file decodes to what opj_decompress makes of the
// same code stream (sign and precision of the stream, not of the header).
TEST_F(Jpeg2000, RealFilesMatchTheReferenceDecoder)
{
    for (const char* name : {"JPEG2000.dcm", "693_J2KI.dcm", "J2K_pixelrep_mismatch.dcm",
                             "GDCMJ2K_TextGBR.dcm", "MR_small_jp2klossless.dcm"}) {
        SCOPED_TRACE(name);
        Loaded l = load(testFile(name));
        const std::vector<Uint8> stream = codeStream(l.dataset());
        ASSERT_FALSE(stream.empty());
        Uint16 rows = 0, columns = 0, samples = 0, bitsAllocated = 0;
        l.dataset()->findAndGetUint16(DCM_Rows, rows);
        l.dataset()->findAndGetUint16(DCM_Columns, columns);
        l.dataset()->findAndGetUint16(DCM_SamplesPerPixel, samples);
        l.dataset()->findAndGetUint16(DCM_BitsAllocated, bitsAllocated);

        const std::vector<Uint8> ours = nativeBytes(l.dataset());
        const Reference ref = decodeWithOpenJpegTool(stream, dir.path());
        ASSERT_TRUE(ref.ok);
        const std::size_t pixels = std::size_t(rows) * columns;
        ASSERT_EQ(ours.size(), pixels * samples * (bitsAllocated / 8));
        // The tool writes planes; the codec writes interleaved samples.
        const std::size_t width = ref.raw.size() / (pixels * samples);
        ASSERT_TRUE(width == 1 || width == 2);
        std::size_t mismatches = 0;
        for (std::size_t p = 0; p < pixels; ++p) {
            for (std::size_t c = 0; c < samples; ++c) {
                const std::size_t r = (c * pixels + p) * width;
                const int expected = width == 1 ? ref.raw[r] : ref.raw[r] | (ref.raw[r + 1] << 8);
                const std::size_t o = (p * samples + c) * (bitsAllocated / 8);
                const int got = bitsAllocated == 8 ? ours[o] : ours[o] | (ours[o + 1] << 8);
                mismatches += expected != got;
            }
        }
        EXPECT_EQ(mismatches, 0u);
        if (samples == 3) {
            OFString photometric;
            l.dataset()->findAndGetOFString(DCM_PhotometricInterpretation, photometric);
            EXPECT_EQ(photometric, "RGB");
        }
    }
}

TEST_F(Jpeg2000, LosslessFileEqualsItsUncompressedOriginal)
{
    Loaded j2k = load(testFile("MR_small_jp2klossless.dcm"));
    Loaded plain = load(testFile("MR_small.dcm"));
    EXPECT_EQ(nativeBytes(j2k.dataset()), nativeBytes(plain.dataset()));

    // The generator's J2K CT against its uncompressed CT.
    namespace sg = qd::tools::samplegen;
    sg::CtOptions o;
    o.columns = o.rows = 64;
    o.slices = 2;
    o.signedPixels = true;
    const std::filesystem::path root = dir.path().toStdString();
    ASSERT_EQ(sg::writeCt(o, root / "plain").error, "");
    o.encoding = sg::Encoding::Jpeg2000Lossless;
    const auto written = sg::writeCt(o, root / "j2k");
    ASSERT_EQ(written.error, "");
    for (const auto& f : written.files) {
        Loaded a = load(f.string());
        Loaded b = load((root / "plain" / f.filename()).string());
        const auto decoded = nativeBytes(a.dataset());
        ASSERT_FALSE(decoded.empty());
        EXPECT_EQ(decoded, nativeBytes(b.dataset()));
    }
}

// Encode then decode gives the very same pixels: grey signed and unsigned,
// colour in both planar configurations, several frames.
TEST_F(Jpeg2000, LosslessRoundTrips)
{
    struct Case
    {
        const char* file;
        const char* note;
    };
    for (const Case& c :
         {Case{"CT_small.dcm", "16-bit signed"}, Case{"MR_small.dcm", "16-bit"},
          Case{"SC_rgb_jpeg_dcmd.dcm", "8-bit RGB"}, Case{"SC_rgb_small_odd.dcm", "odd size RGB"},
          Case{"SC_rgb_rle_16bit_2frame.dcm", "16-bit RGB, two frames"}}) {
        SCOPED_TRACE(c.note);
        Loaded l = load(testFile(c.file));
        const auto original = nativeBytes(l.dataset());
        ASSERT_FALSE(original.empty());
        OFString sop;
        l.dataset()->findAndGetOFString(DCM_SOPInstanceUID, sop);
        ASSERT_TRUE(l.dataset()->chooseRepresentation(EXS_JPEG2000LosslessOnly, nullptr).good());
        const QString path = dir.filePath("rt.dcm");
        ASSERT_TRUE(l.file->saveFile(path.toStdString().c_str(), EXS_JPEG2000LosslessOnly).good());

        Loaded back = load(path.toStdString());
        EXPECT_EQ(back.dataset()->getOriginalXfer(), EXS_JPEG2000LosslessOnly);
        EXPECT_EQ(nativeBytes(back.dataset()), original);
        OFString sopAfter;
        back.dataset()->findAndGetOFString(DCM_SOPInstanceUID, sopAfter);
        EXPECT_EQ(sopAfter, sop);
        EXPECT_FALSE(back.dataset()->tagExists(DCM_LossyImageCompressionRatio));
    }
}

TEST_F(Jpeg2000, PlanarColourAndMultiFrameRoundTrip)
{
    // Planar configuration 1 in, interleaved out.
    Loaded rgb = load(testFile("SC_rgb_jpeg_dcmd.dcm"));
    const auto interleaved = nativeBytes(rgb.dataset());
    Uint16 rows = 0, columns = 0;
    rgb.dataset()->findAndGetUint16(DCM_Rows, rows);
    rgb.dataset()->findAndGetUint16(DCM_Columns, columns);
    const std::size_t pixels = std::size_t(rows) * columns;
    std::vector<Uint8> planar(interleaved.size());
    for (std::size_t p = 0; p < pixels; ++p)
        for (int c = 0; c < 3; ++c)
            planar[c * pixels + p] = interleaved[p * 3 + c];
    rgb.dataset()->putAndInsertUint8Array(DCM_PixelData, planar.data(), Uint32(planar.size()));
    rgb.dataset()->putAndInsertUint16(DCM_PlanarConfiguration, 1);
    ASSERT_TRUE(rgb.dataset()->chooseRepresentation(EXS_JPEG2000LosslessOnly, nullptr).good());
    Uint16 planarAfter = 9;
    rgb.dataset()->findAndGetUint16(DCM_PlanarConfiguration, planarAfter);
    EXPECT_EQ(planarAfter, 0);
    rgb.dataset()->removeAllButCurrentRepresentations();
    EXPECT_EQ(nativeBytes(rgb.dataset()), interleaved);

    // Three frames, one fragment each; any frame decodes on its own.
    Loaded mr = load(testFile("MR_small.dcm"));
    const auto one = nativeBytes(mr.dataset());
    std::vector<Uint8> three;
    for (int f = 0; f < 3; ++f) {
        std::vector<Uint8> frame = one;
        for (std::size_t i = 0; i < frame.size(); i += 2)
            frame[i] = Uint8(frame[i] + f);
        three.insert(three.end(), frame.begin(), frame.end());
    }
    mr.dataset()->putAndInsertUint8Array(DCM_PixelData, three.data(), Uint32(three.size()));
    mr.dataset()->putAndInsertString(DCM_NumberOfFrames, "3");
    ASSERT_TRUE(mr.dataset()->chooseRepresentation(EXS_JPEG2000LosslessOnly, nullptr).good());
    mr.dataset()->removeAllButCurrentRepresentations();

    DcmElement* element = nullptr;
    ASSERT_TRUE(mr.dataset()->findAndGetElement(DCM_PixelData, element).good());
    auto* pixel = static_cast<DcmPixelData*>(element);
    std::vector<Uint8> frame(one.size());
    Uint32 fragment = 0;
    OFString model;
    ASSERT_TRUE(
        pixel->getUncompressedFrame(mr.dataset(), 2, fragment, frame.data(), Uint32(frame.size()), model)
            .good());
    EXPECT_EQ(fragment, 4u); // past the last fragment of frame 2
    EXPECT_EQ(model, "MONOCHROME2");
    EXPECT_TRUE(std::equal(frame.begin(), frame.end(), three.begin() + 2 * one.size()));
    EXPECT_EQ(nativeBytes(mr.dataset()), three);
}

TEST_F(Jpeg2000, LossyCodingMarksTheImage)
{
    Loaded l = load(testFile("CT_small.dcm"));
    OFString sop;
    l.dataset()->findAndGetOFString(DCM_SOPInstanceUID, sop);
    const qd::dicom::Jpeg2000Parameter lossy(false, 10.0);
    ASSERT_TRUE(l.dataset()->chooseRepresentation(EXS_JPEG2000, &lossy).good());
    OFString flag, ratio, method, sopAfter, imageType;
    l.dataset()->findAndGetOFString(DCM_LossyImageCompression, flag);
    l.dataset()->findAndGetOFString(DCM_LossyImageCompressionRatio, ratio);
    l.dataset()->findAndGetOFString(DCM_LossyImageCompressionMethod, method);
    l.dataset()->findAndGetOFString(DCM_SOPInstanceUID, sopAfter);
    l.dataset()->findAndGetOFString(DCM_ImageType, imageType, 0);
    EXPECT_EQ(flag, "01");
    EXPECT_EQ(method, "ISO_15444_1");
    EXPECT_NE(sopAfter, sop);
    EXPECT_EQ(imageType, "DERIVED");
    // The ratio is written with a decimal point and two decimals, close to
    // the target, whatever the locale.
    ASSERT_EQ(ratio.length() - ratio.find('.'), 3u) << ratio;
    const double value = std::stod(std::string(ratio.c_str()));
    EXPECT_GT(value, 8.0);
    EXPECT_LT(value, 12.0);
}

TEST_F(Jpeg2000, EncodeRefusesWhatItCannotCode)
{
    Loaded ybr = load(testFile("SC_rgb_jpeg_dcmd.dcm"));
    nativeBytes(ybr.dataset());
    ybr.dataset()->putAndInsertString(DCM_PhotometricInterpretation, "YBR_FULL");
    EXPECT_TRUE(ybr.dataset()->chooseRepresentation(EXS_JPEG2000LosslessOnly, nullptr).bad());

    Loaded mr = load(testFile("MR_small.dcm"));
    nativeBytes(mr.dataset());
    mr.dataset()->putAndInsertString(DCM_NumberOfFrames, "2"); // more frames than pixel data
    EXPECT_TRUE(mr.dataset()->chooseRepresentation(EXS_JPEG2000LosslessOnly, nullptr).bad());
}

TEST_F(Jpeg2000, FragmentsAreSplitIntoFrames)
{
    const int w = 8, h = 8;
    std::vector<int> plane(w * h);
    for (int i = 0; i < w * h; ++i)
        plane[i] = i * 7;
    const auto stream = encodeStream({plane}, w, h, 12, false, false, dir.path());
    Shape s;
    s.rows = h;
    s.columns = w;
    s.bitsStored = 12;

    // One frame over three fragments.
    // Fragments have even lengths; only the last one may be padded.
    const std::size_t a = stream.size() / 6 * 2, b = stream.size() / 3 * 2;
    auto one = encapsulated(s, {{stream.begin(), stream.begin() + a},
                                {stream.begin() + a, stream.begin() + b},
                                {stream.begin() + b, stream.end()}});
    auto decoded = words(nativeBytes(one.get()));
    ASSERT_EQ(decoded.size(), plane.size());
    EXPECT_TRUE(std::equal(plane.begin(), plane.end(), decoded.begin()));

    // Two frames, one fragment each; the second one a JP2 file.
    const auto jp2 = encodeStream({plane}, w, h, 12, false, true, dir.path());
    s.frames = "2";
    auto two = encapsulated(s, {stream, jp2});
    decoded = words(nativeBytes(two.get()));
    ASSERT_EQ(decoded.size(), 2 * plane.size());
    EXPECT_TRUE(std::equal(plane.begin(), plane.end(), decoded.begin()));
    EXPECT_TRUE(std::equal(plane.begin(), plane.end(), decoded.begin() + long(plane.size())));
}

TEST_F(Jpeg2000, ComponentsAndValueRanges)
{
    const int w = 4, h = 4;
    std::vector<int> p(w * h, 100);
    Shape rgb;
    rgb.rows = h;
    rgb.columns = w;
    rgb.samples = 3;
    rgb.bitsAllocated = rgb.bitsStored = 8;
    rgb.photometric = "RGB";
    // Four components for three samples: the fourth is ignored.
    std::vector<int> r(w * h, 10), g(w * h, 20), b(w * h, 30), alpha(w * h, 255);
    auto four = encapsulated(rgb, {encodeStream({r, g, b, alpha}, w, h, 8, false, false, dir.path())});
    const auto bytes = nativeBytes(four.get());
    ASSERT_EQ(bytes.size(), std::size_t(w * h * 3));
    EXPECT_EQ(bytes[0], 10);
    EXPECT_EQ(bytes[1], 20);
    EXPECT_EQ(bytes[2], 30);
    // One component for three samples fails with the codec's error.
    auto grey = encapsulated(rgb, {encodeStream({r}, w, h, 8, false, false, dir.path())});
    OFCondition status;
    EXPECT_TRUE(nativeBytes(grey.get(), &status).empty());
    EXPECT_STREQ(status.text(), "Falha no codec JPEG 2000");

    // Values outside the component's precision are clamped to it.
    Shape twelve;
    twelve.rows = h;
    twelve.columns = w;
    twelve.bitsStored = 12;
    twelve.pixelRepresentation = 1;
    std::vector<int> wild(w * h, 0);
    wild[0] = 3000;
    wild[1] = -3000;
    wild[2] = 2047;
    auto signedSet = encapsulated(twelve, {encodeStream({wild}, w, h, 12, true, false, dir.path())});
    auto v = words(nativeBytes(signedSet.get()));
    ASSERT_EQ(v.size(), std::size_t(w * h));
    EXPECT_EQ(Sint16(v[0]), 2047);
    EXPECT_EQ(Sint16(v[1]), -2048);
    EXPECT_EQ(Sint16(v[2]), 2047);
    twelve.pixelRepresentation = 0;
    wild[1] = 5000;
    auto unsignedSet = encapsulated(twelve, {encodeStream({wild}, w, h, 12, false, false, dir.path())});
    v = words(nativeBytes(unsignedSet.get()));
    ASSERT_EQ(v.size(), std::size_t(w * h));
    EXPECT_EQ(v[1], 4095);
}

// Sizes in the header that the data cannot back are refused before any
// large allocation or write: a frame count far beyond the fragments, a
// frame count whose byte total overflows 32 bits, a code stream much larger
// than the image the data set describes, and a damaged stream.
TEST_F(Jpeg2000, MalformedSizesFailCleanly)
{
    const int w = 8, h = 8;
    std::vector<int> plane(w * h, 1);
    const auto stream = encodeStream({plane}, w, h, 16, false, false, dir.path());
    Shape s;
    s.rows = h;
    s.columns = w;

    struct Case
    {
        const char* note;
        Uint16 rows;
        Uint16 columns;
        const char* frames;
        std::vector<std::vector<Uint8>> fragments;
    };
    std::vector<Uint8> truncated(stream.begin(), stream.begin() + long(stream.size() / 2));
    const auto big = encodeStream({std::vector<int>(512 * 256, 3)}, 512, 256, 16, false, false, dir.path());
    for (const Case& c :
         {Case{"frames beyond fragments", h, w, "70000", {stream, stream}},
          Case{"32-bit overflow", 65535, 65535, "2", {stream, stream}},
          Case{"stream larger than image", h, w, nullptr, {big}},
          Case{"truncated stream", h, w, nullptr, {truncated}}, Case{"no fragment", h, w, nullptr, {}}}) {
        SCOPED_TRACE(c.note);
        Shape shape = s;
        shape.rows = c.rows;
        shape.columns = c.columns;
        shape.frames = c.frames;
        auto ds = encapsulated(shape, c.fragments);
        OFCondition status;
        EXPECT_TRUE(nativeBytes(ds.get(), &status).empty());
        EXPECT_TRUE(status.bad());
    }

    // A caller's frame buffer that is too small is never overrun.
    auto ds = encapsulated(s, {stream});
    DcmElement* element = nullptr;
    ASSERT_TRUE(ds->findAndGetElement(DCM_PixelData, element).good());
    std::vector<Uint8> small(w * h * 2 - 2 + 64, 0xAB);
    Uint32 fragment = 0;
    OFString model;
    EXPECT_TRUE(static_cast<DcmPixelData*>(element)
                    ->getUncompressedFrame(ds.get(), 0, fragment, small.data(), Uint32(w * h * 2 - 2), model)
                    .bad());
    EXPECT_TRUE(std::all_of(small.begin() + (w * h * 2 - 2), small.end(), [](Uint8 b) { return b == 0xAB; }));
}

TEST_F(Jpeg2000, CodingChangesAndParameters)
{
    EXPECT_TRUE(DcmCodecList::canChangeCoding(EXS_JPEG2000LosslessOnly, EXS_LittleEndianExplicit));
    EXPECT_TRUE(DcmCodecList::canChangeCoding(EXS_LittleEndianExplicit, EXS_JPEG2000));
    EXPECT_FALSE(DcmCodecList::canChangeCoding(EXS_JPEG2000, EXS_JPEGProcess1));
    EXPECT_FALSE(DcmCodecList::canChangeCoding(EXS_JPEGLSLossless, EXS_JPEG2000));
    EXPECT_FALSE(DcmCodecList::canChangeCoding(EXS_JPEG2000Multicomponent, EXS_LittleEndianExplicit));
    EXPECT_FALSE(
        DcmCodecList::canChangeCoding(EXS_LittleEndianExplicit, EXS_JPEG2000MulticomponentLosslessOnly));

    EXPECT_EQ(qd::dicom::jpeg2000DecodedBitsAllocated(12, 12), 0);
    EXPECT_EQ(qd::dicom::jpeg2000DecodedBitsAllocated(16, 12), 16);
    EXPECT_EQ(qd::dicom::jpeg2000DecodedBitsAllocated(8, 8), 8);

    const qd::dicom::Jpeg2000Parameter lossless(true, 10.0), lossy(false, 10.0), other(false, 5.0);
    std::unique_ptr<DcmRepresentationParameter> copy(lossy.clone());
    EXPECT_STREQ(copy->className(), "qd::dicom::Jpeg2000Parameter");
    EXPECT_TRUE(*copy == lossy);
    EXPECT_FALSE(lossy == lossless);
    EXPECT_FALSE(lossy == other);
}

} // namespace
