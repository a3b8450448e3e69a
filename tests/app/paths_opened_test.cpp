// Opening paths and archives in a real main window: the database import after
// opening, archives of generated DICOM (ZIP, 7z, tar) opened through private
// work folders, a hostile archive refused, and the launch-link completion.
#include "app/database/database_panel.h"
#include "app/jobs/path_jobs.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/status_label.h"
#include "app/opening/paths_opened.h"
#include "platform/private_folder.h"
#include "tests/support/app_fixture.h"
#include "tools/samplegen/sample_generator.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using qd::test::waitFor;

using qd::app::MainWindow;
namespace sg = qd::tools::samplegen;

int run(const QString& program, const QStringList& args, const QString& workDir)
{
    QProcess p;
    p.setWorkingDirectory(workDir);
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

class PathsOpening : public qd::test::AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        QSettings().remove(QStringLiteral("ris/mesmoDia"));
    }

    QString writeCt(const QString& name, const char* seed)
    {
        sg::CtOptions o;
        o.columns = 64;
        o.rows = 64;
        o.slices = 6;
        o.seed = seed;
        writeCtInto(name, o);
        return dir_.filePath(name);
    }
};

TEST_F(PathsOpening, WorkFoldersArePrivateAndNamedByKey)
{
    const QString a = qd::app::risExamWorkPath(QStringLiteral("1.2.840.1"));
    EXPECT_EQ(a, qd::app::risExamWorkPath(QStringLiteral("1.2.840.1")));
    EXPECT_NE(qd::app::risExamWorkPath(QStringLiteral("abc")),
              qd::app::risExamWorkPath(QStringLiteral("ABC")));
    // SHA-1("abc") = a9993e364706816aba3e...
    EXPECT_TRUE(
        qd::app::risExamWorkPath(QStringLiteral("abc")).endsWith(QStringLiteral("/ris-a9993e364706816a")));
    const QString root = QFileInfo(a).path();
    EXPECT_EQ(QFileInfo(root).fileName(), QStringLiteral("OrvanePro-zip"));
    EXPECT_TRUE(qd::platform::isPrivateFolder(root));
    EXPECT_FALSE(root.startsWith(QDir::tempPath() + QStringLiteral("/OrvanePro-zip")));
    EXPECT_FALSE(QFileInfo::exists(a)); // the item itself is not made

    EXPECT_TRUE(qd::app::prepareArchiveWorkFolder(a));
    EXPECT_TRUE(qd::app::isArchiveWorkFolder(a));
    // Outside the private folder a marker is never trusted.
    EXPECT_FALSE(qd::app::prepareArchiveWorkFolder(dir_.filePath(QStringLiteral("alheia"))));
    EXPECT_FALSE(qd::app::isArchiveWorkFolder(dir_.path()));
}

TEST_F(PathsOpening, ImportsOnceAfterASuccessfulOpening)
{
    const QString ct = writeCt(QStringLiteral("ct"), "po-ct");
    const QString other = writeCt(QStringLiteral("outro"), "po-outro");
    QFile dicomdir(other + QStringLiteral("/dicomdir"));
    ASSERT_TRUE(dicomdir.open(QIODevice::WriteOnly));
    dicomdir.close();
    const QString zip = dir_.filePath(QStringLiteral("estudo.zip"));

    auto window = std::make_unique<MainWindow>();
    QStringList folders;
    QObject::connect(window->databasePanel(), &qd::app::DatabasePanel::importRequested,
                     [&](const QString& f) { folders << f; });
    std::vector<bool> outcomes;
    qd::app::PathsOpened opened(window->databasePanel(), {ct, other + QStringLiteral("/dicomdir"), zip},
                                [&](bool ok) { outcomes.push_back(ok); });
    opened(false);
    EXPECT_TRUE(folders.isEmpty());
    const auto copy = opened;
    opened(true);
    copy(true);
    EXPECT_EQ(folders, (QStringList{ct, other})); // the archive is left out, the DICOMDIR gives its folder
    EXPECT_EQ(outcomes, (std::vector<bool>{false, true, true}));

    // Loose files become one "manual" import.
    QString source;
    QObject::connect(window->databasePanel(), &qd::app::DatabasePanel::imported,
                     [&](const std::vector<std::filesystem::path>&, const QString& s) { source = s; });
    const QString file = QDir(ct).entryInfoList(QDir::Files).front().absoluteFilePath();
    qd::app::PathsOpened(window->databasePanel(), {file}, {})(true);
    EXPECT_TRUE(waitFor([&] { return !source.isEmpty(); }));
    EXPECT_EQ(source, QStringLiteral("manual"));

    // A window closed before the opening ends imports nothing; the caller still hears.
    qd::app::PathsOpened late(window->databasePanel(), {ct}, [&](bool ok) { outcomes.push_back(ok); });
    window.reset();
    late(true);
    EXPECT_EQ(outcomes.back(), true);
    EXPECT_EQ(outcomes.size(), 4u);
}

TEST_F(PathsOpening, ArchivesOfGeneratedDicomOpenAndImport)
{
    const QString ct = writeCt(QStringLiteral("ct"), "po-zip");
    ASSERT_EQ(run(QStringLiteral("zip"),
                  {QStringLiteral("-qr"), dir_.filePath(QStringLiteral("a.zip")), QStringLiteral(".")}, ct),
              0);
    ASSERT_EQ(run(QStringLiteral("7zz"),
                  {QStringLiteral("a"), dir_.filePath(QStringLiteral("a.7z")), QStringLiteral(".")}, ct),
              0);
    ASSERT_EQ(run(QStringLiteral("tar"),
                  {QStringLiteral("-cf"), dir_.filePath(QStringLiteral("a.tar")), QStringLiteral(".")}, ct),
              0);

    MainWindow window;
    QStringList folders;
    QObject::connect(window.databasePanel(), &qd::app::DatabasePanel::importRequested,
                     [&](const QString& f) { folders << f; });
    for (const char* name : {"a.zip", "a.7z", "a.tar"}) {
        SCOPED_TRACE(name);
        folders.clear();
        int calls = 0;
        bool outcome = false;
        const QString archive = dir_.filePath(QLatin1String(name));
        const auto done = [&](bool ok) { ++calls, outcome = ok; };
        if (QByteArray(name).endsWith(".tar"))
            window.openZip(archive, done, true, QString());
        else
            window.openPaths({archive}, done, true); // a dropped archive
        ASSERT_TRUE(waitFor([&] { return calls > 0; }));
        EXPECT_TRUE(outcome) << window.statusLabel()->text().toStdString();
        ASSERT_EQ(window.seriesList().size(), 1u);
        EXPECT_EQ(window.seriesList().front().images.size(), 6u);
        // The study is imported from its private work folder, where the marker now is.
        ASSERT_EQ(folders.size(), 1);
        EXPECT_TRUE(qd::app::isArchiveWorkFolder(folders.front()));
        EXPECT_TRUE(QFileInfo::exists(folders.front() + QStringLiteral("/.extraido")));
        EXPECT_TRUE(QFileInfo::exists(archive));
    }

    // A named work folder with its marker opens again without unpacking.
    const QString named = qd::app::risExamWorkPath(QStringLiteral("1.2.3.4"));
    int calls = 0;
    bool outcome = false;
    window.openZip(
        dir_.filePath(QStringLiteral("a.zip")), [&](bool ok) { ++calls, outcome = ok; }, false, named);
    ASSERT_TRUE(waitFor([&] { return calls > 0; }));
    EXPECT_TRUE(outcome);
    ASSERT_TRUE(QFileInfo::exists(named + QStringLiteral("/.extraido")));
    QFile::remove(dir_.filePath(QStringLiteral("a.zip")));
    calls = 0;
    window.openZip(
        dir_.filePath(QStringLiteral("a.zip")), [&](bool ok) { ++calls, outcome = ok; }, false, named);
    ASSERT_TRUE(waitFor([&] { return calls > 0; }));
    EXPECT_TRUE(outcome);
}

TEST_F(PathsOpening, HostileOrMissingArchivesOpenNothingAndSaySo)
{
    ASSERT_EQ(run(QStringLiteral("python3"),
                  {QStringLiteral("-c"),
                   QStringLiteral("import zipfile\nwith zipfile.ZipFile('mau.zip','w') as z:\n"
                                  "    z.writestr('ok.dcm','x')\n    z.writestr('../../fora.dcm','x')\n")},
                  dir_.path()),
              0);
    MainWindow window;
    QStringList folders;
    QObject::connect(window.databasePanel(), &qd::app::DatabasePanel::importRequested,
                     [&](const QString& f) { folders << f; });
    // The work folders of refused archives do not stay in the cache.
    const QString root = QFileInfo(qd::app::zipWorkPath(QStringLiteral("x"))).absolutePath();
    const auto workFolders = [&root] {
        return QDir(root).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    const QStringList before = workFolders();
    struct Case
    {
        QString archive;
        QString target;
        const char* says;
    } cases[] = {
        {dir_.filePath(QStringLiteral("mau.zip")), QString(), "recusado"},
        {dir_.filePath(QStringLiteral("nao-existe.zip")), QString(), "não existe"},
        // A target outside the private work folder is refused before any work.
        {dir_.filePath(QStringLiteral("mau.zip")), dir_.filePath(QStringLiteral("alheia")),
         "pasta de trabalho"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        int calls = 0;
        bool outcome = true;
        window.openZip(
            c.archive, [&](bool ok) { ++calls, outcome = ok; }, true, c.target);
        ASSERT_TRUE(waitFor([&] { return calls > 0; }));
        EXPECT_FALSE(outcome);
        EXPECT_TRUE(window.statusLabel()->text().contains(QString::fromUtf8(c.says)))
            << window.statusLabel()->text().toStdString();
    }
    EXPECT_TRUE(folders.isEmpty());
    EXPECT_EQ(workFolders(), before);
    EXPECT_TRUE(window.seriesList().empty());
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("fora.dcm"))));
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("alheia"))));
}

TEST_F(PathsOpening, LaunchLinkCompletion)
{
    struct Case
    {
        bool ok;
        bool sameDaySetting;
        QString pendingBefore;
        QString pendingAfter;
        bool armed;
    } cases[] = {
        {false, true, QStringLiteral("1.2.3"), QString(), false},
        {true, false, QStringLiteral("1.2.3"), QString(), false},
        {true, true, QStringLiteral("9.9.9"), QStringLiteral("9.9.9"), true}, // a newer link stays
        {true, true, QStringLiteral("1.2.3"), QString(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ok);
        QSettings().setValue(QStringLiteral("ris/mesmoDia"), c.sameDaySetting);
        const QString archive = dir_.filePath(QStringLiteral("baixado.zip"));
        QFile f(archive);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        MainWindow window;
        window.setPendingLaunchUrl(c.pendingBefore);
        std::vector<bool> got;
        auto step = qd::app::launchLinkCompletion(window.launchLinkWindow(), QStringLiteral("1.2.3"), archive,
                                                  [&](bool ok) { got.push_back(ok); });
        step(c.ok);
        EXPECT_FALSE(QFileInfo::exists(archive));
        EXPECT_EQ(window.pendingLaunchUrl(), c.pendingAfter);
        EXPECT_EQ(got, std::vector<bool>{c.ok});
        EXPECT_EQ(window.sameDayStudyUid(), c.armed ? QStringLiteral("1.2.3") : QString());
    }
    // No callback, and the window gone by the time the delayed check fires.
    auto window = std::make_unique<MainWindow>();
    auto step = qd::app::launchLinkCompletion(window->launchLinkWindow(), QStringLiteral("1.2.3"),
                                              dir_.filePath(QStringLiteral("x.zip")), {});
    QSettings().setValue(QStringLiteral("ris/mesmoDia"), true);
    step(true);
    // A timer of the check's delay, started after it, fires after it: when
    // it has fired, so has (or would have) the check.
    bool checkTime = false;
    QTimer::singleShot(1500, [&] { checkTime = true; });
    window.reset();
    ASSERT_TRUE(waitFor([&] { return checkTime; }));
    QCoreApplication::processEvents();
}

} // namespace
