// The reading controls on a real window drawing with OpenGL (Xvfb + Mesa) and
// the generator's phantom: window presets by menu and key, the PET-CT layout
// with the marker where the CT has it in the fused pane, the fusion's frame
// of reference check and its nudges, and measurement undo and redo by key.
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/status_label.h"
#include "dicom/geometry/volume_geometry.h"
#include "tests/support/app_fixture.h"
#include "tools/samplegen/sample_generator.h"
#include "view/overlay/overlay_layout.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QSettings>
#include <QSurfaceFormat>
#include <QTest>
#include <QVTKOpenGLNativeWidget.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <optional>

namespace {

using qd::app::MainWindow;
using qd::test::waitFor;
using qd::view::SliceView;
namespace sg = qd::tools::samplegen;

class Reading : public qd::test::AppFixture
{
protected:
    static void SetUpTestSuite()
    {
        QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
    }

    void SetUp() override
    {
        AppFixture::SetUp();
        qd::view::setProcessOverlayLayout(qd::view::defaultOverlayLayout());
        MainWindow::setOverlayConfirmation({});
    }
    void TearDown() override
    {
        MainWindow::setOverlayConfirmation({});
        AppFixture::TearDown();
    }

    // A CT of the phantom around the marker and, beside it, a PET of the same
    // study (its own frame of reference when asked).
    QString writeStudy(bool petOwnFrame = false)
    {
        const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
        std::setlocale(LC_NUMERIC, "C");
        sg::CtOptions ct;
        ct.columns = 96;
        ct.rows = 96;
        ct.slices = 30;
        ct.sliceSpacing = 3.0;
        ct.fieldOfView = 240;
        ct.centre = {20, -20, 20};
        const auto study = std::filesystem::u8path(dir_.filePath(QStringLiteral("estudo")).toStdString());
        const auto c = sg::writeCt(ct, study / "CT");
        sg::PetOptions pet;
        pet.columns = 80;
        pet.rows = 80;
        pet.slices = 30;
        pet.sliceSpacing = 3.0;
        pet.fieldOfView = 240;
        pet.centre = ct.centre;
        pet.ownFrame = petOwnFrame;
        const auto p = sg::writePet(pet, study / "PT");
        std::setlocale(LC_NUMERIC, previous.c_str());
        EXPECT_TRUE(c.error.empty()) << c.error;
        EXPECT_TRUE(p.error.empty()) << p.error;
        return dir_.filePath(QStringLiteral("estudo"));
    }

    static void open(MainWindow& window, const QStringList& paths, std::size_t series = 1)
    {
        int calls = 0;
        window.openPaths(
            paths, [&](bool) { ++calls; }, false);
        ASSERT_TRUE(waitFor([&] { return calls > 0; }));
        ASSERT_TRUE(waitFor([&] { return window.viewerGrid()->pane(0)->hasVolume(); }));
        ASSERT_EQ(window.seriesList().size(), series);
        // Window shortcuts need the window active (Xvfb has no manager to do it).
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    static int seriesOf(const MainWindow& window, const char* modality)
    {
        for (std::size_t i = 0; i < window.seriesList().size(); ++i)
            if (window.seriesList()[i].modality == modality)
                return static_cast<int>(i);
        return -1;
    }

    static void showSeries(MainWindow& window, int series, int pane)
    {
        bool loaded = false;
        window.loadSeries(
            series, [&](bool ok) { loaded = ok; }, pane);
        ASSERT_TRUE(waitFor([&] { return loaded; }));
    }

    static bool fuse(MainWindow& window, int series)
    {
        std::optional<bool> result;
        window.startFusion(series, [&](bool ok) { result = ok; });
        EXPECT_TRUE(waitFor([&] { return result.has_value(); }));
        return result.value_or(false);
    }
};

// The slice through the marker's centre on the view's current axis.
int markerSlice(const SliceView& view)
{
    const auto m = qd::dicom::volumeToPatient(view.volume());
    const auto marker = sg::marker().centre;
    const double d[3] = {marker.x - m[3], marker.y - m[7], marker.z - m[11]};
    double local[3] = {0, 0, 0};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            local[c] += m[static_cast<std::size_t>(4 * r + c)] * d[r];
    return view.sliceIndexAt(local[view.axis()]);
}

// Centroid (x, y) of the pixels the test picks; (-1, -1) when none.
template <typename Pick> std::pair<double, double> centroid(const QImage& image, Pick pick)
{
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (pick(image.pixel(x, y))) {
                sx += x;
                sy += y;
                ++n;
            }
    return n ? std::pair{sx / n, sy / n} : std::pair{-1.0, -1.0};
}

TEST_F(Reading, WindowPresetsByMenuAndKey)
{
    MainWindow window;
    window.resize(900, 700);
    window.show();
    open(window, {writeStudy()}, 2);
    SliceView* view = window.viewerGrid()->pane(0);
    window.viewerGrid()->setActivePane(0);
    QMenu* menu = window.findChild<QMenu*>(QStringLiteral("menuJanela"));
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->actions().first()->property("qdIndisponivel").toBool());

    window.findChild<QAction*>(QStringLiteral("janelaPreset2"))->trigger();
    EXPECT_DOUBLE_EQ(view->windowWidth(), 1400);
    EXPECT_DOUBLE_EQ(view->windowLevel(), -500);

    view->setFocus();
    QTest::keyClick(view, Qt::Key_3);
    EXPECT_DOUBLE_EQ(view->windowWidth(), 1500);
    EXPECT_DOUBLE_EQ(view->windowLevel(), 300);
    const double defaultWidth = view->volume().windowWidth;
    QTest::keyClick(view, Qt::Key_0);
    EXPECT_DOUBLE_EQ(view->windowWidth(), defaultWidth);

    // Without a front layer Alt+W refuses, and the menu shows it disabled.
    QTest::keyClick(view, Qt::Key_W, Qt::AltModifier);
    EXPECT_TRUE(window.statusLabel()->text().contains(QStringLiteral("não tem fusão nem subtração")));
    QMetaObject::invokeMethod(menu, "aboutToShow");
    EXPECT_FALSE(window.findChild<QAction*>(QStringLiteral("janelarCamadaFrente"))->isEnabled());

    // With the PET laid over and its layer windowed, key 2 sets its range.
    if (view->volume().modality != "CT")
        showSeries(window, seriesOf(window, "CT"), 0);
    ASSERT_TRUE(fuse(window, seriesOf(window, "PT")));
    ASSERT_TRUE(view->hasFrontLayer());
    window.toggleFrontLayerWindowing();
    EXPECT_EQ(view->windowingLayer(), 1);
    const double width = view->windowWidth();
    QTest::keyClick(view, Qt::Key_2);
    EXPECT_DOUBLE_EQ(view->frontLayerWindow().low, -1200);
    EXPECT_DOUBLE_EQ(view->frontLayerWindow().high, 200);
    EXPECT_DOUBLE_EQ(view->windowWidth(), width);

    // A colour table is checked when the submenu opens again.
    QMenu* lut = window.findChild<QMenu*>(QStringLiteral("menuLutCores"));
    window.applyColorMap(8);
    QMetaObject::invokeMethod(lut, "aboutToShow");
    QAction* hue = nullptr;
    for (QAction* a : lut->actions())
        if (a->text() == QLatin1String("Hue1"))
            hue = a;
    ASSERT_NE(hue, nullptr);
    EXPECT_TRUE(hue->isChecked());
}

TEST_F(Reading, PetCtLayoutPutsTheMarkerWhereTheCtHasItInTheFusedPane)
{
    MainWindow window;
    window.resize(1000, 800);
    window.show();
    open(window, {writeStudy()}, 2);
    window.openPetCtLayout();
    qd::view::ViewerGrid* grid = window.viewerGrid();
    ASSERT_TRUE(waitFor([&] { return grid->pane(2)->hasFrontLayer(); }));
    EXPECT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->columns(), 2);
    EXPECT_EQ(grid->activePane(), 2);
    EXPECT_EQ(grid->pane(0)->volume().modality, "PT");
    EXPECT_EQ(grid->pane(0)->axis(), 1);
    EXPECT_EQ(grid->pane(0)->slabMode(), 1);
    EXPECT_TRUE(grid->pane(1)->inverted());
    EXPECT_EQ(grid->pane(3)->volume().modality, "CT");
    EXPECT_EQ(grid->pane(2)->fusionName(), QStringLiteral("PT"));
    EXPECT_FALSE(grid->pane(2)->noticeText().contains(QStringLiteral("sem registro"))); // same frame

    SliceView* fused = grid->pane(2);
    SliceView* ct = grid->pane(3);
    fused->setSlice(markerSlice(*fused));
    grid->syncFromPane(2);
    ASSERT_EQ(ct->sliceIndex(), fused->sliceIndex());
    // The CT alone: only the marker is white. The fused pane: CT black, the
    // hottest PET (the marker) bright yellow-white.
    ct->setWindowLevel(400, 1800);
    fused->setWindowLevel(1, 5000);
    fused->setFusionOpacity(1.0);
    const auto ctMarker = centroid(ct->renderToQImage(),
                                   [](QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200; });
    const auto hot = [](QRgb p) { return qRed(p) > 200 && qGreen(p) > 150; };
    const auto petMarker = centroid(fused->renderToQImage(), hot);
    ASSERT_GE(ctMarker.first, 0);
    ASSERT_GE(petMarker.first, 0);
    const double pixelMm = fused->displayPixelSize();
    EXPECT_NEAR(petMarker.first, ctMarker.first, 3.0 / pixelMm);
    EXPECT_NEAR(petMarker.second, ctMarker.second, 3.0 / pixelMm);

    // Three nudges right and one left: the layer is 2 mm to the right.
    for (const char* name : {"fusaoDireita", "fusaoDireita", "fusaoDireita", "fusaoEsquerda"})
        window.findChild<QAction*>(QString::fromLatin1(name))->trigger();
    const auto moved = centroid(fused->renderToQImage(), hot);
    EXPECT_NEAR(moved.first - petMarker.first, 2.0 / pixelMm, 1.5 / pixelMm);
    EXPECT_NEAR(moved.second, petMarker.second, 1.0 / pixelMm);
    window.resetFusionRegistration();
    EXPECT_EQ(fused->fusionMatrix()[3], 0.0);
}

TEST_F(Reading, PetCtLayoutKeepsTheLevelShownAndNamesThePetLayer)
{
    MainWindow window;
    window.resize(1000, 800);
    window.show();
    open(window, {writeStudy()}, 2);
    qd::view::ViewerGrid* grid = window.viewerGrid();
    showSeries(window, seriesOf(window, "CT"), 0);
    grid->setActivePane(0);
    SliceView* before = grid->pane(0);
    ASSERT_EQ(before->axis(), 2);
    before->setSlice(7);
    window.openPetCtLayout();
    ASSERT_TRUE(waitFor([&] { return grid->pane(2)->hasFrontLayer(); }));
    ASSERT_TRUE(waitFor([&] { return grid->pane(3)->hasVolume(); }));
    EXPECT_EQ(grid->pane(2)->sliceIndex(), 7);
    EXPECT_EQ(grid->pane(3)->sliceIndex(), 7);
    EXPECT_NEAR(grid->pane(1)->sliceCoordinate(), grid->pane(2)->sliceCoordinate(), 1.6);

    // The fused pane says which PET it shows and where its SUV comes from.
    const QString notice = grid->pane(2)->noticeText();
    EXPECT_TRUE(notice.contains(QStringLiteral("PET: PET corpo AC"))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("SUV calculado pela série PET corpo AC"))) << notice.toStdString();
}

TEST_F(Reading, UnregisteredOverlayNeedsConsentAndKeepsItsBadge)
{
    MainWindow window;
    window.resize(900, 700);
    window.show();
    open(window, {writeStudy(true)}, 2);
    const int ctSeries = seriesOf(window, "CT");
    const int petSeries = seriesOf(window, "PT");
    window.applyGridLayout(1, 2);
    showSeries(window, ctSeries, 0);
    showSeries(window, ctSeries, 1);
    qd::view::ViewerGrid* grid = window.viewerGrid();
    grid->setActivePane(0);

    int asked = 0;
    MainWindow::setOverlayConfirmation([&](QWidget*, const QString&) {
        ++asked;
        return false;
    });
    EXPECT_FALSE(fuse(window, petSeries));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(grid->pane(0)->hasFrontLayer());

    MainWindow::setOverlayConfirmation([](QWidget*, const QString&) { return true; });
    ASSERT_TRUE(fuse(window, petSeries));
    EXPECT_TRUE(grid->pane(0)->hasFrontLayer());
    EXPECT_FALSE(grid->pane(0)->noticeText().isEmpty());
    EXPECT_TRUE(window.overlayLayer().unregistered);

    // The layer on both panes; a nudge from either moves it on both.
    grid->setActivePane(1);
    window.applyOverlayLayer();
    ASSERT_TRUE(grid->pane(1)->hasFrontLayer());
    EXPECT_FALSE(grid->pane(1)->noticeText().isEmpty());
    window.nudgeFusion(0, 0, 1);
    const auto& m0 = grid->pane(0)->fusionMatrix();
    EXPECT_EQ(m0, grid->pane(1)->fusionMatrix());
    EXPECT_NEAR(std::hypot(m0[3], m0[7], m0[11]), 1.0, 1e-9);
    EXPECT_NEAR(std::abs(m0[11]), 1.0, 1e-9); // out of an axial screen: head–feet

    window.removeFusion();
    EXPECT_FALSE(grid->pane(0)->hasFrontLayer());
    EXPECT_TRUE(grid->pane(0)->noticeText().isEmpty());
}

TEST_F(Reading, DeletedMeasurementComesBackByKeyAndTheReportKeepsItsIdentity)
{
    MainWindow window;
    window.resize(900, 700);
    window.show();
    open(window, {writeStudy()}, 2);
    window.applyGridLayout(1, 2);
    showSeries(window, seriesOf(window, "CT"), 1);
    qd::view::ViewerGrid* grid = window.viewerGrid();
    SliceView* view = grid->pane(0);
    SliceView* other = grid->pane(1);
    grid->setActivePane(0);
    ASSERT_TRUE(view->addScreenMeasurement(0, {{0.2, 0.2}, {0.6, 0.6}}, {}));
    ASSERT_TRUE(view->addScreenMeasurement(0, {{0.3, 0.7}, {0.7, 0.7}}, {}));
    const std::string second = view->measurements()[1].ownerTag;
    ASSERT_FALSE(second.empty());

    // The report bridge finds the last measurement by identity after the
    // first one is deleted and the list shifted.
    view->removeMeasurement(0);
    ASSERT_EQ(view->measurements().size(), 1u);
    {
        const auto [v, index] = window.lastMeasureForReport();
        ASSERT_EQ(v, view);
        EXPECT_EQ(view->measurements()[static_cast<std::size_t>(index)].ownerTag, second);
    }

    view->setFocus();
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(view->measurements().size(), 2u);
    QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(view->measurements().size(), 1u);
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(view->measurements().size(), 1u);

    // Ctrl+D empties every pane and says which key undoes it; that key then
    // brings back every pane, not only the active one.
    ASSERT_TRUE(other->addScreenMeasurement(0, {{0.2, 0.2}, {0.5, 0.5}}, {}));
    QTest::keyClick(view, Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(view->measurements().empty());
    EXPECT_TRUE(other->measurements().empty());
    EXPECT_TRUE(window.statusLabel()->text().contains(QStringLiteral("Medidas apagadas")));
    EXPECT_TRUE(window.statusLabel()->text().contains(
        QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText)));
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(view->measurements().size(), 1u);
    EXPECT_EQ(other->measurements().size(), 1u);

    // Back through the whole history; then nothing is left to undo, and so says.
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(view->measurements().empty());
    EXPECT_TRUE(window.statusLabel()->text().contains(QStringLiteral("Nada para desfazer nesta série")));
}

TEST_F(Reading, SuvSourceIsAPetOfTheSameFrameAndIsNamed)
{
    const QString study = writeStudy();
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "C");
    const auto root = std::filesystem::u8path(study.toStdString());
    sg::PetOptions plain;
    plain.columns = 40;
    plain.rows = 40;
    plain.slices = 10;
    plain.fieldOfView = 240;
    plain.centre = {20, -20, 20};
    plain.withSuv = false;
    plain.seriesNumber = 6;
    plain.seriesDescription = "PET sem SUV";
    sg::PetOptions foreign = plain;
    foreign.ownFrame = true;
    foreign.seriesNumber = 7;
    foreign.seriesDescription = "PET outro referencial";
    const auto a = sg::writePet(plain, root / "PT-sem-suv");
    const auto b = sg::writePet(foreign, root / "PT-outro");
    std::setlocale(LC_NUMERIC, previous.c_str());
    ASSERT_TRUE(a.error.empty() && b.error.empty());

    MainWindow window;
    window.resize(900, 700);
    window.show();
    open(window, {study}, 4);
    int withSuv = -1, withoutSuv = -1, otherFrame = -1;
    for (std::size_t i = 0; i < window.seriesList().size(); ++i) {
        const std::string& d = window.seriesList()[i].description;
        if (d == "PET corpo AC")
            withSuv = static_cast<int>(i);
        else if (d == "PET sem SUV")
            withoutSuv = static_cast<int>(i);
        else if (d == "PET outro referencial")
            otherFrame = static_cast<int>(i);
    }
    ASSERT_TRUE(withSuv >= 0 && withoutSuv >= 0 && otherFrame >= 0);
    window.applyGridLayout(1, 2);
    showSeries(window, withSuv, 0);
    showSeries(window, withoutSuv, 1);
    SliceView* pane = window.viewerGrid()->pane(1);
    EXPECT_GT(pane->suvSourceFactor(), 0.0);
    EXPECT_TRUE(pane->noticeText().contains(QStringLiteral("PET corpo AC")));

    // A PET of another frame of reference never borrows it.
    showSeries(window, otherFrame, 1);
    EXPECT_EQ(pane->suvSourceFactor(), 0.0);
    EXPECT_TRUE(pane->noticeText().isEmpty());
}

TEST_F(Reading, SpineNamesShiftOnTheActiveLabellingOnly)
{
    MainWindow window;
    window.resize(900, 700);
    window.show();
    open(window, {writeStudy()}, 2);
    window.applyGridLayout(1, 2);
    showSeries(window, seriesOf(window, "CT"), 1);
    qd::view::ViewerGrid* grid = window.viewerGrid();
    const auto labelling = [](SliceView* v, const char* names) {
        qd::measure::Measurement m;
        m.type = qd::measure::kSpineLevels;
        m.axis = v->axis();
        m.points = {{0, 0}, {0, 30}};
        m.label = names;
        v->loadMeasurements({m});
    };
    labelling(grid->pane(0), "L5,S1");
    labelling(grid->pane(1), "L2,L3");
    grid->setActivePane(0);
    QAction* down = nullptr;
    QAction* trim = nullptr;
    for (QAction* a : window.findChildren<QAction*>()) {
        if (a->text() == QStringLiteral("Coluna: descer os nomes um nível (L4 vira L5)"))
            down = a;
        if (a->text() == QStringLiteral("Coluna: tirar o primeiro nível"))
            trim = a;
    }
    ASSERT_TRUE(down && trim);
    // S1 cannot go further down: the active pane refuses, and the other
    // pane's labelling is left alone.
    down->trigger();
    EXPECT_EQ(grid->pane(1)->measurements()[0].label, "L2,L3");
    EXPECT_TRUE(window.statusLabel()->text().contains(QStringLiteral("fim da lista")));
    // Without a labelling in the active pane, the other visible pane's shifts.
    grid->pane(0)->loadMeasurements({});
    down->trigger();
    EXPECT_EQ(grid->pane(1)->measurements()[0].label, "L3,L4");
    // Two levels are the least: trimming refuses.
    trim->trigger();
    EXPECT_EQ(grid->pane(1)->measurements()[0].label, "L3,L4");
    EXPECT_TRUE(window.statusLabel()->text().contains(QStringLiteral("mais de 2 níveis")));
    // The shift is undoable.
    grid->setActivePane(1);
    window.undoMeasureEdit();
    EXPECT_EQ(grid->pane(1)->measurements()[0].label, "L2,L3");
}

TEST_F(Reading, CinePlaysWrapsAndStops)
{
    MainWindow window;
    window.resize(900, 700);
    window.show();
    open(window, {writeStudy()}, 2);
    QAction* play = window.findChild<QAction*>(QStringLiteral("cineReproduzir"));
    ASSERT_NE(play, nullptr);
    SliceView* view = window.viewerGrid()->pane(0);
    window.viewerGrid()->setActivePane(0);
    view->setSlice(view->sliceCount() - 1);
    window.setCineFps(40);
    play->trigger();
    EXPECT_TRUE(play->isChecked());
    EXPECT_TRUE(window.cinePlaying());
    // From the last image it wraps to the first and goes on.
    ASSERT_TRUE(waitFor([&] { return view->sliceIndex() >= 1 && view->sliceIndex() < 5; }));
    play->trigger();
    EXPECT_FALSE(play->isChecked());
    EXPECT_FALSE(window.cinePlaying());
    const int stopped = view->sliceIndex();
    QTest::qWait(100);
    EXPECT_EQ(view->sliceIndex(), stopped);
    // Stepping by hand wraps backwards too.
    view->setSlice(0);
    window.cineStep(-1);
    EXPECT_EQ(view->sliceIndex(), view->sliceCount() - 1);

    // A pane without an image does not start.
    window.applyGridLayout(1, 2);
    window.viewerGrid()->setActivePane(1);
    ASSERT_FALSE(window.viewerGrid()->pane(1)->hasVolume());
    play->trigger();
    EXPECT_FALSE(play->isChecked());
    EXPECT_FALSE(window.cinePlaying());
}

TEST_F(Reading, PropagationSwitchReachesEveryOpenWindow)
{
    MainWindow first;
    MainWindow second;
    QAction* a = first.findChild<QAction*>(QStringLiteral("propagarAjustes"));
    QAction* b = second.findChild<QAction*>(QStringLiteral("propagarAjustes"));
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->isChecked()); // on by default
    EXPECT_TRUE(second.viewerGrid()->propagationOn());
    a->trigger();
    EXPECT_FALSE(b->isChecked());
    EXPECT_FALSE(second.viewerGrid()->propagationOn());
    EXPECT_FALSE(QSettings().value(QStringLiteral("propagar/ajustes")).toBool());
    // The other settings are read afresh at each load.
    QSettings().setValue(QStringLiteral("propagar/modo"), QStringLiteral("todas"));
    QSettings().setValue(QStringLiteral("propagar/semModalidades"), QStringList{QStringLiteral(" us ")});
    second.loadPropagationSettings();
    EXPECT_FALSE(second.viewerGrid()->samePlaneOnly());
    EXPECT_EQ(second.viewerGrid()->excludedModalities(), QStringList{QStringLiteral("US")});
}

} // namespace
