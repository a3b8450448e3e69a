// Name folding and role matching shared by the hanging-protocol code.
#include "dicom/protocols/series_names.h"

#include "dicom/protocols/ct_ready.h"
#include "dicom/protocols/hanging_protocol.h"
#include "dicom/protocols/mr_terms.h"

#include <QChar>
#include <QString>

#include <algorithm>

namespace qd::dicom {
namespace {

// One entry per code point U+00C0..U+00FF.
constexpr const char kFoldTable[] = "AAAAAAACEEEEIIIIDNOOOOO OUUUUY SAAAAAAACEEEEIIIIDNOOOOO OUUUUY Y";
static_assert(sizeof(kFoldTable) == 65);

bool asciiAlnum(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool has(const std::vector<std::string>& words, std::initializer_list<const char*> any)
{
    for (const std::string& w : words)
        for (const char* a : any)
            if (w == a)
                return true;
    return false;
}

bool hasPrefix(const std::vector<std::string>& words, std::initializer_list<const char*> any)
{
    for (const std::string& w : words)
        for (const char* a : any)
            if (w.rfind(a, 0) == 0)
                return true;
    return false;
}

bool beginsWith(const std::string& word, const char* prefix)
{
    return word.rfind(prefix, 0) == 0;
}

bool continuation(const std::string& text, std::size_t at)
{
    return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence of two to four bytes that
// starts at `at` (its code point in `code`), or 0 when there is none.
std::size_t utf8Sequence(const std::string& text, std::size_t at, char32_t& code)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    if (length == 0)
        return 0;
    for (std::size_t k = 1; k < length; ++k)
        if (!continuation(text, at + k))
            return 0;
    code = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    for (std::size_t k = 1; k < length; ++k)
        code = (code << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
    // Overlong forms, surrogates and values past U+10FFFF are no characters.
    if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

// The upper-case ASCII letter an accented Latin letter beyond Latin-1 folds
// to; 0 for any other character (punctuation, symbols, other scripts), which
// is kept as it is.
char foldedLetter(char32_t code)
{
    if (code > 0xFFFF)
        return 0;
    QChar ch(static_cast<char16_t>(code));
    if (!ch.isLetter())
        return 0;
    // Canonical decomposition down to the base letter (Č → C, ő → o).
    for (int depth = 0; depth < 4 && ch.decompositionTag() == QChar::Canonical; ++depth) {
        const QString parts = ch.decomposition();
        if (parts.isEmpty())
            break;
        ch = parts.front();
    }
    const char16_t base = ch.unicode();
    if (base >= 'a' && base <= 'z')
        return static_cast<char>(base - 'a' + 'A');
    if (base >= 'A' && base <= 'Z')
        return static_cast<char>(base);
    return 0;
}

} // namespace

std::string foldForMatching(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c));
            ++i;
            continue;
        }
        // One character at a time: a whole UTF-8 sequence folds as one, so a
        // punctuation mark written in UTF-8 stays punctuation (and splits
        // words) instead of turning its lead byte into a letter.
        char32_t code = 0;
        const std::size_t length = utf8Sequence(text, i, code);
        if (length > 0) {
            const char base = code >= 0xC0 && code <= 0xFF ? kFoldTable[code - 0xC0] : foldedLetter(code);
            if (base != 0)
                out.push_back(base);
            else
                out.append(text, i, length);
            i += length;
            continue;
        }
        // A byte outside any UTF-8 sequence: a Latin-1 letter, or a stray byte.
        out.push_back(c >= 0xC0 ? kFoldTable[c - 0xC0] : static_cast<char>(c));
        ++i;
    }
    return out;
}

std::vector<std::string> seriesWords(const std::string& text)
{
    std::vector<std::string> out;
    std::string word;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (asciiAlnum(c)) {
            word.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c));
        } else if (!word.empty()) {
            out.push_back(std::move(word));
            word.clear();
        }
    }
    if (!word.empty())
        out.push_back(std::move(word));
    return out;
}

std::string seriesKey(const std::string& description)
{
    std::string out;
    for (const std::string& w : seriesWords(foldForMatching(description))) {
        if (!out.empty())
            out.push_back(' ');
        out += w;
    }
    return out;
}

std::string roleWord(const std::string& alternative)
{
    std::string out;
    const std::size_t at = alternative.find('@');
    if (at == std::string::npos)
        return out;
    for (std::size_t i = at + 1; i < alternative.size(); ++i) {
        const char c = alternative[i];
        if (c >= 'a' && c <= 'z')
            out.push_back(c);
        else if (c >= 'A' && c <= 'Z')
            out.push_back(static_cast<char>(c - 'A' + 'a'));
        else
            break;
    }
    return out;
}

bool termMatches(const std::string& description, const std::string& term)
{
    std::vector<std::string> descriptionWords;
    bool wordsReady = false;
    for (const std::string& alternative : splitText(term, '|')) {
        std::string rule;
        if (mrready::readyRuleText(alternative, &rule)) {
            if (mrready::nameFitsTerm(description, rule))
                return true;
            continue;
        }
        if (ctready::readyRuleText(alternative, &rule)) {
            if (ctready::descriptionFits(description, rule))
                return true;
            continue;
        }
        if (alternative.find('@') != std::string::npos) {
            if (roleMatches(description, roleWord(alternative)))
                return true;
            continue;
        }
        // Plain words compare folded on both sides, so "Pós" in a term fits
        // "POS" in a description and the other way round.
        const std::vector<std::string> wanted = seriesWords(foldForMatching(alternative));
        if (wanted.empty())
            continue;
        if (!wordsReady) {
            descriptionWords = seriesWords(foldForMatching(description));
            wordsReady = true;
        }
        const bool all = std::all_of(wanted.begin(), wanted.end(), [&](const std::string& w) {
            return std::any_of(descriptionWords.begin(), descriptionWords.end(),
                               [&](const std::string& d) { return beginsWith(d, w.c_str()); });
        });
        if (all)
            return true;
    }
    return false;
}

bool roleMatches(const std::string& description, const std::string& role)
{
    // Words are taken from the folded description: unfolded, "PRÉ-CONTRASTE"
    // splits into "PR" and "CONTRASTE" and would read as post-contrast, and
    // "PÓS" into "P" and "S".
    const std::vector<std::string> w = seriesWords(foldForMatching(description));
    if (role == "rcc" || role == "lcc" || role == "rmlo" || role == "lmlo") {
        const bool right =
            has(w, {"R", "D", "RT", "RCC", "RMLO", "CCD", "MLOD"}) || hasPrefix(w, {"DIR", "RIGHT"});
        const bool left =
            has(w, {"L", "E", "LT", "LCC", "LMLO", "CCE", "MLOE"}) || hasPrefix(w, {"ESQ", "LEFT"});
        const bool cc = has(w, {"CC", "RCC", "LCC", "CCD", "CCE"}) || hasPrefix(w, {"CRANIOCAUD"});
        const bool oblique =
            has(w, {"MLO", "RMLO", "LMLO", "MLOD", "MLOE"}) || hasPrefix(w, {"OBLIQ", "MEDIOLAT"});
        if (role == "rcc")
            return right && !left && cc && !oblique;
        if (role == "rmlo")
            return right && !left && oblique;
        if (role == "lcc")
            return left && !right && cc && !oblique;
        return left && !right && oblique;
    }
    bool pre = has(w, {"NC", "SC", "PRE", "PLAIN", "BASAL"}) ||
               hasPrefix(w, {"NATIV", "SEMCONTR", "NONCONTR", "UNENHANC"});
    for (std::size_t i = 0; !pre && i + 1 < w.size(); ++i) {
        const std::string& a = w[i];
        const std::string& b = w[i + 1];
        if ((a == "S" || a == "NO" || a == "SEM" || a == "NAO" || a == "NON") &&
            (b == "C" || beginsWith(b, "CONTR")))
            pre = true;
    }
    if (role == "sem")
        return pre;
    if (pre)
        return false;
    const bool arterial = has(w, {"ART", "CTA"}) || hasPrefix(w, {"ARTERI", "ANGIO"});
    const bool portal = has(w, {"PV", "VP", "PORT"}) || hasPrefix(w, {"PORTAL", "VENOS", "VENOUS"});
    const bool late = has(w, {"LATE", "EQ"}) || hasPrefix(w, {"TARDI", "EQUILIB", "DELAY", "EXCRET"});
    if (role == "arterial")
        return arterial;
    if (role == "portal")
        return portal;
    if (role == "tardia")
        return late;
    if (role == "pos")
        return arterial || portal || late || hasPrefix(w, {"POS", "CONTRAST", "GADO", "POST"}) ||
               has(w, {"GD"});
    return false;
}

} // namespace qd::dicom
