// The study database file: schema set-up, upgrade of older files and the
// rewrite of image paths after the data folder moved.
#include "db/study_database.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using qd::db::StudyDatabase;

std::vector<std::string> column(sqlite3* db, const std::string& sql)
{
    std::vector<std::string> out;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
        return out;
    while (sqlite3_step(s) == SQLITE_ROW) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        out.emplace_back(t ? t : "");
    }
    sqlite3_finalize(s);
    return out;
}

std::string dbPath(const QTemporaryDir& dir, const char* rel)
{
    return (dir.path() + QLatin1Char('/') + QLatin1String(rel)).toStdString();
}

TEST(StudyDatabase, OpenCreatesFolderTablesAndWal)
{
    QTemporaryDir dir;
    StudyDatabase db;
    ASSERT_TRUE(db.open(dbPath(dir, "nova/pasta/estudos.sqlite"))) << db.lastError();
    const auto tables =
        column(db.handle(), "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE "
                            "'sqlite_%' ORDER BY name");
    EXPECT_EQ(tables, (std::vector<std::string>{"critical_comm", "critical_findings", "exam_priority",
                                                "images", "series", "studies"}));
    const auto indices =
        column(db.handle(), "SELECT name FROM sqlite_master WHERE type='index' AND name NOT LIKE "
                            "'sqlite_%' ORDER BY name");
    EXPECT_EQ(indices,
              (std::vector<std::string>{"critical_comm_study", "series_by_study", "studies_by_date"}));
    const auto cols = column(db.handle(), "SELECT name FROM pragma_table_info('studies')");
    ASSERT_EQ(cols.size(), 11u);
    EXPECT_EQ(cols.back(), "viewed_at");
    EXPECT_EQ(column(db.handle(), "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    EXPECT_EQ(column(db.handle(), "PRAGMA foreign_keys"), std::vector<std::string>{"1"});
}

// A patient's studies: exactly the given IDs (an ID that only contains one,
// a name or a description that does are other patients), with the rows and
// the order the list gives them.
TEST(StudyDatabase, StudiesOfPatientMatchTheIdExactlyAsTheListShowsThem)
{
    QTemporaryDir dir;
    StudyDatabase db;
    ASSERT_TRUE(db.open(dbPath(dir, "estudos.sqlite"))) << db.lastError();
    const auto study = [](const char* uid, const char* patientId, const char* date, const char* name) {
        qd::dicom::SeriesInfo s;
        s.studyUid = uid;
        s.seriesUid = std::string(uid) + ".1";
        s.patientId = patientId;
        s.patientName = name;
        s.studyDate = date;
        s.modality = "CT";
        qd::dicom::ImageEntry image;
        image.path = std::string("/x/") + uid + ".dcm";
        image.sopInstanceUid = std::string(uid) + ".1.1";
        s.images.push_back(image);
        return s;
    };
    ASSERT_GT(db.addSeries({study("1.1", "123", "20240101", "A"), study("1.2", "1234", "20240201", "B"),
                            study("1.3", "123 ", "20240301", "C"), study("1.4", "9", "20240401", "123"),
                            study("1.5", "123", "20220101", "A")}),
              0);
    const auto uids = [](const std::vector<qd::db::StudyRow>& rows) {
        std::vector<std::string> out;
        for (const auto& r : rows)
            out.push_back(r.studyUid);
        return out;
    };
    EXPECT_EQ(uids(db.studiesOfPatient({"123"})), (std::vector<std::string>{"1.1", "1.5"}));
    EXPECT_EQ(uids(db.studiesOfPatient({"123 ", "123"})), (std::vector<std::string>{"1.3", "1.1", "1.5"}));
    EXPECT_TRUE(db.studiesOfPatient({}).empty());
    // The same fields as the list's rows.
    const auto list = db.listStudies("123");
    const auto mine = db.studiesOfPatient({"123"});
    for (const auto& row : mine) {
        const auto same =
            std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.studyUid == row.studyUid; });
        ASSERT_NE(same, list.end());
        EXPECT_EQ(same->modalities, row.modalities);
        EXPECT_EQ(same->seriesCount, row.seriesCount);
        EXPECT_EQ(same->imageCount, row.imageCount);
        EXPECT_EQ(same->patientName, row.patientName);
    }
}

TEST(StudyDatabase, OlderFileGainsMissingColumns)
{
    QTemporaryDir dir;
    const std::string file = dbPath(dir, "estudos.sqlite");
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
        sqlite3_exec(
            raw,
            "CREATE TABLE studies (study_uid TEXT PRIMARY KEY, patient_name TEXT, patient_id TEXT,"
            " birth_date TEXT, sex TEXT, study_date TEXT, study_time TEXT, description TEXT,"
            " accession TEXT, added_at TEXT DEFAULT CURRENT_TIMESTAMP);"
            "INSERT INTO studies (study_uid) VALUES ('1.2');"
            "CREATE TABLE critical_comm (id INTEGER PRIMARY KEY AUTOINCREMENT, study_uid TEXT NOT NULL,"
            " contact TEXT, role TEXT, channel TEXT, comm_at TEXT, note TEXT, created_at TEXT);",
            nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
    StudyDatabase db;
    ASSERT_TRUE(db.open(file)) << db.lastError();
    EXPECT_EQ(column(db.handle(), "SELECT ifnull(viewed_at, 'nulo') FROM studies"),
              std::vector<std::string>{"nulo"});
    const auto comm = column(db.handle(), "SELECT name FROM pragma_table_info('critical_comm')");
    ASSERT_EQ(comm.size(), 13u);
    EXPECT_EQ(
        (std::vector<std::string>(comm.begin() + 8, comm.end())),
        (std::vector<std::string>{"study_date", "modality", "description", "accession", "study_removed_at"}));
}

TEST(StudyDatabase, UnopenableFileFailsAndClosedOperationsRefuse)
{
    QTemporaryDir dir;
    StudyDatabase db;
    // A folder where the file should be.
    EXPECT_FALSE(db.open(dir.path().toStdString()));
    EXPECT_FALSE(db.lastError().empty());
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(db.rebasePaths("/a", "/b"), -1);
}

class RebasePaths : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.open(dbPath(dir, "estudos.sqlite"))) << db.lastError();
        ASSERT_TRUE(db.exec("INSERT INTO studies (study_uid) VALUES ('st');"
                            "INSERT INTO series (series_uid, study_uid) VALUES ('s1', 'st');"));
    }
    void addImage(const std::string& path)
    {
        ASSERT_TRUE(db.exec("INSERT INTO images (series_uid, path) VALUES ('s1', '" + path + "')"))
            << db.lastError();
    }
    std::vector<std::string> paths() { return column(db.handle(), "SELECT path FROM images ORDER BY path"); }

    QTemporaryDir dir;
    StudyDatabase db;
};

TEST_F(RebasePaths, RewritesOnlyWholeFolderPrefixes)
{
    // Rows that a LIKE pattern or a bare text prefix would wrongly catch.
    addImage("/home/u/Qendra/a/1.dcm");
    addImage("/home/u/Qendra/b/ção/2.dcm");
    addImage("/home/u/Qendra2/3.dcm");
    addImage("/home/u/QendraX/4.dcm");
    addImage("/outro/home/u/Qendra/5.dcm");
    EXPECT_EQ(db.rebasePaths("/home/u/Qendra", "/home/u/Orvane Pro"), 2);
    EXPECT_EQ(paths(), (std::vector<std::string>{"/home/u/Orvane Pro/a/1.dcm",
                                                 "/home/u/Orvane Pro/b/ção/2.dcm", "/home/u/Qendra2/3.dcm",
                                                 "/home/u/QendraX/4.dcm", "/outro/home/u/Qendra/5.dcm"}));
}

TEST_F(RebasePaths, WildcardCharactersInTheFolderAreLiteral)
{
    addImage("/d/Q_e%/1.dcm");
    addImage("/d/Qxeyz/2.dcm");
    EXPECT_EQ(db.rebasePaths("/d/Q_e%/", "/n"), 1);
    EXPECT_EQ(paths(), (std::vector<std::string>{"/d/Qxeyz/2.dcm", "/n/1.dcm"}));
}

TEST_F(RebasePaths, CollisionKeepsBothRowsAndSaysSo)
{
    addImage("/velha/1.dcm");
    addImage("/nova/1.dcm");
    addImage("/velha/2.dcm");
    EXPECT_EQ(db.rebasePaths("/velha", "/nova"), 1);
    EXPECT_EQ(paths(), (std::vector<std::string>{"/nova/1.dcm", "/nova/2.dcm", "/velha/1.dcm"}));
    EXPECT_NE(db.lastError().find('1'), std::string::npos);
}

} // namespace
