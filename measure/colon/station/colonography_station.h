// CT colonography station: its registration in the station catalogue.
#pragma once

namespace qd::measure {

void registerColonographyStation();

} // namespace qd::measure
