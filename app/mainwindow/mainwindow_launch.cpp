// The window's side of launch links and RIS downloads: the room that does
// the work (app/launch/launch_opener.h) and the forwarding lines it talks to.
#include "app/database/database_panel.h"
#include "app/examrefresh/exam_refresh.h"
#include "app/launch/launch_opener.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/main_window_p.h"
#include "app/mainwindow/status_label.h"
#include "app/mainwindow/window_launch_host.h"
#include "app/pacs/pacs_panel.h"

#include <QAction>
#include <QProgressBar>
#include <QSettings>
#include <QTimer>

namespace qd::app {

LaunchOpener* MainWindow::launchOpener()
{
    if (!d_->launch_) {
        d_->launchHost_ = std::make_unique<WindowLaunchHost>(*this);
        d_->launch_ = new LaunchOpener(*d_->launchHost_, this);
    }
    return d_->launch_;
}

bool MainWindow::anyWindowBusy(bool includeImports)
{
    if (LaunchOpener::anyWindowBusy(includeImports))
        return true;
    for (MainWindow* w : openWindows()) {
        // A download another room runs for the window counts the same.
        if (w->d_->risDownloadRunning_)
            return true;
        // Imports of every panel run through one process-wide queue view.
        if (includeImports && DatabasePanel::importInProgress())
            return true;
    }
    return false;
}

QWidget* WindowLaunchHost::hostWidget()
{
    return window_.isReportWorkerWindow() ? nullptr : &window_;
}

DatabasePanel* WindowLaunchHost::databasePanel() const
{
    return window_.d_->databasePanel_;
}

std::vector<qd::dicom::SeriesInfo> WindowLaunchHost::storedSeries(const QString& studyUid)
{
    return window_.studySeriesFromDatabase(studyUid);
}

QString WindowLaunchHost::openStudyUid() const
{
    return window_.d_->seriesList_.empty() ? QString()
                                           : QString::fromStdString(window_.d_->seriesList_.front().studyUid);
}

QString WindowLaunchHost::activeStudyUid() const
{
    return window_.activeStudyUid();
}

void WindowLaunchHost::openSeriesList(const std::vector<qd::dicom::SeriesInfo>& series,
                                      std::function<void(bool)> done)
{
    window_.openSeriesList(series, std::move(done));
}

void WindowLaunchHost::openFolder(const QString& folder, std::function<void(bool)> done)
{
    window_.openFolder(folder, std::move(done));
}

void WindowLaunchHost::openZip(const QString& archive, std::function<void(bool)> done, bool import,
                               const QString& targetFolder)
{
    window_.openZip(archive, std::move(done), import, targetFolder);
}

void WindowLaunchHost::importFolder(const QString& folder)
{
    window_.importFolder(folder);
}

void WindowLaunchHost::importFiles(const std::vector<std::filesystem::path>& files, const QString& label,
                                   const QString& source)
{
    if (window_.d_->databasePanel_)
        window_.d_->databasePanel_->importFiles(files, label, source);
}

bool WindowLaunchHost::importsBusy() const
{
    return window_.d_->databasePanel_ && window_.d_->databasePanel_->isImportRunning();
}

void WindowLaunchHost::showStatus(const QString& text, bool working)
{
    window_.showStatusPlain(text, working);
}

void WindowLaunchHost::showBar(int value, int maximum)
{
    window_.showBusyBar(value, maximum);
}

void WindowLaunchHost::hideBar()
{
    window_.hideBusyBar();
}

void WindowLaunchHost::readingQueueStudyOpened(const QString& studyUid, bool outsideQueue)
{
    window_.readingQueueStudyOpened(studyUid, outsideQueue);
}

void WindowLaunchHost::closeResumeBar()
{
    // This build offers no resume bar.
}

void WindowLaunchHost::setPortalReportsUrl(const QUrl& url)
{
    if (auto* action = window_.findChild<QAction*>(QStringLiteral("laudosPortal")))
        action->setEnabled(url.isValid());
}

void WindowLaunchHost::armSameDayCheck(const QString& studyUid)
{
    window_.d_->sameDayStudyUid_ = studyUid;
    QPointer<MainWindow> self(&window_);
    QTimer::singleShot(1500, &window_, [self] {
        if (self)
            self->showSameDayExams();
    });
}

bool WindowLaunchHost::hasPacsPanel() const
{
    return window_.d_->pacsPanel_ != nullptr;
}

bool WindowLaunchHost::completeStudyOnPacs(const QString& studyUid,
                                           const std::map<std::string, int>& seriesCounts,
                                           const QSet<QString>& knownSops)
{
    Q_UNUSED(studyUid);
    Q_UNUSED(seriesCounts);
    Q_UNUSED(knownSops);
    // The PACS panel completes studies once its nodes can be configured.
    return false;
}

void WindowLaunchHost::holdCompletionLock(const QString& studyUid,
                                          std::shared_ptr<examrefresh::StudyLock> lock)
{
    window_.holdAutoCheckLock(studyUid, std::move(lock));
}

void WindowLaunchHost::refreshAfterImport(const QString& studyUid)
{
    window_.notePacsArrival(studyUid);
}

} // namespace qd::app
