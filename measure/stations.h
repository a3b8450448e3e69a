// The built-in stations: each domain's station folder has one registration,
// and this list calls them in the catalogue's order.
#pragma once

namespace qd::measure {

void registerVascularStation();
void registerCoronaryStation();
void registerPiradsStation();
void registerColonographyStation();
void registerLungStation();

// Called once, on the catalogue's first use.
void registerBuiltInStations();

} // namespace qd::measure
