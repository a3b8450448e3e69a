// Start-up steps: DICOM toolkit paths and log level, VTK threads and the
// take-over of the earlier product's data folder.
#include "app/startup/startup_steps.h"
#include "db/study_database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using namespace qd::app;

void touch(const QString& path)
{
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST(StartupSteps, DcmtkFolderPrefersTheSharedInstallFolder)
{
    QTemporaryDir dir;
    const QString exe = dir.filePath(QStringLiteral("bin/orvane-pro"));
    touch(exe);
    EXPECT_EQ(findDcmtkFolder(exe), QString());
    touch(dir.filePath(QStringLiteral("bin/dcmtk/dicom.dic")));
    EXPECT_EQ(findDcmtkFolder(exe), dir.filePath(QStringLiteral("bin/dcmtk")));
    touch(dir.filePath(QStringLiteral("share/orvane-pro/dcmtk/dicom.dic")));
    EXPECT_EQ(findDcmtkFolder(exe), dir.filePath(QStringLiteral("share/orvane-pro/dcmtk")));
    // Reached through a link: the real place counts.
    const QString link = dir.filePath(QStringLiteral("atalho"));
    ASSERT_TRUE(QFile::link(exe, link));
    EXPECT_EQ(findDcmtkFolder(link), dir.filePath(QStringLiteral("share/orvane-pro/dcmtk")));
    EXPECT_EQ(findDcmtkFolder(dir.filePath(QStringLiteral("nao-existe"))), QString());
}

TEST(StartupSteps, DicomVariablesAreSetOnlyWhenUnset)
{
    QTemporaryDir dir;
    const QString exe = dir.filePath(QStringLiteral("bin/orvane-pro"));
    touch(exe);
    touch(dir.filePath(QStringLiteral("bin/dcmtk/dicom.dic")));
    const QByteArray dict = qgetenv("DCMDICTPATH"), iconv = qgetenv("DCMICONVPATH");
    const bool hadDict = qEnvironmentVariableIsSet("DCMDICTPATH"),
               hadIconv = qEnvironmentVariableIsSet("DCMICONVPATH");

    qputenv("DCMDICTPATH", "");
    qunsetenv("DCMICONVPATH");
    prepareDicomPaths(exe);
    EXPECT_TRUE(qEnvironmentVariableIsSet("DCMDICTPATH"));
    EXPECT_EQ(qgetenv("DCMDICTPATH"), QByteArray()); // empty stays empty
    EXPECT_EQ(qEnvironmentVariable("DCMICONVPATH"), dir.filePath(QStringLiteral("bin/dcmtk/")));

    qunsetenv("DCMDICTPATH");
    prepareDicomPaths(exe);
    EXPECT_EQ(qEnvironmentVariable("DCMDICTPATH"), dir.filePath(QStringLiteral("bin/dcmtk/dicom.dic")));

    hadDict ? qputenv("DCMDICTPATH", dict) : qunsetenv("DCMDICTPATH");
    hadIconv ? qputenv("DCMICONVPATH", iconv) : qunsetenv("DCMICONVPATH");
}

TEST(StartupSteps, DcmtkLogLevelIsExact)
{
    EXPECT_EQ(dcmtkLogLevelFor("info"), DcmtkLogLevel::Info);
    EXPECT_EQ(dcmtkLogLevelFor("debug"), DcmtkLogLevel::Debug);
    for (const char* v : {"", "INFO", "info ", "warn", "trace"})
        EXPECT_EQ(dcmtkLogLevelFor(v), DcmtkLogLevel::Warn) << v;
}

TEST(StartupSteps, VtkThreadCount)
{
    struct Case
    {
        int cores, ideal;
        const char* env;
        int expected;
    };
    const Case cases[] = {
        {10, 20, "", 4},       {2, 8, "", 2},         {10, 20, "12", 12},       {10, 20, "0", 4},
        {10, 20, "muitos", 4}, {0, 3, "", 3},         {0, 16, "", 4},           {-1, 0, "", 1},
        {4, 8, "-2", 4},       {4, 8, "100000", 256}, {4, 8, "99999999999", 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vtkThreadCount(c.cores, c.ideal, c.env), c.expected) << c.cores << " " << c.env;
}

class EarlierData : public ::testing::Test
{
protected:
    QString oldDir() const { return dir.filePath(QStringLiteral("Qendra")); }
    QString newDir() const { return dir.filePath(QStringLiteral("Orvane Pro")); }
    void makeEarlierDatabase()
    {
        qd::db::StudyDatabase db;
        ASSERT_TRUE(db.open((oldDir() + QStringLiteral("/estudos.sqlite")).toStdString()));
        const std::string o = oldDir().toStdString();
        ASSERT_TRUE(db.exec("INSERT INTO studies (study_uid) VALUES ('st');"
                            "INSERT INTO series (series_uid, study_uid) VALUES ('s', 'st');"
                            "INSERT INTO images (series_uid, path) VALUES ('s', '" +
                            o + "/img/1.dcm'), ('s', '" + o + "2/img/2.dcm');"));
    }
    QTemporaryDir dir;
};

TEST_F(EarlierData, FolderIsMovedAndImagePathsFollow)
{
    makeEarlierDatabase();
    ASSERT_TRUE(moveEarlierDataFolder(oldDir(), newDir()));
    EXPECT_FALSE(QFileInfo::exists(oldDir()));
    qd::db::StudyDatabase db;
    ASSERT_TRUE(db.open((newDir() + QStringLiteral("/estudos.sqlite")).toStdString()));
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db.handle(), "SELECT path FROM images ORDER BY path", -1, &s, nullptr),
              SQLITE_OK);
    QStringList paths;
    while (sqlite3_step(s) == SQLITE_ROW)
        paths << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    // The sibling "Qendra2" is another folder and keeps its path.
    EXPECT_EQ(paths, (QStringList{newDir() + QStringLiteral("/img/1.dcm"),
                                  oldDir() + QStringLiteral("2/img/2.dcm")}));
}

TEST_F(EarlierData, NothingMovesWhenTheNewFolderExistsOrTheOldIsMissing)
{
    EXPECT_FALSE(moveEarlierDataFolder(oldDir(), newDir())); // no earlier folder
    QDir().mkpath(oldDir());
    QDir().mkpath(newDir());
    EXPECT_FALSE(moveEarlierDataFolder(oldDir(), newDir()));
    EXPECT_TRUE(QFileInfo::exists(oldDir()));
    EXPECT_FALSE(moveEarlierDataFolder(oldDir(), QString()));
}

} // namespace
