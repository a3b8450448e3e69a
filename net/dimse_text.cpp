// Character sets of query identifiers and answers.
#include "net/dimse_text.h"

#include "dicom/text/latin1.h"

#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcitem.h>

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace qd::net {

namespace {

// The value as ISO 8859-1 bytes, or false when a character does not fit.
bool toLatin1(std::string_view utf8, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            continue;
        }
        if (b < 0xC0 || b > 0xC3 || i + 1 >= utf8.size())
            return false;
        const auto next = static_cast<unsigned char>(utf8[i + 1]);
        if ((next & 0xC0) != 0x80)
            return false;
        out.push_back(static_cast<char>(((b & 0x03) << 6) | (next & 0x3F)));
        ++i;
    }
    return true;
}

bool isAscii(std::string_view text)
{
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

void putQueryText(DcmItem& item, const DcmTagKey& tag, std::string_view utf8, bool& latin1Used,
                  bool& utf8Needed)
{
    std::string value(utf8);
    if (!isAscii(utf8) && !utf8Needed) {
        std::string latin1;
        if (toLatin1(utf8, latin1)) {
            value = latin1;
            latin1Used = true;
        } else {
            utf8Needed = true;
        }
    }
    item.putAndInsertString(tag, value.c_str());
}

void putCharacterSet(DcmItem& item, bool latin1Used, bool utf8Needed)
{
    if (utf8Needed)
        item.putAndInsertString(DCM_SpecificCharacterSet, "ISO_IR 192");
    else if (latin1Used)
        item.putAndInsertString(DCM_SpecificCharacterSet, "ISO_IR 100");
}

void putQueryTexts(DcmItem& item, const std::vector<std::pair<DcmTagKey, std::string>>& values)
{
    // First learn whether any value needs UTF-8, then put them all alike.
    bool latin1Used = false;
    bool utf8Needed = false;
    for (const auto& [tag, value] : values) {
        std::string ignored;
        if (!isAscii(value) && !toLatin1(value, ignored))
            utf8Needed = true;
    }
    for (const auto& [tag, value] : values)
        putQueryText(item, tag, value, latin1Used, utf8Needed);
    putCharacterSet(item, latin1Used, utf8Needed);
}

void decodeToUtf8(DcmDataset& dataset)
{
    OFString charset;
    if (dataset.findAndGetOFStringArray(DCM_SpecificCharacterSet, charset).bad())
        return;
    const std::string set = charset.c_str();
    if (set.empty() || set == "ISO_IR 192" || set == "ISO_IR 6")
        return;
    // On failure the values stay as they came; tagText then reads what is not
    // valid UTF-8 as ISO 8859-1.
    dataset.convertToUTF8();
}

std::string tagText(DcmItem* item, const DcmTagKey& tag)
{
    if (item == nullptr)
        return {};
    OFString value;
    if (item->findAndGetOFStringArray(tag, value, OFFalse).bad())
        return {};
    std::string text(value.c_str(), value.length());
    return qd::dicom::toUtf8(text);
}

std::int32_t tagInt(DcmItem* item, const DcmTagKey& tag)
{
    const std::string text = tagText(item, tag);
    if (text.empty())
        return 0;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || errno == ERANGE || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        return 0;
    return static_cast<std::int32_t>(value);
}

} // namespace qd::net
