// Ready MR terms ("ax t2 fs", "ax dwi balto"): reading, testing a series,
// picking the best series of a study, and the study-filter display text.
#pragma once

#include "dicom/protocols/mr_tags.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qd::dicom::mrready {

struct Term
{
    Plane plane = Plane::None;
    Sequence sequence = Sequence::None;
    bool dynamic = false;
    bool fatSat = false;
    bool noFatSat = false;
    bool postContrast = false;
    bool preContrast = false;
    bool volume3d = false;
    bool highB = false;
    bool subtraction = false;
    bool mip = false;
    bool valid = false;
};

Term parseTerm(const std::string& text);
bool fitsTerm(const SeriesTags& tags, const std::string& term);
// fitsTerm of the tags of the description alone.
bool nameFitsTerm(const std::string& description, const std::string& term);
// Index of the best allowed series for the term, or -1.
std::int32_t pickSeries(const std::vector<SeriesTags>& tags, const std::string& term,
                        const std::function<bool(std::int32_t)>& allowed);

// Whether the text holds "@rm:" in any letter case; `rule` gets what follows.
bool readyRuleText(const std::string& text, std::string* rule = nullptr);
bool hasReadyRule(const std::string& text);

// Chunks between "|"; no final empty chunk after a trailing "|".
std::vector<std::string> splitAlternatives(const std::string& text);

// "região: crânio ou TORAX" for "@rm:cranio|TORAX".
std::string describeStudyWords(const std::string& studyWords);

} // namespace qd::dicom::mrready
