// The JPEG 2000 codec of the DICOM toolkit: JPEG 2000 pixel data (lossless
// only and lossy syntaxes) decoded and encoded with OpenJPEG.
#pragma once

namespace qd::dicom {

// Registers the codec with the toolkit's codec list, once per process. Safe
// from any thread: the first caller registers, concurrent callers wait.
void registerJpeg2000Codec();

// Bits allocated of the image the codec decodes to: 8 and 16 pass through,
// anything else is not supported (0). Bits stored does not matter.
int jpeg2000DecodedBitsAllocated(int bitsAllocated, int bitsStored);

} // namespace qd::dicom
