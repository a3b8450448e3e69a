// Latin-1 to UTF-8 conversion and the UTF-8 well-formedness test.
#include "dicom/text/latin1.h"

namespace qd::dicom {

std::string latin1ToUtf8(std::string_view latin1)
{
    std::string out;
    out.reserve(latin1.size() * 2);
    for (char c : latin1) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out.push_back(c);
        } else {
            out.push_back(static_cast<char>(0xC0 | (b >> 6)));
            out.push_back(static_cast<char>(b & 0xBF));
        }
    }
    return out;
}

bool isWellFormedUtf8(std::string_view bytes)
{
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        std::size_t follow = 0;
        if (b < 0x80)
            follow = 0;
        else if (b >= 0xC0 && b <= 0xDF)
            follow = 1;
        else if (b >= 0xE0 && b <= 0xEF)
            follow = 2;
        else if (b >= 0xF0 && b <= 0xF7)
            follow = 3;
        else
            return false;
        if (follow > n - i - 1)
            return false;
        for (std::size_t k = 1; k <= follow; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            if (c < 0x80 || c > 0xBF)
                return false;
        }
        i += follow + 1;
    }
    return true;
}

std::string toUtf8(std::string_view bytes)
{
    if (isWellFormedUtf8(bytes))
        return std::string(bytes);
    return latin1ToUtf8(bytes);
}

} // namespace qd::dicom
