// Screen-protocol rows in the settings and the station catalogue.
#include "app/screen/screen_protocols.h"

#include "dicom/protocols/series_names.h"

#include <QCoreApplication>
#include <QSettings>

#include <algorithm>

namespace qd::app {
namespace {

// lupdate reads the context of Tr::tr from the macro; a free function named
// tr would be filed under the enclosing namespace and never found.
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(qd::app::screen)
};

ScreenStation station(const char* id, const QString& name, const QString& description, const char* terms,
                      bool after, bool computes, const char* exam, const char* modality, const char* words)
{
    ScreenStation s;
    s.id = QString::fromLatin1(id);
    s.displayName = name;
    s.description = description;
    s.seriesTerms = terms;
    s.screenAfterComputation = after;
    s.computesOnOpen = computes;
    qd::dicom::HangingProtocol& row = s.factoryRow;
    row.name = exam;
    row.modality = modality;
    row.studyWords = words;
    row.rows = 1;
    row.cols = 1;
    row.frameTerms = {std::string()};
    row.opensIn = id;
    row.enabled = false;
    row.computeOnOpen = false;
    if (row.name.empty())
        row.name = name.toStdString();
    return s;
}

} // namespace

const std::vector<ScreenStation>& screenStations()
{
    static const std::vector<ScreenStation> stations = {
        station(
            "vascular", Tr::tr("Análise vascular"),
            Tr::tr("Angio-TC: MIP e 3D sem osso, vaso esticado e corte. A tela só existe depois de tirar o "
                   "osso e "
                   "achar os vasos: sem \"calcular ao abrir\", fica o link na barra"),
            "@arterial|ANGIO|AORT", true, true, "Angio-TC de aorta", "CT", "AORT"),
        station(
            "coronarias", Tr::tr("CardZ"),
            Tr::tr("Angio-TC das coronárias: árvore 3D, vaso esticado, coração 3D e cálcio. A tela só existe "
                   "depois "
                   "da análise dos vasos: sem \"calcular ao abrir\", fica o link na barra"),
            "CORON|CARD|@arterial", true, true, "Angio-TC de coronárias", "CT", "CORONAR"),
        station(
            "pirads", Tr::tr("PI-RADS"),
            Tr::tr("RM de próstata: T2, DWI, ADC e DCE lado a lado e o mapa PI-RADS num quadro. Não calcula "
                   "nada"),
            "T2 AX|T2 TRA|AX T2|TRA T2", false, false, "RM de próstata", "MR", "PROSTAT"),
        station(
            "colonografia", Tr::tr("Colonografia"),
            Tr::tr("Colonografia por TC: supino e prono, endoscopia e cólon 3D. A tela só existe depois de "
                   "separar "
                   "o cólon: sem \"calcular ao abrir\", fica o link na barra"),
            "SUPIN|PRON|COLON|DECUB", true, true, "Colonografia por TC", "CT", "COLONO|COLON VIRTUAL"),
        station("pulmao", Tr::tr("LungZ"),
                Tr::tr("TC de tórax: axial com MIP fino, coronal, 3D e vias aéreas. Abre sem calcular; com "
                       "\"calcular "
                       "ao abrir\", já procura os nódulos (sugestão — conferir)"),
                "", false, true, "TC de tórax", "CT", "TORAX|THORAX|CHEST|PULM"),
    };
    return stations;
}

const ScreenStation* findScreenStation(const QString& id)
{
    for (const auto& s : screenStations())
        if (s.id == id)
            return &s;
    return nullptr;
}

void appendStationRows(std::vector<qd::dicom::HangingProtocol>& rows)
{
    std::vector<qd::dicom::HangingProtocol> missing;
    for (const auto& s : screenStations()) {
        const std::string id = s.id.toStdString();
        if (std::none_of(rows.begin(), rows.end(), [&id](const auto& r) { return r.opensIn == id; }))
            missing.push_back(s.factoryRow);
    }
    rows.insert(rows.end(), missing.begin(), missing.end());
}

bool anyProtocolEnabled(const std::vector<qd::dicom::HangingProtocol>& rows)
{
    return std::any_of(rows.begin(), rows.end(), [](const auto& r) { return r.enabled; });
}

std::int32_t pickStationSeries(const std::string& terms, const std::vector<qd::dicom::SeriesInfo>& series)
{
    if (terms.empty() || series.empty())
        return -1;
    const std::string& study = series.front().studyUid;
    std::int32_t best = -1;
    std::int32_t bestImages = 0;
    for (std::size_t i = 0; i < series.size(); ++i) {
        const auto& s = series[i];
        if (s.studyUid != study || s.images.empty() ||
            qd::dicom::foldForMatching(s.imageType).find("LOCALIZER") != std::string::npos ||
            !qd::dicom::termMatches(s.description, terms))
            continue;
        const std::int32_t images = qd::dicom::imageCount(s);
        if (best < 0 || images > bestImages) {
            best = static_cast<std::int32_t>(i);
            bestImages = images;
        }
    }
    return best;
}

std::vector<qd::dicom::HangingProtocol> loadScreenProtocols()
{
    const QByteArray stored = QSettings().value(QLatin1String(qd::dicom::kScreenProtocolsKey)).toByteArray();
    std::vector<qd::dicom::HangingProtocol> rows =
        qd::dicom::readHangingProtocolText(stored.toStdString()).protocols;
    // A station or "nada" row is one frame with one empty term, whatever the
    // stored text left of its grid.
    for (auto& row : rows)
        if (!row.opensIn.empty()) {
            row.rows = 1;
            row.cols = 1;
            row.frameTerms = {std::string()};
            row.screens.clear();
        }
    appendStationRows(rows);
    return rows;
}

void saveScreenProtocols(const std::vector<qd::dicom::HangingProtocol>& rows)
{
    QSettings settings;
    const QByteArray stored = settings.value(QLatin1String(qd::dicom::kScreenProtocolsKey)).toByteArray();
    qd::dicom::HangingProtocolText text;
    // A line a newer version wrote survives this save.
    text.unreadLines = qd::dicom::readHangingProtocolText(stored.toStdString()).unreadLines;
    text.protocols = rows;
    for (auto& row : text.protocols)
        if (row.name.empty())
            row.name = Tr::tr("Tipo de exame").toStdString();
    settings.setValue(QLatin1String(qd::dicom::kScreenProtocolsKey),
                      QByteArray::fromStdString(qd::dicom::writeHangingProtocolText(text)));
}

QString screenProtocolLink()
{
    return QStringLiteral("<a href=\"protocolo-tela\">%1</a>").arg(Tr::tr("Preferências › Protocolos"));
}

} // namespace qd::app
