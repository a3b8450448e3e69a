// Desktop open requests and the open handling shared with the hand-over.
#include "app/startup/open_event_filter.h"

#include "app/mainwindow/main_window.h"
#include "secure/launch_link.h"

#include <QFileOpenEvent>

namespace qd::app {

OpenEventFilter::OpenEventFilter(MainWindow* window) : QObject(nullptr), window_(window)
{}

QStringList OpenEventFilter::takePending()
{
    QStringList out;
    out.swap(pending_);
    return out;
}

void OpenEventFilter::setMainWindow(MainWindow* window)
{
    window_ = window;
}

MainWindow* OpenEventFilter::mainWindow() const
{
    return window_;
}

bool OpenEventFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FileOpen) {
        auto* open = static_cast<QFileOpenEvent*>(event);
        const QUrl url = open->url();
        handleOpen(url.isLocalFile() ? open->file() : url.toString(QUrl::FullyEncoded));
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void OpenEventFilter::handleOpen(const QString& text)
{
    if (!window_) {
        pending_.append(text);
        return;
    }
    MainWindow* target = MainWindow::current(window_);
    if (target->isHidden())
        target->show();
    target->raise();
    target->activateWindow();
    if (qd::secure::isLaunchLink(text))
        target->openLaunchUrl(text, {});
    else if (!text.isEmpty())
        target->openPaths(QStringList{text}, {}, false);
}

} // namespace qd::app
