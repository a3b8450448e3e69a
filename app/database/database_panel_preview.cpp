// The loader behind the study preview: the current row's series read from
// the database on a one-thread pool with its own connection, after a short
// delay that lets quick runs through the list load only the row kept.
#include "app/database/database_panel.h"
#include "app/preview/study_preview.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QSettings>
#include <QThreadPool>
#include <QTimer>
#include <QTreeWidget>
#include <QtConcurrent>

namespace qd::app {

using SeriesList = std::vector<qd::dicom::SeriesInfo>;

void DatabasePanel::buildPreviewLoader()
{
    previewDb_ = std::make_shared<qd::db::StudyDatabase>();
    previewPool_ = new QThreadPool(this);
    previewPool_->setMaxThreadCount(1);
    previewPool_->setExpiryTimeout(-1);
    previewTimer_ = new QTimer(this);
    previewTimer_->setSingleShot(true);
    previewTimer_->setInterval(20);
    selectionClock_ = std::make_shared<QElapsedTimer>();
    selectionClock_->start();

    connect(tree_, &QTreeWidget::currentItemChanged, this, [this] {
        previewCancel_->store(true);
        const qint64 now = selectionClock_->elapsed();
        previewTimer_->start(lastSelectionMs_ < 0 || now - lastSelectionMs_ >= 200 ? 20 : 120);
        lastSelectionMs_ = now;
    });
    connect(previewTimer_, &QTimer::timeout, this, [this] {
        const QString uid = currentStudyUid();
        if (!uid.isEmpty() && previewAction_ && previewAction_->isChecked()) {
            loadPreview(uid);
            return;
        }
        previewCancel_->store(true);
        preview_->hide();
    });
    if (previewAction_)
        connect(previewAction_, &QAction::toggled, this, [this](bool on) {
            QSettings().setValue(QStringLiteral("banco/previa"), on);
            previewTimer_->start(20);
        });
    connect(preview_, &StudyPreview::closeRequested, preview_, &QWidget::hide);
    connect(preview_, &StudyPreview::openRequested, this, &DatabasePanel::studyActivated);
}

void DatabasePanel::loadPreview(const QString& studyUid)
{
    previewCancel_->store(true);
    const std::uint64_t serial = ++previewRequests_;
    previewSerial_ = serial;
    previewCancel_ = std::make_shared<std::atomic<bool>>(false);
    const std::shared_ptr<std::atomic<bool>> cancel = previewCancel_;
    auto* watcher = new QFutureWatcher<std::shared_ptr<SeriesList>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, serial, cancel, studyUid] {
        const std::shared_ptr<SeriesList> result = watcher->result();
        watcher->deleteLater();
        if (serial != previewSerial_ || cancel->load() || !result)
            return;
        preview_->setStudy(studyUid, *result);
        preview_->show();
    });
    const std::shared_ptr<qd::db::StudyDatabase> database = previewDb_;
    const std::filesystem::path file = qd::db::databaseFile(dataDir_);
    const std::string uid = studyUid.toUtf8().toStdString();
    watcher->setFuture(
        QtConcurrent::run(previewPool_, [database, file, uid, cancel]() -> std::shared_ptr<SeriesList> {
            if (cancel->load())
                return nullptr;
            auto list = std::make_shared<SeriesList>();
            // Only this pool's one thread uses the connection.
            if (!database->isOpen() && !database->open(file))
                return list;
            *list = database->seriesOf(uid);
            return list;
        }));
}

} // namespace qd::app
