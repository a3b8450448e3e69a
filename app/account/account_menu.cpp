// Account menu and its status lines.
#include "app/account/account_menu.h"

#include "secure/session.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace qd::app {

void refreshAccountStatus(QAction* firstLine, QAction* secondLine)
{
    // The session keeps no account identity yet: nobody is named here.
    if (firstLine)
        firstLine->setText(QMainWindow::tr("Ninguém conectado"));
    if (secondLine)
        secondLine->setText(QString());
}

void installAccountMenu(QMainWindow* window)
{
    if (!window || window->property("qdMenuConta").toBool())
        return;
    window->setProperty("qdMenuConta", true);
    QMenu* menu = window->menuBar()->addMenu(QMainWindow::tr("Conta"));
    menu->setObjectName(QStringLiteral("menuConta"));
    QAction* first = menu->addAction(QString());
    QAction* second = menu->addAction(QString());
    first->setEnabled(false);
    second->setEnabled(false);
    refreshAccountStatus(first, second);
    QPointer<QAction> a(first), b(second);
    const auto refresh = [a, b] { refreshAccountStatus(a, b); };
    QObject::connect(qd::secure::Session::instance(), &qd::secure::Session::stateChanged, menu, refresh);
    QObject::connect(menu, &QMenu::aboutToShow, menu, refresh);
    menu->addSeparator();
}

} // namespace qd::app
