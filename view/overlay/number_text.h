// Numbers in view texts: fixed decimals with the workstation's decimal
// separator, whatever the C++ or Qt locale says.
#pragma once

#include <QChar>
#include <QString>

namespace qd::view {

// The program-wide separator and formatter of platform/number_text.h, under
// the names the view's texts use.
QChar decimalSeparator();

// The value in fixed notation with `decimals` decimals, the point replaced by
// the decimal separator.
QString formatNumber(int decimals, double value);

// Decimals chosen by magnitude: |v| >= 100 -> 0, >= 10 -> 1, >= 1 -> 2,
// >= 0.1 -> 3, else 4.
int decimalsByMagnitude(double value);

} // namespace qd::view
