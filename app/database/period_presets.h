// The presets of the study-date filter of the study list, computed for a
// given moment (pure, so they can be checked against a fixed clock).
#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

namespace qd::app {

struct PeriodPreset
{
    QString key;    // item data of the date combo and value of "banco/filtros/data"
    QString label;  // text with the preset's dates
    QDateTime from; // first moment included; invalid: no range
    QDateTime to;   // first moment excluded; invalid: no upper bound
};

// The 28 presets for the local moment now, in the order the combo shows them.
std::vector<PeriodPreset> periodPresets(const QDateTime& now);

} // namespace qd::app
