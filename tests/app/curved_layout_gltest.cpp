// The curved layout on a real window drawing with OpenGL (Xvfb + Mesa), on a
// synthetic CT of a curved vessel: a half circle in one axial plane with a
// dense marker half-way along it. The marker shows in the middle of the
// reformat where the middle cut's line is drawn, on the plane under that
// line, and in the middle of cross-section B; a rebuilt reformat forgets its
// measurements and their undo; the layout remembers the curve; and "Criar
// séries" files six secondary-capture series under the same study.
#include "app/curved/curved_layout.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/status_label.h"
#include "db/study_database.h"
#include "tests/app/window_fixture.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QAction>
#include <QDirIterator>
#include <QPushButton>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVTKOpenGLNativeWidget.h>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dctk.h>
#include <gtest/gtest.h>
#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkRenderer.h>

#include <cmath>

namespace {

using qd::app::MainWindow;
using qd::test::waitFor;
using qd::view::SliceView;

constexpr int kSize = 64;
constexpr int kSlices = 24;
constexpr int kVesselSlice = 12;
constexpr double kRadius = 20.0; // px = mm
constexpr double kPi = 3.14159265358979323846;
const char* const kStudy = "1.2.826.0.1.3680043.2.1125.77.1";

// Half circle of radius 20 mm about (32, 32) in slice 12, a 2.5 mm tube at
// 300 HU in air, and a 1000 HU ball of 3 mm at its middle (90°).
QString writeVessel(const QString& folder)
{
    QDir().mkpath(folder);
    const double markerX = 32.0, markerY = 32.0 + kRadius;
    for (int z = 0; z < kSlices; ++z) {
        std::vector<Uint16> pixels(kSize * kSize);
        for (int r = 0; r < kSize; ++r)
            for (int c = 0; c < kSize; ++c) {
                const double dz = 2.0 * (z - kVesselSlice);
                const double dx = c - 32.0, dy = r - 32.0;
                const double fromArc = std::hypot(std::hypot(dx, dy) - kRadius, dz);
                double hu = -1000;
                if (dy >= -1.0 && fromArc <= 2.5)
                    hu = 300;
                if (std::hypot(std::hypot(c - markerX, r - markerY), dz) <= 3.0)
                    hu = 1000;
                pixels[static_cast<std::size_t>(r * kSize + c)] = static_cast<Uint16>(hu + 1024);
            }
        DcmFileFormat file;
        DcmDataset* ds = file.getDataset();
        ds->putAndInsertString(DCM_SOPClassUID, UID_CTImageStorage);
        ds->putAndInsertString(DCM_SOPInstanceUID,
                               ("1.2.826.0.1.3680043.2.1125.77.3." + std::to_string(z)).c_str());
        ds->putAndInsertString(DCM_StudyInstanceUID, kStudy);
        ds->putAndInsertString(DCM_SeriesInstanceUID, "1.2.826.0.1.3680043.2.1125.77.2");
        ds->putAndInsertString(DCM_FrameOfReferenceUID, "1.2.826.0.1.3680043.2.1125.77.4");
        ds->putAndInsertString(DCM_PatientName, "VASO^CURVO");
        ds->putAndInsertString(DCM_PatientID, "CURVO-1");
        ds->putAndInsertString(DCM_StudyDate, "20250101");
        ds->putAndInsertString(DCM_Modality, "CT");
        ds->putAndInsertString(DCM_SeriesNumber, "1");
        ds->putAndInsertString(DCM_SeriesDescription, "Vaso curvo");
        ds->putAndInsertString(DCM_InstanceNumber, std::to_string(z + 1).c_str());
        ds->putAndInsertString(DCM_ImagePositionPatient, ("0\\0\\" + std::to_string(2 * z)).c_str());
        ds->putAndInsertString(DCM_ImageOrientationPatient, "1\\0\\0\\0\\1\\0");
        ds->putAndInsertString(DCM_PixelSpacing, "1\\1");
        ds->putAndInsertString(DCM_SliceThickness, "2");
        ds->putAndInsertString(DCM_RescaleIntercept, "-1024");
        ds->putAndInsertString(DCM_RescaleSlope, "1");
        ds->putAndInsertString(DCM_WindowCenter, "500");
        ds->putAndInsertString(DCM_WindowWidth, "2000");
        ds->putAndInsertUint16(DCM_SamplesPerPixel, 1);
        ds->putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
        ds->putAndInsertUint16(DCM_Rows, kSize);
        ds->putAndInsertUint16(DCM_Columns, kSize);
        ds->putAndInsertUint16(DCM_BitsAllocated, 16);
        ds->putAndInsertUint16(DCM_BitsStored, 16);
        ds->putAndInsertUint16(DCM_HighBit, 15);
        ds->putAndInsertUint16(DCM_PixelRepresentation, 0);
        ds->putAndInsertUint16Array(DCM_PixelData, pixels.data(), kSize * kSize);
        EXPECT_TRUE(file.saveFile(QStringLiteral("%1/%2.dcm").arg(folder).arg(z).toStdString().c_str(),
                                  EXS_LittleEndianExplicit)
                        .good());
    }
    return folder;
}

// Centroid (x, y; x from the left, y from the bottom) of the pixels `keep`
// accepts in what the view draws; n = how many.
struct Blob
{
    double x = 0, y = 0;
    int n = 0;
    int width = 0, height = 0;
};
Blob blob(SliceView* view, const std::function<bool(const unsigned char*)>& keep, double row = -1,
          double band = 1e9)
{
    view->renderNow();
    auto img = view->grabImage();
    int dims[3];
    img->GetDimensions(dims);
    Blob b;
    b.width = dims[0];
    b.height = dims[1];
    for (int y = 0; y < dims[1]; ++y)
        for (int x = 0; x < dims[0]; ++x)
            if ((row < 0 || std::abs(y - row) <= band) &&
                keep(static_cast<unsigned char*>(img->GetScalarPointer(x, y, 0)))) {
                b.x += x;
                b.y += y;
                ++b.n;
            }
    if (b.n) {
        b.x /= b.n;
        b.y /= b.n;
    }
    return b;
}

// The marker (1000 HU) under the 2000/500 window: light grey, not white.
bool markerPixel(const unsigned char* p)
{
    return p[0] > 170 && p[0] < 215 && std::abs(p[0] - p[1]) < 6 && std::abs(p[1] - p[2]) < 6;
}
// The purple of cut B.
bool purple(const unsigned char* p)
{
    return p[2] > 200 && p[0] > 120 && p[0] < 210 && p[1] < 120;
}

class CurvedLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        qputenv("QD_DATA_DIR", dir_.filePath(QStringLiteral("qd")).toUtf8());
    }
    void TearDown() override { qunsetenv("QD_DATA_DIR"); }
    QTemporaryDir dir_;

    static void SetUpTestSuite()
    {
        QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
    }

    // The half circle as 13 clicked points, one every 15°.
    static std::vector<std::array<double, 2>> arcPoints()
    {
        std::vector<std::array<double, 2>> points;
        for (int k = 0; k <= 12; ++k) {
            const double a = k * 15.0 * kPi / 180.0;
            points.push_back({32.0 + kRadius * std::cos(a), 32.0 + kRadius * std::sin(a)});
        }
        return points;
    }
};

TEST_F(CurvedLayoutTest, MarkerAtKnownArcLengthShowsOnReformatPlaneAndCutB)
{
    MainWindow window;
    window.resize(1300, 800);
    window.show();
    qd::test::openInWindow(window, {writeVessel(dir_.filePath(QStringLiteral("vaso")))});
    qd::app::CurvedLayout* curved = window.curvedLayout();
    ASSERT_NE(curved, nullptr);
    qd::view::ViewerGrid* grid = window.viewerGrid();
    SliceView* plane = grid->pane(0);
    SliceView* reformat = grid->pane(1);
    SliceView* cutB = grid->pane(3);

    QAction* curvo = window.findChild<QAction*>(QStringLiteral("layoutCurvo"));
    ASSERT_NE(curvo, nullptr);
    curvo->trigger();
    ASSERT_TRUE(curved->active());
    EXPECT_EQ(grid->presetName(), QStringLiteral("abc"));
    EXPECT_TRUE(plane->curveMode());
    EXPECT_TRUE(reformat->curveLocked());
    ASSERT_TRUE(curved->curvoBar() && curved->curvoBar()->isVisible());

    plane->setSlice(kVesselSlice);
    ASSERT_TRUE(plane->setCurveFromPixels(kVesselSlice, arcPoints()));
    ASSERT_TRUE(reformat->hasVolume());
    EXPECT_EQ(reformat->sliceCount(), 1);
    EXPECT_EQ(reformat->seriesLabel(), QStringLiteral("MPR curvo"));
    ASSERT_TRUE(curved->measuringBar() && curved->measuringBar()->isVisible());

    // 12 chords of 2 R sin 7.5°: B lies on the middle point, the marker.
    const double length = 12 * 2 * kRadius * std::sin(7.5 * kPi / 180.0);
    const auto& cuts = curved->cuts();
    ASSERT_TRUE(cuts[1].valid);
    EXPECT_NEAR(cuts[1].arcPosition, length / 2, 0.05);
    EXPECT_NEAR(cuts[0].arcPosition, length / 2 - std::min(0.45 * length, 30.0), 0.05);
    EXPECT_TRUE(window.statusLabel()->text().contains(QStringLiteral("MPR curvo pronto")));
    curved->updateCurvedLayout();
    EXPECT_TRUE(window.statusLabel()->text().contains(QStringLiteral("caminho de 63 mm")))
        << window.statusLabel()->text().toStdString();

    // Cross-section B: the marker in the middle of the pane.
    const Blob inCut = blob(cutB, markerPixel);
    ASSERT_GT(inCut.n, 5);
    EXPECT_NEAR(inCut.x / inCut.width, 0.5, 0.08);
    EXPECT_NEAR(inCut.y / inCut.height, 0.5, 0.08);

    // The reformat: the marker lies where B's line is drawn (x = arc length).
    const Blob inReformat = blob(reformat, markerPixel);
    ASSERT_GT(inReformat.n, 5);
    curved->setCutLinesShown(true);
    const Blob lineOnReformat = blob(reformat, purple);
    ASSERT_GT(lineOnReformat.n, 5);
    EXPECT_NEAR(inReformat.x, lineOnReformat.x, 3.0);
    // The plane: B's line runs across the curve through the marker. About
    // the marker's height (the curve's own point covers the middle) its
    // pixels sit on the marker.
    curved->setCutLinesShown(false);
    const Blob onPlane = blob(plane, markerPixel);
    ASSERT_GT(onPlane.n, 5);
    curved->setCutLinesShown(true);
    const Blob lineAtMarker = blob(plane, purple, onPlane.y, 25);
    ASSERT_GT(lineAtMarker.n, 5);
    EXPECT_NEAR(onPlane.x, lineAtMarker.x, 5.0); // half a millimetre here

    // Scrolling B by one slice moves its line along the curve's tangent
    // (here across the reformat by the slice spacing).
    const double before = lineOnReformat.x;
    cutB->setSlice(cutB->sliceIndex() + 3);
    const Blob moved = blob(reformat, purple);
    EXPECT_GT(std::abs(moved.x - before), 2.0);

    // "Curvo" with cut B active: B's plane becomes the marked plane.
    const auto planeOfB = cutB->resliceMatrix();
    grid->setActivePane(3);
    window.openCurvedLayout();
    EXPECT_TRUE(curved->active());
    EXPECT_EQ(grid->activePane(), 0);
    EXPECT_TRUE(plane->isOblique());
    EXPECT_EQ(plane->resliceMatrix(), planeOfB);
    EXPECT_EQ(window.paneSeries()[0], 0);
}

// The vessel's tube (300 HU) under the 2000/500 window: a dark grey.
bool tubePixel(const unsigned char* p)
{
    return p[0] > 80 && p[0] < 125 && std::abs(p[0] - p[1]) < 6 && std::abs(p[1] - p[2]) < 6;
}

TEST_F(CurvedLayoutTest, EmptyReformatIsBlackAndAGrowingCurveStaysFittedWithItsBarInside)
{
    MainWindow window;
    window.resize(1300, 800);
    window.show();
    qd::test::openInWindow(window, {writeVessel(dir_.filePath(QStringLiteral("vaso")))});
    qd::app::CurvedLayout* curved = window.curvedLayout();
    qd::view::ViewerGrid* grid = window.viewerGrid();
    SliceView* plane = grid->pane(0);
    SliceView* reformat = grid->pane(1);
    // A projection shown before left the pane's background white.
    reformat->setWhiteBackground(true);
    window.openCurvedLayout();
    ASSERT_TRUE(curved->active());
    ASSERT_TRUE(waitFor([&] { return reformat->isVisible() && reformat->width() > 50; }));
    const Blob light = blob(reformat, [](const unsigned char* p) { return p[0] > 200 && p[1] > 200; });
    EXPECT_LT(light.n, light.width * light.height / 50) << "the empty reformat glares";

    // Marked point by point: the reformat grows and is fitted and centred at
    // each step, not left where the first two points put it.
    plane->setSlice(kVesselSlice);
    const auto all = arcPoints();
    ASSERT_TRUE(plane->setCurveFromPixels(kVesselSlice, {all[0], all[1]}));
    ASSERT_TRUE(reformat->hasVolume());
    ASSERT_TRUE(plane->setCurveFromPixels(kVesselSlice, all));
    EXPECT_TRUE(reformat->fitFlag());
    EXPECT_NEAR(reformat->renderer()->GetActiveCamera()->GetParallelScale(), reformat->fitScale(), 1e-6);
    const Blob tube = blob(reformat, tubePixel);
    ASSERT_GT(tube.n, 20);
    EXPECT_NEAR(tube.x / tube.width, 0.5, 0.06);
    EXPECT_NEAR(tube.y / tube.height, 0.5, 0.06);
    // The wheel's rotation keeps it fitted too.
    curved->rotateBy(15);
    EXPECT_NEAR(reformat->renderer()->GetActiveCamera()->GetParallelScale(), reformat->fitScale(), 1e-6);

    // The measuring bar lies wholly inside its pane, also in a narrower one.
    for (const int width : {1300, 900}) {
        window.resize(width, 800);
        QWidget* bar = curved->measuringBar();
        ASSERT_TRUE(waitFor([&] { return reformat->rect().contains(bar->geometry()); }))
            << width << ": bar " << bar->geometry().width() << " in pane " << reformat->width();
        for (QPushButton* b : bar->findChildren<QPushButton*>())
            EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
        // The cut panes' header row: every button whole, inside the pane and
        // clear of the others (no plane name cut by the close button).
        for (int k = 2; k <= 4 && width >= 1300; ++k) {
            SliceView* cut = grid->pane(k);
            ASSERT_TRUE(waitFor([&] {
                std::vector<QRect> row;
                for (QToolButton* b : cut->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
                    if (b->isVisible() && b->y() <= 8)
                        row.push_back(b->geometry());
                for (std::size_t i = 0; i < row.size(); ++i) {
                    if (!cut->rect().contains(row[i]))
                        return false;
                    for (std::size_t j = i + 1; j < row.size(); ++j)
                        if (row[i].intersects(row[j]))
                            return false;
                }
                return row.size() >= 4;
            })) << width
                << ": header of pane " << k << " (" << cut->width() << " px) overlaps";
        }
    }
}

// Entering, and entering again after leaving: the marked plane is fitted to
// its pane (the whole body in view).
TEST_F(CurvedLayoutTest, ReenteringFitsTheMarkedPlane)
{
    MainWindow window;
    window.resize(1300, 800);
    window.show();
    qd::test::openInWindow(window, {writeVessel(dir_.filePath(QStringLiteral("vaso")))});
    qd::app::CurvedLayout* curved = window.curvedLayout();
    qd::view::ViewerGrid* grid = window.viewerGrid();
    SliceView* plane = grid->pane(0);
    const auto fitted = [plane] {
        const double scale = plane->renderer()->GetActiveCamera()->GetParallelScale();
        return plane->fitScale() > 0 && std::abs(scale - plane->fitScale()) < 1e-3 * plane->fitScale();
    };
    for (int round = 0; round < 2; ++round) {
        // A zoom left from another layout does not follow into this one.
        plane->setCameraFocus(plane->currentSlicePosition(),
                              0.4 * plane->renderer()->GetActiveCamera()->GetParallelScale());
        ASSERT_FALSE(fitted());
        QAction* curvo = window.findChild<QAction*>(QStringLiteral("layoutCurvo"));
        curvo->trigger();
        ASSERT_TRUE(curved->active());
        if (round == 0) {
            plane->setSlice(kVesselSlice);
            ASSERT_TRUE(plane->setCurveFromPixels(kVesselSlice, arcPoints()));
        }
        EXPECT_TRUE(waitFor(fitted, 3000))
            << round << ": scale " << plane->renderer()->GetActiveCamera()->GetParallelScale() << " fit "
            << plane->fitScale() << " flag " << plane->fitFlag();
        window.findChild<QAction*>(QStringLiteral("layout-1x1"))->trigger();
        ASSERT_FALSE(curved->active());
    }
}

TEST_F(CurvedLayoutTest, RebuildsDropMeasurementsAndUndoRotationAndRememberedCurve)
{
    MainWindow window;
    window.resize(1300, 800);
    window.show();
    qd::test::openInWindow(window, {writeVessel(dir_.filePath(QStringLiteral("vaso")))});
    qd::app::CurvedLayout* curved = window.curvedLayout();
    qd::view::ViewerGrid* grid = window.viewerGrid();
    SliceView* plane = grid->pane(0);
    SliceView* reformat = grid->pane(1);
    window.openCurvedLayout();
    ASSERT_TRUE(curved->active());
    plane->setSlice(kVesselSlice);
    ASSERT_TRUE(plane->setCurveFromPixels(kVesselSlice, arcPoints()));

    // A measurement on the reformat, then the curve changes: the reformat is
    // rebuilt, the measurement goes, and undo cannot bring it back.
    ASSERT_TRUE(reformat->addScreenMeasurement(0, {{0.3, 0.5}, {0.6, 0.5}}, QString()));
    ASSERT_EQ(reformat->measurements().size(), 1u);
    auto points = arcPoints();
    points.pop_back();
    ASSERT_TRUE(plane->setCurveFromPixels(kVesselSlice, points));
    EXPECT_TRUE(reformat->measurements().empty());
    EXPECT_EQ(reformat->undoDepth(), 0);
    EXPECT_FALSE(reformat->undoMeasurements());
    EXPECT_TRUE(window.statusLabel()->text().contains(QStringLiteral("apagada")));

    // The wheel's rotation stays within ±180 and a fraction accumulates.
    const struct
    {
        double step;
        double expected;
    } steps[] = {{175, 175}, {5, 180}, {5, -175}, {0.5, -175}, {0.5, -174}};
    for (const auto& s : steps) {
        curved->rotateBy(s.step);
        EXPECT_DOUBLE_EQ(curved->rotation(), s.expected) << s.step;
    }
    EXPECT_TRUE(reformat->hasVolume());

    // Leaving keeps the curve; opening again brings back plane and reformat.
    QPushButton* leave = curved->curvoBar()->findChild<QPushButton*>(QStringLiteral("sairDoCurvo"));
    ASSERT_NE(leave, nullptr);
    leave->click();
    EXPECT_FALSE(curved->active());
    EXPECT_EQ(grid->paneCount(), 1);
    EXPECT_TRUE(window.findChild<QAction*>(QStringLiteral("layout-1x1"))->isChecked());
    EXPECT_TRUE(plane->curvePoints().empty());
    window.openCurvedLayout();
    ASSERT_TRUE(curved->active());
    EXPECT_EQ(plane->curvePoints().size(), points.size());
    EXPECT_TRUE(reformat->hasVolume());
    EXPECT_TRUE(window.statusLabel()->text().contains(QStringLiteral("voltou")));

    // With a single point left the series' curve is forgotten.
    plane->setCurveState({{{30.0, 30.0}}, 2, kVesselSlice, {}});
    window.findChild<QAction*>(QStringLiteral("layout-1x1"))->trigger();
    EXPECT_FALSE(curved->active());
    window.openCurvedLayout();
    EXPECT_TRUE(plane->curvePoints().empty());
    EXPECT_FALSE(reformat->hasVolume());
}

TEST_F(CurvedLayoutTest, CreateSeriesFilesSecondaryCapturesUnderTheSameStudy)
{
    MainWindow window;
    window.resize(1300, 800);
    window.show();
    qd::test::openInWindow(window, {writeVessel(dir_.filePath(QStringLiteral("vaso")))});
    qd::app::CurvedLayout* curved = window.curvedLayout();
    SliceView* plane = window.viewerGrid()->pane(0);
    window.openCurvedLayout();
    plane->setSlice(kVesselSlice);
    ASSERT_TRUE(plane->setCurveFromPixels(kVesselSlice, arcPoints()));
    QPushButton* save =
        curved->measuringBar()->findChild<QPushButton*>(QStringLiteral("criarSeriesMprCurvo"));
    ASSERT_NE(save, nullptr);
    save->click();
    // The import adds them to the study in the database.
    ASSERT_TRUE(waitFor(
        [&] {
            for (const auto& s : window.studySeriesFromDatabase(QString::fromLatin1(kStudy)))
                if (s.description == "Curvo - tela inteira")
                    return true;
            return false;
        },
        60000));

    const QString derived =
        QString::fromStdString((qd::db::dataFolder() / "Biblioteca" / "Derivadas").string());
    std::map<int, std::string> seriesByNumber;
    QDirIterator it(derived, {QStringLiteral("*.dcm")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        DcmFileFormat file;
        ASSERT_TRUE(file.loadFile(it.next().toStdString().c_str()).good());
        OFString study, sop, number, description;
        DcmDataset* ds = file.getDataset();
        ds->findAndGetOFString(DCM_StudyInstanceUID, study);
        ds->findAndGetOFString(DCM_SOPClassUID, sop);
        ds->findAndGetOFString(DCM_SeriesNumber, number);
        ds->findAndGetOFString(DCM_SeriesDescription, description);
        EXPECT_EQ(study, kStudy);
        EXPECT_EQ(sop, UID_SecondaryCaptureImageStorage);
        seriesByNumber[std::stoi(number.c_str())] = description.c_str();
    }
    ASSERT_EQ(seriesByNumber.size(), 6u);
    EXPECT_EQ(seriesByNumber.begin()->first, 9101);
    EXPECT_EQ(seriesByNumber[9102], "Curvo - MPR curvo");
    EXPECT_EQ(seriesByNumber[9106], "Curvo - tela inteira");
}

} // namespace
