// The window's side of the measurements panel (the "Medidas" dock following
// the active pane) and of the recent-studies popup with its thumbnails.
#include "app/database/database_panel.h"
#include "app/mainwindow/main_window_p.h"
#include "app/measurements/measurements_panel.h"
#include "app/opening/study_opener.h"
#include "app/preview/preview_text.h"
#include "dicom/preview/thumbnail.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QDockWidget>
#include <QFutureWatcher>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace qd::app {

namespace {

QImage imageOf(const qd::dicom::Thumbnail& t)
{
    if (t.empty())
        return {};
    const bool rgb = t.channels == 3;
    return QImage(t.pixels.data(), t.width, t.height, t.width * (rgb ? 3 : 1),
                  rgb ? QImage::Format_RGB888 : QImage::Format_Grayscale8)
        .copy();
}

QString dateText(const std::string& date)
{
    const QString d = QString::fromStdString(date);
    return d.size() == 8 ? QStringLiteral("%1/%2/%3").arg(d.mid(6, 2), d.mid(4, 2), d.left(4)) : d;
}

} // namespace

// ---------------------------------------------------------------- measurements

MeasurementsPanel* MainWindow::measurementsPanel() const
{
    return d_->measurementsPanel_;
}

void MainWindow::buildMeasurementsDock()
{
    d_->measurementsPanel_ = new MeasurementsPanel(this);
    d_->measurementsPanel_->setAuditSource(this);
    d_->measureDock_ = new QDockWidget(tr("Medidas"), this);
    d_->measureDock_->setObjectName(QStringLiteral("measureDock"));
    d_->measureDock_->setWidget(d_->measurementsPanel_);
    addDockWidget(Qt::RightDockWidgetArea, d_->measureDock_);
    d_->measureDock_->hide();
    QAction* toggle = d_->measureDock_->toggleViewAction();
    toggle->setText(tr("Painel de medidas"));
    toggle->setObjectName(QStringLiteral("painelMedidas"));
    toggle->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+M")));
    addAction(toggle);
    if (d_->viewMenu_)
        d_->viewMenu_->addAction(toggle);
    d_->measurementsPanel_->setView(activeView());
    connect(d_->viewerGrid_, &qd::view::ViewerGrid::activeChanged, this,
            [this] { d_->measurementsPanel_->setView(activeView()); });
    connect(d_->measureDock_, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible)
            d_->measurementsPanel_->refresh();
    });
}

// ---------------------------------------------------------------- recent studies

QThreadPool* MainWindow::thumbnailPool()
{
    if (!d_->previewPool_) {
        // A pool of its own rather than the quick-open one: its threads drop
        // to idle priority for good (Linux cannot raise them back), which the
        // quick opening's database reads must not inherit.
        d_->previewPool_ = new QThreadPool(this);
        d_->previewPool_->setObjectName(QStringLiteral("qdPoolMiniaturas"));
        const int ideal = QThread::idealThreadCount();
        d_->previewPool_->setMaxThreadCount(ideal <= 3 ? 1 : std::min(ideal / 4, 2));
        // A closing window drops the decodes not started yet instead of
        // waiting for them.
        QThreadPool* pool = d_->previewPool_;
        connect(this, &QObject::destroyed, pool, [pool] { pool->clear(); });
    }
    return d_->previewPool_;
}

void MainWindow::showRecentStudies(QWidget* anchor)
{
    const LatestRequest::Ticket ticket = d_->recentRequest_.next();
    auto* popup = new QFrame(this, Qt::Popup);
    popup->setObjectName(QStringLiteral("recentPopup"));
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setStyleSheet(
        QStringLiteral("QFrame#recentPopup { background: #202020; border: 1px solid #3a3a3a; }"
                       "QListWidget { background: transparent; border: none; color: #f0f0f0; }"));
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* list = new QListWidget(popup);
    list->setIconSize(QSize(56, 56));
    list->setMinimumWidth(420);
    layout->addWidget(list);
    // The popup's ticket ends with it: thumbnails still pending do no work.
    connect(popup, &QObject::destroyed, this, [this, ticket] { d_->recentRequest_.cancelIfCurrent(ticket); });
    const QString openUid = activeStudyUid();
    const std::vector<qd::db::StudyRow> rows =
        d_->databasePanel_ ? d_->databasePanel_->recentStudies(20, openUid) : std::vector<qd::db::StudyRow>{};
    if (rows.empty()) {
        auto* item = new QListWidgetItem(tr("Nenhum exame visualizado ainda."), list);
        item->setFlags(Qt::NoItemFlags);
    }
    for (const qd::db::StudyRow& row : rows) {
        const QString name = cleanDicomQString(row.patientName);
        const QString patient = name.isEmpty() ? tr("Paciente não informado") : name;
        const QString description =
            row.description.empty() ? tr("Estudo sem descrição") : QString::fromStdString(row.description);
        const QString modalities =
            QString::fromStdString(row.modalities).replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString detail1 = QStringLiteral("%1 · %2").arg(dateText(row.studyDate), modalities);
        const QString detail2 = tr("Visto em %1").arg(QString::fromStdString(row.viewedAt));
        auto* item =
            new QListWidgetItem(QStringLiteral("%1\n%2 · %3").arg(patient, description, detail1), list);
        const QString uid = QString::fromStdString(row.studyUid);
        item->setData(Qt::UserRole, uid);
        item->setData(Qt::UserRole + 1, patient);
        item->setData(Qt::UserRole + 2, detail1);
        item->setData(Qt::UserRole + 3, detail2);
        item->setData(Qt::UserRole + 4, description);
        item->setData(Qt::UserRole + 5, modalities);
        loadRecentThumbnail(list, item, uid, ticket);
    }
    connect(list, &QListWidget::itemActivated, this, [this, popup](QListWidgetItem* item) {
        const QString uid = item->data(Qt::UserRole).toString();
        popup->close();
        if (!uid.isEmpty())
            openStudyQuick(uid);
    });
    connect(list, &QListWidget::itemClicked, list, &QListWidget::itemActivated);
    popup->adjustSize();
    if (anchor)
        popup->move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    popup->show();
}

void MainWindow::loadRecentThumbnail(QListWidget* list, QListWidgetItem* item, const QString& studyUid,
                                     const LatestRequest::Ticket& ticket)
{
    if (!list || !item || !d_->opener_)
        return;
    QPointer<MainWindow> self(this);
    QPointer<QListWidget> guard(list);
    d_->opener_->readStudySeries(
        studyUid, ticket, list,
        [self, guard, item, ticket](std::shared_ptr<std::vector<qd::dicom::SeriesInfo>> series) {
            if (!self || !guard || !series || series->empty() || ticket.raised())
                return;
            // The series with the most images; the first of equals wins.
            const qd::dicom::SeriesInfo* largest = &series->front();
            for (const qd::dicom::SeriesInfo& s : *series)
                if (qd::dicom::imageCount(s) > qd::dicom::imageCount(*largest))
                    largest = &s;
            auto* watcher = new QFutureWatcher<qd::dicom::Thumbnail>(guard);
            QObject::connect(watcher, &QFutureWatcherBase::finished, guard, [guard, watcher, item] {
                const QImage image = imageOf(watcher->result());
                watcher->deleteLater();
                if (!guard || image.isNull())
                    return;
                item->setData(Qt::DecorationRole, QIcon(QPixmap::fromImage(image)));
            });
            const qd::dicom::SeriesInfo copy = *largest;
            watcher->setFuture(
                QtConcurrent::run(self->thumbnailPool(), [copy, ticket]() -> qd::dicom::Thumbnail {
                    if (ticket.raised())
                        return {};
                    QThread::currentThread()->setPriority(QThread::IdlePriority);
                    return qd::dicom::seriesThumbnail(copy, 160);
                }));
        });
}

} // namespace qd::app
