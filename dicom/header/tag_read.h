// Reading single tags of a loaded DICOM data set as UTF-8 text and numbers,
// with the defaults the scan and the loaders rely on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class DcmItem;
class DcmTagKey;

namespace qd::dicom {

// First value as UTF-8 text (decodeText by the character set in effect), no
// search into sequences; a free text (LT, ST, UT) whole.
std::string tagText(DcmItem& item, const DcmTagKey& tag);

// Signed 32-bit value; else the first value's text parsed as a decimal integer
// (leading blanks allowed, trailing garbage ignored); else the default.
std::int32_t tagInt(DcmItem& item, const DcmTagKey& tag, std::int32_t fallback);

// All values joined by backslashes and normalised (normalizeTagText); empty when absent.
std::string tagTextAll(DcmItem& item, const DcmTagKey& tag);

// All values as text; the raw value bytes when the VR is unknown or the text
// cannot be read; empty when absent.
std::string elementText(DcmItem& item, const DcmTagKey& tag);

// The part before the first backslash, cut before "//", read as a decimal
// floating-point number (locale-free); NaN when none can be read or it is infinite.
double parseFirstNumber(std::string_view text);

// Locale-free leading decimal integer (leading blanks, optional sign); false when none.
bool parseLeadingInt(std::string_view text, std::int64_t& value);

// Locale-free leading decimal floating-point prefix; false when none.
bool parseLeadingDouble(std::string_view text, double& value);

} // namespace qd::dicom
