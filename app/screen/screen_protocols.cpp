// Screen-protocol rows in the settings, and the stations of the catalogue a
// row may open.
#include "app/screen/screen_protocols.h"

#include "app/stations/built_in_stations.h"
#include "measure/engine/station_catalog.h"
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

ScreenStation screenStationOf(const qd::measure::Station& from)
{
    ScreenStation s;
    s.id = from.key;
    s.displayName = from.title;
    s.description = from.description;
    s.seriesTerms = from.seriesTerms;
    s.screenAfterComputation = from.screenAfterComputation;
    s.computesOnOpen = from.computesOnOpen;
    qd::dicom::HangingProtocol& row = s.factoryRow;
    row.name = from.screenExam;
    row.modality = from.screenModality;
    row.studyWords = from.screenWords;
    row.rows = 1;
    row.cols = 1;
    row.frameTerms = {std::string()};
    row.opensIn = from.key.toStdString();
    row.enabled = false;
    row.computeOnOpen = false;
    if (row.name.empty())
        row.name = from.title.toStdString();
    return s;
}

} // namespace

const std::vector<ScreenStation>& screenStations()
{
    // Rebuilt when a station registered since: the catalogue is the source.
    useBuiltInStations();
    static std::vector<ScreenStation> list;
    static std::uint64_t builtFrom = ~std::uint64_t(0);
    if (builtFrom != qd::measure::stationsGeneration()) {
        list.clear();
        for (const auto& station : qd::measure::stations())
            if (!station.screenExam.empty())
                list.push_back(screenStationOf(station));
        builtFrom = qd::measure::stationsGeneration();
    }
    return list;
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
