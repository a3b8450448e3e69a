// The real main window opening studies offscreen: a folder, a DICOMDIR, a
// study of the database, the progress texts, a stale request and the stop.
#include "app/database/database_panel.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/status_label.h"
#include "app/opening/open_progress_session.h"
#include "app/opening/stagger_state.h"
#include "app/series/series_thumb_list.h"
#include "db/study_database.h"
#include "dicom/scan/file_scan.h"
#include "tests/app/startup_env.h"
#include "tests/support/app_fixture.h"
#include "tools/samplegen/sample_generator.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QAction>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QListWidget>
#include <QProgressBar>
#include <QSettings>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dctk.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using qd::test::waitFor;

using qd::app::MainWindow;
namespace sg = qd::tools::samplegen;

// A private data folder and a few small studies written once per test.
class Opening : public qd::test::AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        ct_ = writeCt("ct", "orvane-ct", 40);
        other_ = writeCt("outro", "outro-ct", 24);
        second_ = writeCt("ct2", "orvane-ct", 24, 2);
    }

    QString writeCt(const char* name, const char* seed, int slices, int seriesNumber = 1)
    {
        sg::CtOptions o;
        o.columns = 128;
        o.rows = 128;
        o.slices = slices;
        o.seed = seed;
        o.seriesNumber = seriesNumber;
        files_[name] = writeCtInto(QString::fromLatin1(name), o).files;
        return dir_.filePath(QString::fromLatin1(name));
    }

    QString ct_;
    QString other_;
    QString second_; // a second series of the first study
    std::map<std::string, std::vector<std::filesystem::path>> files_;
};

TEST_F(Opening, FolderOpensIntoTheFirstPaneAndFillsTheSeriesColumn)
{
    MainWindow window;
    int calls = 0;
    bool outcome = false;
    window.openPaths(
        {ct_}, [&](bool ok) { ++calls, outcome = ok; }, false);
    ASSERT_TRUE(waitFor([&] { return calls > 0; }));
    EXPECT_TRUE(outcome);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(window.viewerGrid()->pane(0)->hasVolume());
    EXPECT_EQ(window.viewerGrid()->pane(0)->sliceCount(), 40);
    EXPECT_EQ(window.centralStack()->currentWidget(), window.viewerGrid());
    EXPECT_EQ(window.seriesThumbs()->count(), 1);
    EXPECT_EQ(window.paneSeries()[0], 0);
    // The session ends by itself once the pane is done.
    EXPECT_TRUE(waitFor([&] { return !window.openInProgress(); }, 2000));
}

TEST_F(Opening, DicomdirAndEmptyFoldersAndFiles)
{
    const QString set = dir_.filePath(QStringLiteral("conjunto"));
    const auto r = sg::writeFileSet(files_["ct"], std::filesystem::u8path(set.toStdString()));
    ASSERT_TRUE(r.error.empty()) << r.error;
    const QString empty = dir_.filePath(QStringLiteral("vazia"));
    QDir().mkpath(empty);
    const QString texts = dir_.filePath(QStringLiteral("textos"));
    QDir().mkpath(texts);
    for (const char* name : {"leia-me.txt", "laudo.dcm"}) {
        QFile f(texts + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("texto, não DICOM");
    }
    const QString missing = dir_.filePath(QStringLiteral("nada.dcm"));

    MainWindow window;
    struct Case
    {
        QStringList paths;
        bool ok;
        QString message; // for a failed opening
    } cases[] = {
        {{set + QStringLiteral("/DICOMDIR")}, true, {}},
        {{empty}, false, QStringLiteral("Nenhuma imagem DICOM encontrada.")},
        {{missing}, false, QStringLiteral("O caminho não existe: %1.").arg(missing)},
        {{texts},
         false,
         QStringLiteral("Nenhuma imagem DICOM encontrada: 2 arquivo(s) lido(s) não são imagens DICOM.")},
        {{texts + QStringLiteral("/laudo.dcm")},
         false,
         QStringLiteral("Nenhuma imagem DICOM encontrada: 1 arquivo(s) lido(s) não são imagens DICOM.")},
        {{QString::fromStdString(files_["outro"][0].string()),
          QString::fromStdString(files_["outro"][1].string())},
         true,
         {}},
    };
    for (const auto& c : cases) {
        int calls = 0;
        bool outcome = !c.ok;
        window.openPaths(
            c.paths, [&](bool ok) { ++calls, outcome = ok; }, false);
        ASSERT_TRUE(waitFor([&] { return calls > 0; })) << c.paths.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(outcome, c.ok) << c.paths.join(QLatin1Char(' ')).toStdString();
        if (!c.ok) {
            EXPECT_EQ(window.statusLabel()->text(), c.message.toHtmlEscaped());
        }
    }
    EXPECT_EQ(window.viewerGrid()->pane(0)->sliceCount(), 2); // the two loose files
}

TEST_F(Opening, AnotherPatientsSeriesAreListedUnderTheirOwnRowNeverTheOpenCard)
{
    // The second folder is another patient's study.
    for (const auto& f : files_["outro"]) {
        DcmFileFormat file;
        ASSERT_TRUE(file.loadFile(f.c_str()).good());
        file.getDataset()->putAndInsertString(DCM_PatientID, "OUTRO-9");
        file.getDataset()->putAndInsertString(DCM_PatientName, "SOUZA^MARIA");
        ASSERT_TRUE(file.saveFile(f.c_str(), EXS_LittleEndianExplicit).good());
    }
    MainWindow window;
    int calls = 0;
    window.openPaths(
        {ct_, second_, other_}, [&](bool) { ++calls; }, false);
    ASSERT_TRUE(waitFor([&] { return calls > 0; }));
    const auto& list = window.seriesList();
    ASSERT_EQ(list.size(), 3u);
    const std::string openStudy = list.front().studyUid;

    // Walking the column, every series sits under the row of its own study:
    // the open study's card at the top, another study's row after it.
    QListWidget* column = window.seriesThumbs();
    std::string current = openStudy;
    int otherRows = 0;
    for (int row = 0; row < column->count(); ++row) {
        const QListWidgetItem* item = column->item(row);
        const int kind = item->data(qd::app::seriesrole::kIndex).toInt();
        if (kind == qd::app::seriesrole::kOtherExamRow) {
            ++otherRows;
            current = item->data(qd::app::seriesrole::kStudyUid).toString().toStdString();
            EXPECT_TRUE(item->data(qd::app::seriesrole::kTitle)
                            .toString()
                            .startsWith(QStringLiteral("Outro paciente: SOUZA MARIA")))
                << item->data(qd::app::seriesrole::kTitle).toString().toStdString();
            continue;
        }
        if (kind == qd::app::seriesrole::kOpenExamRow) {
            current = openStudy;
            continue;
        }
        ASSERT_GE(kind, 0);
        EXPECT_EQ(list[static_cast<std::size_t>(kind)].studyUid, current) << row;
    }
    EXPECT_EQ(otherRows, 1);

    // Presentation mode masks the other patient's name on its row and in its
    // tooltip at the switch, and brings it back when switched off.
    QAction* anonymous = window.findChild<QAction*>(QStringLiteral("modoApresentacao"));
    ASSERT_NE(anonymous, nullptr);
    const auto otherRow = [column]() -> const QListWidgetItem* {
        for (int row = 0; row < column->count(); ++row)
            if (column->item(row)->data(qd::app::seriesrole::kIndex).toInt() ==
                qd::app::seriesrole::kOtherExamRow)
                return column->item(row);
        return nullptr;
    };
    for (bool on : {true, false}) {
        anonymous->setChecked(on);
        ASSERT_NE(otherRow(), nullptr);
        const QString title = otherRow()->data(qd::app::seriesrole::kTitle).toString();
        const QString tip = otherRow()->toolTip();
        EXPECT_TRUE(title.startsWith(QStringLiteral("Outro paciente"))) << title.toStdString();
        EXPECT_EQ(title.contains(QStringLiteral("SOUZA")), !on) << title.toStdString();
        EXPECT_EQ(tip.contains(QStringLiteral("SOUZA")), !on) << tip.toStdString();
    }

    // Its row folds its own series and nothing of the open study.
    for (int row = 0; row < column->count(); ++row)
        if (column->item(row)->data(qd::app::seriesrole::kIndex).toInt() ==
            qd::app::seriesrole::kOtherExamRow)
            window.onSeriesRowClicked(column->item(row));
    for (int row = 0; row < column->count(); ++row) {
        const int kind = column->item(row)->data(qd::app::seriesrole::kIndex).toInt();
        if (kind >= 0) {
            EXPECT_EQ(column->item(row)->isHidden(),
                      list[static_cast<std::size_t>(kind)].studyUid != openStudy);
        }
    }
}

// A path from the command line that opens nothing says why, as the same path
// chosen in the window does, and the message waits for the user: the window
// has only just come up.
TEST_F(Opening, CommandLinePathThatFailsSaysWhyAndTheMessageStays)
{
    const QString missing = dir_.filePath(QStringLiteral("sumiu"));
    const QString texts = dir_.filePath(QStringLiteral("textos"));
    QDir().mkpath(texts);
    {
        QFile f(texts + QStringLiteral("/leia-me.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("não é DICOM");
    }
    const struct
    {
        QString path;
        QString message;
    } cases[] = {
        {missing, QStringLiteral("O caminho não existe: %1.").arg(missing)},
        {texts,
         QStringLiteral("Nenhuma imagem DICOM encontrada: 1 arquivo(s) lido(s) não são imagens DICOM.")},
    };
    for (const auto& c : cases) {
        MainWindow window;
        window.show();
        bool outcome = true;
        int calls = 0;
        window.openStartupPaths({c.path}, [&](bool ok) { ++calls, outcome = ok; });
        ASSERT_TRUE(waitFor([&] { return calls > 0; })) << c.path.toStdString();
        EXPECT_FALSE(outcome);
        qd::app::StatusCard* card = window.statusCard();
        EXPECT_EQ(window.statusLabel()->text(), c.message.toHtmlEscaped());
        EXPECT_TRUE(card->isVisible());
        EXPECT_FALSE(card->hideTimer()->isActive()) << "the message would hide by itself";

        // Chosen in the window, the same message is the usual passing one.
        calls = 0;
        window.openPaths(
            {c.path}, [&](bool) { ++calls; }, false);
        ASSERT_TRUE(waitFor([&] { return calls > 0; }));
        EXPECT_EQ(window.statusLabel()->text(), c.message.toHtmlEscaped());
        EXPECT_TRUE(card->hideTimer()->isActive());
    }
}

// Studies of several patients opened together: the column keeps each
// patient's exams together, the open patient's first, never alternating them
// by date.
TEST_F(Opening, EachPatientsExamsStayTogetherInTheColumn)
{
    const auto restamp = [](const std::vector<std::filesystem::path>& files, const char* id, const char* name,
                            const char* date) {
        for (const auto& f : files) {
            DcmFileFormat file;
            ASSERT_TRUE(file.loadFile(f.c_str()).good());
            file.getDataset()->putAndInsertString(DCM_PatientID, id);
            file.getDataset()->putAndInsertString(DCM_PatientName, name);
            file.getDataset()->putAndInsertString(DCM_StudyDate, date);
            ASSERT_TRUE(file.saveFile(f.c_str(), EXS_LittleEndianExplicit).good());
        }
    };
    // The open study (A, 2024), then B 2023, C 2022 and B again 2021.
    const struct
    {
        const char *name, *seed, *id, *patient, *date;
    } studies[] = {{"a", "estudo-a", "A-1", "ALVES^ANA", "20240115"},
                   {"b1", "estudo-b1", "B-2", "BRAGA^BEATRIZ", "20230110"},
                   {"c", "estudo-c", "C-3", "CUNHA^CARLOS", "20220110"},
                   {"b2", "estudo-b2", "B-2", "BRAGA^BEATRIZ", "20210110"}};
    QStringList folders;
    for (const auto& st : studies) {
        folders << writeCt(st.name, st.seed, 3);
        restamp(files_[st.name], st.id, st.patient, st.date);
    }
    MainWindow window;
    int calls = 0;
    window.openPaths(
        folders, [&](bool) { ++calls; }, false);
    ASSERT_TRUE(waitFor([&] { return calls > 0; }));
    ASSERT_EQ(window.seriesList().size(), 4u);
    ASSERT_EQ(window.seriesList().front().patientId, "A-1");

    // The patients of the exam rows, top to bottom.
    std::string rows;
    QListWidget* column = window.seriesThumbs();
    for (int row = 0; row < column->count(); ++row) {
        const QListWidgetItem* item = column->item(row);
        if (item->data(qd::app::seriesrole::kIndex).toInt() != qd::app::seriesrole::kOtherExamRow)
            continue;
        const std::string uid = item->data(qd::app::seriesrole::kStudyUid).toString().toStdString();
        for (const auto& series : window.seriesList())
            if (series.studyUid == uid)
                rows += series.patientId.substr(0, 1);
    }
    EXPECT_EQ(rows, "BBC");
}

TEST_F(Opening, StudyFromTheDatabaseAndStaleRequestsDropped)
{
    {
        qd::db::StudyDatabase db;
        ASSERT_TRUE(db.open(qd::db::databaseFile(qd::db::dataFolder())));
        for (const QString& folder : {ct_, other_})
            ASSERT_GT(
                db.addSeries(qd::dicom::scanFolder(std::filesystem::u8path(folder.toStdString()), {}, 0)), 0);
    }
    const auto uidOf = [](const QString& folder) {
        return QString::fromStdString(
            qd::dicom::scanFolder(std::filesystem::u8path(folder.toStdString()), {}, 0).front().studyUid);
    };
    const QString first = uidOf(ct_);
    const QString second = uidOf(other_);

    MainWindow window;
    // Two studies asked for in a row: only the second opens.
    emit window.databasePanel()->studyActivated(first);
    window.openStudyQuick(second);
    ASSERT_TRUE(waitFor([&] { return window.viewerGrid()->pane(0)->hasVolume(); }));
    waitFor([] { return false; }, 300);
    ASSERT_FALSE(window.seriesList().empty());
    EXPECT_EQ(QString::fromStdString(window.seriesList().front().studyUid), second);
    EXPECT_EQ(window.viewerGrid()->pane(0)->sliceCount(), 24);

    // A folder opening overtaken by a study of the database is dropped too,
    // and whoever waits on it hears once that nothing opened.
    int calls = 0;
    bool outcome = true;
    window.openPaths(
        {ct_}, [&](bool ok) { ++calls, outcome = ok; }, false);
    window.openStudyQuick(second);
    waitFor([] { return false; }, 1500);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(outcome);
    EXPECT_EQ(QString::fromStdString(window.seriesList().front().studyUid), second);

    window.openStudyQuick(QStringLiteral("1.2.3.4.nao.existe"));
    ASSERT_TRUE(waitFor(
        [&] { return window.statusLabel()->text() == QStringLiteral("O estudo não tem séries no banco."); }));
    EXPECT_EQ(QString::fromStdString(window.seriesList().front().studyUid), second); // panes untouched
}

// A study opened from the list is marked viewed: the list's "Última
// Visualização" gets the time and the "Recentes" view lists it.
TEST_F(Opening, StudyOpenedFromTheListIsMarkedViewed)
{
    const auto series = qd::dicom::scanFolder(std::filesystem::u8path(ct_.toStdString()), {}, 0);
    {
        qd::db::StudyDatabase db;
        ASSERT_TRUE(db.open(qd::db::databaseFile(qd::db::dataFolder())));
        ASSERT_GT(db.addSeries(series), 0);
    }
    const QString uid = QString::fromStdString(series.front().studyUid);
    const auto viewedAt = [] {
        qd::db::StudyDatabase db;
        if (!db.open(qd::db::databaseFile(qd::db::dataFolder())))
            return std::string();
        const auto rows = db.listStudies(std::string());
        return rows.empty() ? std::string() : rows.front().viewedAt;
    };
    EXPECT_EQ(viewedAt(), "");

    MainWindow window;
    emit window.databasePanel()->studyActivated(uid);
    ASSERT_TRUE(waitFor([&] { return window.viewerGrid()->pane(0)->hasVolume(); }));
    ASSERT_TRUE(waitFor([&] { return !viewedAt().empty(); }, 5000));

    window.showDatabasePage();
    auto* tree = window.databasePanel()->findChild<QTreeWidget*>(QStringLiteral("listaEstudos"));
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_NE(tree->topLevelItem(0)->text(qd::app::DatabasePanel::ColViewed), QStringLiteral("-"));
    auto* view = window.databasePanel()->findChild<QComboBox*>(QStringLiteral("lista-mostrar"));
    ASSERT_NE(view, nullptr);
    view->setCurrentIndex(view->findData(QStringLiteral("recentes")));
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->data(0, Qt::UserRole).toString(), uid);
    view->setCurrentIndex(view->findData(QStringLiteral("todos")));
}

// Every study whose series is shown is marked viewed, not only the first of
// an opening: here the second study of a two-study opening, shown from the
// series column.
TEST_F(Opening, EveryStudyShownFromTheColumnIsMarkedViewed)
{
    {
        qd::db::StudyDatabase db;
        ASSERT_TRUE(db.open(qd::db::databaseFile(qd::db::dataFolder())));
        for (const QString& folder : {ct_, other_})
            ASSERT_GT(
                db.addSeries(qd::dicom::scanFolder(std::filesystem::u8path(folder.toStdString()), {}, 0)), 0);
    }
    const auto viewedAt = [](const std::string& uid) {
        qd::db::StudyDatabase db;
        if (!db.open(qd::db::databaseFile(qd::db::dataFolder())))
            return std::string();
        for (const auto& row : db.listStudies(std::string()))
            if (row.studyUid == uid)
                return row.viewedAt;
        return std::string();
    };

    MainWindow window;
    int calls = 0;
    window.openPaths(
        {ct_, other_}, [&](bool) { ++calls; }, false);
    ASSERT_TRUE(waitFor([&] { return calls > 0; }));
    const auto& list = window.seriesList();
    ASSERT_EQ(list.size(), 2u);
    const std::string opened = list.front().studyUid;
    const std::string other = list.back().studyUid;
    ASSERT_NE(opened, other);
    ASSERT_TRUE(waitFor([&] { return !viewedAt(opened).empty(); }, 5000));
    EXPECT_EQ(viewedAt(other), "") << "not shown yet";

    QListWidget* column = window.seriesThumbs();
    for (int row = 0; row < column->count(); ++row)
        if (column->item(row)->data(qd::app::seriesrole::kIndex).toInt() == 1)
            window.onSeriesRowClicked(column->item(row));
    ASSERT_TRUE(waitFor([&] { return window.viewerGrid()->pane(0)->sliceCount() == 24; }));
    EXPECT_TRUE(waitFor([&] { return !viewedAt(other).empty(); }, 5000));
}

// Opening a folder and loading a series while a background task runs leave
// the task's bar, caption and cancel button as they were.
TEST_F(Opening, RunningTaskStaysVisibleAndCancellableThroughOpeningsAndLoads)
{
    MainWindow window;
    QString result;
    window.submitTask(
        QStringLiteral("Tarefa longa"),
        [](const qd::app::TaskProgress& progress, std::atomic<bool>& cancel) {
            progress(5, 10);
            while (!cancel.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return QStringLiteral("Cancelada.");
        },
        [&](const QString& text) { result = text; });
    QProgressBar* bar = window.statusProgress();
    ASSERT_TRUE(waitFor([&] { return bar->maximum() == 10; }));
    QToolButton* cancel = window.taskCancelButton();
    ASSERT_NE(cancel, nullptr);
    QWidget* card = bar->parentWidget();
    const auto taskShown = [&] {
        return !bar->isHidden() && bar->maximum() == 10 && bar->value() == 5 && !cancel->isHidden() &&
               !card->isHidden() && window.statusLabel()->text() == QStringLiteral("Tarefa longa");
    };
    EXPECT_TRUE(taskShown());

    int calls = 0;
    bool outcome = false;
    window.openPaths(
        {ct_}, [&](bool ok) { ++calls, outcome = ok; }, false);
    ASSERT_TRUE(waitFor([&] { return calls > 0; }));
    EXPECT_TRUE(outcome);
    EXPECT_TRUE(taskShown());

    int loads = 0;
    window.loadSeries(
        0, [&](bool) { ++loads; }, 0);
    ASSERT_TRUE(waitFor([&] { return loads > 0; }));
    waitFor([&] { return !window.openInProgress(); }, 2000);
    EXPECT_TRUE(taskShown());

    cancel->click();
    ASSERT_TRUE(waitFor([&] { return !result.isEmpty(); }));
    EXPECT_EQ(result, QStringLiteral("Cancelada."));
    EXPECT_TRUE(bar->isHidden());
}

TEST_F(Opening, ModalityLayoutStaggersThePanesAndTheStopCancels)
{
    QSettings().setValue(QStringLiteral("layout/modalidade/CT"), QStringLiteral("1x2"));
    MainWindow window;
    int calls = 0;
    window.openPaths(
        {ct_, second_}, [&](bool) { ++calls; }, false);
    ASSERT_TRUE(waitFor([&] { return calls > 0; }));
    EXPECT_EQ(window.viewerGrid()->columns(), 2);
    ASSERT_TRUE(waitFor([&] { return window.viewerGrid()->pane(1)->hasVolume(); }));
    EXPECT_FALSE(window.stagger().active);

    // The stop during an opening: loading panes are cancelled, the panes keep
    // what they show, the status bar says so.
    window.beginOpenProgress(false);
    window.openProgressStudy(window.seriesList().front().studyUid);
    auto flag = std::make_shared<std::atomic<bool>>(false);
    window.openProgressPane(1, 10, flag);
    window.interruptOpening();
    EXPECT_FALSE(window.openInProgress());
    EXPECT_EQ(window.paneSeries()[1], 1);
    EXPECT_EQ(window.statusBar()->currentMessage(),
              QStringLiteral("Abertura interrompida: clique numa série da coluna para abrir."));
    QSettings().remove(QStringLiteral("layout/modalidade/CT"));
}

TEST_F(Opening, MalformedModalityLayoutsAreIgnored)
{
    MainWindow window;
    for (const char* value : {"0x2", "2x", "2x2x2", "ax1"}) {
        QSettings().setValue(QStringLiteral("layout/modalidade/CT"), QString::fromLatin1(value));
        int calls = 0;
        window.openPaths(
            {ct_}, [&](bool) { ++calls; }, false);
        ASSERT_TRUE(waitFor([&] { return calls > 0; }));
        EXPECT_EQ(window.viewerGrid()->rows() * window.viewerGrid()->columns(), 1) << value;
    }
    QSettings().remove(QStringLiteral("layout/modalidade/CT"));
}

TEST_F(Opening, SeriesStepsStopAtTheEndsAndModeEntriesReturn)
{
    MainWindow window;
    int calls = 0;
    window.openPaths(
        {ct_, second_}, [&](bool) { ++calls; }, false);
    ASSERT_TRUE(waitFor([&] { return calls > 0; }));
    ASSERT_EQ(window.seriesList().size(), 2u);
    QAction* next = window.findChild<QAction*>(QStringLiteral("proximaSerie"));
    QAction* previous = window.findChild<QAction*>(QStringLiteral("serieAnterior"));
    ASSERT_TRUE(next && previous);
    previous->trigger(); // already on the first: nothing
    EXPECT_EQ(window.paneSeries()[0], 0);
    next->trigger();
    EXPECT_EQ(window.paneSeries()[0], 1);
    next->trigger(); // on the last: nothing
    EXPECT_EQ(window.paneSeries()[0], 1);
    ASSERT_TRUE(waitFor([&] { return window.viewerGrid()->pane(0)->sliceCount() == 24; }));

    // A mode that cannot start keeps the layout mark where it was, and a
    // second choice of it cannot loop.
    QAction* mpr = window.findChild<QAction*>(QStringLiteral("modoMpr"));
    QAction* one = window.findChild<QAction*>(QStringLiteral("layout-1x1"));
    ASSERT_TRUE(mpr && one);
    mpr->trigger();
    mpr->trigger();
    EXPECT_TRUE(one->isChecked());
}

TEST_F(Opening, StatusLineEscapesDataAndRunsThePendingStationOnce)
{
    MainWindow window;
    window.statusLabel()->showPlain(QStringLiteral("<a href=\"laudo:x\">Fulano</a>"));
    EXPECT_TRUE(window.statusLabel()->text().startsWith(QStringLiteral("&lt;a")));
    int runs = 0;
    window.offerStation([&] { ++runs; });
    window.handleStatusLink(QStringLiteral("estacao-pronta"));
    window.handleStatusLink(QStringLiteral("estacao-pronta"));
    EXPECT_EQ(runs, 1);
    window.handleStatusLink(QStringLiteral("qualquer"));
    EXPECT_EQ(runs, 1);
}

} // namespace
