// Connection, schema and upgrade of the study database file.
#include "db/study_database.h"

#include <sqlite3.h>

#include <system_error>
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
}

bool StudyDatabase::exec(const std::string& sql)
{
    if (!handle_)
        return false;
    char* err = nullptr;
    if (sqlite3_exec(handle_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        lastError_ = (err && *err) ? std::string(err) : std::string("erro de SQL");
        sqlite3_free(err);
        return false;
    }
    return true;
}

bool StudyDatabase::open(const std::filesystem::path& file)
{
    close();
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(pathText(file).c_str(), &db) != SQLITE_OK) {
        lastError_ = db ? messageOf(db) : std::string("sem memória");
        if (db)
            sqlite3_close_v2(db);
        return false;
    }
    handle_ = db;
    sqlite3_busy_timeout(handle_, 3000);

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
