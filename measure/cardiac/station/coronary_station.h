// Coronary analysis (CardZ): its registration in the station catalogue.
#pragma once

namespace qd::measure {

void registerCoronaryStation();

} // namespace qd::measure
