// The main window shell: registry, menus, grid swap and session keeper.
#include "app/mainwindow/main_window.h"
#include "db/panel/database_panel.h"
#include "measure/cardiac/station/coronary_report_window.h"
#include "measure/prostate/station/pirads_window.h"
#include "measure/rads/station/rads_window.h"
#include "tests/app/startup_env.h"
#include "view/overlay/presentation.h"
#include "view/viewer_grid.h"

#include <QActionGroup>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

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

// The mode is stored under "apresentacao/modo"; a value stored under the
// older "apresentacao/ativo" is taken over once. Ctrl+Alt+A switches it,
// stores it and tells the views through presentationModeChanged.
TEST(MainWindow, PresentationModeIsStoredUnderItsKeyAndAnnounced)
{
    QSettings settings;
    settings.remove(QStringLiteral("apresentacao"));
    settings.setValue(QStringLiteral("apresentacao/ativo"), true);
    {
        MainWindow window;
        EXPECT_TRUE(qd::view::presentationMode());
        QAction* anonymous = window.findChild<QAction*>(QStringLiteral("modoApresentacao"));
        ASSERT_NE(anonymous, nullptr);
        EXPECT_TRUE(anonymous->isChecked());
        EXPECT_TRUE(QSettings().value(QStringLiteral("apresentacao/modo")).toBool());

        QList<bool> announced;
        QObject::connect(&window, &MainWindow::presentationModeChanged, [&](bool on) { announced << on; });
        window.show();
        QApplication::setActiveWindow(&window);
        QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_EQ(announced, QList<bool>{false});
        EXPECT_FALSE(qd::view::presentationMode());
        EXPECT_FALSE(QSettings().value(QStringLiteral("apresentacao/modo")).toBool());
        anonymous->trigger();
        EXPECT_EQ(announced, (QList<bool>{false, true}));
        EXPECT_TRUE(QSettings().value(QStringLiteral("apresentacao/modo")).toBool());
        anonymous->trigger();
    }
    // The new key wins over a leftover old one.
    QSettings().setValue(QStringLiteral("apresentacao/ativo"), true);
    {
        MainWindow window;
        EXPECT_FALSE(qd::view::presentationMode());
        EXPECT_FALSE(window.findChild<QAction*>(QStringLiteral("modoApresentacao"))->isChecked());
    }
    QSettings().remove(QStringLiteral("apresentacao"));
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
