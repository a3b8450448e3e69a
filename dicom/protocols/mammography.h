// Whether a CR/DX study is a mammography, and the modality that layouts,
// protocols and priors then use ("MG").
#pragma once

#include "dicom/series_info.h"

#include <string>
#include <vector>

namespace qd::dicom {

struct BreastWordFlags
{
    bool mammography = false;
    bool breast = false;
    bool lateralView = false;
    bool chest = false;
};

std::string trimUpper(const std::string& text);
bool isCrOrDx(const std::string& modality);
void scanBreastWords(BreastWordFlags& flags, const std::string& text);
void scanMammoViews(BreastWordFlags& flags, const std::string& viewText);
bool isBreastText(const std::string& text);
bool isBreastTexts(const std::vector<std::string>& texts);
// BodyPartExamined and ProtocolName of the file joined by a blank (cached).
std::string headerRegionText(const std::string& path);
bool studyLooksLikeMammography(const std::vector<SeriesInfo>& series, const std::string& studyUid,
                               const std::string& extraText);
bool isCrDxMammography(const std::vector<SeriesInfo>& series, const std::string& studyUid,
                       const std::string& extraText);
std::string protocolModality(const std::string& modality, const std::vector<SeriesInfo>& series,
                             const std::string& studyUid, const std::string& extraText);
std::vector<std::string> studyModalities(const std::vector<SeriesInfo>& series, const std::string& studyUid,
                                         const std::string& extraText);
std::string modalitiesWithMg(const std::string& modalities, const std::string& description,
                             bool emptyIsBreast);
bool sameModality(const std::string& a, const std::string& b);

} // namespace qd::dicom
