// Number texts with the workstation's decimal separator.
#include "view/overlay/number_text.h"

#include <QCoreApplication>
#include <QVariant>

#include <cmath>

namespace qd::view {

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
    // QString::number is locale-independent (C locale), which is what we want
    // before swapping the separator in.
    QString text = QString::number(value, 'f', std::max(0, decimals));
    const QChar separator = decimalSeparator();
    if (separator != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), separator);
    return text;
}

int decimalsByMagnitude(double value)
{
    const double a = std::fabs(value);
    if (a >= 100.0)
        return 0;
    if (a >= 10.0)
        return 1;
    if (a >= 1.0)
        return 2;
    if (a >= 0.1)
        return 3;
    return 4;
}

} // namespace qd::view
