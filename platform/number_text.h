// Decimal numbers in the texts the workstation shows: the decimal separator
// of the interface language, whatever the C or Qt locale says.
#pragma once

#include <QChar>
#include <QString>

namespace qd::platform {

// The first character of the application's "qdSeparadorDecimal" property
// (set with the interface language); ',' when it is empty or missing, or
// there is no application object.
QChar decimalSeparator();

// The value in fixed notation with `decimals` decimals (at least 0), the
// point replaced by the decimal separator.
QString formatNumber(int decimals, double value);

} // namespace qd::platform
