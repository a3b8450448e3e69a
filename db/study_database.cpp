// Connection, schema and upgrade of the study database file.
#include "db/study_database.h"

#include "dicom/scan/identity.h"
#include "dicom/scan/ordering.h"
#include "dicom/scan/splitting.h"
#include "dicom/text/person_name.h"

#include <QFile>
#include <QStandardPaths>
#include <QString>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <system_error>
#include <thread>
#include <vector>

namespace qd::db {
namespace {

// Finalizes on every way out of an operation.
struct Statement
{
    sqlite3_stmt* stmt = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt); }
};

std::string messageOf(sqlite3* db)
{
    const char* m = db ? sqlite3_errmsg(db) : nullptr;
    return (m && *m) ? std::string(m) : std::string("erro de SQL");
}

std::vector<std::string> columnsOf(sqlite3* db, const char* table)
{
    std::vector<std::string> cols;
    Statement s;
    const std::string sql = std::string("PRAGMA table_info(") + table + ")";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s.stmt, nullptr) != SQLITE_OK)
        return cols;
    while (sqlite3_step(s.stmt) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 1));
        if (name)
            cols.emplace_back(name);
    }
    return cols;
}

bool hasColumn(const std::vector<std::string>& cols, const std::string& name)
{
    for (const auto& c : cols)
        if (c == name)
            return true;
    return false;
}

const char* kCoreSchema = "PRAGMA journal_mode = WAL;"
                          "PRAGMA foreign_keys = ON;"
                          "CREATE TABLE IF NOT EXISTS studies ("
                          " study_uid TEXT PRIMARY KEY, patient_name TEXT, patient_id TEXT,"
                          " birth_date TEXT, sex TEXT, study_date TEXT, study_time TEXT,"
                          " description TEXT, accession TEXT,"
                          " added_at TEXT DEFAULT CURRENT_TIMESTAMP);"
                          "CREATE TABLE IF NOT EXISTS series ("
                          " series_uid TEXT PRIMARY KEY,"
                          " study_uid TEXT NOT NULL REFERENCES studies(study_uid) ON DELETE CASCADE,"
                          " number INTEGER, modality TEXT, description TEXT, rows INTEGER,"
                          " cols INTEGER, spacing_row REAL, spacing_col REAL, thickness REAL,"
                          " spacing_between REAL, window_center REAL, window_width REAL);"
                          "CREATE TABLE IF NOT EXISTS images ("
                          " series_uid TEXT NOT NULL REFERENCES series(series_uid) ON DELETE CASCADE,"
                          " path TEXT NOT NULL, sop_uid TEXT, instance INTEGER, frames INTEGER,"
                          " has_pos INTEGER, px REAL, py REAL, pz REAL,"
                          " o0 REAL, o1 REAL, o2 REAL, o3 REAL, o4 REAL, o5 REAL,"
                          " PRIMARY KEY (series_uid, path));"
                          "CREATE INDEX IF NOT EXISTS series_by_study ON series(study_uid);"
                          "CREATE INDEX IF NOT EXISTS studies_by_date ON studies(study_date, study_time);";

const char* kCriticalFindings = "CREATE TABLE IF NOT EXISTS critical_findings ("
                                " study_uid TEXT PRIMARY KEY, auto_level INTEGER NOT NULL DEFAULT 0,"
                                " auto_names TEXT, auto_urgency TEXT, auto_source TEXT,"
                                " manual INTEGER, updated_at TEXT DEFAULT CURRENT_TIMESTAMP)";

const char* kCriticalComm = "CREATE TABLE IF NOT EXISTS critical_comm ("
                            " id INTEGER PRIMARY KEY AUTOINCREMENT, study_uid TEXT NOT NULL,"
                            " contact TEXT, role TEXT, channel TEXT, comm_at TEXT, note TEXT,"
                            " created_at TEXT DEFAULT (datetime('now','localtime')),"
                            " study_date TEXT, modality TEXT, description TEXT, accession TEXT,"
                            " study_removed_at TEXT)";

const char* kExamPriority = "CREATE TABLE IF NOT EXISTS exam_priority ("
                            " study_uid TEXT PRIMARY KEY, dicom_priority TEXT, dicom_location TEXT,"
                            " dicom_request_at TEXT, ris_priority TEXT, ris_care TEXT,"
                            " ris_request_at TEXT, updated_at TEXT DEFAULT CURRENT_TIMESTAMP)";

// A folder text that ends in exactly one separator, so a prefix test on it
// matches whole path components only.
std::string folderPrefix(const std::filesystem::path& folder)
{
    std::string text = pathText(folder);
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    if (text != "/")
        text.push_back('/');
    return text;
}

} // namespace

StudyDatabase::~StudyDatabase()
{
    close();
}

void StudyDatabase::close()
{
    if (handle_) {
        sqlite3_close_v2(handle_);
        handle_ = nullptr;
    }
}

void StudyDatabase::setErrorFromHandle(const char* prefix)
{
    lastError_ = std::string(prefix) + messageOf(handle_);
    lastErrorCode_ = handle_ ? sqlite3_extended_errcode(handle_) : 0;
}

// Ends a failed transaction; the error that caused it stays in lastError_
// unless the rollback itself fails.
void StudyDatabase::rollbackKeepingError()
{
    char* err = nullptr;
    if (sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, &err) != SQLITE_OK)
        lastError_ = (err && *err) ? std::string(err) : std::string("erro de SQL");
    sqlite3_free(err);
}

bool StudyDatabase::exec(const std::string& sql)
{
    if (!handle_)
        return false;
    char* err = nullptr;
    if (const int rc = sqlite3_exec(handle_, sql.c_str(), nullptr, nullptr, &err); rc != SQLITE_OK) {
        lastError_ = (err && *err) ? std::string(err) : std::string("erro de SQL");
        lastErrorCode_ = sqlite3_extended_errcode(handle_);
        if (lastErrorCode_ == SQLITE_OK)
            lastErrorCode_ = rc;
        sqlite3_free(err);
        return false;
    }
    return true;
}

void StudyDatabase::setBusyTimeoutMs(int ms)
{
    busyTimeoutMs_ = std::max(0, ms);
    if (handle_)
        sqlite3_busy_timeout(handle_, busyTimeoutMs_);
}

bool StudyDatabase::open(const std::filesystem::path& file)
{
    close();
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    sqlite3* db = nullptr;
    if (const int rc = sqlite3_open(pathText(file).c_str(), &db); rc != SQLITE_OK) {
        lastError_ = db ? messageOf(db) : std::string("sem memória");
        lastErrorCode_ = db ? sqlite3_extended_errcode(db) : rc;
        if (db)
            sqlite3_close_v2(db);
        return false;
    }
    handle_ = db;
    sqlite3_busy_timeout(handle_, busyTimeoutMs_);

    if (!exec(kCoreSchema)) {
        close();
        return false;
    }
    if (!hasColumn(columnsOf(handle_, "studies"), "viewed_at") &&
        !exec("ALTER TABLE studies ADD COLUMN viewed_at TEXT")) {
        close();
        return false;
    }

    // The tables below are not needed to list and open studies: a failure
    // leaves the connection open with the reason kept.
    const auto optional = [this](const char* sql, const char* prefix) {
        char* err = nullptr;
        if (sqlite3_exec(handle_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            lastError_ = std::string(prefix) + ((err && *err) ? std::string(err) : "erro de SQL");
            sqlite3_free(err);
            return false;
        }
        return true;
    };
    optional(kCriticalFindings, "achado crítico: ");
    if (!hasColumn(columnsOf(handle_, "critical_findings"), "marked_at"))
        optional("ALTER TABLE critical_findings ADD COLUMN marked_at TEXT", "achado crítico: ");
    if (optional(kCriticalComm, "comunicação do achado crítico: "))
        optional("CREATE INDEX IF NOT EXISTS critical_comm_study ON critical_comm(study_uid)",
                 "comunicação do achado crítico: ");
    const auto comm = columnsOf(handle_, "critical_comm");
    if (!comm.empty()) {
        for (const char* name : {"study_date", "modality", "description", "accession", "study_removed_at"}) {
            if (!hasColumn(comm, name))
                optional((std::string("ALTER TABLE critical_comm ADD COLUMN ") + name + " TEXT").c_str(),
                         "comunicação do achado crítico: ");
        }
    }
    optional(kExamPriority, "prioridade: ");
    return true;
}

int StudyDatabase::rebasePaths(const std::filesystem::path& oldFolder, const std::filesystem::path& newFolder)
{
    if (!handle_)
        return -1;
    const std::string from = folderPrefix(oldFolder);
    const std::string to = folderPrefix(newFolder);
    // substr/length count characters on both sides, so multi-byte names are
    // safe; no LIKE, whose _ and % would match other folders.
    Statement update;
    const char* sql = "UPDATE images SET path = ?2 || substr(path, length(?1) + 1)"
                      " WHERE substr(path, 1, length(?1)) = ?1"
                      " AND NOT EXISTS (SELECT 1 FROM images AS other"
                      "  WHERE other.series_uid = images.series_uid"
                      "  AND other.path = ?2 || substr(images.path, length(?1) + 1))";
    if (sqlite3_prepare_v2(handle_, sql, -1, &update.stmt, nullptr) != SQLITE_OK) {
        setErrorFromHandle();
        return -1;
    }
    bindText(update.stmt, 1, from);
    bindText(update.stmt, 2, to);
    if (sqlite3_step(update.stmt) != SQLITE_DONE) {
        setErrorFromHandle();
        return -1;
    }
    const int changed = sqlite3_changes(handle_);

    Statement left;
    if (sqlite3_prepare_v2(handle_, "SELECT count(*) FROM images WHERE substr(path, 1, length(?1)) = ?1", -1,
                           &left.stmt, nullptr) == SQLITE_OK) {
        bindText(left.stmt, 1, from);
        if (sqlite3_step(left.stmt) == SQLITE_ROW) {
            const int kept = sqlite3_column_int(left.stmt, 0);
            if (kept > 0)
                lastError_ =
                    std::to_string(kept) +
                    " caminho(s) não foram trocados: a mesma imagem já está registrada no novo local";
        }
    }
    return changed;
}

namespace {

std::string columnText(sqlite3_stmt* s, int i)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return t ? std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(s, i))) : std::string();
}

bool isBusyCode(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Runs one attempt of a write transaction again while it failed only because
// another writer held the file, until the retry window has passed. SQLite has
// already waited its busy timeout inside each attempt.
template <typename Attempt> auto retryWhileBusy(int windowMs, Attempt attempt)
{
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        int code = SQLITE_OK;
        auto result = attempt(code);
        const auto spent =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        if (!isBusyCode(code) || spent.count() >= windowMs)
            return result;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// The keys a series is stored under: its own UIDs, unless the index holds its
// study UID for another patient or its series UID under another study; then
// keys of their own, made as the scan makes them, so that the same images
// always land under the same keys.
class StoredKeys
{
public:
    explicit StoredKeys(sqlite3* db)
    {
        ok_ = sqlite3_prepare_v2(db, "SELECT patient_id, patient_name FROM studies WHERE study_uid = ?1", -1,
                                 &study_.stmt, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db, "SELECT study_uid FROM series WHERE series_uid = ?1", -1, &series_.stmt,
                                 nullptr) == SQLITE_OK;
    }
    bool ok() const { return ok_; }

    // False when the index could not be read.
    bool resolve(const dicom::SeriesInfo& s, std::string& studyKey, std::string& seriesKey)
    {
        const std::string patient = dicom::patientContext(s);
        studyKey = s.studyUid;
        for (int round = 0;; ++round) {
            std::string id;
            std::string name;
            const int rc = look(study_.stmt, studyKey, &id, &name);
            if (rc == SQLITE_DONE ||
                (rc == SQLITE_ROW && dicom::samePatient(id, name, s.patientId, s.patientName)))
                break;
            if (rc != SQLITE_ROW || round >= 8)
                return false;
            studyKey =
                dicom::distinctUid(s.studyUid, round == 0 ? patient : patient + "#" + std::to_string(round));
        }
        seriesKey = s.seriesUid;
        for (int round = 0;; ++round) {
            std::string storedStudy;
            const int rc = look(series_.stmt, seriesKey, &storedStudy, nullptr);
            if (rc == SQLITE_DONE || (rc == SQLITE_ROW && storedStudy == studyKey))
                break;
            if (rc != SQLITE_ROW || round >= 8)
                return false;
            const std::string context = studyKey + '\n' + patient;
            seriesKey =
                dicom::distinctUid(s.seriesUid, round == 0 ? context : context + "#" + std::to_string(round));
        }
        return true;
    }

private:
    static int look(sqlite3_stmt* st, const std::string& key, std::string* first, std::string* second)
    {
        bindText(st, 1, key);
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            if (first)
                *first = columnText(st, 0);
            if (second)
                *second = columnText(st, 1);
        }
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return rc;
    }

    Statement study_;
    Statement series_;
    bool ok_ = false;
};

// The keywords that the exam-duration computation reads; kept here until the
// status-strip services offer them to the database layer.
std::vector<std::string> examDurationKeys()
{
    return {"AcquisitionDateTime",
            "AcquisitionDate",
            "AcquisitionTime",
            "SeriesDate",
            "StudyDate",
            "StudyTime",
            "ImageType",
            "AcquisitionDuration",
            "0019,105a",
            "0051,100a",
            "LossyImageCompression",
            "DerivationDescription",
            "ContentDate",
            "ContentTime",
            "SeriesTime",
            "SeriesDescription",
            "SeriesNumber"};
}

} // namespace

std::filesystem::path dataFolder()
{
    QString dir = qEnvironmentVariable("QD_DATA_DIR");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return std::filesystem::path(QFile::encodeName(dir).toStdString());
}

std::filesystem::path databaseFile(const std::filesystem::path& dataDir)
{
    return dataDir / "estudos.sqlite";
}

int StudyDatabase::keepApartFromStored(std::vector<dicom::SeriesInfo>& series, int* studiesChanged)
{
    if (studiesChanged)
        *studiesChanged = 0;
    if (!handle_)
        return -1;
    StoredKeys keys(handle_);
    if (!keys.ok()) {
        setErrorFromHandle();
        return -1;
    }
    int changed = 0;
    for (auto& s : series) {
        if (s.studyUid.empty() || s.seriesUid.empty())
            continue;
        std::string study;
        std::string serie;
        if (!keys.resolve(s, study, serie)) {
            setErrorFromHandle();
            return -1;
        }
        if (study == s.studyUid && serie == s.seriesUid)
            continue;
        ++changed;
        if (study != s.studyUid && studiesChanged)
            ++*studiesChanged;
        s.studyUid = study;
        s.seriesUid = serie;
    }
    return changed;
}

int StudyDatabase::addSeries(const std::vector<dicom::SeriesInfo>& series)
{
    if (!handle_)
        return -1;
    return retryWhileBusy(busyRetryMs_, [&](int& code) { return addSeriesOnce(series, code); });
}

int StudyDatabase::addSeriesOnce(const std::vector<dicom::SeriesInfo>& series, int& code)
{
    // IMMEDIATE takes the write lock before anything is read: a deferred
    // transaction that must upgrade later fails at once when another writer
    // committed meanwhile, without the busy wait.
    if (!exec("BEGIN IMMEDIATE")) {
        code = sqlite3_extended_errcode(handle_);
        return -1;
    }
    const auto fail = [&] {
        code = sqlite3_extended_errcode(handle_);
        setErrorFromHandle();
        rollbackKeepingError();
        return -1;
    };

    Statement study, serie, image, priority, comm, exists;
    // An empty patient name or ID (a derived or secondary series with blank
    // tags) keeps the stored one instead of wiping it.
    if (sqlite3_prepare_v2(
            handle_,
            "INSERT INTO studies (study_uid, patient_name, patient_id, birth_date, sex, study_date,"
            " study_time, description, accession) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"
            " ON CONFLICT(study_uid) DO UPDATE SET"
            " patient_name = coalesce(nullif(excluded.patient_name, ''), patient_name),"
            " patient_id = coalesce(nullif(excluded.patient_id, ''), patient_id),"
            " description = excluded.description",
            -1, &study.stmt, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(
            handle_,
            "INSERT INTO series VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)"
            " ON CONFLICT(series_uid) DO UPDATE SET description = excluded.description,"
            " window_center = excluded.window_center, window_width = excluded.window_width",
            -1, &serie.stmt, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(
            handle_,
            "INSERT OR REPLACE INTO images VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11,"
            " ?12, ?13, ?14, ?15)",
            -1, &image.stmt, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(handle_, "SELECT 1 FROM images WHERE series_uid = ?1 AND path = ?2", -1,
                           &exists.stmt, nullptr) != SQLITE_OK)
        return fail();
    if (sqlite3_prepare_v2(
            handle_,
            "INSERT INTO exam_priority (study_uid, dicom_priority, dicom_location, dicom_request_at)"
            " VALUES (?1, ?2, ?3, ?4) ON CONFLICT(study_uid) DO UPDATE SET"
            " dicom_priority = COALESCE(NULLIF(excluded.dicom_priority, ''), dicom_priority),"
            " dicom_location = COALESCE(NULLIF(excluded.dicom_location, ''), dicom_location),"
            " dicom_request_at = COALESCE(NULLIF(excluded.dicom_request_at, ''), dicom_request_at),"
            " updated_at = CURRENT_TIMESTAMP",
            -1, &priority.stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(priority.stmt);
        priority.stmt = nullptr;
    }
    if (sqlite3_prepare_v2(handle_,
                           "UPDATE critical_comm SET study_removed_at = NULL WHERE study_uid = ?1"
                           " AND study_removed_at IS NOT NULL",
                           -1, &comm.stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(comm.stmt);
        comm.stmt = nullptr;
    }
    const auto done = [](sqlite3_stmt* s) {
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rc;
    };
    StoredKeys keys(handle_);
    if (!keys.ok())
        return fail();

    int added = 0;
    for (const auto& original : series) {
        if (original.studyUid.empty() || original.seriesUid.empty())
            continue;
        // Under the keys of its own study and patient, never merged into
        // another patient's study or another study's series.
        std::string studyKey;
        std::string seriesKey;
        if (!keys.resolve(original, studyKey, seriesKey))
            return fail();
        dicom::SeriesInfo keyed;
        const bool rekeyed = studyKey != original.studyUid || seriesKey != original.seriesUid;
        if (rekeyed) {
            keyed = original;
            keyed.studyUid = studyKey;
            keyed.seriesUid = seriesKey;
        }
        const dicom::SeriesInfo& s = rekeyed ? keyed : original;
        if (priority.stmt &&
            (!s.priority.empty() || !s.patientLocation.empty() || !s.requestDateTime.empty())) {
            bindText(priority.stmt, 1, s.studyUid);
            bindText(priority.stmt, 2, s.priority);
            bindText(priority.stmt, 3, s.patientLocation);
            bindText(priority.stmt, 4, s.requestDateTime);
            done(priority.stmt);
        }
        bindText(study.stmt, 1, s.studyUid);
        bindText(study.stmt, 2, s.patientName);
        bindText(study.stmt, 3, s.patientId);
        bindText(study.stmt, 4, s.birthDate);
        bindText(study.stmt, 5, s.sex);
        bindText(study.stmt, 6, s.studyDate);
        bindText(study.stmt, 7, s.studyTime);
        bindText(study.stmt, 8, s.studyDescription);
        bindText(study.stmt, 9, s.accessionNumber);
        done(study.stmt);
        if (comm.stmt) {
            bindText(comm.stmt, 1, s.studyUid);
            done(comm.stmt);
        }
        bindText(serie.stmt, 1, s.seriesUid);
        bindText(serie.stmt, 2, s.studyUid);
        sqlite3_bind_int(serie.stmt, 3, s.seriesNumber);
        bindText(serie.stmt, 4, s.modality);
        bindText(serie.stmt, 5, s.description);
        sqlite3_bind_int(serie.stmt, 6, s.rows);
        sqlite3_bind_int(serie.stmt, 7, s.columns);
        sqlite3_bind_double(serie.stmt, 8, s.rowSpacing);
        sqlite3_bind_double(serie.stmt, 9, s.columnSpacing);
        sqlite3_bind_double(serie.stmt, 10, s.sliceThickness);
        sqlite3_bind_double(serie.stmt, 11, s.spacingBetweenSlices);
        sqlite3_bind_double(serie.stmt, 12, s.windowCenter);
        sqlite3_bind_double(serie.stmt, 13, s.windowWidth);
        done(serie.stmt);

        for (const auto& im : s.images) {
            const std::string path = pathText(pathFromText(im.path));
            bindText(exists.stmt, 1, s.seriesUid);
            bindText(exists.stmt, 2, path);
            const bool known = done(exists.stmt) == SQLITE_ROW;
            bindText(image.stmt, 1, s.seriesUid);
            bindText(image.stmt, 2, path);
            bindText(image.stmt, 3, im.sopInstanceUid);
            sqlite3_bind_int(image.stmt, 4, im.instanceNumber);
            sqlite3_bind_int(image.stmt, 5, im.frames);
            sqlite3_bind_int(image.stmt, 6, im.hasPosition ? 1 : 0);
            for (int k = 0; k < 3; ++k)
                sqlite3_bind_double(image.stmt, 7 + k, im.position[static_cast<std::size_t>(k)]);
            for (int k = 0; k < 6; ++k)
                sqlite3_bind_double(image.stmt, 10 + k, im.orientation[static_cast<std::size_t>(k)]);
            const int rc = sqlite3_step(image.stmt);
            if (rc != SQLITE_DONE)
                return fail(); // the statement's reset comes with its finalize
            sqlite3_reset(image.stmt);
            sqlite3_clear_bindings(image.stmt);
            if (!known)
                ++added;
        }
    }
    if (!exec("COMMIT")) {
        code = sqlite3_extended_errcode(handle_);
        const std::string commitError = lastError_;
        rollbackKeepingError();
        lastError_ = commitError;
        return -1;
    }
    return added;
}

std::vector<StudyRow> StudyDatabase::listStudies(const std::string& search)
{
    std::vector<StudyRow> rows;
    if (!handle_)
        return rows;
    Statement s;
    // The whole list (empty search) is read at every refresh after a write:
    // the modalities and counts come from one grouped pass over series and
    // images, not from three look-ups per study ("frames IS NOT NULL" leaves the sums
    // as they are and lets a partial index on images(series_uid, frames)
    // serve the pass where one exists). A search reads few studies, for
    // which the per-study look-ups are cheaper. Both give the same rows.
    const char* everySql =
        "SELECT st.study_uid, st.patient_name, st.patient_id, st.birth_date, st.sex, st.study_date,"
        " st.study_time, st.description, st.accession, g.modalities, coalesce(g.series_count, 0),"
        " coalesce(g.frames, 0), coalesce(st.added_at, ''), coalesce(st.viewed_at, '')"
        " FROM studies st LEFT JOIN"
        " (SELECT se.study_uid AS study_uid, group_concat(DISTINCT se.modality) AS modalities,"
        "  count(*) AS series_count, sum(f.frames) AS frames"
        "  FROM series se LEFT JOIN"
        "  (SELECT series_uid, sum(frames) AS frames FROM images WHERE frames IS NOT NULL"
        "   GROUP BY series_uid) f ON f.series_uid = se.series_uid"
        "  GROUP BY se.study_uid) g ON g.study_uid = st.study_uid"
        " ORDER BY st.study_date DESC, st.study_time DESC, st.patient_name";
    const char* searchSql =
        "SELECT st.study_uid, st.patient_name, st.patient_id, st.birth_date, st.sex, st.study_date,"
        " st.study_time, st.description, st.accession,"
        " (SELECT group_concat(DISTINCT modality) FROM series WHERE study_uid = st.study_uid),"
        " (SELECT count(*) FROM series WHERE study_uid = st.study_uid),"
        " (SELECT coalesce(sum(i.frames), 0) FROM images i JOIN series se ON se.series_uid = i.series_uid"
        "  WHERE se.study_uid = st.study_uid),"
        " coalesce(st.added_at, ''), coalesce(st.viewed_at, '')"
        " FROM studies st WHERE ?1 = '' OR st.patient_name LIKE ?2 OR st.patient_id LIKE ?2"
        " OR st.description LIKE ?2 OR st.accession LIKE ?2"
        " OR EXISTS (SELECT 1 FROM series WHERE study_uid = st.study_uid AND modality LIKE ?2)"
        " ORDER BY st.study_date DESC, st.study_time DESC, st.patient_name";
    const bool every = search.empty();
    if (sqlite3_prepare_v2(handle_, every ? everySql : searchSql, -1, &s.stmt, nullptr) != SQLITE_OK) {
        setErrorFromHandle();
        return rows;
    }
    if (!every) {
        bindText(s.stmt, 1, search);
        bindText(s.stmt, 2, "%" + search + "%");
    }
    return readStudyRows(s.stmt);
}

std::vector<StudyRow> StudyDatabase::studiesOfPatient(const std::vector<std::string>& patientIds)
{
    if (!handle_ || patientIds.empty())
        return {};
    // Equality on the ID alone: a plain pass over the studies, without the
    // search's text matching, modality look-ups and counts of every study.
    std::string sql =
        "SELECT st.study_uid, st.patient_name, st.patient_id, st.birth_date, st.sex, st.study_date,"
        " st.study_time, st.description, st.accession,"
        " (SELECT group_concat(DISTINCT modality) FROM series WHERE study_uid = st.study_uid),"
        " (SELECT count(*) FROM series WHERE study_uid = st.study_uid),"
        " (SELECT coalesce(sum(i.frames), 0) FROM images i JOIN series se ON se.series_uid = i.series_uid"
        "  WHERE se.study_uid = st.study_uid),"
        " coalesce(st.added_at, ''), coalesce(st.viewed_at, '')"
        " FROM studies st WHERE st.patient_id IN (";
    for (std::size_t i = 0; i < patientIds.size(); ++i)
        sql += i == 0 ? "?" : ", ?";
    sql += ") ORDER BY st.study_date DESC, st.study_time DESC, st.patient_name";
    Statement s;
    if (sqlite3_prepare_v2(handle_, sql.c_str(), -1, &s.stmt, nullptr) != SQLITE_OK) {
        setErrorFromHandle();
        return {};
    }
    for (std::size_t i = 0; i < patientIds.size(); ++i)
        bindText(s.stmt, static_cast<int>(i + 1), patientIds[i]);
    return readStudyRows(s.stmt);
}

std::vector<StudyRow> StudyDatabase::readStudyRows(sqlite3_stmt* statement)
{
    std::vector<StudyRow> rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        StudyRow r;
        r.studyUid = columnText(statement, 0);
        r.patientName = columnText(statement, 1);
        r.patientId = columnText(statement, 2);
        r.birthDate = columnText(statement, 3);
        r.sex = columnText(statement, 4);
        r.studyDate = columnText(statement, 5);
        r.studyTime = columnText(statement, 6);
        r.description = columnText(statement, 7);
        r.accession = columnText(statement, 8);
        r.modalities = columnText(statement, 9);
        for (char& c : r.modalities)
            if (c == ',')
                c = '\\';
        r.seriesCount = sqlite3_column_int(statement, 10);
        r.imageCount = sqlite3_column_int(statement, 11);
        r.addedAt = columnText(statement, 12);
        r.viewedAt = columnText(statement, 13);
        rows.push_back(std::move(r));
    }
    return rows;
}

std::vector<dicom::SeriesInfo> StudyDatabase::seriesOf(const std::string& studyUid)
{
    std::vector<dicom::SeriesInfo> out;
    if (!handle_)
        return out;
    Statement se, im;
    if (sqlite3_prepare_v2(
            handle_,
            "SELECT se.series_uid, se.number, se.modality, se.description, se.rows, se.cols,"
            " se.spacing_row, se.spacing_col, se.thickness, se.spacing_between, se.window_center,"
            " se.window_width, st.patient_name, st.patient_id, st.birth_date, st.sex,"
            " st.study_date, st.study_time, st.description, st.accession FROM series se"
            " JOIN studies st ON st.study_uid = se.study_uid WHERE se.study_uid = ?1"
            " ORDER BY se.number",
            -1, &se.stmt, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(
            handle_,
            "SELECT path, sop_uid, instance, frames, has_pos, px, py, pz, o0, o1, o2, o3, o4, o5"
            " FROM images WHERE series_uid = ?1",
            -1, &im.stmt, nullptr) != SQLITE_OK) {
        setErrorFromHandle();
        return out;
    }
    bindText(se.stmt, 1, studyUid);
    while (sqlite3_step(se.stmt) == SQLITE_ROW) {
        dicom::SeriesInfo info;
        info.studyUid = studyUid;
        info.seriesUid = columnText(se.stmt, 0);
        info.seriesNumber = sqlite3_column_int(se.stmt, 1);
        info.modality = columnText(se.stmt, 2);
        info.description = columnText(se.stmt, 3);
        info.rows = sqlite3_column_int(se.stmt, 4);
        info.columns = sqlite3_column_int(se.stmt, 5);
        info.rowSpacing = sqlite3_column_double(se.stmt, 6);
        info.columnSpacing = sqlite3_column_double(se.stmt, 7);
        info.sliceThickness = sqlite3_column_double(se.stmt, 8);
        info.spacingBetweenSlices = sqlite3_column_double(se.stmt, 9);
        info.windowCenter = sqlite3_column_double(se.stmt, 10);
        info.windowWidth = sqlite3_column_double(se.stmt, 11);
        info.patientName = columnText(se.stmt, 12);
        info.patientId = columnText(se.stmt, 13);
        info.birthDate = columnText(se.stmt, 14);
        info.sex = columnText(se.stmt, 15);
        info.studyDate = columnText(se.stmt, 16);
        info.studyTime = columnText(se.stmt, 17);
        info.studyDescription = columnText(se.stmt, 18);
        info.accessionNumber = columnText(se.stmt, 19);

        bindText(im.stmt, 1, info.seriesUid);
        while (sqlite3_step(im.stmt) == SQLITE_ROW) {
            dicom::ImageEntry e;
            e.path = columnText(im.stmt, 0);
            e.sopInstanceUid = columnText(im.stmt, 1);
            e.instanceNumber = sqlite3_column_int(im.stmt, 2);
            e.frames = sqlite3_column_int(im.stmt, 3);
            e.hasPosition = sqlite3_column_int(im.stmt, 4) != 0;
            for (int k = 0; k < 3; ++k)
                e.position[static_cast<std::size_t>(k)] = sqlite3_column_double(im.stmt, 5 + k);
            for (int k = 0; k < 6; ++k)
                e.orientation[static_cast<std::size_t>(k)] = sqlite3_column_double(im.stmt, 8 + k);
            info.images.push_back(std::move(e));
        }
        sqlite3_reset(im.stmt);
        sqlite3_clear_bindings(im.stmt);

        dicom::sortSeriesImages(info);
        for (auto& part : dicom::splitByPlane(std::move(info)))
            out.push_back(std::move(part));
    }
    return out;
}

bool StudyDatabase::markViewed(const std::string& studyUid, const std::string& timeText)
{
    if (!handle_)
        return false;
    Statement s;
    if (sqlite3_prepare_v2(handle_,
                           "UPDATE studies SET viewed_at = coalesce(nullif(?2, ''), CURRENT_TIMESTAMP)"
                           " WHERE study_uid = ?1",
                           -1, &s.stmt, nullptr) != SQLITE_OK)
        return false;
    bindText(s.stmt, 1, studyUid);
    bindText(s.stmt, 2, timeText);
    if (sqlite3_step(s.stmt) != SQLITE_DONE) {
        setErrorFromHandle();
        return false;
    }
    return sqlite3_changes(handle_) > 0;
}

bool StudyDatabase::recordRisPriority(const std::string& studyUid, const std::string& priority,
                                      const std::string& care, const std::string& requestedAt)
{
    if (!handle_ || studyUid.empty())
        return false;
    Statement s;
    if (sqlite3_prepare_v2(handle_,
                           "INSERT INTO exam_priority (study_uid, ris_priority, ris_care, ris_request_at)"
                           " VALUES (?1, ?2, ?3, ?4) ON CONFLICT(study_uid) DO UPDATE SET"
                           " ris_priority = COALESCE(NULLIF(excluded.ris_priority, ''), ris_priority),"
                           " ris_care = COALESCE(NULLIF(excluded.ris_care, ''), ris_care),"
                           " ris_request_at = COALESCE(NULLIF(excluded.ris_request_at, ''), ris_request_at),"
                           " updated_at = CURRENT_TIMESTAMP",
                           -1, &s.stmt, nullptr) != SQLITE_OK) {
        setErrorFromHandle();
        return false;
    }
    bindText(s.stmt, 1, studyUid);
    bindText(s.stmt, 2, priority);
    bindText(s.stmt, 3, care);
    bindText(s.stmt, 4, requestedAt);
    if (sqlite3_step(s.stmt) != SQLITE_DONE) {
        setErrorFromHandle();
        return false;
    }
    return true;
}

std::vector<std::filesystem::path> StudyDatabase::imagePaths(const std::string& studyUid)
{
    std::vector<std::filesystem::path> paths;
    if (!handle_)
        return paths;
    Statement s;
    if (sqlite3_prepare_v2(handle_,
                           "SELECT i.path FROM images i JOIN series se ON se.series_uid = i.series_uid"
                           " WHERE se.study_uid = ?1",
                           -1, &s.stmt, nullptr) != SQLITE_OK)
        return paths;
    bindText(s.stmt, 1, studyUid);
    while (sqlite3_step(s.stmt) == SQLITE_ROW)
        paths.push_back(pathFromText(columnText(s.stmt, 0)));
    return paths;
}

std::filesystem::path StudyDatabase::firstImagePath(const std::string& studyUid)
{
    if (!handle_)
        return {};
    Statement s;
    if (sqlite3_prepare_v2(handle_,
                           "SELECT i.path FROM images i JOIN series se ON se.series_uid = i.series_uid"
                           " WHERE se.study_uid = ?1 LIMIT 1",
                           -1, &s.stmt, nullptr) != SQLITE_OK)
        return {};
    bindText(s.stmt, 1, studyUid);
    if (sqlite3_step(s.stmt) == SQLITE_ROW)
        return pathFromText(columnText(s.stmt, 0));
    return {};
}

std::vector<std::string> StudyDatabase::studiesByAge()
{
    std::vector<std::string> uids;
    if (!handle_)
        return uids;
    Statement s;
    if (sqlite3_prepare_v2(handle_,
                           "SELECT study_uid FROM studies"
                           " ORDER BY viewed_at IS NOT NULL, coalesce(viewed_at, added_at), added_at",
                           -1, &s.stmt, nullptr) != SQLITE_OK)
        return uids;
    while (sqlite3_step(s.stmt) == SQLITE_ROW)
        uids.push_back(columnText(s.stmt, 0));
    return uids;
}

bool StudyDatabase::hasStudy(const std::string& studyUid)
{
    if (!handle_)
        return false;
    Statement s;
    if (sqlite3_prepare_v2(handle_, "SELECT 1 FROM studies WHERE study_uid = ?1", -1, &s.stmt, nullptr) !=
        SQLITE_OK)
        return false;
    bindText(s.stmt, 1, studyUid);
    return sqlite3_step(s.stmt) == SQLITE_ROW;
}

std::vector<std::filesystem::path> StudyDatabase::deleteStudyRows(const std::string& studyUid)
{
    if (!handle_)
        return {};
    return retryWhileBusy(busyRetryMs_, [&](int& code) { return deleteStudyRowsOnce(studyUid, code); });
}

std::vector<std::filesystem::path> StudyDatabase::deleteStudyRowsOnce(const std::string& studyUid, int& code)
{
    // Reading the paths and deleting the rows in one transaction: an image
    // stored in between would otherwise lose its row and keep its file.
    if (!exec("BEGIN IMMEDIATE")) {
        code = sqlite3_extended_errcode(handle_);
        return {};
    }
    auto paths = imagePaths(studyUid);
    Statement s;
    bool ok = sqlite3_prepare_v2(handle_, "DELETE FROM studies WHERE study_uid = ?1", -1, &s.stmt, nullptr) ==
              SQLITE_OK;
    if (ok) {
        bindText(s.stmt, 1, studyUid);
        ok = sqlite3_step(s.stmt) == SQLITE_DONE;
    }
    if (ok && !exec("COMMIT"))
        ok = false;
    if (!ok) {
        code = sqlite3_extended_errcode(handle_);
        const std::string why =
            sqlite3_errmsg(handle_) && *sqlite3_errmsg(handle_) ? sqlite3_errmsg(handle_) : "erro de SQL";
        const std::string kept = lastError_;
        sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
        lastError_ = code == SQLITE_OK ? kept : why;
        return {};
    }
    return paths;
}

bool StudyDatabase::removeStudy(const std::string& studyUid, std::vector<std::filesystem::path>* paths)
{
    if (paths)
        paths->clear();
    if (!handle_ || studyUid.empty())
        return false;
    std::vector<std::filesystem::path> found;
    const bool ok =
        retryWhileBusy(busyRetryMs_, [&](int& code) { return removeStudyOnce(studyUid, found, code); });
    if (!ok)
        return false;
    if (hasStudy(studyUid) || !imagePaths(studyUid).empty()) {
        lastError_ = "o exame continua no banco";
        return false;
    }
    if (paths)
        *paths = std::move(found);
    return true;
}

bool StudyDatabase::removeStudyOnce(const std::string& studyUid, std::vector<std::filesystem::path>& paths,
                                    int& code)
{
    if (!exec("BEGIN IMMEDIATE")) {
        code = sqlite3_extended_errcode(handle_);
        return false;
    }
    const auto fail = [&] {
        code = sqlite3_extended_errcode(handle_);
        setErrorFromHandle();
        rollbackKeepingError();
        return false;
    };
    paths = imagePaths(studyUid);

    Statement del;
    if (sqlite3_prepare_v2(handle_, "DELETE FROM studies WHERE study_uid = ?1", -1, &del.stmt, nullptr) !=
        SQLITE_OK)
        return fail();
    bindText(del.stmt, 1, studyUid);
    if (sqlite3_step(del.stmt) != SQLITE_DONE)
        return fail();
    const bool removed = sqlite3_changes(handle_) > 0;

    const auto runOptional = [&](const char* sql) {
        Statement s;
        if (sqlite3_prepare_v2(handle_, sql, -1, &s.stmt, nullptr) != SQLITE_OK)
            return true; // that table is missing: nothing to clear
        bindText(s.stmt, 1, studyUid);
        return sqlite3_step(s.stmt) == SQLITE_DONE;
    };
    if (!runOptional("DELETE FROM critical_findings WHERE study_uid = ?1"))
        return fail();
    if (removed &&
        !runOptional(
            "UPDATE critical_comm SET study_removed_at = datetime('now','localtime') WHERE study_uid = ?1"))
        return fail();
    if (!runOptional("DELETE FROM exam_priority WHERE study_uid = ?1"))
        return fail();
    if (!exec("COMMIT")) {
        code = sqlite3_extended_errcode(handle_);
        const std::string commitError = lastError_;
        rollbackKeepingError();
        lastError_ = commitError;
        return false;
    }
    return true;
}

std::string studyCacheKey(const StudyRow& row)
{
    return row.studyUid + "|" + std::to_string(row.seriesCount) + "|" + std::to_string(row.imageCount);
}

std::string displayPersonName(const std::string& value)
{
    std::vector<std::string> kept;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = value.find('\\', start);
        const std::string name = qd::dicom::personNameText(std::string_view(value).substr(
            start, end == std::string::npos ? std::string::npos : end - start));
        if (!name.empty() && std::find(kept.begin(), kept.end(), name) == kept.end())
            kept.push_back(name);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    std::string joined;
    for (const auto& k : kept)
        joined += (joined.empty() ? "" : "; ") + k;
    return joined;
}

std::vector<std::string> statisticsTagKeys()
{
    std::vector<std::string> keys = examDurationKeys();
    for (const char* k :
         {"ImageType", "ReferringPhysicianName", "PerformingPhysicianName", "OperatorsName",
          "InstitutionName", "StationName", "Manufacturer", "ManufacturerModelName", "BodyPartExamined",
          "PatientAge", "PatientSex", "PatientBirthDate", "MagneticFieldStrength", "StudyDescription"}) {
        if (std::find(keys.begin(), keys.end(), k) == keys.end())
            keys.emplace_back(k);
    }
    return keys;
}

int bindText(sqlite3_stmt* statement, int index, const std::string& text)
{
    // A zero-length blob pointer would bind NULL; "" keeps it an empty text.
    return sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT);
}

std::string pathText(const std::filesystem::path& path)
{
    return path.native();
}

std::filesystem::path pathFromText(const std::string& text)
{
    return std::filesystem::path(text);
}

} // namespace qd::db
