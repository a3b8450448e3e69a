// The window's side of anonymising a study of the local database: the dialog,
// the background task, the audit record and the import of the copy; and the
// entries of the anonymiser and the tag browser.
#include "app/anonymize/anonymize_dialog.h"
#include "app/audit/audit.h"
#include "app/database/database_panel.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/main_window_p.h"
#include "db/study_database.h"
#include "dicom/uid/uid_generation.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>

namespace qd::app {

void MainWindow::wireAnonymizeAndTags()
{
    const auto take = [this](const QString& name, const std::function<void()>& run) {
        if (QAction* a = findChild<QAction*>(name)) {
            disconnect(a, &QAction::triggered, this, &MainWindow::sayNotAvailable);
            a->setProperty("qdIndisponivel", QVariant());
            connect(a, &QAction::triggered, this, run);
        }
    };
    take(QStringLiteral("anonimizarEstudo"),
         [this] { anonymizeStudy(d_->databasePanel_ ? d_->databasePanel_->currentStudyUid() : QString()); });
    take(QStringLiteral("tagsDicom"), [this] { openTagBrowser(); });
    if (d_->databasePanel_)
        connect(d_->databasePanel_, &DatabasePanel::anonymizeRequested, this, &MainWindow::anonymizeStudy);
}

void MainWindow::anonymizeStudy(const QString& studyUid)
{
    if (studyUid.isEmpty()) {
        showStatusPlain(tr("Selecione um estudo no banco para anonimizar."));
        return;
    }
    const std::vector<qd::dicom::SeriesInfo> series = studySeriesFromDatabase(studyUid);
    std::vector<std::string> files;
    for (const auto& s : series)
        for (const auto& image : s.images)
            files.push_back(image.path);
    if (files.empty()) {
        showStatusPlain(tr("O estudo não tem imagens no banco local para anonimizar."));
        return;
    }
    const QString dataFolder = QString::fromStdString(qd::db::dataFolder().string());
    const QByteArray key = anonymizationKey(dataFolder);
    AnonymizeDialog dialog(anonymousPatientId(key, QString::fromStdString(series.front().patientId)), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const bool toDatabase = dialog.toDatabase();
    QString folder;
    if (!toDatabase) {
        folder = QFileDialog::getExistingDirectory(this, tr("Pasta para o estudo anonimizado"), QString(),
                                                   QFileDialog::ShowDirsOnly);
        if (folder.isEmpty())
            return;
    } else {
        // The same study always lands in the same folder; the name comes from
        // the keyed remap, so it does not reveal the original UID.
        folder = QDir(dataFolder)
                     .filePath(QStringLiteral("Biblioteca/Anonimizados/") +
                               QString::fromStdString(
                                   qd::dicom::keyedUid(key.toStdString(), studyUid.toStdString())));
    }
    qd::dicom::AnonymizeOptions options = dialog.options();
    options.uidKey = key.toStdString();
    const audit::Object object = audit::objectForSeriesList(series);
    const QString destination = toDatabase ? tr("banco local") : tr("pasta escolhida");
    auto written = std::make_shared<std::vector<std::string>>();
    const std::string out = folder.toStdString();
    BackgroundTask::Job job = [files, out, options, written](const TaskProgress& progress,
                                                             std::atomic<bool>& cancel) {
        std::string error;
        *written = qd::dicom::anonymizeFiles(
            files, out, options,
            [&progress](int done, int total) {
                if (progress)
                    progress(static_cast<std::uint64_t>(done), static_cast<std::uint64_t>(total));
            },
            &cancel, &error);
        if (!error.empty())
            return tr("Anonimização com falhas: %1").arg(QString::fromStdString(error));
        return tr("%1 imagem(ns) anonimizada(s) em %2").arg(written->size()).arg(QString::fromStdString(out));
    };
    QPointer<MainWindow> self(this);
    auto done = [self, written, object, destination, toDatabase](const QString& result) {
        if (!self)
            return;
        self->showStatusPlain(result);
        audit::record(QStringLiteral("anonimizar"), object, destination, !written->empty(),
                      tr("%1 imagem(ns) anonimizada(s)").arg(written->size()));
        if (toDatabase && !written->empty() && self->d_->databasePanel_) {
            std::vector<std::filesystem::path> paths;
            for (const auto& p : *written)
                paths.push_back(std::filesystem::u8path(p));
            self->d_->databasePanel_->importFiles(paths, tr("Adicionando o estudo anonimizado ao banco..."),
                                                  QString());
        }
    };
    submitTask(tr("Anonimizando %1 imagem(ns)...").arg(files.size()), std::move(job), std::move(done), 0,
               std::make_shared<std::atomic<bool>>(false));
}

} // namespace qd::app
