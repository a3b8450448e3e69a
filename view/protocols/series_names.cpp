// Name folding and role matching shared by the hanging-protocol code.
#include "view/protocols/series_names.h"

#include "view/protocols/ct_ready.h"
#include "view/protocols/hanging_protocol.h"
#include "view/protocols/mr_terms.h"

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

} // namespace

std::string foldForMatching(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c));
        } else if (c == 0xC3 && i + 1 < text.size() &&
                   (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
            out.push_back(kFoldTable[static_cast<unsigned char>(text[i + 1]) - 0x80]);
            ++i;
        } else if (c >= 0xC0) {
            out.push_back(kFoldTable[c - 0xC0]);
        } else {
            out.push_back(static_cast<char>(c));
        }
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
