// Making the tools bar's buttons from menu commands.
#include "app/toolsbar/bar_buttons.h"

#include "app/toolsbar/tool_icons.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace qd::app::toolsbar {
namespace {

QString nativeShortcut(const QAction* action)
{
    return action->shortcut().toString(QKeySequence::NativeText);
}

} // namespace

QIcon barIcon(const QString& picture, const QString& glyph)
{
    QIcon icon;
    if (!picture.isEmpty())
        icon = toolIcon(picture);
    if (icon.isNull() && !glyph.isEmpty())
        icon = paintedToolIcon(glyph);
    return icon;
}

void prepareBarAction(QAction* action, const QString& picture, const QString& glyph, const QString& label)
{
    if (!action)
        return;
    if (const QIcon icon = barIcon(picture, glyph); !icon.isNull())
        action->setIcon(icon);
    if (!label.isEmpty())
        action->setIconText(label);
    // QAction::toolTip() falls back to the text without "&" when no tooltip was set.
    const QString text = action->text();
    const QString plain = QString(text).remove(QLatin1Char('&'));
    const QString tip = action->toolTip();
    if (tip.isEmpty() || tip == text || tip == plain || tip.startsWith(text) || tip.startsWith(plain)) {
        const QString key = nativeShortcut(action);
        action->setToolTip(key.isEmpty() ? plain : QStringLiteral("%1  (%2)").arg(plain, key));
    }
}

QToolButton* addBarButton(QToolBar* bar, QAction* action, const QString& picture, const QString& glyph,
                          const QString& label)
{
    if (!bar || !action)
        return nullptr;
    prepareBarAction(action, picture, glyph, label);
    auto* button = new QToolButton(bar);
    button->setDefaultAction(action);
    // Without a picture the label stands in for the icon.
    button->setToolButtonStyle(action->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    button->setIconSize(bar->iconSize());
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(button);
    return button;
}

QToolButton* addBarMenuButton(QToolBar* bar, QAction* main, const QList<QAction*>& entries,
                              const QString& arrowPicture)
{
    if (!bar || !main)
        return nullptr;
    auto* button = new QToolButton(bar);
    button->setDefaultAction(main);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIconSize(bar->iconSize());
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    auto* menu = new QMenu(button);
    menu->setToolTipsVisible(true);
    for (QAction* entry : entries) {
        if (entry)
            menu->addAction(entry);
        else
            menu->addSeparator();
    }
    button->setMenu(menu);
    if (!arrowPicture.isEmpty())
        button->setStyleSheet(
            QStringLiteral(
                "QToolButton::menu-arrow { image: url(:/icones-lt/%1); width: 12px; height: 12px; }")
                .arg(arrowPicture));
    bar->addWidget(button);
    return button;
}

void syncFilmButton(QToolButton* button, QAction* action)
{
    if (!button || !action)
        return;
    QString text = action->text();
    text.remove(QLatin1Char('&'));
    text.remove(QStringLiteral("..."));
    const QString key = nativeShortcut(action);
    button->setToolTip(key.isEmpty() ? text : QStringLiteral("%1  (%2)").arg(text, key));
    button->setEnabled(action->isEnabled());
}

QAction* toolActionById(QActionGroup* group, int id)
{
    if (!group)
        return nullptr;
    for (QAction* a : group->actions())
        if (a->data().toInt() == id)
            return a;
    return nullptr;
}

} // namespace qd::app::toolsbar
