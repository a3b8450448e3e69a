// The user's arrangement of the main window's tools bar: which buttons are on
// it and in what order (kept in "barra/ordem", "barra/ocultos" and
// "barra/extras"), the add-tools menu, the two resets, and the edit mode in
// which buttons are dragged along the bar or taken off with a red ×.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QStringList>

#include <functional>

class QAction;
class QActionGroup;
class QEvent;
class QFrame;
class QLabel;
class QMainWindow;
class QMenu;
class QTimer;
class QToolBar;
class QWidget;

namespace qd::app {

class ToolsBar : public QObject
{
    Q_OBJECT
public:
    // What the bar needs of its window. Every hook may be empty.
    struct Host
    {
        QMainWindow* window = nullptr;
        // The window's tool-status line.
        std::function<void(const QString&)> showText;
        // The window's mouse-tool group (the first part of the tool catalogue).
        std::function<QActionGroup*()> mouseTools;
        // The per-modality arrangement of the bar: regroup (groups, separators,
        // the "+" overflow), migrate older settings, rebuild for the exam's
        // modality, suspend it while editing, forget the "+" show list, and
        // list the buttons kept in the "+".
        std::function<void()> regroup;
        std::function<void(QToolBar*)> migrateSettings;
        std::function<void()> rebuild;
        std::function<void(bool)> setEditing;
        std::function<void()> clearShowList;
        std::function<void(QMenu*)> addOutOfBaseSection;
        // Whether the left mouse button is held now (empty: asks the application).
        std::function<bool()> leftButtonHeld;
    };

    explicit ToolsBar(Host host, QObject* parent = nullptr);
    ~ToolsBar() override;

    QToolBar* bar() const { return bar_; }
    // Last steps of building the bar: remembers the factory keys, then applies
    // the saved extras, removed buttons and order.
    void applySavedArrangement(QToolBar* bar);
    const QStringList& factoryBarKeys() const { return factoryBarKeys_; }
    QList<QAction*> removedBarItems() const;

    QAction* putActionOnBar(QAction* command);
    void orderBarItems(QToolBar* bar, const QStringList& keys);
    void decorateToolbar(QToolBar* bar);
    void saveToolbarLayout(QToolBar* bar);
    void removeFromBar(QAction* item);
    void resetToolbarToFactory();
    // The resets of the edit panel: everything, or only the order.
    void resetAll();
    void resetOrder();
    // The add-tools menu under a button; returns it (it deletes itself when closed).
    QMenu* showAddToolsMenu(QWidget* anchor);

    // ---- edit mode
    bool editing() const { return barEditing_; }
    void setBarEditMode(bool on);
    void updateRemoveButtons();
    void cancelBarLongPress();
    void postBarMove(QToolBar* bar, QAction* moved, QAction* target);
    QFrame* editPanel() const { return editPanel_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool barItemEvent(QWidget* item, QEvent* event);
    void longPressDone();
    void abandonDrag();
    void buildEditPanel();
    void placeEditPanel();
    QAction* actionOfWidget(QToolBar* bar, QWidget* widget) const;
    void addedByUser(QAction* command);

    Host host_;
    QPointer<QToolBar> bar_;
    QStringList factoryBarKeys_;
    QList<QPointer<QAction>> removedBarItems_;

    bool barEditing_ = false;
    QPointer<QWidget> barDragSource_;
    QPoint barPressGlobal_;
    QPoint barPressLocal_;
    bool barDragStarted_ = false;
    QLabel* barDragGhost_ = nullptr;
    QPointer<QWidget> barDropMarker_;
    QFrame* editPanel_ = nullptr;
    QTimer* barLongPressTimer_ = nullptr;
    QPointer<QWidget> barLongPressTarget_;
};

} // namespace qd::app
