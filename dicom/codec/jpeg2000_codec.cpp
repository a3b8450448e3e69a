// JPEG 2000 codec plugged into the DICOM toolkit's codec list. Frames are
// decoded straight into their place in the uncompressed pixel data; every
// size taken from the file is checked against the buffers before a byte is
// written.
#include "dicom/codec/jpeg2000_codec.h"

#include "dicom/codec/jpeg2000_parameter.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dccodec.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcerror.h>
#include <dcmtk/dcmdata/dcitem.h>
#include <dcmtk/dcmdata/dcpixseq.h>
#include <dcmtk/dcmdata/dcpxitem.h>
#include <dcmtk/dcmdata/dcstack.h>
#include <dcmtk/dcmdata/dcswap.h>
#include <dcmtk/dcmdata/dcvrpobw.h>
#include <dcmtk/dcmdata/dcxfer.h>
#include <openjpeg.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

namespace qd::dicom {
namespace {

// Description of the uncompressed image, read from the data set that holds
// the pixel data.
struct Jpeg2000ImageInfo
{
    Uint16 rows = 0;
    Uint16 columns = 0;
    Uint16 samplesPerPixel = 1;
    Uint16 bitsAllocated = 0;
    Uint16 bitsStored = 0;
    Uint16 pixelRepresentation = 0;
    Uint16 planarConfiguration = 0;
    Sint32 frames = 1;

    std::uint64_t frameSize() const
    {
        const std::uint64_t bytes = std::uint64_t(rows) * columns * samplesPerPixel;
        return bitsAllocated >= 9 ? bytes * 2 : bytes;
    }
};

makeOFConditionConst(kJpeg2000FailureConst, OFM_dcmdata, 1024, OF_error, "Falha no codec JPEG 2000");

OFCondition failure()
{
    return OFCondition(kJpeg2000FailureConst);
}

constexpr OPJ_SIZE_T kStreamBuffer = 65536;
// The toolkit keeps element lengths in 32 bits; an uncompressed array must
// stay below that and have an even length.
constexpr std::uint64_t kMaxElementBytes = 0xFFFFFFFEull;

void discardMessage(const char*, void*)
{}

void quiet(opj_codec_t* codec)
{
    opj_set_info_handler(codec, discardMessage, nullptr);
    opj_set_warning_handler(codec, discardMessage, nullptr);
    opj_set_error_handler(codec, discardMessage, nullptr);
}

struct CodecDeleter
{
    void operator()(opj_codec_t* c) const { opj_destroy_codec(c); }
};
struct StreamDeleter
{
    void operator()(opj_stream_t* s) const { opj_stream_destroy(s); }
};
struct ImageDeleter
{
    void operator()(opj_image_t* i) const { opj_image_destroy(i); }
};
using CodecPtr = std::unique_ptr<opj_codec_t, CodecDeleter>;
using StreamPtr = std::unique_ptr<opj_stream_t, StreamDeleter>;
using ImagePtr = std::unique_ptr<opj_image_t, ImageDeleter>;

// ------------------------------------------------------------ data set --

DcmItem* datasetFromStack(const DcmStack& objStack)
{
    DcmStack stack(objStack);
    stack.pop();
    DcmObject* top = stack.top();
    if (top == nullptr)
        return nullptr;
    const DcmEVR vr = top->ident();
    if (vr == EVR_dataset || vr == EVR_item)
        return static_cast<DcmItem*>(top);
    return nullptr;
}

bool readJpeg2000ImageInfo(DcmItem* dataset, Jpeg2000ImageInfo& info)
{
    info = Jpeg2000ImageInfo{};
    if (dataset == nullptr)
        return false;
    dataset->findAndGetUint16(DCM_Rows, info.rows);
    dataset->findAndGetUint16(DCM_Columns, info.columns);
    dataset->findAndGetUint16(DCM_SamplesPerPixel, info.samplesPerPixel);
    dataset->findAndGetUint16(DCM_BitsAllocated, info.bitsAllocated);
    dataset->findAndGetUint16(DCM_BitsStored, info.bitsStored);
    dataset->findAndGetUint16(DCM_PixelRepresentation, info.pixelRepresentation);
    dataset->findAndGetUint16(DCM_PlanarConfiguration, info.planarConfiguration);
    Sint32 frames = 0;
    if (dataset->findAndGetSint32(DCM_NumberOfFrames, frames).bad() || frames <= 0)
        frames = 1;
    info.frames = frames;
    if (info.bitsStored == 0)
        info.bitsStored = info.bitsAllocated;
    return info.rows != 0 && info.columns != 0 && (info.bitsAllocated == 8 || info.bitsAllocated == 16) &&
           info.samplesPerPixel != 0;
}

OFString decodedColourModel(DcmItem* dataset)
{
    OFString model;
    if (dataset != nullptr)
        dataset->findAndGetOFString(DCM_PhotometricInterpretation, model);
    // OpenJPEG undoes the component transform, so the pixels come out RGB.
    if (model == "YBR_ICT" || model == "YBR_RCT")
        return "RGB";
    return model;
}

// --------------------------------------------------------- fragments --

bool beginsCodeStream(const Uint8* bytes, Uint32 length)
{
    if (bytes == nullptr)
        return false;
    if (length >= 2 && bytes[0] == 0xFF && bytes[1] == 0x4F)
        return true;
    return length >= 8 && std::memcmp(bytes + 4, "jP  ", 4) == 0;
}

bool fetchFragment(DcmPixelSequence* seq, Uint32 index, Uint8*& bytes, Uint32& length)
{
    DcmPixelItem* item = nullptr;
    if (seq->getItem(item, index).bad() || item == nullptr)
        return false;
    length = item->getLength();
    bytes = nullptr;
    if (length > 0 && (item->getUint8Array(bytes).bad() || bytes == nullptr))
        return false;
    return true;
}

// Gathers the bytes of the frame whose first fragment is `f`; `f` then
// points at the next frame's first fragment. Fragment 0 is the offset table.
bool gatherJpeg2000Frame(DcmPixelSequence* seq, Sint32 frames, Uint32& f, std::vector<Uint8>& buffer)
{
    buffer.clear();
    const unsigned long n = seq->card();
    if (f >= n)
        return false;
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    if (!fetchFragment(seq, f, bytes, length))
        return false;
    buffer.assign(bytes, bytes + length);
    ++f;
    while (f < n) {
        if (!fetchFragment(seq, f, bytes, length))
            return false;
        if (frames >= 2 && beginsCodeStream(bytes, length))
            break;
        if (length > 0)
            buffer.insert(buffer.end(), bytes, bytes + length);
        ++f;
    }
    return !buffer.empty();
}

// ----------------------------------------------------------- decoding --

struct InputStream
{
    const Uint8* data = nullptr;
    std::uint64_t length = 0;
    std::uint64_t position = 0;
};

OPJ_SIZE_T inputRead(void* out, OPJ_SIZE_T count, void* user)
{
    auto* in = static_cast<InputStream*>(user);
    if (in->position >= in->length)
        return static_cast<OPJ_SIZE_T>(-1);
    const std::uint64_t n = std::min<std::uint64_t>(count, in->length - in->position);
    std::memcpy(out, in->data + in->position, n);
    in->position += n;
    return static_cast<OPJ_SIZE_T>(n);
}

OPJ_OFF_T inputSkip(OPJ_OFF_T count, void* user)
{
    auto* in = static_cast<InputStream*>(user);
    const auto from = static_cast<std::int64_t>(in->position);
    const std::int64_t to = std::clamp<std::int64_t>(from + count, 0, static_cast<std::int64_t>(in->length));
    in->position = static_cast<std::uint64_t>(to);
    return to - from;
}

OPJ_BOOL inputSeek(OPJ_OFF_T target, void* user)
{
    auto* in = static_cast<InputStream*>(user);
    if (target < 0 || static_cast<std::uint64_t>(target) > in->length)
        return OPJ_FALSE;
    in->position = static_cast<std::uint64_t>(target);
    return OPJ_TRUE;
}

// The image the header announces must be the one the data set describes:
// this stops a crafted stream from making OpenJPEG allocate far more than
// the frame before a single sample is decoded.
bool headerFits(const opj_image_t* image, const Jpeg2000ImageInfo& info)
{
    if (image == nullptr || image->comps == nullptr || image->numcomps < info.samplesPerPixel)
        return false;
    const std::uint64_t pixels = std::uint64_t(info.rows) * info.columns;
    // Extra components (an alpha plane, say) are decoded and then ignored;
    // allow a few, no larger than the frame.
    const std::uint64_t budget = 4 * pixels * info.samplesPerPixel;
    std::uint64_t total = 0;
    for (OPJ_UINT32 c = 0; c < image->numcomps; ++c) {
        const opj_image_comp_t& comp = image->comps[c];
        const std::uint64_t samples = std::uint64_t(comp.w) * comp.h;
        if (c < info.samplesPerPixel ? samples != pixels : samples > pixels)
            return false;
        total += samples;
        if (total > budget)
            return false;
    }
    return true;
}

template <typename Out> void copyClamped(const opj_image_t* image, const Jpeg2000ImageInfo& info, Out* out)
{
    const std::size_t pixels = std::size_t(info.rows) * info.columns;
    const unsigned samples = info.samplesPerPixel;
    const int width = sizeof(Out) == 1 ? 8 : 16;
    for (unsigned c = 0; c < samples; ++c) {
        const opj_image_comp_t& comp = image->comps[c];
        const int b = comp.prec <= 0 ? 1 : std::min<int>(int(comp.prec), width);
        std::int32_t lo = 0;
        std::int32_t hi = 0;
        if (comp.sgnd) {
            lo = -(std::int32_t(1) << (b - 1));
            hi = (std::int32_t(1) << (b - 1)) - 1;
        } else {
            hi = std::int32_t((std::int64_t(1) << b) - 1);
        }
        const OPJ_INT32* in = comp.data;
        Out* dst = out + c;
        for (std::size_t p = 0; p < pixels; ++p, dst += samples)
            *dst = static_cast<Out>(std::clamp<std::int32_t>(in[p], lo, hi));
    }
}

OFCondition decodeJpeg2000Frame(const std::vector<Uint8>& bytes, const Jpeg2000ImageInfo& info, void* out,
                                std::uint64_t outSize)
{
    const bool jp2 = bytes.size() >= 12 && std::memcmp(bytes.data() + 4, "jP  ", 4) == 0;
    CodecPtr codec(opj_create_decompress(jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
    if (!codec)
        return failure();
    quiet(codec.get());
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    if (!opj_setup_decoder(codec.get(), &parameters))
        return failure();

    InputStream input{bytes.data(), bytes.size(), 0};
    StreamPtr stream(opj_stream_create(kStreamBuffer, OPJ_TRUE));
    if (!stream)
        return failure();
    opj_stream_set_user_data(stream.get(), &input, nullptr);
    opj_stream_set_user_data_length(stream.get(), input.length);
    opj_stream_set_read_function(stream.get(), inputRead);
    opj_stream_set_skip_function(stream.get(), inputSkip);
    opj_stream_set_seek_function(stream.get(), inputSeek);

    opj_image_t* raw = nullptr;
    const bool headerRead = opj_read_header(stream.get(), codec.get(), &raw);
    ImagePtr image(raw);
    if (!headerRead || !headerFits(image.get(), info))
        return failure();
    if (!opj_decode(codec.get(), stream.get(), image.get()) || !opj_end_decompress(codec.get(), stream.get()))
        return failure();

    const std::uint64_t pixels = std::uint64_t(info.rows) * info.columns;
    for (unsigned c = 0; c < info.samplesPerPixel; ++c) {
        const opj_image_comp_t& comp = image->comps[c];
        if (comp.data == nullptr || std::uint64_t(comp.w) * comp.h != pixels)
            return failure();
    }
    const std::uint64_t needed = pixels * info.samplesPerPixel * (info.bitsAllocated == 8 ? 1 : 2);
    if (out == nullptr || outSize < needed)
        return failure();
    if (info.bitsAllocated == 8)
        copyClamped(image.get(), info, static_cast<Uint8*>(out));
    else
        copyClamped(image.get(), info, static_cast<Uint16*>(out));
    return EC_Normal;
}

// ----------------------------------------------------------- encoding --

struct OutputStream
{
    std::vector<Uint8> bytes;
    std::uint64_t position = 0;
};

void growTo(OutputStream& out, std::uint64_t size)
{
    if (out.bytes.size() < size)
        out.bytes.resize(size, 0);
}

OPJ_SIZE_T outputWrite(void* data, OPJ_SIZE_T count, void* user)
{
    auto* out = static_cast<OutputStream*>(user);
    growTo(*out, out->position + count);
    std::memcpy(out->bytes.data() + out->position, data, count);
    out->position += count;
    return count;
}

OPJ_OFF_T outputSkip(OPJ_OFF_T count, void* user)
{
    auto* out = static_cast<OutputStream*>(user);
    const auto from = static_cast<std::int64_t>(out->position);
    const std::int64_t to = std::max<std::int64_t>(from + count, 0);
    growTo(*out, static_cast<std::uint64_t>(to));
    out->position = static_cast<std::uint64_t>(to);
    return to - from;
}

OPJ_BOOL outputSeek(OPJ_OFF_T target, void* user)
{
    auto* out = static_cast<OutputStream*>(user);
    if (target < 0)
        return OPJ_FALSE;
    growTo(*out, static_cast<std::uint64_t>(target));
    out->position = static_cast<std::uint64_t>(target);
    return OPJ_TRUE;
}

int resolutionsFor(unsigned rows, unsigned columns)
{
    const unsigned m = std::min(rows, columns);
    if (m < 4)
        return 1;
    if (m < 8)
        return 2;
    if (m < 16)
        return 3;
    if (m < 32)
        return 4;
    if (m < 64)
        return 5;
    return 6;
}

// One frame to one raw code stream.
bool encodeFrame(const Uint8* frame, const Jpeg2000ImageInfo& info, bool lossy, double ratio,
                 OutputStream& out)
{
    const unsigned samples = info.samplesPerPixel;
    const bool isSigned = info.pixelRepresentation != 0;
    std::vector<opj_image_cmptparm_t> components(samples);
    for (auto& comp : components) {
        std::memset(&comp, 0, sizeof comp);
        comp.dx = 1;
        comp.dy = 1;
        comp.w = info.columns;
        comp.h = info.rows;
        comp.prec = info.bitsStored;
        comp.sgnd = isSigned ? 1 : 0;
    }
    ImagePtr image(
        opj_image_create(samples, components.data(), samples == 3 ? OPJ_CLRSPC_SRGB : OPJ_CLRSPC_GRAY));
    if (!image)
        return false;
    image->x0 = 0;
    image->y0 = 0;
    image->x1 = info.columns;
    image->y1 = info.rows;

    const std::size_t pixels = std::size_t(info.rows) * info.columns;
    const unsigned bits = info.bitsStored;
    const std::uint32_t mask = bits >= 32 ? 0xFFFFFFFFu : (std::uint32_t(1) << bits) - 1;
    const std::uint32_t top = std::uint32_t(1) << (bits - 1);
    const bool wide = info.bitsAllocated != 8;
    const auto* words = reinterpret_cast<const Uint16*>(frame);
    for (unsigned c = 0; c < samples; ++c) {
        OPJ_INT32* dst = image->comps[c].data;
        if (dst == nullptr)
            return false;
        for (std::size_t p = 0; p < pixels; ++p) {
            const std::size_t at = info.planarConfiguration == 0 ? p * samples + c : c * pixels + p;
            std::uint32_t raw = 0;
            if (wide) {
                Uint16 w;
                std::memcpy(&w, words + at, sizeof w);
                raw = w;
            } else {
                raw = frame[at];
            }
            const std::uint32_t value = raw & mask;
            dst[p] = (isSigned && (value & top)) ? static_cast<OPJ_INT32>(raw | ~mask)
                                                 : static_cast<OPJ_INT32>(value);
        }
    }

    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.cp_disto_alloc = 1;
    parameters.tcp_numlayers = 1;
    parameters.tcp_mct = 0;
    if (lossy) {
        parameters.irreversible = 1;
        parameters.tcp_rates[0] = static_cast<float>(std::max(ratio, 1.0));
    } else {
        parameters.irreversible = 0;
        parameters.tcp_rates[0] = 0;
    }
    parameters.numresolution = resolutionsFor(info.rows, info.columns);

    CodecPtr codec(opj_create_compress(OPJ_CODEC_J2K));
    if (!codec)
        return false;
    quiet(codec.get());
    if (!opj_setup_encoder(codec.get(), &parameters, image.get()))
        return false;
    StreamPtr stream(opj_stream_create(kStreamBuffer, OPJ_FALSE));
    if (!stream)
        return false;
    opj_stream_set_user_data(stream.get(), &out, nullptr);
    opj_stream_set_write_function(stream.get(), outputWrite);
    opj_stream_set_skip_function(stream.get(), outputSkip);
    opj_stream_set_seek_function(stream.get(), outputSeek);
    return opj_start_compress(codec.get(), image.get(), stream.get()) &&
           opj_encode(codec.get(), stream.get()) && opj_end_compress(codec.get(), stream.get());
}

bool isJpeg2000(E_TransferSyntax syntax)
{
    return syntax == EXS_JPEG2000LosslessOnly || syntax == EXS_JPEG2000;
}

bool isNative(E_TransferSyntax syntax)
{
    return syntax != EXS_Unknown && !DcmXfer(syntax).isEncapsulated();
}

// ------------------------------------------------------------- codec --

class Jpeg2000CodecParameter : public DcmCodecParameter
{
public:
    DcmCodecParameter* clone() const override { return new Jpeg2000CodecParameter; }
    const char* className() const override { return "qd::dicom::Jpeg2000CodecParameter"; }
};

class Jpeg2000Codec : public DcmCodec
{
public:
    OFCondition decode(const DcmRepresentationParameter*, DcmPixelSequence* pixSeq,
                       DcmPolymorphOBOW& uncompressedPixelData, const DcmCodecParameter*,
                       const DcmStack& objStack, OFBool& removeOldRep) const override
    {
        removeOldRep = OFTrue;
        DcmItem* dataset = datasetFromStack(objStack);
        Jpeg2000ImageInfo info;
        if (pixSeq == nullptr || !readJpeg2000ImageInfo(dataset, info))
            return EC_IllegalCall;

        // Every frame needs a fragment of its own; a frame count the
        // fragments cannot back is a damaged file, not a reason to allocate.
        const unsigned long fragments = pixSeq->card();
        if (fragments < 2 || std::uint64_t(info.frames) > fragments - 1)
            return failure();
        const std::uint64_t frameSize = info.frameSize();
        if (frameSize == 0 || std::uint64_t(info.frames) > kMaxElementBytes / frameSize)
            return failure();
        std::uint64_t total = frameSize * std::uint64_t(info.frames);
        total += total & 1;
        if (total > kMaxElementBytes)
            return failure();

        Uint16* words = nullptr;
        if (uncompressedPixelData.createUint16Array(Uint32(total / 2), words).bad() || words == nullptr)
            return EC_MemoryExhausted;
        auto* bytes = reinterpret_cast<Uint8*>(words);
        std::memset(bytes, 0, total);

        std::vector<Uint8> buffer;
        Uint32 fragment = 1;
        for (Sint32 i = 0; i < info.frames; ++i) {
            if (!gatherJpeg2000Frame(pixSeq, info.frames, fragment, buffer))
                return failure();
            const std::uint64_t offset = std::uint64_t(i) * frameSize;
            const OFCondition status = decodeJpeg2000Frame(buffer, info, bytes + offset, total - offset);
            if (status.bad())
                return status;
        }

        if (info.bitsAllocated == 8)
            swapIfNecessary(gLocalByteOrder, EBO_LittleEndian, words, Uint32(total), sizeof(Uint16));
        if (info.samplesPerPixel >= 2) {
            dataset->putAndInsertUint16(DCM_PlanarConfiguration, 0);
            const OFString model = decodedColourModel(dataset);
            if (!model.empty())
                dataset->putAndInsertOFStringArray(DCM_PhotometricInterpretation, model);
        }
        return EC_Normal;
    }

    OFCondition decodeFrame(const DcmRepresentationParameter*, DcmPixelSequence* fromPixSeq,
                            const DcmCodecParameter*, DcmItem* dataset, Uint32 frameNo, Uint32& startFragment,
                            void* buffer, Uint32 bufSize, OFString& decompressedColorModel) const override
    {
        Jpeg2000ImageInfo info;
        if (fromPixSeq == nullptr || !readJpeg2000ImageInfo(dataset, info) ||
            std::uint64_t(frameNo) >= std::uint64_t(info.frames))
            return EC_IllegalCall;

        std::vector<Uint8> bytes;
        if (startFragment == 0) {
            Uint32 fragment = 1;
            for (Uint32 i = 0; i < frameNo; ++i) {
                if (!gatherJpeg2000Frame(fromPixSeq, info.frames, fragment, bytes))
                    return failure();
            }
            startFragment = fragment;
        }
        if (!gatherJpeg2000Frame(fromPixSeq, info.frames, startFragment, bytes))
            return failure();
        const OFCondition status = decodeJpeg2000Frame(bytes, info, buffer, bufSize);
        if (status.good())
            decompressedColorModel = decodedColourModel(dataset);
        return status;
    }

    OFCondition encode(const Uint16* pixelData, const Uint32 length,
                       const DcmRepresentationParameter* toRepParam, DcmPixelSequence*& pixSeq,
                       const DcmCodecParameter*, DcmStack& objStack, OFBool& removeOldRep) const override
    {
        DcmItem* dataset = datasetFromStack(objStack);
        Jpeg2000ImageInfo info;
        if (!readJpeg2000ImageInfo(dataset, info) || pixelData == nullptr)
            return EC_IllegalCall;
        if ((info.samplesPerPixel != 1 && info.samplesPerPixel != 3) || info.bitsStored > 16)
            return EC_IllegalCall;
        if (info.samplesPerPixel == 3) {
            OFString photometric;
            dataset->findAndGetOFString(DCM_PhotometricInterpretation, photometric);
            if (photometric != "RGB")
                return EC_IllegalCall;
        }
        bool lossy = false;
        double ratio = 10.0;
        if (toRepParam != nullptr && toRepParam->className() != nullptr &&
            std::strcmp(toRepParam->className(), "qd::dicom::Jpeg2000Parameter") == 0) {
            const auto* p = static_cast<const Jpeg2000Parameter*>(toRepParam);
            lossy = !p->lossless;
            ratio = p->ratio;
        }
        const std::uint64_t frameSize = info.frameSize();
        if (frameSize * std::uint64_t(info.frames) > length)
            return EC_IllegalCall;

        // The toolkit hands the words in the machine's order; 8-bit samples
        // must be read in file (little-endian) byte order.
        const auto* source = reinterpret_cast<const Uint8*>(pixelData);
        std::vector<Uint8> copy;
        if (info.bitsAllocated == 8 && gLocalByteOrder != EBO_LittleEndian) {
            copy.assign(source, source + (length & ~Uint32(1)));
            swapIfNecessary(EBO_LittleEndian, gLocalByteOrder, copy.data(), Uint32(copy.size()),
                            sizeof(Uint16));
            source = copy.data();
        }

        auto* sequence = new DcmPixelSequence(DcmTag(DCM_PixelData, EVR_OB));
        auto* offsetTable = new DcmPixelItem(DcmTag(DCM_Item, EVR_OB));
        sequence->insert(offsetTable);
        DcmOffsetList offsets;
        std::uint64_t compressedTotal = 0;
        OutputStream out;
        for (Sint32 i = 0; i < info.frames; ++i) {
            out.bytes.clear();
            out.position = 0;
            const Uint8* frame = source + std::uint64_t(i) * frameSize;
            if (!encodeFrame(frame, info, lossy, ratio, out) || out.bytes.size() >= kMaxElementBytes) {
                delete sequence;
                return failure();
            }
            if (out.bytes.size() & 1)
                out.bytes.push_back(0);
            if (sequence->storeCompressedFrame(offsets, out.bytes.data(), Uint32(out.bytes.size()), 0)
                    .bad()) {
                delete sequence;
                return failure();
            }
            compressedTotal += out.bytes.size();
        }
        if (offsetTable->createOffsetTable(offsets).bad()) {
            delete sequence;
            return failure();
        }
        pixSeq = sequence;
        removeOldRep = OFFalse;

        if (info.samplesPerPixel == 3)
            dataset->putAndInsertUint16(DCM_PlanarConfiguration, 0);
        if (lossy) {
            const double achieved = compressedTotal == 0 ? 1.0
                                                         : double(frameSize * std::uint64_t(info.frames)) /
                                                               double(compressedTotal);
            // A decimal point whatever the locale: the value is a DICOM DS.
            char text[64] = {};
            const auto written =
                std::to_chars(text, text + sizeof text - 1, achieved, std::chars_format::fixed, 2);
            *written.ptr = '\0';
            dataset->putAndInsertString(DCM_LossyImageCompression, "01");
            dataset->putAndInsertString(DCM_LossyImageCompressionRatio, text);
            dataset->putAndInsertString(DCM_LossyImageCompressionMethod, "ISO_15444_1");
            DcmCodec::updateImageType(dataset);
            DcmCodec::newInstance(dataset, "DCM", "121320", "Uncompressed predecessor");
        }
        return EC_Normal;
    }

    OFCondition encode(const E_TransferSyntax, const DcmRepresentationParameter*, DcmPixelSequence*,
                       const DcmRepresentationParameter*, DcmPixelSequence*&, const DcmCodecParameter*,
                       DcmStack&, OFBool&) const override
    {
        return EC_IllegalCall;
    }

    OFBool canChangeCoding(const E_TransferSyntax oldRepType,
                           const E_TransferSyntax newRepType) const override
    {
        return (isJpeg2000(oldRepType) && isNative(newRepType)) ||
               (isNative(oldRepType) && isJpeg2000(newRepType));
    }

    OFCondition determineDecompressedColorModel(const DcmRepresentationParameter*, DcmPixelSequence*,
                                                const DcmCodecParameter*, DcmItem* dataset,
                                                OFString& decompressedColorModel) const override
    {
        decompressedColorModel = decodedColourModel(dataset);
        return decompressedColorModel.empty() ? OFCondition(EC_IllegalCall) : OFCondition(EC_Normal);
    }
};

} // namespace

int jpeg2000DecodedBitsAllocated(int bitsAllocated, int /*bitsStored*/)
{
    return bitsAllocated == 8 || bitsAllocated == 16 ? bitsAllocated : 0;
}

void registerJpeg2000Codec()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Registered for the life of the process; the toolkit keeps the
        // pointers and never deletes them.
        auto* codec = new Jpeg2000Codec;
        auto* defaultParameter = new Jpeg2000Parameter(true, 10.0);
        auto* codecParameter = new Jpeg2000CodecParameter;
        DcmCodecList::registerCodec(codec, defaultParameter, codecParameter);
    });
}

} // namespace qd::dicom
