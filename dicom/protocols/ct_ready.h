// Ready CT rules ("@tc:ax pulmao"): the CT class of a series and the series
// a rule picks.
#pragma once

#include "dicom/series_info.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qd::dicom::ctready {

struct CtClass
{
    std::int32_t plane = 0;  // 0 unknown, 1 axial, 2 coronal, 3 sagittal
    std::int32_t kernel = 0; // 0 unknown, 1 lung, 2 soft tissue, 3 bone
    bool auxiliary = false;  // scout, dose report, bolus tracking ...
    bool mip = false;
    bool rendering = false;
    std::string description; // for the contrast-phase test
};

CtClass classifyDescription(const std::string& description, const std::string& imageType = std::string());
CtClass classify(const SeriesInfo& series);
std::vector<CtClass> classifyAll(const std::vector<SeriesInfo>& series);

// Whether the alternative holds "@tc:" in any letter case; `rule` gets what follows.
bool readyRuleText(const std::string& alternative, std::string* rule = nullptr);
bool hasReadyRule(const std::string& term);

bool descriptionFits(const std::string& description, const std::string& rule);
// First allowed series in list order that fits the rule, or -1.
std::int32_t pickSeries(const std::vector<CtClass>& candidates, const std::string& rule,
                        const std::function<bool(std::int32_t)>& allowed);

} // namespace qd::dicom::ctready
