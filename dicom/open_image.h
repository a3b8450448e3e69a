// Opening one frame of an image file for decoding, and the one-time
// registration of every decoder the toolkit needs (JPEG, JPEG-LS, RLE and
// the JPEG 2000 codec).
#pragma once

#include "dicom/series_info.h"

#include <memory>

class DicomImage;

namespace qd::dicom {

// A non-integral rescale handed to the caller: when active, the image holds
// the stored values and the caller applies value × slope + intercept itself
// in floating point.
struct RescaleOverride
{
    bool active = false;
    double slope = 1.0;
    double intercept = 0.0;
};

// Registers the decoders once per process; concurrent callers wait for the
// first one.
void registerCodecs();

// Opens frame `frame` (zero-based) of the entry's file as a one-frame
// DicomImage owned by the caller. flags: 0, or CIF_UsePartialAccessToPixelData
// for files of two or more frames (only that frame is read). Empty for a
// file that cannot be read or is refused before the toolkit's image objects
// see it: nesting or inflation beyond the structure screen, a pixel
// description no decoder can honour, or a frame the pixel data do not hold
// (pixel_frames.h). Overlay planes stored outside their cells are dropped.
// Never throws for bad input: check the image's status against EIS_Normal.
std::unique_ptr<DicomImage> openImage(const ImageEntry& entry, unsigned long flags, unsigned long frame,
                                      RescaleOverride* rescale);
// The same, with the toolkit applying whatever rescale it finds.
std::unique_ptr<DicomImage> openImage(const ImageEntry& entry, unsigned long flags, unsigned long frame);

} // namespace qd::dicom
