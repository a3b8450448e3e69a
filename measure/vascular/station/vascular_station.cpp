// Vascular analysis (CT angiography): its entry in the station catalogue. The station
// itself is not in this build yet; its opener says so.
#include "measure/vascular/station/vascular_station.h"

#include "measure/engine/station_catalog.h"

#include <QCoreApplication>

#include <utility>

namespace qd::measure {

void registerVascularStation()
{
    Station s;
    s.key = QStringLiteral("vascular");
    s.title = QCoreApplication::translate("qd::app::screen", "Análise vascular");
    s.region = QStringLiteral("vascular");
    s.description = QCoreApplication::translate(
        "qd::app::screen", "Angio-TC: MIP e 3D sem osso, vaso esticado e corte. A tela só existe depois de "
                           "tirar o osso e achar os vasos: sem \"calcular ao abrir\", fica o link na barra");
    s.menuGroup = QT_TRANSLATE_NOOP("qd::app::MainWindow", "Coração e vasos");
    s.menuText = QT_TRANSLATE_NOOP("qd::app::MainWindow",
                                   "Análise vascular (angio-TC: artérias sem osso, vaso esticado)");
    s.objectName = QStringLiteral("analise-vascular");
    s.searchPhrases =
        QStringList{QStringLiteral("vascular"), QStringLiteral("vaso"),     QStringLiteral("vasos"),
                    QStringLiteral("angio"),    QStringLiteral("angiotc"),  QStringLiteral("aorta"),
                    QStringLiteral("arteria"),  QStringLiteral("arterias"), QStringLiteral("arterial")};
    s.screenExam = "Angio-TC de aorta";
    s.screenModality = "CT";
    s.screenWords = "AORT";
    s.seriesTerms = "@arterial|ANGIO|AORT";
    s.screenAfterComputation = true;
    s.computesOnOpen = true;
    s.available = false;
    s.open = [](StationHost& host, bool) { host.sayNotAvailable(); };
    registerStation(std::move(s));
}

} // namespace qd::measure
