// Coronary analysis (CardZ): its entry in the station catalogue. The station
// itself is not in this build yet; its opener says so.
#include "measure/cardiac/station/coronary_station.h"

#include "measure/engine/station_catalog.h"

#include <QCoreApplication>

#include <utility>

namespace qd::measure {

void registerCoronaryStation()
{
    Station s;
    s.key = QStringLiteral("coronarias");
    s.title = QCoreApplication::translate("qd::app::screen", "CardZ");
    s.region = QStringLiteral("coracao");
    s.description = QCoreApplication::translate(
        "qd::app::screen",
        "Angio-TC das coronárias: árvore 3D, vaso esticado, coração 3D e cálcio. A tela só existe depois da "
        "análise dos vasos: sem \"calcular ao abrir\", fica o link na barra");
    s.menuGroup = QT_TRANSLATE_NOOP("qd::app::MainWindow", "Coração e vasos");
    s.menuText =
        QT_TRANSLATE_NOOP("qd::app::MainWindow", "Coronárias: árvore 3D, vaso esticado, coração 3D e cálcio");
    s.objectName = QStringLiteral("estacao-coronarias");
    s.searchPhrases = QStringList{QStringLiteral("coronaria"), QStringLiteral("coronarias"),
                                  QStringLiteral("coronariografia"), QStringLiteral("cardz")};
    s.screenExam = "Angio-TC de coronárias";
    s.screenModality = "CT";
    s.screenWords = "CORONAR";
    s.seriesTerms = "CORON|CARD|@arterial";
    s.screenAfterComputation = true;
    s.computesOnOpen = true;
    s.available = false;
    s.open = [](StationHost& host, bool) { host.sayNotAvailable(); };
    registerStation(std::move(s));
}

} // namespace qd::measure
