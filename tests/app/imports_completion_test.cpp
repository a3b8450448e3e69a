// Import completion in a real window over a real study database: a study
// waiting for its retrieval opens, new PACS content of the open study is
// counted, the "Atualizar do PACS" results, the derived-save callback, the
// automatic-completion lock and the bounded arrival set.
#include "app/database/database_panel.h"
#include "app/examrefresh/exam_refresh.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/status_label.h"
#include "app/pacs/pacs_panel.h"
#include "db/study_database.h"
#include "dicom/scan/file_scan.h"
#include "tests/support/app_fixture.h"
#include "tools/samplegen/sample_generator.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QStatusBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using qd::test::waitFor;

using qd::app::MainWindow;
namespace sg = qd::tools::samplegen;

class Imports : public qd::test::AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        first_ = write("um", "estudo-a", 1, 8);
        second_ = write("dois", "estudo-a", 2, 6);
        other_ = write("outro", "estudo-b", 1, 5);
    }

    std::vector<qd::dicom::SeriesInfo> write(const char* name, const char* seed, int number, int slices)
    {
        sg::CtOptions o;
        o.columns = 32;
        o.rows = 32;
        o.slices = slices;
        o.seed = seed;
        o.seriesNumber = number;
        writeCtInto(QString::fromLatin1(name), o);
        return qd::dicom::scanFolder(
            std::filesystem::u8path(dir_.filePath(QString::fromLatin1(name)).toStdString()), {}, 0);
    }
    void addToDatabase(const std::vector<qd::dicom::SeriesInfo>& series)
    {
        qd::db::StudyDatabase db;
        ASSERT_TRUE(db.open(qd::db::databaseFile(qd::db::dataFolder())));
        ASSERT_GT(db.addSeries(series), 0);
    }
    static QString uid(const std::vector<qd::dicom::SeriesInfo>& s)
    {
        return QString::fromStdString(s.front().studyUid);
    }

    std::vector<qd::dicom::SeriesInfo> first_, second_, other_;
};

TEST_F(Imports, ARequestedStudyOpensWhenItsImportEnds)
{
    MainWindow window;
    emit window.pacsPanel()->openRequested({QStringLiteral("1.2.3.ausente"), uid(other_)});
    emit window.pacsPanel()->studyArriving(QStringLiteral("1.2.3.ausente"), true);
    emit window.pacsPanel()->studyArriving(uid(other_), true);
    EXPECT_EQ(window.importWaits().openWhenRetrieved.size(), 2);
    // A study nobody asked for is only noted as arriving.
    emit window.pacsPanel()->studyArriving(uid(first_), true);
    EXPECT_EQ(window.importWaits().openWhenRetrieved.size(), 2);
    EXPECT_TRUE(window.importWaits().pacsArrivals.contains(uid(first_)));

    addToDatabase(other_);
    emit window.databasePanel()->finished(QStringLiteral("1 estudo importado."));
    ASSERT_TRUE(waitFor([&] { return !window.seriesList().empty(); }));
    EXPECT_EQ(uid(window.seriesList()), uid(other_));
    EXPECT_TRUE(window.importWaits().openWhenRetrieved.isEmpty());
    EXPECT_TRUE(window.importWaits().requestedFromPacs.isEmpty());
}

TEST_F(Imports, NewPacsContentOfTheOpenStudyIsCounted)
{
    addToDatabase(first_);
    MainWindow window;
    window.openStudyFromDatabase(uid(first_));
    ASSERT_EQ(window.seriesList().size(), 1u);

    // The automatic completion reports new content and frees its study.
    auto lock = std::make_shared<qd::app::examrefresh::StudyLock>();
    ASSERT_TRUE(lock->acquire(uid(first_)));
    window.holdAutoCheckLock(uid(first_), lock);
    lock.reset();
    EXPECT_TRUE(qd::app::examrefresh::StudyLock::isLocked(uid(first_)));
    emit window.pacsPanel()->studyCompleted(uid(first_), 1, 6, QStringLiteral("ok"));
    EXPECT_FALSE(qd::app::examrefresh::StudyLock::isLocked(uid(first_)));
    EXPECT_TRUE(window.importWaits().autoCheckLocks.isEmpty());

    addToDatabase(second_);
    emit window.databasePanel()->finished(QString());
    EXPECT_EQ(window.seriesList().size(), 2u);
    EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("+6 imagens novas"));
    EXPECT_FALSE(window.importWaits().pacsArrivals.contains(uid(first_)));

    // Nothing new: nothing said.
    window.statusLabel()->showText(QStringLiteral("antes"));
    emit window.pacsPanel()->studyCompleted(uid(first_), 0, 3, QStringLiteral("ok"));
    emit window.databasePanel()->finished(QString());
    EXPECT_EQ(window.seriesList().size(), 2u);
    EXPECT_TRUE(window.statusLabel()->text().isEmpty() ||
                window.statusLabel()->text() == QStringLiteral("antes"));

    const struct
    {
        int images, series;
        const char* text;
    } texts[] = {{1, 0, "+1 imagem nova"},
                 {12, 0, "+12 imagens novas"},
                 {0, 1, "+1 série nova"},
                 {0, 3, "+3 séries novas"},
                 {0, 0, "Exame completo"}};
    for (const auto& t : texts) {
        qd::app::examrefresh::Outcome o;
        o.newImages = t.images;
        o.newSeries = t.series;
        EXPECT_EQ(qd::app::examrefresh::outcomeText(o), QString::fromUtf8(t.text));
    }
}

TEST_F(Imports, UpdateFromPacsResultsAndDerivedSave)
{
    addToDatabase(first_);
    MainWindow window;
    window.openStudyFromDatabase(uid(first_));

    // C-GET with nothing received: said at once.
    window.awaitPacsUpdate(uid(first_), 1);
    emit window.pacsPanel()->retrieveFinished(true, 0, false);
    EXPECT_TRUE(window.importWaits().pacsUpdateStudy.isEmpty());
    EXPECT_EQ(window.statusLabel()->text(),
              QStringLiteral("Estudo atualizado do PACS: nenhuma imagem recebida."));

    // C-MOVE: the result waits for the import completion.
    window.awaitPacsUpdate(uid(first_), 1);
    emit window.pacsPanel()->retrieveFinished(true, 0, true);
    EXPECT_EQ(window.importWaits().pacsUpdateStudy, uid(first_));
    emit window.databasePanel()->finished(QString());
    EXPECT_EQ(window.statusLabel()->text(), QStringLiteral("Estudo atualizado do PACS: nenhuma série nova."));

    window.awaitPacsUpdate(uid(first_), 1);
    addToDatabase(second_);
    emit window.databasePanel()->finished(QString());
    EXPECT_EQ(window.statusLabel()->text(), QStringLiteral("Estudo atualizado do PACS: 1 série(s) nova(s)."));
    EXPECT_TRUE(window.importWaits().pacsUpdateStudy.isEmpty());
    ASSERT_TRUE(waitFor([&] { return window.seriesList().size() == 2u; }));

    // A failed retrieval clears the update silently.
    window.awaitPacsUpdate(uid(first_), 1);
    emit window.pacsPanel()->retrieveFinished(false, 0, false);
    EXPECT_TRUE(window.importWaits().pacsUpdateStudy.isEmpty());

    // The derived-save callback gets true even when the import had problems.
    int calls = 0;
    bool ok = false;
    QString message;
    window.awaitDerivedSave(
        uid(first_), [&](bool success, const QString& text) { ++calls, ok = success, message = text; });
    emit window.databasePanel()->finished(QStringLiteral("2 arquivos com <erro>."));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ok);
    EXPECT_EQ(message, QStringLiteral("2 arquivos com <erro>."));
    EXPECT_TRUE(window.importWaits().derivedSaveStudy.isEmpty());
    EXPECT_FALSE(window.importWaits().derivedSaveDone);
    // The message is shown literally, never as markup.
    EXPECT_FALSE(window.statusLabel()->text().contains(QStringLiteral("<erro>")));
}

TEST_F(Imports, ArrivalsStayBoundedAndKeepTheOpenStudy)
{
    addToDatabase(first_);
    MainWindow window;
    window.openStudyFromDatabase(uid(first_));
    emit window.pacsPanel()->studyArriving(uid(first_), false);
    for (int i = 0; i < 1000; ++i)
        emit window.pacsPanel()->studyArriving(QStringLiteral("1.9.%1").arg(i), false);
    EXPECT_LE(window.importWaits().pacsArrivals.size(), 256);
    EXPECT_TRUE(window.importWaits().pacsArrivals.contains(uid(first_)));
    EXPECT_TRUE(window.importWaits().pacsArrivals.contains(QStringLiteral("1.9.999")));
}

TEST_F(Imports, AFinishedImportIsListedInTheHistoryWithItsCounts)
{
    MainWindow window;
    window.importFolder(dir_.filePath(QStringLiteral("um")));
    // Its start and its end: the end says how many images of how many studies.
    ASSERT_TRUE(waitFor([&] {
        for (const auto& m : window.statusCard()->messages())
            if (m.text.startsWith(QStringLiteral("8 imagem(ns) nova(s) de 1 estudo(s) importada(s) em ")))
                return true;
        return false;
    })) <<
        [&] {
            QStringList texts;
            for (const auto& m : window.statusCard()->messages())
                texts << m.text;
            return texts.join(QLatin1Char('|')).toStdString();
        }();
}

} // namespace
