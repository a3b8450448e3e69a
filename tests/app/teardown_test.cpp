// Closing a main window by its kind, and its teardown while a load runs:
// the window goes at once and no thread it started outlives the load.
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/status_label.h"
#include "app/teardown/window_close.h"
#include "dicom/pool/shared_pool.h"
#include "tests/app/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Windows closed with WA_DeleteOnClose go at the next turn of the outer loop;
// the tests only process events, so they hand the deletions over here.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

using qd::app::ClosePlan;
using qd::app::CloseSituation;
using qd::app::MainWindow;
using qd::app::WindowKind;

TEST(WindowClose, PlanByKindAndSituation)
{
    const auto plan = [](WindowKind kind, auto&& set) {
        CloseSituation s;
        s.kind = kind;
        set(s);
        return qd::app::planClose(s);
    };
    // Primary, nothing around it: saves, closes its extras, accepts.
    ClosePlan p = plan(WindowKind::Primary, [](CloseSituation&) {});
    EXPECT_TRUE(p.saveGeometry && p.closeExtras && p.accept && !p.hide);
    // A hidden primary closed again (quit) writes no geometry.
    p = plan(WindowKind::Primary, [](CloseSituation& s) { s.visible = false, s.quitRequested = true; });
    EXPECT_FALSE(p.saveGeometry);
    EXPECT_TRUE(p.accept);
    // Extra windows on screen: the primary hides, the program goes on there.
    p = plan(WindowKind::Primary, [](CloseSituation& s) { s.otherExtraVisible = true; });
    EXPECT_TRUE(p.hide && !p.accept && !p.closeExtras);
    // Mini-PACS on with a tray: extras close, the primary hides, the tray tells.
    p = plan(WindowKind::Primary, [](CloseSituation& s) { s.miniPacsRunning = s.trayAvailable = true; });
    EXPECT_TRUE(p.hide && p.notifyMiniPacs && p.closeExtras && !p.accept);
    // Mini-PACS on and no tray (plain GNOME, Xvfb): never an invisible process.
    p = plan(WindowKind::Primary, [](CloseSituation& s) { s.miniPacsRunning = true; });
    EXPECT_TRUE(p.minimize && !p.hide && !p.accept);
    // Quit with the mini-PACS on: it stops and the window closes.
    p = plan(WindowKind::Primary, [](CloseSituation& s) { s.miniPacsRunning = s.quitRequested = true; });
    EXPECT_TRUE(p.stopMiniPacs && p.accept);
    // Extra window: the last visible one of a hidden primary ends the program.
    p = plan(WindowKind::Extra, [](CloseSituation& s) { s.primaryHidden = true; });
    EXPECT_TRUE(p.quitPrimary && p.accept);
    p = plan(WindowKind::Extra, [](CloseSituation& s) { s.primaryHidden = s.otherExtraVisible = true; });
    EXPECT_FALSE(p.quitPrimary);
    EXPECT_TRUE(plan(WindowKind::BareReport, [](CloseSituation&) {}).accept);
}

// Closing the primary with an extra window on screen hides it; closing that
// last extra window then closes the primary for good.
TEST(WindowClose, HiddenPrimaryClosesWithItsLastExtraWindow)
{
    QPointer<MainWindow> primary = new MainWindow;
    primary->setAttribute(Qt::WA_DeleteOnClose);
    primary->show();
    QPointer<MainWindow> extra = primary->openMonitorWindow(nullptr);
    ASSERT_TRUE(extra && extra->isVisible());
    EXPECT_FALSE(primary->close());
    EXPECT_TRUE(primary && primary->isHidden());
    EXPECT_TRUE(extra->isVisible());
    extra->close();
    ASSERT_TRUE(qd::test::waitFor([&] {
        flushDeletes();
        return primary.isNull() && extra.isNull();
    }));
}

// The mini-PACS keeps serving: with no tray the window is minimised, never
// hidden; with a tray it hides and the tray says so. Quitting stops it.
TEST(WindowClose, MiniPacsWithoutTrayMinimisesInsteadOfHiding)
{
    bool running = true;
    bool tray = false;
    int notices = 0;
    MainWindow::setMiniPacsHooks(
        {[&] { return running; }, [&] { running = false; }, [&] { ++notices; }, [&] { return tray; }});
    QPointer<MainWindow> window = new MainWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    QPointer<MainWindow> extra = window->openMonitorWindow(nullptr);
    EXPECT_FALSE(window->close());
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isHidden());
    EXPECT_TRUE(window->isMinimized());
    EXPECT_TRUE(window->statusLabel()->text().contains(QStringLiteral("Arquivo › Sair")));
    ASSERT_TRUE(qd::test::waitFor([&] {
        flushDeletes();
        return extra.isNull();
    }));

    tray = true;
    window->showNormal();
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(notices, 1);

    auto* quit = window->findChild<QAction*>(QStringLiteral("sair"));
    ASSERT_NE(quit, nullptr);
    quit->trigger();
    EXPECT_FALSE(running);
    ASSERT_TRUE(qd::test::waitFor([&] {
        flushDeletes();
        return window.isNull();
    }));
    MainWindow::setMiniPacsHooks({});
}

// A window torn down while its pane load is stuck reading a file (a FIFO no
// one writes): the destructor returns at once; once the file ends, the load
// ends too, drops its result, and no pool of the window is left.
TEST(WindowTeardown, LoadRunningWhenTheWindowGoesLeavesNoThread)
{
    QTemporaryDir dir;
    qd::test::writePhantomCt(dir.path());
    MainWindow opened;
    qd::test::openInWindow(opened, {dir.path()});
    std::vector<qd::dicom::SeriesInfo> list = opened.seriesList();
    ASSERT_FALSE(list.empty());
    const std::string fifo = dir.filePath(QStringLiteral("parado.dcm")).toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    list.front().seriesUid += ".9"; // not in the volume cache
    for (auto& image : list.front().images)
        image.path = fifo;

    QPointer<MainWindow> window = new MainWindow;
    window->show();
    window->installStudySeries(list);
    window->loadThumbnails(0); // the window's own thumbnail pool, stuck on the FIFO too
    window->loadSeries(0, {}, 0);
    ASSERT_TRUE(qd::test::waitFor([] { return qd::dicom::sharedPool()->activeThreadCount() > 0; }));

    delete window.data(); // must not wait for the stuck load
    EXPECT_TRUE(window.isNull());

    // The FIFO ends: every reader stuck on it sees an empty file.
    for (int i = 0; i < 8; ++i) {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(qd::test::waitFor([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        return qd::dicom::sharedPool()->activeThreadCount() == 0 &&
               qApp->findChildren<QThreadPool*>(QStringLiteral("qdPoolMiniaturas")).isEmpty();
    }));
}

} // namespace
