// Settings accessors of the spine labelling tool.
#include "view/measure/spine_settings.h"

#include <QSettings>

#include <algorithm>

namespace qd::view {

int spineRegion()
{
    return std::clamp(QSettings().value(QStringLiteral("coluna/regiao"), 2).toInt(), 0, 2);
}

bool spineManualPlacement()
{
    return QSettings().value(QStringLiteral("coluna/manual"), false).toBool();
}

void setSpineLabeling(int region, bool manual)
{
    QSettings settings;
    settings.setValue(QStringLiteral("coluna/regiao"), std::clamp(region, 0, 2));
    settings.setValue(QStringLiteral("coluna/manual"), manual);
}

bool spineAutoOnOpen()
{
    return QSettings().value(QStringLiteral("coluna/autoAoAbrir"), false).toBool();
}

void setSpineAutoOnOpen(bool on)
{
    QSettings().setValue(QStringLiteral("coluna/autoAoAbrir"), on);
}

} // namespace qd::view
