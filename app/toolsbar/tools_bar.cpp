// The tools bar's saved arrangement, the add-tools menu, the resets and the
// edit mode with its red × buttons and drag reordering.
#include "app/toolsbar/tools_bar.h"

#include "app/theme/theme_mode.h"
#include "app/toolsbar/bar_keys.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>

namespace qd::app {
namespace {

const QString kOrderKey = QStringLiteral("barra/ordem");
const QString kRemovedKey = QStringLiteral("barra/ocultos");
const QString kExtrasKey = QStringLiteral("barra/extras");

QString editRule()
{
    return QStringLiteral("QToolBar#toolsBarInner QToolButton { border: 1px dashed rgba(41, 174, 170, 200); "
                          "border-radius: 6px; margin: 1px; }");
}

QToolButton* itemButton(QAction* item)
{
    auto* widgetAction = qobject_cast<QWidgetAction*>(item);
    return widgetAction ? qobject_cast<QToolButton*>(widgetAction->defaultWidget()) : nullptr;
}

// The command an item stands for: its button's default action, or itself.
QAction* commandOf(QAction* item)
{
    QToolButton* button = itemButton(item);
    return button && button->defaultAction() ? button->defaultAction() : item;
}

QString plainText(QString text)
{
    return text.remove(QLatin1Char('&'));
}

QStringList keysOf(QToolBar* bar)
{
    QStringList keys;
    for (QAction* a : bar->actions())
        if (const QString key = toolsbar::barItemKey(a); !key.isEmpty())
            keys.append(key);
    return keys;
}

int manhattan(const QPoint& a, const QPoint& b)
{
    return (a - b).manhattanLength();
}

void removeKeys(const QStringList& keys)
{
    QSettings settings;
    for (const QString& key : keys)
        settings.remove(key);
}

} // namespace

ToolsBar::ToolsBar(Host host, QObject* parent) : QObject(parent), host_(std::move(host))
{}

ToolsBar::~ToolsBar() = default;

QList<QAction*> ToolsBar::removedBarItems() const
{
    QList<QAction*> out;
    for (const auto& a : removedBarItems_)
        if (a)
            out.append(a.data());
    return out;
}

void ToolsBar::applySavedArrangement(QToolBar* bar)
{
    bar_ = bar;
    if (!bar_)
        return;
    factoryBarKeys_ = keysOf(bar_);
    if (host_.migrateSettings)
        host_.migrateSettings(bar_);
    QSettings settings;
    QSet<QAction*> added;
    for (const QString& text : settings.value(kExtrasKey).toStringList()) {
        QAction* command = toolsbar::findPlainActionByText(host_.window, text);
        if (!command || added.contains(command))
            continue;
        added.insert(command);
        putActionOnBar(command);
    }
    QSet<QString> hidden;
    for (const QString& text : settings.value(kRemovedKey).toStringList())
        hidden.insert(toolsbar::canonicalActionText(text));
    removedBarItems_.clear();
    for (QAction* a : bar_->actions()) {
        const QString key = toolsbar::barItemKey(a);
        if (key.isEmpty() || !hidden.contains(key))
            continue;
        bar_->removeAction(a);
        removedBarItems_.append(a);
    }
    orderBarItems(bar_, settings.value(kOrderKey).toStringList());
    decorateToolbar(bar_);
    if (host_.rebuild)
        host_.rebuild();
}

QAction* ToolsBar::putActionOnBar(QAction* command)
{
    if (!bar_ || !command)
        return nullptr;
    for (QAction* item : bar_->actions())
        if (QToolButton* button = itemButton(item); button && button->defaultAction() == command)
            return item;
    for (int i = 0; i < removedBarItems_.size(); ++i) {
        QAction* item = removedBarItems_.at(i);
        if (QToolButton* button = itemButton(item); button && button->defaultAction() == command) {
            removedBarItems_.removeAt(i);
            bar_->addAction(item);
            return item;
        }
    }
    if (const int i = removedBarItems_.indexOf(command); i >= 0) {
        removedBarItems_.removeAt(i);
        bar_->addAction(command);
        return command;
    }
    if (!command->icon().isNull()) {
        bar_->addAction(command);
        return command;
    }
    // A command without icon gets a short text button; the button retakes
    // its action's text on every change, so the short text is set again.
    auto* button = new QToolButton(bar_);
    button->setDefaultAction(command);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const QPointer<QToolButton> guard(button);
    const auto label = [guard, command] {
        if (!guard)
            return;
        const QString text = toolsbar::shortButtonText(command->text());
        guard->setText(guard->fontMetrics().elidedText(text, Qt::ElideRight, 110));
        guard->setToolTip(plainText(command->text()));
    };
    label();
    connect(command, &QAction::changed, button, label);
    return bar_->addWidget(button);
}

void ToolsBar::orderBarItems(QToolBar* bar, const QStringList& keys)
{
    if (!bar)
        return;
    const QList<QAction*> items = bar->actions();
    QStringList itemKeys;
    for (QAction* a : items)
        itemKeys.append(toolsbar::barItemKey(a));
    QStringList wanted;
    for (const QString& key : keys)
        wanted.append(toolsbar::canonicalActionText(key));
    const std::vector<int> order = toolsbar::orderByKeys(itemKeys, wanted);
    bool same = true;
    for (std::size_t i = 0; i < order.size(); ++i)
        same = same && order[i] == static_cast<int>(i);
    if (same)
        return;
    for (int index : order)
        bar->addAction(items.at(index)); // re-adding moves it to the end
}

void ToolsBar::decorateToolbar(QToolBar* bar)
{
    if (!bar)
        return;
    if (bar == bar_ && host_.regroup)
        host_.regroup();
    for (QAction* a : bar->actions()) {
        QWidget* w = bar->widgetForAction(a);
        if (!w || w->property("qdBarItem").toBool())
            continue;
        w->setProperty("qdBarItem", true);
        w->installEventFilter(this);
        if (barEditing_)
            w->setCursor(Qt::OpenHandCursor);
    }
    if (bar == bar_)
        QTimer::singleShot(0, this, [this] { updateRemoveButtons(); });
}

void ToolsBar::saveToolbarLayout(QToolBar* bar)
{
    if (!bar)
        return;
    const QStringList order = keysOf(bar);
    QSettings settings;
    settings.setValue(kOrderKey, order);
    if (bar != bar_)
        return;
    QStringList hidden;
    for (const QString& key : factoryBarKeys_)
        if (!order.contains(key))
            hidden.append(key);
    QStringList extras;
    for (const QString& key : order)
        if (!factoryBarKeys_.contains(key))
            extras.append(key);
    settings.setValue(kRemovedKey, hidden);
    settings.setValue(kExtrasKey, extras);
}

void ToolsBar::removeFromBar(QAction* item)
{
    if (!bar_ || !item)
        return;
    const QString key = toolsbar::barItemKey(item);
    bar_->removeAction(item);
    if (factoryBarKeys_.contains(key) || !qobject_cast<QWidgetAction*>(item))
        removedBarItems_.append(item);
    else
        item->deleteLater(); // a text button added by the user: its command stays in the menus
    saveToolbarLayout(bar_);
    if (host_.showText)
        host_.showText(
            tr("Botão tirado da barra (continua nos menus). \"Adicionar ferramentas\" põe de volta."));
}

void ToolsBar::resetToolbarToFactory()
{
    if (!bar_)
        return;
    for (QAction* a : bar_->actions()) {
        const QString key = toolsbar::barItemKey(a);
        if (key.isEmpty() || factoryBarKeys_.contains(key))
            continue;
        bar_->removeAction(a);
        if (qobject_cast<QWidgetAction*>(a))
            a->deleteLater();
    }
    const auto removed = removedBarItems_;
    removedBarItems_.clear();
    for (const auto& item : removed)
        if (item && factoryBarKeys_.contains(toolsbar::barItemKey(item)))
            bar_->addAction(item);
    if (host_.clearShowList)
        host_.clearShowList();
    orderBarItems(bar_, factoryBarKeys_);
    decorateToolbar(bar_);
    removeKeys({kOrderKey, kRemovedKey, kExtrasKey});
}

void ToolsBar::resetAll()
{
    if (!bar_)
        return;
    resetToolbarToFactory();
    setBarEditMode(false);
    removeKeys({kOrderKey, kRemovedKey, kExtrasKey});
    if (host_.showText)
        host_.showText(tr("A barra voltou ao original: os botões de fábrica, nos grupos e na ordem de "
                          "fábrica; os outros ficam no +."));
}

void ToolsBar::resetOrder()
{
    if (!bar_)
        return;
    orderBarItems(bar_, factoryBarKeys_);
    decorateToolbar(bar_);
    setBarEditMode(false);
    removeKeys({kOrderKey});
    if (host_.showText)
        host_.showText(tr("A barra voltou à ordem original."));
}

void ToolsBar::addedByUser(QAction* command)
{
    if (!bar_)
        return;
    putActionOnBar(command);
    decorateToolbar(bar_);
    saveToolbarLayout(bar_);
    if (host_.showText)
        host_.showText(tr("Botão acrescentado no fim da barra: arraste para onde quiser."));
}

QMenu* ToolsBar::showAddToolsMenu(QWidget* anchor)
{
    if (!bar_ || !host_.window)
        return nullptr;
    const QStringList onBar = keysOf(bar_);
    auto* menu = new QMenu(host_.window);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("menuAdicionarFerramentas"));
    menu->addSection(tr("Tirados da barra"));
    int removedEntries = 0;
    QSet<QAction*> behind; // the commands of the items on the bar or taken off
    for (QAction* item : bar_->actions())
        behind.insert(commandOf(item));
    for (QAction* item : removedBarItems()) {
        behind.insert(commandOf(item));
        QString text = toolsbar::barItemKey(item);
        if (const int bar = text.indexOf(QLatin1Char('|')); bar >= 0)
            text.truncate(bar);
        if (text.isEmpty())
            text = item->iconText();
        QIcon icon = item->icon();
        if (QToolButton* button = itemButton(item))
            icon = button->defaultAction() && button->defaultAction() != item
                       ? button->defaultAction()->icon()
                       : button->icon();
        QAction* entry = menu->addAction(icon, text);
        const QPointer<QAction> guard(item);
        connect(entry, &QAction::triggered, this, [this, guard] {
            if (guard)
                addedByUser(guard);
        });
        ++removedEntries;
    }
    if (host_.addOutOfBaseSection)
        host_.addOutOfBaseSection(menu);

    // The tool catalogue: the mouse tools, then the Tools menu with its tool groups.
    QList<QAction*> catalogue;
    if (QActionGroup* tools = host_.mouseTools ? host_.mouseTools() : nullptr)
        catalogue = tools->actions();
    const QString toolsTitle = plainText(QCoreApplication::translate("qd::app::MainWindow", "&Ferramentas"));
    std::function<void(QMenu*)> gather = [&](QMenu* m) {
        for (QAction* a : m->actions()) {
            if (a->isSeparator())
                continue;
            if (a->menu()) {
                if (a->menu()->property("qdGrupoFerramentas").toBool())
                    gather(a->menu());
                continue;
            }
            if (!catalogue.contains(a))
                catalogue.append(a);
        }
    };
    if (QMenuBar* menuBar = host_.window->menuBar())
        for (QAction* top : menuBar->actions())
            if (top->menu() && plainText(top->text()) == toolsTitle) {
                gather(top->menu());
                break;
            }
    QMenu* others = menu->addMenu(tr("Outras ferramentas"));
    const QList<QAction*> removed = removedBarItems();
    for (QAction* a : catalogue) {
        const QString text = plainText(a->text());
        if (onBar.contains(text) || removed.contains(a) || behind.contains(a))
            continue;
        QAction* entry = others->addAction(a->icon(), text);
        const QPointer<QAction> guard(a);
        connect(entry, &QAction::triggered, this, [this, guard] {
            if (guard)
                addedByUser(guard);
        });
    }
    if (removedEntries == 0)
        menu->addAction(tr("(nenhum botão tirado)"))->setEnabled(false);
    menu->popup(anchor ? anchor->mapToGlobal(QPoint(0, anchor->height() + 2)) : QCursor::pos());
    return menu;
}

// ---- edit mode

void ToolsBar::abandonDrag()
{
    if (barDragSource_)
        barDragSource_->setGraphicsEffect(nullptr);
    barDragSource_.clear();
    barDragStarted_ = false;
    if (barDragGhost_)
        barDragGhost_->hide();
    if (barDropMarker_)
        barDropMarker_->hide();
}

void ToolsBar::setBarEditMode(bool on)
{
    if (!bar_ || barEditing_ == on)
        return;
    barEditing_ = on;
    if (on && host_.setEditing)
        host_.setEditing(true);
    abandonDrag();
    QString sheet = qd::ui::themedStyleSheet(bar_);
    sheet.remove(editRule());
    if (on)
        sheet += editRule();
    bar_->setStyleSheet(sheet);
    for (QAction* a : bar_->actions())
        if (QWidget* w = bar_->widgetForAction(a))
            w->setCursor(on ? Qt::OpenHandCursor : Qt::ArrowCursor);
    updateRemoveButtons();
    if (!editPanel_)
        buildEditPanel();
    if (on) {
        editPanel_->adjustSize();
        placeEditPanel();
        editPanel_->show();
        editPanel_->raise();
        return;
    }
    editPanel_->hide();
    saveToolbarLayout(bar_);
    if (host_.setEditing)
        host_.setEditing(false);
}

void ToolsBar::placeEditPanel()
{
    if (!editPanel_ || !bar_ || !host_.window)
        return;
    QPoint at = bar_->mapTo(host_.window, QPoint(0, bar_->height() + 6));
    const int room = host_.window->width() - editPanel_->width();
    const int largest = room < 17 ? 8 : room - 8;
    at.setX(std::max(8, std::min(at.x(), largest)));
    editPanel_->move(at);
}

void ToolsBar::buildEditPanel()
{
    editPanel_ = new QFrame(host_.window);
    editPanel_->setObjectName(QStringLiteral("barEditPanel"));
    editPanel_->setStyleSheet(QStringLiteral(
        "QFrame#barEditPanel { background: rgba(19, 19, 19, 240); border: 1px solid #29aeaa; "
        "border-radius: 8px; }"
        "QFrame#barEditPanel QLabel { color: #e8e8e8; font-size: 12px; background: transparent; }"
        "QFrame#barEditPanel QPushButton { color: white; background: #2e2e2e; border: none; "
        "border-radius: 6px; padding: 4px 12px; }"
        "QFrame#barEditPanel QPushButton:hover { background: #3a3a3a; }"
        "QFrame#barEditPanel QPushButton#barDone { background: #1f7f7c; }"));
    auto* row = new QHBoxLayout(editPanel_);
    row->setContentsMargins(12, 6, 8, 6);
    row->setSpacing(8);
    row->addWidget(
        new QLabel(tr("Organizar a barra: arraste cada botão para onde quiser; o × vermelho tira o botão."),
                   editPanel_));
    auto* add = new QPushButton(tr("Adicionar ferramentas"), editPanel_);
    add->setObjectName(QStringLiteral("barAdd"));
    connect(add, &QPushButton::clicked, this, [this, add] { showAddToolsMenu(add); });
    auto* order = new QPushButton(tr("Ordem original"), editPanel_);
    order->setObjectName(QStringLiteral("barOrder"));
    order->setToolTip(tr("Só a ordem de fábrica; os botões tirados continuam fora"));
    connect(order, &QPushButton::clicked, this, [this] { resetOrder(); });
    auto* factory = new QPushButton(tr("Voltar ao original"), editPanel_);
    factory->setObjectName(QStringLiteral("barFactory"));
    factory->setToolTip(tr("A barra de fábrica: os botões tirados voltam, os acrescentados saem e os de fora "
                           "da base voltam ao +"));
    connect(factory, &QPushButton::clicked, this, [this] { resetAll(); });
    auto* done = new QPushButton(tr("Concluir"), editPanel_);
    done->setObjectName(QStringLiteral("barDone"));
    connect(done, &QPushButton::clicked, this, [this] { setBarEditMode(false); });
    for (QPushButton* b : {add, order, factory, done})
        row->addWidget(b);
    editPanel_->hide();
}

void ToolsBar::updateRemoveButtons()
{
    if (!bar_)
        return;
    for (QAction* a : bar_->actions()) {
        QWidget* w = bar_->widgetForAction(a);
        if (!w || toolsbar::barItemKey(a).isEmpty())
            continue;
        auto* remove = w->findChild<QPushButton*>(QStringLiteral("barRemove"), Qt::FindDirectChildrenOnly);
        if (!remove) {
            remove = new QPushButton(QStringLiteral("×"), w);
            remove->setObjectName(QStringLiteral("barRemove"));
            remove->setToolTip(tr("Tirar da barra"));
            remove->setCursor(Qt::PointingHandCursor);
            remove->setFocusPolicy(Qt::NoFocus);
            remove->setFixedSize(12, 12);
            remove->setStyleSheet(QStringLiteral(
                "QPushButton#barRemove { background: #e5484d; color: white; border: none; border-radius: "
                "6px; "
                "font-size: 10px; font-weight: 700; padding: 0px; margin: 0px; min-width: 0px; "
                "min-height: 0px; }"
                "QPushButton#barRemove:hover { background: #ff6369; }"));
            const QPointer<QPushButton> guard(remove);
            connect(remove, &QPushButton::clicked, this, [this, guard] {
                if (!guard || !bar_)
                    return;
                QAction* item = actionOfWidget(bar_, guard->parentWidget());
                const QPointer<QAction> itemGuard(item);
                QTimer::singleShot(0, this, [this, itemGuard] {
                    if (itemGuard && bar_ && bar_->actions().contains(itemGuard.data()))
                        removeFromBar(itemGuard);
                });
            });
        }
        remove->move(w->width() - 12, 0);
        remove->setVisible(barEditing_);
        remove->raise();
    }
}

QAction* ToolsBar::actionOfWidget(QToolBar* bar, QWidget* widget) const
{
    if (!bar || !widget)
        return nullptr;
    for (QAction* a : bar->actions())
        if (bar->widgetForAction(a) == widget)
            return a;
    return nullptr;
}

void ToolsBar::cancelBarLongPress()
{
    if (barLongPressTimer_)
        barLongPressTimer_->stop();
    barLongPressTarget_.clear();
}

void ToolsBar::postBarMove(QToolBar* bar, QAction* moved, QAction* target)
{
    const QPointer<QToolBar> barGuard(bar);
    const QPointer<QAction> movedGuard(moved);
    const QPointer<QAction> targetGuard(target);
    QTimer::singleShot(0, this, [this, barGuard, movedGuard, targetGuard] {
        if (!barGuard || !movedGuard)
            return;
        QAction* before =
            targetGuard && barGuard->actions().contains(targetGuard.data()) ? targetGuard.data() : nullptr;
        barGuard->insertAction(before, movedGuard);
        barGuard->adjustSize();
        const int index = barGuard->actions().indexOf(movedGuard.data());
        decorateToolbar(barGuard);
        if (barGuard == bar_ && barGuard->actions().indexOf(movedGuard.data()) != index && host_.showText)
            host_.showText(tr("Cada botão fica no seu grupo."));
        if (QWidget* w = barGuard->widgetForAction(movedGuard))
            w->setCursor(barEditing_ ? Qt::OpenHandCursor : Qt::ArrowCursor);
        saveToolbarLayout(barGuard);
    });
}

void ToolsBar::longPressDone()
{
    const QPointer<QWidget> target = barLongPressTarget_;
    barLongPressTarget_.clear();
    const bool held = host_.leftButtonHeld ? host_.leftButtonHeld()
                                           : (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0;
    if (!target || !held || QApplication::activePopupWidget() ||
        !target->rect().contains(target->mapFromGlobal(QCursor::pos())))
        return;
    if (auto* button = qobject_cast<QToolButton*>(target.data()))
        button->setDown(false);
    setBarEditMode(true);
    barDragSource_ = target;
    barPressGlobal_ = QCursor::pos();
    barPressLocal_ = target->mapFromGlobal(barPressGlobal_);
    barDragStarted_ = false;
}

bool ToolsBar::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->property("qdBarItem").toBool() && bar_ && widget->parentWidget() == bar_)
        return barItemEvent(widget, event);
    return QObject::eventFilter(watched, event);
}

bool ToolsBar::barItemEvent(QWidget* item, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton)
            return barEditing_;
        if (barEditing_) {
            barDragSource_ = item;
            barPressGlobal_ = e->globalPos();
            barPressLocal_ = e->pos();
            barDragStarted_ = false;
            item->setCursor(Qt::ClosedHandCursor);
            return true;
        }
        if (!barLongPressTimer_) {
            barLongPressTimer_ = new QTimer(host_.window ? static_cast<QObject*>(host_.window) : this);
            barLongPressTimer_->setObjectName(QStringLiteral("barLongPressTimer"));
            barLongPressTimer_->setSingleShot(true);
            barLongPressTimer_->setInterval(3000);
            connect(barLongPressTimer_, &QTimer::timeout, this, &ToolsBar::longPressDone);
        }
        barLongPressTarget_ = item;
        barLongPressTimer_->start();
        return false;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (!barEditing_) {
            if (barLongPressTarget_ && manhattan(e->globalPos(), QCursor::pos()) > 8)
                cancelBarLongPress();
            return false;
        }
        if (!barDragSource_ || !(e->buttons() & Qt::LeftButton))
            return true;
        if (!barDragStarted_) {
            if (manhattan(e->globalPos(), barPressGlobal_) < 4)
                return true;
            barDragStarted_ = true;
            if (!barDragGhost_) {
                barDragGhost_ = new QLabel(host_.window);
                barDragGhost_->setObjectName(QStringLiteral("barDragGhost"));
                barDragGhost_->setAttribute(Qt::WA_TransparentForMouseEvents);
                barDragGhost_->setStyleSheet(
                    QStringLiteral("QLabel { background: rgba(41, 174, 170, 60); border: 1px solid #29aeaa; "
                                   "border-radius: 6px; }"));
            }
            barDragGhost_->setPixmap(barDragSource_->grab());
            barDragGhost_->resize(barDragSource_->size());
            barDragGhost_->show();
            barDragGhost_->raise();
            auto* fade = new QGraphicsOpacityEffect(barDragSource_);
            fade->setOpacity(0.25);
            barDragSource_->setGraphicsEffect(fade);
        }
        if (host_.window) {
            const int x = host_.window->mapFromGlobal(e->globalPos()).x() - barPressLocal_.x();
            const int top = bar_->mapTo(host_.window, QPoint(0, 0)).y();
            barDragGhost_->move(x, top + (bar_->height() - barDragGhost_->height()) / 2);
        }
        if (!barDropMarker_) {
            barDropMarker_ = new QWidget(bar_);
            barDropMarker_->setObjectName(QStringLiteral("barDropMarker"));
            barDropMarker_->setAttribute(Qt::WA_TransparentForMouseEvents);
            barDropMarker_->setAttribute(Qt::WA_StyledBackground);
            barDropMarker_->setStyleSheet(QStringLiteral("background: #29aeaa; border-radius: 2px;"));
        }
        const int x = bar_->mapFromGlobal(e->globalPos()).x();
        int n = 0;
        for (QAction* a : bar_->actions()) {
            QWidget* w = bar_->widgetForAction(a);
            if (!w || !w->isVisible())
                continue;
            const QRect g = w->geometry();
            if (x < (g.left() + g.right()) / 2) {
                n = g.left() - 3;
                break;
            }
            n = g.right() + 1;
        }
        n = std::max(n, 0);
        barDropMarker_->setGeometry(QRect(QPoint(n, 2), QPoint(n + 3, bar_->height() - 3)));
        barDropMarker_->show();
        barDropMarker_->raise();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        cancelBarLongPress();
        if (!barEditing_)
            return false;
        const QPointer<QWidget> source = barDragSource_;
        const bool started = barDragStarted_;
        barDragSource_.clear();
        barDragStarted_ = false;
        if (barDragGhost_)
            barDragGhost_->hide();
        if (barDropMarker_)
            barDropMarker_->hide();
        if (!source)
            return true;
        source->setGraphicsEffect(nullptr);
        source->setCursor(Qt::OpenHandCursor);
        if (auto* button = qobject_cast<QToolButton*>(source.data()))
            button->setDown(false);
        if (!started)
            return true;
        QAction* moved = actionOfWidget(bar_, source);
        if (!moved)
            return true;
        const int x = bar_->mapFromGlobal(e->globalPos()).x();
        QAction* target = nullptr;
        for (QAction* a : bar_->actions()) {
            QWidget* w = bar_->widgetForAction(a);
            if (a == moved || !w || !w->isVisible())
                continue;
            if (w->geometry().center().x() > x) {
                target = a;
                break;
            }
        }
        const QList<QAction*> actions = bar_->actions();
        const int index = actions.indexOf(moved);
        const bool changes = target ? !(index + 1 < actions.size() && actions.at(index + 1) == target)
                                    : index != actions.size() - 1;
        if (changes)
            postBarMove(bar_, moved, target);
        return true;
    }
    case QEvent::MouseButtonDblClick:
        return barEditing_;
    case QEvent::KeyPress:
        if (barEditing_ && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            setBarEditMode(false);
            return true;
        }
        return false;
    case QEvent::ContextMenu:
        cancelBarLongPress();
        setBarEditMode(!barEditing_);
        return true;
    default:
        return false;
    }
}

} // namespace qd::app
