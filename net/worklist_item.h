// The modality worklist query and one scheduled exam of its answer (UTF-8).
#pragma once

#include <string>

namespace qd::net {

// Each field goes verbatim; an empty one places no condition.
struct WorklistQuery
{
    std::string scheduledDate;  // Scheduled Procedure Step Start Date
    std::string modality;       // inside the Scheduled Procedure Step item
    std::string stationAeTitle; // Scheduled Station AE Title
    std::string patientName;    // top level
};

struct WorklistItem
{
    std::string patientName;
    std::string patientId;
    std::string patientBirthDate;
    std::string patientSex;
    std::string accessionNumber;
    std::string studyInstanceUid;
    std::string requestedProcedureDescription;
    std::string referringPhysicianName;
    // From the first item of the Scheduled Procedure Step Sequence (empty
    // when the answer has none):
    std::string scheduledStartDate;
    std::string scheduledStartTime;
    std::string modality;
    std::string stationAeTitle;
    std::string stepDescription;
    std::string performingPhysicianName;
};

} // namespace qd::net
