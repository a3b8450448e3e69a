// Prostate MR PI-RADS station: its registration in the station catalogue.
#pragma once

namespace qd::measure {

void registerPiradsStation();

} // namespace qd::measure
