// The automatic critical-finding mark of a study in the study database
// ("critical_findings"), as the evaluation of saved reports stores it, and
// what the report check reads back with the recorded communications.
#pragma once

#include "db/study_database.h"

#include <cstdint>
#include <string>

namespace qd::db {

struct CriticalFindingRow
{
    std::string studyUid;
    std::int32_t autoLevel = 0;
    std::string autoNames;
    std::string autoUrgency;
    std::string autoSource;
    std::int32_t manual = -1; // -1 no decision, 0 dismissed, 1 marked by the physician
};

// Writes the four automatic columns (creating the row); a row left with
// level 0 and no decision by hand is deleted. False when nothing was stored.
bool recordAutoCritical(StudyDatabase& db, const std::string& studyUid, std::int32_t level,
                        const std::string& names, const std::string& urgency, const std::string& source);
CriticalFindingRow criticalFinding(StudyDatabase& db, const std::string& studyUid);
int criticalCommunicationCount(StudyDatabase& db, const std::string& studyUid);

} // namespace qd::db
