// The interface set-up that main runs once, right after the application
// object exists: translators, preferences guard, language, style and theme.
#pragma once

class QApplication;

namespace qd::app {

void setupInterface(QApplication* app);

} // namespace qd::app
