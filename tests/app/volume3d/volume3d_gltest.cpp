// The 3D room on a real window (Xvfb + Mesa) with a generated CT: the menu
// "3D" opens the 3D and drives the view, the 3D bar, its cinematic menus and
// panel, and the cut bar's session with the menu's undo in between.
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/status_label.h"
#include "app/volume3d/cinematic_panel.h"
#include "app/volume3d/opacity_editor.h"
#include "app/volume3d/volume3d_actions.h"
#include "tests/app/window_fixture.h"
#include "view/volume_view.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSlider>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVTKOpenGLNativeWidget.h>

#include <gtest/gtest.h>
#include <vtkCamera.h>
#include <vtkRenderer.h>

namespace {

using qd::app::MainWindow;
using qd::app::Volume3dActions;
using qd::view::VolumeView;

class Volume3dRoom : public ::testing::Test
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
        window_ = std::make_unique<MainWindow>();
        window_->resize(760, 560);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        const QString folder = dir_.filePath(QStringLiteral("ct"));
        qd::test::writePhantomCt(folder);
        qd::test::openInWindow(*window_, {folder});
        room_ = window_->volume3d();
        ASSERT_NE(room_, nullptr);
    }
    void TearDown() override
    {
        window_.reset();
        qunsetenv("QD_DATA_DIR");
    }

    QAction* entry(const char* name) const { return window_->findChild<QAction*>(QString::fromLatin1(name)); }
    VolumeView* view() const { return window_->viewerGrid()->volumeView(); }
    QString status() const { return window_->statusLabel()->text(); }
    // Opens the 3D from the menu (a preset opens it first).
    void open3d()
    {
        entry("preset3d-0")->trigger();
        ASSERT_TRUE(room_->is3dOpen());
        view()->setRemoveTable(false);
        QTest::qWait(0);
    }

    QTemporaryDir dir_;
    std::unique_ptr<MainWindow> window_;
    Volume3dActions* room_ = nullptr;
};

TEST_F(Volume3dRoom, TheMenuOpensTheCtIn3dAndDrivesTheView)
{
    ASSERT_FALSE(room_->is3dOpen());
    // A preset from the 2D layout opens the 3D first.
    entry("preset3d-7")->trigger();
    ASSERT_TRUE(room_->is3dOpen());
    EXPECT_TRUE(window_->viewerGrid()->volumePaneInUse());
    EXPECT_EQ(view()->preset(), 7);
    EXPECT_TRUE(view()->cinematicSettings().enabled);
    EXPECT_TRUE(room_->viewBar()->isVisible());
    EXPECT_TRUE(room_->cineQuickButton()->isVisible());

    // The standard views turn the camera.
    entry("visao3d-2")->trigger();
    double position[3];
    view()->mainRenderer()->GetActiveCamera()->GetPosition(position);
    EXPECT_GT(position[0], std::abs(position[1]));

    // The menu's checks follow the view as it opens.
    view()->setPreset(3);
    emit room_->menu()->aboutToShow();
    EXPECT_TRUE(room_->presetAction(3)->isChecked());
    EXPECT_FALSE(room_->lightingAction()->isChecked());

    // Unchecking the lighting while it is off changes nothing.
    QSignalSpy look(view(), &VolumeView::cinematicChanged);
    room_->lightingAction()->setChecked(false);
    EXPECT_EQ(look.count(), 0);
    room_->lightingAction()->trigger(); // on
    EXPECT_TRUE(view()->cinematicSettings().enabled);

    // "Volume inteiro" empties the status line; the subtractions say they
    // are not in this build.
    window_->statusLabel()->showText(QStringLiteral("antes"));
    entry("angio-reset")->trigger();
    EXPECT_TRUE(status().isEmpty());
    entry("subtrairSemContraste")->trigger();
    EXPECT_EQ(status(), QStringLiteral("Esta função ainda não está disponível nesta versão do Orvane Pro."));

    // The opacity editor edits the view's points.
    entry("editorOpacidade")->trigger();
    auto* editor = window_->findChild<qd::app::OpacityEditor*>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    qd::app::OpacityCurve* curve = editor->curve();
    ASSERT_GE(curve->points().size(), 2u);
    const QPoint from = curve->positionOf(2).toPoint();
    QTest::mousePress(curve, Qt::LeftButton, {}, from);
    QMouseEvent drag(QEvent::MouseMove, from + QPoint(0, -30), curve->mapToGlobal(from + QPoint(0, -30)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(curve, &drag);
    QTest::mouseRelease(curve, Qt::LeftButton, {}, from + QPoint(0, -30));
    EXPECT_TRUE(view()->hasCustomTransfer());
    editor->close();

    // "Sair" leaves the reconstruction.
    room_->barButton(QStringLiteral("Sair"))->click();
    EXPECT_FALSE(window_->viewerGrid()->volumePaneInUse());
    QTest::qWait(0);
    EXPECT_FALSE(room_->viewBar()->isVisible());
}

TEST_F(Volume3dRoom, BarPinsAndCinematicMenus)
{
    open3d();
    // "Fixar ponto" while cutting ends the scissors first.
    room_->cutButton()->click();
    ASSERT_TRUE(view()->scissorsOn());
    EXPECT_TRUE(room_->cutBar()->isVisible());
    room_->barButton(QStringLiteral("Fixar ponto"))->click();
    EXPECT_FALSE(view()->scissorsOn());
    EXPECT_FALSE(room_->cutButton()->isChecked());
    EXPECT_EQ(view()->tool(), 3);
    EXPECT_TRUE(status().startsWith(QStringLiteral("Fixar ponto: clique na estrutura do 3D")));

    // Pins: the plural count, then the last one gone.
    view()->addPin({0, 0, 0});
    view()->addPin({1, 0, 0});
    view()->addPin({2, 0, 0});
    EXPECT_EQ(status(), QStringLiteral("3 ponto(s) fixado(s) no 3D."));
    view()->clearPins();
    EXPECT_EQ(status(), QStringLiteral("Pontos fixados apagados."));

    // The quick menu lists the nine cinematic presets; "Ajustes ▾" all 14.
    int cinematic = 0;
    for (QAction* a : room_->cineQuickMenu()->actions())
        cinematic += a->objectName().startsWith(QStringLiteral("preset3d-"));
    EXPECT_EQ(cinematic, 9);
    int all = 0;
    for (QAction* a : room_->cineSettingsMenu()->actions())
        all += a->objectName().startsWith(QStringLiteral("preset3d-"));
    EXPECT_EQ(all, 14);

    // The panel shows with the look only while its setting is on.
    room_->panelAction()->setChecked(false);
    room_->lightingAction()->trigger();
    ASSERT_TRUE(view()->cinematicActive());
    EXPECT_FALSE(room_->cinematicPanel()->isVisible());
    room_->panelAction()->setChecked(true);
    EXPECT_TRUE(room_->cinematicPanel()->isVisible());
    // Its controls drive the view.
    room_->cinematicPanel()->slider(QStringLiteral("exposure"))->setValue(200);
    EXPECT_DOUBLE_EQ(view()->cinematicSettings().exposure, 2.0);
    room_->lightingAction()->trigger();
    EXPECT_FALSE(room_->cinematicPanel()->isVisible());
}

TEST_F(Volume3dRoom, CutBarSessionFollowsTheHistory)
{
    open3d();
    // Outlines over the middle of the pane, where the volume is.
    const int* size = view()->mainRenderer()->GetSize();
    const double cx = size[0] / 2.0;
    const double cy = size[1] / 2.0;
    const auto box = [&](double x0, double x1, double y0, double y1) {
        return std::vector<std::array<double, 2>>{
            {cx + x0, cy + y0}, {cx + x1, cy + y0}, {cx + x1, cy + y1}, {cx + x0, cy + y1}};
    };
    const auto band = box(-60, -30, -80, 80);
    const auto square = box(-20, 20, -20, 20);
    const auto right = box(30, 60, -80, 80);
    // One cut of an earlier session.
    ASSERT_GT(view()->applyCut(band, false), 0);

    room_->cutButton()->click();
    ASSERT_TRUE(room_->cutBar()->isVisible());
    EXPECT_TRUE(room_->cutHint()->text().contains(QStringLiteral("data:image/png;base64,")));
    EXPECT_TRUE(room_->cutHint()->text().endsWith(QStringLiteral("Desenhe o recorte")));
    emit view()->lassoDrawing(true);
    EXPECT_TRUE(room_->cutHint()->text().endsWith(QStringLiteral("Solte para aplicar")));
    emit view()->lassoDrawing(false);
    QToolButton* undo = room_->cutBarButton(QStringLiteral("Desfazer"));
    QToolButton* redo = room_->cutBarButton(QStringLiteral("Refazer"));
    EXPECT_FALSE(undo->isEnabled()); // the earlier cut is out of the bar's reach
    EXPECT_EQ(room_->cutBaseline(), 1u);

    // Two cuts and an undo; "Cancelar" drops both, the earlier one stays.
    ASSERT_GT(view()->applyCut(square, false), 0);
    ASSERT_GT(view()->applyCut(right, false), 0);
    EXPECT_TRUE(undo->isEnabled());
    undo->click();
    EXPECT_TRUE(redo->isEnabled());
    room_->cutBarButton(QStringLiteral("Cancelar"))->click();
    EXPECT_FALSE(view()->scissorsOn());
    EXPECT_EQ(view()->appliedCutCount(), 1u);
    EXPECT_EQ(view()->cutHistorySize(), 1u);
    EXPECT_FALSE(room_->cutBar()->isVisible());

    // The menu's undo below the baseline during a session: later cuts are
    // the session's, undone from the bar and dropped by "Cancelar".
    room_->cutButton()->click();
    entry("desfazerCorte")->trigger();
    EXPECT_EQ(view()->appliedCutCount(), 0u);
    ASSERT_GT(view()->applyCut(square, false), 0);
    EXPECT_TRUE(undo->isEnabled());
    room_->cutBarButton(QStringLiteral("Cancelar"))->click();
    EXPECT_EQ(view()->appliedCutCount(), 0u);
    EXPECT_EQ(view()->cutMask(), nullptr);

    // "Cortar fora" makes the next outline keep its inside.
    room_->cutButton()->click();
    room_->cutBarButton(QStringLiteral("Cortar fora"))->click();
    EXPECT_TRUE(view()->keepInsideDefault());
    room_->cutBarButton(QStringLiteral("Salvar"))->click();
    EXPECT_FALSE(view()->scissorsOn());
}

} // namespace
