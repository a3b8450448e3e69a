// Independent DICOM readers for the generator's tests.
#include "tests/tools/dicom_read.h"

#include "tests/support/test_env.h"

#include <QProcessEnvironment>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcpixel.h>
#include <dcmtk/dcmdata/dcpixseq.h>
#include <dcmtk/dcmdata/dcpxitem.h>
#include <dcmtk/dcmdata/dcrledrg.h>
#include <dcmtk/dcmdata/dctk.h>
#include <dcmtk/dcmimgle/dcmimage.h>
#include <dcmtk/dcmimgle/dipixel.h>
#include <dcmtk/dcmjpeg/djdecode.h>
#include <dcmtk/dcmjpls/djdecode.h>
#include <gtest/gtest.h>
#include <openjpeg.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <mutex>

namespace qd::test::dicomread {

namespace {

void registerDecoders()
{
    static std::once_flag once;
    std::call_once(once, [] {
        DJDecoderRegistration::registerCodecs();
        DJLSDecoderRegistration::registerCodecs();
        DcmRLEDecoderRegistration::registerCodecs();
    });
}

std::string str(DcmItem& item, const DcmTagKey& tag, unsigned long pos = 0)
{
    OFString v;
    item.findAndGetOFString(tag, v, pos);
    return v.c_str();
}

double num(DcmItem& item, const DcmTagKey& tag, unsigned long pos = 0)
{
    Float64 v = 0;
    item.findAndGetFloat64(tag, v, pos);
    return v;
}

} // namespace

Header readHeader(const Path& file)
{
    Header h;
    DcmFileFormat ff;
    OFCondition c = ff.loadFile(file.c_str(), EXS_Unknown, EGL_noChange, 1024);
    EXPECT_TRUE(c.good()) << file << ": " << c.text();
    if (c.bad())
        return h;
    DcmItem& ds = *ff.getDataset();
    DcmItem& meta = *ff.getMetaInfo();
    h.sopClass = str(ds, DCM_SOPClassUID);
    h.sopInstance = str(ds, DCM_SOPInstanceUID);
    h.transferSyntax = str(meta, DCM_TransferSyntaxUID);
    h.studyUid = str(ds, DCM_StudyInstanceUID);
    h.seriesUid = str(ds, DCM_SeriesInstanceUID);
    h.frameUid = str(ds, DCM_FrameOfReferenceUID);
    h.modality = str(ds, DCM_Modality);
    h.instance = std::atoi(str(ds, DCM_InstanceNumber).c_str());
    Uint16 u = 0;
    ds.findAndGetUint16(DCM_Rows, u);
    h.rows = u;
    ds.findAndGetUint16(DCM_Columns, u);
    h.columns = u;
    ds.findAndGetUint16(DCM_BitsStored, u);
    h.bitsStored = u;
    ds.findAndGetUint16(DCM_PixelRepresentation, u);
    h.pixelRepresentation = u;
    if (const auto frames = str(ds, DCM_NumberOfFrames); !frames.empty())
        h.frames = std::atoi(frames.c_str());
    for (int i = 0; i < 3; ++i)
        h.position[i] = num(ds, DCM_ImagePositionPatient, i);
    for (int i = 0; i < 6; ++i)
        h.orientation[i] = num(ds, DCM_ImageOrientationPatient, i);
    for (int i = 0; i < 2; ++i)
        h.pixelSpacing[i] = num(ds, DCM_PixelSpacing, i);
    h.sliceThickness = num(ds, DCM_SliceThickness);
    h.spacingBetweenSlices = num(ds, DCM_SpacingBetweenSlices);
    h.sliceLocation = num(ds, DCM_SliceLocation);
    h.tilt = num(ds, DCM_GantryDetectorTilt);
    h.echoTime = num(ds, DCM_EchoTime);
    h.echoNumber = std::atoi(str(ds, DCM_EchoNumbers).c_str());
    return h;
}

std::vector<Path> seriesFiles(const Path& dir, const std::string& prefix)
{
    std::vector<std::pair<int, Path>> numbered;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const auto name = e.path().filename().string();
        if (e.path().extension() == ".dcm" && name.rfind(prefix, 0) == 0)
            numbered.emplace_back(readHeader(e.path()).instance, e.path());
    }
    std::sort(numbered.begin(), numbered.end());
    std::vector<Path> files;
    for (auto& [n, p] : numbered)
        files.push_back(p);
    return files;
}

std::vector<Header> readSeries(const Path& dir, const std::string& prefix)
{
    std::vector<Header> headers;
    for (const auto& f : seriesFiles(dir, prefix))
        headers.push_back(readHeader(f));
    return headers;
}

std::vector<int> readHu(const Path& file)
{
    registerDecoders();
    DicomImage image(file.c_str());
    EXPECT_EQ(image.getStatus(), EIS_Normal) << file << ": " << DicomImage::getString(image.getStatus());
    const DiPixel* px = image.getInterData();
    if (!px)
        return {};
    std::vector<int> out(px->getCount());
    const void* data = px->getData();
    switch (px->getRepresentation()) {
    case EPR_Uint8:
        std::copy_n(static_cast<const Uint8*>(data), out.size(), out.begin());
        break;
    case EPR_Sint8:
        std::copy_n(static_cast<const Sint8*>(data), out.size(), out.begin());
        break;
    case EPR_Uint16:
        std::copy_n(static_cast<const Uint16*>(data), out.size(), out.begin());
        break;
    case EPR_Sint16:
        std::copy_n(static_cast<const Sint16*>(data), out.size(), out.begin());
        break;
    case EPR_Uint32:
        std::copy_n(static_cast<const Uint32*>(data), out.size(), out.begin());
        break;
    case EPR_Sint32:
        std::copy_n(static_cast<const Sint32*>(data), out.size(), out.begin());
        break;
    }
    return out;
}

std::vector<std::uint16_t> readStored16(const Path& file)
{
    registerDecoders();
    DcmFileFormat ff;
    OFCondition c = ff.loadFile(file.c_str());
    EXPECT_TRUE(c.good()) << file << ": " << c.text();
    DcmDataset& ds = *ff.getDataset();
    c = ds.chooseRepresentation(EXS_LittleEndianExplicit, nullptr);
    EXPECT_TRUE(c.good() && ds.canWriteXfer(EXS_LittleEndianExplicit))
        << file << ": cannot decode: " << c.text();
    const Uint16* pixels = nullptr;
    unsigned long count = 0;
    ds.findAndGetUint16Array(DCM_PixelData, pixels, &count);
    if (!pixels)
        return {};
    return {pixels, pixels + count};
}

std::vector<std::vector<std::uint8_t>> readItems(const Path& file)
{
    DcmFileFormat ff;
    EXPECT_TRUE(ff.loadFile(file.c_str()).good()) << file;
    DcmDataset& ds = *ff.getDataset();
    DcmElement* element = nullptr;
    std::vector<std::vector<std::uint8_t>> items;
    if (ds.findAndGetElement(DCM_PixelData, element).bad())
        return items;
    DcmPixelSequence* sequence = nullptr;
    auto* pixelData = static_cast<DcmPixelData*>(element);
    if (pixelData->getEncapsulatedRepresentation(ds.getOriginalXfer(), nullptr, sequence).bad() || !sequence)
        return items;
    for (unsigned long i = 0; i < sequence->card(); ++i) {
        DcmPixelItem* item = nullptr;
        sequence->getItem(item, i);
        Uint8* bytes = nullptr;
        item->getUint8Array(bytes);
        items.emplace_back(bytes, bytes + item->getLength());
    }
    return items;
}

namespace {

struct ReadStream
{
    const std::vector<std::uint8_t>& data;
    std::size_t pos = 0;
};

OPJ_SIZE_T streamRead(void* out, OPJ_SIZE_T n, void* user)
{
    auto* s = static_cast<ReadStream*>(user);
    const std::size_t left = s->data.size() - s->pos;
    if (left == 0)
        return OPJ_SIZE_T(-1);
    n = std::min<std::size_t>(n, left);
    std::memcpy(out, s->data.data() + s->pos, n);
    s->pos += n;
    return n;
}

OPJ_OFF_T streamSkip(OPJ_OFF_T n, void* user)
{
    auto* s = static_cast<ReadStream*>(user);
    s->pos = std::min<std::size_t>(s->data.size(), s->pos + std::size_t(n));
    return n;
}

OPJ_BOOL streamSeek(OPJ_OFF_T n, void* user)
{
    auto* s = static_cast<ReadStream*>(user);
    if (std::size_t(n) > s->data.size())
        return OPJ_FALSE;
    s->pos = std::size_t(n);
    return OPJ_TRUE;
}

} // namespace

std::vector<int> decodeJ2k(const std::vector<std::uint8_t>& codestream, int& precision, bool& isSigned)
{
    std::vector<int> out;
    ReadStream rs{codestream};
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
    opj_stream_set_read_function(stream, streamRead);
    opj_stream_set_skip_function(stream, streamSkip);
    opj_stream_set_seek_function(stream, streamSeek);
    opj_stream_set_user_data(stream, &rs, nullptr);
    opj_stream_set_user_data_length(stream, codestream.size());
    opj_codec_t* codec = opj_create_decompress(OPJ_CODEC_J2K);
    opj_dparameters_t params;
    opj_set_default_decoder_parameters(&params);
    opj_image_t* image = nullptr;
    const bool ok = opj_setup_decoder(codec, &params) && opj_read_header(stream, codec, &image) &&
                    opj_decode(codec, stream, image) && opj_end_decompress(codec, stream);
    EXPECT_TRUE(ok) << "OpenJPEG cannot decode the codestream";
    if (ok && image && image->numcomps == 1) {
        const auto& comp = image->comps[0];
        precision = int(comp.prec);
        isSigned = comp.sgnd != 0;
        out.assign(comp.data, comp.data + std::size_t(comp.w) * comp.h);
    }
    if (image)
        opj_image_destroy(image);
    opj_destroy_codec(codec);
    opj_stream_destroy(stream);
    return out;
}

std::vector<std::uint8_t> readBytes(const Path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> listTree(const Path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        if (e.is_regular_file())
            names.push_back(std::filesystem::relative(e.path(), dir).generic_string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

ToolResult runTool(const QString& program, const QStringList& args, int timeoutMs)
{
    const auto r = qd::test::runProcess(program, args, timeoutMs);
    return {r.exitCode, r.out, r.err};
}

QString builtProgram(const QString& name)
{
    const QString dir = qEnvironmentVariableIsSet("QD_TEST_BIN_DIR") ? qEnvironmentVariable("QD_TEST_BIN_DIR")
                                                                     : qd::test::binDir();
    return dir + "/" + name;
}

} // namespace qd::test::dicomread
