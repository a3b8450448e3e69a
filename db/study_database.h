// The local study index: one SQLite file ("estudos.sqlite") in the data folder,
// opened per user of it (panel, jobs) through a StudyDatabase object.
#pragma once

#include <filesystem>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace qd::db {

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

    // Rewrites the stored image paths below oldFolder so they lie below
    // newFolder. Only whole folder components match ("/a/Qendra" does not
    // match "/a/Qendra2/x"). A path whose rewritten form is already stored
    // for the same series is left as it was, never replaced: nothing is
    // deleted; lastError() then tells how many stayed. Returns the rows
    // changed, or -1 (closed connection or failed statement).
    int rebasePaths(const std::filesystem::path& oldFolder, const std::filesystem::path& newFolder);

    const std::string& lastError() const { return lastError_; }
    sqlite3* handle() const { return handle_; }

private:
    void setErrorFromHandle(const char* prefix = "");
    sqlite3* handle_ = nullptr;
    std::string lastError_;
};

// Binds the bytes of text as a TEXT parameter (empty text, never NULL).
int bindText(sqlite3_stmt* statement, int index, const std::string& text);
// The native UTF-8 text of a path, as stored in images.path.
std::string pathText(const std::filesystem::path& path);
std::filesystem::path pathFromText(const std::string& text);

} // namespace qd::db
