// Hands results of worker threads to an object on the GUI thread. Workers
// only post through the application object; whether the target still exists
// is asked on the GUI thread, never on the worker.
#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace qd::app {

class GuiRelay
{
public:
    // GUI thread only: the guarded pointer is made and read there.
    static std::shared_ptr<const GuiRelay> to(QObject* target)
    {
        return std::shared_ptr<const GuiRelay>(new GuiRelay(target));
    }

    // Any thread: fn runs later on the GUI thread with the target, and only
    // while the target is alive.
    void post(std::function<void(QObject*)> fn) const
    {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        QMetaObject::invokeMethod(
            app,
            [holder = holder_, fn = std::move(fn)] {
                if (QObject* target = holder->target.data())
                    fn(target);
            },
            Qt::QueuedConnection);
    }

private:
    struct Holder
    {
        QPointer<QObject> target;
    };
    explicit GuiRelay(QObject* target) : holder_(std::make_shared<Holder>(Holder{target})) {}

    std::shared_ptr<Holder> holder_;
};

// Any thread: fn runs on the GUI thread at the next turn of the event loop.
inline void postToGui(std::function<void()> fn)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

} // namespace qd::app
