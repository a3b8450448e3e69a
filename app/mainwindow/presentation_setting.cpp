// Reading and writing the stored presentation mode.
#include "app/mainwindow/presentation_setting.h"

#include <QSettings>

namespace qd::app {

bool readPresentationSetting()
{
    QSettings settings;
    const QString key = QString::fromLatin1(kPresentationKey);
    const QString old = QString::fromLatin1(kOldPresentationKey);
    if (!settings.contains(key) && settings.contains(old)) {
        settings.setValue(key, settings.value(old, false).toBool());
        settings.remove(old);
    }
    return settings.value(key, false).toBool();
}

void writePresentationSetting(bool on)
{
    QSettings().setValue(QString::fromLatin1(kPresentationKey), on);
}

} // namespace qd::app
