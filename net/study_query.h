// The study query of the PACS panel, the reading queue and the prefetch. An
// empty field places no condition; others go verbatim (wildcards included).
#pragma once

#include <string>

namespace qd::net {

struct StudyQuery
{
    std::string studyInstanceUid;
    std::string patientName;
    std::string patientId;
    std::string accessionNumber;
    std::string dateFrom;   // YYYYMMDD or empty
    std::string dateTo;     // YYYYMMDD or empty
    std::string modalities; // Modalities in Study, codes joined by backslashes
};

} // namespace qd::net
