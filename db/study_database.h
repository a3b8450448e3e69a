// The local study index: one SQLite file ("estudos.sqlite") in the data folder,
// opened per user of it (panel, jobs) through a StudyDatabase object.
#pragma once

#include "db/study_row.h"
#include "dicom/series_info.h"

#include <filesystem>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace qd::db {

// The data folder: $QD_DATA_DIR when set and not empty, else the user's
// application-data location.
std::filesystem::path dataFolder();
// dataFolder() / "estudos.sqlite".
std::filesystem::path databaseFile(const std::filesystem::path& dataDir);

class StudyDatabase
{
public:
    StudyDatabase() = default;
    ~StudyDatabase();
    StudyDatabase(const StudyDatabase&) = delete;
    StudyDatabase& operator=(const StudyDatabase&) = delete;

    // Opens (creating folder, file and tables when needed) and brings the
    // schema up to date. True when the core tables are usable.
    bool open(const std::filesystem::path& file);
    void close();
    bool isOpen() const { return handle_ != nullptr; }

    // Runs SQL without reading rows; false with lastError() on failure.
    bool exec(const std::string& sql);

    // How long a write transaction that finds the file locked by another
    // writer is tried again (after SQLite's own wait) before it fails.
    // 0 turns the retry off (the GUI thread's own writes use that).
    void setBusyRetryMs(int ms) { busyRetryMs_ = ms; }
    int busyRetryMs() const { return busyRetryMs_; }
    // SQLite's own wait, inside each attempt, for a file another writer has
    // locked (3 s unless set); kept across open().
    void setBusyTimeoutMs(int ms);
    int busyTimeoutMs() const { return busyTimeoutMs_; }

    // Stores scanned series in one transaction. Returns the number of images
    // not stored before, or -1 (nothing stored). Series with an empty study or
    // series UID are skipped. A series is never filed under a stored study of
    // another patient or into a stored series of another study: it is stored
    // under keys of its own, as keepApartFromStored gives them.
    int addSeries(const std::vector<dicom::SeriesInfo>& series);
    // Gives keys of their own (qd::dicom::distinctUid) to the series whose
    // study UID the index holds for another patient, or whose series UID it
    // holds under another study, so that they are copied and stored apart.
    // Returns the series changed (studiesChanged: of them, those whose study
    // key changed), or -1 when the index could not be read.
    int keepApartFromStored(std::vector<dicom::SeriesInfo>& series, int* studiesChanged = nullptr);
    // Every study (empty search) or those whose name, ID, description,
    // accession or a series modality contains the text (SQL LIKE, bound as a
    // parameter), newest study date first.
    std::vector<StudyRow> listStudies(const std::string& search);
    // The studies whose patient ID is exactly one of the given ones, in the
    // same order and with the same fields as listStudies.
    std::vector<StudyRow> studiesOfPatient(const std::vector<std::string>& patientIds);
    // The stored series of a study, images in slice order, split by plane.
    std::vector<dicom::SeriesInfo> seriesOf(const std::string& studyUid);
    // Sets viewed_at (now in UTC when the time text is empty). True when a
    // row changed.
    bool markViewed(const std::string& studyUid, const std::string& timeText);
    std::vector<std::filesystem::path> imagePaths(const std::string& studyUid);
    // The RIS order data of a study (priority, kind of attendance, request
    // date): inserted, or updated where a new value is not empty.
    bool recordRisPriority(const std::string& studyUid, const std::string& priority, const std::string& care,
                           const std::string& requestedAt);
    std::filesystem::path firstImagePath(const std::string& studyUid);
    // Never viewed first (oldest added first), then least recently viewed.
    std::vector<std::string> studiesByAge();
    // Deletes the study's rows (series and images by cascade) and returns the
    // paths of its files; empty when the delete failed.
    std::vector<std::filesystem::path> deleteStudyRows(const std::string& studyUid);
    // Full removal: rows, critical marks, priority; communications stamped as
    // removed. paths (when given) receives the study's files on success.
    bool removeStudy(const std::string& studyUid, std::vector<std::filesystem::path>* paths = nullptr);
    bool hasStudy(const std::string& studyUid);

    // Rewrites the stored image paths below oldFolder so they lie below
    // newFolder. Only whole folder components match ("/a/Qendra" does not
    // match "/a/Qendra2/x"). A path whose rewritten form is already stored
    // for the same series is left as it was, never replaced: nothing is
    // deleted; lastError() then tells how many stayed. Returns the rows
    // changed, or -1 (closed connection or failed statement).
    int rebasePaths(const std::filesystem::path& oldFolder, const std::filesystem::path& newFolder);

    const std::string& lastError() const { return lastError_; }
    // SQLite's extended result code of the last failure; 0 when none is known.
    int lastErrorCode() const { return lastErrorCode_; }
    sqlite3* handle() const { return handle_; }

private:
    std::vector<StudyRow> readStudyRows(sqlite3_stmt* statement);
    void setErrorFromHandle(const char* prefix = "");
    void rollbackKeepingError();
    int addSeriesOnce(const std::vector<dicom::SeriesInfo>& series, int& sqliteCode);
    std::vector<std::filesystem::path> deleteStudyRowsOnce(const std::string& studyUid, int& sqliteCode);
    bool removeStudyOnce(const std::string& studyUid, std::vector<std::filesystem::path>& paths,
                         int& sqliteCode);
    sqlite3* handle_ = nullptr;
    std::string lastError_;
    int lastErrorCode_ = 0;
    int busyRetryMs_ = 30000;
    int busyTimeoutMs_ = 3000;
};

// Binds the bytes of text as a TEXT parameter (empty text, never NULL).
int bindText(sqlite3_stmt* statement, int index, const std::string& text);
// The native UTF-8 text of a path, as stored in images.path.
std::string pathText(const std::filesystem::path& path);
std::filesystem::path pathFromText(const std::string& text);

// "uid|series|images": changes when a study gains series or images.
std::string studyCacheKey(const StudyRow& row);
// Readable form of a DICOM person name: "^" as spaces, only the alphabetic
// group, repeated values once, joined by "; ".
std::string displayPersonName(const std::string& value);
// Header keywords the statistics dashboards read from each study's images.
std::vector<std::string> statisticsTagKeys();

} // namespace qd::db
