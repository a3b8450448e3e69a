// Monitors and extra windows: the arrangement plan over a table of monitors,
// the check of a vanished monitor, and extra windows driven offscreen (one
// screen there: a window asked for another monitor opens free).
#include "app/database/database_panel.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/status_label.h"
#include "app/monitors/monitor_layout.h"
#include "tests/app/startup_env.h"
#include "tests/app/window_fixture.h"

#include <QAction>
#include <QActionGroup>
#include <QDockWidget>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Windows closed with WA_DeleteOnClose go at the next turn of the outer loop;
// the tests only process events, so they hand the deletions over here.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

using qd::app::MainWindow;
using qd::app::MonitorSlot;

MonitorSlot slot(const char* key, bool primary = false, bool enabled = true, bool occupied = false,
                 bool assigned = false)
{
    MonitorSlot s;
    s.key = QString::fromLatin1(key);
    s.primaryHere = primary;
    s.enabled = enabled;
    s.occupied = occupied;
    s.extraAssigned = assigned;
    return s;
}

TEST(MonitorPlan, WindowsPerEnabledMonitorAndAfterChanges)
{
    struct Case
    {
        const char* name;
        std::vector<MonitorSlot> monitors;
        bool automatic;
        bool atOpening;
        QList<QString> seen;
        std::vector<int> open;
        int movePrimary;
        int closeExtra;
    };
    const std::vector<Case> cases = {
        {"three monitors at opening",
         {slot("A", true), slot("B"), slot("C")},
         true,
         true,
         {},
         {1, 2},
         -1,
         -1},
        {"automatic off", {slot("A", true), slot("B")}, false, true, {}, {}, -1, -1},
        {"switched off gets none",
         {slot("A", true), slot("B", false, false), slot("C")},
         true,
         true,
         {},
         {2},
         -1,
         -1},
        {"already shown or assigned",
         {slot("A", true), slot("B", false, true, true), slot("C", false, true, false, true)},
         true,
         true,
         {},
         {},
         -1,
         -1},
        {"new monitor after a change", {slot("A", true), slot("B")}, true, false, {"A"}, {1}, -1, -1},
        {"replugged monitor after a change",
         {slot("A", true), slot("B")},
         true,
         false,
         {"A", "B"},
         {},
         -1,
         -1},
        {"primary leaves a switched-off monitor",
         {slot("A", true, false), slot("B", false, true, true, true), slot("C")},
         true,
         true,
         {},
         {},
         2,
         -1},
        {"every enabled monitor has a window",
         {slot("A", true, false), slot("B", false, true, true, true)},
         true,
         true,
         {},
         {},
         1,
         1},
    };
    for (const Case& c : cases) {
        QList<QString> seen = c.seen;
        const auto plan = qd::app::planMonitorWindows(c.monitors, c.automatic, c.atOpening, seen);
        EXPECT_EQ(plan.openOn, c.open) << c.name;
        EXPECT_EQ(plan.movePrimaryTo, c.movePrimary) << c.name;
        EXPECT_EQ(plan.closeExtraOn, c.closeExtra) << c.name;
        for (const auto& s : c.monitors)
            EXPECT_TRUE(seen.contains(s.key)) << c.name;
    }
}

TEST(MonitorPlan, VanishedMonitorClosesItsWindowOnlyWhenItStaysAway)
{
    using qd::app::ScreenGoneStep;
    using qd::app::screenGoneStep;
    EXPECT_EQ(screenGoneStep(false, false, 10000, false), ScreenGoneStep::Stop); // window gone
    EXPECT_EQ(screenGoneStep(true, true, 10000, false), ScreenGoneStep::Stop);   // monitor back
    EXPECT_EQ(screenGoneStep(true, false, 10000, false), ScreenGoneStep::Close);
    EXPECT_EQ(screenGoneStep(true, false, 13000, false), ScreenGoneStep::Close);
    // The only visible window of its group stays (placed on a visible screen).
    EXPECT_EQ(screenGoneStep(true, false, 10000, true), ScreenGoneStep::Stop);
    // Fired late (the computer slept): checked again from now.
    EXPECT_EQ(screenGoneStep(true, false, 13001, false), ScreenGoneStep::CheckAgain);
}

TEST(MonitorScreens, KeyOrderAndSwitchedOffMonitors)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QString key = qd::app::screenKey(screen);
    EXPECT_TRUE(key.endsWith(screen->serialNumber().isEmpty() ? screen->name() : screen->serialNumber()));
    EXPECT_TRUE(qd::app::screenEnabled(screen));
    EXPECT_FALSE(qd::app::screenEnabled(nullptr));
    QSettings().setValue(QStringLiteral("telas/desligadas"), QStringList{key});
    EXPECT_FALSE(qd::app::screenEnabled(screen));
    QSettings().remove(QStringLiteral("telas/desligadas"));
    EXPECT_EQ(qd::app::applySavedScreenOrder().size(), QGuiApplication::screens().size());
}

// With no free monitor the window opens free at 1200 x 800 and says so; it
// belongs to the primary's group, takes the checked mouse tool, and closing
// it while the primary is visible closes only it.
TEST(MonitorWindows, NoFreeMonitorOpensAFreeWindow)
{
    MainWindow primary;
    primary.show();
    ASSERT_TRUE(qd::test::waitFor([&] { return primary.isVisible(); }));
    QAction* zoom = nullptr;
    for (QAction* a : primary.mouseToolGroup()->actions())
        if (a->data().toInt() == 2)
            zoom = a;
    ASSERT_NE(zoom, nullptr);
    zoom->setChecked(true);

    QPointer<MainWindow> extra = primary.openOnOtherMonitor(true, 5);
    ASSERT_TRUE(extra);
    EXPECT_NE(extra.data(), &primary);
    EXPECT_EQ(extra->size(), QSize(1200, 800));
    EXPECT_EQ(primary.statusLabel()->text(),
              QStringLiteral("Todos os monitores têm janela: a nova abriu à parte."));
    EXPECT_EQ(extra->mouseToolGroup()->checkedAction()->data().toInt(), 2);
    EXPECT_EQ(primary.windowGroup(), QList<MainWindow*>{extra.data()});
    EXPECT_EQ(extra->windowGroup(), QList<MainWindow*>{&primary});
    // An existing window of the group is found by index, no new one.
    EXPECT_EQ(primary.openOnOtherMonitor(false, 0), extra.data());
    EXPECT_EQ(primary.openOnOtherMonitor(false, 1), nullptr);

    extra->close();
    ASSERT_TRUE(qd::test::waitFor([&] {
        flushDeletes();
        return extra.isNull();
    }));
    EXPECT_TRUE(primary.isVisible());
}

// A series sent to the other window lands in its first empty pane with the
// measurements of the source's pane once the volume is in; the entries of
// the View menu do their work instead of saying they are missing.
TEST(MonitorWindows, SeriesSentToAnotherWindowKeepsItsMeasurements)
{
    QTemporaryDir dir;
    qd::test::writePhantomCt(dir.path());
    MainWindow primary;
    primary.show();
    qd::test::openInWindow(primary, {dir.path()});
    qd::view::SliceView* source = primary.viewerGrid()->pane(0);
    qd::measure::Measurement m;
    m.points = {{10, 10}, {40, 30}};
    m.slice = source->sliceIndex();
    m.axis = source->axis();
    source->replaceMeasurements({m});

    auto* send = primary.findChild<QAction*>(QStringLiteral("enviarSerieOutraTela"));
    ASSERT_NE(send, nullptr);
    EXPECT_FALSE(send->property("qdIndisponivel").toBool());
    send->trigger();
    ASSERT_EQ(primary.windowGroup().size(), 1);
    MainWindow* other = primary.windowGroup().front();
    ASSERT_TRUE(qd::test::waitFor([&] { return other->viewerGrid()->pane(0)->hasVolume(); }));
    ASSERT_TRUE(qd::test::waitFor([&] { return !other->viewerGrid()->pane(0)->measurements().empty(); }));
    EXPECT_EQ(other->viewerGrid()->pane(0)->measurements().front().points.size(), 2u);
    EXPECT_EQ(other->seriesList().front().studyUid, primary.seriesList().front().studyUid);

    // The monitor submenu lists both windows; only the other one is enabled.
    QMenu* monitors = primary.findChild<QMenu*>(QStringLiteral("enviarSerieMonitor"));
    ASSERT_NE(monitors, nullptr);
    emit monitors->aboutToShow();
    ASSERT_EQ(monitors->actions().size(), 2);
    EXPECT_EQ(monitors->actions()[0]->text(), QStringLiteral("Monitor 1 (esta janela)"));
    EXPECT_FALSE(monitors->actions()[0]->isEnabled());
    EXPECT_TRUE(monitors->actions()[1]->isEnabled());
}

TEST(MonitorWindows, StudyListDetachesIntoItsOwnWindow)
{
    MainWindow window;
    window.show();
    auto* detach = window.findChild<QAction*>(QStringLiteral("listaJanelaPropria"));
    ASSERT_NE(detach, nullptr);
    detach->trigger();
    QWidget* panel = window.databasePanel();
    auto* dock = qobject_cast<QDockWidget*>(panel->parentWidget());
    ASSERT_NE(dock, nullptr);
    EXPECT_TRUE(dock->isFloating());
    EXPECT_EQ(dock->size(), QSize(520, 700));
}

} // namespace

namespace {

// Two monitors under a private Xvfb with Xinerama: the test runs itself
// again on that display. There the primary, on the first monitor, opens one
// extra window on the second 600 ms after it shows; when the second monitor
// goes away the window comes back, maximised, on the first.
TEST(MonitorWindowsTwoScreens, ExtraWindowOnTheSecondMonitorComesBackWhenItGoes)
{
    if (!qEnvironmentVariableIsSet("QD_DUAS_TELAS")) {
        if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
            GTEST_SKIP() << "xvfb-run is not installed";
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QD_DUAS_TELAS"), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("QD_TEST_DISPLAY"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(
            QStringLiteral("xvfb-run"),
            {QStringLiteral("-a"), QStringLiteral("-s"),
             QStringLiteral(
                 "+xinerama -extension RANDR -screen 0 1280x800x24 -screen 1 1024x768x24 -nolisten tcp"),
             QCoreApplication::applicationFilePath(),
             QStringLiteral("--gtest_filter=MonitorWindowsTwoScreens.*")});
        ASSERT_TRUE(child.waitForFinished(180000));
        const QString out = QString::fromLocal8Bit(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
        return;
    }
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2) << "Xinerama gave Qt one screen";
    MainWindow primary;
    primary.setGeometry(screens[0]->availableGeometry().adjusted(50, 50, -50, -50));
    primary.show();
    ASSERT_TRUE(qd::test::waitFor([&] { return primary.extraWindows().size() == 1; }, 10000));
    MainWindow* extra = primary.extraWindows().front();
    EXPECT_EQ(extra->monitorScreen(), screens[1]);
    ASSERT_TRUE(
        qd::test::waitFor([&] { return screens[1]->geometry().contains(extra->geometry().center()); }));
    EXPECT_EQ(primary.windowGroup(), QList<MainWindow*>{extra});

    // A later arrangement with no change opens nothing more.
    primary.arrangeMonitorWindows(false);
    EXPECT_EQ(primary.extraWindows().size(), 1);

    primary.handleScreenRemoved(screens[1]);
    ASSERT_TRUE(
        qd::test::waitFor([&] { return screens[0]->geometry().contains(extra->geometry().center()); }));
    EXPECT_TRUE(extra->isVisible());
}

} // namespace

namespace {

// "Enviar estudo para a outra tela": the other window takes a 1 x 2 layout
// for two series, the one with more images in the first pane.
TEST(MonitorWindows, StudySentToTheOtherWindowLeadsWithTheLargestSeries)
{
    QTemporaryDir dir;
    for (const auto& [number, slices] : {std::pair{1, 6}, std::pair{2, 20}}) {
        qd::tools::samplegen::CtOptions o;
        o.columns = o.rows = 48;
        o.slices = slices;
        o.seriesNumber = number;
        const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
        std::setlocale(LC_NUMERIC, "C");
        const auto r = qd::tools::samplegen::writeCt(
            o, std::filesystem::u8path(dir.filePath(QStringLiteral("s%1").arg(number)).toStdString()));
        std::setlocale(LC_NUMERIC, previous.c_str());
        ASSERT_TRUE(r.error.empty()) << r.error;
    }
    MainWindow primary;
    primary.show();
    qd::test::openInWindow(primary, {dir.path()});
    ASSERT_EQ(primary.seriesList().size(), 2u);
    primary.findChild<QAction*>(QStringLiteral("enviarEstudoOutraTela"))->trigger();
    ASSERT_EQ(primary.windowGroup().size(), 1);
    MainWindow* other = primary.windowGroup().front();
    EXPECT_EQ(other->viewerGrid()->rows(), 1);
    EXPECT_EQ(other->viewerGrid()->columns(), 2);
    ASSERT_TRUE(qd::test::waitFor([&] {
        return other->viewerGrid()->pane(0)->hasVolume() && other->viewerGrid()->pane(1)->hasVolume();
    }));
    EXPECT_EQ(other->viewerGrid()->pane(0)->sliceCount(), 20);
    EXPECT_EQ(other->viewerGrid()->pane(1)->sliceCount(), 6);
}

} // namespace
