// Decimal numbers with the interface language's separator.
#include "platform/number_text.h"

#include <QCoreApplication>
#include <QVariant>

#include <algorithm>

namespace qd::platform {

QChar decimalSeparator()
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return QLatin1Char(',');
    const QString text = app->property("qdSeparadorDecimal").toString();
    return text.isEmpty() ? QLatin1Char(',') : text.at(0);
}

QString formatNumber(int decimals, double value)
{
    // QString::number writes the C locale's point, which is then swapped.
    QString text = QString::number(value, 'f', std::max(0, decimals));
    const QChar separator = decimalSeparator();
    if (separator != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), separator);
    return text;
}

} // namespace qd::platform
