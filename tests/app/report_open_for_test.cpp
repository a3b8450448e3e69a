// The report of a frame's exam on a real main window: the series resolved
// from the index or the active frame, one window per exam raised again, and
// the links in the report text leading back to the image on screen.
#include "app/keyimages/web_viewer_link.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/status_label.h"
#include "app/report/report_room.h"
#include "report/editor/report_dialog.h"
#include "report/editor/report_editor.h"
#include "report/editor/report_services.h"
#include "tests/app/window_fixture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>
#include <vtkImageData.h>

namespace {

using namespace qd::app;

class ReportOpenFor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        qputenv("QD_DATA_DIR", dir_.filePath(QStringLiteral("qd")).toUtf8());
        saved_ = reportServices();
        ReportRoom::installServices();
        reportServices().ask = [](QWidget*, const ReportQuestion& q) { return q.defaultButton; };
        qd::test::writePhantomCt(dir_.filePath(QStringLiteral("ct")));
    }
    void TearDown() override
    {
        reportServices() = saved_;
        qunsetenv("QD_DATA_DIR");
    }

    QTemporaryDir dir_;
    ReportServices saved_;
};

TEST_F(ReportOpenFor, ResolvesTheFrameRaisesTheSameWindowAndFollowsImageLinks)
{
    MainWindow window;
    qd::test::openInWindow(window, {dir_.filePath(QStringLiteral("ct"))});
    qd::view::SliceView* view = window.viewerGrid()->pane(0);
    const QString study = QString::fromStdString(view->volume().studyUid);
    const QString hint = QStringLiteral("Abra um estudo para escrever o laudo.");

    // An index past the loaded series, and −1 on an empty active frame while
    // another pane shows the study: the hint, no window.
    window.viewerGrid()->setGrid(1, 2);
    ASSERT_FALSE(window.viewerGrid()->pane(1)->hasVolume());
    for (int pane : {0, 1}) {
        window.viewerGrid()->setActivePane(pane);
        window.statusLabel()->showText(QStringLiteral("antes"));
        window.openReportFor(pane == 0 ? 1 : -1);
        EXPECT_EQ(window.statusLabel()->text(), hint) << pane;
        EXPECT_EQ(ReportRoom::openDialogFor(study), nullptr) << pane;
    }

    // A 30 mm ruler on the active frame goes to the window as a line.
    double origin[3], spacing[3];
    int dims[3];
    view->volume().image->GetOrigin(origin);
    view->volume().image->GetSpacing(spacing);
    view->volume().image->GetDimensions(dims);
    const double x = origin[0] + 0.5 * (dims[0] - 1) * spacing[0];
    const double y = origin[1] + 0.5 * (dims[1] - 1) * spacing[1];
    qd::measure::Measurement ruler;
    ruler.type = qd::measure::kDistance;
    ruler.axis = 2;
    ruler.slice = 5;
    ruler.points = {{x - 60, y}, {x - 30, y}};
    ruler.ownerTag = "ruler";
    view->loadMeasurements({ruler});

    window.viewerGrid()->setActivePane(0);
    window.openReportFor(-1);
    ReportDialog* dialog = ReportRoom::openDialogFor(study);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->context().studyUid, study);
    EXPECT_EQ(dialog->context().modality, QStringLiteral("CT"));
    EXPECT_EQ(dialog->context().protocolModality, QStringLiteral("CT"));
    ASSERT_EQ(dialog->context().measurementLines.size(), 1);
    EXPECT_TRUE(dialog->context().measurementLines.front().contains(QStringLiteral("30")))
        << dialog->context().measurementLines.front().toStdString();
    window.openReportFor(0);
    EXPECT_EQ(ReportRoom::openDialogFor(study), dialog);
    EXPECT_EQ(window.findChildren<ReportDialog*>().size(), 1);
    {
        // The unattended window adopts the open report and shows none of its own.
        MainWindow worker(nullptr, &window, true);
        EXPECT_EQ(ReportRoom::of(&worker)->openForStudy(study), dialog);
        ReportDialog* quiet = ReportRoom::of(&worker)->openForStudy(QStringLiteral("1.2.840.99"));
        ASSERT_NE(quiet, nullptr);
        EXPECT_FALSE(quiet->isVisible());
        EXPECT_TRUE(quiet->close());
    }

    // A link in the report text moves the frame to its image; a link that
    // is not the web viewer's is refused with a word in the report window.
    ReportEditor* editor = dialog->editor();
    ASSERT_TRUE(editor->linkHandler);
    editor->linkHandler(QUrl(MainWindow::webViewerLink(view, 11)));
    EXPECT_EQ(view->sliceIndex(), 11);
    QSignalSpy said(editor, &ReportEditor::statusMessage);
    bool opened = false;
    setExternalUrlOpener([&opened](const QUrl&) { return opened = true; });
    editor->linkHandler(QUrl(QStringLiteral("file:///etc/passwd")));
    editor->linkHandler(QUrl(QStringLiteral("https://elsewhere.example.net/x?StudyInstanceUIDs=1.2")));
    setExternalUrlOpener({});
    EXPECT_FALSE(opened);
    ASSERT_EQ(said.count(), 2);
    EXPECT_TRUE(said.front().front().toString().startsWith(QStringLiteral("Link não aberto")));
    EXPECT_EQ(view->sliceIndex(), 11);
}

} // namespace
