// The tools bar of a real main window arranged by the user: edit mode, a
// button dragged to another place, one taken off with its red ×, the resets,
// with the settings read back; and the bar's own buttons reaching their
// commands.
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/status_label.h"
#include "app/preferences/preferences_dialog.h"
#include "app/toolsbar/bar_keys.h"
#include "app/toolsbar/layout_picker.h"
#include "app/toolsbar/tools_bar.h"
#include "view/viewer_grid.h"
#include "window_fixture.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using qd::app::MainWindow;
using qd::app::toolsbar::barItemKey;

const QString kNotAvailable =
    QStringLiteral("Esta função ainda não está disponível nesta versão do Orvane Pro.");

QStringList keysOnBar(QToolBar* bar)
{
    QStringList keys;
    for (QAction* a : bar->actions())
        if (const QString k = barItemKey(a); !k.isEmpty())
            keys << k;
    return keys;
}

QWidget* widgetOf(QToolBar* bar, const QString& key)
{
    for (QAction* a : bar->actions())
        if (barItemKey(a) == key)
            return bar->widgetForAction(a);
    return nullptr;
}

void send(QWidget* w, QEvent::Type type, const QPoint& global, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, w->mapFromGlobal(global), global, button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void rightClick(QWidget* w)
{
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(w, &e);
}

void click(QWidget* w)
{
    const QPoint at = w->mapToGlobal(w->rect().center());
    send(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    send(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

QStringList stored(const char* key)
{
    return QSettings().value(QString::fromLatin1(key)).toStringList();
}

struct WindowFixture
{
    QTemporaryDir data;
    std::unique_ptr<MainWindow> window;
    QToolBar* bar = nullptr;
    qd::app::ToolsBar* tools = nullptr;

    WindowFixture()
    {
        qputenv("QD_DATA_DIR", data.path().toUtf8());
        QSettings s;
        for (const char* key : {"barra/ordem", "barra/ocultos", "barra/extras"})
            s.remove(QString::fromLatin1(key));
        window = std::make_unique<MainWindow>();
        window->show();
        window->showViewerPage();
        tools = window->toolsBar();
        bar = tools->bar();
        qd::test::waitFor([&] { return bar->isVisible(); }, 2000);
    }
    ~WindowFixture() { qunsetenv("QD_DATA_DIR"); }
    QString status() const { return window->statusLabel()->text(); }
};

TEST(ToolsBarWindow, ArrangedByTheUserInEditModeAndReadBack)
{
    WindowFixture f;
    ASSERT_NE(f.bar, nullptr);
    EXPECT_EQ(f.bar->objectName(), QStringLiteral("toolsBarInner"));
    const QStringList factory = keysOnBar(f.bar);
    ASSERT_GE(factory.size(), 6);
    EXPECT_TRUE(factory.contains(QStringLiteral("Rolar fatias (arrastar)")));
    EXPECT_EQ(f.tools->factoryBarKeys(), factory);

    // A click outside edit mode works the command; inside it does not.
    QAction* zoomTool = nullptr;
    for (QAction* a : f.window->mouseToolGroup()->actions())
        if (a->data().toInt() == 2)
            zoomTool = a;
    ASSERT_NE(zoomTool, nullptr);
    QWidget* zoom = widgetOf(f.bar, zoomTool->text());
    ASSERT_NE(zoom, nullptr);
    click(zoom);
    EXPECT_TRUE(zoomTool->isChecked());

    // A right click on a button enters edit mode: panel, red ×, dashed frames.
    rightClick(widgetOf(f.bar, factory.at(2)));
    ASSERT_TRUE(f.tools->editing());
    QFrame* panel = f.tools->editPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_GE(panel->x(), 8);
    EXPECT_TRUE(f.bar->styleSheet().contains(QStringLiteral("1px dashed rgba(41, 174, 170, 200)")));
    QWidget* third = widgetOf(f.bar, factory.at(2));
    ASSERT_TRUE(qd::test::waitFor([&] {
        auto* x = third->findChild<QPushButton*>(QStringLiteral("barRemove"));
        return x && x->isVisible();
    }));
    QAction* scrollTool = f.window->mouseToolGroup()->actions().front();
    click(widgetOf(f.bar, scrollTool->text()));
    EXPECT_FALSE(scrollTool->isChecked()); // consumed by the edit mode
    EXPECT_TRUE(zoomTool->isChecked());

    // Drag the third button in front of the first one: ghost and marker show
    // while dragging, the move lands after the release and is saved.
    QWidget* first = widgetOf(f.bar, factory.at(0));
    const QPoint from = third->mapToGlobal(third->rect().center());
    const QPoint to =
        f.bar->mapToGlobal(QPoint(first->geometry().left() + 1, first->geometry().center().y()));
    send(third, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(third, QEvent::MouseMove, from + QPoint(-2, 0), Qt::NoButton,
         Qt::LeftButton); // below 4 px: no drag yet
    EXPECT_EQ(f.window->findChild<QLabel*>(QStringLiteral("barDragGhost")), nullptr);
    send(third, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    auto* ghost = f.window->findChild<QLabel*>(QStringLiteral("barDragGhost"));
    auto* marker = f.bar->findChild<QWidget*>(QStringLiteral("barDropMarker"));
    ASSERT_NE(ghost, nullptr);
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(ghost->isVisible());
    EXPECT_TRUE(marker->isVisible());
    EXPECT_EQ(marker->width(), 4);
    EXPECT_LE(marker->x(), first->geometry().left());
    send(third, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(ghost->isVisible());
    EXPECT_FALSE(marker->isVisible());
    QStringList expected = factory;
    expected.move(2, 0);
    ASSERT_TRUE(qd::test::waitFor([&] { return keysOnBar(f.bar) == expected; }, 3000))
        << keysOnBar(f.bar).join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(stored("barra/ordem"), expected);

    // Dropping a button onto its own place queues nothing.
    QSettings().remove(QStringLiteral("barra/ordem"));
    QWidget* last = widgetOf(f.bar, expected.last());
    const QPoint end = f.bar->mapToGlobal(QPoint(f.bar->width() - 1, 5));
    send(last, QEvent::MouseButtonPress, last->mapToGlobal(QPoint(3, 3)), Qt::LeftButton, Qt::LeftButton);
    send(last, QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
    send(last, QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(QSettings().contains(QStringLiteral("barra/ordem")));

    // The red × of the second button takes it off; the settings say so.
    const QString removed = expected.at(1);
    widgetOf(f.bar, removed)->findChild<QPushButton*>(QStringLiteral("barRemove"))->click();
    ASSERT_TRUE(qd::test::waitFor([&] { return !keysOnBar(f.bar).contains(removed); }, 3000));
    EXPECT_EQ(stored("barra/ocultos"), QStringList{removed});
    EXPECT_TRUE(stored("barra/extras").isEmpty());
    EXPECT_EQ(f.status(),
              QStringLiteral("Botão tirado da barra (continua nos menus). \"Adicionar ferramentas\" "
                             "põe de volta."));

    // Escape leaves edit mode, which saves.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(widgetOf(f.bar, expected.at(0)), &escape);
    EXPECT_FALSE(f.tools->editing());
    EXPECT_FALSE(panel->isVisible());
    expected.removeAt(1);
    EXPECT_EQ(stored("barra/ordem"), expected);

    // A new window builds its bar from the saved arrangement.
    {
        MainWindow second;
        EXPECT_EQ(keysOnBar(second.toolsBar()->bar()), expected);
        EXPECT_EQ(second.toolsBar()->removedBarItems().size(), 1);
    }

    // "Ordem original" puts the factory order back and keeps the button off.
    rightClick(widgetOf(f.bar, expected.at(0)));
    ASSERT_TRUE(f.tools->editing());
    panel->findChild<QPushButton*>(QStringLiteral("barOrder"))->click();
    QStringList factoryWithout = factory;
    factoryWithout.removeAll(removed);
    EXPECT_EQ(keysOnBar(f.bar), factoryWithout);
    EXPECT_FALSE(f.tools->editing());
    EXPECT_FALSE(QSettings().contains(QStringLiteral("barra/ordem")));
    EXPECT_EQ(stored("barra/ocultos"), QStringList{removed});
    EXPECT_EQ(f.status(), QStringLiteral("A barra voltou à ordem original."));

    // "Voltar ao original" brings the factory bar back and forgets the settings.
    rightClick(widgetOf(f.bar, factoryWithout.at(0)));
    panel->findChild<QPushButton*>(QStringLiteral("barFactory"))->click();
    EXPECT_EQ(keysOnBar(f.bar), factory);
    EXPECT_FALSE(f.tools->editing());
    for (const char* key : {"barra/ordem", "barra/ocultos", "barra/extras"})
        EXPECT_FALSE(QSettings().contains(QString::fromLatin1(key))) << key;
    EXPECT_FALSE(f.bar->styleSheet().contains(QStringLiteral("dashed")));
}

// While the bar is edited the panes sit below the edit panel, whatever its
// height (fonts differ between systems), and go back up afterwards.
TEST(ToolsBarWindow, EditPanelCoversNoPane)
{
    WindowFixture f;
    const QStringList keys = keysOnBar(f.bar);
    ASSERT_GE(keys.size(), 3);
    rightClick(widgetOf(f.bar, keys.at(2)));
    ASSERT_TRUE(f.tools->editing());
    QFrame* panel = f.tools->editPanel();
    ASSERT_NE(panel, nullptr);
    rightClick(widgetOf(f.bar, keys.at(2)));
    ASSERT_FALSE(f.tools->editing());
    QWidget* pane = f.window->viewerGrid()->pane(0);
    const auto paneTop = [&] { return pane->mapTo(f.window.get(), QPoint(0, 0)).y(); };
    ASSERT_TRUE(qd::test::waitFor([&] { return pane->isVisible(); }, 2000));
    const int topBefore = paneTop();

    panel->setMinimumHeight(panel->sizeHint().height() + 60); // a tall panel reaches the panes
    rightClick(widgetOf(f.bar, keys.at(2)));
    ASSERT_TRUE(f.tools->editing());
    ASSERT_GT(panel->geometry().bottom(), topBefore);
    EXPECT_TRUE(qd::test::waitFor([&] { return paneTop() > panel->geometry().bottom(); }, 2000))
        << paneTop() << " under a panel ending at " << panel->geometry().bottom();
    rightClick(widgetOf(f.bar, keys.at(2)));
    ASSERT_FALSE(f.tools->editing());
    EXPECT_TRUE(qd::test::waitFor([&] { return paneTop() == topBefore; }, 2000)) << paneTop();
}

TEST(ToolsBarWindow, LeavingEditModeMidDragHidesTheGhostAndMarker)
{
    WindowFixture f;
    const QStringList factory = keysOnBar(f.bar);
    QWidget* w = widgetOf(f.bar, factory.at(1));
    rightClick(w);
    ASSERT_TRUE(f.tools->editing());
    const QPoint from = w->mapToGlobal(w->rect().center());
    send(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(w, QEvent::MouseMove, from + QPoint(40, 0), Qt::NoButton, Qt::LeftButton);
    auto* ghost = f.window->findChild<QLabel*>(QStringLiteral("barDragGhost"));
    ASSERT_TRUE(ghost && ghost->isVisible());
    rightClick(w); // leaves edit mode
    EXPECT_FALSE(f.tools->editing());
    EXPECT_FALSE(ghost->isVisible());
    EXPECT_FALSE(f.bar->findChild<QWidget*>(QStringLiteral("barDropMarker"))->isVisible());
    EXPECT_EQ(w->graphicsEffect(), nullptr);
    EXPECT_EQ(keysOnBar(f.bar), factory);
}

// The shape tools of the Tools menu each show their own shape: rectangle,
// circle, polygon and the open stroke of the free length all differ.
TEST(ToolsBarWindow, ShapeToolsShowTheirOwnIcons)
{
    WindowFixture f;
    auto* tools = f.window->findChild<QActionGroup*>(QStringLiteral("ferramentasMouse"));
    ASSERT_NE(tools, nullptr);
    const auto picture = [tools](int id) {
        for (QAction* a : tools->actions())
            if (a->data().toInt() == id)
                return a->icon().pixmap(24, 24).toImage();
        return QImage();
    };
    const int ids[] = {5, 18, 10, 27, 11}; // rectangle, circle, polygon, free length, freehand ROI
    for (std::size_t i = 0; i < std::size(ids); ++i) {
        ASSERT_FALSE(picture(ids[i]).isNull()) << ids[i];
        for (std::size_t j = i + 1; j < std::size(ids); ++j)
            EXPECT_NE(picture(ids[i]), picture(ids[j])) << ids[i] << " and " << ids[j];
    }
}

TEST(ToolsBarWindow, ButtonsReachTheirCommands)
{
    WindowFixture f;
    auto* outer = f.window->findChild<QToolBar*>(QStringLiteral("toolsBar"));
    ASSERT_NE(outer, nullptr);

    // The film button stands for the film command and follows it.
    auto* film = f.bar->findChild<QToolButton*>(QStringLiteral("filmeBarra"));
    ASSERT_NE(film, nullptr);
    QAction* filmCommand = qd::app::toolsbar::findActionByText(
        f.window.get(), QStringLiteral("Filme: imprimir ou salvar PDF..."));
    ASSERT_NE(filmCommand, nullptr);
    QAction* filmItem = nullptr;
    for (QAction* a : f.bar->actions())
        if (f.bar->widgetForAction(a) == film)
            filmItem = a;
    EXPECT_EQ(barItemKey(filmItem), film->toolTip() + QStringLiteral("|PDF"));
    f.window->statusLabel()->showPlain(QString());
    film->click();
    EXPECT_EQ(f.status(), kNotAvailable); // the film window is not in this build
    filmCommand->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+F")));
    EXPECT_EQ(film->toolTip(),
              QStringLiteral("Filme: imprimir ou salvar PDF  (%1)")
                  .arg(QKeySequence(QStringLiteral("Ctrl+Alt+F")).toString(QKeySequence::NativeText)));
    filmCommand->setEnabled(false);
    EXPECT_FALSE(film->isEnabled());
    filmCommand->setEnabled(true);

    // The layout button opens the picker on the current layout; a cell
    // chooses the grid.
    auto* layout = f.bar->findChild<QToolButton*>(QStringLiteral("layoutQuadros"));
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->toolTip(), QStringLiteral("Layout dos quadros"));
    layout->click();
    qd::app::LayoutPicker* picker = f.window->layoutPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->currentText(), QStringLiteral("1x1"));
    picker->findChild<QToolButton*>(QStringLiteral("2x3"))->click();
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(f.window->viewerGrid()->rows(), 2);
    EXPECT_EQ(f.window->viewerGrid()->columns(), 3);
    layout->click();
    EXPECT_EQ(picker->currentText(), QStringLiteral("2x3"));
    picker->findChild<QToolButton*>(QStringLiteral("preset-1+2"))->click();
    EXPECT_EQ(f.window->viewerGrid()->presetName(), QStringLiteral("1+2"));
    // In a reconstruction mode no layout is current.
    f.window->viewerGrid()->setMprMode(true);
    layout->click();
    EXPECT_EQ(picker->currentText(), QString());
    picker->hide();
    f.window->viewerGrid()->setMprMode(false);

    // Typing in the search field opens the palette at the first letter and
    // leaves the field empty; the palette says it is not in this build.
    auto* search = outer->findChild<QLineEdit*>(QStringLiteral("buscaBarra"));
    ASSERT_NE(search, nullptr);
    f.window->statusLabel()->showPlain(QString());
    search->setFocus();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, QStringLiteral("c"));
    QApplication::sendEvent(search, &key);
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_EQ(f.status(), kNotAvailable);

    // "Recentes" and the settings button.
    auto* recent = outer->findChild<QToolButton*>(QStringLiteral("recentStudies"));
    ASSERT_NE(recent, nullptr);
    f.window->statusLabel()->showPlain(QString());
    recent->click();
    EXPECT_NE(f.status(), kNotAvailable);
    auto* popup = f.window->findChild<QFrame*>(QStringLiteral("recentPopup"));
    ASSERT_NE(popup, nullptr);
    popup->close();
    auto* settings = outer->findChild<QToolButton*>(QStringLiteral("configuracoesBarra"));
    ASSERT_NE(settings, nullptr);
    QStringList entries;
    for (QAction* a : settings->menu()->actions())
        if (!a->isSeparator())
            entries << a->objectName();
    EXPECT_TRUE(entries.contains(QStringLiteral("preferencias")));
    EXPECT_TRUE(entries.contains(QStringLiteral("abrirExame")));

    // The bar hides on the study list and shows with the viewer.
    f.window->showDatabasePage();
    EXPECT_FALSE(outer->isVisible());
    f.window->showViewerPage();
    EXPECT_TRUE(outer->isVisible());
}

TEST(Preferences, OpenWithoutStudyAndApplyOnAccept)
{
    QTemporaryDir data;
    qputenv("QD_DATA_DIR", data.path().toUtf8());
    QSettings().setValue(QStringLiteral("mouse/medidaInteligente"), false);
    MainWindow window;
    window.show();
    window.openPreferences(false);
    auto* dialog = window.findChild<qd::app::PreferencesDialog*>(QStringLiteral("PreferencesDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(dialog->samplePaths().isEmpty()); // no study open
    EXPECT_EQ(dialog->pageCount(), 0);
    EXPECT_TRUE(dialog->findChild<QLabel*>(QStringLiteral("preferenciasAviso"))->isVisible());
    // A left-button tool chosen in the preferences is checked at once.
    emit dialog->leftToolChanged(3);
    QAction* distance = nullptr;
    for (QAction* a : window.mouseToolGroup()->actions())
        if (a->data().toInt() == 3)
            distance = a;
    ASSERT_NE(distance, nullptr);
    EXPECT_TRUE(distance->isChecked());
    // Accepting applies the settings to the window.
    QSettings().setValue(QStringLiteral("mouse/medidaInteligente"), true);
    QAction* measure = window.findChild<QAction*>(QStringLiteral("ferramentaMedir"));
    ASSERT_NE(measure, nullptr);
    EXPECT_FALSE(measure->isVisible());
    // An extra window on a monitor switched off in the preferences closes.
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    MainWindow extra(nullptr, &window);
    extra.setMonitorScreen(screen, screen->name());
    extra.show();
    MainWindow kept(nullptr, &window);
    kept.show();
    QSettings().setValue(QStringLiteral("telas/desligadas"), QStringList{screen->name()});
    dialog->accept();
    EXPECT_TRUE(measure->isVisible());
    EXPECT_FALSE(extra.isVisible());
    EXPECT_TRUE(kept.isVisible()); // no monitor of its own known
    QSettings().remove(QStringLiteral("telas/desligadas"));
    QSettings().remove(QStringLiteral("mouse/medidaInteligente"));
    qunsetenv("QD_DATA_DIR");
}

TEST(WindowShortcuts, LeftToolFallbackCalciumRefusalAndAsymmetricLayouts)
{
    QTemporaryDir data;
    qputenv("QD_DATA_DIR", data.path().toUtf8());
    QSettings().setValue(QStringLiteral("mouse/esquerdo"), 7);
    MainWindow window;
    QActionGroup* group = window.mouseToolGroup();
    const auto tool = [group](int id) -> QAction* {
        for (QAction* a : group->actions())
            if (a->data().toInt() == id)
                return a;
        return nullptr;
    };
    // "mouse/esquerdo" 7 counts as 15 when no previous tool is there to go back to.
    QAction* cross = tool(7);
    ASSERT_TRUE(cross->isChecked());
    window.selectMouseTool(cross);
    EXPECT_TRUE(tool(15)->isChecked());
    // Otherwise the previous tool comes back, unless it was the cross.
    tool(3)->setChecked(true);
    tool(0)->setChecked(true);
    window.selectMouseTool(tool(0));
    EXPECT_TRUE(tool(3)->isChecked());
    QSettings().remove(QStringLiteral("mouse/esquerdo"));

    // The calcium score refuses a pane without a CT.
    window.show();
    EXPECT_EQ(window.startCalciumScore(), nullptr);
    auto* box = window.findChild<QMessageBox*>(QStringLiteral("escoreCalcioAviso"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(),
              QStringLiteral("Disponível para TC: abra a série axial do escore no quadro ativo."));
    box->close();
    EXPECT_EQ(window.reportDialogFor(true), nullptr); // no study open

    // A named layout checks its entry; an unknown name changes nothing.
    window.applyAsymmetricLayout(QStringLiteral("2+1"));
    EXPECT_EQ(window.viewerGrid()->presetName(), QStringLiteral("2+1"));
    EXPECT_TRUE(window.findChild<QAction*>(QStringLiteral("layout-2+1"))->isChecked());
    window.applyAsymmetricLayout(QStringLiteral("nenhum"));
    EXPECT_EQ(window.viewerGrid()->presetName(), QStringLiteral("2+1"));
    qunsetenv("QD_DATA_DIR");
}

} // namespace
