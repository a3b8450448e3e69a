// Screen keys, the saved monitor order and the arrangement plans.
#include "app/monitors/monitor_layout.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStringList>

namespace qd::app {

QString screenKey(QScreen* screen)
{
    if (!screen)
        return {};
    const QString serial = screen->serialNumber().trimmed();
    return QStringList{screen->manufacturer().trimmed(), screen->model().trimmed(),
                       serial.isEmpty() ? screen->name() : serial}
        .join(QLatin1Char('|'));
}

QList<QScreen*> applySavedScreenOrder()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    const QStringList order = QSettings().value(QStringLiteral("telas/ordem")).toStringList();
    QList<QScreen*> sorted;
    for (const QString& key : order)
        for (QScreen* s : screens)
            if (!sorted.contains(s) && (screenKey(s) == key || s->name() == key))
                sorted.append(s);
    for (QScreen* s : screens)
        if (!sorted.contains(s))
            sorted.append(s);
    return sorted;
}

bool screenEnabled(QScreen* screen)
{
    if (!screen)
        return false;
    const QStringList off = QSettings().value(QStringLiteral("telas/desligadas")).toStringList();
    return !off.contains(screenKey(screen));
}

MonitorPlan planMonitorWindows(const std::vector<MonitorSlot>& monitors, bool automatic, bool atOpening,
                               QList<QString>& seenKeys)
{
    MonitorPlan plan;
    const int n = static_cast<int>(monitors.size());
    int primarySlot = -1;
    for (int i = 0; i < n; ++i)
        if (monitors[std::size_t(i)].primaryHere)
            primarySlot = i;
    // The primary leaves a monitor switched off for the first enabled one
    // without an extra window, else for the first enabled one, whose extra
    // window then closes.
    if (primarySlot >= 0 && !monitors[std::size_t(primarySlot)].enabled) {
        int firstEnabled = -1;
        for (int i = 0; i < n; ++i) {
            const MonitorSlot& s = monitors[std::size_t(i)];
            if (!s.enabled)
                continue;
            if (firstEnabled < 0)
                firstEnabled = i;
            if (!s.extraAssigned && (!s.occupied || s.primaryHere)) {
                plan.movePrimaryTo = i;
                break;
            }
        }
        if (plan.movePrimaryTo < 0 && firstEnabled >= 0) {
            plan.movePrimaryTo = firstEnabled;
            plan.closeExtraOn = firstEnabled;
        }
        primarySlot = plan.movePrimaryTo >= 0 ? plan.movePrimaryTo : primarySlot;
    }
    for (int i = 0; i < n; ++i) {
        const MonitorSlot& s = monitors[std::size_t(i)];
        const bool seen = seenKeys.contains(s.key);
        if (!seen)
            seenKeys.append(s.key);
        if (i == primarySlot || !automatic || !s.enabled || s.occupied || s.extraAssigned)
            continue;
        if (atOpening || !seen)
            plan.openOn.push_back(i);
    }
    return plan;
}

ScreenGoneStep screenGoneStep(bool windowAlive, bool keyPresent, std::int64_t elapsedMs, bool groupEmpty)
{
    if (!windowAlive || keyPresent)
        return ScreenGoneStep::Stop;
    if (elapsedMs > 13000)
        return ScreenGoneStep::CheckAgain; // the timer fired late (the computer slept)
    return groupEmpty ? ScreenGoneStep::Stop : ScreenGoneStep::Close;
}

} // namespace qd::app
