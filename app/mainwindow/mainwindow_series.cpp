// The series column of the main window: the cards of the loaded series and
// their order, the prior studies appended below them, the thumbnails decoded
// in the background, the study card with its fold, and the per-pane controls
// that depend on the series list.
#include "app/jobs/series_jobs.h"
#include "app/mainwindow/main_window.h"
#include "app/series/series_items.h"
#include "app/series/series_thumb_list.h"
#include "app/series/study_card.h"
#include "db/study_database.h"
#include "view/overlay/presentation.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QFutureWatcher>
#include <QIcon>
#include <QListWidget>
#include <QPixmap>
#include <QSignalBlocker>
#include <QThread>
#include <QThreadPool>
#include <QToolButton>
#include <QtConcurrent>

#include <algorithm>

namespace qd::app {

namespace {

using namespace seriesrole;

QIcon placeholderIcon()
{
    static const QIcon icon = [] {
        QPixmap black(96, 96);
        black.fill(Qt::black);
        return QIcon(black);
    }();
    return icon;
}

} // namespace

QListWidgetItem* MainWindow::makeSeriesItem(int seriesIndex) const
{
    if (seriesIndex < 0 || seriesIndex >= static_cast<int>(seriesList_.size()))
        return nullptr;
    const qd::dicom::SeriesInfo& series = seriesList_[static_cast<std::size_t>(seriesIndex)];
    const QString title = seriesCardTitle(series);
    const QString second = seriesCardSecondLine(series);
    auto* item = new QListWidgetItem(title + QLatin1Char('\n') + second);
    item->setIcon(placeholderIcon());
    // Rich text with the description escaped, whatever it holds.
    item->setToolTip(QStringLiteral("<qt>%1<br>%2</qt>").arg(title.toHtmlEscaped(), second.toHtmlEscaped()));
    item->setData(kIndex, seriesIndex);
    item->setData(kTitle, title);
    item->setData(kModality, QString::fromStdString(series.modality));
    item->setData(kNumber, QString::number(series.seriesNumber));
    item->setData(kImageCount, QString::number(qd::dicom::imageCount(series)));
    return item;
}

QListWidgetItem* MainWindow::seriesItemFor(int seriesIndex) const
{
    if (!seriesThumbs_)
        return nullptr;
    for (int row = 0; row < seriesThumbs_->count(); ++row) {
        QListWidgetItem* item = seriesThumbs_->item(row);
        bool ok = false;
        if (item->data(kIndex).toInt(&ok) == seriesIndex && ok)
            return item;
    }
    return nullptr;
}

void MainWindow::sortSeriesCards(bool ascending)
{
    seriesSortAscending_ = ascending;
    if (seriesList_.empty() || !seriesThumbs_)
        return;
    const std::string& study = seriesList_.front().studyUid;
    const auto belongs = [this, &study](const QListWidgetItem* item) {
        const int index = item->data(kIndex).toInt();
        return index >= 0 && index < static_cast<int>(seriesList_.size()) &&
               seriesList_[static_cast<std::size_t>(index)].studyUid == study;
    };
    int first = -1;
    for (int row = 0; row < seriesThumbs_->count(); ++row)
        if (belongs(seriesThumbs_->item(row))) {
            first = row;
            break;
        }
    if (first < 0)
        return;
    int end = first;
    while (end < seriesThumbs_->count() && belongs(seriesThumbs_->item(end)))
        ++end;

    struct Card
    {
        QListWidgetItem* item;
        bool marked;
        int number;
    };
    std::vector<Card> cards;
    {
        const QSignalBlocker block(seriesThumbs_);
        for (int row = first; row < end; ++row) {
            QListWidgetItem* item = seriesThumbs_->takeItem(first);
            const int index = item->data(kIndex).toInt();
            cards.push_back(
                {item,
                 isMarkedDescription(fromDicomText(seriesList_[static_cast<std::size_t>(index)].description)),
                 item->data(kNumber).toString().toInt()});
        }
        // Stable: cards with equal keys keep the order they had.
        std::stable_sort(cards.begin(), cards.end(), [ascending](const Card& a, const Card& b) {
            return seriesCardBefore(a.marked, a.number, b.marked, b.number, ascending);
        });
        int row = first;
        for (const Card& card : cards)
            seriesThumbs_->insertItem(row++, card.item);
    }
    applySeriesCollapse();
    const int active = viewerGrid_ ? viewerGrid_->activePane() : -1;
    selectSeriesInList(active >= 0 && active < kPanes ? paneSeries_[static_cast<std::size_t>(active)] : -1);
}

void MainWindow::selectSeriesInList(int seriesIndex)
{
    if (!seriesThumbs_)
        return;
    const QSignalBlocker block(seriesThumbs_);
    if (QListWidgetItem* item = seriesItemFor(seriesIndex); item && seriesIndex >= 0)
        seriesThumbs_->setCurrentItem(item);
    else
        seriesThumbs_->setCurrentItem(nullptr);
}

void MainWindow::appendStudySeries(const QString& studyUid)
{
    if (appendedStudies_.contains(studyUid))
        return;
    appendedStudies_.append(studyUid);
    const int k = static_cast<int>(seriesList_.size());
    std::vector<qd::dicom::SeriesInfo> added;
    if (studyDatabase_ &&
        (studyDatabase_->isOpen() || studyDatabase_->open(qd::db::databaseFile(qd::db::dataFolder()))))
        added = studyDatabase_->seriesOf(studyUid.toUtf8().toStdString());
    for (auto& s : added)
        seriesList_.push_back(std::move(s));

    int row = seriesThumbs_->count();
    for (int r = 0; r < seriesThumbs_->count(); ++r)
        if (seriesThumbs_->item(r)->data(kStudyUid).toString() == studyUid) {
            row = r + 1;
            break;
        }
    for (int i = k; i < static_cast<int>(seriesList_.size()); ++i)
        seriesThumbs_->insertItem(row++, makeSeriesItem(i));
    loadThumbnails(k);
}

void MainWindow::loadThumbnails(int firstIndex)
{
    firstIndex = std::max(firstIndex, 0);
    if (stagger_.active) {
        // No decode while the study opens: the end of the opening starts them.
        deferredThumbnailStart_ =
            deferredThumbnailStart_ < 0 ? firstIndex : std::min(deferredThumbnailStart_, firstIndex);
        return;
    }
    if (firstIndex >= static_cast<int>(seriesList_.size()))
        return;
    if (thumbnailRequest_.current.id == 0)
        thumbnailRequest_.next();
    const LatestRequest::Ticket ticket = thumbnailRequest_.current;
    const int generation = seriesGeneration_;
    if (!previewPool_) {
        // A pool of its own rather than the quick-open one: its threads drop
        // to idle priority for good (Linux cannot raise them back), which the
        // quick opening's database reads must not inherit.
        previewPool_ = new QThreadPool(this);
        previewPool_->setObjectName(QStringLiteral("qdPoolMiniaturas"));
        previewPool_->setMaxThreadCount(QThread::idealThreadCount() >= 8 ? 2 : 1);
        // A closing window drops the decodes not started yet instead of
        // waiting for them.
        QThreadPool* pool = previewPool_;
        connect(this, &QObject::destroyed, pool, [pool] { pool->clear(); });
    }
    for (int i = firstIndex; i < static_cast<int>(seriesList_.size()); ++i) {
        auto* watcher = new QFutureWatcher<qd::dicom::Thumbnail>(this);
        watcher->setObjectName(QStringLiteral("qdMiniatura"));
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation, i] {
            const qd::dicom::Thumbnail thumbnail = watcher->result();
            watcher->deleteLater();
            // A column refilled meanwhile may hold another series at index i.
            if (generation != seriesGeneration_)
                return;
            const QImage image = thumbnailImage(thumbnail);
            if (image.isNull())
                return;
            if (QListWidgetItem* item = seriesItemFor(i))
                item->setIcon(QIcon(QPixmap::fromImage(image)));
        });
        const qd::dicom::SeriesInfo series = seriesList_[static_cast<std::size_t>(i)];
        watcher->setFuture(QtConcurrent::run(previewPool_, [series, ticket]() -> qd::dicom::Thumbnail {
            if (ticket.raised())
                return {};
            // Thumbnails must not compete with the panes' loads.
            QThread::currentThread()->setPriority(QThread::IdlePriority);
            return runThumbnailJob(series, ticket.cancelled);
        }));
    }
}

void MainWindow::startDeferredThumbnails()
{
    const int first = deferredThumbnailStart_;
    deferredThumbnailStart_ = -1;
    if (first >= 0)
        loadThumbnails(first);
}

void MainWindow::updatePriorsBar()
{
    appendedStudies_.clear();
    {
        const QSignalBlocker block(seriesThumbs_);
        seriesThumbs_->clear();
        for (int i = 0; i < static_cast<int>(seriesList_.size()); ++i)
            seriesThumbs_->addItem(makeSeriesItem(i));
    }
    if (!seriesSortAscending_)
        sortSeriesCards(false);
    ++seriesGeneration_;
    thumbnailRequest_.next();
    loadThumbnails(0);
    if (seriesList_.empty()) {
        patientHeader_->hide();
        return;
    }
    refreshStudyCard();
}

void MainWindow::refreshStudyCard()
{
    if (seriesList_.empty() || !patientHeader_)
        return;
    const StudyCardContent card = studyCardContent(seriesList_, qd::view::presentationMode());
    patientHeader_->setTexts(card.modalities, card.imageCount, card.date, card.title);
    patientHeader_->setMinimumHeight(62);
    patientHeader_->setToolTip(card.tooltip);
    patientHeader_->show();
    const QString uid = QString::fromStdString(seriesList_.front().studyUid);
    if (uid != cardStudyUid_) {
        cardStudyUid_ = uid;
        patientHeader_->setExpanded(true);
    }
    applySeriesCollapse();
}

void MainWindow::applySeriesCollapse()
{
    if (!seriesThumbs_ || !patientHeader_)
        return;
    const bool expanded = patientHeader_->expanded();
    const std::string study = seriesList_.empty() ? std::string() : seriesList_.front().studyUid;
    for (int row = 0; row < seriesThumbs_->count(); ++row) {
        QListWidgetItem* item = seriesThumbs_->item(row);
        const int index = item->data(kIndex).toInt();
        if (index == kOpenExamRow)
            item->setData(kExpanded, expanded);
        else if (index >= 0 && index < static_cast<int>(seriesList_.size()) &&
                 seriesList_[static_cast<std::size_t>(index)].studyUid == study)
            item->setHidden(!expanded);
    }
}

void MainWindow::refreshPaneModeControls()
{
    const bool reconstruction = reconstructionLayout();
    const bool stepping = seriesList_.size() > 1 && !reconstruction;
    for (int i = 0; i < kPanes; ++i) {
        qd::view::SliceView* view = viewerGrid_->pane(i);
        if (!view)
            continue;
        view->setProperty("qdPassoSerie", stepping);
        view->setProperty("qdDetalheCabecalho", !reconstruction);
        const bool showStep = stepping && view->hasVolume();
        for (QToolButton* b : {view->previousSeriesButton(), view->nextSeriesButton()})
            if (b)
                b->setVisible(showStep);
        if (reconstruction)
            for (QToolButton* b : {view->layersButton(), view->closeButton()})
                if (b)
                    b->hide();
    }
}

} // namespace qd::app
