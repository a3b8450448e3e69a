// The slice view's measurement list as a whole: undo and redo limits,
// replacing and loading lists, deleting with its guard, and drawing a
// measurement through press, move and release without a display.
#include "view/slice_view.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>
#include <vtkImageData.h>

namespace {

using qd::measure::Measurement;
using qd::view::SliceView;

qd::dicom::Volume volume()
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(40, 40, 10);
    image->SetSpacing(0.5, 0.5, 2.0);
    image->AllocateScalars(VTK_SHORT, 1);
    qd::dicom::Volume v;
    v.image = image;
    v.windowWidth = 400;
    v.windowCenter = 40;
    v.modality = "CT";
    v.studyUid = "1.2";
    v.seriesUid = "1.2.1";
    v.rowDirection = {1, 0, 0};
    v.columnDirection = {0, 1, 0};
    v.normal = {0, 0, 1};
    v.hasGeometry = true;
    return v;
}

Measurement distance(int slice, double y, const std::string& tag)
{
    Measurement m;
    m.type = qd::measure::kDistance;
    m.axis = 2;
    m.slice = slice;
    m.points = {{1.0, y}, {8.0, y}};
    m.ownerTag = tag;
    return m;
}

class SliceList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("QD_DATA_DIR", dir_.path().toUtf8());
        view_.resize(200, 200);
        view_.setVolume(volume(), QStringLiteral("S"));
        view_.setSlice(4);
    }

    // Draws a distance with press, move and release at plane points.
    void drawDistance(double x0, double x1, double y = 5.0)
    {
        view_.setTool(3);
        ASSERT_TRUE(view_.placeMeasurementPoint({x0, y}));
        view_.dragMeasurement({(x0 + x1) / 2, y});
        view_.finishMeasurementPoint({x1, y});
    }

    QTemporaryDir dir_;
    SliceView view_;
};

TEST_F(SliceList, UndoKeepsAtMostOneHundredStepsAndRedoWalksBack)
{
    for (int i = 0; i < 130; ++i)
        drawDistance(1.0, 9.0, 1.0 + i * 0.1);
    ASSERT_EQ(view_.measurements().size(), 130u);
    EXPECT_EQ(view_.undoDepth(), 100);

    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(view_.undoMask());
    EXPECT_FALSE(view_.undoMask());
    EXPECT_EQ(view_.measurements().size(), 30u); // the oldest 30 steps were dropped
    EXPECT_EQ(view_.redoDepth(), 100);

    ASSERT_TRUE(view_.redoMask());
    ASSERT_TRUE(view_.redoMask());
    EXPECT_EQ(view_.measurements().size(), 32u);
    ASSERT_TRUE(view_.undoMask());
    EXPECT_EQ(view_.measurements().size(), 31u);

    // a new change forgets what could be redone
    drawDistance(1.0, 9.0);
    EXPECT_EQ(view_.redoDepth(), 0);
    EXPECT_FALSE(view_.redoMask());
}

TEST_F(SliceList, DrawingRulesAtRelease)
{
    // shorter than one pixel spacing (0.5 mm): removed, and no undo step left
    drawDistance(2.0, 2.3);
    EXPECT_TRUE(view_.measurements().empty());
    EXPECT_EQ(view_.undoDepth(), 0);
    EXPECT_FALSE(view_.measurementBeingDrawn());

    QSignalSpy finished(&view_, &SliceView::measurementFinished);
    drawDistance(2.0, 7.0);
    ASSERT_EQ(view_.measurements().size(), 1u);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_DOUBLE_EQ(view_.measurements()[0].points[1][0], 7.0);

    // undo while drawing only cancels the drawing; the stacks stay as they are
    view_.setTool(3);
    ASSERT_TRUE(view_.placeMeasurementPoint({3.0, 3.0}));
    const int depth = view_.undoDepth();
    EXPECT_TRUE(view_.undoMask());
    EXPECT_EQ(view_.measurements().size(), 1u);
    EXPECT_EQ(view_.undoDepth(), depth - 1); // only the cancelled drawing's own step
    EXPECT_EQ(view_.redoDepth(), 0);

    // a freehand region too small to be one is removed at release
    view_.setTool(11);
    ASSERT_TRUE(view_.placeMeasurementPoint({3.0, 3.0}));
    view_.finishMeasurementPoint({3.0, 3.0});
    EXPECT_EQ(view_.measurements().size(), 1u);
}

TEST_F(SliceList, ReplaceAndLoad)
{
    view_.replaceMeasurements({});
    EXPECT_EQ(view_.undoDepth(), 0); // nothing to undo

    QSignalSpy changed(&view_, &SliceView::measurementsChanged);
    view_.replaceMeasurements({distance(4, 2.0, "a"), distance(4, 3.0, "b")});
    EXPECT_EQ(view_.measurements().size(), 2u);
    EXPECT_EQ(view_.undoDepth(), 1);
    EXPECT_EQ(changed.count(), 1);

    view_.loadMeasurements({distance(4, 2.0, "c")});
    EXPECT_EQ(view_.undoDepth(), 1); // restores never touch the history
    ASSERT_TRUE(view_.undoMask());
    EXPECT_TRUE(view_.measurements().empty());
    ASSERT_TRUE(view_.redoMask());
    ASSERT_EQ(view_.measurements().size(), 1u);
    EXPECT_EQ(view_.measurements()[0].ownerTag, "c");
}

TEST_F(SliceList, DeleteTargetsWhatIsVisibleHereAndHonoursTheGuard)
{
    Measurement tagt;
    tagt.type = qd::measure::kKnee;
    tagt.axis = 2;
    tagt.slice = 1;
    tagt.points = {{1, 1}, {5, 1}, {2, 3}, {4, 3}, {2, 5}, {4, 5}};
    tagt.ownerTag = "knee";
    view_.loadMeasurements(
        {distance(4, 2.0, "here"), tagt, distance(7, 3.0, "elsewhere"), distance(4, 4.0, "here-last")});

    // the selection sits on another slice: the last one visible here goes
    view_.goToMeasurement(2);
    EXPECT_EQ(view_.sliceIndex(), 7);
    EXPECT_EQ(view_.selectedMeasurement(), 2);
    view_.setSlice(4);
    view_.deleteSelectedMeasurement();
    ASSERT_EQ(view_.measurements().size(), 3u);
    EXPECT_EQ(view_.measurements()[2].ownerTag, "elsewhere");
    EXPECT_EQ(view_.selectedMeasurement(), -1);

    // a TA-GT is visible on every slice of its plane
    view_.setSlice(9);
    view_.goToMeasurement(1);
    view_.deleteSelectedMeasurement();
    ASSERT_EQ(view_.measurements().size(), 2u);
    EXPECT_EQ(view_.measurements()[1].ownerTag, "elsewhere");

    // the guard refuses with a hint and the list stays
    view_.setMeasurementDeleteGuard([](const Measurement& m) {
        return m.ownerTag == "here" ? QStringLiteral("Medida usada pelo laudo.") : QString();
    });
    view_.setSlice(4);
    const int depth = view_.undoDepth();
    view_.deleteSelectedMeasurement();
    EXPECT_EQ(view_.measurements().size(), 2u);
    EXPECT_EQ(view_.undoDepth(), depth);
    EXPECT_EQ(view_.hintText(), QStringLiteral("Medida usada pelo laudo."));

    // out of range does nothing
    view_.goToMeasurement(7);
    view_.goToMeasurement(-1);
    EXPECT_EQ(view_.selectedMeasurement(), -1);
}

// Places a text annotation and answers its dialog with `answer` (empty
// optional: Cancel).
void answerAnnotation(SliceView& view, std::optional<QString> answer)
{
    view.setTool(13);
    ASSERT_TRUE(view.placeMeasurementPoint({2.0, 2.0}));
    QSignalSpy finished(&view, &SliceView::measurementFinished);
    view.finishMeasurementPoint({6.0, 6.0});
    EXPECT_EQ(finished.count(), 0);
    bool answered = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Texto na imagem"));
        EXPECT_EQ(dialog->labelText(), QStringLiteral("Texto:"));
        answered = true;
        if (answer) {
            dialog->setTextValue(*answer);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
    for (int i = 0; i < 50 && !answered; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    QApplication::processEvents();
    EXPECT_TRUE(answered);
}

TEST_F(SliceList, CancelledAnnotationKeepsTheUsersPreviousUndoStep)
{
    drawDistance(1.0, 8.0);
    ASSERT_EQ(view_.undoDepth(), 1);

    answerAnnotation(view_, std::nullopt);
    ASSERT_EQ(view_.measurements().size(), 1u);
    EXPECT_EQ(view_.measurements()[0].type, qd::measure::kDistance);
    EXPECT_EQ(view_.undoDepth(), 1);
    // the user's own step still undoes the distance
    ASSERT_TRUE(view_.undoMask());
    EXPECT_TRUE(view_.measurements().empty());
    ASSERT_TRUE(view_.redoMask());

    answerAnnotation(view_, QStringLiteral("   "));
    EXPECT_EQ(view_.measurements().size(), 1u);
    EXPECT_EQ(view_.undoDepth(), 1);

    answerAnnotation(view_, QStringLiteral("  Nódulo  "));
    ASSERT_EQ(view_.measurements().size(), 2u);
    EXPECT_EQ(view_.measurements()[1].label, "Nódulo");
    EXPECT_EQ(view_.undoDepth(), 2);
}

TEST_F(SliceList, CancelledAnnotationOnAnEmptyHistory)
{
    answerAnnotation(view_, std::nullopt);
    EXPECT_TRUE(view_.measurements().empty());
    EXPECT_EQ(view_.undoDepth(), 0);
}

} // namespace
