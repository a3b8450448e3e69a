// The window's measurements dock following the active pane, and the
// recent-studies popup over a real database: viewed studies listed with
// their texts, each with a thumbnail of its largest series decoded in the
// background, and nothing left to do once it closes.

#include "app/mainwindow/main_window.h"
#include "app/measurements/measurements_panel.h"
#include "db/study_database.h"
#include "dicom/scan/file_scan.h"
#include "tests/support/app_fixture.h"
#include "view/viewer_grid.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFrame>
#include <QIcon>
#include <QListWidget>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

namespace sg = qd::tools::samplegen;
using qd::app::MainWindow;
using qd::test::waitFor;

class WindowRooms : public qd::test::AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
        QSettings().clear();
    }
    // One study of two series: 4 images of 64 pixels, then 6 of 128.
    QString seedViewedStudy(bool viewed)
    {
        sg::CtOptions o;
        o.columns = o.rows = 64;
        o.slices = 4;
        writeCtInto(QStringLiteral("s1"), o);
        o.columns = o.rows = 128;
        o.slices = 6;
        o.seriesNumber = 2;
        writeCtInto(QStringLiteral("s2"), o);
        qd::db::StudyDatabase db;
        EXPECT_TRUE(db.open(qd::db::databaseFile(qd::db::dataFolder())));
        std::string uid;
        for (const char* name : {"s1", "s2"}) {
            const auto series = qd::dicom::scanFolder(
                std::filesystem::u8path(dir_.filePath(QLatin1String(name)).toStdString()), {}, 1);
            EXPECT_GT(db.addSeries(series), 0);
            uid = series.front().studyUid;
        }
        if (viewed) {
            EXPECT_TRUE(db.markViewed(uid, "2026-01-02 10:00:00"));
        }
        return QString::fromStdString(uid);
    }
    static QListWidget* popupList(MainWindow& window)
    {
        auto* popup = window.findChild<QFrame*>(QStringLiteral("recentPopup"));
        return popup ? popup->findChild<QListWidget*>() : nullptr;
    }
};

TEST_F(WindowRooms, ViewedStudiesGetTheThumbnailOfTheirLargestSeries)
{
    const QString uid = seedViewedStudy(true);
    MainWindow window;
    window.showRecentStudies(nullptr);
    QListWidget* list = popupList(window);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 1);
    QListWidgetItem* item = list->item(0);
    EXPECT_EQ(item->data(Qt::UserRole).toString(), uid);
    EXPECT_EQ(item->data(Qt::UserRole + 5).toString(), QStringLiteral("CT"));
    ASSERT_TRUE(waitFor([&] { return !item->data(Qt::DecorationRole).value<QIcon>().isNull(); }));
    // The 128-pixel series has more images: its picture, not enlarged to 160.
    const QList<QSize> sizes = item->data(Qt::DecorationRole).value<QIcon>().availableSizes();
    ASSERT_FALSE(sizes.isEmpty());
    EXPECT_EQ(sizes.front(), QSize(128, 128));
}

TEST_F(WindowRooms, NothingViewedAndAClosedPopup)
{
    seedViewedStudy(false);
    MainWindow window;
    window.showRecentStudies(nullptr);
    QListWidget* list = popupList(window);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Nenhum exame visualizado ainda."));
    EXPECT_EQ(list->item(0)->flags(), Qt::NoItemFlags);
    list->window()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(popupList(window), nullptr);
}

TEST_F(WindowRooms, MeasurementsDockFollowsTheActivePane)
{
    MainWindow window;
    auto* dock = window.findChild<QDockWidget*>(QStringLiteral("measureDock"));
    ASSERT_TRUE(dock);
    EXPECT_TRUE(dock->isHidden());
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Medidas"));
    QAction* toggle = dock->toggleViewAction();
    EXPECT_EQ(toggle->text(), QStringLiteral("Painel de medidas"));
    EXPECT_EQ(toggle->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+M")));
    qd::app::MeasurementsPanel* panel = window.measurementsPanel();
    EXPECT_EQ(panel->view(), window.viewerGrid()->activeView());
    // Two panes side by side; the second made active is the one listed.
    for (QAction* a : window.findChildren<QAction*>())
        if (a->data() == QVariant(QPoint(2, 1)) && a->actionGroup())
            a->trigger();
    window.viewerGrid()->setActivePane(1);
    ASSERT_EQ(window.viewerGrid()->activeView(), window.viewerGrid()->pane(1));
    EXPECT_EQ(panel->view(), window.viewerGrid()->pane(1));
}

} // namespace
