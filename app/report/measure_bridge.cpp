// Image measurements into the report: listing, going back, cards, "+".
#include "app/report/measure_bridge.h"

#include "app/mainwindow/status_label.h"
#include "app/report/bridge_host.h"
#include "app/report/report_room.h"
#include "dicom/geometry/volume_geometry.h"
#include "dicom/header/read_tags.h"
#include "measure/engine/region_stats.h"
#include "report/editor/measure_cards_panel.h"
#include "report/editor/report_dialog.h"
#include "report/store/card_store.h"
#include "report/store/report_files.h"
#include "report/text/card_grouping.h"
#include "report/text/card_vocabulary.h"
#include "report/text/mentions.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QAction>
#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QHash>
#include <QSettings>

#include <array>
#include <cmath>
#include <map>

namespace qd::app {

namespace medidas = qd::report::medidas;
namespace mlaudo = qd::report::medidalaudo;
using qd::measure::Measurement;
using qd::view::SliceView;

namespace {

constexpr int kLateralityCacheLimit = 20000;
constexpr int kAllFilesLimit = 400;
constexpr double kSideFieldMm = 220.0;
constexpr double kSideOffsetMm = 15.0;
constexpr std::int64_t kRegionPixelCap = 1000000;

// Activation of a report window shows its pending cards again.
class CardsReveal : public QObject
{
public:
    CardsReveal(QObject* parent, std::function<void()> callback)
        : QObject(parent), callback_(std::move(callback))
    {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate && callback_)
            callback_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> callback_;
};

// Runs the caller on the physician's own grid when the assistant's is shown.
class UserGrid
{
public:
    explicit UserGrid(BridgeHost* window) : window_(window), swapped_(window->workspaceShown())
    {
        if (swapped_)
            window_->swapWorkspaceGrid();
    }
    ~UserGrid()
    {
        if (swapped_)
            window_->swapWorkspaceGrid();
    }
    UserGrid(const UserGrid&) = delete;
    UserGrid& operator=(const UserGrid&) = delete;

private:
    BridgeHost* window_;
    bool swapped_;
};

bool carriedFromPrior(const std::string& label)
{
    if (label.size() < 8)
        return false;
    std::string head = label.substr(0, 8);
    for (char& c : head)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return head == "anterior";
}

// Volume coordinates of a plane point of a measurement drawn on `axis`.
std::array<double, 3> volumePoint(const SliceView& view, int axis, int slice, const qd::measure::Point2& p)
{
    double spacing[3] = {1.0, 1.0, 1.0}, origin[3] = {0.0, 0.0, 0.0};
    if (vtkImageData* image = view.volume().image) {
        image->GetSpacing(spacing);
        image->GetOrigin(origin);
    }
    const double depth = std::max(0, slice) * spacing[axis] + origin[axis];
    switch (axis) {
    case 0:
        return {depth, p[0], p[1]};
    case 1:
        return {p[0], depth, p[1]};
    default:
        return {p[0], p[1], depth};
    }
}

std::array<double, 3> transformPoint(const qd::dicom::Matrix4& m, const std::array<double, 3>& p)
{
    std::array<double, 3> r{};
    for (int row = 0; row < 3; ++row)
        r[row] = m[4 * row] * p[0] + m[4 * row + 1] * p[1] + m[4 * row + 2] * p[2] + m[4 * row + 3];
    return r;
}

// The measured values of a measurement as the report lists them; empty when
// its kind gives none or it lacks points. `worst` receives the worst length
// calibration met (0 mm, 1 approximate, 2 pixels).
std::vector<double> measuredValues(const SliceView& view, const Measurement& m, int* worst)
{
    *worst = qd::measure::kMillimetres;
    const auto segment = [&](std::size_t a, std::size_t b) {
        const qd::measure::CalibratedValue v = view.measurementSegment(m, a, b);
        *worst = std::max(*worst, v.unit);
        return v.value;
    };
    const std::size_t n = m.points.size();
    switch (m.type) {
    case qd::measure::kDistance:
        return n >= 2 ? std::vector<double>{segment(0, 1)} : std::vector<double>{};
    case qd::measure::kCircle:
        return n >= 2 ? std::vector<double>{2.0 * segment(0, 1)} : std::vector<double>{};
    case qd::measure::kLengthWidth:
        return n >= 4 ? std::vector<double>{segment(0, 1), segment(2, 3)} : std::vector<double>{};
    case qd::measure::kOpenPolyline: {
        if (n < 2)
            return {};
        const qd::measure::CalibratedValue v = view.measurementLengths(m);
        *worst = std::max(*worst, v.unit);
        return {v.value};
    }
    case qd::measure::kRectangle:
    case qd::measure::kEllipse:
    case qd::measure::kEllipseAngle: {
        if (n < 2)
            return {};
        const double w = std::fabs(m.points[1][0] - m.points[0][0]);
        const double h = std::fabs(m.points[1][1] - m.points[0][1]);
        const double span = std::hypot(w, h);
        double factor = 1.0;
        if (span > 0.0) {
            factor = segment(0, 1) / span;
        }
        std::vector<double> v{w * factor, h * factor};
        std::sort(v.begin(), v.end(), std::greater<>());
        return v;
    }
    default:
        return {};
    }
}

const char* kindWord(int type)
{
    switch (type) {
    case qd::measure::kDistance:
        return "régua";
    case qd::measure::kRectangle:
        return "ROI retângulo";
    case qd::measure::kEllipse:
    case qd::measure::kEllipseAngle:
        return "ROI elipse";
    case qd::measure::kCircle:
        return "círculo";
    case qd::measure::kLengthWidth:
        return "bidirecional";
    default:
        return "comprimento livre";
    }
}

int seriesNumberOf(const BridgeHost& window, const std::string& seriesUid)
{
    int number = 0;
    for (const qd::dicom::SeriesInfo& s : window.seriesList())
        if (s.seriesUid == seriesUid)
            number = s.seriesNumber;
    return number;
}

// The side of a point from its place in the body: left of the field's centre
// by at least 15 mm on a field at least 220 mm wide.
int sideFromPosition(const SliceView& view, const std::array<double, 3>& centre)
{
    const qd::dicom::Volume& volume = view.volume();
    vtkImageData* image = volume.image;
    if (!volume.hasGeometry || !image)
        return 0;
    const qd::dicom::Matrix4 m = qd::dicom::volumeToPatient(volume);
    double spacing[3], origin[3];
    int dims[3];
    image->GetSpacing(spacing);
    image->GetOrigin(origin);
    image->GetDimensions(dims);
    std::array<double, 3> middle{};
    double extent = 0.0;
    for (int k = 0; k < 3; ++k) {
        middle[k] = origin[k] + 0.5 * (dims[k] - 1) * spacing[k];
        extent += std::fabs(m[k] * (dims[k] - 1) * spacing[k]);
    }
    const double x = transformPoint(m, centre)[0], x0 = transformPoint(m, middle)[0];
    if (extent < kSideFieldMm || std::fabs(x - x0) < kSideOffsetMm)
        return 0;
    return x > x0 ? 2 : 1;
}

int sideFromFiles(const SliceView& view, const Measurement& m)
{
    const std::vector<std::string>& files = view.volume().slicePaths;
    const auto letter = [](char c) { return c == 'R' ? 1 : c == 'L' ? 2 : 0; };
    if (m.axis == 2 && m.slice >= 0 && m.slice < static_cast<int>(files.size()))
        return letter(dicomImageLaterality(QString::fromStdString(files[static_cast<std::size_t>(m.slice)])));
    if (files.empty() || files.size() > kAllFilesLimit)
        return 0;
    char common = 0;
    for (const std::string& f : files) {
        const char c = dicomImageLaterality(QString::fromStdString(f));
        if (c == 0 || (common != 0 && c != common))
            return 0;
        common = c;
    }
    return letter(common);
}

std::array<double, 3> measurementCentre(const SliceView& view, const Measurement& m)
{
    const std::size_t used =
        m.type == qd::measure::kLengthWidth ? std::min<std::size_t>(2, m.points.size()) : m.points.size();
    qd::measure::Point2 mean{0.0, 0.0};
    for (std::size_t i = 0; i < used; ++i) {
        mean[0] += m.points[i][0] / static_cast<double>(used);
        mean[1] += m.points[i][1] / static_cast<double>(used);
    }
    return volumePoint(view, m.axis, m.slice, mean);
}

std::int32_t planeCode(const qd::dicom::Volume& volume, int axis)
{
    if (axis == 2)
        return -1;
    const QString name = QString::fromStdString(qd::dicom::planeName(volume, axis)).left(3).toLower();
    return name == QLatin1String("sag")   ? 0
           : name == QLatin1String("cor") ? 1
           : name == QLatin1String("axi") ? 2
                                          : -1;
}

// The pane's contrast state: true only for a CT whose tags and texts say
// no contrast.
bool paneWithoutContrast(const SliceView& view, const qd::dicom::SeriesInfo* series)
{
    if (!series || view.volume().modality != "CT" || series->modality != "CT" || series->images.empty())
        return false;
    const std::map<std::string, std::string> tags = qd::dicom::readTags(
        series->images.front().path,
        {"ContrastBolusAgent", "ContrastBolusVolume", "ContrastBolusRoute", "ContrastBolusStartTime",
         "ContrastBolusTotalDose", "SeriesDescription", "ProtocolName", "ImageType"});
    const auto value = [&](const char* key) {
        const auto it = tags.find(key);
        return it == tags.end() ? std::string() : it->second;
    };
    std::string agent;
    for (char c : value("ContrastBolusAgent"))
        if (c != ' ' && c != '\\')
            agent += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    const bool agentAbsent = agent.empty() || agent == "NO" || agent == "NONE" || agent == "NENHUM";
    const int tagClass = mlaudo::contrastStatus(tags);
    int textClass = 0;
    if (!value("SeriesDescription").empty()) {
        textClass =
            mlaudo::contrastStatus({{"SeriesDescription", value("SeriesDescription") + " sem contraste"}});
        if (textClass == 0 && !value("ProtocolName").empty())
            textClass = mlaudo::contrastStatus({{"ProtocolName", value("ProtocolName") + " sem contraste"}});
    }
    return mlaudo::withoutContrast(agentAbsent, tagClass == 0 || tagClass == 1 ? tagClass : 2, textClass != 0,
                                   2);
}

// One usable measurement of the card builder with what the card reads of it.
struct CardSource
{
    mlaudo::Candidato geometry;
    std::int32_t imagem = 0;
    std::int32_t serie = 0;
    std::int32_t plano = -1;
    std::string modalidade;
    bool semContraste = false;
    mlaudo::Densidade densidade;
    std::optional<std::array<double, 3>> centroPaciente;
    std::string chaveDoLocal;
    std::string nota;
};

std::array<double, 3> midpoint(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    return {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
}

std::vector<double> samplesAlong(vtkImageData* image, const std::array<std::array<double, 3>, 2>& s)
{
    std::vector<double> samples;
    if (!image)
        return samples;
    for (int i = 0; i < 15; ++i) {
        const double t = 0.25 + i * 0.5 / 14.0;
        const double p[3] = {s[0][0] + t * (s[1][0] - s[0][0]), s[0][1] + t * (s[1][1] - s[0][1]),
                             s[0][2] + t * (s[1][2] - s[0][2])};
        double v = 0.0;
        if (qd::measure::sampleTrilinear(image, p, &v))
            samples.push_back(v);
    }
    return samples;
}

} // namespace

MeasureBridge::MeasureBridge(BridgeHost* host) : QObject(host), window_(host)
{
    setObjectName(QStringLiteral("pontesMedidas"));
}

MeasureBridge* MeasureBridge::of(MainWindow* window)
{
    return of(BridgeHost::of(window));
}

MeasureBridge* MeasureBridge::of(BridgeHost* host)
{
    if (!host)
        return nullptr;
    if (auto* bridge =
            host->findChild<MeasureBridge*>(QStringLiteral("pontesMedidas"), Qt::FindDirectChildrenOnly))
        return bridge;
    return new MeasureBridge(host);
}

void MeasureBridge::showStatus(const QString& text)
{
    if (StatusLabel* label = window_->statusLabel())
        label->showText(text);
}

std::vector<medidas::MedidaImagem> MeasureBridge::imageMeasures(const std::string& studyUid)
{
    std::vector<medidas::MedidaImagem> list;
    UserGrid grid(window_);
    qd::view::ViewerGrid* panes = window_->viewerGrid();
    for (int i = 0; panes && i < panes->paneCount(); ++i) {
        SliceView* view = panes->pane(i);
        if (!view || !view->hasVolume() || view->volume().studyUid != studyUid)
            continue;
        const qd::dicom::Volume& volume = view->volume();
        const auto& measurements = view->measurements();
        for (std::size_t j = 0; j < measurements.size(); ++j) {
            const Measurement& m = measurements[j];
            int worst = 0;
            std::vector<double> values = measuredValues(*view, m, &worst);
            if (values.empty() || worst == qd::measure::kPixels || !(values.front() > 0.0) ||
                carriedFromPrior(m.label))
                continue;
            medidas::MedidaImagem r;
            r.id =
                "v" + std::to_string(i) + "|" + volume.seriesUid + "|" + m.ownerTag + "|" + std::to_string(j);
            r.tipo = kindWord(m.type);
            r.valoresMm = std::move(values);
            r.rotulo = m.label;
            r.local = qd::dicom::planeName(volume, m.axis) + ", imagem " + std::to_string(m.slice + 1);
            r.exigeCitacao = m.type == qd::measure::kDistance || m.type == qd::measure::kCircle ||
                             m.type == qd::measure::kLengthWidth || m.type == qd::measure::kOpenPolyline;
            r.aproximada = worst == qd::measure::kApproximateMillimetres;
            r.imagem = m.slice + 1;
            r.serie = seriesNumberOf(*window_, volume.seriesUid);
            const medidas::OrgaoLado context = medidas::textOrganSide(m.label);
            if (context.lado == 1 || context.lado == 2) {
                r.lado = context.lado;
                r.origemLado = 1;
            }
            r.orgao = context.orgao;
            r.orgaoRotulo = context.orgaoRotulo;
            if (r.lado == 0 && !view->isOblique()) {
                r.lado = sideFromPosition(*view, measurementCentre(*view, m));
                if (r.lado != 0) {
                    r.ladoInferido = true;
                    r.origemLado = 3;
                }
            }
            if (r.lado == 0) {
                r.lado = sideFromFiles(*view, m);
                if (r.lado != 0)
                    r.origemLado = 4;
            }
            list.push_back(std::move(r));
        }
    }
    return list;
}

void MeasureBridge::goToImageMeasure(const std::string& key)
{
    const QStringList parts = QString::fromStdString(key).split(QLatin1Char('|'), Qt::KeepEmptyParts);
    if (parts.size() != 4 || !parts[0].startsWith(QLatin1Char('v')))
        return;
    const int pane = parts[0].mid(1).toInt();
    const std::string seriesUid = parts[1].toStdString();
    const std::string id = parts[2].toStdString();
    const int position = parts[3].toInt();
    QString message;
    {
        UserGrid grid(window_);
        qd::view::ViewerGrid* panes = window_->viewerGrid();
        SliceView* view = panes && pane >= 0 && pane < panes->paneCount() ? panes->pane(pane) : nullptr;
        int found = -1;
        if (view && view->hasVolume() && view->volume().seriesUid == seriesUid) {
            const auto& list = view->measurements();
            for (std::size_t j = 0; j < list.size() && found < 0; ++j)
                if (!id.empty() && list[j].ownerTag == id)
                    found = static_cast<int>(j);
            if (id.empty() && position >= 0 && position < static_cast<int>(list.size()))
                found = position;
        }
        if (found >= 0) {
            panes->setActivePane(pane);
            const Measurement m = view->measurements()[static_cast<std::size_t>(found)];
            view->goToMeasurement(found);
            if (m.axis != view->axis())
                message = tr("A medida foi feita em %1, imagem %2.")
                              .arg(QString::fromStdString(qd::dicom::planeName(view->volume(), m.axis)))
                              .arg(m.slice + 1);
        } else {
            message = tr("Essa medida não está mais na tela (o quadro mudou de série ou ela foi apagada).");
        }
    }
    if (!message.isEmpty())
        showStatus(message);
    window_->windowWidget()->raise();
    window_->windowWidget()->activateWindow();
}

void MeasureBridge::hookReportMeasures(ReportDialog* dialog, const std::string& studyUid)
{
    if (!dialog || window_->isReportWorkerWindow())
        return;
    QPointer<BridgeHost> window(window_);
    dialog->setMeasureHooks(
        [window, studyUid] {
            return window ? MeasureBridge::of(window)->imageMeasures(studyUid)
                          : std::vector<medidas::MedidaImagem>{};
        },
        [window](const std::string& key) {
            if (window)
                MeasureBridge::of(window)->goToImageMeasure(key);
        });
}

std::vector<mlaudo::Cartao> MeasureBridge::buildMeasureCards(const std::string& studyUid,
                                                             const std::string& id,
                                                             const std::set<std::string>& known)
{
    std::vector<CardSource> sources;
    {
        UserGrid grid(window_);
        qd::view::ViewerGrid* panes = window_->viewerGrid();
        const auto& seriesList = window_->seriesList();
        for (int i = 0; panes && i < panes->paneCount(); ++i) {
            SliceView* view = panes->pane(i);
            if (!view || !view->hasVolume() || view->volume().studyUid != studyUid || view->isOblique())
                continue;
            const int k = window_->paneSeries(i);
            const qd::dicom::SeriesInfo* series = k >= 0 && k < static_cast<int>(seriesList.size())
                                                      ? &seriesList[static_cast<std::size_t>(k)]
                                                      : nullptr;
            const bool semContraste = paneWithoutContrast(*view, series);
            const qd::dicom::Volume& volume = view->volume();
            const bool ct = volume.modality == "CT";
            for (const Measurement& m : view->measurements()) {
                if (m.ownerTag.empty() || m.points.size() < 2 || carriedFromPrior(m.label))
                    continue;
                int forma = -1;
                switch (m.type) {
                case qd::measure::kDistance:
                    forma = 0;
                    break;
                case qd::measure::kLengthWidth:
                    forma = 1;
                    break;
                case qd::measure::kCircle:
                    forma = 2;
                    break;
                case qd::measure::kRectangle:
                case qd::measure::kEllipse:
                case qd::measure::kEllipseAngle:
                    forma = 3;
                    break;
                case qd::measure::kOpenPolyline:
                    forma = 4;
                    break;
                default:
                    break;
                }
                int worst = 0;
                std::vector<double> values =
                    forma < 0 ? std::vector<double>{} : measuredValues(*view, m, &worst);
                if (values.empty() || worst != qd::measure::kMillimetres || !(values.front() > 0.0))
                    continue;
                CardSource c;
                c.geometry.id = m.ownerTag;
                c.geometry.serieUid = volume.seriesUid;
                c.geometry.forma = forma;
                c.geometry.eixo = m.axis;
                c.geometry.corte = m.slice;
                c.geometry.valores = values;
                const auto at = [&](std::size_t n) {
                    return volumePoint(*view, m.axis, m.slice, m.points[n]);
                };
                std::array<double, 3> kept{};
                if (forma == 0) {
                    c.geometry.segmentos = {{at(0), at(1)}};
                    kept = midpoint(at(0), at(1));
                } else if (forma == 1) {
                    c.geometry.segmentos = {{at(0), at(1)}, {at(2), at(3)}};
                    kept = midpoint(at(0), at(1));
                } else if (forma == 2) {
                    const std::array<double, 3> centre = at(0), border = at(1);
                    kept = centre;
                    c.geometry.segmentos = {
                        {std::array<double, 3>{2 * centre[0] - border[0], 2 * centre[1] - border[1],
                                               2 * centre[2] - border[2]},
                         border}};
                } else if (forma == 3) {
                    kept = midpoint(at(0), at(1));
                } else {
                    kept = at(0);
                }
                c.geometry.centro = kept;
                c.imagem = m.slice + 1;
                c.serie = series ? series->seriesNumber : 0;
                c.plano = planeCode(volume, m.axis);
                c.modalidade = volume.modality;
                c.semContraste = semContraste;
                if (ct && forma == 3) {
                    const qd::measure::RoiStats stats = view->measurementRoiStats(m);
                    c.densidade.n = std::min(stats.count, kRegionPixelCap);
                    c.densidade.media = stats.mean;
                    c.densidade.desvio = stats.deviation;
                    c.densidade.minimo = stats.minimum;
                } else if (ct && forma <= 2) {
                    std::vector<double> samples;
                    for (const auto& s : c.geometry.segmentos) {
                        const std::vector<double> along = samplesAlong(volume.image, s);
                        samples.insert(samples.end(), along.begin(), along.end());
                    }
                    c.densidade = mlaudo::densitySummary(samples);
                }
                // Rulers and two-axis measurements group by their measured segments only.
                if (forma == 2)
                    c.geometry.segmentos.clear();
                if (volume.hasGeometry) {
                    const std::array<double, 3> p =
                        transformPoint(qd::dicom::sliceToPatient(volume, m.axis, std::max(0, m.slice)), kept);
                    if (std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]))
                        c.centroPaciente = p;
                }
                const medidas::OrgaoLado context = medidas::textOrganSide(m.label);
                c.chaveDoLocal = mlaudo::organKeyForWord(context.orgao, context.lado);
                const bool shoulderLabel = m.label == "HSI" || m.label == "d" || m.label == "D";
                if (!m.label.empty() && !shoulderLabel && c.chaveDoLocal.empty())
                    c.nota = m.label;
                sources.push_back(std::move(c));
            }
        }
    }
    const mlaudo::Lingua lingua = mlaudo::reportLanguage();
    std::vector<mlaudo::Candidato> geometry;
    for (const CardSource& s : sources)
        geometry.push_back(s.geometry);
    std::set<std::string> used = known;
    std::vector<mlaudo::Cartao> cards;
    for (std::size_t start = 0; start < sources.size(); ++start) {
        const CardSource& first = sources[start];
        if (used.count(first.geometry.id) > 0 || (!id.empty() && first.geometry.id != id))
            continue;
        const std::vector<std::size_t> group = mlaudo::groupSameLesion(geometry, start, used);
        mlaudo::Cartao card;
        card.id = first.geometry.id;
        for (std::size_t g : group) {
            card.uids.push_back(sources[g].geometry.id);
            used.insert(sources[g].geometry.id);
        }
        card.serieUid = first.geometry.serieUid;
        card.serie = first.serie;
        card.imagem = first.imagem;
        card.plano = first.plano;
        card.medidoMm = mlaudo::groupValues(geometry, group);
        card.chaveDoLocal = first.chaveDoLocal;
        for (std::size_t g : group)
            if (card.chaveDoLocal.empty())
                card.chaveDoLocal = sources[g].chaveDoLocal;
        card.local = mlaudo::organName(card.chaveDoLocal, lingua);
        card.localSugerido = !card.local.empty();
        std::vector<std::string> notes;
        for (std::size_t g : group)
            if (!sources[g].nota.empty() &&
                std::find(notes.begin(), notes.end(), sources[g].nota) == notes.end())
                notes.push_back(sources[g].nota);
        for (std::size_t n = 0; n < notes.size(); ++n)
            card.observacao += (n > 0 ? ", " : "") + notes[n];
        std::string type =
            mlaudo::suggestType(first.modalidade, first.semContraste, first.densidade, card.chaveDoLocal);
        if (type.empty())
            type = mlaudo::rememberedType(card.chaveDoLocal);
        card.tipo = mlaudo::lesionTypeWord(type, lingua);
        card.tipoSugerido = !card.tipo.empty();
        card.marcado = !id.empty();
        for (std::size_t g : group)
            card.daIa = card.daIa || assistantMeasures_.count(sources[g].geometry.id) > 0;
        if (group.size() == 1) {
            card.forma = first.geometry.forma;
            card.centro = first.centroPaciente;
        }
        cards.push_back(std::move(card));
    }
    return cards;
}

void MeasureBridge::hookMeasureCards(ReportDialog* dialog, const std::string& studyUid)
{
    if (!dialog || window_->isReportWorkerWindow() || dialog->measureCards())
        return;
    const QString key = QString::fromStdString(studyUid);
    const QString file = mlaudo::storePath(pathText(reportHtmlPath(ReportRoom::reportsFolder(), key)));
    auto* panel = new MeasureCardsPanel(file, dialog);
    QPointer<BridgeHost> window(window_);
    panel->pullCards = [window, studyUid](const std::set<std::string>& known) {
        return window ? MeasureBridge::of(window)->buildMeasureCards(studyUid, std::string(), known)
                      : std::vector<mlaudo::Cartao>{};
    };
    panel->updateHeader();
    QPointer<MeasureCardsPanel> guardedPanel(panel);
    dialog->setMeasureCards(panel, [window, guardedPanel] {
        if (!guardedPanel)
            return;
        const int n = guardedPanel->pullAll();
        guardedPanel->revealIfAny();
        if (window && n == 0 && guardedPanel->cards().empty())
            MeasureBridge::of(window)->showStatus(tr("Nenhuma medida com valor em mm neste exame."));
    });
    dialog->installEventFilter(new CardsReveal(dialog, [window, guardedPanel, studyUid] {
        if (window && guardedPanel && !window->seriesList().empty() &&
            window->seriesList().front().studyUid == studyUid)
            guardedPanel->revealIfPending();
    }));
}

void MeasureBridge::setupMeasureToReport(QAction* action)
{
    if (action) {
        action->setObjectName(QStringLiteral("medida-para-laudo"));
        const QString tip =
            tr("Abre o laudo com a última medida como frase para conferir e inserir em \"Achados:\"");
        action->setToolTip(tip);
        action->setStatusTip(tip);
        action->setProperty("qdBuscaPrincipal", QStringList{tr("medida para o laudo"), tr("enviar medida"),
                                                            tr("medida no laudo"), tr("frase da medida")});
        window_->windowWidget()->addAction(action);
        connect(action, &QAction::triggered, this, &MeasureBridge::sendLastMeasureToReport);
    }
    qd::view::setReportPlusEnabled(QSettings().value(QStringLiteral("medidas/maisLaudo"), false).toBool());
    qd::view::ViewerGrid* grid = window_->viewerGrid();
    for (int i = 0; grid && i < qd::view::ViewerGrid::kPaneCount; ++i) {
        SliceView* view = grid->pane(i);
        if (!view)
            continue;
        QPointer<SliceView> guarded(view);
        connect(view, &SliceView::measurementFinished, this, [this, guarded](int index) {
            if (!guarded || index < 0 || index >= static_cast<int>(guarded->measurements().size()))
                return;
            lastView_ = guarded;
            lastMeasure_ = guarded->measurements()[static_cast<std::size_t>(index)].ownerTag;
            guarded->showReportPlus(index);
        });
        connect(view, &SliceView::reportPlusClicked, this,
                [this, guarded](int index) { sendMeasureToReport(guarded, index); });
    }
}

void MeasureBridge::sendMeasureToReport(SliceView* view, int index)
{
    if (window_->workspaceShown() || !view || !view->hasVolume() || index < 0 ||
        index >= static_cast<int>(view->measurements().size()))
        return;
    qd::view::ViewerGrid* grid = window_->viewerGrid();
    int pane = -1;
    for (int i = 0; grid && i < grid->paneCount(); ++i)
        if (grid->pane(i) == view)
            pane = i;
    const auto& seriesList = window_->seriesList();
    const int k = window_->paneSeries(pane);
    if (k < 0 || k >= static_cast<int>(seriesList.size()))
        return;
    const std::string id = view->measurements()[static_cast<std::size_t>(index)].ownerTag;
    const std::string studyKey = view->volume().studyUid;
    grid->setActivePane(pane);
    ReportRoom::of(window_->window())
        ->openForStudy(QString::fromStdString(seriesList[static_cast<std::size_t>(k)].studyUid));
    ReportDialog* dialog = ReportRoom::openDialogFor(QString::fromStdString(studyKey));
    MeasureCardsPanel* panel = dialog ? dialog->measureCards() : nullptr;
    if (!panel)
        return;
    std::set<std::string> skip = mlaudo::cardUids(panel->cards());
    skip.erase(id);
    std::vector<mlaudo::Cartao> cards = buildMeasureCards(studyKey, id, skip);
    if (cards.empty()) {
        showStatus(
            tr("Esta medida não tem valor em mm para o laudo (ângulo, seta, texto ou sem calibração)."));
        return;
    }
    panel->addCards(std::move(cards));
}

void MeasureBridge::sendLastMeasureToReport()
{
    if (lastView_) {
        const auto& list = lastView_->measurements();
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!lastMeasure_.empty() && list[i].ownerTag == lastMeasure_) {
                sendMeasureToReport(lastView_, static_cast<int>(i));
                return;
            }
    }
    SliceView* active = window_->activeView();
    if (active && active->activeMeasurement() >= 0) {
        sendMeasureToReport(active, active->activeMeasurement());
        return;
    }
    showStatus(tr("Faça uma medida para enviar ao laudo."));
}

void MeasureBridge::flushMeasureCards()
{
    assistantMeasures_.clear();
    // Only a window that opened report windows has a report room; none is
    // made here, so clearing the panes never installs the report services.
    auto* room = window_->windowWidget()->findChild<ReportRoom*>(QStringLiteral("reportRoom"),
                                                                 Qt::FindDirectChildrenOnly);
    if (!room)
        return;
    for (ReportDialog* dialog : room->openDialogs())
        if (MeasureCardsPanel* panel = dialog->measureCards()) {
            panel->flush();
            panel->hide();
        }
}

char dicomImageLaterality(const QString& path)
{
    struct Entry
    {
        qint64 size = 0;
        qint64 modified = 0;
        char side = 0;
    };
    static QHash<QString, Entry> cache;
    if (cache.size() > kLateralityCacheLimit)
        cache.clear();
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return 0;
    const qint64 size = info.size();
    const QDateTime modified = info.lastModified();
    if (!modified.isValid())
        return 0;
    const qint64 stamp = modified.toMSecsSinceEpoch();
    const auto it = cache.constFind(path);
    if (it != cache.constEnd() && it->size == size && it->modified == stamp)
        return it->side;
    char side = 0;
    try {
        const std::map<std::string, std::string> tags =
            qd::dicom::readTags(QFile::encodeName(path).toStdString(), {"ImageLaterality", "Laterality"});
        const auto value = [&](const char* key) {
            const auto found = tags.find(key);
            return found == tags.end() ? std::string() : found->second;
        };
        std::string chosen = value("ImageLaterality");
        if (chosen.find_first_not_of(" \t\r\n") == std::string::npos)
            chosen = value("Laterality");
        std::string letters;
        for (char c : chosen)
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
                letters += c;
        side = letters == "R" ? 'R' : letters == "L" ? 'L' : 0;
    } catch (...) {
        return 0;
    }
    cache.insert(path, Entry{size, stamp, side});
    return side;
}

} // namespace qd::app
