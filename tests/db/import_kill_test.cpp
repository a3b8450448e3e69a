// An import killed with SIGKILL in the middle: the index stays sound, every
// indexed file is whole, and importing again finishes the job. The test
// program runs itself as the importing child.
#include "db/import/import_job.h"
#include "db/study_database.h"
#include "dicom/scan/file_scan.h"
#include "tests/support/dicom_fixture.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <map>

namespace {

namespace fs = std::filesystem;

constexpr int kStudies = 30;
constexpr int kImages = 40;

qd::db::ImportResult importFolder(const fs::path& data, const fs::path& folder)
{
    qd::db::ImportJobInput in;
    in.dataDir = data;
    in.scan = [folder](const qd::db::ScanProgress&, qd::dicom::ScanReport&) {
        return qd::dicom::scanFolder(folder, {}, 0);
    };
    return qd::db::runImportJob(in);
}

std::vector<fs::path> studyFolders(const fs::path& src)
{
    std::vector<fs::path> out;
    for (int k = 0; k < kStudies; ++k)
        out.push_back(src / ("estudo" + std::to_string(k)));
    return out;
}

// The child: imports one study folder after another until killed.
TEST(ImportKillChild, Run)
{
    const QByteArray src = qgetenv("QD_TEST_IMPORT_SRC");
    if (src.isEmpty())
        GTEST_SKIP() << "runs only as the child of ImportKill";
    const fs::path data = qgetenv("QD_DATA_DIR").toStdString();
    for (const auto& folder : studyFolders(src.toStdString()))
        importFolder(data, folder);
}

std::vector<std::pair<std::string, std::string>> indexedImages(sqlite3* db)
{
    std::vector<std::pair<std::string, std::string>> out;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT sop_uid, path FROM images", -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
        out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                         reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
    sqlite3_finalize(s);
    return out;
}

std::string integrity(sqlite3* db)
{
    sqlite3_stmt* s = nullptr;
    std::string out;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
        out += reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    return out;
}

TEST(ImportKill, KilledMidImportLeavesASoundIndexAndASecondImportFinishes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path base = dir.path().toStdString();
    const fs::path src = base / "origem";
    const fs::path data = base / "dados";
    std::map<std::string, QByteArray> sourceBySop;
    for (int k = 0; k < kStudies; ++k) {
        qd::dbtest::FixtureSeries s;
        s.studyUid = "1.2.826.0.1." + std::to_string(k + 1);
        s.seriesUid = s.studyUid + ".1";
        s.images = kImages;
        s.size = 96;
        const auto files = qd::dbtest::writeSeries(studyFolders(src)[static_cast<std::size_t>(k)], s);
        for (std::size_t i = 0; i < files.size(); ++i)
            sourceBySop[s.studyUid + ".9.1." + std::to_string(i + 1)] = qd::dbtest::fileBytes(files[i]);
    }

    QProcess child;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QD_TEST_IMPORT_SRC"), QString::fromStdString(src.native()));
    env.insert(QStringLiteral("QD_DATA_DIR"), QString::fromStdString(data.native()));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=ImportKillChild.Run")});
    ASSERT_TRUE(child.waitForStarted());

    // Kill once a few studies are stored, while later ones are being copied.
    int stored = 0;
    const bool midway = QTest::qWaitFor(
        [&] {
            qd::db::StudyDatabase probe;
            probe.setBusyRetryMs(0);
            if (fs::exists(data / "estudos.sqlite") && probe.open(data / "estudos.sqlite"))
                stored = static_cast<int>(probe.listStudies("").size());
            return stored >= 3 || child.state() == QProcess::NotRunning;
        },
        60000);
    ASSERT_TRUE(midway);
    ASSERT_EQ(::kill(static_cast<pid_t>(child.processId()), SIGKILL), 0) << "the child ended before the kill";
    child.waitForFinished();
    EXPECT_LT(stored, kStudies);

    qd::db::StudyDatabase db;
    ASSERT_TRUE(db.open(data / "estudos.sqlite")) << db.lastError();
    EXPECT_EQ(integrity(db.handle()), "ok");
    const auto before = indexedImages(db.handle());
    EXPECT_EQ(before.size() % kImages, 0u); // whole studies, never a part of one
    for (const auto& [sop, path] : before) {
        ASSERT_EQ(sourceBySop.count(sop), 1u) << sop;
        EXPECT_EQ(qd::dbtest::fileBytes(path), sourceBySop[sop]) << path; // exists and is whole
    }

    for (const auto& folder : studyFolders(src))
        EXPECT_TRUE(importFolder(data, folder).error.isEmpty());
    EXPECT_EQ(integrity(db.handle()), "ok");
    const auto after = indexedImages(db.handle());
    EXPECT_EQ(after.size(), sourceBySop.size());
    for (const auto& [sop, path] : after)
        EXPECT_EQ(qd::dbtest::fileBytes(path), sourceBySop[sop]) << path;
    for (const auto& entry : fs::recursive_directory_iterator(data / "Biblioteca"))
        EXPECT_EQ(entry.path().filename().native().rfind(".qd-copia-", 0), std::string::npos) << entry.path();
}

} // namespace
