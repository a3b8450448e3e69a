// The interface set-up that main runs once. Order matters: the Portuguese button
// translator sits behind every later one, the guard restores the settings
// before the language reads them, and the stored theme comes last.
#include "app/setup_interface.h"

#include "app/idioma/idioma.h"
#include "app/prefsguard/prefs_guard.h"
#include "app/theme/palettes.h"
#include "app/theme/theme_mode.h"

#include <QApplication>
#include <QStyleFactory>

namespace qd::app {

void setupInterface(QApplication* app)
{
    QCoreApplication::installTranslator(new StandardButtonsPt(app));
    prefsguard::install(app);
    idioma::install(app);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(darkPalette());
    app->setStyleSheet(applicationStyleSheet());
    ThemeMode::instance()->applyStoredMode();
}

} // namespace qd::app
