// The View menu on a real window drawing with OpenGL (Xvfb + Mesa): the
// orientation entries and the panes' plane buttons on axial, coronal and
// sagittal acquisitions of the generated phantom (the plane named is the
// plane shown: letters and the marker's place), the other pane following, and
// the rest of the menu's switches and the pane buttons.
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/status_label.h"
#include "dicom/geometry/volume_geometry.h"
#include "tests/app/startup_env.h"
#include "tests/support/app_fixture.h"
#include "tools/samplegen/sample_generator.h"
#include "view/overlay/overlay_layout.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QMenu>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVTKOpenGLNativeWidget.h>

#include <gtest/gtest.h>
#include <vtkImageData.h>

#include <clocale>
#include <filesystem>

namespace {

using qd::test::waitFor;

using qd::app::MainWindow;
using qd::view::SliceView;
namespace sg = qd::tools::samplegen;

class ViewMenu : public qd::test::AppFixture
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
    }

    // An acquisition of the phantom in `plane`, centred so that the marker
    // (patient left, anterior, head) lies off the middle of every plane.
    QString writeCt(const char* name, sg::Plane plane, int seriesNumber = 1)
    {
        sg::CtOptions o;
        o.columns = 80;
        o.rows = 80;
        o.slices = 34;
        o.sliceSpacing = 3.0;
        o.fieldOfView = 240;
        o.centre = {20, -20, 20};
        o.plane = plane;
        o.seriesNumber = seriesNumber;
        const QString folder = dir_.filePath(QString::fromLatin1(name));
        const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
        std::setlocale(LC_NUMERIC, "C");
        const auto r = sg::writeCt(o, std::filesystem::u8path(folder.toStdString()));
        std::setlocale(LC_NUMERIC, previous.c_str());
        EXPECT_TRUE(r.error.empty()) << r.error;
        return folder;
    }

    static void open(MainWindow& window, const QStringList& paths)
    {
        int calls = 0;
        window.openPaths(
            paths, [&](bool) { ++calls; }, false);
        ASSERT_TRUE(waitFor([&] { return calls > 0; }));
        ASSERT_TRUE(waitFor([&] { return window.viewerGrid()->pane(0)->hasVolume(); }));
    }
};

// The slice through the marker's centre on the view's current axis.
int markerSlice(const SliceView& view)
{
    const auto& v = view.volume();
    const auto m = qd::dicom::volumeToPatient(v);
    const auto marker = sg::marker().centre;
    const double d[3] = {marker.x - m[3], marker.y - m[7], marker.z - m[11]};
    double local[3] = {0, 0, 0};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            local[c] += m[static_cast<std::size_t>(4 * r + c)] * d[r];
    return view.sliceIndexAt(local[view.axis()]);
}

TEST_F(ViewMenu, OrientationEntriesShowThePlaneNamedOnEveryAcquisition)
{
    const struct
    {
        const char* name;
        sg::Plane plane;
    } acquisitions[] = {
        {"axial", sg::Plane::Axial}, {"coronal", sg::Plane::Coronal}, {"sagital", sg::Plane::Sagittal}};
    // Entry value (patient axis of the normal), the letters the plane shows.
    const struct
    {
        int value;
        const char* horizontal; // letters of the left and right edges
        const char* vertical;   // letters of the top and bottom edges
    } entries[] = {{2, "LR", "AP"}, {0, "AP", "SI"}, {1, "LR", "SI"}};
    for (const auto& acquisition : acquisitions) {
        MainWindow window;
        window.resize(900, 700);
        window.show();
        open(window, {writeCt(acquisition.name, acquisition.plane)});
        SliceView* view = window.viewerGrid()->pane(0);
        for (const auto& entry : entries) {
            SCOPED_TRACE(testing::Message() << acquisition.name << ", entry " << entry.value);
            QAction* a = window.findChild<QAction*>(QStringLiteral("orientacao-%1").arg(entry.value));
            ASSERT_NE(a, nullptr);
            a->trigger();
            const auto letters = view->orientationLabels();
            ASSERT_EQ(letters[0].size(), 1);
            ASSERT_EQ(letters[2].size(), 1);
            EXPECT_TRUE(QString::fromLatin1(entry.horizontal).contains(letters[0]));
            EXPECT_TRUE(QString::fromLatin1(entry.horizontal).contains(letters[1]));
            EXPECT_TRUE(QString::fromLatin1(entry.vertical).contains(letters[2]));
            EXPECT_TRUE(QString::fromLatin1(entry.vertical).contains(letters[3]));

            // The marker (left, anterior, head: letters L, A, S) lies toward
            // the edges whose letters name those sides.
            view->setSlice(markerSlice(*view));
            view->setWindowLevel(400, 1800); // only the marker is white
            auto img = view->grabImage();
            int dims[3];
            img->GetDimensions(dims);
            double sx = 0, sy = 0;
            int n = 0;
            for (int y = 0; y < dims[1]; ++y)
                for (int x = 0; x < dims[0]; ++x) {
                    auto* p = static_cast<unsigned char*>(img->GetScalarPointer(x, y, 0));
                    if (p[0] > 235 && p[1] > 235 && p[2] > 235) {
                        sx += x;
                        sy += y;
                        ++n;
                    }
                }
            ASSERT_GT(n, 10) << "the marker is not on the slice shown";
            const auto towards = [](const QString& letter) { return QStringLiteral("LAS").contains(letter); };
            EXPECT_EQ(sx / n / dims[0] > 0.5, towards(letters[0]))
                << "right edge " << letters[0].toStdString();
            EXPECT_EQ(sy / n / dims[1] > 0.5, towards(letters[2])) << "top edge " << letters[2].toStdString();
        }
    }
}

TEST_F(ViewMenu, PlaneButtonOfAPaneTriggersTheEntryAndTheOtherPaneFollows)
{
    MainWindow window;
    window.resize(1000, 600);
    window.show();
    open(window, {writeCt("a", sg::Plane::Axial, 1), writeCt("b", sg::Plane::Axial, 2)});
    ASSERT_EQ(window.seriesList().size(), 2u);
    window.findChild<QAction*>(QStringLiteral("layout-1x1"))->trigger();
    const auto layouts = window.findChildren<QAction*>();
    QAction* twoPanes = nullptr;
    for (QAction* a : layouts)
        if (a->text() == QStringLiteral("Layout 1 × 2"))
            twoPanes = a;
    ASSERT_NE(twoPanes, nullptr);
    twoPanes->trigger();
    SliceView* left = window.viewerGrid()->pane(0);
    SliceView* right = window.viewerGrid()->pane(1);
    ASSERT_TRUE(waitFor([&] { return right->hasVolume(); }));

    // The left pane coronal, away from the middle; the right one stays axial.
    window.viewerGrid()->setActivePane(0);
    window.findChild<QAction*>(QStringLiteral("orientacao-1"))->trigger();
    ASSERT_EQ(left->anatomicalPlane(), 1);
    left->setSlice(8);
    EXPECT_EQ(right->anatomicalPlane(), 2);

    // The right pane's "Coronal" button: the right pane turns coronal (its
    // button checked) and the left one takes its place.
    QToolButton* coronal = right->planeButton(2);
    ASSERT_TRUE(coronal->isVisible());
    coronal->click();
    EXPECT_EQ(window.viewerGrid()->activePane(), 1);
    EXPECT_EQ(right->anatomicalPlane(), 1);
    EXPECT_TRUE(coronal->isChecked());
    EXPECT_NE(right->sliceIndex(), 8);
    EXPECT_EQ(left->sliceIndex(), right->sliceIndex());
}

TEST_F(ViewMenu, SwitchesAndPaneButtonsDoWhatTheySay)
{
    MainWindow window;
    window.resize(1000, 600);
    window.show();
    open(window, {writeCt("a", sg::Plane::Axial, 1), writeCt("b", sg::Plane::Axial, 2)});
    qd::view::ViewerGrid* grid = window.viewerGrid();

    // Special layouts reach the grid; the group's mark follows.
    for (const QString& id : qd::view::ViewerGrid::layoutPresetNames()) {
        QAction* a = window.findChild<QAction*>(QStringLiteral("layout-") + id);
        if (id == QStringLiteral("abc"))
            continue; // the grid's own arrangement, not a menu entry
        ASSERT_NE(a, nullptr) << id.toStdString();
        a->trigger();
        EXPECT_EQ(grid->presetName(), id);
        EXPECT_TRUE(a->isChecked());
    }
    window.findChild<QAction*>(QStringLiteral("layout-1x1"))->trigger();
    SliceView* view = grid->pane(0);

    // Back to orthogonal planes.
    std::array<double, 16> tilt{1, 0, 0, 0, 0, 0.94, -0.34, 0, 0, 0.34, 0.94, 0, 0, 0, 0, 1};
    view->setResliceMatrix(tilt);
    ASSERT_TRUE(view->isOblique());
    window.findChild<QAction*>(QStringLiteral("planosOrtogonais"))->trigger();
    EXPECT_FALSE(view->isOblique());

    // Reference lines follow their entry both ways.
    QAction* lines = window.findChild<QAction*>(QStringLiteral("linhasReferencia"));
    lines->trigger();
    EXPECT_FALSE(grid->referenceLinesEnabled());
    lines->trigger();
    EXPECT_TRUE(grid->referenceLinesEnabled());

    // Information on the image: the entry, and the pane's toggle through it.
    QAction* info = window.findChild<QAction*>(QStringLiteral("mostrar-informacoes"));
    ASSERT_TRUE(info->isChecked());
    ASSERT_FALSE(view->cornerText(0).isEmpty());
    view->infoButton()->click();
    EXPECT_FALSE(info->isChecked());
    EXPECT_FALSE(qd::view::processOverlayVisible());
    EXPECT_TRUE(view->cornerText(0).isEmpty());
    info->trigger();
    EXPECT_TRUE(qd::view::processOverlayVisible());
    EXPECT_FALSE(view->cornerText(0).isEmpty());

    // Anonymous mode: the shown pane writes the demo name at once and is
    // drawn once per switch, not once per path that heard of it.
    QAction* anonymous = window.findChild<QAction*>(QStringLiteral("modoApresentacao"));
    const QString realName = view->cornerText(0);
    ASSERT_FALSE(realName.contains(QStringLiteral("PACIENTE DEMO")));
    for (bool on : {true, false}) {
        const quint64 before = qd::view::sliceDrawCounters().draws;
        anonymous->trigger();
        EXPECT_EQ(view->cornerText(0).contains(QStringLiteral("PACIENTE DEMO")), on);
        EXPECT_EQ(qd::view::sliceDrawCounters().draws - before, 1u) << on;
    }
    EXPECT_EQ(view->cornerText(0), realName);

    // A mode on: series stepping waits for the plain grid.
    grid->setMprMode(true);
    window.findChild<QAction*>(QStringLiteral("proximaSerie"))->trigger();
    EXPECT_EQ(window.paneSeries()[0], 0);
    grid->setMprMode(false);

    // Window and level spread only while their entry is on.
    for (QAction* a : window.findChildren<QAction*>())
        if (a->text() == QStringLiteral("Layout 1 × 2"))
            a->trigger();
    SliceView* other = grid->pane(1);
    ASSERT_TRUE(waitFor([&] { return other->hasVolume(); }));
    view->setWindowLevel(700, 120);
    EXPECT_NE(other->windowWidth(), 700);
    window.findChild<QAction*>(QStringLiteral("sincronizarJanela"))->trigger();
    view->setWindowLevel(900, 150);
    EXPECT_EQ(other->windowWidth(), 900);
    EXPECT_EQ(other->windowLevel(), 150);

    // Pane buttons: the LUT button opens the Window menu; the layers panel is
    // not in this build and says so; "Curvo" opens the curved layout; the
    // close button empties the pane.
    auto* windowMenu = window.findChild<QMenu*>(QStringLiteral("menuJanela"));
    view->lutButton()->click();
    EXPECT_TRUE(waitFor([&] { return windowMenu->isVisible(); }));
    windowMenu->hide();
    for (QToolButton* b : {view->layersButton()}) {
        window.statusLabel()->showText(QString());
        ASSERT_TRUE(b->isVisible()) << b->text().toStdString();
        b->click();
        EXPECT_TRUE(window.statusLabel()->text().contains(QStringLiteral("não está disponível")))
            << b->text().toStdString();
    }
    other->closeButton()->click();
    EXPECT_FALSE(other->hasVolume());
    EXPECT_EQ(window.paneSeries()[1], -1);
    ASSERT_TRUE(view->curveButton()->isVisible());
    view->curveButton()->click();
    EXPECT_EQ(grid->presetName(), QStringLiteral("abc"));
    EXPECT_TRUE(window.findChild<QAction*>(QStringLiteral("layoutCurvo"))->isChecked());
}

} // namespace
