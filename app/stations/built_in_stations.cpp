// The built-in stations, in catalogue order (screen-protocol rows and menu
// entries follow it). A new station adds its folder, with its registration,
// and one line here.
#include "app/stations/built_in_stations.h"

#include "measure/station_catalog.h"

namespace qd::measure {
void registerVascularStation();     // measure/vascular/station/
void registerCoronaryStation();     // measure/cardiac/station/
void registerPiradsStation();       // measure/prostate/station/
void registerColonographyStation(); // measure/colon/station/
void registerLungStation();         // measure/lung/station/
} // namespace qd::measure

namespace qd::app {
namespace {

void registerAll()
{
    qd::measure::registerVascularStation();
    qd::measure::registerCoronaryStation();
    qd::measure::registerPiradsStation();
    qd::measure::registerColonographyStation();
    qd::measure::registerLungStation();
}

} // namespace

void useBuiltInStations()
{
    qd::measure::setBuiltInStations(&registerAll);
}

} // namespace qd::app
