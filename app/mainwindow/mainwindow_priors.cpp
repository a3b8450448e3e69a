// The window's side of the remote prior search, of the preload of the open
// study and of the other work that starts beside an opening: the rooms that
// do the work (app/priors/, app/opening/, app/launch/) and the forwarding
// lines they talk to.
#include "app/launch/launch_opener.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/main_window_p.h"
#include "app/mainwindow/window_priors_host.h"
#include "app/opening/study_preload.h"
#include "app/pacs/pacs_panel.h"
#include "app/series/series_items.h"
#include "app/series/series_thumb_list.h"
#include "app/teaching/case_image.h"
#include "db/study_database.h"
#include "dicom/cache/volume_cache.h"

#include <QListWidget>

namespace qd::app {

QString WindowPriorsHost::openStudyUid() const
{
    return window_.d_->seriesList_.empty() ? QString()
                                           : QString::fromStdString(window_.d_->seriesList_.front().studyUid);
}

QString WindowPriorsHost::patientId() const
{
    return window_.d_->seriesList_.empty()
               ? QString()
               : fromDicomText(window_.d_->seriesList_.front().patientId).trimmed();
}

QString WindowPriorsHost::firstImagePath() const
{
    if (window_.d_->seriesList_.empty() || window_.d_->seriesList_.front().images.empty())
        return {};
    return QString::fromStdString(window_.d_->seriesList_.front().images.front().path);
}

QString WindowPriorsHost::requestKeyFor(const QString& studyUid) const
{
    return window_.launchOpener()->requestKeyFor(studyUid);
}

bool WindowPriorsHost::isLocalStudy(const QString& studyUid) const
{
    if (window_.d_->seriesThumbs_)
        for (int row = 0; row < window_.d_->seriesThumbs_->count(); ++row) {
            const QListWidgetItem* item = window_.d_->seriesThumbs_->item(row);
            if (item->data(seriesrole::kIndex).toInt() == seriesrole::kLocalPriorRow &&
                item->data(seriesrole::kStudyUid).toString() == studyUid)
                return true;
        }
    return !window_.studySeriesFromDatabase(studyUid).empty();
}

qd::net::LocalAe WindowPriorsHost::localAe() const
{
    return window_.d_->pacsPanel_ ? window_.d_->pacsPanel_->networkConfig().local() : qd::net::LocalAe{};
}

std::vector<qd::net::Node> WindowPriorsHost::nodes() const
{
    std::vector<qd::net::Node> nodes;
    if (window_.d_->pacsPanel_)
        for (const qd::net::Node& node : window_.d_->pacsPanel_->networkConfig().nodes)
            if (!node.useWado) // DICOMweb nodes answer QIDO, not C-FIND
                nodes.push_back(node);
    return nodes;
}

bool WindowPriorsHost::risDownloadRunning() const
{
    return MainWindow::anyWindowBusy(false);
}

void WindowPriorsHost::whenRisDownloadDone(const QString& key, std::function<void()> action)
{
    window_.launchOpener()->whenRisDownloadDone(key, false, std::move(action));
}

void WindowPriorsHost::showRemotePriors(const QList<RemotePrior>& added)
{
    window_.showRemotePriorRows(added);
}

void WindowPriorsHost::shareRemotePriors(const QList<RemotePrior>& priors)
{
    const QString open = openStudyUid();
    for (MainWindow* other : window_.windowGroup()) {
        if (!other || other == &window_ || other->d_->seriesList_.empty() ||
            QString::fromStdString(other->d_->seriesList_.front().studyUid) != open ||
            !other->d_->priorSearch_)
            continue;
        other->d_->priorSearch_->add(other->d_->priorSearch_->generation(), priors, true);
    }
}

void MainWindow::searchRemotePriors()
{
    if (!d_->priorSearch_) {
        d_->priorsHost_ = std::make_unique<WindowPriorsHost>(*this);
        d_->priorSearch_ = new RemotePriorSearch(*d_->priorsHost_, this);
    }
    d_->priorSearch_->search();
}

RemotePriorSearch* MainWindow::remotePriors() const
{
    return d_->priorSearch_;
}

void MainWindow::stopPreload()
{
    if (d_->preloadCancel_)
        d_->preloadCancel_->store(true);
}

void MainWindow::preloadStudy()
{
    stopPreload();
    d_->preloadCancel_ = std::make_shared<std::atomic<bool>>(false);
    if (!d_->volumeCache_)
        return;
    std::vector<PreloadCandidate> candidates;
    for (int index : currentStudySeries()) {
        const qd::dicom::SeriesInfo& s = d_->seriesList_[std::size_t(index)];
        PreloadCandidate c;
        c.index = index;
        const int images = qd::dicom::imageCount(s);
        c.bytes = std::uint64_t(std::max(s.rows, 0)) * std::uint64_t(std::max(s.columns, 0)) *
                  std::uint64_t(images) * 2;
        c.cached = d_->volumeCache_->contains(s);
        c.shown = std::find(d_->paneSeries_.begin(), d_->paneSeries_.end(), index) != d_->paneSeries_.end();
        c.multiImage = images > 1;
        candidates.push_back(c);
    }
    const std::vector<int> picked = pickPreloadSeries(
        candidates, preloadLimitsFor(qd::dicom::physicalMemoryBytes(), d_->volumeCache_->budget));
    if (picked.empty())
        return;
    std::vector<qd::dicom::SeriesInfo> series;
    std::vector<std::uint64_t> sizes;
    for (int index : picked) {
        series.push_back(d_->seriesList_[std::size_t(index)]);
        for (const auto& c : candidates)
            if (c.index == index)
                sizes.push_back(c.bytes);
    }
    runPreload(std::move(series), std::move(sizes), d_->volumeCache_, d_->preloadCancel_);
}

void MainWindow::startStudySideWork(const QString& studyUid)
{
    if (d_->seriesList_.empty())
        return;
    if (!d_->autoReportWindow_ && d_->volumeCache_)
        qInfo("Memória: app %.0f MB, cache %.0f de %.0f MB (exame com %d série(s))",
              double(qd::dicom::processFootprintBytes()) / 1048576.0,
              double(d_->volumeCache_->usedBytes()) / 1048576.0, double(d_->volumeCache_->budget) / 1048576.0,
              int(d_->seriesList_.size()));
    // Completeness checks: only a primary window, and never a teaching case.
    const auto& first = d_->seriesList_.front();
    const bool teachingCase = !first.images.empty() && qd::app::teaching::isCaseImage(
                                                           QString::fromStdString(first.images.front().path));
    if (!d_->primaryWindow_ && !d_->autoReportWindow_ && !teachingCase)
        launchOpener()->startCompletenessChecks(studyUid);
}

} // namespace qd::app
