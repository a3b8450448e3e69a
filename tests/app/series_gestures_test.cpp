// The series column's gestures on a real main window: series dragged onto a
// frame's layer button, clicks on study rows and series rows, the context
// menu that opens a series in a free frame, the grouping of the patient's
// other exams, the presentation switch and the spine labelling options entry.
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/status_label.h"
#include "app/series/series_items.h"
#include "app/series/series_thumb_list.h"
#include "app/series/study_card.h"
#include "db/study_database.h"
#include "dicom/scan/file_scan.h"
#include "tests/support/app_fixture.h"
#include "tools/samplegen/sample_generator.h"
#include "view/overlay/presentation.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using qd::test::waitFor;

using qd::app::MainWindow;
using qd::dicom::SeriesInfo;
namespace role = qd::app::seriesrole;
namespace sg = qd::tools::samplegen;

const QString kSeriesType = QStringLiteral("application/x-orvane-series");

SeriesInfo fakeSeries(const std::string& study, const std::string& uid, int number,
                      const std::string& date = "20240301")
{
    SeriesInfo s;
    s.studyUid = study;
    s.seriesUid = uid;
    s.seriesNumber = number;
    s.modality = "CT";
    s.patientName = "SILVA^ANA";
    s.patientId = "123";
    s.studyDate = date;
    s.studyTime = "101500";
    s.studyDescription = "TC DE TORAX";
    s.description = "Serie " + std::to_string(number);
    qd::dicom::ImageEntry e;
    e.path = "/nao/existe/" + uid + ".dcm";
    e.sopInstanceUid = uid + ".1";
    s.images.push_back(e);
    return s;
}

QString statusText(const MainWindow& window)
{
    return window.statusLabel() ? window.statusLabel()->text() : QString();
}

QList<int> rowKinds(const MainWindow& window)
{
    QList<int> kinds;
    for (int row = 0; row < window.seriesThumbs()->count(); ++row)
        kinds.append(window.seriesThumbs()->item(row)->data(role::kIndex).toInt());
    return kinds;
}

QListWidgetItem* rowOfKind(const MainWindow& window, int kind, int skip = 0)
{
    for (int row = 0; row < window.seriesThumbs()->count(); ++row)
        if (window.seriesThumbs()->item(row)->data(role::kIndex).toInt() == kind && skip-- == 0)
            return window.seriesThumbs()->item(row);
    return nullptr;
}

class SeriesGestures : public qd::test::AppFixture
{
protected:
    void SetUp() override { AppFixture::SetUp(); }
    void TearDown() override
    {
        qd::view::setPresentationMode(false);
        AppFixture::TearDown();
    }

    // Two CT series of one generated study, scanned from disk.
    std::vector<SeriesInfo> realStudy()
    {
        const QString root = dir_.filePath(QStringLiteral("estudo"));
        for (int number : {1, 2}) {
            sg::CtOptions o;
            o.columns = 32;
            o.rows = 32;
            o.slices = 4;
            o.seriesNumber = number;
            o.seriesDescription = "Serie " + std::to_string(number);
            writeCtInto(QStringLiteral("estudo/s%1").arg(number), o);
        }
        return qd::dicom::scanFolder(std::filesystem::u8path(root.toStdString()), {}, 0);
    }

    // The study with series 0 shown in pane 0 of a 1 × 1 grid.
    void openFirst(MainWindow& window)
    {
        const std::vector<SeriesInfo> study = realStudy();
        ASSERT_EQ(study.size(), 2u);
        window.installStudySeries(study);
        window.viewerGrid()->setActivePane(0);
        window.loadSeries(0, {}, 0);
        ASSERT_TRUE(waitFor([&] { return window.viewerGrid()->pane(0)->hasVolume(); }));
        ASSERT_EQ(window.paneSeries()[0], 0);
    }
};

// ---------------------------------------------------------------- layer button

TEST_F(SeriesGestures, LayerButtonTakesOneValidSeriesAndMarksItselfAsTarget)
{
    MainWindow window;
    window.installStudySeries(
        {fakeSeries("1.1", "a", 1), fakeSeries("1.1", "b", 2), fakeSeries("1.1", "c", 3)});
    QToolButton* button = window.viewerGrid()->pane(0)->layersButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(window.viewerGrid()->pane(3)->layersButton()->property("qdViewIndex").toInt(), 3);
    const auto enter = [button](QMimeData& data) {
        QDragEnterEvent event(QPoint(3, 3), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        event.setAccepted(false);
        QCoreApplication::sendEvent(button, &event);
        return event.isAccepted();
    };
    const auto drop = [button](QMimeData& data) {
        QDropEvent event(QPointF(3, 3), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        event.setAccepted(false);
        QCoreApplication::sendEvent(button, &event);
        return event.isAccepted();
    };

    // Payloads that name no series of this window never get the target look
    // and drop nothing (the refused drag goes on to the window, which refuses
    // the drop as well).
    for (const QByteArray& payload :
         {QByteArray("abc"), QByteArray(""), QByteArray("3"), QByteArray("-1"), QByteArray("1x")}) {
        QMimeData data;
        data.setData(kSeriesType, payload);
        enter(data);
        EXPECT_FALSE(button->property("alvo").toBool()) << payload.constData();
        EXPECT_FALSE(drop(data)) << payload.constData();
    }
    QMimeData text;
    text.setText(QStringLiteral("2"));
    EXPECT_FALSE(enter(text));
    QCoreApplication::processEvents();
    EXPECT_FALSE(statusText(window).contains(QStringLiteral("camadas")));

    QMimeData series;
    series.setData(kSeriesType, "2");
    EXPECT_TRUE(enter(series));
    EXPECT_TRUE(button->property("alvo").toBool());
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(button, &leave);
    EXPECT_FALSE(button->property("alvo").toBool());

    EXPECT_TRUE(enter(series));
    EXPECT_TRUE(drop(series));
    EXPECT_FALSE(button->property("alvo").toBool());
    // The layer is asked for after the drop returned: pane 0 shows no image,
    // so the window says what to do first.
    EXPECT_FALSE(statusText(window).contains(QStringLiteral("camadas")));
    QCoreApplication::processEvents();
    EXPECT_EQ(
        statusText(window),
        QStringLiteral("Abra primeiro uma série neste quadro; depois arraste a outra para as camadas."));
}

// ---------------------------------------------------------------- row clicks

TEST_F(SeriesGestures, StudyRowClicksFoldCompareOrWait)
{
    MainWindow window;
    window.installStudySeries({fakeSeries("1.1", "a", 1), fakeSeries("1.1", "b", 2)});
    auto* list = window.seriesThumbs();
    auto* header = new QListWidgetItem;
    header->setData(role::kIndex, role::kOpenExamRow);
    list->insertItem(0, header);
    auto* local = new QListWidgetItem;
    local->setData(role::kIndex, role::kLocalPriorRow);
    local->setData(role::kStudyUid, QStringLiteral("7.7"));
    list->addItem(local);
    auto* remote = new QListWidgetItem;
    remote->setData(role::kIndex, role::kRemotePriorRow);
    remote->setData(role::kStudyUid, QStringLiteral("8.8"));
    list->addItem(remote);

    emit list->itemClicked(header);
    EXPECT_FALSE(window.studyCard()->expanded());
    EXPECT_FALSE(header->data(role::kExpanded).toBool());
    EXPECT_TRUE(window.seriesItemFor(0)->isHidden());
    EXPECT_TRUE(window.seriesItemFor(1)->isHidden());
    EXPECT_FALSE(local->isHidden());
    emit list->itemClicked(header);
    EXPECT_TRUE(window.studyCard()->expanded());
    EXPECT_FALSE(window.seriesItemFor(0)->isHidden());

    // Comparing needs a series of the open exam in the active frame.
    emit list->itemClicked(local);
    EXPECT_EQ(statusText(window), QStringLiteral("Abra primeiro uma série do exame atual."));
    EXPECT_EQ(window.seriesList().size(), 2u);

    // A remote prior this window never listed has nothing to download.
    window.statusLabel()->showText(QStringLiteral("antes"));
    emit list->itemClicked(remote);
    EXPECT_EQ(statusText(window), QStringLiteral("antes"));
    EXPECT_EQ(window.seriesThumbs()->count(), 5);
}

TEST_F(SeriesGestures, SeriesRowClickLoadsIntoTheActiveFrameUnlessAlreadyThere)
{
    MainWindow window;
    ASSERT_NO_FATAL_FAILURE(openFirst(window));
    auto* list = window.seriesThumbs();
    window.statusLabel()->showText(QStringLiteral("antes"));
    emit list->itemClicked(window.seriesItemFor(0));
    QCoreApplication::processEvents();
    EXPECT_EQ(statusText(window), QStringLiteral("antes")); // no load started

    emit list->itemClicked(window.seriesItemFor(1));
    EXPECT_EQ(window.paneSeries()[0], 1);
    ASSERT_TRUE(waitFor([&] {
        return window.viewerGrid()->pane(0)->hasVolume() &&
               window.viewerGrid()->pane(0)->volume().seriesUid == window.seriesList()[1].seriesUid;
    }));
}

// ---------------------------------------------------------------- context menu

TEST_F(SeriesGestures, ContextMenuOpensTheSeriesInAFreeFrameAndGrowsTheGrid)
{
    MainWindow window;
    ASSERT_NO_FATAL_FAILURE(openFirst(window));
    auto* list = window.seriesThumbs();
    list->resize(160, 600);

    // A study row opens nothing.
    auto* header = new QListWidgetItem;
    header->setData(role::kIndex, role::kOpenExamRow);
    list->insertItem(0, header);
    list->doItemsLayout();
    emit list->customContextMenuRequested(list->visualItemRect(header).center());
    EXPECT_EQ(window.viewerGrid()->rows() * window.viewerGrid()->columns(), 1);
    delete header;
    list->doItemsLayout();

    // All frames in use: the 1 × 1 grid becomes 1 × 2 and series 1 goes to
    // the new frame, which becomes the active one.
    emit list->customContextMenuRequested(list->visualItemRect(window.seriesItemFor(1)).center());
    EXPECT_EQ(window.viewerGrid()->rows(), 1);
    EXPECT_EQ(window.viewerGrid()->columns(), 2);
    EXPECT_EQ(window.viewerGrid()->activePane(), 1);
    EXPECT_EQ(window.paneSeries()[1], 1);
    EXPECT_EQ(window.paneSeries()[0], 0);
    ASSERT_TRUE(waitFor([&] { return window.viewerGrid()->pane(1)->hasVolume(); }));

    // In the MPR layout the series is not placed anywhere.
    window.viewerGrid()->setMprMode(true);
    EXPECT_EQ(window.openSeriesInFreePane(0, {}), -1);
    EXPECT_EQ(statusText(window),
              QStringLiteral("Saia do MPR/3D (Alt+1) para abrir séries em outros quadros."));
    window.viewerGrid()->setMprMode(false);
    EXPECT_EQ(window.openSeriesInFreePane(5, {}), -1);
}

TEST(SeriesGrid, GrowthWhenEveryFrameIsInUse)
{
    const struct
    {
        int panes;
        int rows;
        int columns;
    } cases[] = {{0, 1, 1}, {1, 1, 2}, {2, 1, 3}, {3, 2, 2}, {4, 2, 3},
                 {5, 2, 3}, {6, 2, 4}, {7, 2, 4}, {8, 3, 4}, {11, 3, 4}};
    for (const auto& c : cases) {
        const QSize grid = qd::app::grownGrid(c.panes);
        EXPECT_EQ(grid.height(), c.rows) << c.panes;
        EXPECT_EQ(grid.width(), c.columns) << c.panes;
    }
    EXPECT_FALSE(qd::app::grownGrid(12).isValid());
}

TEST(SeriesPriors, PartnerScoreAndTooltip)
{
    SeriesInfo reference = fakeSeries("1", "r", 1);
    reference.description = "AXIAL  pulmao";
    SeriesInfo same = fakeSeries("2", "s", 1);
    same.description = "axial pulmao";
    SeriesInfo sagittal = fakeSeries("2", "t", 2);
    sagittal.images.front().orientation = {0, 1, 0, 0, 0, -1};
    sagittal.modality = "MR";
    EXPECT_DOUBLE_EQ(qd::app::priorSeriesScore(same, reference), 0.001 + 2 + 4 + 3);
    EXPECT_DOUBLE_EQ(qd::app::priorSeriesScore(sagittal, reference), 0.001);
    EXPECT_EQ(qd::app::examTooltip(QStringLiteral("  TC \n TORAX "), QStringLiteral("dica")),
              QStringLiteral("TC TORAX\ndica"));
    EXPECT_EQ(qd::app::examTooltip(QStringLiteral("  "), QStringLiteral("dica")), QStringLiteral("dica"));
}

// ---------------------------------------------------------------- exam groups

class SeriesExamGroups : public SeriesGestures
{
protected:
    // The patient's other exams in the local database.
    void storePriors(const std::vector<SeriesInfo>& series)
    {
        qd::db::StudyDatabase db;
        ASSERT_TRUE(db.open(qd::db::databaseFile(qd::db::dataFolder())));
        ASSERT_GE(db.addSeries(series), 0);
    }
};

TEST_F(SeriesExamGroups, OlderPriorsFollowTheOpenExamNewestFirst)
{
    SeriesInfo older = fakeSeries("2.2", "o", 1, "20230101");
    SeriesInfo oldest = fakeSeries("3.3", "p", 1, "20220101");
    SeriesInfo stranger = fakeSeries("4.4", "q", 1, "20230601");
    stranger.patientId = "1234"; // contains the open patient's ID: another patient
    ASSERT_NO_FATAL_FAILURE(storePriors({oldest, older, stranger}));

    MainWindow window;
    window.installStudySeries({fakeSeries("1.1", "a", 1), fakeSeries("1.1", "b", 2)});
    EXPECT_EQ(rowKinds(window), (QList<int>{0, 1, role::kLocalPriorRow, role::kLocalPriorRow}));
    EXPECT_EQ(window.seriesThumbs()->item(2)->data(role::kStudyUid).toString(), QStringLiteral("2.2"));
    EXPECT_EQ(window.seriesThumbs()->item(2)->data(role::kDate).toString(), QStringLiteral("01/01/2023"));
    EXPECT_EQ(window.seriesThumbs()->item(2)->data(role::kModality).toString(), QStringLiteral("CT"));
    EXPECT_EQ(window.seriesThumbs()->item(3)->data(role::kStudyUid).toString(), QStringLiteral("3.3"));
    EXPECT_EQ(
        window.seriesThumbs()->item(2)->toolTip(),
        QStringLiteral("<qt>TC DE TORAX<br>Clique para comparar lado a lado com o exame atual (Ctrl+Shift+C "
                       "compara com o mais recente)</qt>"));
    EXPECT_FALSE(window.studyCard()->isHidden());
}

TEST_F(SeriesExamGroups, ANewerPriorPutsTheOpenExamUnderItsOwnHeader)
{
    ASSERT_NO_FATAL_FAILURE(
        storePriors({fakeSeries("2.2", "o", 1, "20230101"), fakeSeries("5.5", "n", 1, "20250101"),
                     fakeSeries("6.6", "d", 1, "20240301")}));
    MainWindow window;
    window.installStudySeries({fakeSeries("1.1", "a", 1), fakeSeries("1.1", "b", 2)});
    // Newest first; the open exam's block goes before the first older exam,
    // after a prior of the same day.
    EXPECT_EQ(rowKinds(window), (QList<int>{role::kLocalPriorRow, role::kLocalPriorRow, role::kOpenExamRow, 0,
                                            1, role::kLocalPriorRow}));
    EXPECT_EQ(window.seriesThumbs()->item(0)->data(role::kStudyUid).toString(), QStringLiteral("5.5"));
    EXPECT_EQ(window.seriesThumbs()->item(1)->data(role::kStudyUid).toString(), QStringLiteral("6.6"));
    const QListWidgetItem* header = window.seriesThumbs()->item(2);
    EXPECT_EQ(header->data(role::kStudyUid).toString(), QStringLiteral("1.1"));
    EXPECT_EQ(header->data(role::kImageCount).toString(), QStringLiteral("2"));
    EXPECT_EQ(header->data(role::kDate).toString(), QStringLiteral("01/03/2024"));
    EXPECT_TRUE(header->data(role::kExpanded).toBool());
    EXPECT_TRUE(window.studyCard()->isHidden());

    // Folding from the header hides the open exam's series only.
    emit window.seriesThumbs()->itemClicked(window.seriesThumbs()->item(2));
    EXPECT_TRUE(window.seriesItemFor(0)->isHidden());
    EXPECT_FALSE(window.seriesThumbs()->item(0)->isHidden());
    // Refreshing the card keeps the header standing for it.
    window.refreshStudyCard();
    EXPECT_TRUE(window.studyCard()->isHidden());
}

TEST_F(SeriesExamGroups, PresentationSwitchRefreshesTheCardAndKeepsTheRows)
{
    ASSERT_NO_FATAL_FAILURE(storePriors({fakeSeries("2.2", "o", 1, "20230101")}));
    MainWindow window;
    window.installStudySeries({fakeSeries("1.1", "a", 1)});
    EXPECT_TRUE(window.studyCard()->toolTip().contains(QStringLiteral("ID 123")));
    QListWidgetItem* card = window.seriesThumbs()->item(0);
    QListWidgetItem* prior = window.seriesThumbs()->item(1);
    const int generation = window.seriesListGeneration();
    auto* action = window.findChild<QAction*>(QStringLiteral("modoApresentacao"));
    ASSERT_NE(action, nullptr);
    action->setChecked(true);
    EXPECT_TRUE(window.studyCard()->toolTip().isEmpty());
    EXPECT_EQ(window.seriesThumbs()->item(0), card);
    EXPECT_EQ(window.seriesThumbs()->item(1), prior);
    EXPECT_EQ(window.seriesListGeneration(), generation);
    action->setChecked(false);
    EXPECT_TRUE(window.studyCard()->toolTip().contains(QStringLiteral("ID 123")));
}

TEST_F(SeriesExamGroups, ALocalPriorClickComparesSideBySide)
{
    MainWindow window;
    ASSERT_NO_FATAL_FAILURE(openFirst(window));
    // The same generated series stored as another exam of the patient.
    std::vector<SeriesInfo> prior = window.seriesList();
    for (auto& s : prior) {
        s.studyUid = "9.9.9";
        s.seriesUid += ".9";
        s.studyDate = "20200101";
        for (auto& image : s.images)
            image.sopInstanceUid += ".9";
    }
    prior[1].description = "outra";
    prior[1].modality = "MR";
    ASSERT_NO_FATAL_FAILURE(storePriors(prior));
    window.installStudySeries(std::vector<SeriesInfo>(window.seriesList()));
    QListWidgetItem* row = nullptr;
    ASSERT_TRUE(row = rowOfKind(window, role::kLocalPriorRow));
    window.viewerGrid()->setActivePane(0);
    window.loadSeries(0, {}, 0);
    ASSERT_TRUE(waitFor([&] { return window.viewerGrid()->pane(0)->hasVolume(); }));

    emit window.seriesThumbs()->itemClicked(row);
    EXPECT_EQ(window.seriesList().size(), 4u);
    EXPECT_EQ(window.viewerGrid()->columns(), 2);
    EXPECT_EQ(window.viewerGrid()->activePane(), 0);
    const int partner = window.paneSeries()[1];
    ASSERT_GE(partner, 2);
    // The prior series with the same name and modality wins.
    EXPECT_EQ(window.seriesList()[static_cast<std::size_t>(partner)].seriesUid, prior[0].seriesUid);
    EXPECT_EQ(statusText(window),
              QStringLiteral("Comparando com o exame de 01/01/2020: a rolagem de um lado move o outro."));
    ASSERT_TRUE(waitFor([&] { return window.viewerGrid()->pane(1)->hasVolume(); }));
}

// ---------------------------------------------------------------- spine options entry

TEST_F(SeriesGestures, SpineOptionsEntryOpensTheDialog)
{
    MainWindow window;
    auto* action = window.findChild<QAction*>(QStringLiteral("opcoesRotulagemColuna"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QStringLiteral("Opções da rotulagem da coluna..."));
    EXPECT_EQ(action->menuRole(), QAction::NoRole);
    QString title;
    QTimer::singleShot(0, [&title] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            title = dialog->windowTitle();
            dialog->reject();
        }
    });
    action->trigger();
    EXPECT_EQ(title, QStringLiteral("Rotulagem da coluna"));
}

} // namespace
