// Placement and remembered geometry of tool windows.
#include "report/widgets/tool_window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QWidget>

namespace qd::app {

namespace {

const char* const kPlaced = "qdToolWindowPlaced";

QString settingsKey(const QString& key)
{
    return QStringLiteral("janelas/") + key;
}

QRect availableFor(const QWidget* anchor, const QWidget* window)
{
    const QWidget* w = anchor ? anchor : window;
    QScreen* screen = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
}

bool fitsOnAScreen(const QRect& r)
{
    for (QScreen* s : QGuiApplication::screens()) {
        if (s->availableGeometry().contains(r))
            return true;
    }
    return false;
}

} // namespace

ToolWindowPlacer::ToolWindowPlacer(QWidget* window, QWidget* anchor, QSize preferred, QString key,
                                   QSize minimum)
    : QObject(window), window_(window), anchor_(anchor), preferred_(preferred), key_(std::move(key)),
      minimum_(minimum), saveTimer_(new QTimer(this))
{
    saveTimer_->setSingleShot(true);
    saveTimer_->setInterval(400);
    connect(saveTimer_, &QTimer::timeout, this, &ToolWindowPlacer::save);
    window->installEventFilter(this);
}

bool ToolWindowPlacer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::Show:
            if (!placed_)
                place();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (placed_ && window_->isVisible())
                saveTimer_->start();
            break;
        case QEvent::Hide:
            if (saveTimer_->isActive()) {
                saveTimer_->stop();
                save();
            }
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ToolWindowPlacer::place()
{
    placed_ = true;
    const QRect area = availableFor(anchor_, window_);
    QSize minimum = minimum_;
    if (!minimum.isValid() || minimum.isEmpty())
        minimum = window_->minimumSizeHint().expandedTo(QSize(400, 300));
    window_->setMinimumSize(minimum.boundedTo(area.size()));

    const QRect stored = QSettings().value(settingsKey(key_)).toRect();
    if (stored.isValid() && fitsOnAScreen(stored)) {
        window_->setGeometry(stored);
        return;
    }
    const QSize size = preferred_.expandedTo(window_->minimumSize()).boundedTo(area.size());
    window_->resize(size);
    window_->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

void ToolWindowPlacer::save()
{
    QSettings().setValue(settingsKey(key_), window_->geometry());
}

void placeToolWindow(QWidget* window, QWidget* anchor, QSize preferred, const QString& key, QSize minimum)
{
    if (!window || window->property(kPlaced).toBool())
        return;
    window->setProperty(kPlaced, true);
    new ToolWindowPlacer(window, anchor, preferred, key, minimum);
}

} // namespace qd::app
