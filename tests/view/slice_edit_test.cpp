// Editing on the slice view without a display: contour vertex geometry, the
// view's keys, calibrated segment values, and copy and paste through
// patient space.
#include "measure/engine/contour_edit.h"
#include "measure/engine/measure_math.h"
#include "view/slice_view.h"

#include <QKeyEvent>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vtkImageData.h>

#include <cmath>

namespace {

using qd::measure::Measurement;
using qd::measure::Point2;
using qd::view::SliceView;

qd::dicom::Volume volume(const std::string& frame = "1.2.3.4", const std::string& series = "1.2.1")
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
    v.seriesUid = series;
    v.frameOfReferenceUid = frame;
    v.rowDirection = {1, 0, 0};
    v.columnDirection = {0, 1, 0};
    v.normal = {0, 0, 1};
    v.origin = {-100, -50, 30};
    v.hasGeometry = true;
    return v;
}

Measurement make(int type, int slice, std::vector<Point2> points, const std::string& tag)
{
    Measurement m;
    m.type = type;
    m.axis = 2;
    m.slice = slice;
    m.points = std::move(points);
    m.ownerTag = tag;
    return m;
}

void press(SliceView& view, int key, const QString& text = QString())
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&view, &e);
}

TEST(ContourEdit, NearestSideInsertAndRemove)
{
    const std::vector<Point2> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    double d = -7.0;
    EXPECT_EQ(qd::measure::nearestSegment(square, {-1, 5}, true, &d), 3);
    EXPECT_DOUBLE_EQ(d, 1.0);
    // open: sides 0 and 2 lie √26 away, the lower index wins
    EXPECT_EQ(qd::measure::nearestSegment(square, {-1, 5}, false, &d), 0);
    EXPECT_DOUBLE_EQ(d, std::sqrt(26.0));
    d = -7.0;
    EXPECT_EQ(qd::measure::nearestSegment({{1, 1}}, {0, 0}, true, &d), -1);
    EXPECT_EQ(d, -7.0);

    auto points = square;
    EXPECT_EQ(qd::measure::insertVertex(points, {5, -2}, true), 1);
    EXPECT_EQ(points[1], (Point2{5, 0}));

    std::vector<Point2> triangle{{0, 0}, {1, 0}, {0, 1}};
    EXPECT_FALSE(qd::measure::removeVertex(triangle, 1, 3));
    EXPECT_EQ(triangle.size(), 3u);
    EXPECT_TRUE(qd::measure::removeVertex(points, 1, 3));
    EXPECT_FALSE(qd::measure::removeVertex(points, 4, 3));
    EXPECT_FALSE(qd::measure::removeVertex(points, -1, 3));
}

TEST(ContourEdit, SimplifiedCircleKeepsItsArea)
{
    std::vector<Point2> circle;
    for (int i = 0; i < 360; ++i) {
        const double a = i * M_PI / 180.0;
        circle.push_back({20 * std::cos(a), 20 * std::sin(a)});
    }
    const auto simple = qd::measure::simplifyContour(circle, 0.5, 0.005);
    EXPECT_LT(simple.size(), 100u);
    EXPECT_GT(simple.size(), 3u);
    const double area = qd::measure::polygonArea(circle);
    EXPECT_LE(std::abs(qd::measure::polygonArea(simple) - area), 0.005 * area);

    const auto one = qd::measure::simplifyContour({{3, 3}, {3, 3}, {3, 3}, {3, 3}}, 0.5, 0.005);
    EXPECT_EQ(one.size(), 1u);
}

class SliceEdit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("QD_DATA_DIR", dir_.path().toUtf8());
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
        view_.resize(200, 200);
        view_.setVolume(volume(), QStringLiteral("S"));
        view_.setSlice(4);
    }

    QTemporaryDir dir_;
    SliceView view_;
};

TEST_F(SliceEdit, KeysDeleteCancelAndJump)
{
    view_.loadMeasurements({make(0, 4, {{1, 1}, {6, 1}}, "a"), make(0, 4, {{1, 3}, {6, 3}}, "b")});
    press(view_, Qt::Key_Delete);
    ASSERT_EQ(view_.measurements().size(), 1u);
    EXPECT_EQ(view_.measurements()[0].ownerTag, "a");

    // Escape drops a distance being drawn
    view_.setTool(3);
    ASSERT_TRUE(view_.placeMeasurementPoint({2, 2}));
    press(view_, Qt::Key_Escape);
    EXPECT_FALSE(view_.measurementBeingDrawn());
    EXPECT_EQ(view_.measurements().size(), 1u);

    // Enter finishes a polygon of three points; two points are dropped
    view_.setTool(10);
    for (const Point2 p : {Point2{1, 1}, Point2{5, 1}, Point2{5, 5}, Point2{5, 5}})
        ASSERT_TRUE(view_.placeMeasurementPoint(p));
    press(view_, Qt::Key_Return);
    ASSERT_EQ(view_.measurements().size(), 2u);
    EXPECT_EQ(view_.measurements()[1].points.size(), 3u);
    EXPECT_FALSE(view_.measurementBeingDrawn());
    for (const Point2 p : {Point2{1, 1}, Point2{5, 1}})
        ASSERT_TRUE(view_.placeMeasurementPoint(p));
    press(view_, Qt::Key_Enter);
    EXPECT_EQ(view_.measurements().size(), 2u);

    press(view_, Qt::Key_End);
    EXPECT_EQ(view_.sliceIndex(), 9);
    press(view_, Qt::Key_Home);
    EXPECT_EQ(view_.sliceIndex(), 0);
    press(view_, Qt::Key_Down); // without the lens the arrows step slices
    EXPECT_EQ(view_.sliceIndex(), 1);
    press(view_, Qt::Key_Up);
    EXPECT_EQ(view_.sliceIndex(), 0);
    const int size = view_.magnifierSize();
    press(view_, Qt::Key_Right);
    EXPECT_EQ(view_.magnifierSize(), size);
}

TEST_F(SliceEdit, ContourVertexRemovalKeepsThreePoints)
{
    view_.loadMeasurements({make(4, 4, {{0, 0}, {10, 0}, {10, 10}}, "tri"),
                            make(4, 4, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, "sq")});
    EXPECT_TRUE(view_.removeContourPoint(0, 1)); // handled, with a hint
    EXPECT_EQ(view_.measurements()[0].points.size(), 3u);
    EXPECT_EQ(view_.hintText(),
              QStringLiteral("O contorno precisa de pelo menos 3 pontos; para apagar o contorno "
                             "inteiro, Esc e depois Delete"));
    EXPECT_TRUE(view_.removeContourPoint(1, 2));
    EXPECT_EQ(view_.measurements()[1].points.size(), 3u);

    // a freehand path is simplified and becomes editable before its first insert
    std::vector<Point2> loop;
    for (int i = 0; i < 200; ++i) {
        const double a = i * 2 * M_PI / 200;
        loop.push_back({8 + 5 * std::cos(a), 8 + 5 * std::sin(a)});
    }
    view_.loadMeasurements({make(5, 4, loop, "free")});
    EXPECT_EQ(view_.contourInsertPosition(0, {13.5, 8}) >= 0, true);
    ASSERT_TRUE(view_.insertContourPoint(0, {13.5, 8}));
    EXPECT_TRUE(view_.measurements()[0].polygon);
    EXPECT_LT(view_.measurements()[0].points.size(), 100u);
}

TEST_F(SliceEdit, UncalibratedSeriesMeasuresInStoredPixels)
{
    // An image without a usable scale is loaded on a grid of one unit per pixel.
    auto v = volume();
    v.image->SetSpacing(1.0, 1.0, 1.0);
    v.calibration.kind = qd::dicom::kUncalibrated;
    view_.setVolume(v, QStringLiteral("S"));
    const Measurement d = make(0, 0, {{1.0, 2.0}, {11.0, 2.0}}, "d");
    const auto s = view_.measurementSegment(d, 0, 1);
    EXPECT_EQ(s.unit, qd::measure::kPixels);
    EXPECT_NEAR(s.value, 10.0, 1e-9);
    EXPECT_FALSE(s.note.empty());
    EXPECT_EQ(view_.measurementSegment(d, 0, 2).value, 0.0);
    EXPECT_EQ(view_.measurementSegmentText(d, 0, 1, 1, 1.0), QStringLiteral("10,0 px"));

    // stored rows run downwards: a plane point at the lowest voxel row is the
    // last stored row
    const auto pixel = view_.planeToPixel({v.image->GetOrigin()[0], v.image->GetOrigin()[1]}, 2);
    EXPECT_NEAR(pixel[0], 0.0, 1e-9);
    EXPECT_NEAR(pixel[1], 39.0, 1e-9);

    const Measurement path = make(14, 0, {{1, 1}, {4, 5}, {4, 9}}, "p");
    const auto total = view_.measurementLengths(path);
    EXPECT_NEAR(total.value, 5.0 + 4.0, 1e-9);
    EXPECT_EQ(total.unit, qd::measure::kPixels);
}

TEST_F(SliceEdit, PasteFollowsPatientSpaceAndRefusesOtherFrames)
{
    view_.loadMeasurements({make(0, 4, {{-95, -45}, {-90, -45}}, "src")});
    view_.goToMeasurement(0);
    ASSERT_TRUE(view_.copyMeasurement());
    ASSERT_TRUE(SliceView::hasCopiedMeasurement());

    // another series of the same frame, shifted 10 mm in x in patient space
    SliceView other;
    other.resize(200, 200);
    auto shifted = volume("1.2.3.4", "1.2.2");
    shifted.origin = {-90, -50, 30};
    other.setVolume(shifted, QStringLiteral("O"));
    other.setSlice(4);
    QSignalSpy finished(&other, &SliceView::measurementFinished);
    ASSERT_TRUE(other.pasteMeasurement());
    ASSERT_EQ(other.measurements().size(), 1u);
    EXPECT_EQ(finished.count(), 1);
    const auto& pasted = other.measurements()[0];
    EXPECT_NE(pasted.ownerTag, "src");
    EXPECT_EQ(pasted.ownerTag.size(), 36u);
    // same patient position: the copy moves by the origin difference
    const double dx = pasted.points[1][0] - pasted.points[0][0];
    EXPECT_NEAR(dx, 5.0, 1e-9);
    const auto& source = view_.measurements()[0];
    EXPECT_NEAR(pasted.points[0][0] - source.points[0][0], -10.0, 1e-9);
    EXPECT_NEAR(pasted.points[0][1], source.points[0][1], 1e-9);

    SliceView foreign;
    foreign.resize(200, 200);
    foreign.setVolume(volume("9.9.9"), QStringLiteral("F"));
    EXPECT_FALSE(foreign.pasteMeasurement());
    EXPECT_TRUE(foreign.measurements().empty());
}

} // namespace
