// The status-bar notice that tells the user the preferences came back from
// the guard's copy; it waits until the main window is on screen.
#include "app/prefsguard/prefs_guard.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

namespace qd::app::prefsguard {

namespace {

// The first visible main window among the top-level widgets, looked up by
// class name so this file does not depend on the main window's header.
QMainWindow* visibleMainWindow()
{
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWidget* w : widgets) {
        if (w->inherits("qd::app::MainWindow") && w->isVisible())
            return qobject_cast<QMainWindow*>(w);
    }
    return nullptr;
}

void addNotice(QMainWindow* window, const Outcome& outcome)
{
    QStatusBar* bar = window->statusBar();
    auto* button = new QToolButton(bar);
    button->setObjectName(QStringLiteral("prefsDevolvidas"));
    button->setAutoRaise(true);
    button->setText(summaryText(outcome));
    const QString notice = noticeText(outcome);
    button->setToolTip(notice);
    button->setStatusTip(notice);
    // A permanent widget: a message already on the bar (such as the 20-second
    // software-drawing warning) would hide a normal one for as long as it shows.
    bar->addPermanentWidget(button, 0);
    QObject::connect(button, &QToolButton::clicked, button, &QObject::deleteLater);
    QTimer::singleShot(120 * 1000, Qt::CoarseTimer, button, [button] { button->deleteLater(); });
}

} // namespace

void showNoticeWhenReady(QObject* owner, const Outcome& outcome, WindowFinder findWindow)
{
    if (!findWindow)
        findWindow = visibleMainWindow;
    auto* timer = new QTimer(owner);
    timer->setInterval(1000);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, outcome, findWindow] {
        QMainWindow* window = findWindow();
        if (!window)
            return;
        timer->stop();
        timer->deleteLater();
        addNotice(window, outcome);
    });
    timer->start();
}

} // namespace qd::app::prefsguard
