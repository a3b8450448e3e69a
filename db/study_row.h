// One row of the study list, as the study index gives it back (UTF-8 texts,
// empty where the column is null).
#pragma once

#include <cstdint>
#include <string>

namespace qd::db {

struct StudyRow
{
    std::string studyUid;
    std::string patientName;
    std::string patientId;
    std::string birthDate;
    std::string sex;
    std::string studyDate;
    std::string studyTime;
    std::string description;
    std::string accession;
    std::string modalities; // distinct modalities joined by "\"
    std::int32_t seriesCount = 0;
    std::int32_t imageCount = 0; // frames summed over the study's images
    std::string addedAt;
    std::string viewedAt; // empty when never opened
};

} // namespace qd::db
