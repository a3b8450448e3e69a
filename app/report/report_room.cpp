// The main window's report room.
#include "app/report/report_room.h"

#include "app/audit/audit.h"
#include "app/database/database_panel.h"
#include "app/log/program_log.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/status_label.h"
#include "app/keyimages/key_image_room.h"
#include "app/report/check_sources.h"
#include "app/report/measure_bridge.h"
#include "app/usererror/scrub_identifiers.h"
#include "app/usererror/user_error.h"
#include "db/critical_marks.h"
#include "db/study_database.h"
#include "dicom/header/read_tags.h"
#include "dicom/protocols/mammography.h"
#include "report/critical/critical_summary.h"
#include "report/critical/critical_table.h"
#include "report/document/output_copy.h"
#include "report/document/report_landmarks.h"
#include "report/editor/pending_items.h"
#include "report/editor/report_dialog.h"
#include "report/editor/report_editor.h"
#include "report/editor/report_services.h"
#include "report/editor/report_template_dialog.h"
#include "report/learn/learned_store.h"
#include "report/store/report_files.h"
#include "report/templates/template_library.h"
#include "report/text/image_measure_text.h"
#include "view/overlay/overlay_events.h"
#include "view/overlay/presentation.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QSettings>
#include <QTextDocument>
#include <QUrl>

#include <memory>

namespace qd::app {

namespace {

// One report window per study, whichever main window opened it: two windows
// would share one draft file and the last save would silently win.
QMap<QString, QPointer<ReportDialog>>& dialogRegistry()
{
    static QMap<QString, QPointer<ReportDialog>> dialogs;
    return dialogs;
}

struct CriticalTable
{
    bool attempted = false;
    report::critico::Config config;
};

CriticalTable& criticalTable()
{
    static CriticalTable table;
    return table;
}

// The measurements of the active frame, one line each, for the report
// window's "Medidas da tela"; none when the frame shows no volume.
QStringList activeFrameMeasurementLines(MainWindow* window)
{
    QStringList lines;
    qd::view::SliceView* view = window->activeView();
    if (!view || !view->hasVolume() || !window->viewerGrid())
        return lines;
    const std::string prefix = "v" + std::to_string(window->viewerGrid()->activePane()) + "|";
    for (const auto& m : MeasureBridge::of(window)->imageMeasures(view->volume().studyUid))
        if (m.id.rfind(prefix, 0) == 0)
            lines << QString::fromStdString(qd::report::medidas::imageMeasureText(m));
    return lines;
}

} // namespace

ReportRoom::ReportRoom(MainWindow* window) : QObject(window), window_(window)
{
    setObjectName(QStringLiteral("reportRoom"));
    window->installEventFilter(this);
}

bool ReportRoom::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::Close) {
        for (const QPointer<ReportDialog>& dialog : dialogRegistry()) {
            if (dialog && dialog->parent() == window_ && dialog->isVisible() && !dialog->close()) {
                event->ignore();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

ReportRoom* ReportRoom::of(MainWindow* window)
{
    if (!window)
        return nullptr;
    installServices();
    if (auto* room = window->findChild<ReportRoom*>(QStringLiteral("reportRoom"), Qt::FindDirectChildrenOnly))
        return room;
    return new ReportRoom(window);
}

void ReportRoom::installServices()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    ReportServices& s = reportServices();
    s.audit = [](const ReportAuditEvent& e) {
        const QString detail =
            e.origin.isEmpty() ? e.detail : QStringLiteral("%1 (origem: %2)").arg(e.detail, e.origin);
        audit::record(e.action,
                      audit::Object{e.studyUid, e.accession, e.patientId, e.modality, e.description},
                      e.destination, e.success, detail);
    };
    s.presentationMode = [] { return qd::view::presentationMode(); };
    s.demoPatientName = [](const QString& name) { return qd::view::demoPatientName(name); };
    s.demoInstitutionName = [] { return qd::view::demoInstitutionName(); };
    s.onPresentationChange = [](QObject* owner, std::function<void()> callback) {
        QObject::connect(qd::view::overlayEvents(), &qd::view::OverlayEvents::presentationModeChanged, owner,
                         [callback](bool) { callback(); });
    };
    s.lowDiskSpace = [](const QString& path) { return usererror::kindForWriteFailure(path) == 21; };
    s.diskFullText = [] { return usererror::text(21); };
    s.pdfFailedText = [] { return usererror::text(25); };
    s.log = [](const QString& line) { logLine(line); };
    s.dataFolder = [] { return qd::db::dataFolder(); };
    s.scrubIdentifiers = [](const QString& text, const QStringList& terms) {
        return usererror::scrubIdentifiers(text, terms);
    };
    s.learnedProfileId = [] { return learnedProfileIdFor(QString()); };
    s.userProfileId = [] { return QStringLiteral("local"); };
    // A deleted study takes its report, draft, versions and key images along.
    DatabasePanel::setStudyFilesRemover([](const std::string& studyUid) {
        deleteReportFiles(reportsFolder(), QString::fromStdString(studyUid));
    });
}

std::filesystem::path ReportRoom::reportsFolder()
{
    return qd::db::dataFolder() / "Laudos";
}

ReportDialog* ReportRoom::openDialogFor(const QString& studyUid)
{
    const auto it = dialogRegistry().constFind(studyUid);
    return it == dialogRegistry().constEnd() ? nullptr : it->data();
}

QList<ReportDialog*> ReportRoom::openDialogs() const
{
    QList<ReportDialog*> mine;
    for (const QPointer<ReportDialog>& dialog : dialogRegistry())
        if (dialog && dialog->parent() == window_)
            mine.append(dialog.data());
    return mine;
}

void ReportRoom::closeOtherStudies(const QString& keep)
{
    QList<QPointer<ReportDialog>> closing;
    for (auto it = dialogRegistry().constBegin(); it != dialogRegistry().constEnd(); ++it)
        if (it.key() != keep && it.value() && it.value()->parent() == window_)
            closing.append(it.value());
    for (const QPointer<ReportDialog>& dialog : closing)
        if (dialog)
            dialog->close();
}

QString ReportRoom::activeStudy() const
{
    return window_->activeStudyUid();
}

ReportContext ReportRoom::contextFor(const QString& studyUid) const
{
    std::vector<qd::dicom::SeriesInfo> series;
    for (const qd::dicom::SeriesInfo& s : window_->seriesList())
        if (QString::fromStdString(s.studyUid) == studyUid)
            series.push_back(s);
    if (series.empty()) {
        qd::db::StudyDatabase db;
        db.setBusyRetryMs(0);
        if (db.open(qd::db::databaseFile(qd::db::dataFolder())))
            series = db.seriesOf(studyUid.toStdString());
    }
    ReportContext c;
    c.studyUid = studyUid;
    if (series.empty())
        return c;
    const qd::dicom::SeriesInfo& first = series.front();
    c.patientName = QString::fromStdString(qd::db::displayPersonName(first.patientName));
    c.patientId = QString::fromStdString(first.patientId);
    c.examDate = displayExamDate(QString::fromStdString(first.studyDate));
    c.examDescription = QString::fromStdString(first.studyDescription).trimmed();
    c.modality = QString::fromStdString(first.modality);
    c.birthDate = displayBirthDate(QString::fromStdString(first.birthDate));
    c.accessionNumber = QString::fromStdString(first.accessionNumber);
    // Radiographs of a mammography study are reported as mammography.
    c.protocolModality = QString::fromStdString(
        qd::dicom::protocolModality(first.modality, series, first.studyUid, std::string()));
    for (const qd::dicom::SeriesInfo& s : series) {
        if (s.images.empty())
            continue;
        const auto tags = qd::dicom::readTags(
            s.images.front().path, {"InstitutionName", "ReferringPhysicianName", "RequestingPhysician"});
        const auto value = [&](const char* key) {
            const auto it = tags.find(key);
            return it == tags.end() ? QString() : QString::fromStdString(it->second).trimmed();
        };
        c.institution = value("InstitutionName");
        const QString referring = value("ReferringPhysicianName");
        c.requestingPhysician = QString::fromStdString(qd::db::displayPersonName(
            (referring.isEmpty() ? value("RequestingPhysician") : referring).toStdString()));
        break;
    }
    return c;
}

ReportDialog* ReportRoom::openForActive()
{
    const QString uid = activeStudy();
    if (uid.isEmpty()) {
        if (StatusLabel* label = window_->statusLabel())
            label->showText(tr("Abra um estudo para escrever o laudo."));
        return nullptr;
    }
    return openForStudy(uid);
}

ReportDialog* ReportRoom::openForStudy(const QString& studyUid)
{
    if (studyUid.isEmpty())
        return nullptr;
    // The unattended window (automatic reporting) works on report windows
    // without showing them: an open one, also another window's, is used as it is.
    const bool unattended = window_->isReportWorkerWindow();
    if (ReportDialog* open = openDialogFor(studyUid)) {
        if (unattended)
            return open;
        open->showNormal();
        open->raise();
        open->activateWindow();
        open->focusBody();
        return open;
    }
    ReportContext context = contextFor(studyUid);
    context.measurementLines = activeFrameMeasurementLines(window_);
    auto* dialog = new ReportDialog(std::move(context), reportsFolder(), window_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    hookDialog(dialog, studyUid);
    dialogRegistry().insert(studyUid, dialog);
    if (!unattended)
        dialog->show();
    return dialog;
}

void ReportRoom::hookDialog(ReportDialog* dialog, const QString& studyUid)
{
    const std::string key = studyUid.toStdString();
    MeasureBridge* measures = MeasureBridge::of(window_);
    measures->hookReportMeasures(dialog, key);
    measures->hookMeasureCards(dialog, key);
    hookReportCheck(window_, dialog, key);
    KeyImageRoom::of(window_)->hookReportDialog(dialog, studyUid);
    QPointer<ReportDialog> guarded(dialog);
    // Links in the report text (key images, the web viewer) come back to the
    // image on screen; anything that is not the web viewer is refused.
    QPointer<MainWindow> window(window_);
    dialog->setLinkHandler([window, guarded](const QUrl& url) {
        if (window && !window->openImageLink(url) && guarded)
            emit guarded->editor()->statusMessage(
                tr("Link não aberto: daqui só se abrem imagens do visualizador web."));
    });
    connect(dialog, &ReportDialog::saved, this, [this, guarded, studyUid] {
        if (!guarded)
            return;
        std::vector<std::pair<std::string, std::string>> sections;
        for (const auto& [heading, lines] : guarded->bodyLines())
            sections.emplace_back(heading.toStdString(), lines.join(QLatin1Char('\n')).toStdString());
        if (sections.empty()) {
            // A report without headings counts as one untitled section: its
            // output copy, so the prior report and draft lines stay out.
            const std::unique_ptr<QTextDocument> copy = guarded->cleanDocument(false);
            sections.emplace_back(std::string(), copy->toPlainText().toStdString());
        }
        evaluateCriticalFindings(studyUid, sections, QStringLiteral("laudo"));
    });
    connect(dialog, &QObject::destroyed, this, [studyUid] {
        const auto it = dialogRegistry().find(studyUid);
        if (it != dialogRegistry().end() && it->isNull())
            dialogRegistry().erase(it);
    });
}

void ReportRoom::openHistoryForActive()
{
    if (ReportDialog* dialog = openForActive())
        dialog->showHistory();
}

void ReportRoom::openTemplates()
{
    QString description, modality;
    const QString uid = activeStudy();
    for (const qd::dicom::SeriesInfo& s : window_->seriesList())
        if (QString::fromStdString(s.studyUid) == uid) {
            description = QString::fromStdString(s.studyDescription);
            modality = QString::fromStdString(s.modality);
            break;
        }
    ReportTemplateDialog dialog(modelo::templatesDir(reportsFolder()), description, modality, window_);
    dialog.exec();
}

void ReportRoom::evaluateCriticalFindings(const QString& studyUid,
                                          const std::vector<std::pair<std::string, std::string>>& sections,
                                          const QString& source)
{
    if (studyUid.isEmpty())
        return;
    CriticalTable& table = criticalTable();
    if (!table.attempted) {
        table.attempted = true;
        const report::critico::TabelaCarregada loaded =
            report::critico::loadCriticalTable(qd::db::dataFolder().string());
        table.config = loaded.config;
        for (const std::string& error : loaded.config.erros)
            logLine(QStringLiteral("Achados críticos (%1): %2")
                        .arg(QString::fromStdString(loaded.arquivo), QString::fromStdString(error)));
        if (!loaded.aviso.empty())
            logLine(QStringLiteral("Achados críticos: %1").arg(QString::fromStdString(loaded.aviso)));
        if (!table.config.regras || table.config.achados.empty())
            logLine(QStringLiteral("Achados críticos: a lista não abriu (%1); a marca vermelha da lista fica "
                                   "desligada.")
                        .arg(QString::fromStdString(loaded.arquivo)));
    }
    if (!table.config.regras)
        return;
    QSettings settings;
    for (const report::critico::Achado& a : std::vector<report::critico::Achado>(table.config.achados))
        if (!a.preferencia.empty())
            report::critico::applyPreference(
                table.config, a.preferencia,
                settings.value(QString::fromStdString(a.preferencia), false).toBool());
    const report::critico::Resumo verdict = report::critico::summarizeSections(table.config, sections);
    const std::string names = report::critico::namesAtTopLevel(verdict);
    const std::string urgency =
        verdict.nivel > 0 ? report::critico::urgencyName(verdict.urgencia) : std::string();
    qd::db::StudyDatabase db;
    db.setBusyRetryMs(0);
    if (!db.open(qd::db::databaseFile(qd::db::dataFolder())) ||
        !qd::db::recordAutoCritical(db, studyUid.toStdString(), verdict.nivel, names, urgency,
                                    source.toStdString())) {
        logLine(QStringLiteral("Achados críticos: a marca do exame não foi gravada (%1).")
                    .arg(QString::fromStdString(db.lastError())));
        return;
    }
    if (DatabasePanel* panel = window_->databasePanel())
        emit panel->criticalChanged(studyUid);
}

} // namespace qd::app
