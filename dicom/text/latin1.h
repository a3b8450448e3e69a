// Byte-level text conversions shared by the DICOM readers: Latin-1 to UTF-8
// and the well-formed UTF-8 test that decides when the conversion applies.
#pragma once

#include <string>
#include <string_view>

namespace qd::dicom {

// Every byte below 0x80 is copied; every other byte b becomes the two bytes
// 0xC0 | (b >> 6) and b & 0xBF. Never fails.
std::string latin1ToUtf8(std::string_view latin1);

// True when every multi-byte sequence is a complete 2-, 3- or 4-byte form
// (lead bytes 0xC0–0xDF, 0xE0–0xEF, 0xF0–0xF7, continuation bytes 0x80–0xBF).
bool isWellFormedUtf8(std::string_view bytes);

// The bytes unchanged when they are well-formed UTF-8, else read as Latin-1.
std::string toUtf8(std::string_view bytes);

} // namespace qd::dicom
