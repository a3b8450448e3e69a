// How a main window closes, by its kind, and how it lets go of its thread
// pools without waiting for the jobs in them.
#pragma once

class QThreadPool;

namespace qd::app {

enum class WindowKind { Primary, Extra, BareReport };

// What the window is and what is around it when the user closes it.
struct CloseSituation
{
    WindowKind kind = WindowKind::Primary;
    bool visible = true;
    bool quitRequested = false;
    bool miniPacsRunning = false;
    bool trayAvailable = false;     // a system tray shows the mini-PACS icon
    bool primaryHidden = false;     // extra window: its primary was closed into hiding
    bool otherExtraVisible = false; // another live extra window (of the same primary) is visible
};

struct ClosePlan
{
    bool saveGeometry = false; // workspace, "window/geometry", "window/state"
    bool closeExtras = false;  // every live extra window closes
    bool stopMiniPacs = false;
    bool accept = true;
    bool hide = false;           // the window hides instead of closing
    bool minimize = false;       // no tray to come back from: minimised, never invisible
    bool notifyMiniPacs = false; // the tray says the mini-PACS keeps serving
    bool quitPrimary = false;    // extra window: it was the last visible one
};

ClosePlan planClose(const CloseSituation& s);

// Lets a pool go without waiting: jobs not started are dropped, the pool
// moves to the application and deletes itself (joining its idle threads)
// once its running jobs have ended. Null is ignored.
void retirePool(QThreadPool* pool);

} // namespace qd::app
