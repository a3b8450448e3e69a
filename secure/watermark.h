// The invisible export mark of the signed-in account, embedded in images that
// leave the workstation (the image pushed into the RIS report, exports).
#pragma once

#include <QImage>

#include <cstdint>

namespace qd::secure {

// The export mark of the signed-in account; 0 while no mark is issued.
std::uint64_t watermarkValue();
// Embeds the mark; the value 0 leaves the image unchanged.
void watermarkImage(QImage& image, std::uint64_t value);

} // namespace qd::secure
