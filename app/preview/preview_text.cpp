// Decimal texts, the preview font and cleaned DICOM texts.
#include "app/preview/preview_text.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QVariant>
#include <QWidget>

#include <cmath>

namespace qd::app {

QString decimalText(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    QChar separator = QLatin1Char(',');
    if (QCoreApplication* app = QCoreApplication::instance()) {
        const QString wanted = app->property("qdSeparadorDecimal").toString();
        if (!wanted.isEmpty())
            separator = wanted.front();
    }
    text.replace(QLatin1Char('.'), separator);
    return text;
}

QString previewFontFamily()
{
    static const QString family = [] {
        for (const char* name : {"Inter-Regular.ttf", "Inter-Medium.ttf", "Inter-SemiBold.ttf"}) {
            const int id =
                QFontDatabase::addApplicationFont(QStringLiteral(":/fontes/") + QLatin1String(name));
            if (id < 0)
                continue;
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty())
                return families.front();
        }
        return QString();
    }();
    return family;
}

QFont previewFont(const QWidget* widget, int weight, double pixelSize)
{
    QFont font = widget ? widget->font() : QFont();
    const QString family = previewFontFamily();
    if (!family.isEmpty())
        font.setFamily(family);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    // Qt 5 weights run 0..99; the CSS-like 100..900 scale maps onto them.
    font.setWeight(weight <= 99    ? weight
                   : weight >= 600 ? QFont::DemiBold
                   : weight >= 500 ? QFont::Medium
                                   : QFont::Normal);
    return font;
}

QString cleanDicomQString(const std::string& text)
{
    return QString::fromStdString(cleanDicomText(text));
}

} // namespace qd::app
