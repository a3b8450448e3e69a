// Chest CT station (LungZ): its entry in the station catalogue. The station
// itself is not in this build yet; its opener says so.
#include "measure/lung/station/lung_station.h"

#include "measure/engine/station_catalog.h"

#include <QCoreApplication>

#include <utility>

namespace qd::measure {

void registerLungStation()
{
    Station s;
    s.key = QStringLiteral("pulmao");
    s.title = QCoreApplication::translate("qd::app::screen", "LungZ");
    s.region = QStringLiteral("torax");
    s.description = QCoreApplication::translate(
        "qd::app::screen", "TC de tórax: axial com MIP fino, coronal, 3D e vias aéreas. Abre sem calcular; "
                           "com \"calcular ao abrir\", já procura os nódulos (sugestão — conferir)");
    s.menuGroup = QT_TRANSLATE_NOOP("qd::app::MainWindow", "Análises automáticas");
    s.menuText = QT_TRANSLATE_NOOP("qd::app::MainWindow",
                                   "LungZ — estação pulmonar (nódulos, enfisema e vias aéreas)");
    s.objectName = QStringLiteral("estacao-pulmao");
    s.screenExam = "TC de tórax";
    s.screenModality = "CT";
    s.screenWords = "TORAX|THORAX|CHEST|PULM";
    s.seriesTerms = "";
    s.screenAfterComputation = false;
    s.computesOnOpen = true;
    s.available = false;
    s.open = [](StationHost& host, bool) { host.sayNotAvailable(); };
    registerStation(std::move(s));
}

} // namespace qd::measure
