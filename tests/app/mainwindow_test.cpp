// The main window shell: registry, menus, grid swap and session keeper.
#include "app/database/database_panel.h"
#include "app/mainwindow/main_window.h"
#include "measure/cardiac/station/coronary_report_window.h"
#include "measure/prostate/station/pirads_window.h"
#include "measure/rads/station/rads_window.h"
#include "tests/app/startup_env.h"
#include "view/overlay/overlay_events.h"
#include "view/overlay/presentation.h"
#include "view/viewer_grid.h"

#include <QActionGroup>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>

namespace {

using qd::app::MainWindow;

TEST(MainWindow, FirstPlainWindowIsPrimaryAndCurrentFallsBack)
{
    MainWindow hidden;
    EXPECT_EQ(MainWindow::primary(), &hidden);
    EXPECT_EQ(MainWindow::current(nullptr), nullptr); // nothing visible
    EXPECT_EQ(MainWindow::current(&hidden), &hidden);
    {
        MainWindow extra(nullptr, &hidden, false);
        extra.show();
        EXPECT_EQ(MainWindow::primary(), &hidden);
        EXPECT_EQ(MainWindow::current(nullptr), &extra);
        extra.hide();
        hidden.show();
        qd::test::waitMs(30);
        EXPECT_EQ(MainWindow::current(nullptr), &hidden);
    }
    MainWindow worker(nullptr, nullptr, true);
    EXPECT_TRUE(worker.isReportWorkerWindow());
    EXPECT_EQ(MainWindow::primary(), &hidden);
}

TEST(MainWindow, MenusPanelsAndActiveView)
{
    MainWindow window;
    ASSERT_NE(window.viewMenu(), nullptr);
    EXPECT_EQ(window.viewMenu()->title(), QStringLiteral("&Exibir"));
    EXPECT_EQ(window.helpMenu()->title(), QStringLiteral("Aju&da"));
    EXPECT_NE(window.databasePanel(), nullptr);
    EXPECT_TRUE(window.mouseToolGroup()->isExclusive());
    EXPECT_EQ(window.activeView(), window.viewerGrid()->activeView());
    EXPECT_STREQ(window.metaObject()->className(), "qd::app::MainWindow");
    // The empty list teaches the import entry's own shortcut (Ctrl+I sends to the RIS).
    const QString empty = window.databasePanel()->findChild<QLabel*>(QStringLiteral("bancoVazio"))->text();
    EXPECT_TRUE(empty.contains(QStringLiteral("(Ctrl+Shift+I)"))) << empty.toStdString();

    qd::view::ViewerGrid* mainGrid = window.viewerGrid();
    window.swapWorkspaceGrid();
    EXPECT_TRUE(window.workspaceShown());
    EXPECT_NE(window.viewerGrid(), mainGrid);
    window.swapWorkspaceGrid();
    EXPECT_EQ(window.viewerGrid(), mainGrid);

    QStringList imports;
    QObject::connect(window.databasePanel(), &qd::app::DatabasePanel::importRequested,
                     [&](const QString& f) { imports.append(f); });
    window.importFolder(QStringLiteral("/media/cd"));
    EXPECT_EQ(imports, QStringList{QStringLiteral("/media/cd")});
}

// Ctrl+Alt+A switches presentation mode, stores it under "apresentacao/ativo"
// and reaches the views once per switch, through the overlay notifier. At
// start the process flag comes from "apresentacao/modo", then the switch's
// own "apresentacao/ativo" turns the mode on with the entry checked. Neither
// key is ever removed.
TEST(MainWindow, PresentationModeIsStoredUnderItsKeyAndAnnounced)
{
    const QString active = QStringLiteral("apresentacao/ativo");
    const QString atStart = QStringLiteral("apresentacao/modo");
    QSettings().remove(QStringLiteral("apresentacao"));
    QSettings().setValue(active, true);
    {
        MainWindow window;
        EXPECT_TRUE(qd::view::presentationMode());
        QAction* anonymous = window.findChild<QAction*>(QStringLiteral("modoApresentacao"));
        ASSERT_NE(anonymous, nullptr);
        EXPECT_TRUE(anonymous->isChecked());

        QSignalSpy announced(qd::view::overlayEvents(), &qd::view::OverlayEvents::presentationModeChanged);
        window.show();
        QApplication::setActiveWindow(&window);
        QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
        ASSERT_EQ(announced.count(), 1);
        EXPECT_FALSE(announced.at(0).at(0).toBool());
        EXPECT_FALSE(qd::view::presentationMode());
        QSettings settings;
        EXPECT_TRUE(settings.contains(active));
        EXPECT_FALSE(settings.value(active).toBool());
        EXPECT_FALSE(settings.contains(atStart)); // the switch keeps to its own key
        anonymous->trigger();
        ASSERT_EQ(announced.count(), 2);
        EXPECT_TRUE(announced.at(1).at(0).toBool());
        EXPECT_TRUE(QSettings().value(active).toBool());
        anonymous->trigger();
    }

    // Start-up: either key turns the mode on, and the entry shows the mode in
    // force. Both keys stay as they were.
    const struct
    {
        QVariant atStart, active;
        bool on, checked;
    } cases[] = {{{}, {}, false, false},
                 {true, {}, true, true},
                 {false, true, true, true},
                 {true, true, true, true},
                 {false, false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.atStart.toString().toStdString() << "/" << c.active.toString().toStdString());
        QSettings settings;
        settings.remove(QStringLiteral("apresentacao"));
        if (c.atStart.isValid())
            settings.setValue(atStart, c.atStart);
        if (c.active.isValid())
            settings.setValue(active, c.active);
        settings.sync();
        {
            MainWindow window;
            EXPECT_EQ(qd::view::presentationMode(), c.on);
            EXPECT_EQ(window.findChild<QAction*>(QStringLiteral("modoApresentacao"))->isChecked(), c.checked);
        }
        for (const auto& [key, value] : {std::pair{atStart, c.atStart}, std::pair{active, c.active}}) {
            EXPECT_EQ(QSettings().contains(key), value.isValid()) << key.toStdString();
            EXPECT_EQ(QSettings().value(key).toBool(), value.toBool()) << key.toStdString();
        }
    }
    QSettings().remove(QStringLiteral("apresentacao"));
    qd::view::setPresentationMode(false);
}

TEST(MainWindow, SessionKeeperStartsOnceAndOpensReportBack)
{
    MainWindow window;
    EXPECT_FALSE(window.sessionKeeperRunning());
    window.startSessionKeeper(true);
    window.startSessionKeeper(false);
    EXPECT_TRUE(window.sessionKeeperRunning());

    int calls = 0;
    bool outcome = true;
    window.openPaths(
        {QStringLiteral("/x")},
        [&](bool ok) {
            ++calls;
            outcome = ok;
        },
        false);
    EXPECT_EQ(calls, 0); // never before the caller returns
    for (int i = 0; i < 200 && calls == 0; ++i)
        qd::test::waitMs(10);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(outcome);           // nothing could be opened: not reported as success
    window.openPaths({}, {}, false); // an empty callback is allowed
    qd::test::waitMs(10);
}

TEST(MainWindow, PreferencesOpenWindowModalAndGoAwayOnClose)
{
    MainWindow window;
    window.show();
    window.openPreferences(true);
    auto* dialog = window.findChild<QDialog*>(QStringLiteral("PreferencesDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(dialog->isVisible());
    QPointer<QDialog> guard(dialog);
    dialog->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST(StationWindows, ClassNamesTheThemeLooksFor)
{
    EXPECT_STREQ(qd::app::CoronaryReportWindow::staticMetaObject.className(),
                 "qd::app::CoronaryReportWindow");
    EXPECT_STREQ(qd::app::PiradsWindow::staticMetaObject.className(), "qd::app::PiradsWindow");
    EXPECT_STREQ(qd::app::RadsWindow::staticMetaObject.className(), "qd::app::RadsWindow");
}

} // namespace
