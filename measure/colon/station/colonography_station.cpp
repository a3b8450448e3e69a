// CT colonography station: its entry in the station catalogue. The station
// itself is not in this build yet; its opener says so.
#include "measure/colon/station/colonography_station.h"

#include "measure/engine/station_catalog.h"

#include <QCoreApplication>

#include <utility>

namespace qd::measure {

void registerColonographyStation()
{
    Station s;
    s.key = QStringLiteral("colonografia");
    s.title = QCoreApplication::translate("qd::app::screen", "Colonografia");
    s.region = QStringLiteral("abdome");
    s.description = QCoreApplication::translate(
        "qd::app::screen", "Colonografia por TC: supino e prono, endoscopia e cólon 3D. A tela só existe "
                           "depois de separar o cólon: sem \"calcular ao abrir\", fica o link na barra");
    s.menuGroup = QT_TRANSLATE_NOOP("qd::app::MainWindow", "Análises automáticas");
    s.menuText = QT_TRANSLATE_NOOP("qd::app::MainWindow", "Colonografia por TC (colonoscopia virtual)");
    s.objectName = QStringLiteral("estacao-colonografia");
    s.screenExam = "Colonografia por TC";
    s.screenModality = "CT";
    s.screenWords = "COLONO|COLON VIRTUAL";
    s.seriesTerms = "SUPIN|PRON|COLON|DECUB";
    s.screenAfterComputation = true;
    s.computesOnOpen = true;
    s.available = false;
    s.open = [](StationHost& host, bool) { host.sayNotAvailable(); };
    registerStation(std::move(s));
}

} // namespace qd::measure
