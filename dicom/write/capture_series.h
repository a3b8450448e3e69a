// Secondary-capture series written from screen pictures into an existing
// study, and the series of the study a shown volume came from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qd::dicom {

struct SeriesInfo;
struct Volume;

// One captured picture: 8-bit RGB, rows packed top to bottom.
struct CaptureImage
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> rgb;    // width × height × 3 bytes
    double pixelSpacing = 0.0;        // mm; 0 or less: no PixelSpacing written
    std::vector<std::string> sources; // SOP instance UIDs shown; may stay empty
};

// Writes every usable picture (width, height > 0 and enough bytes) as one
// Secondary Capture file of a new series in `folder` (made with its parents),
// copying the patient and study attributes of `templateFile`. Each file is
// named after its new SOP Instance UID and is written to a temporary name
// first and then linked into place, so a file already there is never
// replaced and a failed write leaves no partial file. The series UID is
// `seriesUid`, or a new one when empty; instance numbers start at
// `firstInstance` (1 when below 2). Returns the paths written, also when it
// stops on an error, which it puts in `error` ("não foi possível ler o
// arquivo de origem", "não foi possível criar <folder>", "não foi possível
// gravar <path>", "nenhuma imagem para gravar").
std::vector<std::string> writeCaptureSeries(const std::vector<CaptureImage>& images,
                                            const std::string& templateFile, const std::string& description,
                                            int seriesNumber, const std::string& folder, std::string* error,
                                            const std::string& seriesUid = {}, int firstInstance = 1);

// Index of the series a volume was loaded from: the series with its series
// UID that has images, else the first series of the volume's own study that
// has images; -1 otherwise. A series of another study (a prior shown beside
// it) is never taken, so derived images are filed under the right exam.
int findSeriesOfVolume(const std::vector<SeriesInfo>& series, const Volume& volume);

} // namespace qd::dicom
