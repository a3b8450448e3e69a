// Actions deferred while RIS downloads and study imports run, and the
// once-a-minute study check.
#include "app/deferred/ris_deferral.h"
#include "app/mainwindow/main_window.h"
#include "tests/app/window_fixture.h"

#include <gtest/gtest.h>

namespace {

using qd::app::RisDeferral;

TEST(RisDeferral, ReleasesByTickInKeyOrderAndHonoursImports)
{
    bool downloading = true;
    bool importing = false;
    RisDeferral deferral([&](bool strict) { return downloading || (strict && importing); });
    QStringList ran;
    deferral.whenDone(QStringLiteral("b"), false, [&] { ran << QStringLiteral("b-first"); });
    deferral.whenDone(QStringLiteral("b"), false, [&] { ran << QStringLiteral("b"); }); // replaces
    deferral.whenDone(QStringLiteral("a"), true, [&] { ran << QStringLiteral("a"); });
    deferral.whenDone(QStringLiteral("c"), false, [&] { ran << QStringLiteral("c"); });
    EXPECT_EQ(deferral.waitingCount(), 3);

    deferral.tick(); // a download runs: nothing goes
    EXPECT_TRUE(ran.isEmpty());
    downloading = false;
    importing = true;
    deferral.tick(); // downloads over, an import runs: only "a" waits on
    EXPECT_EQ(ran, (QStringList{QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_TRUE(deferral.waiting(QStringLiteral("a")));
    importing = false;
    deferral.tick();
    EXPECT_EQ(ran.last(), QStringLiteral("a"));
    EXPECT_EQ(deferral.waitingCount(), 0);
}

TEST(RisDeferral, StudyCheckDueOncePerMinute)
{
    RisDeferral deferral([](bool) { return false; });
    const QString uid = QStringLiteral("1.2.3");
    EXPECT_TRUE(deferral.studyCheckDue(uid, 1000));
    deferral.noteStudyChecked(uid, 1000);
    EXPECT_FALSE(deferral.studyCheckDue(uid, 1000 + 59000));
    EXPECT_TRUE(deferral.studyCheckDue(uid, 1000 + 60000));
    EXPECT_TRUE(deferral.studyCheckDue(QStringLiteral("4.5"), 1000));
}

// Through the window: a download in any window makes it busy; the action
// does not run at once, and runs at a tick once the downloads end.
TEST(RisDeferral, WindowRunsTheActionAtTheNextTickAfterDownloads)
{
    qd::app::MainWindow first;
    qd::app::MainWindow second;
    second.setRisDownloadRunning(true);
    EXPECT_TRUE(qd::app::MainWindow::anyWindowBusy(false));
    bool ran = false;
    first.whenRisDownloadDone(QStringLiteral("completar:1.2.3"), false, [&] { ran = true; });
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
    second.setRisDownloadRunning(false);
    EXPECT_TRUE(qd::test::waitFor([&] { return ran; }, 5000));
    EXPECT_TRUE(first.studyCheckDue(QStringLiteral("1.2.3")));
    first.noteStudyChecked(QStringLiteral("1.2.3"));
    EXPECT_FALSE(first.studyCheckDue(QStringLiteral("1.2.3")));
}

} // namespace
