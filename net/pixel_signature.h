// Internal to the send conversion: what the refusal checks and the
// verification know of a decoded image, and the exact and lossy comparisons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class DcmDataset;

namespace qd::net::detail {

struct PixelSignature
{
    std::uint16_t rows = 0;
    std::uint16_t columns = 0;
    std::uint16_t samplesPerPixel = 1;
    std::uint16_t bitsAllocated = 0;
    std::uint16_t bitsStored = 0;
    std::uint16_t pixelRepresentation = 0;
    std::uint16_t planarConfiguration = 0;
    std::string photometric;
    std::int32_t frames = 1;
    double rescaleSlope = 1;
    double rescaleIntercept = 0;
    bool hasModalityLut = false;
    bool bitsOutsideStored = false;
    bool hasPadding = false;
    std::int32_t paddingValue = 0;
    std::vector<std::int32_t> values;   // every sample, 8- and 16-bit data (interleaved)
    std::vector<std::uint8_t> rawBytes; // packed pixel bytes of any other Bits Allocated
};

// From a dataset decoded to Explicit VR Little Endian; false when an
// attribute or the pixel data is missing or short.
bool readPixelSignature(DcmDataset& dataset, PixelSignature& signature);

// An overlay group with Overlay Rows and no Overlay Data: its bits live in
// the pixel data.
bool hasOverlayInPixelBits(DcmDataset& dataset);

bool pixelsMatchExactly(const PixelSignature& source, const PixelSignature& copy);

// Per frame: mean error within 0.5 %, mean absolute error within 1.5 % and
// every sample within 12 % of the frame's range; padding is skipped.
bool pixelsMatchLossy(const PixelSignature& source, const PixelSignature& copy);

// RGB values of RGB or YBR_FULL(_422) data; empty for anything else.
std::vector<std::int32_t> toRgbValues(const PixelSignature& signature);

} // namespace qd::net::detail
