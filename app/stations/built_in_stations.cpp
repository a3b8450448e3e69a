// The built-in stations, in catalogue order (screen-protocol rows and menu
// entries follow it). A new station adds its folder, with its registration,
// and its line here.
#include "app/stations/built_in_stations.h"

#include "measure/cardiac/station/coronary_station.h"
#include "measure/colon/station/colonography_station.h"
#include "measure/engine/station_catalog.h"
#include "measure/lung/station/lung_station.h"
#include "measure/prostate/station/pirads_station.h"
#include "measure/vascular/station/vascular_station.h"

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
