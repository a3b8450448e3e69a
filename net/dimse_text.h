// Texts in and out of DIMSE identifiers: query values go as ISO 8859-1 when
// they can (else UTF-8, one character set per identifier), answer values come
// back as UTF-8.
#pragma once

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dctagkey.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class DcmItem;
class DcmDataset;

namespace qd::net {

// Puts one UTF-8 value under its tag. Plain ASCII goes unchanged. When
// utf8Needed is already set the value goes as UTF-8; otherwise a value whose
// characters all fit ISO 8859-1 goes converted (latin1Used set), and any
// other value goes as UTF-8 (utf8Needed set).
void putQueryText(DcmItem& item, const DcmTagKey& tag, std::string_view utf8, bool& latin1Used,
                  bool& utf8Needed);

// Specific Character Set: "ISO_IR 192" when utf8Needed, "ISO_IR 100" when
// latin1Used, nothing otherwise.
void putCharacterSet(DcmItem& item, bool latin1Used, bool utf8Needed);

// Puts several values so that all of them share one character set, then the
// Specific Character Set they need.
void putQueryTexts(DcmItem& item, const std::vector<std::pair<DcmTagKey, std::string>>& values);

// Converts every text of an answer to UTF-8 as its Specific Character Set
// says (ISO 2022 code extensions included). An answer without the element,
// or one the conversion fails on, is left as it came.
void decodeToUtf8(DcmDataset& dataset);

// All values of the element joined by backslashes, as UTF-8: valid UTF-8
// stays, anything else is read as ISO 8859-1. Empty when absent.
std::string tagText(DcmItem* item, const DcmTagKey& tag);

// tagText read as a decimal integer (leading blanks and sign allowed,
// trailing text ignored); 0 when empty, no number or out of range.
std::int32_t tagInt(DcmItem* item, const DcmTagKey& tag);

} // namespace qd::net
