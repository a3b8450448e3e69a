// The close plan of a main window and the retiring of its pools.
#include "app/teardown/window_close.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>

namespace qd::app {

ClosePlan planClose(const CloseSituation& s)
{
    ClosePlan plan;
    if (s.kind == WindowKind::BareReport)
        return plan;
    if (s.kind == WindowKind::Extra) {
        plan.quitPrimary = s.primaryHidden && !s.otherExtraVisible;
        return plan;
    }
    plan.saveGeometry = s.visible;
    if (!s.quitRequested && s.miniPacsRunning) {
        plan.closeExtras = true;
        plan.accept = false;
        // Without a tray nothing would bring a hidden window back: the
        // process would hold the DICOM port and the patients' data unseen.
        if (s.trayAvailable) {
            plan.hide = true;
            plan.notifyMiniPacs = true;
        } else {
            plan.minimize = true;
        }
        return plan;
    }
    plan.stopMiniPacs = s.miniPacsRunning;
    if (!s.quitRequested && s.otherExtraVisible) {
        plan.accept = false;
        plan.hide = true;
        return plan;
    }
    plan.closeExtras = true;
    return plan;
}

void retirePool(QThreadPool* pool)
{
    if (!pool)
        return;
    pool->clear();
    if (QCoreApplication* app = QCoreApplication::instance(); app && pool->thread() == app->thread())
        pool->setParent(app);
    else
        pool->setParent(nullptr);
    if (pool->activeThreadCount() == 0) {
        delete pool; // idle threads only: joined at once
        return;
    }
    auto* poll = new QTimer(pool);
    poll->setInterval(50);
    QObject::connect(poll, &QTimer::timeout, pool, [pool] {
        if (pool->activeThreadCount() == 0)
            pool->deleteLater();
    });
    poll->start();
}

} // namespace qd::app
