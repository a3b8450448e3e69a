// Tag reading helpers. Numbers are parsed without the C locale so that a
// Portuguese desktop (decimal comma) reads the same values.
#include "dicom/header/tag_read.h"

#include "dicom/scan/classification.h"
#include "dicom/text/dicom_text.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcelem.h>
#include <dcmtk/dcmdata/dcitem.h>
#include <dcmtk/dcmdata/dcvr.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace qd::dicom {

namespace {

std::string_view skipBlanks(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n' ||
                               text[i] == '\f' || text[i] == '\v'))
        ++i;
    return text.substr(i);
}

bool isUnknownVr(DcmEVR vr)
{
    return vr == EVR_UN || vr == EVR_UNKNOWN || vr == EVR_UNKNOWN2B;
}

} // namespace

bool parseLeadingInt(std::string_view text, std::int64_t& value)
{
    text = skipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::uint64_t magnitude = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (r.ec == std::errc::invalid_argument)
        return false;
    if (r.ec == std::errc::result_out_of_range || magnitude > std::uint64_t(INT64_MAX)) {
        value = negative ? INT64_MIN : INT64_MAX;
        return true;
    }
    value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    return true;
}

bool parseLeadingDouble(std::string_view text, double& value)
{
    text = skipBlanks(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // from_chars also reads "inf"/"nan" and hexadecimal-free decimals only.
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (r.ec == std::errc::invalid_argument)
        return false;
    if (r.ec == std::errc::result_out_of_range)
        value = std::numeric_limits<double>::infinity();
    return true;
}

double parseFirstNumber(std::string_view text)
{
    const auto backslash = text.find('\\');
    if (backslash != std::string_view::npos)
        text = text.substr(0, backslash);
    const auto comment = text.find("//");
    if (comment != std::string_view::npos)
        text = text.substr(0, comment);
    double value = 0.0;
    if (!parseLeadingDouble(text, value) || !std::isfinite(value))
        return std::numeric_limits<double>::quiet_NaN();
    return value;
}

std::string tagText(DcmItem& item, const DcmTagKey& tag)
{
    // Plain ASCII reads the same in every character set: the common case
    // costs one look-up. (A first value cut at a backslash byte that is half
    // of a character holds that character's escape or lead byte, so it is
    // never plain.)
    OFString first;
    if (item.findAndGetOFString(tag, first, 0, OFFalse).bad())
        return {};
    const std::string_view value(first.c_str(), first.length());
    if (!needsDecoding(value))
        return std::string(value);
    const std::string characterSet = characterSetOf(item);
    if (backslashAlwaysSeparates(characterSet))
        return decodeText(value, characterSet);
    DcmElement* element = nullptr;
    if (item.findAndGetElement(tag, element, OFFalse).bad() || element == nullptr)
        return {};
    // All values are decoded before the first is taken: in a multi-byte set
    // a backslash byte may be half of a character.
    const std::string text = elementTextUtf8(*element);
    if (textKindOf(*element) == TextKind::FreeText)
        return text;
    return text.substr(0, text.find('\\'));
}

std::int32_t tagInt(DcmItem& item, const DcmTagKey& tag, std::int32_t fallback)
{
    Sint32 v = 0;
    if (item.findAndGetSint32(tag, v, 0, OFFalse).good())
        return v;
    OFString text;
    if (item.findAndGetOFString(tag, text, 0, OFFalse).bad())
        return fallback;
    std::int64_t parsed = 0;
    if (!parseLeadingInt(std::string_view(text.c_str(), text.length()), parsed))
        return fallback;
    if (parsed > INT32_MAX)
        return INT32_MAX;
    if (parsed < INT32_MIN)
        return INT32_MIN;
    return static_cast<std::int32_t>(parsed);
}

std::string tagTextAll(DcmItem& item, const DcmTagKey& tag)
{
    OFString value;
    if (item.findAndGetOFStringArray(tag, value, OFFalse).bad())
        return {};
    return normalizeTagText(std::string(value.c_str(), value.length()));
}

std::string elementText(DcmItem& item, const DcmTagKey& tag)
{
    DcmElement* element = nullptr;
    if (item.findAndGetElement(tag, element, OFFalse).bad() || element == nullptr)
        return {};
    if (!isUnknownVr(element->ident())) {
        OFString value;
        if (element->getOFStringArray(value).good())
            return std::string(value.c_str(), value.length());
    }
    Uint8* bytes = nullptr;
    if (element->getUint8Array(bytes).bad() || bytes == nullptr)
        return {};
    return std::string(reinterpret_cast<const char*>(bytes), element->getLength());
}

} // namespace qd::dicom
