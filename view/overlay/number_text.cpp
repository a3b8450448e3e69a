// Number texts with the workstation's decimal separator.
#include "view/overlay/number_text.h"

#include "platform/number_text.h"

#include <cmath>

namespace qd::view {

QChar decimalSeparator()
{
    return qd::platform::decimalSeparator();
}

QString formatNumber(int decimals, double value)
{
    return qd::platform::formatNumber(decimals, value);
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
