// Storing, listing, reading back and removing studies in the study index,
// on a real SQLite file; also the busy-writer retry.
#include "db/study_database.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using qd::db::StudyDatabase;
using qd::dicom::ImageEntry;
using qd::dicom::SeriesInfo;

SeriesInfo series(const std::string& study, const std::string& uid, const std::string& modality, int images,
                  int frames = 1)
{
    SeriesInfo s;
    s.studyUid = study;
    s.seriesUid = uid;
    s.patientName = "SOUZA^ANA";
    s.patientId = "ID-" + study;
    s.studyDate = "20240101";
    s.studyTime = "080000";
    s.studyDescription = "TORAX";
    s.accessionNumber = "AC1";
    s.modality = modality;
    s.rows = 16;
    s.columns = 16;
    for (int k = 0; k < images; ++k) {
        ImageEntry e;
        e.path = "/dados/" + uid + "/" + std::to_string(k) + ".dcm";
        e.sopInstanceUid = uid + "." + std::to_string(k + 1);
        e.instanceNumber = k + 1;
        e.frames = frames;
        e.hasPosition = true;
        e.position = {0, 0, 2.0 * k};
        s.images.push_back(e);
    }
    return s;
}

std::string scalar(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* s = nullptr;
    std::string out = "<erro>";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        out = t ? t : "<null>";
    }
    sqlite3_finalize(s);
    return out;
}

class StudyIndex : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = std::filesystem::path(dir.path().toStdString()) / "estudos.sqlite";
        ASSERT_TRUE(db.open(file)) << db.lastError();
    }
    QTemporaryDir dir;
    std::filesystem::path file;
    StudyDatabase db;
};

TEST_F(StudyIndex, ListsStudiesWithCountsModalitiesAndOrder)
{
    auto older = series("1.1", "1.1.1", "CT", 2, 10);
    auto sr = series("1.1", "1.1.2", "SR", 1);
    auto newer = series("1.2", "1.2.1", "MR", 1);
    newer.studyDate = "20240301";
    newer.patientName = "LIMA^CT";
    auto empty = series("1.3", "1.3.1", "US", 0);
    empty.studyDate = "";
    ASSERT_EQ(db.addSeries({older, sr, newer, empty}), 4) << db.lastError();

    const auto rows = db.listStudies("");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].studyUid, "1.2"); // newest date first, undated last
    EXPECT_EQ(rows[1].studyUid, "1.1");
    EXPECT_EQ(rows[2].studyUid, "1.3");
    EXPECT_TRUE(rows[1].modalities == "CT\\SR" || rows[1].modalities == "SR\\CT") << rows[1].modalities;
    EXPECT_EQ(rows[1].seriesCount, 2);
    EXPECT_EQ(rows[1].imageCount, 21); // frames, not files
    EXPECT_EQ(rows[2].imageCount, 0);
    EXPECT_FALSE(rows[1].addedAt.empty());
    EXPECT_TRUE(rows[1].viewedAt.empty());

    // "ct" finds the CT series (any case) and the name containing CT.
    std::vector<std::string> found;
    for (const auto& r : db.listStudies("ct"))
        found.push_back(r.studyUid);
    EXPECT_EQ(found, (std::vector<std::string>{"1.2", "1.1"}));
}

// The list as the per-study sub-selects read it, row for row, to hold the
// grouped read of the whole list to the same result.
std::vector<std::vector<std::string>> listByCorrelatedSelects(sqlite3* db)
{
    const char* sql =
        "SELECT st.study_uid, st.patient_name, st.patient_id, st.birth_date, st.sex, st.study_date,"
        " st.study_time, st.description, st.accession,"
        " replace((SELECT group_concat(DISTINCT modality) FROM series WHERE study_uid = st.study_uid), ',', "
        "'\\'),"
        " (SELECT count(*) FROM series WHERE study_uid = st.study_uid),"
        " (SELECT coalesce(sum(i.frames), 0) FROM images i JOIN series se ON se.series_uid = i.series_uid"
        "  WHERE se.study_uid = st.study_uid),"
        " coalesce(st.added_at, ''), coalesce(st.viewed_at, '')"
        " FROM studies st ORDER BY st.study_date DESC, st.study_time DESC, st.patient_name";
    std::vector<std::vector<std::string>> rows;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
        return rows;
    while (sqlite3_step(s) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int c = 0; c < 14; ++c) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
            row.push_back(t ? t : "");
        }
        rows.push_back(row);
    }
    sqlite3_finalize(s);
    return rows;
}

std::vector<std::vector<std::string>> asTexts(const std::vector<qd::db::StudyRow>& rows)
{
    std::vector<std::vector<std::string>> out;
    for (const auto& r : rows)
        out.push_back({r.studyUid, r.patientName, r.patientId, r.birthDate, r.sex, r.studyDate, r.studyTime,
                       r.description, r.accession, r.modalities, std::to_string(r.seriesCount),
                       std::to_string(r.imageCount), r.addedAt, r.viewedAt});
    return out;
}

TEST_F(StudyIndex, WholeListMatchesThePerStudyCountsRowForRow)
{
    // Ties on date, time and name; repeated, missing and lower-case
    // modalities; studies without series, series without images, images
    // without a frame count, multi-frame images, and studies added in an
    // order unlike the list's.
    std::vector<SeriesInfo> all;
    for (int i = 0; i < 40; ++i) {
        const std::string study = "2." + std::to_string((i * 7) % 40);
        auto s = series(study, study + ".1", i % 3 ? "CT" : "mr", i % 4, 1 + i % 3);
        s.studyDate = i % 5 ? "202401" + std::to_string(10 + i % 3) : "";
        s.studyTime = i % 2 ? "080000" : "";
        s.patientName = i % 6 ? "SOUZA^ANA" : "LIMA^JOSE";
        all.push_back(s);
        auto second = series(study, study + ".2", i % 2 ? "SR" : "CT", i % 3);
        if (i % 4 == 0)
            second.modality.clear();
        all.push_back(second);
        if (i % 5 == 1)
            all.push_back(series(study, study + ".3", "CT", 2, 10));
    }
    ASSERT_GT(db.addSeries(all), 0) << db.lastError();
    ASSERT_TRUE(db.exec("INSERT INTO studies (study_uid, patient_name) VALUES ('3.1', 'SEM^SERIES')"));
    ASSERT_TRUE(db.exec("UPDATE images SET frames = NULL WHERE series_uid = '2.3.1'"));
    ASSERT_TRUE(db.exec("UPDATE studies SET viewed_at = '2024-02-01 10:00:00' WHERE study_uid = '2.5'"));

    const auto expected = listByCorrelatedSelects(db.handle());
    ASSERT_EQ(expected.size(), 41u);
    EXPECT_EQ(asTexts(db.listStudies("")), expected);
}

TEST_F(StudyIndex, SearchTextWithQuotesAndSqlWordsIsJustText)
{
    ASSERT_EQ(db.addSeries({series("1.1", "1.1.1", "CT", 1)}), 1);
    for (const char* text : {"'; DROP TABLE studies; --", "x' OR '1'='1", "\") OR 1=1 --", "TORAX' --"})
        EXPECT_TRUE(db.listStudies(text).empty()) << text;
    EXPECT_EQ(db.listStudies("").size(), 1u);
    EXPECT_EQ(scalar(db.handle(), "SELECT count(*) FROM studies"), "1");
}

TEST_F(StudyIndex, ReimportCountsNothingNewAndKeepsStoredIdentity)
{
    auto s = series("1.1", "1.1.1", "CT", 3);
    ASSERT_EQ(db.addSeries({s}), 3);
    ASSERT_TRUE(db.markViewed("1.1", "2024-02-02 10:00:00"));
    const std::string added = scalar(db.handle(), "SELECT added_at FROM studies");

    auto blank = s;
    blank.patientName.clear();
    blank.patientId.clear();
    blank.studyDescription.clear();
    EXPECT_EQ(db.addSeries({blank}), 0) << db.lastError();
    const auto row = db.listStudies("").at(0);
    EXPECT_EQ(row.patientName, "SOUZA^ANA"); // an empty name never wipes the stored one
    EXPECT_EQ(row.patientId, "ID-1.1");
    EXPECT_EQ(row.description, ""); // the description follows the latest import
    EXPECT_EQ(row.viewedAt, "2024-02-02 10:00:00");
    EXPECT_EQ(row.addedAt, added);

    auto renamed = s;
    renamed.patientName = "SOUZA^ANA^MARIA";
    EXPECT_EQ(db.addSeries({renamed}), 0);
    EXPECT_EQ(db.listStudies("").at(0).patientName, "SOUZA^ANA^MARIA");
}

TEST_F(StudyIndex, SeriesWithoutUidsAreSkippedOthersStored)
{
    auto noSeries = series("1.1", "", "CT", 2);
    auto noStudy = series("", "9.9", "CT", 2);
    EXPECT_EQ(db.addSeries({noSeries, noStudy, series("1.2", "1.2.1", "CT", 1)}), 1);
    EXPECT_EQ(db.listStudies("").size(), 1u);
}

TEST_F(StudyIndex, SeriesReadBackSplitByPlane)
{
    auto s = series("1.1", "1.1.1", "MR", 4);
    s.seriesNumber = 3;
    s.windowCenter = 40;
    s.windowWidth = 400;
    s.rowSpacing = 0.7;
    s.images[2].orientation = {0, 1, 0, 0, 0, -1}; // sagittal
    s.images[3].orientation = {0, 1, 0, 0, 0, -1};
    s.images[3].position = {10, 0, 0};
    ASSERT_EQ(db.addSeries({s}), 4);
    const auto back = db.seriesOf("1.1");
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].seriesUid, "1.1.1.o1");
    EXPECT_EQ(back[1].seriesUid, "1.1.1.o2");
    EXPECT_EQ(back[0].images.size() + back[1].images.size(), 4u);
    EXPECT_EQ(back[0].patientName, "SOUZA^ANA");
    EXPECT_EQ(back[0].studyUid, "1.1");
    EXPECT_DOUBLE_EQ(back[0].windowWidth, 400);
    EXPECT_DOUBLE_EQ(back[0].rowSpacing, 0.7);
    EXPECT_TRUE(db.seriesOf("nada").empty());
    EXPECT_EQ(db.imagePaths("1.1").size(), 4u);
    EXPECT_FALSE(db.firstImagePath("1.1").empty());
    EXPECT_TRUE(db.firstImagePath("nada").empty());
}

TEST_F(StudyIndex, ViewedMarksAndAgeOrder)
{
    ASSERT_EQ(db.addSeries({series("1.1", "1.1.1", "CT", 1), series("1.2", "1.2.1", "CT", 1),
                            series("1.3", "1.3.1", "CT", 1)}),
              3);
    EXPECT_FALSE(db.markViewed("1.9", "")); // not stored yet
    EXPECT_TRUE(db.markViewed("1.2", ""));
    EXPECT_EQ(scalar(db.handle(), "SELECT viewed_at = datetime('now') OR"
                                  " abs(strftime('%s', viewed_at) - strftime('%s','now')) < 5"
                                  " FROM studies WHERE study_uid = '1.2'"),
              "1");
    EXPECT_TRUE(db.markViewed("1.1", "2000-01-01 00:00:00"));
    const auto age = db.studiesByAge();
    EXPECT_EQ(age, (std::vector<std::string>{"1.3", "1.1", "1.2"}));
}

TEST_F(StudyIndex, RemoveStudyKeepsCommunicationsAndReimportRevivesThem)
{
    ASSERT_EQ(db.addSeries({series("1.1", "1.1.1", "CT", 2)}), 2);
    ASSERT_TRUE(db.exec("INSERT INTO critical_comm (study_uid, contact) VALUES ('1.1', 'Dra. X');"
                        "INSERT INTO critical_findings (study_uid, auto_level) VALUES ('1.1', 2)"));
    std::vector<std::filesystem::path> paths;
    ASSERT_TRUE(db.removeStudy("1.1", &paths)) << db.lastError();
    EXPECT_EQ(paths.size(), 2u);
    EXPECT_FALSE(db.hasStudy("1.1"));
    EXPECT_EQ(scalar(db.handle(), "SELECT count(*) FROM images"), "0");
    EXPECT_EQ(scalar(db.handle(), "SELECT count(*) FROM critical_findings"), "0");
    EXPECT_NE(scalar(db.handle(), "SELECT study_removed_at FROM critical_comm"), "<null>");
    ASSERT_EQ(db.addSeries({series("1.1", "1.1.1", "CT", 2)}), 2);
    EXPECT_EQ(scalar(db.handle(), "SELECT study_removed_at FROM critical_comm"), "<null>");

    EXPECT_TRUE(db.removeStudy("7.7")); // unknown: commits, no paths
    const std::string before = db.lastError();
    EXPECT_FALSE(db.removeStudy(""));
    EXPECT_EQ(db.lastError(), before);
}

// A second connection holds the write lock on another thread.
class WriteLock
{
public:
    WriteLock(const std::filesystem::path& file, int holdMs)
    {
        thread_ = std::thread([this, file, holdMs] {
            StudyDatabase other;
            other.open(file);
            held_ = other.exec("BEGIN IMMEDIATE");
            ready_ = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
            other.exec("COMMIT");
        });
        while (!ready_)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~WriteLock() { thread_.join(); }
    bool held() const { return held_; }

private:
    std::thread thread_;
    std::atomic<bool> ready_{false};
    std::atomic<bool> held_{false};
};

// SQLite's wait is shortened from its 3 s; the lock is held longer than it.
TEST_F(StudyIndex, LockedDatabaseFailsAfterBusyTimeoutWithoutRetry)
{
    ASSERT_EQ(db.addSeries({series("1.1", "1.1.1", "CT", 1)}), 1);
    db.setBusyRetryMs(0);
    db.setBusyTimeoutMs(300);
    WriteLock lock(file, 900);
    ASSERT_TRUE(lock.held());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(db.deleteStudyRows("1.1").empty());
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(290));
    EXPECT_NE(db.lastError().find("locked"), std::string::npos) << db.lastError();
    EXPECT_EQ(db.listStudies("").size(), 1u); // still listed (WAL readers go on)
}

TEST_F(StudyIndex, BusyWriterRetriesUntilTheLockIsFreed)
{
    db.setBusyRetryMs(15000);
    db.setBusyTimeoutMs(300);
    WriteLock lock(file, 900); // longer than SQLite's own wait
    ASSERT_TRUE(lock.held());
    EXPECT_EQ(db.addSeries({series("1.1", "1.1.1", "CT", 2)}), 2) << db.lastError();
    EXPECT_EQ(db.deleteStudyRows("1.1").size(), 2u);
}

TEST_F(StudyIndex, ClosedConnectionGivesEmptyResults)
{
    StudyDatabase closed;
    EXPECT_EQ(closed.addSeries({series("1.1", "1.1.1", "CT", 1)}), -1);
    EXPECT_TRUE(closed.listStudies("").empty());
    EXPECT_FALSE(closed.removeStudy("1.1"));
    EXPECT_EQ(closed.rebasePaths("/a", "/b"), -1);
    EXPECT_TRUE(closed.lastError().empty());
}

TEST(StudyIndexHelpers, PersonNamesAndKeys)
{
    const std::pair<const char*, const char*> cases[] = {
        {"A^B^^^", "A B"}, {"A^B=C^D", "A B"},       {"A^B\\A^B", "A B"},
        {"^^", ""},        {"A^B\\C^D", "A B; C D"}, {"  SILVA ^ JOAO ", "SILVA JOAO"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(qd::db::displayPersonName(in), out) << in;
    const auto keys = qd::db::statisticsTagKeys();
    ASSERT_EQ(keys.size(), 30u);
    EXPECT_EQ(keys.front(), "AcquisitionDateTime");
    EXPECT_EQ(keys[17], "ReferringPhysicianName");
    EXPECT_EQ(keys.back(), "StudyDescription");
    qd::db::StudyRow row;
    row.studyUid = "1.2";
    row.seriesCount = 3;
    row.imageCount = 120;
    EXPECT_EQ(qd::db::studyCacheKey(row), "1.2|3|120");
}

} // namespace
