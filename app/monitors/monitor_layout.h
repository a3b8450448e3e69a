// The monitors of the workstation as the window group sees them: a monitor's
// stable key, the saved order and the monitors switched off, and the plans
// for which monitor gets an extra window and when a vanished one closes it.
#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <vector>

class QScreen;

namespace qd::app {

// Manufacturer, model and serial number joined by "|"; the output name
// stands in for an empty serial (X11 often reports none).
QString screenKey(QScreen* screen);
// The screens of the system in the order saved under "telas/ordem" (keys or
// output names), the others after them in system order.
QList<QScreen*> applySavedScreenOrder();
// False for a null screen or one whose key is listed in "telas/desligadas".
bool screenEnabled(QScreen* screen);

// One monitor, in the saved order, as the arrangement sees it.
struct MonitorSlot
{
    QString key;
    bool enabled = true;
    bool primaryHere = false;   // the primary window stands on it
    bool occupied = false;      // a visible main window of the process stands on it
    bool extraAssigned = false; // an extra window of this primary is assigned to it
};

struct MonitorPlan
{
    int movePrimaryTo = -1;  // slot the primary moves to, -1 none
    int closeExtraOn = -1;   // slot whose extra window closes first, -1 none
    std::vector<int> openOn; // monitors that get a new extra window
};

// seenKeys: keys met at earlier arrangements; the plan adds the new ones.
// Only monitors never seen before in this run get a window after a change.
MonitorPlan planMonitorWindows(const std::vector<MonitorSlot>& monitors, bool automatic, bool atOpening,
                               QList<QString>& seenKeys);

// What a pending check of a vanished monitor does.
enum class ScreenGoneStep { Stop, Close, CheckAgain };
// windowAlive: the extra window still exists; keyPresent: a monitor with its
// key is back; elapsedMs since the removal; groupEmpty: it is the only
// visible window of its group (it then stays, on a visible screen).
ScreenGoneStep screenGoneStep(bool windowAlive, bool keyPresent, std::int64_t elapsedMs, bool groupEmpty);

} // namespace qd::app
