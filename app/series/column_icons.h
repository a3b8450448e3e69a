// The small icons of the series column's top bar ("sort-asc", "sort-desc",
// "view-list", "view-thumbs"), drawn at run time so they need no icon theme.
#pragma once

#include <QIcon>
#include <QString>

namespace qd::app {

// An icon of `side` pixels for one of the names above (an empty icon for any
// other name), drawn in the column's light grey and, when checked, in its
// accent colour.
QIcon columnIcon(const QString& name, int side = 18);

} // namespace qd::app
