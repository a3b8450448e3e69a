// Settings accessors of the spine labelling tool.
#include "view/measure/spine_settings.h"

#include "dicom/volume.h"

#include <QSettings>
#include <QString>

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

int spineRegionFromSeries(const qd::dicom::Volume& volume, bool* isSpine)
{
    const QString text = (QString::fromStdString(volume.studyDescription) + QLatin1Char(' ') +
                          QString::fromStdString(volume.description))
                             .toLower();
    const auto has = [&text](std::initializer_list<const char*> words) {
        for (const char* w : words)
            if (text.contains(QString::fromUtf8(w)))
                return true;
        return false;
    };
    const bool spine = has({"colun", "spine", "vertebr"});
    int region = -2;
    if (has({"cervic"}))
        region = 0;
    else if (has({"dorsal"}))
        region = 1;
    else if (spine && has({"dors", "torac", "toráci", "thorac"}))
        region = 1;
    else if (has({"lomb", "lumb"}))
        region = 2;
    else if (has({"sacr"}))
        region = 2;
    if (isSpine)
        *isSpine = spine || region >= 0;
    if (region >= 0)
        return region;
    return spine ? -1 : spineRegion();
}

QStringList spineLevelNames(int region)
{
    QStringList names;
    switch (std::clamp(region, 0, 2)) {
    case 0:
        for (int k = 1; k <= 7; ++k)
            names << QStringLiteral("C%1").arg(k);
        break;
    case 1:
        for (int k = 1; k <= 12; ++k)
            names << QStringLiteral("D%1").arg(k);
        break;
    default:
        names << QStringLiteral("L1") << QStringLiteral("L2") << QStringLiteral("L3") << QStringLiteral("L4")
              << QStringLiteral("L5") << QStringLiteral("S1");
    }
    return names;
}

} // namespace qd::view
