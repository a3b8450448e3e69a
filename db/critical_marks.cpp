// Critical-finding rows of the study database.
#include "db/critical_marks.h"

#include <sqlite3.h>

namespace qd::db {

namespace {

std::string columnText(sqlite3_stmt* s, int i)
{
    const unsigned char* t = sqlite3_column_text(s, i);
    return t ? reinterpret_cast<const char*>(t) : std::string();
}

} // namespace

bool recordAutoCritical(StudyDatabase& db, const std::string& studyUid, std::int32_t level,
                        const std::string& names, const std::string& urgency, const std::string& source)
{
    if (studyUid.empty() || !db.isOpen())
        return false;
    if (!db.exec("BEGIN IMMEDIATE"))
        return false;
    sqlite3_stmt* s = nullptr;
    bool ok =
        sqlite3_prepare_v2(db.handle(),
                           "INSERT INTO critical_findings (study_uid, auto_level, auto_names, auto_urgency, "
                           "auto_source, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, CURRENT_TIMESTAMP) "
                           "ON CONFLICT(study_uid) DO UPDATE SET auto_level = ?2, auto_names = ?3, "
                           "auto_urgency = ?4, auto_source = ?5, updated_at = CURRENT_TIMESTAMP",
                           -1, &s, nullptr) == SQLITE_OK;
    if (ok) {
        bindText(s, 1, studyUid);
        sqlite3_bind_int(s, 2, level);
        bindText(s, 3, names);
        bindText(s, 4, urgency);
        bindText(s, 5, source);
        ok = sqlite3_step(s) == SQLITE_DONE;
    }
    sqlite3_finalize(s);
    if (ok) {
        s = nullptr;
        ok = sqlite3_prepare_v2(
                 db.handle(),
                 "DELETE FROM critical_findings WHERE study_uid = ?1 AND auto_level = 0 AND manual "
                 "IS NULL",
                 -1, &s, nullptr) == SQLITE_OK;
        if (ok) {
            bindText(s, 1, studyUid);
            ok = sqlite3_step(s) == SQLITE_DONE;
        }
        sqlite3_finalize(s);
    }
    if (!ok) {
        db.exec("ROLLBACK");
        return false;
    }
    return db.exec("COMMIT");
}

CriticalFindingRow criticalFinding(StudyDatabase& db, const std::string& studyUid)
{
    CriticalFindingRow row;
    row.studyUid = studyUid;
    sqlite3_stmt* s = nullptr;
    if (!db.isOpen() ||
        sqlite3_prepare_v2(db.handle(),
                           "SELECT auto_level, auto_names, auto_urgency, auto_source, manual FROM "
                           "critical_findings WHERE study_uid = ?1",
                           -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return row;
    }
    bindText(s, 1, studyUid);
    if (sqlite3_step(s) == SQLITE_ROW) {
        row.autoLevel = sqlite3_column_int(s, 0);
        row.autoNames = columnText(s, 1);
        row.autoUrgency = columnText(s, 2);
        row.autoSource = columnText(s, 3);
        row.manual = sqlite3_column_type(s, 4) == SQLITE_NULL ? -1 : (sqlite3_column_int(s, 4) > 0 ? 1 : 0);
    }
    sqlite3_finalize(s);
    return row;
}

int criticalCommunicationCount(StudyDatabase& db, const std::string& studyUid)
{
    sqlite3_stmt* s = nullptr;
    int count = 0;
    if (db.isOpen() &&
        sqlite3_prepare_v2(db.handle(), "SELECT COUNT(*) FROM critical_comm WHERE study_uid = ?1", -1, &s,
                           nullptr) == SQLITE_OK) {
        bindText(s, 1, studyUid);
        if (sqlite3_step(s) == SQLITE_ROW)
            count = sqlite3_column_int(s, 0);
    }
    sqlite3_finalize(s);
    return count;
}

} // namespace qd::db
