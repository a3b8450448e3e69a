// The application's dark and light palettes and its dark style sheet.
#pragma once

#include <QPalette>
#include <QString>

namespace qd::app {

QPalette darkPalette();
QPalette lightPalette();
// The dark application style sheet, built anew on every call; it ends with
// the tool-bar button rules and the station finish rules.
QString applicationStyleSheet();

} // namespace qd::app
