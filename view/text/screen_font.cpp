// Screen font settings and resource font files.
#include "view/text/screen_font.h"

#include "platform/atomic_file.h"
#include "view/controls/pane_icon.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QSettings>
#include <QStandardPaths>

#include <vtkTextProperty.h>

#include <algorithm>
#include <cmath>

namespace qd::view {

ScreenFont readScreenFontSettings()
{
    QSettings settings;
    ScreenFont f;
    f.family = std::clamp(settings.value(QStringLiteral("tela/fonte/familia"), 0).toInt(), 0, 3);
    f.bold = settings.value(QStringLiteral("tela/fonte/negrito"), false).toBool();
    f.italic = settings.value(QStringLiteral("tela/fonte/italico"), false).toBool();
    f.sizePercent = std::clamp(settings.value(QStringLiteral("tela/fonte/tamanho"), 100).toInt(), 60, 250);
    return f;
}

const ScreenFont& screenFontSettings()
{
    static const ScreenFont font = readScreenFontSettings();
    return font;
}

std::string extractResourceFont(const QString& fileName)
{
    QFile source(QStringLiteral(":/fontes/") + fileName);
    if (!source.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = source.readAll();
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/fontes");
    const QString target = folder + QLatin1Char('/') + fileName;
    const QFileInfo existing(target);
    if (!(existing.exists() && existing.size() == bytes.size())) {
        QDir().mkpath(folder);
        // A font cut short by a full disc would be handed to the renderer.
        if (!qd::platform::writeFileAtomically(target, bytes).ok)
            return {};
    }
    return QDir::toNativeSeparators(target).toStdString();
}

QString resourceFontFamily(const QString& fileName)
{
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fontes/") + fileName);
    if (id >= 0) {
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty())
            return families.first();
    }
    return interRegularFamily();
}

void applyScreenFont(vtkTextProperty* property, bool bold)
{
    if (!property)
        return;
    const ScreenFont& f = screenFontSettings();
    property->SetBold(bold);
    property->SetItalic(f.italic);
    switch (f.family) {
    case 1:
        property->SetFontFamilyToArial();
        return;
    case 2:
        property->SetFontFamilyToTimes();
        return;
    case 3:
        property->SetFontFamilyToCourier();
        return;
    default:
        break;
    }
    // Inter has no italic face here.
    if (f.italic) {
        property->SetFontFamilyToArial();
        return;
    }
    static const std::string medium = extractResourceFont(QStringLiteral("Inter-Medium.ttf"));
    static const std::string semiBold = extractResourceFont(QStringLiteral("Inter-SemiBold.ttf"));
    const std::string& file = bold ? semiBold : medium;
    if (file.empty()) {
        property->SetFontFamilyToArial();
        return;
    }
    property->SetFontFamily(VTK_FONT_FILE);
    property->SetFontFile(file.c_str());
}

void applyScreenFont(QFont& font, double basePixelSize, bool bold)
{
    const ScreenFont& f = screenFontSettings();
    QString family;
    QFont::StyleHint hint = QFont::SansSerif;
    switch (f.family) {
    case 1:
        family = QStringLiteral("Arial");
        break;
    case 2:
        family = QStringLiteral("Times New Roman");
        hint = QFont::Serif;
        break;
    case 3:
        family = QStringLiteral("Courier New");
        hint = QFont::TypeWriter;
        break;
    default:
        family = f.italic ? QStringLiteral("Arial")
                          : resourceFontFamily(bold ? QStringLiteral("Inter-SemiBold.ttf")
                                                    : QStringLiteral("Inter-Medium.ttf"));
        if (family.isEmpty())
            family = QStringLiteral("Arial");
        break;
    }
    font.setFamily(family);
    font.setStyleHint(hint);
    font.setWeight(bold ? QFont::DemiBold : QFont::Medium); // 600 and 500
    font.setItalic(f.italic);
    font.setPixelSize(std::max(6, static_cast<int>(std::lround(f.sizePercent / 100.0 * basePixelSize))));
}

} // namespace qd::view
