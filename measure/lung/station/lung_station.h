// Chest CT station (LungZ): its registration in the station catalogue.
#pragma once

namespace qd::measure {

void registerLungStation();

} // namespace qd::measure
