// The buttons of the tools bar: a menu command's bar look, icon buttons,
// split buttons with a menu, and the film button that follows its command.
#pragma once

#include <QIcon>
#include <QList>
#include <QString>

class QAction;
class QActionGroup;
class QToolBar;
class QToolButton;

namespace qd::app::toolsbar {

// The picture's icon, else the painted glyph, else a null icon.
QIcon barIcon(const QString& picture, const QString& glyph);
// The command's bar look: icon (when one is found), label as icon text, and
// a tooltip with the shortcut unless it has a tooltip of its own.
void prepareBarAction(QAction* action, const QString& picture, const QString& glyph, const QString& label);
// An icon-only button for the command at the end of the bar; null without command.
QToolButton* addBarButton(QToolBar* bar, QAction* action, const QString& picture, const QString& glyph,
                          const QString& label);
// A split button: a click runs the main command, the arrow opens the entries
// (a null entry is a separator). Null without main command.
QToolButton* addBarMenuButton(QToolBar* bar, QAction* main, const QList<QAction*>& entries,
                              const QString& arrowPicture = {});
// The film button's tooltip and enabled state from its command.
void syncFilmButton(QToolButton* button, QAction* action);
// The first action of the group whose data is `id`.
QAction* toolActionById(QActionGroup* group, int id);

} // namespace qd::app::toolsbar
