// Prostate MR PI-RADS station: its entry in the station catalogue. The station
// itself is not in this build yet; its opener says so.
#include "measure/prostate/station/pirads_station.h"

#include "measure/engine/station_catalog.h"

#include <QCoreApplication>

#include <utility>

namespace qd::measure {

void registerPiradsStation()
{
    Station s;
    s.key = QStringLiteral("pirads");
    s.title = QCoreApplication::translate("qd::app::screen", "PI-RADS");
    s.region = QStringLiteral("pelve");
    s.description = QCoreApplication::translate(
        "qd::app::screen",
        "RM de próstata: T2, DWI, ADC e DCE lado a lado e o mapa PI-RADS num quadro. Não calcula nada");
    s.menuGroup = QT_TRANSLATE_NOOP("qd::app::MainWindow", "RADS");
    s.menuText = QT_TRANSLATE_NOOP("qd::app::MainWindow", "Laudo PI-RADS (próstata)...");
    s.objectName = QStringLiteral("estacao-pirads");
    s.screenExam = "RM de próstata";
    s.screenModality = "MR";
    s.screenWords = "PROSTAT";
    s.seriesTerms = "T2 AX|T2 TRA|AX T2|TRA T2";
    s.screenAfterComputation = false;
    s.computesOnOpen = false;
    s.available = false;
    s.open = [](StationHost& host, bool) { host.sayNotAvailable(); };
    registerStation(std::move(s));
}

} // namespace qd::measure
