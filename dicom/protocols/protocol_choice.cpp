// Protocol choice and frame assignment over a study's series list.
#include "dicom/protocols/protocol_choice.h"

#include "dicom/protocols/ct_ready.h"
#include "dicom/protocols/mammography.h"
#include "dicom/protocols/mr_tags.h"
#include "dicom/protocols/mr_terms.h"
#include "dicom/protocols/mr_words.h"
#include "dicom/protocols/series_names.h"
#include "dicom/text/ascii_text.h"

#include <algorithm>
#include <optional>
#include <set>

namespace qd::dicom {
namespace {

bool hasLetterDigitOrAt(const std::string& text)
{
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '@' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            return true;
    }
    return false;
}

bool isReadyFrame(const std::string& term)
{
    return mrready::hasReadyRule(term) || ctready::hasReadyRule(term);
}

// The MR tags and CT classes of one series list, worked out on first use and
// shared by every grid assignment made for that list.
struct SeriesClasses
{
    std::optional<std::vector<mrready::SeriesTags>> mrTags;
    std::optional<std::vector<ctready::CtClass>> ctClasses;
};

std::vector<std::int32_t>
assignGrid(std::int32_t rows, std::int32_t cols, const std::vector<std::string>& terms,
           const std::vector<SeriesInfo>& series, const std::vector<std::int32_t>& avoid,
           const std::vector<std::string>& closedSeries, SeriesClasses* shared = nullptr)
{
    const std::size_t frames = static_cast<std::size_t>(std::clamp(cols, 1, 4) * std::clamp(rows, 1, 3));
    std::vector<std::int32_t> out(frames, -1);
    const std::size_t n = series.size();
    std::vector<bool> taken(n, false);
    std::vector<bool> avoided(n, false);
    if (!closedSeries.empty()) {
        const std::set<std::string> closed(closedSeries.begin(), closedSeries.end());
        for (std::size_t i = 0; i < n; ++i)
            if (closed.count(seriesKey(series[i].description)))
                taken[i] = true;
    }
    for (const std::int32_t a : avoid)
        if (a >= 0 && static_cast<std::size_t>(a) < n)
            avoided[static_cast<std::size_t>(a)] = true;
    const auto eligible = [&](std::size_t i) { return !taken[i] && imageCount(series[i]) > 0; };
    const auto termOf = [&](std::size_t f) { return f < terms.size() ? terms[f] : std::string(); };

    // Ready frames: every frame's first choice before any frame's second.
    std::vector<bool> ready(frames, false);
    std::vector<std::vector<std::string>> alternatives(frames);
    std::size_t longest = 0;
    for (std::size_t f = 0; f < frames; ++f) {
        const std::string term = termOf(f);
        ready[f] = isReadyFrame(term);
        if (ready[f]) {
            alternatives[f] = splitText(term, '|');
            longest = std::max(longest, alternatives[f].size());
        }
    }
    SeriesClasses own;
    SeriesClasses& classes = shared ? *shared : own;
    std::optional<std::vector<mrready::SeriesTags>>& mrTags = classes.mrTags;
    std::optional<std::vector<ctready::CtClass>>& ctClasses = classes.ctClasses;
    for (int pass = 0; pass < 2; ++pass) {
        const auto allowed = [&](std::int32_t i) {
            const auto k = static_cast<std::size_t>(i);
            return eligible(k) && (pass == 1 || !avoided[k]);
        };
        for (std::size_t position = 0; position < longest; ++position) {
            for (std::size_t f = 0; f < frames; ++f) {
                if (!ready[f] || out[f] >= 0 || position >= alternatives[f].size())
                    continue;
                const std::string& alternative = alternatives[f][position];
                std::string rule;
                std::int32_t pick = -1;
                if (mrready::readyRuleText(alternative, &rule)) {
                    if (!mrTags)
                        mrTags = mrready::tagsOfAll(series);
                    pick = mrready::pickSeries(*mrTags, rule, allowed);
                } else if (ctready::readyRuleText(alternative, &rule)) {
                    if (!ctClasses)
                        ctClasses = ctready::classifyAll(series);
                    pick = ctready::pickSeries(*ctClasses, rule, allowed);
                }
                if (pick >= 0) {
                    out[f] = pick;
                    taken[static_cast<std::size_t>(pick)] = true;
                }
            }
        }
    }

    // Word frames.
    std::vector<bool> wildcard(frames, false);
    for (std::size_t f = 0; f < frames; ++f)
        wildcard[f] = !hasLetterDigitOrAt(termOf(f));
    for (int pass = 0; pass < 4; ++pass) {
        const bool wantWildcard = pass == 1 || pass == 3;
        if (pass == 3)
            break; // a wildcard frame never takes an avoided series
        for (std::size_t f = 0; f < frames; ++f) {
            if (out[f] >= 0 || ready[f] || wildcard[f] != wantWildcard)
                continue;
            for (std::size_t i = 0; i < n; ++i) {
                if (!eligible(i) || (pass != 2 && avoided[i]))
                    continue;
                if (!wantWildcard && !termMatches(series[i].description, termOf(f)))
                    continue;
                out[f] = static_cast<std::int32_t>(i);
                taken[i] = true;
                break;
            }
        }
    }

    // "@rcc|": the view, or else the next free series.
    for (std::size_t f = 0; f < frames; ++f) {
        if (out[f] >= 0 || ready[f])
            continue;
        const std::vector<std::string> alts = splitText(termOf(f), '|');
        if (alts.size() < 2 || std::none_of(alts.begin(), alts.end(),
                                            [](const std::string& a) { return !hasLetterDigitOrAt(a); }))
            continue;
        for (std::size_t i = 0; i < n; ++i) {
            if (eligible(i) && !avoided[i]) {
                out[f] = static_cast<std::int32_t>(i);
                taken[i] = true;
                break;
            }
        }
    }
    return out;
}

} // namespace

bool modalityFilterHasMg(const std::string& modalityFilter)
{
    for (const std::string& a : splitText(toAsciiUpper(modalityFilter), '|'))
        if (a == "MG")
            return true;
    return false;
}

std::int32_t pickHangingProtocol(const std::vector<HangingProtocol>& protocols,
                                 const std::vector<SeriesInfo>& series, const std::string& extraStudyText,
                                 const std::string& headerText)
{
    if (protocols.empty() || series.empty())
        return -1;
    std::string studyText;
    for (const SeriesInfo& s : series)
        if (!s.studyDescription.empty()) {
            studyText = foldForMatching(s.studyDescription);
            break;
        }
    if (!extraStudyText.empty())
        studyText += " " + foldForMatching(extraStudyText);
    const std::string fullText = studyText + " " + foldForMatching(headerText);
    const std::string studyUid = series.front().studyUid;
    const std::string sex = series.front().sex;
    std::optional<bool> crDxMammo;
    const auto mammo = [&] {
        if (!crDxMammo)
            crDxMammo = isCrDxMammography(series, studyUid, extraStudyText);
        return *crDxMammo;
    };

    std::int32_t best = 0;
    std::int32_t result = -1;
    SeriesClasses classes; // one classification of the series for every protocol
    for (std::size_t k = 0; k < protocols.size(); ++k) {
        const HangingProtocol& p = protocols[k];
        if (!p.enabled)
            continue;
        if (!p.modality.empty()) {
            const std::vector<std::string> alts = splitText(toAsciiUpper(p.modality), '|');
            bool pass = false;
            for (const SeriesInfo& s : series)
                if (s.studyUid == studyUid &&
                    std::find(alts.begin(), alts.end(), toAsciiUpper(s.modality)) != alts.end())
                    pass = true;
            if (!pass && !(modalityFilterHasMg(p.modality) && mammo()))
                continue;
        }
        if (!p.studyWords.empty()) {
            bool pass = false;
            for (const std::string& alternative : splitText(foldForMatching(p.studyWords), '|')) {
                std::string rule;
                if (mrready::readyRuleText(alternative, &rule))
                    pass = mrready::regionMatches(rule, fullText, sex);
                else
                    pass = !alternative.empty() && studyText.find(alternative) != std::string::npos;
                if (pass)
                    break;
            }
            if (!pass)
                continue;
        }
        const std::vector<std::int32_t> frames =
            assignGrid(p.rows, p.cols, p.frameTerms, series, {}, {}, &classes);
        const auto filled =
            std::count_if(frames.begin(), frames.end(), [](std::int32_t v) { return v >= 0; });
        if (filled < std::min<std::ptrdiff_t>(2, static_cast<std::ptrdiff_t>(frames.size())))
            continue;
        std::int32_t score = 1;
        if (!p.modality.empty())
            score += 2;
        if (!p.studyWords.empty())
            score += 4;
        if (modalityFilterHasMg(p.modality) && mammo())
            score += 1;
        if (score > best) {
            best = score;
            result = static_cast<std::int32_t>(k);
        }
    }
    return result;
}

std::vector<std::int32_t> assignHangingProtocol(const HangingProtocol& protocol,
                                                const std::vector<SeriesInfo>& series)
{
    return assignGrid(protocol.rows, protocol.cols, protocol.frameTerms, series, {}, protocol.closedSeries);
}

std::vector<std::int32_t> assignScreen(const HangingProtocol& protocol, const HangingScreen& screen,
                                       const std::vector<SeriesInfo>& series,
                                       const std::vector<std::int32_t>& avoid)
{
    return assignGrid(screen.rows, screen.cols, screen.frameTerms, series, avoid, protocol.closedSeries);
}

bool isClosedSeries(const HangingProtocol& protocol, const SeriesInfo& series)
{
    const std::string key = seriesKey(series.description);
    return !key.empty() && std::find(protocol.closedSeries.begin(), protocol.closedSeries.end(), key) !=
                               protocol.closedSeries.end();
}

bool isAuxiliarySeries(const SeriesInfo& series)
{
    if (foldForMatching(series.imageType).find("LOCALIZER") != std::string::npos)
        return true;
    const std::string modality = toAsciiUpper(series.modality);
    if (modality == "SR")
        return true;
    if (modality == "CT")
        return ctready::classify(series).auxiliary;
    if (modality == "MR")
        return mrready::tagsOf(series).localizer;
    return false;
}

bool protocolUsesReadyTerms(const HangingProtocol& protocol)
{
    const auto anyReady = [](const std::vector<std::string>& terms) {
        return std::any_of(terms.begin(), terms.end(), [](const std::string& t) { return isReadyFrame(t); });
    };
    if (anyReady(protocol.frameTerms))
        return true;
    return std::any_of(protocol.screens.begin(), protocol.screens.end(),
                       [&](const HangingScreen& s) { return anyReady(s.frameTerms); });
}

bool mammoNeedsMirror(const SeriesInfo& series)
{
    if (series.images.empty())
        return false;
    const ImageEntry& first = series.images.front();
    const std::string& view = first.viewLabel;
    std::string orientation = first.patientOrientation;
    const std::size_t slash = orientation.find('\\');
    if (slash != std::string::npos)
        orientation.resize(slash);
    if (view.empty() || orientation.empty())
        return false;
    return (view[0] == 'R' && orientation[0] == 'A') || (view[0] == 'L' && orientation[0] == 'P');
}

bool protocolNamesMammoViews(const HangingProtocol& protocol)
{
    const auto names = [](const std::vector<std::string>& terms) {
        for (const std::string& t : terms)
            for (const std::string& a : splitText(t, '|')) {
                if (a.find('@') == std::string::npos || mrready::readyRuleText(a) ||
                    ctready::readyRuleText(a))
                    continue;
                const std::string role = roleWord(a);
                if (role == "rcc" || role == "lcc" || role == "rmlo" || role == "lmlo")
                    return true;
            }
        return false;
    };
    if (names(protocol.frameTerms))
        return true;
    return std::any_of(protocol.screens.begin(), protocol.screens.end(),
                       [&](const HangingScreen& s) { return names(s.frameTerms); });
}

HangingLayout hangingLayoutForStudy(const std::vector<HangingProtocol>& protocols,
                                    const std::vector<SeriesInfo>& series, std::int32_t maxRows,
                                    std::int32_t maxCols, const std::string& extraStudyText,
                                    const std::string& headerText)
{
    HangingLayout layout;
    layout.protocol = pickHangingProtocol(protocols, series, extraStudyText, headerText);
    if (layout.protocol < 0)
        return layout;
    const HangingProtocol& p = protocols[static_cast<std::size_t>(layout.protocol)];
    const std::vector<std::int32_t> frames = assignHangingProtocol(p, series);
    const std::int32_t protoCols = std::clamp(p.cols, 1, 4);
    layout.rows = std::clamp(std::min(p.rows, maxRows), 1, 3);
    layout.cols = std::clamp(std::min(p.cols, maxCols), 1, 4);
    const bool mirrorViews = protocolNamesMammoViews(p);
    for (std::int32_t r = 0; r < layout.rows; ++r)
        for (std::int32_t c = 0; c < layout.cols; ++c) {
            const std::int32_t index = frames[static_cast<std::size_t>(r * protoCols + c)];
            layout.paneSeries.push_back(index);
            layout.paneMirrored.push_back(mirrorViews && index >= 0 &&
                                          mammoNeedsMirror(series[static_cast<std::size_t>(index)]));
        }
    return layout;
}

} // namespace qd::dicom
