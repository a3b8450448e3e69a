// The window's side of the remote prior search and of the preload of the
// open study: the rooms that do the work (app/priors/, app/opening/) and the
// forwarding lines they talk to.
#include "app/launch/launch_opener.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/window_priors_host.h"
#include "app/opening/study_preload.h"
#include "app/pacs/pacs_panel.h"
#include "app/series/series_items.h"
#include "app/series/series_thumb_list.h"
#include "db/study_database.h"
#include "dicom/cache/volume_cache.h"

#include <QListWidget>

namespace qd::app {

QString WindowPriorsHost::openStudyUid() const
{
    return window_.seriesList_.empty() ? QString()
                                       : QString::fromStdString(window_.seriesList_.front().studyUid);
}

QString WindowPriorsHost::patientId() const
{
    return window_.seriesList_.empty() ? QString()
                                       : fromDicomText(window_.seriesList_.front().patientId).trimmed();
}

QString WindowPriorsHost::firstImagePath() const
{
    if (window_.seriesList_.empty() || window_.seriesList_.front().images.empty())
        return {};
    return QString::fromStdString(window_.seriesList_.front().images.front().path);
}

QString WindowPriorsHost::requestKeyFor(const QString& studyUid) const
{
    return window_.launchOpener()->requestKeyFor(studyUid);
}

bool WindowPriorsHost::isLocalStudy(const QString& studyUid) const
{
    if (window_.seriesThumbs_)
        for (int row = 0; row < window_.seriesThumbs_->count(); ++row) {
            const QListWidgetItem* item = window_.seriesThumbs_->item(row);
            if (item->data(seriesrole::kIndex).toInt() == seriesrole::kLocalPriorRow &&
                item->data(seriesrole::kStudyUid).toString() == studyUid)
                return true;
        }
    return !window_.studySeriesFromDatabase(studyUid).empty();
}

qd::net::LocalAe WindowPriorsHost::localAe() const
{
    return window_.pacsPanel_ ? window_.pacsPanel_->networkConfig().local() : qd::net::LocalAe{};
}

std::vector<qd::net::Node> WindowPriorsHost::nodes() const
{
    std::vector<qd::net::Node> nodes;
    if (window_.pacsPanel_)
        for (const qd::net::Node& node : window_.pacsPanel_->networkConfig().nodes)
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
        if (!other || other == &window_ || other->seriesList_.empty() ||
            QString::fromStdString(other->seriesList_.front().studyUid) != open || !other->priorSearch_)
            continue;
        other->priorSearch_->add(other->priorSearch_->generation(), priors, true);
    }
}

void MainWindow::searchRemotePriors()
{
    if (!priorSearch_) {
        priorsHost_ = std::make_unique<WindowPriorsHost>(*this);
        priorSearch_ = new RemotePriorSearch(*priorsHost_, this);
    }
    priorSearch_->search();
}

void MainWindow::preloadStudy()
{
    if (preloadCancel_)
        preloadCancel_->store(true);
    preloadCancel_ = std::make_shared<std::atomic<bool>>(false);
    if (!volumeCache_)
        return;
    std::vector<PreloadCandidate> candidates;
    for (int index : currentStudySeries()) {
        const qd::dicom::SeriesInfo& s = seriesList_[std::size_t(index)];
        PreloadCandidate c;
        c.index = index;
        const int images = qd::dicom::imageCount(s);
        c.bytes = std::uint64_t(std::max(s.rows, 0)) * std::uint64_t(std::max(s.columns, 0)) *
                  std::uint64_t(images) * 2;
        c.cached = volumeCache_->contains(s);
        c.shown = std::find(paneSeries_.begin(), paneSeries_.end(), index) != paneSeries_.end();
        c.multiImage = images > 1;
        candidates.push_back(c);
    }
    const std::vector<int> picked = pickPreloadSeries(
        candidates, preloadLimitsFor(qd::dicom::physicalMemoryBytes(), volumeCache_->budget));
    if (picked.empty())
        return;
    std::vector<qd::dicom::SeriesInfo> series;
    std::vector<std::uint64_t> sizes;
    for (int index : picked) {
        series.push_back(seriesList_[std::size_t(index)]);
        for (const auto& c : candidates)
            if (c.index == index)
                sizes.push_back(c.bytes);
    }
    runPreload(std::move(series), std::move(sizes), volumeCache_, preloadCancel_);
}

} // namespace qd::app
