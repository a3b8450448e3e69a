// The tools bar's saved arrangement on a small bar of its own: keys, the
// ordering by a saved list, extras and removed buttons, the add-tools menu
// and the two resets.
#include "app/series/series_items.h"
#include "app/toolsbar/bar_buttons.h"
#include "app/toolsbar/bar_keys.h"
#include "app/toolsbar/tool_icons.h"
#include "app/toolsbar/tools_bar.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSettings>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using qd::app::ToolsBar;
using namespace qd::app::toolsbar;

QStringList keysOnBar(QToolBar* bar)
{
    QStringList keys;
    for (QAction* a : bar->actions())
        if (const QString k = barItemKey(a); !k.isEmpty())
            keys << k;
    return keys;
}

bool waitFor(const std::function<bool()>& done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

void clearBarSettings()
{
    QSettings s;
    for (const char* key : {"barra/ordem", "barra/ocultos", "barra/extras"})
        s.remove(QString::fromLatin1(key));
}

TEST(ToolsBarKeys, OrderingByASavedList)
{
    struct Case
    {
        const char* what;
        QStringList items;
        QStringList wanted;
        std::vector<int> order;
    };
    const Case cases[] = {
        {"saved order", {"A", "B", "C"}, {"C", "A", "B"}, {2, 0, 1}},
        {"unknown keys skipped", {"A", "B"}, {"X", "B", "Y", "A"}, {1, 0}},
        {"a new button follows its factory neighbour", {"A", "N", "B", "C"}, {"C", "A", "B"}, {3, 0, 1, 2}},
        {"a new first button stays first", {"N", "A", "B"}, {"B", "A"}, {0, 2, 1}},
        {"separators follow the item before them", {"A", "", "B"}, {"B", "A"}, {2, 0, 1}},
        {"a key listed twice takes the next item", {"A", "A", "B"}, {"B", "A", "A"}, {2, 0, 1}},
        {"empty list keeps the bar", {"A", "B"}, {}, {0, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(orderByKeys(c.items, c.wanted), c.order) << c.what;
}

TEST(ToolsBarKeys, ItemShapesRenamesAndLookups)
{
    QMainWindow window;
    QToolBar* bar = window.addToolBar(QStringLiteral("b"));
    QAction* plain = bar->addAction(QStringLiteral("&Zoom"));
    EXPECT_EQ(barItemKey(plain), QStringLiteral("Zoom"));
    EXPECT_EQ(barItemKey(bar->addSeparator()), QString());
    EXPECT_EQ(barItemKey(nullptr), QString());
    QAction* internal = bar->addAction(QStringLiteral("+"));
    internal->setProperty("qdBarraInterno", true);
    EXPECT_EQ(barItemKey(internal), QString());
    auto* command = new QAction(QStringLiteral("Inverter &cores"), &window);
    auto* withCommand = new QToolButton(bar);
    withCommand->setDefaultAction(command);
    EXPECT_EQ(barItemKey(bar->addWidget(withCommand)), QStringLiteral("Inverter cores"));
    auto* film = new QToolButton(bar);
    film->setText(QStringLiteral("PDF"));
    film->setToolTip(QStringLiteral("Filme"));
    QAction* filmItem = bar->addWidget(film);
    EXPECT_EQ(barItemKey(filmItem), QStringLiteral("Filme|PDF"));
    film->setProperty("qdBarraChave", QStringLiteral("Filme: imprimir|PDF"));
    EXPECT_EQ(barItemKey(filmItem), QStringLiteral("Filme: imprimir|PDF"));

    EXPECT_EQ(canonicalActionText(QStringLiteral("Escore de cálcio (Agatston)...")),
              QStringLiteral("Escore de cálcio..."));
    EXPECT_EQ(canonicalActionText(QStringLiteral("StitchZ (juntar séries)")),
              QStringLiteral("ComposeZ (composição de imagens – coluna e panorâmicas)"));
    EXPECT_EQ(canonicalActionText(QStringLiteral(" &Rolar ")), QStringLiteral("Rolar"));

    // A menu entry showing a count is found under its text without it.
    auto* counted = new QAction(QStringLiteral("Envios pendentes ao PACS (3)"), &window);
    EXPECT_EQ(findActionByText(&window, QStringLiteral("Envios pendentes ao PACS")), counted);
    EXPECT_EQ(findActionByText(&window, QStringLiteral("Nada disso"), false), nullptr);
    // The plain lookup skips submenu entries and widget actions.
    auto* menu = new QMenu(QStringLiteral("Grupo"), &window);
    menu->menuAction()->setText(QStringLiteral("Só menu"));
    EXPECT_EQ(findPlainActionByText(&window, QStringLiteral("Só menu")), nullptr);
    EXPECT_EQ(findPlainActionByText(&window, QStringLiteral("Inverter cores")), command);

    EXPECT_EQ(shortButtonText(QStringLiteral("LungZ — estação pulmonar (nódulos)")), QStringLiteral("LungZ"));
    EXPECT_EQ(shortButtonText(QStringLiteral("Criar nova série...")), QStringLiteral("Criar nova série"));
    EXPECT_EQ(shortButtonText(QStringLiteral("CarotiZ — estenose de carótida...")),
              QStringLiteral("CarotiZ"));
}

TEST(ToolsBarButtons, BarLookTooltipsAndFilmButton)
{
    QMainWindow window;
    QToolBar* bar = window.addToolBar(QStringLiteral("b"));
    // A tooltip of its own stays; one equal to the text gets the shortcut.
    auto* own = new QAction(QStringLiteral("Rolar"), &window);
    own->setToolTip(QStringLiteral("Arraste para rolar"));
    own->setShortcut(QKeySequence(QStringLiteral("S")));
    prepareBarAction(own, QString(), QStringLiteral("scroll"), QStringLiteral("Rolar"));
    EXPECT_EQ(own->toolTip(), QStringLiteral("Arraste para rolar"));
    EXPECT_FALSE(own->icon().isNull());
    auto* plain = new QAction(QStringLiteral("&Zoom"), &window);
    plain->setShortcut(QKeySequence(QStringLiteral("Z")));
    prepareBarAction(plain, QStringLiteral("tool-zoom-inexistente"), QStringLiteral("zoom"),
                     QStringLiteral("Z"));
    EXPECT_EQ(plain->toolTip(), QStringLiteral("Zoom  (Z)"));
    EXPECT_EQ(plain->iconText(), QStringLiteral("Z"));
    EXPECT_FALSE(plain->icon().isNull()); // the painted glyph stands in for the missing picture
    // With neither a picture nor a glyph the action keeps its own icon.
    auto* bare = new QAction(QStringLiteral("Nada"), &window);
    prepareBarAction(bare, QStringLiteral("sem-figura"), QString(), QString());
    EXPECT_TRUE(bare->icon().isNull());
    for (const char* glyph :
         {"scroll", "pan", "zoom", "wl", "distance", "ellipse", "trash", "angle", "layout4", "print"})
        EXPECT_FALSE(qd::app::paintedToolIcon(QString::fromLatin1(glyph)).isNull()) << glyph;
    EXPECT_TRUE(qd::app::paintedToolIcon(QStringLiteral("nenhum")).isNull());

    auto* film = new QAction(QStringLiteral("Filme: imprimir ou salvar PDF..."), &window);
    auto* button = new QToolButton(bar);
    syncFilmButton(button, film);
    EXPECT_EQ(button->toolTip(), QStringLiteral("Filme: imprimir ou salvar PDF"));
    film->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    film->setEnabled(false);
    syncFilmButton(button, film);
    EXPECT_EQ(button->toolTip(), QStringLiteral("Filme: imprimir ou salvar PDF  (Ctrl+P)"));
    EXPECT_FALSE(button->isEnabled());

    QToolButton* split = addBarMenuButton(bar, own, {plain, nullptr, film});
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->popupMode(), QToolButton::MenuButtonPopup);
    ASSERT_EQ(split->menu()->actions().size(), 3);
    EXPECT_TRUE(split->menu()->actions().at(1)->isSeparator());
    EXPECT_EQ(addBarMenuButton(bar, nullptr, {}), nullptr);
    EXPECT_EQ(addBarButton(bar, nullptr, {}, {}, {}), nullptr);
}

// A window with a Tools menu, a mouse-tool group and a factory bar of four
// keyed items and a separator.
struct Fixture
{
    QMainWindow window;
    QActionGroup* tools = new QActionGroup(&window);
    QMenu* toolsMenu = window.menuBar()->addMenu(QStringLiteral("&Ferramentas"));
    QToolBar* bar = new QToolBar(&window);
    QAction* scroll = nullptr;
    QAction* zoom = nullptr;
    QAction* calcium = nullptr;
    QAction* newSeries = nullptr;
    QAction* invert = nullptr;
    QString shown;
    bool leftHeld = false;
    std::unique_ptr<ToolsBar> arrangement;

    explicit Fixture(bool withCalcium = true)
    {
        bar->setObjectName(QStringLiteral("toolsBarInner"));
        window.addToolBar(bar);
        scroll =
            toolsMenu->addAction(qd::app::paintedToolIcon(QStringLiteral("scroll")), QStringLiteral("Rolar"));
        zoom = toolsMenu->addAction(qd::app::paintedToolIcon(QStringLiteral("zoom")), QStringLiteral("Zoom"));
        tools->addAction(scroll);
        tools->addAction(zoom);
        QMenu* group = toolsMenu->addMenu(QStringLiteral("Coração e vasos"));
        group->setProperty("qdGrupoFerramentas", true);
        calcium = group->addAction(QStringLiteral("Escore de cálcio..."));
        newSeries = toolsMenu->addAction(QStringLiteral("Criar nova série..."));
        toolsMenu->addMenu(QStringLiteral("Outro"))->addAction(QStringLiteral("Fora do catálogo"));
        invert = new QAction(qd::app::paintedToolIcon(QStringLiteral("wl")), QStringLiteral("Inverter cores"),
                             &window);
        bar->addAction(scroll);
        bar->addAction(zoom);
        bar->addSeparator();
        bar->addAction(invert);
        if (withCalcium) {
            auto* b = new QToolButton(bar);
            b->setDefaultAction(calcium);
            bar->addWidget(b);
        }
        ToolsBar::Host host;
        host.window = &window;
        host.showText = [this](const QString& t) { shown = t; };
        host.mouseTools = [this] { return tools; };
        host.leftButtonHeld = [this] { return leftHeld; };
        arrangement = std::make_unique<ToolsBar>(host);
    }
};

TEST(ToolsBarArrangement, SavedOrderUnderEarlierNamesAndNewButtons)
{
    clearBarSettings();
    {
        // No settings: the factory bar as built.
        Fixture f;
        f.arrangement->applySavedArrangement(f.bar);
        EXPECT_EQ(keysOnBar(f.bar), (QStringList{"Rolar", "Zoom", "Inverter cores", "Escore de cálcio..."}));
        EXPECT_EQ(f.arrangement->factoryBarKeys(), keysOnBar(f.bar));
    }
    // An order saved before "Zoom" existed and under the calcium entry's earlier name.
    QSettings().setValue(QStringLiteral("barra/ordem"),
                         QStringList{"Escore de cálcio (Agatston)...", "Inverter cores", "Rolar", "Sumiu"});
    Fixture f;
    f.arrangement->applySavedArrangement(f.bar);
    EXPECT_EQ(keysOnBar(f.bar), (QStringList{"Escore de cálcio...", "Inverter cores", "Rolar", "Zoom"}));
    // The separator kept its place right after "Zoom", its neighbour on the factory bar.
    EXPECT_TRUE(f.bar->actions().last()->isSeparator());
    clearBarSettings();
}

TEST(ToolsBarArrangement, RemovedExtrasAndTheAddToolsMenu)
{
    clearBarSettings();
    QSettings().setValue(QStringLiteral("barra/ocultos"), QStringList{"Zoom"});
    QSettings().setValue(QStringLiteral("barra/extras"), QStringList{"Criar nova série...", "Nada"});
    Fixture f;
    f.arrangement->applySavedArrangement(f.bar);
    EXPECT_EQ(keysOnBar(f.bar),
              (QStringList{"Rolar", "Inverter cores", "Escore de cálcio...", "Criar nova série..."}));
    ASSERT_EQ(f.arrangement->removedBarItems().size(), 1);
    // The command without icon came as a short text button.
    auto* textItem = qobject_cast<QWidgetAction*>(f.bar->actions().last());
    ASSERT_NE(textItem, nullptr);
    auto* textButton = qobject_cast<QToolButton*>(textItem->defaultWidget());
    EXPECT_EQ(textButton->text(),
              textButton->fontMetrics().elidedText(QStringLiteral("Criar nova série"), Qt::ElideRight, 110));
    EXPECT_EQ(textButton->toolTip(), QStringLiteral("Criar nova série..."));
    EXPECT_EQ(textButton->toolButtonStyle(), Qt::ToolButtonTextOnly);

    const auto entries = [](QMenu* menu) {
        QStringList texts;
        for (QAction* a : menu->actions())
            texts << (a->isSeparator() ? QStringLiteral("|%1").arg(a->text()) : a->text());
        return texts;
    };
    QMenu* menu = f.arrangement->showAddToolsMenu(nullptr);
    ASSERT_NE(menu, nullptr);
    QStringList texts = entries(menu);
    EXPECT_EQ(texts.first(), QStringLiteral("|Tirados da barra"));
    EXPECT_TRUE(texts.contains(QStringLiteral("Zoom")));
    QMenu* others = menu->findChild<QMenu*>();
    ASSERT_NE(others, nullptr);
    // Nothing on the bar or taken off is offered again; other submenus stay out.
    EXPECT_TRUE(entries(others).isEmpty()) << entries(others).join(',').toStdString();
    menu->close();

    // Taking off the added text button drops it (not under "Tirados da barra")
    // and offers its command again among the other tools.
    f.arrangement->removeFromBar(f.bar->actions().last());
    EXPECT_EQ(f.arrangement->removedBarItems().size(), 1);
    EXPECT_EQ(QSettings().value(QStringLiteral("barra/extras")).toStringList(), QStringList());
    EXPECT_EQ(f.shown, QStringLiteral("Botão tirado da barra (continua nos menus). \"Adicionar ferramentas\" "
                                      "põe de volta."));
    menu = f.arrangement->showAddToolsMenu(nullptr);
    others = menu->findChild<QMenu*>();
    EXPECT_EQ(entries(others), QStringList{"Criar nova série..."});
    // Putting back a removed button appends it at the end of the bar.
    for (QAction* a : menu->actions())
        if (a->text() == QLatin1String("Zoom"))
            a->trigger();
    EXPECT_EQ(keysOnBar(f.bar).last(), QStringLiteral("Zoom"));
    EXPECT_TRUE(f.arrangement->removedBarItems().isEmpty());
    EXPECT_EQ(f.shown, QStringLiteral("Botão acrescentado no fim da barra: arraste para onde quiser."));
    menu->close();
    // With nothing taken off, the menu ends with the disabled note.
    menu = f.arrangement->showAddToolsMenu(nullptr);
    EXPECT_EQ(menu->actions().last()->text(), QStringLiteral("(nenhum botão tirado)"));
    EXPECT_FALSE(menu->actions().last()->isEnabled());
    menu->close();
    clearBarSettings();
}

TEST(ToolsBarArrangement, OrderOnlyResetKeepsChangesTheFullResetDropsThem)
{
    clearBarSettings();
    Fixture f;
    f.arrangement->applySavedArrangement(f.bar);
    f.arrangement->removeFromBar(f.zoom);
    f.arrangement->putActionOnBar(f.newSeries);
    f.arrangement->orderBarItems(f.bar, {"Inverter cores", "Rolar"});
    f.arrangement->saveToolbarLayout(f.bar);
    f.arrangement->resetOrder();
    EXPECT_EQ(keysOnBar(f.bar),
              (QStringList{"Rolar", "Inverter cores", "Escore de cálcio...", "Criar nova série..."}));
    EXPECT_EQ(f.shown, QStringLiteral("A barra voltou à ordem original."));
    EXPECT_FALSE(QSettings().contains(QStringLiteral("barra/ordem")));
    EXPECT_EQ(QSettings().value(QStringLiteral("barra/ocultos")).toStringList(), QStringList{"Zoom"});

    f.arrangement->resetAll();
    EXPECT_EQ(keysOnBar(f.bar), (QStringList{"Rolar", "Zoom", "Inverter cores", "Escore de cálcio..."}));
    EXPECT_TRUE(f.arrangement->removedBarItems().isEmpty());
    for (const char* key : {"barra/ordem", "barra/ocultos", "barra/extras"})
        EXPECT_FALSE(QSettings().contains(QString::fromLatin1(key))) << key;
}

// Holding a button for 3 s enters edit mode with that button picked up;
// letting go without moving changes nothing.
TEST(ToolsBarArrangement, LongPressPicksTheButtonUp)
{
    clearBarSettings();
    Fixture f;
    f.arrangement->applySavedArrangement(f.bar);
    f.window.show();
    QWidget* zoom = f.bar->widgetForAction(f.zoom);
    ASSERT_NE(zoom, nullptr);
    const QPoint at = zoom->mapToGlobal(zoom->rect().center());
    QCursor::setPos(at);
    f.leftHeld = true;
    QMouseEvent press(QEvent::MouseButtonPress, zoom->rect().center(), at, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(zoom, &press);
    EXPECT_FALSE(f.arrangement->editing());
    ASSERT_TRUE(waitFor([&] { return f.arrangement->editing(); }, 6000));
    f.leftHeld = false;
    QMouseEvent release(QEvent::MouseButtonRelease, zoom->rect().center(), at, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // The release belongs to the pick-up: the command does not run, the order stays.
    int runs = 0;
    QObject::connect(f.zoom, &QAction::triggered, [&runs] { ++runs; });
    QApplication::sendEvent(zoom, &release);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(f.arrangement->editing());
    EXPECT_EQ(keysOnBar(f.bar), (QStringList{"Rolar", "Zoom", "Inverter cores", "Escore de cálcio..."}));
    EXPECT_FALSE(QSettings().contains(QStringLiteral("barra/ordem")));
    // A press released early never enters edit mode.
    f.arrangement->setBarEditMode(false);
    QApplication::sendEvent(zoom, &press);
    QApplication::sendEvent(zoom, &release);
    f.leftHeld = true;
    auto* timer = f.window.findChild<QTimer*>(QStringLiteral("barLongPressTimer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->isActive());
    clearBarSettings();
}

TEST(DicomText, LatinOrUtf8WithCaretsAsBlanks)
{
    struct Case
    {
        std::string bytes;
        const char* shown;
    };
    const Case cases[] = {
        {"JO\xC3\x83O^SILVA", "JOÃO SILVA"}, // UTF-8
        {"JO\xC3O^SILVA", "JOÃO SILVA"},     // Latin-1: 0xC3 not followed by a continuation byte
        {"CR\xC2NIO", "CRÂNIO"},             // Latin-1
        {"^^DOE^ ", "DOE"},                  // carets become blanks, then trimmed
        {"A\xE2\x82", "Aâ\xC2\x82"},         // a sequence cut by the end is Latin-1
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qd::app::fromDicomText(c.bytes), QString::fromUtf8(c.shown)) << c.bytes;
}

} // namespace
