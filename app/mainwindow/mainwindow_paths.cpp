// The window's side of opening paths: the command line's paths, launch
// links, folder imports, sending a study and the open study's files. Opening
// the paths themselves is the StudyOpener's.
#include "app/launch/launch_opener.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/main_window_p.h"
#include "app/mainwindow/status_label.h"
#include "app/pacs/pacs_panel.h"
#include "app/database/database_panel.h"
#include "db/study_database.h"

#include <QPointer>
#include <QTimer>

namespace qd::app {

void MainWindow::openStartupPaths(const QStringList& paths, std::function<void(bool)> done)
{
    QPointer<MainWindow> self(this);
    openPaths(
        paths,
        [self, done = std::move(done)](bool ok) {
            if (!ok && self && self->d_->statusCard_)
                self->d_->statusCard_->keepShown();
            if (done)
                done(ok);
        },
        false);
}

void MainWindow::openLaunchUrl(const QString& link, std::function<void(bool)> done)
{
    emit launchUrlRequested(link);
    launchOpener()->openLaunchUrl(link, std::move(done));
}

void MainWindow::importFolder(const QString& folder)
{
    if (d_->databasePanel_)
        d_->databasePanel_->importFolder(folder);
}

void MainWindow::sendStudy(const QString& studyUid, int nodeIndex)
{
    if (studyUid.isEmpty()) {
        showStatusText(tr("Selecione um estudo no banco para enviar."));
        return;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& series : studySeriesFromDatabase(studyUid))
        for (const auto& image : series.images)
            files.emplace_back(image.path);
    if (files.empty()) {
        showStatusText(tr("Este estudo não tem imagens no banco para enviar."));
        return;
    }
    d_->pacsPanel_->chooseNodeAndSend(
        files, tr("o exame inteiro (%n imagem(ns))", nullptr, int(files.size())), nodeIndex);
}

std::vector<std::string> MainWindow::currentStudyFiles() const
{
    std::vector<std::string> out;
    if (d_->seriesList_.empty())
        return out;
    if (!d_->studyDatabase_->isOpen() &&
        !d_->studyDatabase_->open(qd::db::databaseFile(qd::db::dataFolder())))
        return out;
    for (const auto& series : d_->studyDatabase_->seriesOf(d_->seriesList_.front().studyUid))
        for (const auto& image : series.images)
            out.push_back(image.path);
    return out;
}

} // namespace qd::app
