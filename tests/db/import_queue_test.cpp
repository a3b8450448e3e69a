// The import queue on real folders: order, gate, deletion hold, duplicate
// folders, outcome texts, and unfinished file imports resumed at next start.
#include "db/import/import_queue.h"
#include "db/library/image_library.h"
#include "db/study_database.h"
#include "tests/support/dicom_fixture.h"
#include "tests/support/file_size_limit.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using qd::db::ImportJobInfo;
using qd::db::ImportQueue;
using qd::db::ImportResult;

class ImportQueueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        base = fs::path(dir.path().toStdString());
        data = base / "dados";
    }
    fs::path folderWith(const std::string& name, const std::string& study, int images = 2)
    {
        qd::dbtest::FixtureSeries s;
        s.studyUid = study;
        s.seriesUid = study + ".1";
        s.images = images;
        qd::dbtest::writeSeries(base / name, s);
        return base / name;
    }
    static QString q(const fs::path& p) { return QString::fromStdString(p.native()); }
    // Records the source of each finished job, in order.
    void watch(ImportQueue& queue)
    {
        QObject::connect(&queue, &ImportQueue::resultReady, &queue,
                         [this](const ImportResult& r, const ImportJobInfo& info) {
                             sources.push_back(info.source);
                             results.push_back(r);
                         });
    }
    bool waitForJobs(std::size_t n, int ms = 20000)
    {
        return QTest::qWaitFor([&] { return results.size() >= n; }, ms);
    }
    QTemporaryDir dir;
    fs::path base;
    fs::path data;
    std::vector<QString> sources;
    std::vector<ImportResult> results;
};

TEST_F(ImportQueueTest, UserImportsGoBeforeWaitingPrefetchAndTheGateHoldsPrefetch)
{
    const fs::path pre = data / "Biblioteca" / "Recebidos" / "precarga" / "1.2.826.5";
    qd::dbtest::FixtureSeries s;
    s.studyUid = "1.2.826.5";
    s.seriesUid = "1.2.826.5.1";
    qd::dbtest::writeSeries(pre, s);
    const fs::path user = folderWith("cd", "1.2.826.6");

    ImportQueue queue(data);
    watch(queue);
    QSignalSpy busy(&queue, &ImportQueue::busy);
    QSignalSpy finished(&queue, &ImportQueue::finished);
    bool held = true;
    queue.setImportGate([&] { return held; });
    queue.importPrefetchFolder(q(pre));
    EXPECT_FALSE(queue.isRunning()); // the gate holds it
    EXPECT_TRUE(queue.importFolder(q(user)));
    EXPECT_TRUE(queue.isRunning());
    EXPECT_TRUE(queue.userImportPending());
    ASSERT_TRUE(waitForJobs(1));
    EXPECT_EQ(sources[0], QStringLiteral("manual"));
    QTest::qWait(300);
    EXPECT_EQ(results.size(), 1u); // prefetch still held
    EXPECT_TRUE(queue.hasQueuedPrefetch());
    queue.setImportGate({}); // an empty gate starts it at once
    ASSERT_TRUE(waitForJobs(2));
    EXPECT_EQ(sources[1], QStringLiteral("precarga"));
    EXPECT_EQ(results[1].newImages, 3);
    EXPECT_EQ(busy.count(), 1); // prefetch imports stay silent
    ASSERT_EQ(finished.count(), 1);
    EXPECT_TRUE(finished[0][0].toString().startsWith(QStringLiteral("2 imagem(ns) nova(s) de 1 estudo(s)")));
    EXPECT_TRUE(finished[0][1].toBool());
}

TEST_F(ImportQueueTest, SameFolderQueuesOnceAndDeletionHoldsTheQueue)
{
    const fs::path folder = folderWith("cd", "1.2.826.8");
    ImportQueue queue(data);
    watch(queue);
    bool deleting = true;
    queue.setDeletionRunning([&] { return deleting; });
    QSignalSpy imported(&queue, &ImportQueue::imported);
    EXPECT_TRUE(queue.importFolder(q(folder)));
    EXPECT_FALSE(queue.importFolder(q(folder) + QStringLiteral("/")));
    EXPECT_FALSE(queue.importFolder(q(folder) + QStringLiteral("/./")));
    EXPECT_EQ(queue.queuedCount(), 1u);
    EXPECT_FALSE(queue.isRunning());
    deleting = false;
    queue.startNext();
    ASSERT_TRUE(waitForJobs(1));
    ASSERT_EQ(imported.count(), 1);
    EXPECT_EQ(imported[0][1].toString(), QStringLiteral("manual"));
    EXPECT_TRUE(queue.importFolder(q(folder))); // again once it has finished
    ASSERT_TRUE(waitForJobs(2));
    EXPECT_EQ(results[1].newImages, 0);
}

TEST_F(ImportQueueTest, FailedAndEmptyImportsReportAndTheQueueGoesOn)
{
    fs::create_directories(base / "vazia");
    const fs::path good = folderWith("cd", "1.2.826.9");
    ImportQueue queue(data);
    watch(queue);
    QSignalSpy finished(&queue, &ImportQueue::finished);
    QSignalSpy imported(&queue, &ImportQueue::imported);
    QSignalSpy log(&queue, &ImportQueue::logLine);
    queue.importFolder(q(base / "vazia"));
    queue.importFiles({base / "vazia"}, QStringLiteral("Completando"), QStringLiteral("completar"));
    queue.importFolder(q(good));
    ASSERT_TRUE(waitForJobs(3));
    ASSERT_EQ(finished.count(), 3);
    EXPECT_EQ(finished[0][0].toString(), QStringLiteral("Nenhuma imagem DICOM encontrada."));
    EXPECT_FALSE(finished[0][1].toBool());
    EXPECT_EQ(finished[1][0].toString(), QString()); // completion with nothing new: quiet
    EXPECT_TRUE(finished[1][1].toBool());
    ASSERT_GE(log.count(), 1);
    EXPECT_EQ(
        log.last()[0].toString(),
        QStringLiteral("Conferência com o PACS: os arquivos novos não são imagens; nada a acrescentar"));
    EXPECT_EQ(imported.count(), 1);
}

TEST(ImportQueueTexts, OutcomeAndPrefetchLogLines)
{
    ImportResult r;
    r.newImages = 12;
    r.studies = 1;
    // The time with the interface language's decimal separator: a comma
    // unless the language is English.
    for (const char* separator : {"", ",", "."}) {
        qApp->setProperty("qdSeparadorDecimal", QString::fromLatin1(separator));
        const QString seconds = *separator == '.' ? QStringLiteral("3.3 s") : QStringLiteral("3,3 s");
        EXPECT_EQ(qd::db::importOutcomeText(r, 3270),
                  QStringLiteral("12 imagem(ns) nova(s) de 1 estudo(s) importada(s) em ") + seconds)
            << separator;
    }
    qApp->setProperty("qdSeparadorDecimal", QVariant());
    r.notCopied = 2;
    EXPECT_EQ(qd::db::importOutcomeText(r, 3270),
              QStringLiteral("12 imagem(ns) nova(s) de 1 estudo(s) importada(s) em 3,3 s"
                             " (2 arquivo(s) não puderam ser copiados)"));
    EXPECT_EQ(qd::db::prefetchLogText(ImportResult{}), QString());
    ImportResult p;
    p.repeated = 4;
    EXPECT_EQ(
        qd::db::prefetchLogText(p),
        QStringLiteral("Pré-carga: importação (; 0 arquivo(s) não copiados; 4 imagem(ns) repetida(s) fora)"));
    EXPECT_EQ(qd::db::prefetchStudyUidFromPath("/d/Biblioteca/Recebidos/precarga/1.2.3/a/b.dcm"), "1.2.3");
    EXPECT_EQ(qd::db::prefetchStudyUidFromPath("/d/Biblioteca/Recebidos/x.dcm"), "");
}

TEST_F(ImportQueueTest, ReceivedFilesStillWaitingAreImportedAtTheNextStart)
{
    const fs::path received = data / "Biblioteca" / "Recebidos";
    qd::dbtest::FixtureSeries s;
    s.studyUid = "1.2.826.11";
    s.seriesUid = "1.2.826.11.1";
    s.images = 3;
    const auto files = qd::dbtest::writeSeries(received, s);
    {
        ImportQueue queue(data);
        queue.setDeletionRunning([] { return true; }); // nothing can start
        queue.importFiles(files, QStringLiteral("Recebendo"), QStringLiteral("receiver"));
        EXPECT_TRUE(fs::exists(ImportQueue::pendingFile(data)));
    } // the program quits with the import still waiting

    ImportQueue next(data);
    watch(next);
    QSignalSpy imported(&next, &ImportQueue::imported);
    ASSERT_TRUE(waitForJobs(1));
    EXPECT_EQ(results[0].newImages, 3);
    ASSERT_EQ(imported.count(), 1);
    EXPECT_EQ(imported[0][1].toString(), QStringLiteral("receiver"));
    qd::db::StudyDatabase db;
    ASSERT_TRUE(db.open(data / "estudos.sqlite"));
    EXPECT_TRUE(db.hasStudy("1.2.826.11"));
    for (const auto& p : db.imagePaths("1.2.826.11"))
        EXPECT_TRUE(qd::db::isInsideFolder(p, received)); // indexed where it lay

    // Done: a third start has nothing to resume.
    ImportQueue third(data);
    EXPECT_EQ(third.queuedCount(), 0u);
}

TEST_F(ImportQueueTest, AFullDiscNeverEmptiesTheListOfWaitingImports)
{
    const fs::path received = data / "Biblioteca" / "Recebidos";
    qd::dbtest::FixtureSeries s;
    s.studyUid = "1.2.826.12";
    s.seriesUid = "1.2.826.12.1";
    const auto first = qd::dbtest::writeSeries(received / "a", s);
    s.seriesUid = "1.2.826.12.2";
    const auto second = qd::dbtest::writeSeries(received / "b", s);
    {
        ImportQueue queue(data);
        QStringList lines;
        QObject::connect(&queue, &ImportQueue::logLine, [&lines](const QString& l) { lines << l; });
        queue.setDeletionRunning([] { return true; });
        queue.importFiles(first, QStringLiteral("Recebendo"), QStringLiteral("receiver"));
        {
            qd::test::FileSizeLimit full(0);
            ASSERT_TRUE(full.active());
            queue.importFiles(second, QStringLiteral("Recebendo"), QStringLiteral("receiver"));
        }
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Importações pendentes: não foi possível gravar")));
    }
    // The list written before the disc filled up is still whole.
    ImportQueue next(data);
    EXPECT_EQ(next.queuedCount(), 1u);
}

} // namespace
