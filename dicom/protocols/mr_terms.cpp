// Ready MR terms against series tags.
#include "dicom/protocols/mr_terms.h"

#include "dicom/protocols/hanging_protocol.h"
#include "dicom/protocols/mr_words.h"
#include "dicom/protocols/series_names.h"
#include "dicom/text/ascii_text.h"

#include <algorithm>
#include <cctype>

namespace qd::dicom::mrready {
namespace {

// Tests 2 to 8 of a parsed, valid term; the b-value test stays with callers.
bool fitsParsed(const SeriesTags& t, const Term& term)
{
    if (t.localizer || t.derived)
        return false;
    if (term.plane != Plane::None && term.plane != t.plane)
        return false;
    if (term.sequence != Sequence::None && term.sequence != t.sequence)
        return false;
    if (term.subtraction != t.subtraction || term.mip != t.mip)
        return false;
    if (term.dynamic && !t.dynamic)
        return false;
    if (!term.dynamic && !term.subtraction && !term.mip && t.dynamic)
        return false;
    if (term.fatSat && !t.fatSat)
        return false;
    if (term.noFatSat && t.fatSat)
        return false;
    if (term.postContrast && !t.postContrast)
        return false;
    if (!term.postContrast && !term.dynamic && !term.subtraction && !term.mip && t.postContrast)
        return false;
    if (term.preContrast && t.postContrast)
        return false;
    if (term.volume3d && !t.volume3d)
        return false;
    return true;
}

bool lowB(std::int32_t b)
{
    return b >= 0 && b <= 499;
}

std::string lowerNoBlanks(const std::string& text)
{
    std::string out;
    for (const char c : text)
        if (!isAsciiSpace(c))
            out.push_back(asciiLower(c));
    return out;
}

void replaceFirst(std::string& text, const std::string& what, const std::string& with)
{
    const std::size_t at = text.find(what);
    if (at != std::string::npos)
        text.replace(at, what.size(), with);
}

} // namespace

Term parseTerm(const std::string& text)
{
    Term t;
    const std::vector<std::string> words = splitWords(foldForMatching(text));
    for (const std::string& w : words) {
        if (w == "SAG")
            t.plane = Plane::Sagittal;
        else if (w == "COR")
            t.plane = Plane::Coronal;
        else if (w == "AX")
            t.plane = Plane::Axial;
        else if (w == "T1")
            t.sequence = Sequence::T1;
        else if (w == "T2")
            t.sequence = Sequence::T2;
        else if (w == "PD" || w == "DP")
            t.sequence = Sequence::PD;
        else if (w == "FLAIR")
            t.sequence = Sequence::Flair;
        else if (w == "STIR")
            t.sequence = Sequence::Stir;
        else if (w == "DWI")
            t.sequence = Sequence::Dwi;
        else if (w == "ADC")
            t.sequence = Sequence::Adc;
        else if (w == "SWI")
            t.sequence = Sequence::Swi;
        else if (w == "T2E")
            t.sequence = Sequence::T2Star;
        else if (w == "BALTO") {
            t.highB = true;
            t.sequence = Sequence::Dwi;
        } else if (w == "DCE")
            t.dynamic = true;
        else if (w == "FS")
            t.fatSat = true;
        else if (w == "SEMFS")
            t.noFatSat = true;
        else if (w == "POS")
            t.postContrast = true;
        else if (w == "PRE")
            t.preContrast = true;
        else if (w == "3D")
            t.volume3d = true;
        else if (w == "SUB")
            t.subtraction = true;
        else if (w == "MIP")
            t.mip = true;
        else
            return t; // an unknown word: not valid
    }
    t.valid = !words.empty();
    return t;
}

bool fitsTerm(const SeriesTags& tags, const std::string& term)
{
    const Term t = parseTerm(term);
    if (!t.valid || !fitsParsed(tags, t))
        return false;
    return !(t.highB && lowB(tags.bValue));
}

bool nameFitsTerm(const std::string& description, const std::string& term)
{
    return fitsTerm(tagSeries(description, std::string()), term);
}

std::int32_t pickSeries(const std::vector<SeriesTags>& tags, const std::string& term,
                        const std::function<bool(std::int32_t)>& allowed)
{
    const Term t = parseTerm(term);
    if (tags.empty() || !t.valid)
        return -1;
    std::int32_t best = -1;
    long long bestScore = -2;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        const auto index = static_cast<std::int32_t>(i);
        if (!allowed(index) || !fitsParsed(tags[i], t))
            continue;
        if (!t.highB)
            return index;
        if (lowB(tags[i].bValue))
            continue;
        const long long score = (tags[i].bValue < 0 && tags[i].bValueComputed) ? 100001 : tags[i].bValue;
        if (score > bestScore) {
            bestScore = score;
            best = index;
        }
    }
    return best;
}

bool readyRuleText(const std::string& text, std::string* rule)
{
    std::string lower = text;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t at = lower.find("@rm:");
    if (at == std::string::npos)
        return false;
    if (rule)
        *rule = text.substr(at + 4);
    return true;
}

bool hasReadyRule(const std::string& text)
{
    for (const std::string& alternative : splitText(text, '|'))
        if (readyRuleText(alternative))
            return true;
    return false;
}

std::vector<std::string> splitAlternatives(const std::string& text)
{
    std::vector<std::string> out = splitText(text, '|');
    if (!out.empty() && out.back().empty())
        out.pop_back();
    return out;
}

std::string describeStudyWords(const std::string& studyWords)
{
    std::string result;
    bool first = true;
    for (const std::string& alternative : splitAlternatives(studyWords)) {
        std::string chunk = alternative;
        std::string rule;
        if (readyRuleText(alternative, &rule)) {
            const std::string key = lowerNoBlanks(rule);
            const Region* region = findRegion(key);
            const std::string label = region ? hookText(region->label) : key;
            chunk = hookText("região: %1");
            replaceFirst(chunk, "%1", label);
        }
        if (chunk.empty())
            continue;
        if (first) {
            result = chunk;
            first = false;
            continue;
        }
        std::string joined = hookText("%1 ou %2");
        // Replace the later marker first so the earlier position stays valid
        // and no inserted text is searched again.
        const std::size_t a = joined.find("%1");
        const std::size_t b = joined.find("%2");
        if (a != std::string::npos && b != std::string::npos && b < a) {
            joined.replace(a, 2, result);
            joined.replace(b, 2, chunk);
        } else {
            if (b != std::string::npos)
                joined.replace(b, 2, chunk);
            if (a != std::string::npos)
                joined.replace(a, 2, result);
        }
        result = joined;
    }
    return result;
}

} // namespace qd::dicom::mrready
