// The export mark of images that leave the workstation.
#include "secure/watermark.h"

namespace qd::secure {

std::uint64_t watermarkValue()
{
    // No account issues export marks in this build yet.
    return 0;
}

void watermarkImage(QImage& image, std::uint64_t value)
{
    if (value == 0 || image.isNull())
        return;
    if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
}

} // namespace qd::secure
