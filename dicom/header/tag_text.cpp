// Element rows, tag names and key texts of DICOM files, through DCMTK.
#include "dicom/header/tag_text.h"

#include "dicom/header/image_header.h"
#include "dicom/header/structure_screen.h"
#include "dicom/text/dicom_text.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcitem.h>
#include <dcmtk/dcmdata/dcmetinf.h>
#include <dcmtk/dcmdata/dcpixel.h>
#include <dcmtk/dcmdata/dcpixseq.h>
#include <dcmtk/dcmdata/dcpxitem.h>
#include <dcmtk/dcmdata/dcsequen.h>
#include <dcmtk/dcmdata/dctag.h>
#include <dcmtk/dcmdata/dcvr.h>
#include <dcmtk/dcmdata/dcxfer.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <unordered_map>

namespace qd::dicom {
namespace {

constexpr const char* kUnknownTagName = "Unknown Tag & Data";

std::string keyText(const DcmTagKey& key)
{
    char text[16];
    std::snprintf(text, sizeof text, "(%04X,%04X)", key.getGroup(), key.getElement());
    return text;
}

bool hexPart(std::string_view text, Uint16& value)
{
    unsigned v = 0;
    for (const char c : text) {
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        v = v * 16 + static_cast<unsigned>(digit);
    }
    value = static_cast<Uint16>(v);
    return true;
}

bool isBinaryKind(DcmEVR vr)
{
    switch (vr) {
    case EVR_OB:
    case EVR_OD:
    case EVR_OF:
    case EVR_OL:
    case EVR_OV:
    case EVR_OW:
    case EVR_UN:
    case EVR_ox:
    case EVR_px:
    case EVR_pixelSQ:
    case EVR_pixelItem:
        return true;
    default:
        return false;
    }
}

std::string byteCountText(Uint32 length)
{
    return "<" + std::to_string(length) + " bytes>";
}

// The dictionary's name, or a Portuguese one for a tag the dictionary does
// not know (private ones in odd groups).
std::string listedTagName(DcmTag& tag)
{
    const char* name = tag.getTagName();
    if (name != nullptr && std::string_view(name) != kUnknownTagName)
        return name;
    return tag.getGroup() % 2 == 1 ? "Tag privada" : "Tag desconhecida";
}

void appendItemElements(DcmItem* item, std::int32_t depth, int nesting, std::vector<ElementRow>& rows)
{
    if (item == nullptr)
        return;
    const std::string characterSet = characterSetOf(*item);
    const unsigned long count = item->card();
    for (unsigned long i = 0; i < count; ++i) {
        DcmElement* element = item->getElement(i);
        if (element == nullptr)
            continue;
        DcmTag tag = element->getTag();
        rows.push_back(ElementRow{keyText(tag), listedTagName(tag), DcmVR(element->getVR()).getVRName(),
                                  decodeText(elementValueText(*element), characterSet, textKindOf(*element)),
                                  depth});
        if (element->getVR() != EVR_SQ || nesting >= kMaxSequenceNesting)
            continue;
        auto* sequence = static_cast<DcmSequenceOfItems*>(element);
        const unsigned long items = sequence->card();
        for (unsigned long k = 0; k < items; ++k) {
            if (k >= kMaxListedItems || rows.size() >= kMaxListedRows) {
                // A huge sequence is listed in part: one row says how much is left.
                rows.push_back(ElementRow{
                    "…", {}, {}, "mais " + std::to_string(items - k) + " itens não listados", depth + 1});
                break;
            }
            rows.push_back(ElementRow{"Item " + std::to_string(k + 1), {}, {}, {}, depth + 1});
            appendItemElements(sequence->getItem(k), depth + 2, nesting + 1, rows);
        }
    }
}

void collectTagNames(DcmItem* item, int nesting, std::map<std::string, std::string>& names)
{
    if (item == nullptr)
        return;
    const unsigned long count = item->card();
    for (unsigned long i = 0; i < count; ++i) {
        DcmElement* element = item->getElement(i);
        if (element == nullptr)
            continue;
        DcmTag tag = element->getTag();
        const auto [entry, added] = names.try_emplace(keyText(tag));
        if (added || entry->second.empty()) {
            const char* name = tag.getTagName();
            if (name != nullptr && std::string_view(name) != kUnknownTagName)
                entry->second = name;
        }
        if (element->getVR() != EVR_SQ || nesting >= kMaxSequenceNesting)
            continue;
        auto* sequence = static_cast<DcmSequenceOfItems*>(element);
        for (unsigned long k = 0; k < sequence->card(); ++k)
            collectTagNames(sequence->getItem(k), nesting + 1, names);
    }
}

} // namespace

bool loadFileHeader(DcmFileFormat& file, const std::string& path)
{
    // Only regular files: a named pipe would block the reader for good.
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(std::filesystem::status(path, ec)) || ec)
        return false;
    // Most files: one read of the bytes before the pixel data. The toolkit's
    // own stop-at-tag reading is kept for the rest; it warns once per file
    // that it skipped the pixels, which is why it is not the first choice.
    switch (readHeaderPrefix(path, file)) {
    case 1:
        return true;
    case -1:
        return false;
    default:
        break;
    }
    if (!safeToParse(path))
        return false;
    file.clear();
    const OFCondition status = file.loadFileUntilTag(OFFilename(path.c_str()), EXS_Unknown, EGL_noChange,
                                                     4096, ERM_autoDetect, DCM_PixelData);
    return status.good() && file.getDataset() != nullptr;
}

bool tagFromName(const std::string& name, DcmTagKey& key)
{
    if (name.empty())
        return false;
    static std::mutex lock;
    static std::unordered_map<std::string, std::optional<DcmTagKey>> known;
    {
        std::lock_guard<std::mutex> guard(lock);
        const auto it = known.find(name);
        if (it != known.end()) {
            if (!it->second)
                return false;
            key = *it->second;
            return true;
        }
    }
    std::optional<DcmTagKey> found;
    DcmTag tag;
    if (DcmTag::findTagFromName(name.c_str(), tag).good())
        found = tag.getXTag();
    std::lock_guard<std::mutex> guard(lock);
    // Keywords come from the program, not from files, so the map stays small.
    known.emplace(name, found);
    if (!found)
        return false;
    key = *found;
    return true;
}

std::string elementValueText(DcmElement& element)
{
    const DcmEVR vr = element.getVR();
    if (element.getTag() == DCM_PixelData)
        if (auto* pixels = dynamic_cast<DcmPixelData*>(&element)) {
            // Compressed pixel data have no length of their own: the size of
            // their fragments (the offset table, item 0, left out).
            E_TransferSyntax xfer = EXS_Unknown;
            const DcmRepresentationParameter* parameter = nullptr;
            pixels->getOriginalRepresentationKey(xfer, parameter);
            DcmPixelSequence* sequence = nullptr;
            if (xfer != EXS_Unknown && DcmXfer(xfer).isEncapsulated() &&
                pixels->getEncapsulatedRepresentation(xfer, parameter, sequence).good() && sequence) {
                Uint64 bytes = 0;
                const unsigned long fragments = sequence->card() > 0 ? sequence->card() - 1 : 0;
                for (unsigned long k = 1; k < sequence->card(); ++k) {
                    DcmPixelItem* item = nullptr;
                    if (sequence->getItem(item, k).good() && item)
                        bytes += item->getLength();
                }
                return "<" + std::to_string(bytes) + " bytes em " + std::to_string(fragments) +
                       (fragments == 1 ? " fragmento>" : " fragmentos>");
            }
        }
    if (isBinaryKind(vr))
        return byteCountText(element.getLength());
    if (vr == EVR_SQ) {
        const unsigned long items = static_cast<DcmSequenceOfItems&>(element).card();
        return std::to_string(items) + (items == 1 ? " item" : " itens");
    }
    if (element.getLength() >= 1025)
        return byteCountText(element.getLength());
    OFString value;
    if (element.getOFStringArray(value, OFTrue).bad())
        return {};
    return std::string(value.c_str(), value.length());
}

bool parseTagKey(std::string_view text, DcmTagKey& key)
{
    if (text.size() != 11 || text[0] != '(' || text[5] != ',' || text[10] != ')')
        return false;
    Uint16 group = 0;
    Uint16 element = 0;
    if (!hexPart(text.substr(1, 4), group) || !hexPart(text.substr(6, 4), element))
        return false;
    key.set(group, element);
    return true;
}

bool isTagKeyText(std::string_view text)
{
    DcmTagKey key;
    return parseTagKey(text, key);
}

std::string tagKeyText(const std::string& name)
{
    try {
        DcmTagKey key;
        if (!tagFromName(name, key))
            return {};
        return keyText(key);
    } catch (...) {
        return {};
    }
}

std::string tagNameOfKey(const std::string& key)
{
    try {
        DcmTagKey parsed;
        if (!parseTagKey(key, parsed))
            return {};
        DcmTag tag(parsed);
        const char* name = tag.getTagName();
        if (name == nullptr || std::string_view(name) == kUnknownTagName)
            return {};
        return name;
    } catch (...) {
        return {};
    }
}

std::vector<ElementRow> listFileElements(const std::string& path)
{
    std::vector<ElementRow> rows;
    try {
        // The whole file, so the pixel data and what follows them are listed
        // too; values over 4096 bytes stay on disk (only their length is
        // shown). A file the toolkit cannot read to its end still shows its
        // header.
        DcmFileFormat file;
        std::error_code ec;
        const bool whole =
            !path.empty() && std::filesystem::is_regular_file(std::filesystem::status(path, ec)) && !ec &&
            safeToParse(path) &&
            file.loadFile(OFFilename(path.c_str()), EXS_Unknown, EGL_noChange, 4096, ERM_autoDetect).good() &&
            file.getDataset() != nullptr;
        if (!whole && !loadFileHeader(file, path))
            return rows;
        appendItemElements(file.getMetaInfo(), 0, 0, rows);
        appendItemElements(file.getDataset(), 0, 0, rows);
    } catch (...) {
        rows.clear();
    }
    return rows;
}

void fileTagNames(const std::string& path, std::map<std::string, std::string>& names)
{
    try {
        DcmFileFormat file;
        if (!loadFileHeader(file, path))
            return;
        std::map<std::string, std::string> collected = names;
        collectTagNames(file.getMetaInfo(), 0, collected);
        collectTagNames(file.getDataset(), 0, collected);
        names.swap(collected);
    } catch (...) {
        // The map stays as it was.
    }
}

} // namespace qd::dicom
