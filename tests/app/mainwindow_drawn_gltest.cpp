// The real window drawing with OpenGL (Xvfb + Mesa) after the roads a study
// takes into it: a study opened from the list keeps its orientation letters
// clear of the slice bar from the first frame on.
#include "app/database/database_panel.h"
#include "app/mainwindow/main_window.h"
#include "db/study_database.h"
#include "dicom/scan/file_scan.h"
#include "tests/app/startup_env.h"
#include "tools/samplegen/sample_generator.h"
#include "view/overlay/overlay_layout.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QDeadlineTimer>
#include <QScrollBar>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QVTKOpenGLNativeWidget.h>

#include <gtest/gtest.h>
#include <vtkRenderWindow.h>

#include <clocale>
#include <filesystem>

namespace {

using qd::app::MainWindow;
using qd::view::SliceView;
namespace sg = qd::tools::samplegen;

bool waitFor(const std::function<bool()>& done, int ms = 20000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

class Drawn : public ::testing::Test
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
        qd::view::setProcessOverlayLayout(qd::view::defaultOverlayLayout());
    }
    void TearDown() override { qunsetenv("QD_DATA_DIR"); }

    QString writeCt(const char* name, int slices, int seriesNumber = 1)
    {
        sg::CtOptions o;
        o.columns = 96;
        o.rows = 96;
        o.slices = slices;
        o.seriesNumber = seriesNumber;
        const QString folder = dir_.filePath(QString::fromLatin1(name));
        const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
        std::setlocale(LC_NUMERIC, "C");
        const auto r = sg::writeCt(o, std::filesystem::u8path(folder.toStdString()));
        std::setlocale(LC_NUMERIC, previous.c_str());
        EXPECT_TRUE(r.error.empty()) << r.error;
        return folder;
    }

    // The study of `folder` stored in the local database; its UID.
    static QString storeStudy(const QString& folder)
    {
        const auto series = qd::dicom::scanFolder(std::filesystem::u8path(folder.toStdString()), {}, 0);
        EXPECT_FALSE(series.empty());
        qd::db::StudyDatabase db;
        EXPECT_TRUE(db.open(qd::db::databaseFile(qd::db::dataFolder())));
        EXPECT_GT(db.addSeries(series), 0);
        return series.empty() ? QString() : QString::fromStdString(series.front().studyUid);
    }

    QTemporaryDir dir_;
};

// Display rectangles (x0, y0, x1, y1, y upward) of a widget of the view.
std::array<double, 4> displayRect(const SliceView& view, const QWidget& w)
{
    const QRect g = w.geometry();
    const double viewHeight = view.height();
    return {double(g.left()), viewHeight - g.top() - g.height(), double(g.left() + g.width()),
            viewHeight - g.top()};
}

bool overlaps(const std::array<double, 4>& box, const std::array<double, 4>& rect)
{
    // overlayTextBox gives x, y, width, height.
    return box[0] < rect[2] && rect[0] < box[0] + box[2] && box[1] < rect[3] && rect[1] < box[1] + box[3];
}

// Lit pixels of the frame last drawn (no new frame is drawn for it) inside a
// display box (y upward).
int litIn(SliceView& view, const std::array<double, 4>& box)
{
    const QImage frame = view.grabFramebuffer();
    int lit = 0;
    for (int y = int(box[1]); y < int(box[1] + box[3]); ++y)
        for (int x = int(box[0]); x < int(box[0] + box[2]); ++x) {
            const int row = frame.height() - 1 - y;
            if (x >= 0 && row >= 0 && x < frame.width() && row < frame.height() &&
                qGray(frame.pixel(x, row)) > 120)
                ++lit;
        }
    return lit;
}

TEST_F(Drawn, StudyOpenedFromTheListKeepsTheRightLetterOffTheSliceBar)
{
    // Two studies of two series each: the pane steps through the series with
    // its buttons and shows its slice bar.
    writeCt("a/1", 30, 1);
    writeCt("a/2", 20, 2);
    const QString first = storeStudy(dir_.filePath(QStringLiteral("a")));
    QString second;
    {
        sg::CtOptions o;
        o.columns = 96;
        o.rows = 96;
        o.slices = 24;
        o.seed = "outro-ct";
        for (int n : {1, 2}) {
            o.seriesNumber = n;
            const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
            std::setlocale(LC_NUMERIC, "C");
            const auto r = sg::writeCt(
                o, std::filesystem::u8path(dir_.filePath(QStringLiteral("b/%1").arg(n)).toStdString()));
            std::setlocale(LC_NUMERIC, previous.c_str());
            ASSERT_TRUE(r.error.empty()) << r.error;
        }
        second = storeStudy(dir_.filePath(QStringLiteral("b")));
    }
    ASSERT_NE(first, second);

    MainWindow window;
    window.resize(1100, 800);
    window.show();
    SliceView* view = window.viewerGrid()->pane(0);
    // Each study from the list, the second after the first was shown: the
    // frame on screen (no new one drawn) has the right letter where it was
    // laid out, clear of the slice bar.
    for (const QString& uid : {first, second}) {
        SCOPED_TRACE(uid.toStdString());
        window.showDatabasePage();
        emit window.databasePanel()->studyActivated(uid);
        ASSERT_TRUE(waitFor([&] {
            const int* size = view->renderWindow()->GetSize();
            return view->hasVolume() && !window.seriesList().empty() &&
                   QString::fromStdString(window.seriesList().front().studyUid) == uid && view->isVisible() &&
                   view->sliceScrollBar() && view->sliceScrollBar()->isVisible() &&
                   size[0] == view->width() && size[1] == view->height() && view->overlayTextBox(0)[2] > 0;
        }));
        const auto letter = view->overlayTextBox(0);
        const auto bar = displayRect(*view, *view->sliceScrollBar());
        EXPECT_FALSE(overlaps(letter, bar)) << "letter x " << letter[0] << ".." << letter[0] + letter[2]
                                            << ", bar x " << bar[0] << ".." << bar[2];
        EXPECT_TRUE(waitFor([&] { return litIn(*view, view->overlayTextBox(0)) > 3; }, 3000))
            << "the frame on screen has no letter where it was laid out";
    }
}

} // namespace
