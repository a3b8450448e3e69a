// Numbers in view texts: fixed decimals with the workstation's decimal
// separator, whatever the C++ or Qt locale says.
#pragma once

#include <QChar>
#include <QString>

namespace qd::view {

// The first character of the application's "qdSeparadorDecimal" property;
// ',' when it is empty or missing, or there is no application object.
QChar decimalSeparator();

// The value in fixed notation with `decimals` decimals, the point replaced by
// the decimal separator.
QString formatNumber(int decimals, double value);

// Decimals chosen by magnitude: |v| >= 100 -> 0, >= 10 -> 1, >= 1 -> 2,
// >= 0.1 -> 3, else 4.
int decimalsByMagnitude(double value);

} // namespace qd::view
