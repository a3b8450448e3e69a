// The pane context menu and the images to the report on a real window with
// two generated studies: the full menu's items by layout and state, mirrors
// of tools and switches, the "+ Laudo" button following the active pane and
// the open report's study, and screen images kept under distinct keys.
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/status_label.h"
#include "app/panemenu/pane_context_menu.h"
#include "app/panemenu/report_image_actions.h"
#include "tests/app/window_fixture.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVTKOpenGLNativeWidget.h>

#include <gtest/gtest.h>

namespace {

using qd::app::MainWindow;

QStringList texts(const QMenu* menu)
{
    QStringList out;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            out << a->text();
    return out;
}

QMenu* submenu(const QMenu* menu, const QString& title)
{
    for (QAction* a : menu->actions())
        if (a->menu() && a->text() == title)
            return a->menu();
    return nullptr;
}

class PaneMenu : public ::testing::Test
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
        window_->resize(900, 640);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        const QString folder = dir_.filePath(QStringLiteral("ct"));
        qd::test::writePhantomCt(folder);
        qd::test::openInWindow(*window_, {folder});
        menu_ = window_->paneContextMenu();
        ASSERT_NE(menu_, nullptr);
    }
    void TearDown() override
    {
        window_.reset();
        qunsetenv("QD_DATA_DIR");
    }

    QTemporaryDir dir_;
    std::unique_ptr<MainWindow> window_;
    qd::app::PaneContextMenu* menu_ = nullptr;
};

TEST_F(PaneMenu, TheFullMenuFollowsTheLayoutAndTheWindow)
{
    std::unique_ptr<QMenu> menu(menu_->buildFullMenu(0));
    ASSERT_NE(menu, nullptr);
    const QStringList items = texts(menu.get());
    EXPECT_EQ(items.front(), QStringLiteral("Séries"));
    QMenu* series = submenu(menu.get(), QStringLiteral("Séries"));
    ASSERT_NE(series, nullptr);
    ASSERT_EQ(series->actions().size(), 1);
    EXPECT_TRUE(series->actions().front()->isChecked()); // the series of this pane
    EXPECT_EQ(series->actions().front()->text(), QStringLiteral("Axial 3 mm  ·  Série 1 | CT | 34 img"));
    EXPECT_TRUE(items.contains(QStringLiteral("Copiar imagem")));
    EXPECT_FALSE(items.contains(QStringLiteral("Adicionar ao laudo em PDF"))); // no report open
    EXPECT_FALSE(items.contains(QStringLiteral("Fechar quadro")));             // a single pane
    QMenu* roi = submenu(menu.get(), QStringLiteral("ROI"));
    ASSERT_NE(roi, nullptr);
    QMenu* layouts = submenu(menu.get(), QStringLiteral("Layout"));
    ASSERT_NE(layouts, nullptr);
    EXPECT_EQ(layouts->actions().size(), 12);
    EXPECT_NE(submenu(menu.get(), QStringLiteral("Mais")), nullptr);

    // The pointer-tool mirrors are not checkable; choosing one makes that
    // tool current.
    QAction* zoom = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == QStringLiteral("Aumentar"))
            zoom = a;
    ASSERT_NE(zoom, nullptr);
    EXPECT_FALSE(zoom->isCheckable());
    zoom->trigger();
    EXPECT_EQ(window_->mouseToolGroup()->checkedAction(), menu_->toolAction(2));

    // The 3D mirror opens the 3D; in that layout there are neither series
    // nor a close entry.
    QAction* threeD = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == QStringLiteral("3D"))
            threeD = a;
    ASSERT_NE(threeD, nullptr);
    EXPECT_TRUE(threeD->isCheckable()); // mirrors the View menu's switch
    threeD->trigger();
    ASSERT_TRUE(window_->viewerGrid()->volumePaneInUse());
    std::unique_ptr<QMenu> inThreeD(menu_->buildFullMenu(0));
    EXPECT_FALSE(texts(inThreeD.get()).contains(QStringLiteral("Séries")));

    // Nothing to undo says so.
    threeD->trigger(); // back to the panes
    std::unique_ptr<QMenu> again(menu_->buildFullMenu(0));
    for (QAction* a : again->actions())
        if (a->text().startsWith(QStringLiteral("Desfazer (medida ou processamento)\t"))) {
            EXPECT_TRUE(a->text().endsWith(qd::app::PaneContextMenu::undoKeyText()));
            a->trigger();
        }
    EXPECT_EQ(window_->statusLabel()->text(), QStringLiteral("Nada para desfazer nesta série"));
}

TEST_F(PaneMenu, ReportButtonFollowsTheActivePaneAndTheReportsStudy)
{
    qd::app::ReportImageActions* report = window_->reportImages();
    ASSERT_NE(report, nullptr);
    QToolButton* button = report->reportButton(0);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isVisible()); // no report open

    // A report of this exam opens: the button shows on the active pane.
    const QString study = QString::fromStdString(window_->viewerGrid()->pane(0)->volume().studyUid);
    QWidget reportWindow;
    qd::app::ReportImageList list(study);
    reportWindow.show();
    qd::app::registerReportImageList(&list, &reportWindow);
    QTest::qWait(0);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->x(), window_->viewerGrid()->pane(0)->width() - button->width() - 34);
    std::unique_ptr<QMenu> menu(menu_->buildFullMenu(0));
    EXPECT_TRUE(texts(menu.get()).contains(QStringLiteral("Adicionar ao laudo em PDF")));

    button->click();
    ASSERT_EQ(list.entries().size(), 1);
    EXPECT_EQ(list.entries().front().caption,
              QStringLiteral("Série 1 · imagem %1").arg(window_->viewerGrid()->pane(0)->sliceIndex() + 1));
    EXPECT_EQ(list.selectedRow(), 0);
    EXPECT_EQ(window_->statusLabel()->text(), QStringLiteral("Imagem adicionada ao laudo em PDF"));

    // A report of another exam: no button, and the menu road says why.
    QWidget otherWindow;
    qd::app::ReportImageList other(QStringLiteral("9.9.9"));
    otherWindow.show();
    qd::app::registerReportImageList(&other, &otherWindow);
    QTest::qWait(0);
    EXPECT_FALSE(button->isVisible());
    report->addPaneImageToReportPdf(0);
    EXPECT_TRUE(other.entries().isEmpty());
    EXPECT_EQ(window_->statusLabel()->text(),
              QStringLiteral("A imagem é de outro exame — abra o laudo desse exame."));
    otherWindow.hide();
    report->placeReportButtons();
    EXPECT_TRUE(button->isVisible()); // the earlier report is current again

    // A pane narrower than the button plus 38 px shows none.
    window_->viewerGrid()->pane(0)->setFixedWidth(button->width() + 30);
    QTest::qWait(0);
    report->placeReportButtons();
    EXPECT_FALSE(button->isVisible());
}

TEST_F(PaneMenu, ScreenImagesKeepDistinctKeys)
{
    qd::app::ReportImageActions* report = window_->reportImages();
    QMenu* tools = window_->toolsMenu();
    QMenu* reports = nullptr;
    for (QAction* a : tools->actions())
        if (a->menu() && a->menu()->objectName() == QStringLiteral("laudosEstruturados"))
            reports = a->menu();
    ASSERT_NE(reports, nullptr);
    emit reports->aboutToShow();
    EXPECT_EQ(texts(reports), (QStringList{QStringLiteral("Nenhuma ferramenta avançada rodou neste estudo"),
                                           QStringLiteral("Imagem da tela para o laudo (PDF)...")}));
    // Two captures in a row, within the same millisecond or not, are two
    // entries with their pictures.
    report->addScreenImageToReportPackage();
    report->addScreenImageToReportPackage();
    ASSERT_EQ(report->package().size(), 2u);
    for (const auto& [key, entry] : report->package()) {
        EXPECT_TRUE(key.startsWith(QStringLiteral("imagem-")));
        EXPECT_EQ(entry.title, QStringLiteral("Imagem do exame"));
        ASSERT_EQ(entry.images.size(), 1);
        EXPECT_FALSE(entry.images.front().image.isNull());
    }
    EXPECT_EQ(qd::app::screenImageKey({{QStringLiteral("imagem-5"), {}}}, 5), QStringLiteral("imagem-5-2"));
    emit reports->aboutToShow();
    EXPECT_EQ(texts(reports).size(), 3);
    // The structured report window is not in this build: it says so.
    EXPECT_EQ(window_->statusLabel()->text(),
              QStringLiteral("Esta função ainda não está disponível nesta versão do Orvane Pro."));
}

} // namespace
