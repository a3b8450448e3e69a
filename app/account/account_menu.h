// The "Conta" menu of every main window: who is signed in on this computer.
#pragma once

class QAction;
class QMainWindow;

namespace qd::app {

// Appends "Conta" to the window's menu bar (once per window, after its own
// menus), its status lines kept current from the account session.
void installAccountMenu(QMainWindow* window);
void refreshAccountStatus(QAction* firstLine, QAction* secondLine);

} // namespace qd::app
