// Studies and series as a node's C-FIND answers describe them (UTF-8 texts).
#pragma once

#include <cstdint>
#include <string>

namespace qd::net {

struct RemoteStudy
{
    std::string studyInstanceUid;
    std::string patientName;
    std::string patientId;
    std::string patientBirthDate;
    std::string studyDate;
    std::string studyTime;
    std::string studyDescription;
    std::string accessionNumber;
    std::string modalitiesInStudy;
    std::int32_t seriesCount = 0; // Number of Study Related Series; 0 when not given
    std::int32_t imageCount = 0;  // Number of Study Related Instances; 0 when not given
};

struct RemoteSeries
{
    std::string seriesInstanceUid;
    std::int32_t seriesNumber = 0;
    std::string modality;
    std::string seriesDescription;
    std::int32_t imageCount = 0; // Number of Series Related Instances; 0 when not given
};

} // namespace qd::net
