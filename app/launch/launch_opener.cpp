// Launch-link opening: the RIS context, the roads to the exam and the
// DICOMweb download of a RIS exam from the clinic PACS.
#include "app/launch/launch_opener.h"

#include "app/database/database_panel.h"
#include "app/launch/ris_folders.h"
#include "app/launch/wado_fallback.h"
#include "app/log/program_log.h"
#include "app/opening/open_timing.h"
#include "app/ris/ris_sync.h"
#include "app/usererror/user_error.h"
#include "platform/private_folder.h"
#include "secure/vault.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QNetworkReply>
#include <QSettings>
#include <QTimer>

namespace qd::app {
namespace {

constexpr int kRisLinkIncompleteKind = 10;
constexpr int kRisSilentKind = 11;
constexpr int kClinicPacsMissingKind = 6;
constexpr int kDownloadFailedKind = 9;
constexpr int kMaxRememberedLinks = 200;

QList<QPointer<LaunchOpener>>& openers()
{
    static QList<QPointer<LaunchOpener>> list;
    return list;
}

// The process-wide list of exams a refresh may fetch again from the RIS.
struct RememberedLink
{
    QString studyUid;
    QString requestKey;
    QString zipUrl;
    qint64 at = 0;
};

QList<RememberedLink>& rememberedLinks()
{
    static QList<RememberedLink> links;
    return links;
}

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(qd::app::LaunchOpener)
};

} // namespace

LaunchOpener::LaunchOpener(LaunchHost& host, QObject* parent) : QObject(parent), host_(host)
{
    downloads_ = new RisDownloads(this);
    downloads_->showStatus = [this](const QString& text, bool working) { host_.showStatus(text, working); };
    downloads_->showBar = [this](int value, int maximum) { host_.showBar(value, maximum); };
    downloads_->hideBar = [this] { host_.hideBar(); };
    openers().append(this);
    // The RIS room hears which exam this window shows while it is the
    // active one; an unchanged exam sends nothing.
    auto* roomTimer = new QTimer(this);
    roomTimer->setInterval(1000);
    connect(roomTimer, &QTimer::timeout, this, [this] {
        QWidget* window = host_.hostWidget();
        if (!window || !window->isActiveWindow() || !RisSync::instance().hasRoom())
            return;
        const QString uid = host_.activeStudyUid();
        RisSync::instance().setCurrent(examIdFor(uid), uid);
    });
    roomTimer->start();
}

LaunchOpener::~LaunchOpener()
{
    openers().removeAll(this);
    openers().removeAll(nullptr);
}

bool LaunchOpener::busy(bool includeImports) const
{
    if (downloads_->transferring())
        return true;
    return includeImports && (!downloads_->launchDownloadUid.isEmpty() || host_.importsBusy());
}

bool LaunchOpener::anyWindowBusy(bool includeImports)
{
    for (const auto& opener : openers())
        if (opener && opener->busy(includeImports))
            return true;
    return false;
}

void LaunchOpener::setRequestKey(const QString& studyUid, const QString& key)
{
    if (!studyUid.isEmpty() && !key.isEmpty())
        context_.requestKeyByUid.insert(studyUid, key);
}

void LaunchOpener::rememberRisRefreshLink(const QString& studyUid, const QString& requestKey,
                                          const QUrl& zipUrl)
{
    if (studyUid.isEmpty() || (requestKey.isEmpty() && zipUrl.isEmpty()))
        return;
    if (!zipUrl.isEmpty())
        risZipByUid_.insert(studyUid, zipUrl);
    QList<RememberedLink>& links = rememberedLinks();
    for (int i = links.size() - 1; i >= 0; --i)
        if (links[i].studyUid == studyUid)
            links.removeAt(i);
    links.append(
        {studyUid, requestKey, zipUrl.toString(QUrl::FullyEncoded), QDateTime::currentSecsSinceEpoch()});
    while (links.size() > kMaxRememberedLinks)
        links.removeFirst();
    QJsonArray array;
    for (const RememberedLink& link : links)
        array.append(QJsonObject{{QStringLiteral("u"), link.studyUid},
                                 {QStringLiteral("k"), link.requestKey},
                                 {QStringLiteral("z"), link.zipUrl},
                                 {QStringLiteral("t"), double(link.at)}});
    if (!qd::secure::writeSecret(QStringLiteral("ris-exames-atualizar"),
                                 QJsonDocument(array).toJson(QJsonDocument::Compact)))
        logLine(QStringLiteral(
            "Atualizar exame: o cofre do sistema não guardou o link do RIS (vale nesta sessão)"));
}

std::function<void(bool)> LaunchOpener::importWhenOpened(const QString& folder,
                                                         std::function<void(bool)> done)
{
    QPointer<LaunchOpener> self(this);
    auto imported = std::make_shared<bool>(false);
    return [self, folder, done, imported](bool ok) {
        if (ok && self && !*imported) {
            *imported = true;
            self->host_.importFolder(folder);
        }
        if (done)
            done(ok);
    };
}

void LaunchOpener::fail(const QString& studyUid, const std::function<void(bool)>& done,
                        const QString& message)
{
    if (downloads_->launchDownloadUid == studyUid)
        downloads_->launchDownloadUid.clear();
    host_.hideBar();
    host_.showStatus(message, false);
    if (QWidget* window = host_.hostWidget()) {
        auto* box = new QMessageBox(QMessageBox::Warning, Tr::tr("Abrir exame do RIS"), message,
                                    QMessageBox::Ok, window);
        box->setTextFormat(Qt::PlainText);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setObjectName(QStringLiteral("avisoAbrirExameRis"));
        box->open();
    }
    if (done)
        done(false);
}

void LaunchOpener::doneStep(const QString& studyUid, const std::function<void(bool)>& done, bool ok)
{
    if (done)
        done(ok);
    if (ok && QSettings().value(QStringLiteral("ris/mesmoDia"), true).toBool())
        host_.armSameDayCheck(studyUid);
}

void LaunchOpener::openLaunchUrl(const QString& link, std::function<void(bool)> done)
{
    const qd::secure::RisRequest request = qd::secure::parseRisRequest(link);
    if (!request.batch.isEmpty()) {
        enqueueRisBatch(request.batch);
        if (done)
            done(true);
        return;
    }
    beginOpenTiming(OpenTiming::Ris);
    host_.readingQueueStudyOpened(request.studyUid, true);

    if (!request.examId.isEmpty()) {
        context_.lastExamId = request.examId;
        context_.lastRisOrigin = request.risOrigin;
        context_.lastStudyUid = request.studyUid;
        context_.lastStudyUids = request.studyUids;
        for (const QString& uid : request.studyUids)
            context_.examIdByUid.insert(uid, request.examId);
    }
    if (DatabasePanel* panel = host_.databasePanel(); panel && !request.studyUid.isEmpty())
        panel->recordRisPriority(request.studyUid, request.priority, request.attendance, request.requestedAt);
    if (!request.wsKey.isEmpty())
        RisSync::instance().join(request.wsKey, request.risOrigin);
    context_.lastPortalReportsUrl = request.portalReportsUrl;
    host_.setPortalReportsUrl(request.portalReportsUrl);
    if (request.portalReportsUrl.isValid())
        host_.showStatus(
            Tr::tr("Laudos do portal do paciente disponíveis em Arquivo › Laudos do portal do paciente."),
            false);
    if (!request.studyUid.isEmpty()) {
        setRequestKey(request.studyUid, request.viewerRequestKey);
        rememberRisRefreshLink(request.studyUid, request.viewerRequestKey, request.zipUrl);
    }

    const QString uid = request.studyUid;
    if (uid.isEmpty()) {
        logLine(QStringLiteral("RIS: link sem StudyInstanceUID: %1").arg(qd::secure::redactLaunchLink(link)));
        fail(uid, done, usererror::text(kRisLinkIncompleteKind));
        return;
    }
    if (host_.openStudyUid() != uid)
        host_.closeResumeBar();

    const std::vector<qd::dicom::SeriesInfo> local = host_.storedSeries(uid);
    if (!local.empty()) {
        logLine(QStringLiteral("RIS %1: aberto do banco local, sem download").arg(uid));
        if (!request.viewerRequestKey.isEmpty())
            completeStudyFromRis(uid, request.viewerRequestKey);
        host_.openSeriesList(local, {});
        if (done)
            done(true);
        return;
    }
    const QString ready = risReadyFolder(uid);
    if (!ready.isEmpty()) {
        logLine(QStringLiteral("RIS %1: aberto da pasta já baixada (%2), sem download").arg(uid, ready));
        host_.openFolder(ready, importWhenOpened(ready, done));
        return;
    }
    if (downloads_->launchDownloadUid == uid) {
        logLine(QStringLiteral("RIS %1: já está sendo baixado; clique repetido ignorado").arg(uid));
        host_.showStatus(Tr::tr("Este exame já está sendo baixado; ele abre assim que terminar."), false);
        return;
    }
    if (request.zipUrl.isEmpty() && !request.viewerRequestKey.isEmpty()) {
        QPointer<LaunchOpener> self(this);
        downloadByWado(request, [self, uid, done](bool ok) {
            if (self)
                self->doneStep(uid, done, ok);
            else if (done)
                done(ok);
        });
        return;
    }
    if (request.zipUrl.isEmpty()) {
        fail(uid, done,
             usererror::report(kRisLinkIncompleteKind,
                               QStringLiteral("link sem zip_url nem _viewer_request_key")));
        return;
    }
    startArchiveRoad(request, std::move(done));
}

void LaunchOpener::startArchiveRoad(const qd::secure::RisRequest& request, std::function<void(bool)> done)
{
    const QString uid = request.studyUid;
    RisDownloads& dl = *downloads_;
    dl.generation += 1;
    if (dl.reply)
        dl.reply->abort();
    dl.launchDownloadUid = uid;
    const QString archive = risZipPath(uid);
    QPointer<LaunchOpener> self(this);
    const auto doneStep = [self, uid, done](bool ok) {
        if (self)
            self->doneStep(uid, done, ok);
        else if (done)
            done(ok);
    };
    // The archive is opened into the study's own extraction folder, then goes.
    const auto extraction = [self, uid, archive, doneStep] {
        if (!self)
            return;
        self->host_.openZip(
            archive,
            [self, uid, archive, doneStep](bool ok) {
                QFile::remove(archive);
                if (self && self->downloads_->launchDownloadUid == uid)
                    self->downloads_->launchDownloadUid.clear();
                doneStep(ok);
            },
            true, risExtractFolder(uid));
    };
    if (archive.isEmpty()) {
        fail(uid, done,
             usererror::report(usererror::kindForWriteFailure(QString()),
                               QStringLiteral("pasta do download")));
        return;
    }
    if (QFileInfo::exists(archive)) {
        logLine(QStringLiteral("RIS %1: zip já baixado, extraindo sem download").arg(uid));
        extraction();
        return;
    }
    logLine(QStringLiteral("RIS %1: baixando o zip do RIS").arg(uid));
    auto d = std::make_shared<RisZipDownload>();
    d->studyUid = uid;
    d->url = request.zipUrl;
    d->zipPath = archive;
    d->generation = dl.generation;
    d->timer.start();
    d->file.setFileName(archive + QStringLiteral(".parcial"));
    if (!d->file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        fail(uid, done, usererror::report(usererror::kindForWriteFailure(archive), d->file.errorString()));
        return;
    }
    d->onFailure = [self, uid, done](const QString& message) {
        if (self)
            self->fail(uid, done, message);
        else if (done)
            done(false);
    };
    d->onSuccess = extraction;
    if (!request.viewerRequestKey.isEmpty()) {
        const qd::secure::RisRequest copy = request;
        d->onIncomplete = [self, uid, copy, doneStep] {
            if (!self)
                return;
            if (self->downloads_->launchDownloadUid == uid)
                self->downloads_->launchDownloadUid.clear();
            self->downloadByWado(copy, doneStep);
        };
    }
    host_.showStatus(Tr::tr("Baixando o exame do RIS..."), true);
    host_.showBar(0, 0);
    if (!request.viewerRequestKey.isEmpty())
        dl.requestImageCount(d, request.viewerRequestKey);
    dl.startAttempt(d);
}

void LaunchOpener::wadoFail(const QString& studyUid, const std::function<void(bool)>& done,
                            const QString& message)
{
    logLine(QStringLiteral("RIS %1: falha no download por WADO (%2)").arg(studyUid, message));
    fail(studyUid, done, message);
}

void LaunchOpener::downloadByWado(const qd::secure::RisRequest& request, std::function<void(bool)> done)
{
    const QString uid = request.studyUid;
    host_.readingQueueStudyOpened(uid, true);
    setRequestKey(uid, request.viewerRequestKey);
    RisDownloads& dl = *downloads_;
    dl.generation += 1;
    if (dl.reply)
        dl.reply->abort();
    if (dl.wadoDownload)
        dl.wadoDownload->cancel();
    dl.launchDownloadUid = uid;
    const int generation = dl.generation;
    logLine(QStringLiteral("RIS %1: baixando por WADO (só as imagens que faltam na pasta)").arg(uid));
    host_.showStatus(Tr::tr("Conectando ao PACS..."), true);
    host_.showBar(0, 0);
    QPointer<LaunchOpener> self(this);
    dl.reply = requestViewerConfig(
        dl.network(), request.viewerRequestKey, 30000, true, this,
        [self, uid, done, generation](const ViewerConfigReply& reply) {
            if (!self)
                return;
            RisDownloads& dl = *self->downloads_;
            if (reply.cancelled) {
                if (dl.launchDownloadUid == uid)
                    dl.launchDownloadUid.clear();
                return;
            }
            if (dicomOriginIsLocal() && dl.launchDownloadUid != uid)
                return;
            if (!reply.ok) {
                const QString detail =
                    QStringLiteral("configuração do PACS: %1")
                        .arg(reply.httpStatus < 1 ? hideAddresses(reply.error)
                                                  : QStringLiteral("HTTP %1").arg(reply.httpStatus));
                self->wadoFail(uid, done, usererror::report(kRisSilentKind, detail));
                return;
            }
            if (reply.localOrigin)
                logLine(
                    QStringLiteral("RIS %1: Origem DICOM local (%2)%3")
                        .arg(uid, hideAddresses(reply.root),
                             reply.backupRoot.isEmpty() ? QString() : QStringLiteral(", nuvem de reserva")));
            if (reply.root.isEmpty()) {
                self->wadoFail(uid, done,
                               usererror::report(kClinicPacsMissingKind,
                                                 QStringLiteral("configuração do PACS sem wadoRoot")));
                return;
            }
            // The folder is ours alone: only such a folder is later trusted
            // as the exam when it carries its marker.
            const QString folder = risWadoFolder(uid);
            if (folder.isEmpty() || !qd::platform::ensurePrivateFolder(folder)) {
                self->wadoFail(uid, done,
                               usererror::report(usererror::kindForWriteFailure(QString()),
                                                 QStringLiteral("pasta do WADO")));
                return;
            }
            sweepOldFolders(QFileInfo(folder).absolutePath(), 8);
            self->host_.showStatus(Tr::tr("Baixando o exame do PACS..."), true);
            self->host_.showBar(0, 0);
            WadoRequest job;
            job.primary = reply.endpoint();
            job.backup = reply.backup();
            job.studyUid = uid;
            job.folder = folder;
            job.parallel = 32;
            startWadoWithBackup(
                dl.network(), job, self, &dl.wadoDownload,
                [self](int doneCount, int total) {
                    self->host_.showBar(doneCount, std::max(total, 1));
                    self->host_.showStatus(
                        Tr::tr("Baixando o exame do PACS: %1/%2 imagens").arg(doneCount).arg(total), true);
                },
                [self, uid, folder, done, generation](bool ok, int files, const QString& error) {
                    if (!self)
                        return;
                    RisDownloads& dl = *self->downloads_;
                    if (!ok && generation != dl.generation) {
                        // A newer launch took over: this one ends quietly.
                        logLine(QStringLiteral("RIS %1: download por WADO trocado por outro exame").arg(uid));
                        if (done)
                            done(false);
                        return;
                    }
                    if (ok) {
                        self->host_.showStatus(Tr::tr("%n imagem(ns) baixada(s) do PACS", nullptr, files),
                                               false);
                        writeMarker(folder, kCompleteMarker);
                        if (dl.launchDownloadUid == uid)
                            dl.launchDownloadUid.clear();
                        self->host_.openFolder(folder, self->importWhenOpened(folder, done));
                        return;
                    }
                    const usererror::UserError record = usererror::describe(
                        usererror::kindFromText(error, kDownloadFailedKind), hideAddresses(error));
                    self->wadoFail(uid, done, usererror::logAndText(record));
                });
        });
}

} // namespace qd::app
