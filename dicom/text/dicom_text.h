// DICOM text values decoded into UTF-8 by their SpecificCharacterSet: the one
// place where the scan, the tag readers, the study database's texts and the
// image overlays turn stored bytes into letters.
#pragma once

#include <string>
#include <string_view>

class DcmElement;
class DcmItem;

namespace qd::dicom {

// Where ISO 2022 code extensions fall back to their initial state: at value
// separators, and for person names at component and group separators too.
// Free texts (LT, ST, UT) have one value; control characters reset them.
enum class TextKind { Value, PersonName, FreeText };

// Decodes `bytes` (a text value as stored, all values with their
// backslashes) by `characterSet` (the SpecificCharacterSet in effect, its
// values separated by backslashes, as stored; empty for the default
// repertoire), ISO 2022 code extensions included, through the toolkit's
// character-set conversion, with the Japanese multi-byte sets the system's
// conversion library leaves out decoded here. Text a declared character set
// cannot explain, and non-ASCII text under the default repertoire, ISO_IR
// 100 or ISO_IR 192, is kept when it is well-formed UTF-8 and read as Latin-1
// otherwise (writers often leave out the character set of such names).
// Plain ASCII comes back unchanged at once. Never throws; thread-safe.
std::string decodeText(std::string_view bytes, std::string_view characterSet = {},
                       TextKind kind = TextKind::Value);

// False for plain ASCII (no byte above 0x7F, no escape): the same text in
// every character set.
bool needsDecoding(std::string_view bytes);

// True when no character of the set holds a backslash byte, so values may be
// split before they are decoded: one term, neither ISO 2022 nor GB18030/GBK.
bool backslashAlwaysSeparates(std::string_view characterSet);

// The SpecificCharacterSet in effect in `item`: its own, else that of the
// nearest enclosing item; empty when none is given.
std::string characterSetOf(DcmItem& item);

// The kind of text of an element's VR.
TextKind textKindOf(const DcmElement& element);

// All values of a text element, decoded by the character set in effect
// where it stands; empty when it has no value.
std::string elementTextUtf8(DcmElement& element);

} // namespace qd::dicom
