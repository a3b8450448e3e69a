// The order of the built-in stations in the catalogue (screen-protocol rows
// and menu entries follow it).
#include "measure/stations.h"

namespace qd::measure {

void registerBuiltInStations()
{
    registerVascularStation();
    registerCoronaryStation();
    registerPiradsStation();
    registerColonographyStation();
    registerLungStation();
}

} // namespace qd::measure
