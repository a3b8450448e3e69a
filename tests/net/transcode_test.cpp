// Conversion for sending: the syntax table, the refusal checks, lossy copies
// with their new UID and derivation text, the verification's tolerances, and
// the private temporary folders with their purge.
#include "dicom/uid/uid_generation.h"
#include "net/pixel_signature.h"
#include "net/send_syntax.h"
#include "net/send_temp_dir.h"
#include "tests/net/net_fixtures.h"

#include <QTemporaryDir>

#include <dcmtk/dcmdata/dcxfer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

using namespace qd::net;
using namespace qd::net::test;

namespace {

struct Scratch
{
    QTemporaryDir dir;
    fs::path root = dir.path().toStdString();
    fs::path out = root / "out.dcm";
};

const SendSyntax& row(const char* key)
{
    const SendSyntax* r = findSendSyntax(key);
    EXPECT_NE(r, nullptr) << key;
    return *r;
}

// A 16-bit grey image with the given values (rows x columns).
fs::path writeGrey(const fs::path& file, std::vector<Uint16> values, int rows, int columns, int bitsStored,
                   const std::function<void(DcmDataset&)>& extra = {})
{
    DcmFileFormat ff;
    DcmDataset* ds = ff.getDataset();
    ds->putAndInsertString(DCM_SOPClassUID, UID_SecondaryCaptureImageStorage);
    ds->putAndInsertString(DCM_SOPInstanceUID, "1.2.826.0.1.3680043.2.1125.55.1");
    ds->putAndInsertString(DCM_StudyInstanceUID, "1.2.826.0.1.3680043.2.1125.55");
    ds->putAndInsertString(DCM_SeriesInstanceUID, "1.2.826.0.1.3680043.2.1125.55.2");
    ds->putAndInsertString(DCM_Modality, "OT");
    ds->putAndInsertUint16(DCM_SamplesPerPixel, 1);
    ds->putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
    ds->putAndInsertUint16(DCM_Rows, Uint16(rows));
    ds->putAndInsertUint16(DCM_Columns, Uint16(columns));
    ds->putAndInsertUint16(DCM_BitsAllocated, 16);
    ds->putAndInsertUint16(DCM_BitsStored, Uint16(bitsStored));
    ds->putAndInsertUint16(DCM_HighBit, Uint16(bitsStored - 1));
    ds->putAndInsertUint16(DCM_PixelRepresentation, 0);
    ds->putAndInsertUint16Array(DCM_PixelData, values.data(), values.size());
    if (extra)
        extra(*ds);
    ff.saveFile(file.c_str(), EXS_LittleEndianExplicit);
    return file;
}

std::vector<Uint16> ramp(std::size_t n, Uint16 scale = 16)
{
    std::vector<Uint16> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = Uint16((i * scale) % 4096);
    return v;
}

} // namespace

TEST(SendSyntaxTable, FifteenRowsFoundByExactKey)
{
    const auto& table = sendSyntaxes();
    ASSERT_EQ(table.size(), 15u);
    EXPECT_EQ(table.front().key, "implicit");
    EXPECT_EQ(table.back().key, "jpegExtended");
    for (const char* key : {"htj2kLossless", "htj2kRpcl", "htj2k"})
        EXPECT_FALSE(row(key).encodable) << key;
    EXPECT_TRUE(row("jpegLsNear").lossy);
    EXPECT_EQ(findSendSyntax(""), nullptr);
    EXPECT_EQ(findSendSyntax("JPEGLSLOSSLESS"), nullptr);
    std::string note;
    Scratch s;
    EXPECT_EQ(transcodeForSend(s.root / "x.dcm", row("htj2k"), s.out, &note), TranscodeOutcome::failed);
    EXPECT_EQ(note, "codificador indisponível");
}

TEST(Transcode, OutcomesThatSendTheFileAsStored)
{
    Scratch s;
    const auto ct = writeSmallCt(s.root / "ct", 1, "qd-tc-a", 32);
    std::string note = "intacta";

    // No pixel data: a key object selection.
    const fs::path ko = writeNonImage(s.root / "ko.dcm", UID_KeyObjectSelectionDocumentStorage,
                                      studyOf(ct[0]), "1.2.826.0.1.3680043.2.1125.56.1", "KO");
    EXPECT_EQ(transcodeForSend(ko, row("jpeg2000Lossless"), s.out, &note), TranscodeOutcome::noPixelData);
    EXPECT_EQ(transcodeForSend(ct[0], row("explicit"), s.out, &note), TranscodeOutcome::alreadyInSyntax);
    EXPECT_FALSE(fs::exists(s.out));
    EXPECT_EQ(note, "intacta");

    // A source marked lossy stays as it is for any compressed row.
    const fs::path marked = s.root / "marked.dcm";
    fs::copy_file(ct[0], marked);
    retag({marked}, {{DCM_LossyImageCompression, "01"}});
    EXPECT_EQ(transcodeForSend(marked, row("rle"), s.out, &note), TranscodeOutcome::keptLossy);
}

TEST(Transcode, LossySourcesAndTheirMark)
{
    Scratch s;
    const auto ct = writeSmallCt(s.root / "ct", 1, "qd-tc-b", 32);
    // A JPEG Extended (always lossy) source made by the conversion itself.
    const fs::path lossy = s.root / "lossy.dcm";
    ASSERT_EQ(transcodeForSend(ct[0], row("jpegExtended"), lossy), TranscodeOutcome::converted);
    EXPECT_EQ(transcodeForSend(lossy, row("jpeg2000Lossless"), s.out), TranscodeOutcome::keptLossy);
    // Uncompressed rows still convert it, and the copy says it was lossy.
    ASSERT_EQ(transcodeForSend(lossy, row("explicit"), s.out), TranscodeOutcome::converted);
    DcmFileFormat copy;
    ASSERT_TRUE(copy.loadFile(s.out.c_str()).good());
    OFString mark;
    copy.getDataset()->findAndGetOFString(DCM_LossyImageCompression, mark);
    EXPECT_EQ(mark, "01");
    EXPECT_EQ(copy.getDataset()->getOriginalXfer(), EXS_LittleEndianExplicit);
}

TEST(Transcode, RefusalsThatProtectTheImage)
{
    Scratch s;
    const auto ct = writeSmallCt(s.root / "ct", 1, "qd-tc-c", 32); // 12 bits stored
    const struct
    {
        fs::path file;
        const char* key;
        const char* note; // empty: converted
    } cases[] = {
        {ct[0], "jpegBaseline", "JPEG de 8 bits em imagem de mais de 8 bits"},
        {ct[0], "jpegLsLossless", ""},
        // Bits set above Bits Stored: no compressed row, any plain one.
        {writeGrey(s.root / "high.dcm", {0x0001, 0xF002, 0x0003, 0x0004}, 2, 2, 12), "jpegLsLossless",
         "bits fora do padrão"},
        {writeGrey(s.root / "high2.dcm", {0x0001, 0xF002, 0x0003, 0x0004}, 2, 2, 12), "rle",
         "bits fora do padrão"},
        {writeGrey(s.root / "high3.dcm", {0x0001, 0xF002, 0x0003, 0x0004}, 2, 2, 12), "implicit", ""},
        // Overlay drawn into the pixel bits.
        {writeGrey(s.root / "overlay.dcm", ramp(16), 4, 4, 12,
                   [](DcmDataset& ds) { ds.putAndInsertUint16(DcmTagKey(0x6000, 0x0010), 4); }),
         "jpeg2000Lossless", "bits fora do padrão"},
        // A modality LUT keeps lossy rows away, lossless ones not.
        {writeGrey(s.root / "lut.dcm", ramp(64), 8, 8, 12,
                   [](DcmDataset& ds) {
                       DcmItem* item = nullptr;
                       ds.findOrCreateSequenceItem(DCM_ModalityLUTSequence, item, 0);
                       item->putAndInsertString(DCM_ModalityLUTType, "HU");
                   }),
         "jpeg2000", "LUT de modalidade"},
        {s.root / "lut.dcm", "jpeg2000Lossless", ""},
    };
    for (const auto& c : cases) {
        std::string note;
        const TranscodeOutcome outcome = transcodeForSend(c.file, row(c.key), s.out, &note);
        if (*c.note == '\0') {
            EXPECT_EQ(outcome, TranscodeOutcome::converted) << c.file << " " << c.key << ": " << note;
            EXPECT_TRUE(fs::exists(s.out));
        } else {
            EXPECT_EQ(outcome, TranscodeOutcome::failed) << c.file << " " << c.key;
            EXPECT_EQ(note, c.note) << c.file << " " << c.key;
            EXPECT_FALSE(fs::exists(s.out));
        }
    }
    // The 8-bit rule is Baseline's only.
    std::string note;
    transcodeForSend(ct[0], row("jpegExtended"), s.out, &note);
    EXPECT_NE(note, "JPEG de 8 bits em imagem de mais de 8 bits");
}

TEST(Transcode, LossyJpeg2000GetsAStableUidAndItsDerivation)
{
    Scratch s;
    // A smooth image: lossy coding at ratio 10 stays well within tolerance.
    std::vector<Uint16> smooth(64 * 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            smooth[std::size_t(y * 64 + x)] = Uint16(x * 30 + y * 20);
    const std::string previous(1020, 'x');
    const fs::path source = writeGrey(s.root / "smooth.dcm", smooth, 64, 64, 12, [&](DcmDataset& ds) {
        ds.putAndInsertString(DCM_DerivationDescription, previous.c_str());
    });
    const std::vector<fs::path> ct{source};
    const OFString sourceUid = "1.2.826.0.1.3680043.2.1125.55.1";
    std::string uids[2];
    for (std::string& uid : uids) {
        std::string note;
        ASSERT_EQ(transcodeForSend(ct[0], row("jpeg2000"), s.out, &note), TranscodeOutcome::converted)
            << note;
        DcmFileFormat copy;
        ASSERT_TRUE(copy.loadFile(s.out.c_str()).good());
        OFString value;
        copy.getDataset()->findAndGetOFString(DCM_SOPInstanceUID, value);
        uid = value.c_str();
        OFString derivation;
        copy.getDataset()->findAndGetOFString(DCM_DerivationDescription, derivation);
        EXPECT_EQ(derivation.length(), 1024u);
        EXPECT_EQ(std::string(derivation.c_str()).rfind(previous + "; Lo", 0), 0u);
        OFString ratio;
        EXPECT_TRUE(copy.getDataset()->findAndGetOFString(DCM_LossyImageCompressionRatio, ratio).good());
    }
    EXPECT_EQ(uids[0], uids[1]);
    EXPECT_EQ(uids[0], qd::dicom::remappedUid(std::string("qd-envio|jpeg2000|") + sourceUid.c_str()));
}

TEST(PixelComparison, LossyTolerancesPerFrame)
{
    detail::PixelSignature source;
    source.rows = 10;
    source.columns = 10;
    source.values.resize(100);
    for (int i = 0; i < 100; ++i)
        source.values[std::size_t(i)] = i * 10; // range 990
    detail::PixelSignature copy = source;
    EXPECT_TRUE(detail::pixelsMatchLossy(source, copy));
    copy.values[50] += 110; // 11 % of the range at one sample
    EXPECT_TRUE(detail::pixelsMatchLossy(source, copy));
    copy.values[50] += 20; // 13 %: fails although the means stay small
    EXPECT_FALSE(detail::pixelsMatchLossy(source, copy));
    EXPECT_FALSE(detail::pixelsMatchExactly(source, copy));

    // A frame of padding only is skipped, whatever the copy holds.
    detail::PixelSignature padded = source;
    padded.hasPadding = true;
    padded.paddingValue = -2000;
    std::fill(padded.values.begin(), padded.values.end(), -2000);
    detail::PixelSignature noisy = padded;
    noisy.values[3] = 500;
    EXPECT_TRUE(detail::pixelsMatchLossy(padded, noisy));
}

TEST(SendTempDir, PrivateFoldersAndThePurgeOfOldOnes)
{
    QTemporaryDir tmp;
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", tmp.path().toUtf8());
    const fs::path a = makeSendTempDir();
    const fs::path b = makeSendTempDir();
    ASSERT_FALSE(a.empty());
    EXPECT_NE(a, b);
    EXPECT_EQ(a.parent_path(), fs::path(tmp.path().toStdString()));
    struct stat st
    {};
    ASSERT_EQ(::stat(a.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    {
        SendTempDir owner(b);
        std::ofstream(b / "copy.dcm") << "x";
    }
    EXPECT_FALSE(fs::exists(b));

    const fs::path root = tmp.path().toStdString();
    const auto twoHoursAgo = fs::file_time_type::clock::now() - std::chrono::hours(2);
    fs::create_directory(root / "qd-envio-velha");
    std::ofstream(root / "qd-envio-velha" / "0.dcm") << "x";
    fs::last_write_time(root / "qd-envio-velha", twoHoursAgo);
    fs::create_directory(root / "alvo");
    fs::create_directory_symlink(root / "alvo", root / "qd-envio-link");
    std::ofstream(root / "qd-envio-arquivo") << "x";
    fs::last_write_time(root / "qd-envio-arquivo", twoHoursAgo);
    purgeSendTempDirs();
    EXPECT_FALSE(fs::exists(root / "qd-envio-velha"));
    EXPECT_TRUE(fs::exists(a)); // written just now
    EXPECT_TRUE(fs::is_symlink(root / "qd-envio-link"));
    EXPECT_TRUE(fs::exists(root / "qd-envio-arquivo"));
    if (previous.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", previous);
}
