// DICOM header fields of one file as UTF-8 text: every element as rows (the
// tag browser), the tags a file holds (the overlay tag picker) and the
// conversions between tag names and key texts "(gggg,eeee)". readTags, the
// batch lookup of named tags, is declared in read_tags.h.
#pragma once

#include "dicom/header/read_tags.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class DcmElement;
class DcmFileFormat;
class DcmItem;
class DcmTagKey;

namespace qd::dicom {

// One row of listFileElements.
struct ElementRow
{
    std::string tag; // "(GGGG,EEEE)"; "Item <n>" (from 1) on an item row
    std::string
        name; // the dictionary's name; "Tag privada" or "Tag desconhecida" when unknown; empty on item rows
    std::string vr;         // "SQ", "UN", ...; empty on item rows
    std::string value;      // see elementValueText; empty on item rows
    std::int32_t depth = 0; // item rows one deeper than their sequence, its elements two deeper
};

// Sequences nested deeper than this are listed by their own row only, so a
// crafted file cannot drive the walk arbitrarily deep.
inline constexpr int kMaxSequenceNesting = 32;
// Items listed per sequence, and rows after which no further item is opened:
// the rest of a sequence is summed up in one row ("…", "mais N itens não
// listados") so a huge sequence cannot flood the tag browser.
inline constexpr unsigned long kMaxListedItems = 1000;
inline constexpr std::size_t kMaxListedRows = 100000;

// Meta header rows, then the data set's, sequence items after their
// sequence. Empty for a file that cannot be read. Never throws.
std::vector<ElementRow> listFileElements(const std::string& path);

// Adds the key text and dictionary name (empty when unknown) of every tag of
// the file, sequence items included. A file that cannot be read changes
// nothing. Never throws.
void fileTagNames(const std::string& path, std::map<std::string, std::string>& names);

// "(GGGG,EEEE)" of a dictionary keyword (or of "gggg,eeee"); empty when unknown.
std::string tagKeyText(const std::string& name);
// The dictionary name of a key text; empty when the text is no key text or
// the tag is unknown.
std::string tagNameOfKey(const std::string& key);
// Exactly "(", four hexadecimal digits, ",", four hexadecimal digits, ")".
bool isTagKeyText(std::string_view text);
// Sets key only when the text is a key text.
bool parseTagKey(std::string_view text, DcmTagKey& key);

// ---- shared with readTags
// Reads a regular file up to the pixel data, values over 4096 bytes left on
// disk; false when it could not be read in full.
bool loadFileHeader(DcmFileFormat& file, const std::string& path);

// The dictionary tag of a keyword ("PatientName"); false when the
// dictionary has none. Looked up once per keyword and process: the
// dictionary's own name search walks every entry.
bool tagFromName(const std::string& name, DcmTagKey& key);
// "<n bytes>" for binary kinds and texts of 1025 bytes or more, "1 item" /
// "n itens" for a sequence, otherwise the values joined by backslashes.
std::string elementValueText(DcmElement& element);

} // namespace qd::dicom
