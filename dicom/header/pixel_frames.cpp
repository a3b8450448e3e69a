// Frame capacity of pixel data and the sanity of a pixel description.
#include "dicom/header/pixel_frames.h"

#include "dicom/header/tag_read.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcitem.h>
#include <dcmtk/dcmdata/dcpixel.h>
#include <dcmtk/dcmdata/dcpixseq.h>
#include <dcmtk/dcmdata/dcpxitem.h>
#include <dcmtk/dcmdata/dcxfer.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace qd::dicom {

namespace {

Uint16 uint16Or(DcmItem& item, const DcmTagKey& tag, Uint16 fallback)
{
    Uint16 v = 0;
    return item.findAndGetUint16(tag, v, 0, OFFalse).good() ? v : fallback;
}

// A present, non-empty value that is not a finite number.
bool badNumber(DcmItem& item, const DcmTagKey& tag)
{
    OFString text;
    if (item.findAndGetOFString(tag, text, 0, OFFalse).bad())
        return false;
    std::string_view v(text.c_str(), text.length());
    while (!v.empty() && v.front() == ' ')
        v.remove_prefix(1);
    if (v.empty())
        return false;
    return std::isnan(parseFirstNumber(v));
}

std::string photometricOf(DcmItem& item)
{
    OFString pi;
    if (item.findAndGetOFString(DCM_PhotometricInterpretation, pi, 0, OFFalse).bad())
        return {};
    return std::string(pi.c_str(), pi.length());
}

} // namespace

std::uint64_t nativeFramesHeld(std::uint64_t length, std::uint32_t rows, std::uint32_t columns,
                               std::uint32_t samples, std::uint32_t bitsAllocated,
                               std::string_view photometric)
{
    // No decoder reads more than 4 samples of 64 bits: such a description holds nothing.
    if (rows == 0 || columns == 0 || bitsAllocated == 0 || bitsAllocated > 64 || samples > 4)
        return 0;
    if (samples == 0)
        samples = 1;
    // Uncompressed 4:2:2 stores two values per pixel whatever SamplesPerPixel says.
    if (photometric.substr(0, 8) == "YBR_FULL" || photometric.substr(0, 11) == "YBR_PARTIAL")
        if (photometric.find("422") != std::string_view::npos)
            samples = 2;
    // Rows, columns and bits are 16-bit values and samples a few: the
    // products stay far inside 64 bits, and so does a 32-bit length times 8.
    const std::uint64_t bitsPerFrame = std::uint64_t(rows) * columns * samples * bitsAllocated;
    if (length > (std::uint64_t(1) << 60))
        length = std::uint64_t(1) << 60;
    return length * 8 / bitsPerFrame;
}

std::int64_t framesHeld(DcmItem& dataset)
{
    DcmElement* element = nullptr;
    if (dataset.findAndGetElement(DCM_PixelData, element, OFFalse).bad() || element == nullptr)
        return -1;
    auto* pixels = dynamic_cast<DcmPixelData*>(element);
    if (pixels != nullptr) {
        E_TransferSyntax original = EXS_Unknown;
        const DcmRepresentationParameter* parameter = nullptr;
        pixels->getOriginalRepresentationKey(original, parameter);
        DcmPixelSequence* fragments = nullptr;
        if (original != EXS_Unknown && DcmXfer(original).isEncapsulated() &&
            pixels->getEncapsulatedRepresentation(original, parameter, fragments).good() &&
            fragments != nullptr) {
            // Item 0 is the basic offset table: one 32-bit offset per frame when filled.
            const unsigned long items = fragments->card();
            std::int64_t held = items > 0 ? static_cast<std::int64_t>(items - 1) : 0;
            DcmPixelItem* table = nullptr;
            if (items > 0 && fragments->getItem(table, 0).good() && table != nullptr &&
                table->getLength() >= 4)
                held = std::min<std::int64_t>(held, table->getLength() / 4);
            DcmElement* extended = nullptr;
            if (dataset.findAndGetElement(DCM_ExtendedOffsetTable, extended, OFFalse).good() &&
                extended != nullptr && extended->getLength() >= 8)
                held = std::min<std::int64_t>(held, extended->getLength() / 8);
            return held;
        }
    }
    const Uint16 samples = uint16Or(dataset, DCM_SamplesPerPixel, 1);
    return static_cast<std::int64_t>(nativeFramesHeld(
        element->getLength(), uint16Or(dataset, DCM_Rows, 0), uint16Or(dataset, DCM_Columns, 0), samples,
        uint16Or(dataset, DCM_BitsAllocated, 0), photometricOf(dataset)));
}

std::int32_t framesWithin(std::int32_t declared, std::int64_t held)
{
    std::int32_t frames = declared < 2 ? 1 : declared;
    if (held >= 0 && frames > held)
        frames = held < 1 ? 1 : static_cast<std::int32_t>(held);
    return frames;
}

bool pixelDescriptionSound(DcmItem& dataset, unsigned long frame)
{
    const Uint16 allocated = uint16Or(dataset, DCM_BitsAllocated, 0);
    const Uint16 stored = uint16Or(dataset, DCM_BitsStored, allocated);
    if (allocated != 0) {
        if (stored == 0 || stored > allocated)
            return false;
        Uint16 high = 0;
        if (dataset.findAndGetUint16(DCM_HighBit, high, 0, OFFalse).good() &&
            (high >= allocated || high + 1 < stored))
            return false;
    }
    if (badNumber(dataset, DCM_RescaleSlope) || badNumber(dataset, DCM_RescaleIntercept))
        return false;
    const std::int64_t held = framesHeld(dataset);
    return held < 0 || static_cast<std::uint64_t>(frame) < static_cast<std::uint64_t>(held);
}

void dropImpossibleOverlays(DcmItem& dataset)
{
    const Uint16 pixelCell = uint16Or(dataset, DCM_BitsAllocated, 16);
    std::vector<Uint16> dropped;
    for (Uint16 group = 0x6000; group <= 0x601E; group += 2) {
        Uint16 position = 0;
        if (dataset.findAndGetUint16(DcmTagKey(group, 0x0102), position, 0, OFFalse).bad())
            continue;
        // Overlay bits of their own sit in cells of OverlayBitsAllocated (1 as a rule).
        const bool ownData = dataset.tagExists(DcmTagKey(group, 0x3000), OFFalse);
        const Uint16 cell = ownData ? uint16Or(dataset, DcmTagKey(group, 0x0100), 1) : pixelCell;
        if (position >= cell)
            dropped.push_back(group);
    }
    if (dropped.empty())
        return;
    for (unsigned long i = dataset.card(); i-- > 0;) {
        DcmElement* element = dataset.getElement(i);
        if (element == nullptr)
            continue;
        for (const Uint16 group : dropped) {
            if (element->getGTag() == group) {
                delete dataset.remove(i);
                break;
            }
        }
    }
}

} // namespace qd::dicom
