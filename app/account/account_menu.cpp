// Account menu and its status lines.
#include "app/account/account_menu.h"

#include "secure/session.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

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
    QAction* signOut = menu->addAction(QMainWindow::tr("Sair desta conta neste computador"));
    signOut->setObjectName(QStringLiteral("sairDaConta"));
    QPointer<QMainWindow> owner(window);
    QObject::connect(signOut, &QAction::triggered, menu, [owner] {
        if (!owner)
            return;
        const auto answer = QMessageBox::question(
            owner, QMainWindow::tr("Sair da conta"),
            QMainWindow::tr("Sair da sua conta neste computador? O %1 fecha e pede o login na próxima vez.")
                .arg(QStringLiteral("Orvane Pro")),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
        qd::secure::Session::instance()->signOut();
        QTimer::singleShot(300, QCoreApplication::instance(), &QCoreApplication::quit);
    });
}

} // namespace qd::app
