// The report files of a study on disk: saves with backup and versions, the
// draft archive, pruning, the gathered history, the study's deletion, and a
// save killed half-way that leaves the previous report whole.
#include "report/store/report_files.h"
#include "report/text/versions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <csignal>

namespace {

using namespace qd::app;

QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray report(const QString& body)
{
    return QStringLiteral(
               "<html><body><p><b>Paciente:</b> Fulano</p><hr><h2 align='center'>TC DE ABDOME</h2><p>%1</p>"
               "</body></html>")
        .arg(body)
        .toUtf8();
}

QStringList versionKinds(const QString& dir)
{
    QStringList kinds;
    for (const ReportVersion& v : listReportVersions(dir))
        kinds.prepend(
            QString::fromLatin1(qd::report::versionKinds()[static_cast<std::size_t>(v.kind)].suffix));
    return kinds;
}

class ReportFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("1a2b.html"));
        versions_ = reportVersionsDir(path_);
    }
    QTemporaryDir dir_;
    QString path_;
    QString versions_;
    QDateTime t0_ = QDateTime(QDate(2025, 3, 15), QTime(14, 2, 11, 42));
};

TEST_F(ReportFiles, KeyAndPathsFollowTheStudyUidOnly)
{
    EXPECT_EQ(
        reportKey(QStringLiteral("1.2.3")),
        QString::fromLatin1(QCryptographicHash::hash("1.2.3", QCryptographicHash::Sha1).toHex().left(16)));
    EXPECT_EQ(reportVersionsDir(QStringLiteral("/a/1a2b.html")), QStringLiteral("/a/1a2b_versoes"));
    EXPECT_EQ(reportVersionsDir(QStringLiteral("/a/laudo")), QStringLiteral("/a/laudo_versoes"));
}

TEST_F(ReportFiles, SavesKeepBackupAndVersionsAndSkipUnchangedText)
{
    ASSERT_TRUE(saveReportFile(path_, report("A"), 5, t0_, QStringLiteral("TC de abdome")));
    ASSERT_TRUE(saveReportFile(path_, report("A"), 0, t0_.addSecs(1), QStringLiteral("TC de abdome")));
    EXPECT_EQ(versionKinds(versions_), QStringList({"novo"})); // unchanged: no version, no .bak
    EXPECT_FALSE(QFile::exists(path_ + ".bak"));
    ASSERT_TRUE(saveReportFile(path_, report("B"), 0, t0_.addSecs(2), QStringLiteral("TC de abdome")));
    ASSERT_TRUE(saveReportFile(path_, report("A"), 0, t0_.addSecs(3), QStringLiteral("TC de abdome")));
    EXPECT_EQ(versionKinds(versions_), QStringList({"novo", "medico", "medico"}));
    EXPECT_EQ(listReportVersions(versions_).front().time, t0_.addSecs(3));
    EXPECT_EQ(read(path_ + ".bak"), report("B"));
    EXPECT_EQ(read(path_), report("A"));
    EXPECT_TRUE(QFile::exists(versions_ + "/20250315-140214-042_medico.html"));
}

TEST_F(ReportFiles, PhysicianSaveOfAnAssistantsTextIsKeptAsThePhysiciansVersion)
{
    ASSERT_TRUE(saveReportFile(path_, report("Texto do Sovra."), 2, t0_, {}));
    ASSERT_TRUE(saveReportFile(path_, report("Texto do Sovra."), 0, t0_.addSecs(5), {}));
    EXPECT_EQ(versionKinds(versions_), QStringList({"sovra", "medico"}));
    // A second unchanged physician save adds nothing.
    ASSERT_TRUE(saveReportFile(path_, report("Texto do Sovra."), 0, t0_.addSecs(9), {}));
    EXPECT_EQ(versionKinds(versions_).size(), 2);
}

TEST_F(ReportFiles, AReportThatCannotBeReadIsNeverWrittenOver)
{
    // Running as root, permissions do not make a file unreadable: a folder
    // in the report's place exists and does not open.
    ASSERT_TRUE(QDir().mkpath(path_));
    write(path_ + "/dentro.txt", "conteúdo");
    EXPECT_FALSE(saveReportFile(path_, report("novo"), 0, t0_, {}));
    EXPECT_EQ(read(path_ + "/dentro.txt"), QByteArray("conteúdo"));
    EXPECT_FALSE(QFile::exists(path_ + ".bak"));
    EXPECT_EQ(readReportFile(path_).state, ReportFileRead::Unreadable);
    // A save whose folder is a file fails and says so.
    write(dir_.filePath("arquivo"), "x");
    EXPECT_FALSE(saveReportFile(dir_.filePath("arquivo/laudo.html"), report("x"), 0, t0_, {}));
}

TEST_F(ReportFiles, AnOldReportFoundOnDiskBecomesAVersionWithItsOwnTime)
{
    write(path_, report("antigo"));
    const QDateTime old(QDate(2024, 1, 2), QTime(3, 4, 5));
    QFile file(path_);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    file.close();
    ASSERT_TRUE(saveReportFile(path_, report("novo"), 0, t0_, {}));
    const std::vector<ReportVersion> versions = listReportVersions(versions_);
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(versions.back().kind, 6);
    EXPECT_EQ(versions.back().time, old);
    EXPECT_EQ(read(path_ + ".bak"), report("antigo"));
}

TEST_F(ReportFiles, VersionsOfOneMillisecondGetASuffixAndForeignFilesAreIgnored)
{
    EXPECT_FALSE(writeReportVersion(versions_, report("1"), 0, t0_).isEmpty());
    const QString second = writeReportVersion(versions_, report("2"), 0, t0_);
    EXPECT_TRUE(second.endsWith("20250315-140211-042_medico-2.html")) << second.toStdString();
    EXPECT_TRUE(writeReportVersion(versions_, report("2"), 0, t0_).isEmpty()); // equals the newest
    EXPECT_TRUE(writeReportVersion(versions_, {}, 0, t0_).isEmpty());
    for (const char* name :
         {"20250315-140211-042.html", "20250315-140211-042_.html", "20251315-140211-042_medico.html",
          "notas.html", "20250315-140211-042xmedico.html"})
        write(versions_ + "/" + name, "x");
    EXPECT_EQ(listReportVersions(versions_).size(), 3u); // the two, and the one without a kind (kind 6)
}

TEST_F(ReportFiles, PruningKeepsTheNewestFiftyOfOldVersions)
{
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < 51; ++i)
        ASSERT_FALSE(
            writeReportVersion(versions_, report(QString::number(i)), 0, now.addDays(-200 - i)).isEmpty());
    pruneReportVersions(versions_, now, {});
    const std::vector<ReportVersion> left = listReportVersions(versions_);
    ASSERT_EQ(left.size(), 50u);
    EXPECT_EQ(left.back().time, now.addDays(-249));
}

TEST_F(ReportFiles, TheDraftIsArchivedAfterTwoMinutesOrWhenItShrinks)
{
    const QString draft = path_ + ".rascunho";
    const QString ten = QStringLiteral("um dois três quatro cinco seis sete oito nove dez");
    const QString twenty = ten + QLatin1Char(' ') + ten;
    write(draft, report(twenty));
    qint64 last = t0_.toMSecsSinceEpoch();
    const QDateTime soon = t0_.addSecs(30);
    EXPECT_FALSE(archiveReportDraft(draft, QString::fromUtf8(report(twenty + " onze")), last, soon, {}));
    EXPECT_TRUE(archiveReportDraft(draft, QString::fromUtf8(report("um dois")), last, soon, {}));
    EXPECT_EQ(last, soon.toMSecsSinceEpoch());
    EXPECT_EQ(versionKinds(versions_), QStringList({"auto"}));
    EXPECT_TRUE(
        archiveReportDraft(draft, QString::fromUtf8(report("outro texto")), last, soon.addSecs(120), {}));
    EXPECT_FALSE(archiveReportDraft(path_ + ".nada", QStringLiteral("x"), last, soon.addSecs(500), {}));
}

TEST_F(ReportFiles, HistoryMergesEqualStatesAndShowsThemThroughTheirVersion)
{
    ASSERT_TRUE(saveReportFile(path_, report("Fígado normal."), 0, t0_, QStringLiteral("TC de abdome")));
    std::vector<ReportHistoryEntry> h = collectReportHistory(path_, QStringLiteral("TC de abdome"));
    ASSERT_EQ(h.size(), 1u);
    EXPECT_TRUE(h[0].isCurrent);
    EXPECT_EQ(h[0].source, ReportHistoryEntry::VersionFile);
    EXPECT_EQ(h[0].time, t0_);
    EXPECT_EQ(historyEntryLabel(h[0]), QStringLiteral("Médico"));
    EXPECT_EQ(h[0].preview, QStringLiteral("TC DE ABDOME Fígado normal."));

    ASSERT_TRUE(
        saveReportFile(path_, report("Baço normal."), 0, t0_.addSecs(60), QStringLiteral("TC de abdome")));
    h = collectReportHistory(path_, QStringLiteral("TC de abdome"));
    ASSERT_EQ(h.size(), 2u);
    EXPECT_TRUE(h[0].isCurrent);
    EXPECT_FALSE(h[1].isCurrent);
    EXPECT_EQ(h[1].source, ReportHistoryEntry::VersionFile); // the .bak merged into A's version
    EXPECT_EQ(h[1].time, t0_);
}

TEST_F(ReportFiles, BodyTextStartsAtTheTitleAndLeavesOutKeyImages)
{
    const QString html = QStringLiteral(
        "<p>Paciente: Fulano</p><hr><h2>TC DE ABDOME</h2><p>Fígado normal.</p>"
        "<h2>Imagens-chave:</h2><p>legenda</p><h2>Impressão:</h2><h1>Nota</h1><p>Sem alterações.</p>");
    EXPECT_EQ(reportBodyTextFromHtml(html, QStringLiteral(" tc de abdome ")),
              QStringLiteral("TC DE ABDOME\nFígado normal.\nImpressão:\nNota\nSem alterações."));
    EXPECT_EQ(reportBodyTextFromHtml(html, QStringLiteral("outro")),
              QStringLiteral("TC DE ABDOME\nFígado normal.\nImpressão:\nNota\nSem alterações."));
    EXPECT_EQ(reportBodyTextFromHtml(QStringLiteral("<p>a</p><p>b</p>"), {}), QStringLiteral("a\nb"));
}

TEST_F(ReportFiles, DeletingAStudyTakesEveryReportFileAlong)
{
    const std::filesystem::path folder = dir_.path().toStdString();
    const QString uid = QStringLiteral("1.2.840.99");
    const QString html = pathText(reportHtmlPath(folder, uid));
    ASSERT_TRUE(saveReportFile(html, report("A"), 5, t0_, {}));
    ASSERT_TRUE(saveReportFile(html, report("B"), 0, t0_.addSecs(1), {}));
    write(html + ".rascunho", "r");
    write(html + ".sovra", "s");
    write(dir_.filePath(reportKey(uid) + "_imagens/chave001.png"), "png");
    write(dir_.filePath("outro.html"), "fica");
    deleteReportFiles(folder, uid);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList({"outro.html"}));
}

// The child: saves ever larger reports until killed.
TEST(ReportSaveKillChild, Run)
{
    const QByteArray path = qgetenv("QD_TEST_REPORT_PATH");
    if (path.isEmpty())
        GTEST_SKIP() << "runs only as the child of ReportSaveKill";
    for (int i = 1;; ++i) {
        const QByteArray body =
            QByteArray("Versão ") + QByteArray::number(i) + ". " + QByteArray(200000, 'x');
        saveReportFile(QString::fromUtf8(path), report(QString::fromUtf8(body)), 0,
                       QDateTime::currentDateTime(), {});
    }
}

TEST(ReportSaveKill, AKillDuringSaveLeavesTheLastWholeReport)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("laudo.html"));
    QProcess child;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QD_TEST_REPORT_PATH"), path);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=ReportSaveKillChild.Run")});
    ASSERT_TRUE(child.waitForStarted());
    // Kill once a few saves happened, while later ones are being written.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return listReportVersions(reportVersionsDir(path)).size() >= 4; }, 60000));
    ASSERT_EQ(::kill(static_cast<pid_t>(child.processId()), SIGKILL), 0);
    child.waitForFinished();
    const QByteArray saved = read(path);
    ASSERT_TRUE(saved.startsWith("<html><body>")) << saved.left(80).toStdString();
    EXPECT_TRUE(saved.endsWith("</body></html>"));
    // It is one of the reports the child wrote whole, and the history reads.
    const std::vector<ReportHistoryEntry> history = collectReportHistory(path, {});
    ASSERT_FALSE(history.empty());
    EXPECT_TRUE(
        std::any_of(history.begin(), history.end(), [](const ReportHistoryEntry& e) { return e.isCurrent; }));
    // Another save after the kill works as ever.
    EXPECT_TRUE(saveReportFile(path, report("depois"), 0, QDateTime::currentDateTime(), {}));
    EXPECT_EQ(read(path), report("depois"));
}

} // namespace
