// Decoded pixel signatures and their comparisons.
#include "net/pixel_signature.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcelem.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qd::net::detail {

namespace {

std::uint16_t uint16Or(DcmDataset& dataset, const DcmTagKey& tag, std::uint16_t fallback,
                       bool* found = nullptr)
{
    Uint16 value = 0;
    const bool ok = dataset.findAndGetUint16(tag, value).good();
    if (found != nullptr)
        *found = ok;
    return ok ? value : fallback;
}

// Interleaves each frame of planar (R..., G..., B...) samples.
void interleave(std::vector<std::int32_t>& values, std::size_t pixelsPerFrame, std::int32_t frames)
{
    std::vector<std::int32_t> out(values.size());
    for (std::int32_t f = 0; f < frames; ++f) {
        const std::size_t base = std::size_t(f) * pixelsPerFrame * 3;
        for (std::size_t p = 0; p < pixelsPerFrame; ++p) {
            for (std::size_t c = 0; c < 3; ++c)
                out[base + p * 3 + c] = values[base + c * pixelsPerFrame + p];
        }
    }
    values.swap(out);
}

} // namespace

bool readPixelSignature(DcmDataset& dataset, PixelSignature& sig)
{
    sig = PixelSignature{};
    bool haveRows = false;
    bool haveColumns = false;
    bool haveBits = false;
    sig.rows = uint16Or(dataset, DCM_Rows, 0, &haveRows);
    sig.columns = uint16Or(dataset, DCM_Columns, 0, &haveColumns);
    sig.bitsAllocated = uint16Or(dataset, DCM_BitsAllocated, 0, &haveBits);
    if (!haveRows || !haveColumns || !haveBits)
        return false;
    sig.samplesPerPixel = uint16Or(dataset, DCM_SamplesPerPixel, 1);
    sig.bitsStored = uint16Or(dataset, DCM_BitsStored, 0);
    if (sig.bitsStored == 0 || sig.bitsStored > sig.bitsAllocated)
        sig.bitsStored = sig.bitsAllocated;
    sig.pixelRepresentation = uint16Or(dataset, DCM_PixelRepresentation, 0);
    sig.planarConfiguration = uint16Or(dataset, DCM_PlanarConfiguration, 0);
    OFString photometric;
    if (dataset.findAndGetOFString(DCM_PhotometricInterpretation, photometric).good())
        sig.photometric = photometric.c_str();
    Sint32 frames = 1;
    if (dataset.findAndGetSint32(DCM_NumberOfFrames, frames).bad() || frames < 1)
        frames = 1;
    sig.frames = frames;
    Float64 slope = 1;
    Float64 intercept = 0;
    if (dataset.findAndGetFloat64(DCM_RescaleSlope, slope).good() &&
        dataset.findAndGetFloat64(DCM_RescaleIntercept, intercept).good() && slope != 0) {
        sig.rescaleSlope = slope;
        sig.rescaleIntercept = intercept;
    }
    sig.hasModalityLut = dataset.tagExists(DCM_ModalityLUTSequence);

    DcmElement* padding = nullptr;
    if (dataset.findAndGetElement(DCM_PixelPaddingValue, padding).good() && padding != nullptr) {
        Uint16 raw = 0;
        Sint16 signedRaw = 0;
        if (padding->getUint16(raw).good()) {
            sig.hasPadding = true;
            sig.paddingValue = sig.pixelRepresentation != 0 ? static_cast<Sint16>(raw) : raw;
        } else if (padding->getSint16(signedRaw).good()) {
            sig.hasPadding = true;
            sig.paddingValue = sig.pixelRepresentation != 0 ? signedRaw : static_cast<Uint16>(signedRaw);
        }
    }

    DcmElement* pixels = nullptr;
    if (dataset.findAndGetElement(DCM_PixelData, pixels).bad() || pixels == nullptr)
        return false;
    const std::uint64_t samples = std::uint64_t(sig.rows) * sig.columns *
                                  std::max<std::uint16_t>(1, sig.samplesPerPixel) * std::uint64_t(sig.frames);
    const std::uint64_t length = pixels->getLength();

    if (sig.bitsAllocated == 8 || sig.bitsAllocated == 16) {
        const unsigned bitsStored = sig.bitsStored;
        const std::uint32_t allocMask = sig.bitsAllocated == 8 ? 0xFFu : 0xFFFFu;
        const std::uint32_t mask = bitsStored >= 32 ? 0xFFFFFFFFu : ((std::uint32_t(1) << bitsStored) - 1);
        const bool isSigned = sig.pixelRepresentation != 0;
        const auto take = [&](std::uint32_t raw) {
            std::int32_t value = 0;
            if (!isSigned) {
                value = static_cast<std::int32_t>(raw & mask);
                if (raw > mask)
                    sig.bitsOutsideStored = true;
            } else if (raw & (std::uint32_t(1) << (bitsStored - 1))) {
                value = static_cast<std::int32_t>((raw & mask) | ~mask);
                if ((raw & ~mask & allocMask) != (~mask & allocMask))
                    sig.bitsOutsideStored = true;
            } else {
                value = static_cast<std::int32_t>(raw & mask);
                if (raw & ~mask)
                    sig.bitsOutsideStored = true;
            }
            sig.values.push_back(value);
        };
        sig.values.reserve(samples);
        if (sig.bitsAllocated == 8) {
            if (length < samples)
                return false;
            Uint8* bytes = nullptr;
            if (pixels->getUint8Array(bytes).bad() || bytes == nullptr) {
                // OW-encoded 8-bit data: the words hold the bytes in order.
                Uint16* words = nullptr;
                if (pixels->getUint16Array(words).bad() || words == nullptr)
                    return false;
                bytes = reinterpret_cast<Uint8*>(words);
            }
            for (std::uint64_t i = 0; i < samples; ++i)
                take(bytes[i]);
        } else {
            if (length < 2 * samples)
                return false;
            Uint16* words = nullptr;
            if (pixels->getUint16Array(words).bad() || words == nullptr)
                return false;
            for (std::uint64_t i = 0; i < samples; ++i)
                take(words[i]);
        }
        if (sig.samplesPerPixel == 3 && sig.planarConfiguration == 1)
            interleave(sig.values, std::size_t(sig.rows) * sig.columns, sig.frames);
        return true;
    }

    const std::uint64_t need = (samples * sig.bitsAllocated + 7) / 8;
    if (length < need)
        return false;
    Uint8* bytes = nullptr;
    if (pixels->getUint8Array(bytes).bad() || bytes == nullptr) {
        Uint16* words = nullptr;
        if (pixels->getUint16Array(words).bad() || words == nullptr)
            return false;
        bytes = reinterpret_cast<Uint8*>(words);
    }
    sig.rawBytes.assign(bytes, bytes + need);
    return true;
}

bool hasOverlayInPixelBits(DcmDataset& dataset)
{
    for (Uint16 group = 0x6000; group <= 0x601E; group += 2) {
        if (dataset.tagExists(DcmTagKey(group, 0x0010)) && !dataset.tagExists(DcmTagKey(group, 0x3000)))
            return true;
    }
    return false;
}

bool pixelsMatchExactly(const PixelSignature& a, const PixelSignature& b)
{
    if (a.rows != b.rows || a.columns != b.columns || a.frames != b.frames ||
        a.samplesPerPixel != b.samplesPerPixel || a.bitsAllocated != b.bitsAllocated ||
        a.bitsStored != b.bitsStored || a.pixelRepresentation != b.pixelRepresentation ||
        a.photometric != b.photometric)
        return false;
    // NaN never equals anything, itself included.
    if (!(a.rescaleSlope == b.rescaleSlope) || !(a.rescaleIntercept == b.rescaleIntercept))
        return false;
    if (a.rawBytes.empty())
        return a.values == b.values;
    return a.rawBytes == b.rawBytes;
}

std::vector<std::int32_t> toRgbValues(const PixelSignature& sig)
{
    if (sig.photometric == "RGB")
        return sig.values;
    if ((sig.photometric != "YBR_FULL" && sig.photometric != "YBR_FULL_422") || sig.samplesPerPixel != 3)
        return {};
    const double top = sig.bitsAllocated == 8 ? 255.0 : 65535.0;
    const double offset = sig.bitsAllocated == 8 ? 128.0 : 32768.0;
    const auto clampRound = [top](double v) {
        return static_cast<std::int32_t>(std::round(std::clamp(v, 0.0, top)));
    };
    std::vector<std::int32_t> out;
    out.reserve(sig.values.size());
    for (std::size_t i = 0; i + 2 < sig.values.size(); i += 3) {
        const double y = sig.values[i];
        const double cb = sig.values[i + 1] - offset;
        const double cr = sig.values[i + 2] - offset;
        out.push_back(clampRound(y + 1.402 * cr));
        out.push_back(clampRound(y - 0.344136 * cb - 0.714136 * cr));
        out.push_back(clampRound(y + 1.772 * cb));
    }
    return out;
}

bool pixelsMatchLossy(const PixelSignature& source, const PixelSignature& copy)
{
    if (source.rows != copy.rows || source.columns != copy.columns || source.frames != copy.frames ||
        source.samplesPerPixel != copy.samplesPerPixel || source.values.empty() ||
        source.values.size() != copy.values.size() || copy.hasModalityLut)
        return false;
    const bool grey = source.samplesPerPixel <= 1;
    std::vector<std::int32_t> rgbSource;
    std::vector<std::int32_t> rgbCopy;
    if (!grey) {
        rgbSource = toRgbValues(source);
        rgbCopy = toRgbValues(copy);
        if (rgbSource.size() != source.values.size() || rgbCopy.size() != source.values.size())
            return false;
    }
    const std::size_t perFrame = source.values.size() / std::size_t(source.frames);
    for (std::int32_t f = 0; f < source.frames; ++f) {
        const std::size_t begin = std::size_t(f) * perFrame;
        double sum = 0;
        double sumAbs = 0;
        double maxAbs = 0;
        double minA = std::numeric_limits<double>::infinity();
        double maxA = -std::numeric_limits<double>::infinity();
        std::size_t k = 0;
        for (std::size_t i = begin; i < begin + perFrame; ++i) {
            double a = 0;
            double b = 0;
            if (grey) {
                if (source.hasPadding && source.values[i] == source.paddingValue)
                    continue;
                a = source.values[i] * source.rescaleSlope + source.rescaleIntercept;
                b = copy.values[i] * copy.rescaleSlope + copy.rescaleIntercept;
            } else {
                a = rgbSource[i];
                b = rgbCopy[i];
            }
            const double d = b - a;
            sum += d;
            sumAbs += std::abs(d);
            maxAbs = std::max(maxAbs, std::abs(d));
            minA = std::min(minA, a);
            maxA = std::max(maxA, a);
            ++k;
        }
        if (k == 0)
            continue;
        const double range = std::max(1.0, maxA - minA);
        if (std::abs(sum) / double(k) > 0.005 * range || sumAbs / double(k) > 0.015 * range ||
            maxAbs > 0.12 * range)
            return false;
    }
    return true;
}

} // namespace qd::net::detail
