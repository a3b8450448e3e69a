// What the window does when the study list finishes an import: new series of
// the open study, a derived series' confirmation, studies waiting for their
// retrieval, the PACS-arrival difference and the "Atualizar do PACS" result,
// with the PACS panel's signals that prepare those decisions.
#include "app/database/database_panel.h"
#include "app/examrefresh/exam_refresh.h"
#include "app/log/program_log.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/main_window_p.h"
#include "app/mainwindow/status_label.h"
#include "app/pacs/pacs_panel.h"
#include "db/study_database.h"

#include <QStatusBar>
#include <QTimer>

namespace qd::app {
namespace {

// Studies with new PACS content are compared when they are open at an
// import completion; studies never opened must not pile up for good.
constexpr int kMaxPacsArrivals = 256;
// An automatic completion that never reports back frees its study after this.
constexpr int kAutoCheckLockMs = 15 * 60 * 1000;

int studyImages(const std::vector<qd::dicom::SeriesInfo>& list, const std::string& studyUid, int* seriesCount)
{
    int images = 0;
    int series = 0;
    for (const auto& s : list)
        if (s.studyUid == studyUid) {
            images += qd::dicom::imageCount(s);
            ++series;
        }
    if (seriesCount)
        *seriesCount = series;
    return images;
}

} // namespace

void MainWindow::connectImportSignals()
{
    if (d_->databasePanel_) {
        // The completion waits while the hidden assistant grid is in front,
        // and runs once the window's own grid is back.
        connect(d_->databasePanel_, &DatabasePanel::finished, this, [this](const QString& message) {
            const auto run = [this, message] { importCompleted(message); };
            if (!deferWhileAiWorkspace(run))
                run();
        });
        connect(d_->databasePanel_, &DatabasePanel::updateRequested, this,
                [this](const QString& studyUid) { updateStudyFromPacs(studyUid, -1); });
    }
    // The PACS panel's signals of this completion: wirePacsPanel.
}

std::vector<qd::dicom::SeriesInfo> MainWindow::studySeriesFromDatabase(const QString& studyUid)
{
    if (studyUid.isEmpty())
        return {};
    if (!d_->studyDatabase_->isOpen() &&
        !d_->studyDatabase_->open(qd::db::databaseFile(qd::db::dataFolder())))
        return {};
    return d_->studyDatabase_->seriesOf(studyUid.toUtf8().toStdString());
}

void MainWindow::replaceStudySeries(std::vector<qd::dicom::SeriesInfo> series)
{
    // The open study's series come fresh from the database; a prior exam
    // shown beside it stays in the list.
    if (series.empty() || d_->seriesList_.empty())
        return;
    const std::string study = d_->seriesList_.front().studyUid;
    for (const auto& s : d_->seriesList_)
        if (s.studyUid != study)
            series.push_back(s);
    installStudySeries(series);
}

void MainWindow::importCompleted(const QString& message)
{
    hideBusyBar();
    if (d_->statusLabel_) {
        const bool clean = d_->databasePanel_ && d_->databasePanel_->isQuietFinish();
        d_->statusLabel_->showPlain(clean ? QString() : message);
        // A clean ending is not shown, but the history says that the import
        // ended and what it brought, as it lists its start.
        if (clean && d_->statusCard_ && !message.isEmpty())
            d_->statusCard_->noteInHistory(message);
    }
    const QString openStudy =
        d_->seriesList_.empty() ? QString() : QString::fromUtf8(d_->seriesList_.front().studyUid.c_str());

    if (!d_->imports_.derivedSaveStudy.isEmpty()) {
        const QString study = std::exchange(d_->imports_.derivedSaveStudy, QString());
        if (study == openStudy)
            replaceStudySeries(studySeriesFromDatabase(study));
        if (auto done = std::exchange(d_->imports_.derivedSaveDone, nullptr))
            done(true, message);
    }

    finishArrivedPriors();

    // A copy: the list is cleared below while the study is still needed.
    const QStringList waiting = d_->imports_.openWhenRetrieved;
    for (const QString& uid : waiting) {
        if (studySeriesFromDatabase(uid).empty())
            continue;
        d_->imports_.openWhenRetrieved.clear();
        d_->imports_.requestedFromPacs.clear();
        if (uid != openStudy)
            openStudyFromDatabase(uid);
        break;
    }

    if (!openStudy.isEmpty() && !d_->seriesList_.empty() &&
        QString::fromUtf8(d_->seriesList_.front().studyUid.c_str()) == openStudy &&
        d_->imports_.pacsArrivals.remove(openStudy)) {
        const std::string study = openStudy.toUtf8().toStdString();
        int seriesBefore = 0;
        const int before = studyImages(d_->seriesList_, study, &seriesBefore);
        replaceStudySeries(studySeriesFromDatabase(openStudy));
        int seriesAfter = 0;
        const int after = studyImages(d_->seriesList_, study, &seriesAfter);
        const int added = after - before;
        if (std::exchange(d_->imports_.examRefreshStudy, QString()) == openStudy) {
            examrefresh::Outcome outcome;
            outcome.newImages = std::max(added, 0);
            finishExamRefresh(outcome);
        } else if (added < 1) {
            if (seriesAfter - seriesBefore >= 1 && d_->statusLabel_)
                d_->statusLabel_->showText(
                    tr("%n série(s) nova(s) baixada(s) do PACS.", nullptr, seriesAfter - seriesBefore));
        } else {
            examrefresh::Outcome outcome;
            outcome.newImages = added;
            flashStatusMessage(examrefresh::outcomeText(outcome), 10000);
        }
    }

    if (!d_->imports_.pacsUpdateStudy.isEmpty()) {
        const QString study = std::exchange(d_->imports_.pacsUpdateStudy, QString());
        const int count = static_cast<int>(studySeriesFromDatabase(study).size());
        if (count > d_->imports_.pacsUpdateSeriesBefore) {
            if (study == openStudy)
                openStudyFromDatabase(study);
            showStatusText(tr("Estudo atualizado do PACS: %n série(s) nova(s).", nullptr,
                              count - d_->imports_.pacsUpdateSeriesBefore));
        } else {
            showStatusText(tr("Estudo atualizado do PACS: nenhuma série nova."));
        }
    }
}

void MainWindow::awaitDerivedSave(const QString& studyUid, std::function<void(bool, const QString&)> done)
{
    d_->imports_.derivedSaveStudy = studyUid;
    d_->imports_.derivedSaveDone = std::move(done);
}

void MainWindow::awaitPacsUpdate(const QString& studyUid, int seriesBefore)
{
    d_->imports_.pacsUpdateStudy = studyUid;
    d_->imports_.pacsUpdateSeriesBefore = seriesBefore;
}

void MainWindow::retrieveFinished(bool ok, int images, bool viaMove)
{
    if (d_->imports_.pacsUpdateStudy.isEmpty())
        return;
    if (ok && images == 0 && !viaMove) {
        d_->imports_.pacsUpdateStudy.clear();
        showStatusText(tr("Estudo atualizado do PACS: nenhuma imagem recebida."));
    } else if (!ok) {
        // The panel reports the failure itself.
        d_->imports_.pacsUpdateStudy.clear();
    }
}

void MainWindow::notePacsArrival(const QString& studyUid)
{
    if (studyUid.isEmpty())
        return;
    if (d_->imports_.pacsArrivals.size() >= kMaxPacsArrivals &&
        !d_->imports_.pacsArrivals.contains(studyUid)) {
        // Keep what can still matter: the open study and those waiting to open.
        const QString open =
            d_->seriesList_.empty() ? QString() : QString::fromUtf8(d_->seriesList_.front().studyUid.c_str());
        for (auto it = d_->imports_.pacsArrivals.begin(); it != d_->imports_.pacsArrivals.end();)
            if (*it != open && !d_->imports_.openWhenRetrieved.contains(*it) &&
                !d_->imports_.requestedFromPacs.contains(*it))
                it = d_->imports_.pacsArrivals.erase(it);
            else
                ++it;
    }
    d_->imports_.pacsArrivals.insert(studyUid);
}

void MainWindow::studyArriving(const QString& studyUid, bool open)
{
    notePacsArrival(studyUid);
    if (open && d_->imports_.requestedFromPacs.contains(studyUid) &&
        !d_->imports_.openWhenRetrieved.contains(studyUid))
        d_->imports_.openWhenRetrieved.append(studyUid);
}

void MainWindow::studiesRequestedForOpening(const QStringList& studyUids)
{
    readingQueueStudyOpened(QString(), true);
    d_->imports_.requestedFromPacs = studyUids;
}

void MainWindow::studyCompleted(const QString& studyUid, int newSeries, int images, const QString& ending)
{
    logLine(QStringLiteral("PACS %1: conferência automática: %2").arg(studyUid, ending));
    if (const auto lock = d_->imports_.autoCheckLocks.take(studyUid))
        lock->release();
    if (newSeries > 0 || images > 0)
        notePacsArrival(studyUid);
}

void MainWindow::holdAutoCheckLock(const QString& studyUid, std::shared_ptr<examrefresh::StudyLock> lock)
{
    if (studyUid.isEmpty() || !lock)
        return;
    d_->imports_.autoCheckLocks.insert(studyUid, lock);
    // A completion that never reports (a lost association, a panel closed
    // mid-way) must not leave the study marked as being refreshed.
    std::weak_ptr<examrefresh::StudyLock> weak = lock;
    QTimer::singleShot(kAutoCheckLockMs, this, [this, studyUid, weak] {
        const auto held = weak.lock();
        if (!held || d_->imports_.autoCheckLocks.value(studyUid) != held)
            return;
        d_->imports_.autoCheckLocks.remove(studyUid);
        held->release();
        logLine(
            QStringLiteral("PACS %1: conferência automática sem resposta; estudo liberado").arg(studyUid));
    });
}

bool MainWindow::updateStudyFromPacs(const QString& studyUid, int node)
{
    if (studyUid.isEmpty() || !d_->pacsPanel_)
        return false;
    const auto& nodes = d_->pacsPanel_->networkConfig().nodes;
    if (nodes.empty()) {
        showStatusText(tr("Nenhum servidor PACS cadastrado: use Arquivo › Configurar rede DICOM..."));
        return false;
    }
    // The node asked for, else the first one that can deliver images now.
    int index = node >= 0 && node < int(nodes.size()) ? node : -1;
    for (int i = 0; index < 0 && i < int(nodes.size()); ++i) {
        const auto& n = nodes[std::size_t(i)];
        if (examrefresh::retrieveMethod(n.useWado, n.wadoUri, n.useGet,
                                        d_->pacsPanel_->isReceiverRunning()) != 4)
            index = i;
    }
    if (index < 0)
        index = 0; // the panel says why a C-MOVE cannot run
    d_->imports_.pacsUpdateSeriesBefore = int(studySeriesFromDatabase(studyUid).size());
    d_->imports_.pacsUpdateStudy = studyUid;
    if (!d_->pacsPanel_->retrieveStudies(nodes[std::size_t(index)], {studyUid.toUtf8().toStdString()},
                                         false)) {
        d_->imports_.pacsUpdateStudy.clear();
        return false;
    }
    return true;
}

void MainWindow::finishArrivedPriors()
{
    // Remote priors arrive with the prior search; nothing waits for them yet.
}

void MainWindow::finishExamRefresh(const examrefresh::Outcome& outcome)
{
    const QString text = examrefresh::outcomeText(outcome);
    if (!text.isEmpty() && d_->statusLabel_)
        d_->statusLabel_->showPlain(text);
}

void MainWindow::flashStatusMessage(const QString& text, int milliseconds)
{
    if (d_->autoReportWindow_ || text.isEmpty())
        return;
    MainWindow* target = this;
    if (!findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly) && d_->primaryWindow_)
        target = d_->primaryWindow_.data();
    target->statusBar()->showMessage(text, milliseconds);
}

} // namespace qd::app
