// Completing a local study from the PACS or from the clinic PACS of its RIS
// exam: the per-study throttle, the setting, the deferral while RIS
// transfers and imports run, the process-wide study lock, and the DICOMweb
// check that fetches only the images the local copy lacks.
#include "app/launch/launch_opener.h"
#include "app/launch/ris_folders.h"
#include "app/launch/wado_fallback.h"
#include "app/log/program_log.h"
#include "app/teaching/case_image.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>

namespace qd::app {
namespace {

bool completionAllowed()
{
    return QSettings().value(QStringLiteral("pacs/completarAuto"), true).toBool();
}

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

examrefresh::Outcome outcome(int state, int newImages = 0, const QString& detail = {})
{
    examrefresh::Outcome o;
    o.state = state;
    o.newImages = newImages;
    o.message = detail;
    return o;
}

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(qd::app::LaunchOpener)
};

} // namespace

QString normalizedSeriesUid(const QString& seriesUid)
{
    const int dot = seriesUid.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0 && dot + 1 < seriesUid.size() && !seriesUid.at(dot + 1).isDigit())
        return seriesUid.left(dot);
    return seriesUid;
}

void localCompletionRequest(const std::vector<qd::dicom::SeriesInfo>& series,
                            std::map<std::string, int>* counts, QSet<QString>* known)
{
    std::map<std::string, QSet<QString>> bySeries;
    for (const auto& s : series) {
        QSet<QString>& sops =
            bySeries[normalizedSeriesUid(QString::fromStdString(s.seriesUid)).toStdString()];
        for (const auto& image : s.images) {
            const QString sop = QString::fromStdString(image.sopInstanceUid);
            if (sop.isEmpty())
                continue;
            sops.insert(sop);
            if (known)
                known->insert(sop);
        }
    }
    if (counts)
        for (const auto& [uid, sops] : bySeries)
            (*counts)[uid] = int(sops.size());
}

bool LaunchOpener::throttled(const QString& studyUid) const
{
    const auto it = lastStudyCheck_.constFind(studyUid);
    return it != lastStudyCheck_.constEnd() && nowMs() - *it < completionThrottleMs;
}

void LaunchOpener::completeStudyFromPacs(const QString& studyUid)
{
    if (studyUid.isEmpty() || !host_.hasPacsPanel() || throttled(studyUid) || !completionAllowed())
        return;
    if (anyWindowBusy(true)) {
        QPointer<LaunchOpener> self(this);
        whenRisDownloadDone(QStringLiteral("conferir ") + studyUid, true, [self, studyUid] {
            if (self)
                self->completeStudyFromPacs(studyUid);
        });
        return;
    }
    if (startPacsCompletion(studyUid)) {
        lastStudyCheck_.insert(studyUid, nowMs());
        logLine(QStringLiteral("PACS %1: conferindo se falta série").arg(studyUid));
    }
}

bool LaunchOpener::startPacsCompletion(const QString& studyUid)
{
    const std::vector<qd::dicom::SeriesInfo> series = host_.storedSeries(studyUid);
    if (!host_.hasPacsPanel() || series.empty())
        return false;
    if (!series.front().images.empty() &&
        qd::app::teaching::isCaseImage(QString::fromStdString(series.front().images.front().path)))
        return false;
    std::map<std::string, int> counts;
    QSet<QString> known;
    localCompletionRequest(series, &counts, &known);
    auto lock = std::make_shared<examrefresh::StudyLock>();
    if (!lock->acquire(studyUid))
        return false;
    if (!host_.completeStudyOnPacs(studyUid, counts, known))
        return false; // the lock goes with it
    host_.holdCompletionLock(studyUid, lock);
    return true;
}

void LaunchOpener::completeStudyFromRis(const QString& studyUid, const QString& requestKey)
{
    if (studyUid.isEmpty() || requestKey.isEmpty() || throttled(studyUid) || !completionAllowed())
        return;
    if (anyWindowBusy(true)) {
        QPointer<LaunchOpener> self(this);
        whenRisDownloadDone(QStringLiteral("conferir ") + studyUid, true, [self, studyUid, requestKey] {
            if (self)
                self->completeStudyFromRis(studyUid, requestKey);
        });
        return;
    }
    checkStudyOnRis(studyUid, requestKey, {}, false);
}

void LaunchOpener::checkStudyOnRis(const QString& studyUid, const QString& requestKey, OutcomeCallback done,
                                   bool force)
{
    const auto tell = [done](const examrefresh::Outcome& o) {
        if (done)
            done(o);
    };
    if (anyWindowBusy(true)) {
        QPointer<LaunchOpener> self(this);
        whenRisDownloadDone(
            QStringLiteral("atualizar ") + studyUid, true,
            [self, studyUid, requestKey, done, force] {
                if (self)
                    self->checkStudyOnRis(studyUid, requestKey, done, force);
            },
            // A later check of the same study replaced this one: its caller
            // hears so instead of waiting for ever.
            [tell] { tell(outcome(examrefresh::Outcome::Cancelled)); });
        return;
    }
    auto lock = std::make_shared<examrefresh::StudyLock>();
    if (!lock->acquire(studyUid)) {
        tell(outcome(examrefresh::Outcome::Busy));
        return;
    }
    QSet<QString> known;
    localCompletionRequest(host_.storedSeries(studyUid), nullptr, &known);
    if (known.isEmpty()) {
        lock->release();
        tell(outcome(examrefresh::Outcome::NoServer));
        return;
    }
    if (!force)
        known.unite(clinicFetchedSops_.value(studyUid));
    lastStudyCheck_.insert(studyUid, nowMs());
    logLine(QStringLiteral("RIS %1: conferindo no PACS da clínica se falta imagem").arg(studyUid));
    QPointer<LaunchOpener> self(this);
    requestViewerConfig(
        downloads_->network(), requestKey, 30000, true, this,
        [self, studyUid, known, tell, lock](const ViewerConfigReply& reply) {
            if (!self) {
                lock->release();
                return;
            }
            if (!reply.ok) {
                logLine(QStringLiteral("RIS %1: conferência sem a configuração do PACS (%2)")
                            .arg(studyUid, hideAddresses(reply.error)));
                lock->release();
                tell(outcome(examrefresh::Outcome::NoServer));
                return;
            }
            if (reply.root.isEmpty()) {
                lock->release();
                tell(outcome(examrefresh::Outcome::NoServer));
                return;
            }
            const QString folder =
                tempSubPath(QStringLiteral("OrvanePro-wado"), studyUid + QStringLiteral("-novas"));
            if (folder.isEmpty() || !isDicomUid(studyUid)) {
                lock->release();
                tell(outcome(examrefresh::Outcome::Failed, 0,
                             Tr::tr("Não foi possível conferir no PACS da clínica")));
                return;
            }
            QDir(folder).removeRecursively();
            WadoRequest job;
            job.primary = reply.endpoint();
            job.backup = reply.backup();
            job.studyUid = studyUid;
            job.folder = folder;
            job.parallel = 8;
            job.knownInstances = known;
            job.imagesOnly = true;
            startWadoWithBackup(
                self->downloads_->network(), job, self, nullptr, {},
                [self, studyUid, folder, tell, lock](bool ok, int files, const QString& error) {
                    lock->release();
                    if (!self)
                        return;
                    const QString detail = !ok         ? hideAddresses(error)
                                           : files < 1 ? QStringLiteral("completo")
                                                       : QStringLiteral("%1 imagem(ns) nova(s)").arg(files);
                    logLine(QStringLiteral("RIS %1: conferência: %2").arg(studyUid, detail));
                    if (!ok && files <= 0) {
                        tell(outcome(examrefresh::Outcome::Failed, 0,
                                     Tr::tr("Não foi possível conferir no PACS da clínica")));
                        return;
                    }
                    if (ok && files < 1) {
                        tell(outcome(examrefresh::Outcome::Done));
                        return;
                    }
                    std::vector<std::filesystem::path> found;
                    QDirIterator it(folder, {QStringLiteral("*.dcm")}, QDir::Files,
                                    QDirIterator::Subdirectories);
                    while (it.hasNext()) {
                        const QString path = it.next();
                        found.push_back(std::filesystem::u8path(path.toStdString()));
                        self->clinicFetchedSops_[studyUid].insert(QFileInfo(path).completeBaseName());
                    }
                    if (found.empty()) {
                        tell(outcome(examrefresh::Outcome::Failed, 0,
                                     Tr::tr("Não foi possível conferir no PACS da clínica")));
                        return;
                    }
                    tell(outcome(examrefresh::Outcome::Done, int(found.size())));
                    self->host_.refreshAfterImport(studyUid);
                    self->host_.importFiles(
                        found,
                        Tr::tr("Importando %n imagem(ns) nova(s) do PACS...", nullptr, int(found.size())),
                        QStringLiteral("completar"));
                });
        });
}

void LaunchOpener::autoCheckOpenStudy(const QString& studyUid)
{
    if (studyUid.isEmpty() || !completionAllowed())
        return;
    const QString key = requestKeyFor(studyUid);
    if (key.isEmpty()) {
        completeStudyFromPacs(studyUid);
        return;
    }
    if (throttled(studyUid))
        return;
    QPointer<LaunchOpener> self(this);
    checkStudyOnRis(
        studyUid, key,
        [self, studyUid](const examrefresh::Outcome& o) {
            // No clinic PACS for this exam: the configured PACS is asked.
            if (self && o.state == examrefresh::Outcome::NoServer && self->startPacsCompletion(studyUid))
                logLine(QStringLiteral("PACS %1: conferindo se falta série").arg(studyUid));
        },
        false);
}

void LaunchOpener::startCompletenessChecks(const QString& studyUid)
{
    if (studyUid.isEmpty())
        return;
    QPointer<LaunchOpener> self(this);
    QTimer::singleShot(completenessFirstMs, this, [self, studyUid] {
        if (self && self->host_.openStudyUid() == studyUid)
            self->autoCheckOpenStudy(studyUid);
    });
    completenessUid_ = studyUid;
    completenessSince_ = nowMs();
    if (!completenessTimer_) {
        completenessTimer_ = new QTimer(this);
        connect(completenessTimer_, &QTimer::timeout, this, [this] {
            if (host_.openStudyUid() != completenessUid_ ||
                nowMs() - completenessSince_ > completenessForMs) {
                completenessTimer_->stop();
                return;
            }
            autoCheckOpenStudy(completenessUid_);
        });
    }
    completenessTimer_->start(completenessEveryMs);
}

void LaunchOpener::whenRisDownloadDone(const QString& key, bool waitForImports, std::function<void()> action,
                                       std::function<void()> superseded)
{
    const auto it = deferred_.find(key);
    if (it == deferred_.end()) {
        logLine(QStringLiteral("Adiado até o download do RIS terminar: %1").arg(key));
        deferred_.emplace(key, Deferred{waitForImports, std::move(action), std::move(superseded)});
    } else {
        const std::function<void()> replaced = std::move(it->second.superseded);
        it->second = Deferred{waitForImports, std::move(action), std::move(superseded)};
        if (replaced)
            replaced();
    }
    if (!deferralTimer_) {
        deferralTimer_ = new QTimer(this);
        connect(deferralTimer_, &QTimer::timeout, this, &LaunchOpener::deferralTick);
    }
    deferralTimer_->setInterval(deferralTickMs);
    if (!deferralTimer_->isActive())
        deferralTimer_->start();
}

void LaunchOpener::deferralTick()
{
    if (anyWindowBusy(false))
        return;
    const bool importsBusy = anyWindowBusy(true);
    std::vector<std::function<void()>> ready;
    for (auto it = deferred_.begin(); it != deferred_.end();) {
        if (it->second.waitForImports && importsBusy) {
            ++it;
            continue;
        }
        ready.push_back(std::move(it->second.action));
        it = deferred_.erase(it);
    }
    if (deferred_.empty() && deferralTimer_)
        deferralTimer_->stop();
    for (const auto& action : ready)
        if (action)
            action();
}

} // namespace qd::app
