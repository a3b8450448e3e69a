// Vascular analysis: its registration in the station catalogue.
#pragma once

namespace qd::measure {

void registerVascularStation();

} // namespace qd::measure
