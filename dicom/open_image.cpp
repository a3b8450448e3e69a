// Opening image frames for decoding: partial access for multi-frame files,
// non-integral rescales handed to the caller, and out-of-range words of
// lossy pixel data clamped before the toolkit reads them.
#include "dicom/open_image.h"

#include "dicom/codec/jpeg2000_codec.h"
#include "dicom/header/pixel_frames.h"
#include "dicom/header/structure_screen.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcrledrg.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmdata/dcxfer.h>
#include <dcmtk/dcmimage/diregist.h> // colour images open as DicomImage only with this
#include <dcmtk/dcmimgle/dcmimage.h>
#include <dcmtk/dcmjpeg/djdecode.h>
#include <dcmtk/dcmjpls/djdecode.h>

#include <cmath>
#include <mutex>

namespace qd::dicom {

namespace {

bool integral(double v)
{
    return std::fabs(v - std::round(v)) < 1e-6;
}

// Whether the caller should apply the rescale itself: only a finite,
// non-zero, non-integral linear rescale without a Modality LUT, and never
// for the X-ray classes whose rescale the toolkit treats specially.
bool takeOverRescale(DcmItem* dataset, RescaleOverride& rescale)
{
    Float64 slope = 0.0;
    Float64 intercept = 0.0;
    if (dataset->findAndGetFloat64(DCM_RescaleSlope, slope).bad() ||
        dataset->findAndGetFloat64(DCM_RescaleIntercept, intercept).bad())
        return false;
    if (!std::isfinite(slope) || !std::isfinite(intercept) || slope == 0.0)
        return false;
    if (dataset->tagExists(DCM_ModalityLUTSequence))
        return false;
    OFString sopClass;
    dataset->findAndGetOFString(DCM_SOPClassUID, sopClass);
    if (sopClass == UID_XRayAngiographicImageStorage || sopClass == UID_XRayRadiofluoroscopicImageStorage ||
        sopClass == "1.2.840.10008.5.1.4.1.1.12.3")
        return false;
    if (integral(slope) && integral(intercept))
        return false;
    rescale.active = true;
    rescale.slope = slope;
    rescale.intercept = intercept;
    return true;
}

// Decoded words beyond BitsStored (lossy coders overshoot) would otherwise
// be masked by the toolkit into unrelated values.
void clampWords(Uint16* words, unsigned long count, Uint16 bitsStored, bool isSigned)
{
    if (isSigned) {
        const std::int32_t h = std::int32_t(1) << (bitsStored - 1);
        for (unsigned long i = 0; i < count; ++i) {
            const auto v = static_cast<std::int16_t>(words[i]);
            if (v >= h)
                words[i] = static_cast<Uint16>(h - 1);
            else if (v < -h)
                words[i] = static_cast<Uint16>(static_cast<std::int16_t>(-h));
        }
    } else {
        const Uint16 m = static_cast<Uint16>((1u << bitsStored) - 1);
        for (unsigned long i = 0; i < count; ++i) {
            if (words[i] > m)
                words[i] = (words[i] & 0x8000) ? 0 : m;
        }
    }
}

} // namespace

void registerCodecs()
{
    static std::once_flag once;
    std::call_once(once, [] {
        DJDecoderRegistration::registerCodecs();
        DJLSDecoderRegistration::registerCodecs();
        DcmRLEDecoderRegistration::registerCodecs();
        registerJpeg2000Codec();
    });
}

namespace {

// 32-bit pixels of a big-endian file stored as OW come back from the toolkit
// swapped per 16-bit word, which leaves the two halves of each value in the
// wrong order; put them back so every value reads as written.
void fixBigEndianLongWords(DcmDataset* dataset)
{
    DcmElement* element = nullptr;
    Uint16* words = nullptr;
    if (dataset->findAndGetElement(DCM_PixelData, element).bad() || element == nullptr ||
        element->getVR() != EVR_OW || element->getUint16Array(words).bad() || words == nullptr)
        return;
    const unsigned long count = element->getLength() / 2;
    for (unsigned long i = 0; i + 1 < count; i += 2)
        std::swap(words[i], words[i + 1]);
}

} // namespace

std::unique_ptr<DicomImage> openImage(const ImageEntry& entry, unsigned long flags, unsigned long frame,
                                      RescaleOverride* rescale)
{
    registerCodecs();
    if (rescale != nullptr)
        *rescale = RescaleOverride{};

    // The header is read once here (large elements stay on disk, so a
    // multi-frame file still gives only the requested frame) and judged
    // before the toolkit's image objects see it.
    if (!safeToParse(entry.path))
        return nullptr;
    auto file = std::make_unique<DcmFileFormat>();
    if (file->loadFile(entry.path.c_str(), EXS_Unknown, EGL_noChange, 4096, ERM_autoDetect).bad() ||
        file->getDataset() == nullptr)
        return nullptr;
    DcmDataset* dataset = file->getDataset();
    if (!pixelDescriptionSound(*dataset, frame))
        return nullptr;
    dropImpossibleOverlays(*dataset);

    if (rescale != nullptr && takeOverRescale(dataset, *rescale))
        flags |= CIF_IgnoreModalityTransformation;
    flags |= CIF_TakeOverExternalDataset;

    if (flags & CIF_UsePartialAccessToPixelData) {
        Uint16 bits = 0;
        if (dataset->getOriginalXfer() == EXS_BigEndianExplicit &&
            dataset->findAndGetUint16(DCM_BitsAllocated, bits).good() && bits == 32) {
            // Frames read one at a time would bypass the word-order repair
            // below; these rare files are read whole instead.
            flags &= ~CIF_UsePartialAccessToPixelData;
        } else {
            const E_TransferSyntax stored = dataset->getOriginalXfer();
            return std::make_unique<DicomImage>(file.release(), stored, flags, frame, 1);
        }
    }

    const E_TransferSyntax stored = dataset->getOriginalXfer();
    Uint16 bitsAllocated = 0;
    Uint16 bitsStored = 0;
    Uint16 pixelRepresentation = 0;
    Uint16 samplesPerPixel = 1;
    dataset->findAndGetUint16(DCM_BitsAllocated, bitsAllocated);
    dataset->findAndGetUint16(DCM_BitsStored, bitsStored);
    dataset->findAndGetUint16(DCM_PixelRepresentation, pixelRepresentation);
    dataset->findAndGetUint16(DCM_SamplesPerPixel, samplesPerPixel);

    if (stored == EXS_BigEndianExplicit && bitsAllocated == 32)
        fixBigEndianLongWords(dataset);

    if (DcmXfer(stored).isLossy() && bitsAllocated == 16 && bitsStored >= 1 && bitsStored <= 15 &&
        samplesPerPixel == 1) {
        if (dataset->chooseRepresentation(EXS_LittleEndianExplicit, nullptr).good()) {
            DcmElement* element = nullptr;
            Uint16* words = nullptr;
            if (dataset->findAndGetElement(DCM_PixelData, element).good() && element != nullptr &&
                element->getUint16Array(words).good() && words != nullptr)
                clampWords(words, element->getLength() / 2, bitsStored, pixelRepresentation != 0);
            return std::make_unique<DicomImage>(file.release(), EXS_LittleEndianExplicit, flags, frame, 1);
        }
    }
    return std::make_unique<DicomImage>(file.release(), stored, flags, frame, 1);
}

std::unique_ptr<DicomImage> openImage(const ImageEntry& entry, unsigned long flags, unsigned long frame)
{
    return openImage(entry, flags, frame, nullptr);
}

} // namespace qd::dicom
