// The window's side of launch links: its pending link and the same-day
// check a link's completion arms (app/jobs/path_jobs.h). Opening the archive
// itself is the StudyOpener's.
#include "app/jobs/path_jobs.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/main_window_p.h"

namespace qd::app {

void MainWindow::showSameDayExams()
{
    // The list of the patient's other exams of the day comes from the reading
    // queue; without one there is nothing to show for the armed study.
    if (d_->seriesList_.empty() || d_->sameDayStudyUid_.isEmpty())
        return;
    if (QString::fromStdString(d_->seriesList_.front().studyUid) != d_->sameDayStudyUid_)
        return;
}

LaunchLinkWindow MainWindow::launchLinkWindow()
{
    LaunchLinkWindow hooks;
    hooks.window = this;
    // The completion calls these only while the window lives.
    hooks.pendingLink = [this] { return d_->pendingLaunchUrl_; };
    hooks.clearPendingLink = [this] { d_->pendingLaunchUrl_.clear(); };
    hooks.setSameDayStudy = [this](const QString& studyUid) { d_->sameDayStudyUid_ = studyUid; };
    hooks.showSameDayExams = [this] { showSameDayExams(); };
    return hooks;
}

} // namespace qd::app
