// What a file's pixel data can hold, checked before a declared NumberOfFrames
// sizes anything, and whether its pixel description is one the decoder can
// honour at all.
#pragma once

#include <cstdint>
#include <string_view>

class DcmItem;

namespace qd::dicom {

// Frames that `length` bytes of native pixel data hold: length · 8 / (rows ·
// columns · samples · bitsAllocated), the 4:2:2 YBR kinds at two samples per
// pixel. 0 when rows, columns or bitsAllocated is 0, or for more than 4
// samples or above 64 bits (no decoder reads such pixels).
std::uint64_t nativeFramesHeld(std::uint64_t length, std::uint32_t rows, std::uint32_t columns,
                               std::uint32_t samples, std::uint32_t bitsAllocated,
                               std::string_view photometric);

// The frames the pixel data of a data set read by the toolkit hold: native
// pixel data by its length, encapsulated pixel data by its fragments (each
// frame has at least one) and its offset tables (one entry per frame). -1
// when the data set has no pixel data.
std::int64_t framesHeld(DcmItem& dataset);

// A declared NumberOfFrames (values below 2 count as 1) within what the pixel
// data hold (`held` −1: unknown, left as declared); never below 1.
std::int32_t framesWithin(std::int32_t declared, std::int64_t held);

// False when the data set describes pixels no decoder can show as they are
// meant: BitsStored 0 or above BitsAllocated, HighBit outside the stored
// bits' possible places, a RescaleSlope or RescaleIntercept that is present
// but not a finite number, or native pixel data too short for `frame`
// (BitsAllocated 32 written over 16-bit data, for one).
bool pixelDescriptionSound(DcmItem& dataset, unsigned long frame);

// Removes the overlay groups (60xx) whose OverlayBitPosition lies outside
// the cell their bits are stored in (the pixel cell, or the overlay's own
// data): the toolkit would read past its buffers for them.
void dropImpossibleOverlays(DcmItem& dataset);

} // namespace qd::dicom
