// The AI workspace: the swap that always comes back (exception, nested call),
// the guard that keeps tool windows off screen only while it is in, and the
// series column's pane marks.
#include "app/aiworkspace/ai_screen_guard.h"
#include "app/mainwindow/main_window.h"
#include "tests/app/window_fixture.h"
#include "view/viewer_grid.h"

#include <QAction>
#include <QActionGroup>
#include <QDialog>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using qd::app::MainWindow;

TEST(AiWorkspace, SeriesMarks)
{
    const std::vector<int> panes = {2, 0, 2, -1};
    struct Case
    {
        int series, n, active;
        const char* frames;
        bool isActive;
    };
    for (const Case& c : std::vector<Case>{{2, 4, 0, "1,3", true},
                                           {2, 4, 1, "1,3", false},
                                           {0, 4, 1, "2", true},
                                           {2, 1, 0, "", true},  // one pane (or MPR): no numbers
                                           {0, 1, 1, "", false}, // only pane 0 counts there
                                           {5, 4, 0, "", false}}) {
        const auto mark = qd::app::seriesMark(c.series, panes, c.n, c.active);
        EXPECT_EQ(mark.frames, QString::fromLatin1(c.frames)) << c.series << " n=" << c.n;
        EXPECT_EQ(mark.active, c.isActive) << c.series << " n=" << c.n;
    }
}

// An exception inside the callback leaves the reading grid current, the
// mouse tool and layout restored, and propagates; a nested call runs inline.
TEST(AiWorkspace, SwapIsUndoneOnEveryPath)
{
    MainWindow window;
    qd::view::ViewerGrid* reading = window.viewerGrid();
    window.ensureAiWorkspace();
    ASSERT_NE(window.aiHost(), nullptr);
    EXPECT_TRUE(window.aiHost()->testAttribute(Qt::WA_DontShowOnScreen));
    QAction* before = window.mouseToolGroup()->checkedAction();
    QAction* other = nullptr;
    for (QAction* a : window.mouseToolGroup()->actions())
        if (a != before)
            other = a;
    ASSERT_NE(other, nullptr);

    qd::view::ViewerGrid* inside = nullptr;
    int depth = 0;
    EXPECT_THROW(window.runInAiWorkspace([&] {
        inside = window.viewerGrid();
        EXPECT_TRUE(window.workspaceShown());
        window.runInAiWorkspace([&] {
            ++depth;
            EXPECT_EQ(window.viewerGrid(), inside);
        });
        other->setChecked(true); // a tool of the assistant changed the mouse tool
        throw std::runtime_error("falha da ferramenta");
    }),
                 std::runtime_error);
    EXPECT_EQ(depth, 1);
    EXPECT_NE(inside, reading);
    EXPECT_TRUE(window.aiHost()->isAncestorOf(inside));
    EXPECT_FALSE(window.workspaceShown());
    EXPECT_EQ(window.viewerGrid(), reading);
    EXPECT_EQ(window.mouseToolGroup()->checkedAction(), before);

    // The pane series of the two sides never mix.
    window.runInAiWorkspace([&] { EXPECT_EQ(window.paneSeries()[0], -1); });
}

// A tool window opened while the workspace is in exists off screen; after
// the swap-out it may be shown again. Dialogs opened outside are untouched.
TEST(AiWorkspace, ToolWindowsHiddenForTheWorkspaceComeBack)
{
    MainWindow window;
    window.show();
    window.ensureAiWorkspace();
    QPointer<QDialog> tool;
    window.runInAiWorkspace([&] {
        tool = new QDialog(&window);
        tool->show();
        EXPECT_TRUE(tool->testAttribute(Qt::WA_DontShowOnScreen));
    });
    ASSERT_TRUE(tool);
    EXPECT_FALSE(tool->testAttribute(Qt::WA_DontShowOnScreen));
    EXPECT_FALSE(tool->isVisible());
    tool->show();
    EXPECT_TRUE(tool->isVisible());
    auto* outside = new QDialog(&window);
    outside->show();
    EXPECT_FALSE(outside->testAttribute(Qt::WA_DontShowOnScreen));
}

} // namespace

namespace {

TEST(AiWorkspace, ExamKeyNamesTheStudyWithoutARisExam)
{
    // The RIS exam's key comes from a launch link (the launch tests open one).
    MainWindow window;
    EXPECT_EQ(window.examKey("4.5.6"), QStringLiteral("uid:4.5.6"));
    EXPECT_EQ(window.examKey(""), QString());
}

} // namespace
