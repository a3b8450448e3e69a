// Named tags of one DICOM file as UTF-8 texts, for the panels and stations
// that show or test a few header values.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace qd::dicom {

// Reads the header of one file (values over 4096 bytes left unread) and maps
// each requested name (a keyword such as "Rows", or "(0028,0010)") whose
// element exists with a non-empty text to its values joined by backslashes.
// Group 0002 comes from the meta header. An unreadable file gives an empty
// map. Thread-safe.
std::map<std::string, std::string> readTags(const std::string& path, const std::vector<std::string>& names);

} // namespace qd::dicom
