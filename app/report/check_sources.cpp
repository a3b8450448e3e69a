// The report checks' sources in the main window.
#include "app/report/check_sources.h"

#include "app/keyimages/key_image_room.h"
#include "app/keyimages/key_image_set.h"
#include "app/report/bridge_host.h"
#include "app/report/measure_bridge.h"
#include "app/report/report_room.h"
#include "db/critical_marks.h"
#include "db/study_database.h"
#include "dicom/series_info.h"
#include "dicom/text/latin1.h"
#include "report/critical/critical_summary.h"
#include "report/editor/pending_items.h"
#include "report/editor/report_dialog.h"
#include "report/store/json_store.h"
#include "report/text/key_image_list.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>
#include <QSettings>

#include <algorithm>
#include <set>

namespace qd::app {

namespace verificador = qd::report::verificador;
namespace lateralidade = qd::report::lateralidade;

namespace {

std::string translateCheck(const char* text)
{
    return QCoreApplication::translate("ConferirLaudo", text).toStdString();
}

QString pathText(const std::filesystem::path& p)
{
    return QFile::decodeName(QByteArray::fromStdString(p.native()));
}

// A saved form read straight from its file (no backup), within the store
// size limit; an empty object when it does not read.
QJsonObject readForm(const std::filesystem::path& file)
{
    QFile f(pathText(file));
    if (!f.open(QIODevice::ReadOnly) || f.size() > kStoreJsonMaxBytes)
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

std::filesystem::path formFile(const std::filesystem::path& reports, const std::string& system,
                               const QString& uid)
{
    return reports / "rads" / system / (uid.toStdString() + ".json");
}

bool startsWith(const std::string& s, const char* prefix)
{
    return s.rfind(prefix, 0) == 0;
}

} // namespace

std::string cleanDicomText(const std::string& text)
{
    std::string t = qd::dicom::toUtf8(text);
    std::replace(t.begin(), t.end(), '^', ' ');
    const std::size_t first = t.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return t.substr(first, t.find_last_not_of(' ') - first + 1);
}

bool isPlainUid(const QString& uid)
{
    // Anchored as a whole: "$" alone would let a final line break through.
    static const QRegularExpression plain(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9.]{1,64}")));
    return plain.match(uid).hasMatch();
}

std::map<std::string, std::string> radsFieldMap(const QJsonObject& fields)
{
    std::map<std::string, std::string> map;
    for (auto it = fields.begin(); it != fields.end(); ++it)
        map[it.key().toStdString()] =
            it.value().isString() ? it.value().toString().toStdString() : std::string();
    return map;
}

std::string radsLabel(const RadsSystem& system, const std::string& category)
{
    if (category.empty())
        return {};
    if (startsWith(category, "LR-") || startsWith(category, "TR") || startsWith(category, "CAD-RADS"))
        return category;
    return system.nome + " " + category;
}

SavedRadsReaders& savedRadsReaders()
{
    static SavedRadsReaders readers;
    return readers;
}

std::vector<verificador::RadsSalvo> savedRadsIn(const std::filesystem::path& reports, const QString& uid,
                                                const SavedRadsReaders& readers)
{
    std::vector<verificador::RadsSalvo> result;
    if (uid.isEmpty())
        return result;
    // The generic forms are named by the raw UID: only a plain UID may name a file.
    if (isPlainUid(uid)) {
        for (const RadsSystem& system : readers.catalog) {
            if (!system.classifyExam)
                continue;
            const std::filesystem::path file = formFile(reports, system.id, uid);
            if (!QFileInfo::exists(pathText(file)))
                continue;
            const QJsonObject form = readForm(file);
            if (form.value(QLatin1String("sistema")).toString().toStdString() != system.id)
                continue;
            const std::map<std::string, std::string> examFields =
                radsFieldMap(form.value(QLatin1String("exame")).toObject());
            std::vector<std::map<std::string, std::string>> findingFields;
            std::vector<std::string> manual;
            for (const QJsonValue& v : form.value(QLatin1String("lesoes")).toArray()) {
                const QJsonObject finding = v.toObject();
                findingFields.push_back(radsFieldMap(finding.value(QLatin1String("campos")).toObject()));
                manual.push_back(finding.value(QLatin1String("manual")).toString().toStdString());
            }
            const std::string examLabel =
                radsLabel(system, system.classifyExam(examFields, findingFields, manual));
            if (examLabel.empty())
                continue;
            verificador::RadsSalvo saved;
            saved.classificacao = examLabel;
            for (std::size_t i = 0; i < findingFields.size() && system.classifyFinding; ++i) {
                const std::string label =
                    radsLabel(system, system.classifyFinding(examFields, findingFields[i], manual[i]));
                if (!label.empty())
                    saved.lesoes.push_back(label);
            }
            result.push_back(std::move(saved));
        }
    }
    const QString pirads = studyStoreFile(reports / "pirads", uid);
    if (readers.piradsCategories && QFileInfo::exists(pirads)) {
        if (const std::optional<std::vector<int>> categories = readers.piradsCategories(pirads, uid)) {
            verificador::RadsSalvo saved;
            int highest = 0;
            for (int c : *categories)
                if (c > 0) {
                    saved.lesoes.push_back("PI-RADS " + std::to_string(c));
                    highest = std::max(highest, c);
                }
            if (highest >= 1) {
                saved.classificacao = "PI-RADS " + std::to_string(highest);
                result.push_back(std::move(saved));
            }
        }
    }
    const QString coronary = studyStoreFile(reports / "coronarias", uid);
    if (readers.cadRadsText && QFileInfo::exists(coronary))
        if (const std::optional<std::string> text = readers.cadRadsText(coronary, uid))
            result.push_back({*text, {}});
    return result;
}

std::vector<verificador::RadsSalvo> savedRadsOf(BridgeHost* window, const QString& studyUid)
{
    if (!window || !window->hasDatabasePanel() || studyUid.isEmpty())
        return {};
    return savedRadsIn(ReportRoom::reportsFolder(), studyUid, savedRadsReaders());
}

bool isAuxiliarySeries(const std::string& modality, const std::string& description,
                       const std::string& imageType)
{
    const QString type = QString::fromStdString(imageType).toUpper();
    if (type.contains(QLatin1String("LOCALIZER")))
        return true;
    static const std::set<std::string> nonImage = {
        "SR",       "PR",  "KO", "DOC", "SEG", "REG",  "RTSTRUCT", "RTPLAN",      "RTDOSE",
        "RTRECORD", "RWV", "AU", "ECG", "HD",  "PLAN", "FID",      "REGISTRATION"};
    if (nonImage.count(QString::fromStdString(modality).trimmed().toUpper().toStdString()) > 0)
        return true;
    const QString words = QString::fromStdString(description).toLower();
    for (const char* w : {"scout", "localizer", "localizador", "topogram", "topograma", "surview", "pilot",
                          "bolus", "smartprep", "smart prep", "planejamento", "planning", "calibra",
                          "monitor", "dose report", "relatorio de dose", "relatório de dose"})
        if (words.contains(QString::fromUtf8(w)))
            return true;
    return false;
}

lateralidade::Exame lateralityIn(const std::vector<qd::dicom::SeriesInfo>& series,
                                 const std::optional<std::filesystem::path>& reports, const std::string& uid,
                                 const std::vector<KeyImageEntry>& keyImages, int limit)
{
    lateralidade::Exame exam;
    if (uid.empty())
        return exam;
    for (const qd::dicom::SeriesInfo& s : series) {
        if (s.studyUid != uid || s.images.empty() ||
            isAuxiliarySeries(s.modality, qd::dicom::toUtf8(s.description), s.imageType))
            continue;
        if (exam.estudo.empty())
            exam.estudo = cleanDicomText(s.studyDescription);
        lateralidade::Serie entry;
        entry.modalidade = s.modality;
        entry.descricao = cleanDicomText(s.description);
        for (const qd::dicom::ImageEntry& image : s.images)
            entry.lados.push_back(image.laterality);
        exam.series.push_back(std::move(entry));
    }
    if (reports && isPlainUid(QString::fromStdString(uid))) {
        const std::filesystem::path file = formFile(*reports, "bi", QString::fromStdString(uid));
        if (QFileInfo::exists(pathText(file))) {
            const QJsonObject form = readForm(file);
            if (form.value(QLatin1String("sistema")).toString() == QLatin1String("bi"))
                for (const QJsonValue& v : form.value(QLatin1String("lesoes")).toArray()) {
                    const QString side = v.toObject()
                                             .value(QLatin1String("campos"))
                                             .toObject()
                                             .value(QLatin1String("lado"))
                                             .toString();
                    exam.ladosBirads.push_back(side == QLatin1String("D")   ? 'D'
                                               : side == QLatin1String("E") ? 'E'
                                                                            : '\0');
                }
        }
    }
    if (exam.ladosBirads.empty())
        return exam;
    std::vector<qd::report::chave::Marca> marks;
    for (const KeyImageEntry& e : keyImages)
        if (e.studyUid == uid)
            marks.push_back({e.studyUid, e.seriesKey, e.imageKey});
    if (marks.empty())
        return exam;
    std::map<std::string, char> sideOfImage;
    for (const qd::dicom::SeriesInfo& s : series)
        if (s.studyUid == uid)
            for (const qd::dicom::ImageEntry& image : s.images)
                sideOfImage.emplace(image.sopInstanceUid, image.laterality);
    const std::vector<qd::report::chave::Item> list =
        qd::report::chave::buildList(marks, {uid}, clampKeyImageLimit(limit), {});
    for (const std::string& key : qd::report::chave::keysWithinLimit(list)) {
        const auto it = sideOfImage.find(key.substr(0, key.find('#')));
        exam.ladosChave.push_back(it == sideOfImage.end() ? '\0' : it->second);
    }
    return exam;
}

lateralidade::Exame lateralityOf(BridgeHost* window, const std::string& studyUid)
{
    if (!window)
        return {};
    std::optional<std::filesystem::path> reports;
    if (window->hasDatabasePanel())
        reports = ReportRoom::reportsFolder();
    return lateralityIn(window->seriesList(), reports, studyUid,
                        KeyImageRoom::of(window->window())->marks().entries(),
                        QSettings().value(QStringLiteral("chave/limiteLaudo"), 3).toInt());
}

verificador::Exame examOnScreen(BridgeHost* window)
{
    verificador::Exame exam;
    if (!window || window->seriesList().empty())
        return exam;
    const qd::dicom::SeriesInfo& s = window->seriesList().front();
    exam.estudoUid = s.studyUid;
    // The name as the report header shows it, so the header check compares like with like.
    exam.paciente = qd::db::displayPersonName(cleanDicomText(s.patientName));
    exam.idPaciente = cleanDicomText(s.patientId);
    exam.acesso = cleanDicomText(s.accessionNumber);
    exam.data = s.studyDate.size() == 8 ? s.studyDate.substr(6, 2) + "/" + s.studyDate.substr(4, 2) + "/" +
                                              s.studyDate.substr(0, 4)
                                        : s.studyDate;
    exam.descricao = cleanDicomText(s.studyDescription);
    return exam;
}

verificador::Entrada::Critico criticalStateOf(const std::string& studyUid)
{
    verificador::Entrada::Critico state;
    if (studyUid.empty())
        return state;
    qd::db::StudyDatabase db;
    db.setBusyRetryMs(0);
    if (!db.open(qd::db::databaseFile(qd::db::dataFolder())))
        return state;
    const qd::db::CriticalFindingRow row = qd::db::criticalFinding(db, studyUid);
    const int status = qd::report::critico::communicationStatus(
        row.autoLevel, row.manual, qd::db::criticalCommunicationCount(db, studyUid));
    if (status == 2 ||
        (status == 1 && qd::report::critico::effectiveCriticalLevel(row.autoLevel, row.manual) == 3)) {
        state.estado = status;
        state.achados = row.autoNames;
    }
    return state;
}

void hookReportCheck(MainWindow* window, ReportDialog* dialog, const std::string& studyUid)
{
    BridgeHost* host = BridgeHost::of(window);
    if (!host || !dialog || host->isReportWorkerWindow())
        return;
    verificador::setTranslator(&translateCheck);
    lateralidade::setTranslator(&translateCheck);
    QPointer<BridgeHost> guarded(host);
    const QString uid = QString::fromStdString(studyUid);
    ReportCheckSources sources;
    sources.exam = [guarded] { return examOnScreen(guarded); };
    sources.savedRads = [guarded, uid] { return savedRadsOf(guarded, uid); };
    sources.imageMeasures = [guarded, studyUid] {
        return guarded ? MeasureBridge::of(guarded)->imageMeasures(studyUid)
                       : std::vector<qd::report::medidas::MedidaImagem>{};
    };
    sources.openMeasure = [guarded](const std::string& key) {
        if (guarded)
            MeasureBridge::of(guarded)->goToImageMeasure(key);
    };
    sources.critical = [guarded, studyUid] {
        return guarded && guarded->hasDatabasePanel() ? criticalStateOf(studyUid)
                                                      : verificador::Entrada::Critico{};
    };
    sources.laterality = [guarded, studyUid] { return lateralityOf(guarded, studyUid); };
    sources.pendingItems = [studyUid] { return pendencias::coletar(studyUid); };
    dialog->setVerifierHooks(std::move(sources));
}

} // namespace qd::app
