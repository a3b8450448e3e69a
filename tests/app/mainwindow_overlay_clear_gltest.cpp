// What floats over the panes on a real window drawing with OpenGL (Xvfb +
// Mesa): the exam-date label keeps clear of the letters, corner texts and MPR
// lines in split panes and follows the pane back after the MPR; the exit
// button of MPR + 3D covers no text.
#include "app/mainwindow/main_window.h"
#include "tests/app/startup_env.h"
#include "tests/app/window_fixture.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QVTKOpenGLNativeWidget.h>

#include <gtest/gtest.h>
#include <vtkRenderWindow.h>

#include <vector>

namespace {

using qd::app::MainWindow;
using qd::test::waitFor;
using qd::view::SliceView;

class OverlayClear : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
    }
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        qputenv("QD_DATA_DIR", dir_.filePath(QStringLiteral("qd")).toUtf8());
    }
    void TearDown() override { qunsetenv("QD_DATA_DIR"); }
    QTemporaryDir dir_;
};

// The overlay texts of a view as widget rectangles (letters, corner blocks,
// the duration line), as laid out for the frame on screen.
std::vector<QRect> textRects(const SliceView& view)
{
    std::vector<QRect> out;
    const int* size = const_cast<SliceView&>(view).renderWindow()->GetSize();
    const double scale = view.height() > 0 ? double(size[1]) / view.height() : 1.0;
    for (int item = 0; item <= 8; ++item) {
        const auto b = view.overlayTextBox(item);
        if (b[2] > 0 && b[3] > 0)
            out.push_back(QRectF(b[0] / scale, (size[1] - b[1] - b[3]) / scale, b[2] / scale, b[3] / scale)
                              .toAlignedRect());
    }
    return out;
}

// Laid out at the view's present size, with its label moved there.
bool settled(SliceView& view)
{
    const int* size = view.renderWindow()->GetSize();
    QLabel* label = view.examDateLabel();
    if (!label || !label->isVisible() || size[0] != view.width() || size[1] != view.height() ||
        view.overlayTextBox(2)[2] <= 0)
        return false;
    const QRect r = label->geometry();
    for (const QRect& t : textRects(view))
        if (t.intersects(r))
            return false;
    return view.rect().contains(r);
}

// Coloured pixels (the plane lines; the image and letters are grey) of the
// frame on screen under a widget rectangle.
int colouredUnder(SliceView& view, const QRect& r)
{
    const QImage frame = view.grabFramebuffer();
    const double sx = double(frame.width()) / view.width(), sy = double(frame.height()) / view.height();
    int n = 0;
    for (int y = int(r.top() * sy); y <= int(r.bottom() * sy); ++y)
        for (int x = int(r.left() * sx); x <= int(r.right() * sx); ++x) {
            if (x < 0 || y < 0 || x >= frame.width() || y >= frame.height())
                continue;
            const QColor c = frame.pixelColor(x, y);
            n += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 60;
        }
    return n;
}

std::string describe(SliceView& view)
{
    std::string s = "label " + std::to_string(view.examDateLabel()->x()) + "," +
                    std::to_string(view.examDateLabel()->y()) + " " +
                    std::to_string(view.examDateLabel()->width()) + "x" +
                    std::to_string(view.examDateLabel()->height()) + "; texts";
    for (const QRect& t : textRects(view))
        s += " [" + std::to_string(t.x()) + "," + std::to_string(t.y()) + " " + std::to_string(t.width()) +
             "x" + std::to_string(t.height()) + "]";
    return s + "; view " + std::to_string(view.width()) + "x" + std::to_string(view.height());
}

TEST_F(OverlayClear, ExamDateLabelAndExitButtonCoverNoText)
{
    const QString ct = dir_.filePath(QStringLiteral("ct"));
    qd::test::writePhantomCt(ct);
    MainWindow window;
    window.resize(1400, 900);
    window.show();
    qd::test::openInWindow(window, {ct});
    window.updateExamDateLabels();
    auto* grid = window.viewerGrid();
    SliceView* first = grid->pane(0);
    ASSERT_NE(first->examDateLabel(), nullptr);
    ASSERT_FALSE(first->examDateLabel()->text().isEmpty());
    ASSERT_TRUE(waitFor([&] { return settled(*first); })) << describe(*first);

    // MPR, and MPR with 3D: every pane's label clear of its texts and of the
    // plane lines; the exit button over no pane text and off the 3D pane.
    auto* exit = window.findChild<QPushButton*>(QStringLiteral("sairModo"));
    ASSERT_NE(exit, nullptr);
    for (const bool with3d : {false, true}) {
        SCOPED_TRACE(with3d ? "MPR + 3D" : "MPR");
        ASSERT_TRUE(window.enterMpr(with3d));
        ASSERT_TRUE(waitFor([&] {
            for (int i = 0; i < 3; ++i)
                if (!grid->pane(i)->hasVolume() || !grid->pane(i)->crosshairShown())
                    return false;
            return true;
        }));
        window.updateExamDateLabels();
        for (int i = 0; i < 3; ++i) {
            SliceView* view = grid->pane(i);
            SCOPED_TRACE(i);
            EXPECT_TRUE(waitFor([&] { return settled(*view); }, 5000)) << describe(*view);
            EXPECT_TRUE(
                waitFor([&] { return colouredUnder(*view, view->examDateLabel()->geometry()) == 0; }, 3000))
                << "a plane line runs under the label; " << describe(*view);
        }
        ASSERT_TRUE(exit->isVisible());
        const auto exitClear = [&] {
            const QRect button(exit->mapTo(grid, QPoint(0, 0)), exit->size());
            for (int i = 0; i < 3; ++i) {
                SliceView* view = grid->pane(i);
                const QPoint at = view->mapTo(grid, QPoint(0, 0));
                for (const QRect& t : textRects(*view))
                    if (t.translated(at).intersects(button))
                        return false;
            }
            QFrame* frame3d = grid->volumeFrame();
            return !(frame3d && frame3d->isVisible() &&
                     QRect(frame3d->mapTo(grid, QPoint(0, 0)), frame3d->size()).intersects(button));
        };
        EXPECT_TRUE(waitFor(exitClear, 5000)) << "exit button at " << exit->x() << "," << exit->y();
    }

    // Back to one pane: the label follows the large pane, near its top letter.
    exit->click();
    ASSERT_FALSE(grid->mprMode());
    window.updateExamDateLabels();
    const auto besideTheLetter = [&] {
        const auto top = first->overlayTextBox(2);
        const double scale = double(first->renderWindow()->GetSize()[1]) / first->height();
        const double letterX = (top[0] + top[2] / 2) / scale;
        const QRect label = first->examDateLabel()->geometry();
        return std::abs(label.center().x() - letterX) < label.width() + 12 &&
               label.top() < first->height() / 4;
    };
    EXPECT_TRUE(waitFor([&] { return first->width() > 900 && settled(*first) && besideTheLetter(); }, 5000))
        << describe(*first);
}

} // namespace
