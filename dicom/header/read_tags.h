// Named tags of one DICOM file as UTF-8 texts, for the panels and stations
// that show or test a few header values.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace qd::dicom {

// Reads the header of one file up to the pixel data (values over 4096 bytes
// left on disk) and maps each request with a non-empty value to its text.
// A key text "(gggg,eeee)" gets the element's value text (elementValueText
// in tag_text.h: byte counts for binary and very long values, item counts for
// sequences), from the meta header for group 0002; any other request (a
// keyword such as "Rows", or "gggg,eeee") gets the values joined by
// backslashes, from the data set, then the meta header for group 0002.
// Nested sequence items are searched too. "TransferSyntaxUID" falls back to
// the syntax the data set was read in. An unreadable file gives an empty map;
// never throws. Thread-safe.
std::map<std::string, std::string> readTags(const std::string& path, const std::vector<std::string>& names);

} // namespace qd::dicom
