// The window's side of the actions that wait for RIS downloads and study
// imports to end, and of the once-a-minute study check.
#include "app/database/database_panel.h"
#include "app/deferred/ris_deferral.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/main_window_p.h"

#include <QDateTime>

namespace qd::app {

void MainWindow::setRisDownloadRunning(bool running)
{
    d_->risDownloadRunning_ = running;
}

void MainWindow::whenRisDownloadDone(const QString& key, bool waitForImports, std::function<void()> action)
{
    if (!d_->risDeferral_)
        d_->risDeferral_ = new RisDeferral([](bool strict) { return anyWindowBusy(strict); }, this);
    d_->risDeferral_->whenDone(key, waitForImports, std::move(action));
}

bool MainWindow::studyCheckDue(const QString& studyUid) const
{
    return !d_->risDeferral_ ||
           d_->risDeferral_->studyCheckDue(studyUid, QDateTime::currentMSecsSinceEpoch());
}

void MainWindow::noteStudyChecked(const QString& studyUid)
{
    if (!d_->risDeferral_)
        d_->risDeferral_ = new RisDeferral([](bool strict) { return anyWindowBusy(strict); }, this);
    d_->risDeferral_->noteStudyChecked(studyUid, QDateTime::currentMSecsSinceEpoch());
}

} // namespace qd::app
