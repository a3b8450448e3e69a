// Attribute helpers, shared modules, encoders and the file writer.
#include "tools/samplegen/internal.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcpixel.h>
#include <dcmtk/dcmdata/dcpixseq.h>
#include <dcmtk/dcmdata/dcpxitem.h>
#include <dcmtk/dcmdata/dcrleerg.h>
#include <dcmtk/dcmdata/dcrlerp.h>
#include <dcmtk/dcmdata/dctk.h>
#include <dcmtk/dcmjpeg/djencode.h>
#include <dcmtk/dcmjpeg/djrplol.h>
#include <dcmtk/dcmjpls/djencode.h>
#include <dcmtk/dcmjpls/djrparam.h>
#include <openjpeg.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

namespace qd::tools::samplegen::detail {

// ------------------------------------------------------------- Builder --

void Builder::fail(const DcmTagKey& tag, const char* what)
{
    if (error_.empty())
        error_ = std::string("cannot set ") + DcmTag(tag).getTagName() + ": " + what;
}

Builder& Builder::str(const DcmTagKey& tag, const std::string& value)
{
    if (ok()) {
        OFCondition c = item_.putAndInsertOFStringArray(tag, value.c_str());
        if (c.bad())
            fail(tag, c.text());
    }
    return *this;
}

Builder& Builder::u16(const DcmTagKey& tag, unsigned value)
{
    if (ok()) {
        OFCondition c = item_.putAndInsertUint16(tag, Uint16(value));
        if (c.bad())
            fail(tag, c.text());
    }
    return *this;
}

Builder& Builder::u32(const DcmTagKey& tag, unsigned long value)
{
    if (ok()) {
        OFCondition c = item_.putAndInsertUint32(tag, Uint32(value));
        if (c.bad())
            fail(tag, c.text());
    }
    return *this;
}

Builder& Builder::fd(const DcmTagKey& tag, double value)
{
    return fds(tag, {value});
}

Builder& Builder::fds(const DcmTagKey& tag, const std::vector<double>& values)
{
    if (ok()) {
        OFCondition c = item_.putAndInsertFloat64Array(tag, values.data(), values.size());
        if (c.bad())
            fail(tag, c.text());
    }
    return *this;
}

Builder& Builder::u32s(const DcmTagKey& tag, const std::vector<std::uint32_t>& values)
{
    if (ok()) {
        OFCondition c = item_.putAndInsertUint32Array(tag, values.data(), values.size());
        if (c.bad())
            fail(tag, c.text());
    }
    return *this;
}

Builder& Builder::at(const DcmTagKey& tag, const DcmTagKey& value)
{
    if (ok()) {
        OFCondition c = item_.putAndInsertTagKey(tag, value);
        if (c.bad())
            fail(tag, c.text());
    }
    return *this;
}

Builder& Builder::emptySeq(const DcmTagKey& tag)
{
    if (ok()) {
        OFCondition c = item_.insertEmptyElement(tag);
        if (c.bad())
            fail(tag, c.text());
    }
    return *this;
}

Builder Builder::addItem(const DcmTagKey& tag)
{
    DcmItem* sub = nullptr;
    if (ok()) {
        OFCondition c = item_.findOrCreateSequenceItem(tag, sub, -2);
        if (c.bad() || !sub)
            fail(tag, c.bad() ? c.text() : "no item");
    }
    if (!sub) {
        // Later calls on it do nothing: the error is already set.
        thread_local DcmItem scratch;
        return Builder(scratch, error_);
    }
    return Builder(*sub, error_);
}

// ------------------------------------------------------- shared modules --

StudyInfo ctStudyInfo(const std::string& seed)
{
    return {"FANTOMA^CT", "FANTOMA-CT", "TC Tórax fantoma", "1", "QD0001", seed};
}

void putPatientStudy(Builder& b, const StudyInfo& info)
{
    b.str(DCM_SpecificCharacterSet, "ISO_IR 192")
        .str(DCM_InstanceCreationDate, kStudyDate)
        .str(DCM_InstanceCreationTime, kStudyTime)
        .str(DCM_PatientName, info.patientName)
        .str(DCM_PatientID, info.patientId)
        .str(DCM_IssuerOfPatientID, "ORVANE")
        .str(DCM_PatientBirthDate, "19700101")
        .str(DCM_PatientSex, "O")
        .str(DCM_PatientAge, "054Y")
        .str(DCM_StudyInstanceUID, uidFromSeed(info.seed + "/study"))
        .str(DCM_StudyDate, kStudyDate)
        .str(DCM_StudyTime, kStudyTime)
        .str(DCM_ReferringPhysicianName, "")
        .str(DCM_StudyID, info.studyId)
        .str(DCM_AccessionNumber, info.accession)
        .str(DCM_StudyDescription, info.studyDescription);
}

void putSeries(Builder& b, const std::string& modality, int seriesNumber, const std::string& description,
               const std::string& seriesUid)
{
    b.str(DCM_Modality, modality)
        .str(DCM_SeriesInstanceUID, seriesUid)
        .str(DCM_SeriesNumber, std::to_string(seriesNumber))
        .str(DCM_SeriesDate, kStudyDate)
        .str(DCM_SeriesTime, kStudyTime)
        .str(DCM_SeriesDescription, description)
        .str(DCM_OperatorsName, "TECNICO^AMOSTRAS")
        .str(DCM_BodyPartExamined, "CHEST");
}

void putEquipment(Builder& b, const std::string& model)
{
    b.str(DCM_Manufacturer, kManufacturer)
        .str(DCM_InstitutionName, "Hospital Orvane")
        .str(DCM_StationName, "AMOSTRAS01")
        .str(DCM_ManufacturerModelName, model)
        .str(DCM_DeviceSerialNumber, "0001")
        .str(DCM_SoftwareVersions, "qd-samplegen 1");
}

std::string fileName(const FileNaming& naming, int number)
{
    std::string n = std::to_string(number);
    if (int(n.size()) < naming.digits)
        n.insert(0, size_t(naming.digits) - n.size(), '0');
    return naming.prefix + n + naming.extension;
}

// --------------------------------------------------------------- codecs --

void registerDcmtkCodecs()
{
    static std::once_flag once;
    std::call_once(once, [] {
        DJEncoderRegistration::registerCodecs();
        DJLSEncoderRegistration::registerCodecs();
        DcmRLEEncoderRegistration::registerCodecs();
    });
}

namespace {

struct MemoryStream
{
    std::vector<std::uint8_t>& out;
    std::size_t pos = 0;
};

OPJ_SIZE_T streamWrite(void* data, OPJ_SIZE_T n, void* user)
{
    auto* s = static_cast<MemoryStream*>(user);
    if (s->out.size() < s->pos + n)
        s->out.resize(s->pos + n);
    std::memcpy(s->out.data() + s->pos, data, n);
    s->pos += n;
    return n;
}

OPJ_OFF_T streamSkip(OPJ_OFF_T n, void* user)
{
    auto* s = static_cast<MemoryStream*>(user);
    s->pos += std::size_t(n);
    if (s->out.size() < s->pos)
        s->out.resize(s->pos);
    return n;
}

OPJ_BOOL streamSeek(OPJ_OFF_T n, void* user)
{
    auto* s = static_cast<MemoryStream*>(user);
    s->pos = std::size_t(n);
    if (s->out.size() < s->pos)
        s->out.resize(s->pos);
    return OPJ_TRUE;
}

void quiet(const char*, void*)
{}

std::string encodeJ2k(const std::uint16_t* pixels, int columns, int rows, int bitsStored, bool signedPixels,
                      std::vector<std::uint8_t>& out)
{
    opj_image_cmptparm_t comp{};
    comp.dx = comp.dy = 1;
    comp.w = OPJ_UINT32(columns);
    comp.h = OPJ_UINT32(rows);
    comp.prec = OPJ_UINT32(bitsStored);
    comp.sgnd = signedPixels ? 1 : 0;
    opj_image_t* image = opj_image_create(1, &comp, OPJ_CLRSPC_GRAY);
    if (!image)
        return "OpenJPEG cannot create an image";
    image->x1 = OPJ_UINT32(columns);
    image->y1 = OPJ_UINT32(rows);
    const std::size_t count = std::size_t(columns) * rows;
    OPJ_INT32* data = image->comps[0].data;
    for (std::size_t i = 0; i < count; ++i)
        data[i] = signedPixels ? OPJ_INT32(std::int16_t(pixels[i])) : OPJ_INT32(pixels[i]);

    opj_cparameters_t params;
    opj_set_default_encoder_parameters(&params);
    params.tcp_numlayers = 1;
    params.tcp_rates[0] = 0; // lossless
    params.cp_disto_alloc = 1;
    params.irreversible = 0; // reversible 5/3 wavelet
    params.tcp_mct = 0;
    int levels = 1;
    while (levels < 6 && (1 << levels) <= std::min(columns, rows))
        ++levels;
    params.numresolution = levels;

    opj_codec_t* codec = opj_create_compress(OPJ_CODEC_J2K);
    opj_set_info_handler(codec, quiet, nullptr);
    opj_set_warning_handler(codec, quiet, nullptr);
    opj_set_error_handler(codec, quiet, nullptr);
    out.clear();
    MemoryStream ms{out};
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE);
    opj_stream_set_write_function(stream, streamWrite);
    opj_stream_set_skip_function(stream, streamSkip);
    opj_stream_set_seek_function(stream, streamSeek);
    opj_stream_set_user_data(stream, &ms, nullptr);
    const bool ok = opj_setup_encoder(codec, &params, image) && opj_start_compress(codec, image, stream) &&
                    opj_encode(codec, stream) && opj_end_compress(codec, stream);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(image);
    if (!ok)
        return "OpenJPEG failed to encode a frame";
    return {};
}

} // namespace

std::string encodeJ2kFrames(const std::uint16_t* pixels, int columns, int rows, int frames, int bitsStored,
                            bool signedPixels, std::vector<std::vector<std::uint8_t>>& codestreams)
{
    codestreams.assign(std::size_t(frames), {});
    const std::size_t frameSize = std::size_t(columns) * rows;
    return parallelFor(frames, [&](int f) {
        return encodeJ2k(pixels + frameSize * f, columns, rows, bitsStored, signedPixels,
                         codestreams[std::size_t(f)]);
    });
}

namespace {

std::string encapsulateJ2k(DcmDataset& ds, int columns, int rows, int frames, int bitsStored,
                           bool signedPixels)
{
    const Uint16* pixels = nullptr;
    unsigned long count = 0;
    if (ds.findAndGetUint16Array(DCM_PixelData, pixels, &count).bad() || !pixels ||
        count < std::size_t(columns) * rows * frames)
        return "no uncompressed pixel data to encode";
    // Frames in parallel; a single frame runs inline (its caller already
    // runs files in parallel).
    std::vector<std::vector<std::uint8_t>> codestreams;
    if (auto e = encodeJ2kFrames(pixels, columns, rows, frames, bitsStored, signedPixels, codestreams);
        !e.empty())
        return e;

    auto* sequence = new DcmPixelSequence(DCM_PixelSequenceTag);
    auto* offsetTable = new DcmPixelItem(DCM_PixelItemTag);
    sequence->insert(offsetTable);
    DcmOffsetList offsets;
    for (auto& cs : codestreams) {
        if (cs.size() % 2)
            cs.push_back(0); // fragments have even length
        OFCondition c = sequence->storeCompressedFrame(offsets, cs.data(), Uint32(cs.size()), 0);
        if (c.bad()) {
            delete sequence;
            return std::string("cannot store a JPEG 2000 frame: ") + c.text();
        }
    }
    if (OFCondition c = offsetTable->createOffsetTable(offsets); c.bad()) {
        delete sequence;
        return std::string("cannot write the offset table: ") + c.text();
    }
    DcmElement* element = nullptr;
    if (ds.findAndGetElement(DCM_PixelData, element).bad() || !element) {
        delete sequence;
        return "pixel data missing";
    }
    static_cast<DcmPixelData*>(element)->putOriginalRepresentation(EXS_JPEG2000LosslessOnly, nullptr,
                                                                   sequence);
    return {};
}

// DCMTK's JPEG-LS encoder pads an odd codestream with one byte it never
// sets; a fixed zero after the end-of-image marker keeps files identical
// between runs.
void clearPadAfterEndOfImage(DcmDataset& ds, E_TransferSyntax xfer, const DcmRepresentationParameter* param)
{
    DcmElement* element = nullptr;
    if (ds.findAndGetElement(DCM_PixelData, element).bad() || !element)
        return;
    DcmPixelSequence* sequence = nullptr;
    if (static_cast<DcmPixelData*>(element)->getEncapsulatedRepresentation(xfer, param, sequence).bad() ||
        !sequence)
        return;
    for (unsigned long i = 1; i < sequence->card(); ++i) {
        DcmPixelItem* item = nullptr;
        Uint8* bytes = nullptr;
        if (sequence->getItem(item, i).bad() || item->getUint8Array(bytes).bad() || !bytes)
            continue;
        const Uint32 n = item->getLength();
        if (n >= 3 && bytes[n - 3] == 0xFF && bytes[n - 2] == 0xD9)
            bytes[n - 1] = 0;
    }
}

} // namespace

std::string saveEncoded(DcmFileFormat& file, const std::filesystem::path& path, Encoding encoding,
                        int columns, int rows, int frames, int bitsStored, bool signedPixels)
{
    DcmDataset& ds = *file.getDataset();
    E_TransferSyntax xfer = EXS_LittleEndianExplicit;
    switch (encoding) {
    case Encoding::Uncompressed:
        break;
    case Encoding::Jpeg2000Lossless: {
        if (auto e = encapsulateJ2k(ds, columns, rows, frames, bitsStored, signedPixels); !e.empty())
            return path.string() + ": " + e;
        xfer = EXS_JPEG2000LosslessOnly;
        break;
    }
    case Encoding::JpegLsLossless: {
        registerDcmtkCodecs();
        DJLSRepresentationParameter param(0, OFTrue);
        xfer = EXS_JPEGLSLossless;
        if (OFCondition c = ds.chooseRepresentation(xfer, &param); c.bad())
            return path.string() + ": JPEG-LS encoding failed: " + c.text();
        clearPadAfterEndOfImage(ds, xfer, &param);
        break;
    }
    case Encoding::RleLossless: {
        registerDcmtkCodecs();
        DcmRLERepresentationParameter param;
        xfer = EXS_RLELossless;
        if (OFCondition c = ds.chooseRepresentation(xfer, &param); c.bad())
            return path.string() + ": RLE encoding failed: " + c.text();
        break;
    }
    case Encoding::JpegLossless: {
        registerDcmtkCodecs();
        DJ_RPLossless param(1, 0);
        xfer = EXS_JPEGProcess14SV1;
        if (OFCondition c = ds.chooseRepresentation(xfer, &param); c.bad())
            return path.string() + ": JPEG lossless encoding failed: " + c.text();
        clearPadAfterEndOfImage(ds, xfer, &param);
        break;
    }
    }
    if (!ds.canWriteXfer(xfer))
        return path.string() + ": the pixel data cannot be written as " + std::string(encodingName(encoding));
    OFCondition c = file.saveFile(path.c_str(), xfer);
    if (c.bad())
        return path.string() + ": cannot write: " + c.text();
    return {};
}

// ------------------------------------------------------------- threads --

std::string parallelFor(int count, const std::function<std::string(int)>& body)
{
    const int threads =
        std::max(1, std::min<int>(count, int(std::max(1u, std::thread::hardware_concurrency()))));
    std::atomic<int> next{0};
    std::mutex mutex;
    std::string firstError;
    int firstErrorIndex = count;
    auto work = [&] {
        for (;;) {
            const int i = next.fetch_add(1);
            if (i >= count)
                return;
            std::string e = body(i);
            if (!e.empty()) {
                std::lock_guard lock(mutex);
                // The lowest index wins, so the message does not depend on timing.
                if (i < firstErrorIndex) {
                    firstErrorIndex = i;
                    firstError = std::move(e);
                }
                next.store(count);
            }
        }
    };
    if (threads == 1) {
        work();
    } else {
        std::vector<std::thread> pool;
        pool.reserve(std::size_t(threads));
        for (int t = 0; t < threads; ++t)
            pool.emplace_back(work);
        for (auto& t : pool)
            t.join();
    }
    return firstError;
}

} // namespace qd::tools::samplegen::detail
