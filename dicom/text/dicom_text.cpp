// Decoding DICOM texts: the toolkit's converter for every character set it
// supports, an ISO 2022 decoder over the system's iconv for the Japanese
// multi-byte sets it declines, and the Latin-1 / UTF-8 fallback.
#include "dicom/text/dicom_text.h"

#include "dicom/text/ascii_text.h"
#include "dicom/text/latin1.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcelem.h>
#include <dcmtk/dcmdata/dcitem.h>
#include <dcmtk/dcmdata/dcspchrs.h>
#include <dcmtk/dcmdata/dcvr.h>

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <memory>
#include <unordered_map>
#include <vector>

namespace qd::dicom {

namespace {

std::string_view trimPadding(std::string_view v)
{
    return trimAscii(v, kDicomPadding);
}

std::vector<std::string> termsOf(std::string_view characterSet)
{
    std::vector<std::string> terms;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = characterSet.find('\\', start);
        terms.emplace_back(
            trimPadding(characterSet.substr(start, end == std::string_view::npos ? end : end - start)));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return terms;
}

bool defaultTerm(const std::string& term)
{
    return term.empty() || term == "ISO_IR 6" || term == "ISO 2022 IR 6";
}

std::string joined(const std::vector<std::string>& terms)
{
    std::string out;
    for (std::size_t i = 0; i < terms.size(); ++i)
        out += (i == 0 ? "" : "\\") + terms[i];
    return out;
}

// The toolkit's converters, one per character set and thread (selecting one
// opens the conversion library's descriptors, too costly per value). A set
// the toolkit declines is remembered as absent, so it says so once.
DcmSpecificCharacterSet* toolkitConverter(const std::string& characterSet)
{
    thread_local std::unordered_map<std::string, std::unique_ptr<DcmSpecificCharacterSet>> converters;
    const auto it = converters.find(characterSet);
    if (it != converters.end())
        return it->second.get();
    if (converters.size() >= 32)
        converters.clear();
    auto converter = std::make_unique<DcmSpecificCharacterSet>();
    if (converter->selectCharacterSet(OFString(characterSet.c_str()), "ISO_IR 192").bad())
        converter.reset();
    return converters.emplace(characterSet, std::move(converter)).first->second.get();
}

// ---- ISO 2022 for the sets the toolkit declines (JIS X 0208 and 0212)

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Converts `in` from `charset` through the system's iconv; undecodable bytes
// become U+FFFD one by one.
struct Descriptors
{
    std::unordered_map<std::string, iconv_t> open;
    ~Descriptors()
    {
        for (const auto& [name, cd] : open)
            if (cd != reinterpret_cast<iconv_t>(-1))
                iconv_close(cd);
    }
};

void iconvAppend(const char* charset, const std::string& in, std::string& out)
{
    thread_local Descriptors descriptors;
    auto it = descriptors.open.find(charset);
    if (it == descriptors.open.end())
        it = descriptors.open.emplace(charset, iconv_open("UTF-8", charset)).first;
    const iconv_t cd = it->second;
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        out += toUtf8(in);
        return;
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    std::size_t left = in.size();
    std::string buffer(in.size() * 4 + 16, '\0');
    while (left > 0) {
        char* dst = buffer.data();
        std::size_t room = buffer.size();
        const std::size_t rc = iconv(cd, &src, &left, &dst, &room);
        out.append(buffer.data(), buffer.size() - room);
        if (rc == static_cast<std::size_t>(-1)) {
            if (errno == E2BIG)
                continue;
            // An invalid or cut sequence: one replacement, then on.
            appendUtf8(out, 0xFFFD);
            ++src;
            --left;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
}

enum class Set : unsigned char { Ascii, Jis0208, Jis0212, Katakana, TwoByteRight, SingleRight, None };

struct Designation
{
    Set set = Set::None;
    const char* charset = nullptr; // iconv name of a right-half set
};

// The right half (G1) a character set term sets up at the start of a value.
Designation initialRight(const std::string& term)
{
    static const std::pair<const char*, const char*> kSingle[] = {
        {"ISO 2022 IR 100", "ISO-8859-1"}, {"ISO 2022 IR 101", "ISO-8859-2"},
        {"ISO 2022 IR 109", "ISO-8859-3"}, {"ISO 2022 IR 110", "ISO-8859-4"},
        {"ISO 2022 IR 144", "ISO-8859-5"}, {"ISO 2022 IR 127", "ISO-8859-6"},
        {"ISO 2022 IR 126", "ISO-8859-7"}, {"ISO 2022 IR 138", "ISO-8859-8"},
        {"ISO 2022 IR 148", "ISO-8859-9"}, {"ISO 2022 IR 203", "ISO-8859-15"},
        {"ISO 2022 IR 166", "TIS-620"}};
    if (term == "ISO 2022 IR 13")
        return {Set::Katakana, nullptr};
    for (const auto& [name, charset] : kSingle)
        if (term == name)
            return {Set::SingleRight, charset};
    return {};
}

// The right-half set of "ESC - F" by its final byte.
const char* singleRightCharset(char final)
{
    switch (final) {
    case 'A':
        return "ISO-8859-1";
    case 'B':
        return "ISO-8859-2";
    case 'C':
        return "ISO-8859-3";
    case 'D':
        return "ISO-8859-4";
    case 'L':
        return "ISO-8859-5";
    case 'G':
        return "ISO-8859-6";
    case 'F':
        return "ISO-8859-7";
    case 'H':
        return "ISO-8859-8";
    case 'M':
        return "ISO-8859-9";
    case 'T':
        return "TIS-620";
    case 'b':
        return "ISO-8859-15";
    default:
        return nullptr;
    }
}

class Iso2022Decoder
{
public:
    Iso2022Decoder(const std::vector<std::string>& terms, TextKind kind)
        : initialRight_(initialRight(terms.front())), kind_(kind)
    {
        right_ = initialRight_;
    }

    std::string decode(std::string_view in)
    {
        std::size_t i = 0;
        while (i < in.size()) {
            const auto b = static_cast<unsigned char>(in[i]);
            if (b == 0x1B) {
                i += escape(in.substr(i));
                continue;
            }
            if (left_ == Set::Jis0208 || left_ == Set::Jis0212) {
                if (b >= 0x21 && b <= 0x7E && i + 1 < in.size()) {
                    const auto c = static_cast<unsigned char>(in[i + 1]);
                    if (c >= 0x21 && c <= 0x7E) {
                        if (left_ == Set::Jis0212)
                            pend("EUC-JP", {'\x8F'});
                        pend("EUC-JP", {static_cast<char>(b | 0x80), static_cast<char>(c | 0x80)});
                        i += 2;
                        continue;
                    }
                }
            }
            if (b < 0x80) {
                flush();
                if (delimiter(static_cast<char>(b))) {
                    left_ = Set::Ascii;
                    right_ = initialRight_;
                }
                out_.push_back(static_cast<char>(b));
                ++i;
                continue;
            }
            i += right(in.substr(i));
        }
        flush();
        return out_;
    }

private:
    bool delimiter(char c) const
    {
        if (c == '\r' || c == '\n' || c == '\f' || c == '\t')
            return true;
        if (kind_ == TextKind::FreeText)
            return false;
        return c == '\\' || (kind_ == TextKind::PersonName && (c == '^' || c == '='));
    }

    // An escape sequence at the start of `in`; returns the bytes it takes.
    std::size_t escape(std::string_view in)
    {
        flush();
        auto is = [&in](std::string_view seq) { return in.substr(1, seq.size()) == seq; };
        if (is("(B") || is("(J")) {
            left_ = Set::Ascii; // JIS X 0201 romaji differs from ASCII in two signs only
            return 3;
        }
        if (is("$B") || is("$@")) {
            left_ = Set::Jis0208;
            return 3;
        }
        if (is("$(D")) {
            left_ = Set::Jis0212;
            return 4;
        }
        if (is(")I")) {
            right_ = {Set::Katakana, nullptr};
            return 3;
        }
        if (is("$)C")) {
            right_ = {Set::TwoByteRight, "EUC-KR"};
            return 4;
        }
        if (is("$)A")) {
            right_ = {Set::TwoByteRight, "GB2312"};
            return 4;
        }
        if (in.size() >= 3 && in[1] == '-') {
            if (const char* charset = singleRightCharset(in[2])) {
                right_ = {Set::SingleRight, charset};
                return 3;
            }
        }
        // Unknown: the escape byte itself is dropped, the rest read on.
        return 1;
    }

    // A byte of the right half (0x80 and above); returns the bytes it takes.
    std::size_t right(std::string_view in)
    {
        const auto b = static_cast<unsigned char>(in[0]);
        switch (right_.set) {
        case Set::Katakana:
            flush();
            if (b >= 0xA1 && b <= 0xDF)
                appendUtf8(out_, 0xFF61 + (b - 0xA1));
            else
                appendUtf8(out_, 0xFFFD);
            return 1;
        case Set::TwoByteRight:
            if (in.size() >= 2 && static_cast<unsigned char>(in[1]) >= 0xA1) {
                pend(right_.charset, {in[0], in[1]});
                return 2;
            }
            flush();
            appendUtf8(out_, 0xFFFD);
            return 1;
        case Set::SingleRight:
            pend(right_.charset, {in[0]});
            return 1;
        default:
            flush();
            appendUtf8(out_, b); // no right half: read as Latin-1
            return 1;
        }
    }

    void pend(const char* charset, std::initializer_list<char> bytes)
    {
        if (pendingCharset_ != nullptr && std::strcmp(pendingCharset_, charset) != 0)
            flush();
        pendingCharset_ = charset;
        pending_.append(bytes.begin(), bytes.end());
    }

    void flush()
    {
        if (!pending_.empty())
            iconvAppend(pendingCharset_, pending_, out_);
        pending_.clear();
        pendingCharset_ = nullptr;
    }

    const Designation initialRight_;
    const TextKind kind_;
    Set left_ = Set::Ascii;
    Designation right_;
    const char* pendingCharset_ = nullptr;
    std::string pending_;
    std::string out_;
};

const char* delimitersOf(TextKind kind)
{
    switch (kind) {
    case TextKind::PersonName:
        return "\\^=";
    case TextKind::FreeText:
        return "";
    default:
        return "\\";
    }
}

} // namespace

bool needsDecoding(std::string_view bytes)
{
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 || b == 0x1B)
            return true;
    }
    return false;
}

bool backslashAlwaysSeparates(std::string_view characterSet)
{
    const std::string_view term = trimPadding(characterSet);
    return term.find('\\') == std::string_view::npos && term.substr(0, 8) != "ISO 2022" &&
           term != "GB18030" && term != "GBK";
}

std::string decodeText(std::string_view bytes, std::string_view characterSet, TextKind kind)
{
    if (!needsDecoding(bytes))
        return std::string(bytes);
    // The common sets first, without splitting the set's terms.
    const std::string_view single = trimPadding(characterSet);
    if (single.empty() || single == "ISO_IR 100" || single == "ISO_IR 192" || single == "ISO_IR 6")
        return toUtf8(bytes);
    try {
        const std::vector<std::string> terms = termsOf(characterSet);
        bool onlyDefault = true;
        bool extensions = false;
        for (const std::string& term : terms) {
            onlyDefault = onlyDefault && defaultTerm(term);
            extensions = extensions || term.rfind("ISO 2022", 0) == 0;
        }
        if (onlyDefault ||
            (terms.size() == 1 && (terms.front() == "ISO_IR 192" || terms.front() == "ISO_IR 100")))
            return toUtf8(bytes);
        const std::string name = joined(terms);
        if (DcmSpecificCharacterSet* converter = toolkitConverter(name)) {
            OFString out;
            if (converter->convertString(bytes.data(), bytes.size(), out, delimitersOf(kind)).good())
                return std::string(out.c_str(), out.length());
        }
        if (extensions || terms.size() > 1)
            return Iso2022Decoder(terms, kind).decode(bytes);
    } catch (const std::exception&) {
        // Out of memory in a converter: the plain reading below still gives letters.
    }
    return toUtf8(bytes);
}

std::string characterSetOf(DcmItem& item)
{
    for (DcmObject* node = &item; node != nullptr; node = node->getParent()) {
        auto* level = dynamic_cast<DcmItem*>(node);
        if (level == nullptr)
            continue;
        DcmElement* element = nullptr;
        if (level->findAndGetElement(DCM_SpecificCharacterSet, element, OFFalse).good() &&
            element != nullptr) {
            OFString value;
            if (element->getOFStringArray(value).bad())
                return {};
            return std::string(value.c_str(), value.length());
        }
    }
    return {};
}

TextKind textKindOf(const DcmElement& element)
{
    switch (const_cast<DcmElement&>(element).ident()) {
    case EVR_PN:
        return TextKind::PersonName;
    case EVR_LT:
    case EVR_ST:
    case EVR_UT:
        return TextKind::FreeText;
    default:
        return TextKind::Value;
    }
}

std::string elementTextUtf8(DcmElement& element)
{
    OFString value;
    if (element.getOFStringArray(value).bad() || value.empty())
        return {};
    const std::string_view raw(value.c_str(), value.length());
    if (!needsDecoding(raw))
        return std::string(raw);
    DcmItem* owner = element.getParentItem();
    return decodeText(raw, owner != nullptr ? characterSetOf(*owner) : std::string(), textKindOf(element));
}

} // namespace qd::dicom
