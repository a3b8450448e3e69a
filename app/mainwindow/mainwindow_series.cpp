// The series column of the main window: the cards of the loaded series and
// their order, the rows of the patient's other exams and the grouping by
// exam, the prior studies appended below them, the thumbnails decoded in the
// background, the study card with its fold, row clicks and the context menu,
// and the per-pane controls that depend on the series list.
#include "app/jobs/series_jobs.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/main_window_p.h"
#include "app/mainwindow/status_label.h"
#include "app/opening/study_opener.h"
#include "app/priors/remote_priors.h"
#include "app/series/series_items.h"
#include "app/series/series_thumb_list.h"
#include "app/series/study_card.h"
#include "app/database/database_panel.h"
#include "db/study_database.h"
#include "dicom/scan/identity.h"
#include "view/overlay/presentation.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QAction>
#include <QActionGroup>
#include <QDate>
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
#include <map>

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

const char* const kOpenExamHint =
    QT_TRANSLATE_NOOP("qd::app::MainWindow", "Exame aberto: clique para recolher ou mostrar as séries");
const char* const kOtherExamHint = QT_TRANSLATE_NOOP(
    "qd::app::MainWindow", "Outro exame aberto junto: clique para recolher ou mostrar as séries");
const char* const kRemotePriorHint = QT_TRANSLATE_NOOP(
    "qd::app::MainWindow", "Ainda não está neste computador: clique para baixar e comparar lado a lado");
const char* const kLocalPriorHint = QT_TRANSLATE_NOOP(
    "qd::app::MainWindow",
    "Clique para comparar lado a lado com o exame atual (Ctrl+Shift+C compara com o mais recente)");

// A tooltip built from DICOM text, always shown as escaped rich text so that
// a description holding "<" or "&" can neither vanish nor add markup.
QString dataTooltip(const QString& plain)
{
    return QStringLiteral("<qt>%1</qt>")
        .arg(plain.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
}

bool hasOpenExamRow(const QListWidget* list)
{
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->data(kIndex).toInt() == kOpenExamRow)
            return true;
    return false;
}

} // namespace

QListWidgetItem* MainWindow::makeSeriesItem(int seriesIndex) const
{
    if (seriesIndex < 0 || seriesIndex >= static_cast<int>(d_->seriesList_.size()))
        return nullptr;
    const qd::dicom::SeriesInfo& series = d_->seriesList_[static_cast<std::size_t>(seriesIndex)];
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
    if (!d_->seriesThumbs_)
        return nullptr;
    for (int row = 0; row < d_->seriesThumbs_->count(); ++row) {
        QListWidgetItem* item = d_->seriesThumbs_->item(row);
        bool ok = false;
        if (item->data(kIndex).toInt(&ok) == seriesIndex && ok)
            return item;
    }
    return nullptr;
}

void MainWindow::sortSeriesCards(bool ascending)
{
    d_->seriesSortAscending_ = ascending;
    if (d_->seriesList_.empty() || !d_->seriesThumbs_)
        return;
    const std::string& study = d_->seriesList_.front().studyUid;
    const auto belongs = [this, &study](const QListWidgetItem* item) {
        const int index = item->data(kIndex).toInt();
        return index >= 0 && index < static_cast<int>(d_->seriesList_.size()) &&
               d_->seriesList_[static_cast<std::size_t>(index)].studyUid == study;
    };
    int first = -1;
    for (int row = 0; row < d_->seriesThumbs_->count(); ++row)
        if (belongs(d_->seriesThumbs_->item(row))) {
            first = row;
            break;
        }
    if (first < 0)
        return;
    int end = first;
    while (end < d_->seriesThumbs_->count() && belongs(d_->seriesThumbs_->item(end)))
        ++end;

    struct Card
    {
        QListWidgetItem* item;
        bool marked;
        int number;
    };
    std::vector<Card> cards;
    {
        const QSignalBlocker block(d_->seriesThumbs_);
        for (int row = first; row < end; ++row) {
            QListWidgetItem* item = d_->seriesThumbs_->takeItem(first);
            const int index = item->data(kIndex).toInt();
            cards.push_back({item,
                             isMarkedDescription(
                                 fromDicomText(d_->seriesList_[static_cast<std::size_t>(index)].description)),
                             item->data(kNumber).toString().toInt()});
        }
        // Stable: cards with equal keys keep the order they had.
        std::stable_sort(cards.begin(), cards.end(), [ascending](const Card& a, const Card& b) {
            return seriesCardBefore(a.marked, a.number, b.marked, b.number, ascending);
        });
        int row = first;
        for (const Card& card : cards)
            d_->seriesThumbs_->insertItem(row++, card.item);
    }
    applySeriesCollapse();
    const int active = d_->viewerGrid_ ? d_->viewerGrid_->activePane() : -1;
    selectSeriesInList(active >= 0 && active < kPanes ? d_->paneSeries_[static_cast<std::size_t>(active)]
                                                      : -1);
}

void MainWindow::selectSeriesInList(int seriesIndex)
{
    if (!d_->seriesThumbs_ || d_->aiWorkspaceActive_) // the AI workspace's series never reach the column
        return;
    markSeriesInView();
    const QSignalBlocker block(d_->seriesThumbs_);
    if (QListWidgetItem* item = seriesItemFor(seriesIndex); item && seriesIndex >= 0)
        d_->seriesThumbs_->setCurrentItem(item);
    else
        d_->seriesThumbs_->setCurrentItem(nullptr);
}

void MainWindow::appendStudySeries(const QString& studyUid)
{
    if (d_->appendedStudies_.contains(studyUid))
        return;
    d_->appendedStudies_.append(studyUid);
    const int k = static_cast<int>(d_->seriesList_.size());
    std::vector<qd::dicom::SeriesInfo> added;
    if (d_->studyDatabase_ && (d_->studyDatabase_->isOpen() ||
                               d_->studyDatabase_->open(qd::db::databaseFile(qd::db::dataFolder()))))
        added = d_->studyDatabase_->seriesOf(studyUid.toUtf8().toStdString());
    for (auto& s : added)
        d_->seriesList_.push_back(std::move(s));

    int row = d_->seriesThumbs_->count();
    for (int r = 0; r < d_->seriesThumbs_->count(); ++r)
        if (d_->seriesThumbs_->item(r)->data(kStudyUid).toString() == studyUid) {
            row = r + 1;
            break;
        }
    for (int i = k; i < static_cast<int>(d_->seriesList_.size()); ++i)
        d_->seriesThumbs_->insertItem(row++, makeSeriesItem(i));
    loadThumbnails(k);
}

void MainWindow::loadThumbnails(int firstIndex)
{
    firstIndex = std::max(firstIndex, 0);
    // No decode while the study opens: the end of the opening starts them.
    if (d_->opener_->holdThumbnails(firstIndex))
        return;
    if (firstIndex >= static_cast<int>(d_->seriesList_.size()))
        return;
    if (d_->thumbnailRequest_.current.id == 0)
        d_->thumbnailRequest_.next();
    const LatestRequest::Ticket ticket = d_->thumbnailRequest_.current;
    const int generation = d_->seriesGeneration_;
    for (int i = firstIndex; i < static_cast<int>(d_->seriesList_.size()); ++i) {
        auto* watcher = new QFutureWatcher<qd::dicom::Thumbnail>(this);
        watcher->setObjectName(QStringLiteral("qdMiniatura"));
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation, i] {
            const qd::dicom::Thumbnail thumbnail = watcher->result();
            watcher->deleteLater();
            // A column refilled meanwhile may hold another series at index i.
            if (generation != d_->seriesGeneration_)
                return;
            const QImage image = thumbnailImage(thumbnail);
            if (image.isNull())
                return;
            if (QListWidgetItem* item = seriesItemFor(i))
                item->setIcon(QIcon(QPixmap::fromImage(image)));
        });
        const qd::dicom::SeriesInfo series = d_->seriesList_[static_cast<std::size_t>(i)];
        watcher->setFuture(QtConcurrent::run(thumbnailPool(), [series, ticket]() -> qd::dicom::Thumbnail {
            if (ticket.raised())
                return {};
            // Thumbnails must not compete with the panes' loads.
            QThread::currentThread()->setPriority(QThread::IdlePriority);
            return runThumbnailJob(series, ticket.cancelled);
        }));
    }
}

void MainWindow::updatePriorsBar()
{
    d_->appendedStudies_.clear();
    {
        const QSignalBlocker block(d_->seriesThumbs_);
        d_->seriesThumbs_->clear();
        for (int i = 0; i < static_cast<int>(d_->seriesList_.size()); ++i)
            d_->seriesThumbs_->addItem(makeSeriesItem(i));
    }
    if (!d_->seriesSortAscending_)
        sortSeriesCards(false);
    addLocalPriorRows();
    regroupSeriesColumn();
    searchRemotePriors();
    ++d_->seriesGeneration_;
    d_->thumbnailRequest_.next();
    loadThumbnails(0);
    if (d_->seriesList_.empty()) {
        d_->patientHeader_->hide();
        return;
    }
    refreshStudyCard();
}

void MainWindow::refreshStudyCard()
{
    if (d_->seriesList_.empty() || !d_->patientHeader_)
        return;
    const StudyCardContent card = studyCardContent(d_->seriesList_, qd::view::presentationMode());
    d_->patientHeader_->setTexts(card.modalities, card.imageCount, card.date, card.title);
    d_->patientHeader_->setMinimumHeight(62);
    d_->patientHeader_->setToolTip(card.tooltip);
    // While a newer prior is listed, the open exam's header row in the column
    // stands for the card.
    d_->patientHeader_->setVisible(!hasOpenExamRow(d_->seriesThumbs_));
    const QString uid = QString::fromStdString(d_->seriesList_.front().studyUid);
    if (uid != d_->cardStudyUid_) {
        d_->cardStudyUid_ = uid;
        d_->patientHeader_->setExpanded(true);
    }
    applySeriesCollapse();
}

void MainWindow::applySeriesCollapse()
{
    if (!d_->seriesThumbs_ || !d_->patientHeader_)
        return;
    const bool expanded = d_->patientHeader_->expanded();
    const std::string study = d_->seriesList_.empty() ? std::string() : d_->seriesList_.front().studyUid;
    // The rows of exams opened together fold their own series.
    std::map<std::string, bool> otherExams;
    for (int row = 0; row < d_->seriesThumbs_->count(); ++row) {
        const QListWidgetItem* item = d_->seriesThumbs_->item(row);
        if (item->data(kIndex).toInt() == kOtherExamRow)
            otherExams[item->data(kStudyUid).toString().toStdString()] = item->data(kExpanded).toBool();
    }
    for (int row = 0; row < d_->seriesThumbs_->count(); ++row) {
        QListWidgetItem* item = d_->seriesThumbs_->item(row);
        const int index = item->data(kIndex).toInt();
        if (index == kOpenExamRow) {
            item->setData(kExpanded, expanded);
        } else if (index >= 0 && index < static_cast<int>(d_->seriesList_.size())) {
            const std::string& own = d_->seriesList_[static_cast<std::size_t>(index)].studyUid;
            if (own == study)
                item->setHidden(!expanded);
            else if (const auto other = otherExams.find(own); other != otherExams.end())
                item->setHidden(!other->second);
        }
    }
}

QString MainWindow::otherExamTitle(const qd::dicom::SeriesInfo& series, const QString& modalities) const
{
    // Another patient is named on the row itself (masked in presentation
    // mode), so that no one takes its images for the open patient's.
    QString title = normalizeExamDescription(fromDicomText(series.studyDescription), modalities);
    if (!d_->seriesList_.empty() && !qd::dicom::samePatient(series, d_->seriesList_.front())) {
        const QString who = qd::view::presentationMode()
                                ? tr("Outro paciente")
                                : tr("Outro paciente: %1")
                                      .arg(QString::fromStdString(qd::db::displayPersonName(
                                          fromDicomText(series.patientName).toStdString())));
        title = title.isEmpty() ? who : who + QStringLiteral(" · ") + title;
    }
    return title;
}

void MainWindow::refreshPresentationTexts()
{
    refreshStudyCard();
    if (d_->seriesThumbs_) {
        for (int row = 0; row < d_->seriesThumbs_->count(); ++row) {
            QListWidgetItem* item = d_->seriesThumbs_->item(row);
            if (item->data(kIndex).toInt() != kOtherExamRow)
                continue;
            const std::string uid = item->data(kStudyUid).toString().toStdString();
            const auto series =
                std::find_if(d_->seriesList_.begin(), d_->seriesList_.end(),
                             [&uid](const qd::dicom::SeriesInfo& s) { return s.studyUid == uid; });
            if (series == d_->seriesList_.end())
                continue;
            const QString title = otherExamTitle(*series, item->data(kModality).toString());
            item->setData(kTitle, title);
            item->setToolTip(dataTooltip(examTooltip(title, tr(kOtherExamHint))));
        }
        d_->seriesThumbs_->viewport()->update();
    }
    if (d_->databasePanel_)
        d_->databasePanel_->refresh(QString());
}

QListWidgetItem* MainWindow::makeOtherExamRow(const qd::dicom::SeriesInfo& series) const
{
    const StudySummary summary = studySummary(d_->seriesList_, series.studyUid);
    const QString& modalityText = summary.modalities;
    const QString title = otherExamTitle(series, modalityText);
    auto* item = new QListWidgetItem;
    item->setData(kIndex, kOtherExamRow);
    item->setData(kStudyUid, QString::fromStdString(series.studyUid));
    item->setData(kModality, modalityText);
    item->setData(kImageCount, QString::number(summary.images));
    item->setData(kDate, formatDicomDate(QString::fromStdString(series.studyDate)));
    item->setData(kTitle, title);
    item->setData(kSortKey, QString::fromStdString(series.studyDate + series.studyTime));
    item->setData(kExpanded, true);
    item->setToolTip(dataTooltip(examTooltip(title, tr(kOtherExamHint))));
    return item;
}

void MainWindow::refreshPaneModeControls()
{
    const bool reconstruction = reconstructionLayout();
    const bool stepping = d_->seriesList_.size() > 1 && !reconstruction;
    for (int i = 0; i < kPanes; ++i) {
        qd::view::SliceView* view = d_->viewerGrid_->pane(i);
        if (!view)
            continue;
        // pane services of the view: series buttons, slider and header buttons
        view->setSliceSliderMode(stepping);
        view->setPaneHeaderDetail(!reconstruction);
    }
}

void MainWindow::addLocalPriorRows()
{
    if (d_->seriesList_.empty() || !d_->seriesThumbs_ || !d_->studyDatabase_)
        return;
    const qd::dicom::SeriesInfo& first = d_->seriesList_.front();
    const std::string patientId = fromDicomText(first.patientId).trimmed().toStdString();
    if (patientId.empty())
        return;
    if (!d_->studyDatabase_->isOpen() &&
        !d_->studyDatabase_->open(qd::db::databaseFile(qd::db::dataFolder())))
        return;
    const QSignalBlocker block(d_->seriesThumbs_);
    // Only the same ID, byte for byte (as stored or trimmed), is this patient.
    std::vector<std::string> ids{first.patientId};
    if (patientId != first.patientId)
        ids.push_back(patientId);
    for (const qd::db::StudyRow& row : d_->studyDatabase_->studiesOfPatient(ids)) {
        if (row.studyUid == first.studyUid)
            continue;
        const QString date = formatDicomDate(QString::fromStdString(row.studyDate));
        const QString description = fromDicomText(row.description);
        const QString modalities =
            QString::fromStdString(row.modalities).replace(QLatin1Char('\\'), QLatin1Char('/'));
        QStringList second;
        if (!description.isEmpty())
            second.append(description);
        if (!modalities.isEmpty())
            second.append(modalities);
        auto* item = new QListWidgetItem(tr("Exame anterior · %1").arg(date) + QLatin1Char('\n') +
                                         second.join(QStringLiteral(" · ")));
        item->setData(kIndex, kLocalPriorRow);
        item->setData(kStudyUid, QString::fromStdString(row.studyUid));
        item->setData(kTitle, normalizeExamDescription(description, modalities));
        item->setData(kModality, modalities);
        item->setData(kImageCount, QString::number(row.imageCount));
        item->setData(kDate, date);
        item->setData(kSortKey, QString::fromStdString(row.studyDate + row.studyTime));
        item->setToolTip(dataTooltip(examTooltip(description, tr(kLocalPriorHint))));
        d_->seriesThumbs_->addItem(item);
    }
}

void MainWindow::showRemotePriorRows(const QList<RemotePrior>& priors)
{
    if (d_->seriesList_.empty() || !d_->seriesThumbs_)
        return;
    {
        const QSignalBlocker block(d_->seriesThumbs_);
        for (const RemotePrior& prior : priors) {
            bool listed = false;
            for (int row = 0; row < d_->seriesThumbs_->count() && !listed; ++row)
                listed = d_->seriesThumbs_->item(row)->data(kStudyUid).toString() == prior.studyUid;
            if (listed)
                continue;
            const QDate day = QDate::fromString(prior.date, QStringLiteral("dd/MM/yyyy"));
            const QString key = day.isValid() ? day.toString(QStringLiteral("yyyyMMdd")) : QString();
            auto* item = new QListWidgetItem(tr("Exame anterior · %1").arg(prior.date));
            item->setData(kIndex, kRemotePriorRow);
            item->setData(kStudyUid, prior.studyUid);
            item->setData(kModality, prior.modalities);
            item->setData(kImageCount, prior.imageCount >= 1 ? QString::number(prior.imageCount) : QString());
            item->setData(kDate, prior.date);
            item->setData(kSortKey, key);
            item->setToolTip(dataTooltip(examTooltip(prior.description, tr(kRemotePriorHint))));
            // Before the first exam header that is older, or at the end.
            int at = d_->seriesThumbs_->count();
            for (int row = 0; row < d_->seriesThumbs_->count(); ++row) {
                const QListWidgetItem* other = d_->seriesThumbs_->item(row);
                const int kind = other->data(kIndex).toInt();
                if ((kind == kLocalPriorRow || kind == kRemotePriorRow) && !key.isEmpty() &&
                    other->data(kSortKey).toString().left(8) < key) {
                    at = row;
                    break;
                }
            }
            d_->seriesThumbs_->insertItem(at, item);
        }
    }
    for (const RemotePrior& prior : priors)
        setPriorRowStatus(prior.studyUid, QString());
    regroupSeriesColumn();
}

void MainWindow::setPriorRowStatus(const QString& studyUid, const QString& status)
{
    const RemotePrior* prior = remotePriors() ? remotePriors()->prior(studyUid) : nullptr;
    if (!prior || !d_->seriesThumbs_)
        return;
    QString title = normalizeExamDescription(prior->description, prior->modalities);
    if (!status.isEmpty())
        title = title.isEmpty() ? status : status + QStringLiteral(" · ") + title;
    for (int row = 0; row < d_->seriesThumbs_->count(); ++row)
        if (d_->seriesThumbs_->item(row)->data(kStudyUid).toString() == studyUid)
            d_->seriesThumbs_->item(row)->setData(kTitle, title);
}

void MainWindow::regroupSeriesColumn()
{
    if (d_->seriesList_.empty() || !d_->seriesThumbs_ || d_->seriesThumbs_->count() == 0)
        return;
    const qd::dicom::SeriesInfo& first = d_->seriesList_.front();
    const QString openKey = QString::fromStdString(first.studyDate + first.studyTime);
    const auto seriesOfRow = [this](const QListWidgetItem* item) -> const qd::dicom::SeriesInfo* {
        const int index = item->data(kIndex).toInt();
        return index >= 0 && index < static_cast<int>(d_->seriesList_.size())
                   ? &d_->seriesList_[static_cast<std::size_t>(index)]
                   : nullptr;
    };

    struct Group
    {
        QListWidgetItem* header;
        std::vector<QListWidgetItem*> members;
    };
    QListWidgetItem* openHeader = nullptr;
    std::vector<Group> groups;
    std::vector<QListWidgetItem*> openRows;
    std::vector<QListWidgetItem*> rest;
    const QSignalBlocker block(d_->seriesThumbs_);
    while (d_->seriesThumbs_->count() > 0) {
        QListWidgetItem* item = d_->seriesThumbs_->takeItem(0);
        const int kind = item->data(kIndex).toInt();
        if (kind == kOpenExamRow) {
            if (openHeader)
                delete item; // one header is enough
            else
                openHeader = item;
            continue;
        }
        if (kind < 0) {
            groups.push_back({item, {}});
            continue;
        }
        const qd::dicom::SeriesInfo* series = seriesOfRow(item);
        if (series && series->studyUid == first.studyUid) {
            openRows.push_back(item);
            continue;
        }
        // A series of another exam joins that exam when its header came first.
        Group* owner = nullptr;
        if (series)
            for (Group& g : groups)
                if (g.header->data(kStudyUid).toString().toStdString() == series->studyUid)
                    owner = &g;
        if (owner)
            owner->members.push_back(item);
        else
            rest.push_back(item);
    }
    // Series of a study opened together with this one and listed under no
    // exam row get a row of their own: never under the open exam's card.
    std::vector<QListWidgetItem*> unplaced;
    for (QListWidgetItem* item : rest) {
        const qd::dicom::SeriesInfo* series = seriesOfRow(item);
        if (!series) {
            unplaced.push_back(item);
            continue;
        }
        Group* owner = nullptr;
        for (Group& g : groups)
            if (g.header->data(kStudyUid).toString().toStdString() == series->studyUid)
                owner = &g;
        if (!owner) {
            groups.push_back({makeOtherExamRow(*series), {}});
            owner = &groups.back();
        }
        owner->members.push_back(item);
    }
    rest = std::move(unplaced);

    QStringList keys;
    for (const Group& g : groups)
        keys.append(g.header->data(kSortKey).toString());
    const std::vector<int> byDate = examGroupOrder(keys);
    // Each patient's exams stay together: the open patient's first (its
    // priors around the open exam by date), then every other patient in the
    // order of their newest exam, each with all of its exams, newest first.
    const std::string openPatient = qd::dicom::patientContext(first);
    const auto patientOf = [this, &openPatient](const Group& g) {
        if (g.header->data(kIndex).toInt() != kOtherExamRow)
            return openPatient; // priors are the open patient's by construction
        const std::string uid = g.header->data(kStudyUid).toString().toStdString();
        for (const auto& s : d_->seriesList_)
            if (s.studyUid == uid)
                return qd::dicom::samePatient(s, d_->seriesList_.front()) ? openPatient
                                                                          : qd::dicom::patientContext(s);
        return openPatient;
    };
    std::vector<int> order;
    std::vector<std::string> others;
    std::vector<std::string> patients(groups.size());
    for (int g : byDate) {
        patients[static_cast<std::size_t>(g)] = patientOf(groups[static_cast<std::size_t>(g)]);
        const std::string& patient = patients[static_cast<std::size_t>(g)];
        if (patient == openPatient)
            order.push_back(g);
        else if (std::find(others.begin(), others.end(), patient) == others.end())
            others.push_back(patient);
    }
    const std::size_t openPatientGroups = order.size();
    for (const std::string& patient : others)
        for (int g : byDate)
            if (patients[static_cast<std::size_t>(g)] == patient)
                order.push_back(g);
    const QString openDay = openKey.left(8);
    bool newerPrior = false;
    for (std::size_t i = 0; i < openPatientGroups; ++i)
        if (QString::compare(keys.at(order[i]).left(8), openDay, Qt::CaseSensitive) > 0)
            newerPrior = true;

    if (!newerPrior) {
        delete openHeader;
        openHeader = nullptr;
        if (d_->patientHeader_)
            d_->patientHeader_->show();
    } else {
        if (d_->patientHeader_)
            d_->patientHeader_->hide();
        if (!openHeader) {
            openHeader = new QListWidgetItem;
            openHeader->setData(kIndex, kOpenExamRow);
        }
        const StudySummary summary = studySummary(d_->seriesList_, first.studyUid);
        const QString& modalityText = summary.modalities;
        const QString description = fromDicomText(first.studyDescription);
        openHeader->setData(kStudyUid, QString::fromStdString(first.studyUid));
        openHeader->setData(kModality, modalityText);
        openHeader->setData(kImageCount, QString::number(summary.images));
        openHeader->setData(kDate, formatDicomDate(QString::fromStdString(first.studyDate)));
        openHeader->setData(kTitle, normalizeExamDescription(description, modalityText));
        openHeader->setData(kSortKey, openKey);
        openHeader->setToolTip(dataTooltip(examTooltip(description, tr(kOpenExamHint))));
    }

    const auto placeOpenBlock = [this, &openHeader, &openRows] {
        if (openHeader)
            d_->seriesThumbs_->addItem(openHeader);
        for (QListWidgetItem* item : openRows)
            d_->seriesThumbs_->addItem(item);
    };
    bool openPlaced = false;
    if (!newerPrior) {
        placeOpenBlock();
        openPlaced = true;
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int g = order[i];
        Group& group = groups[static_cast<std::size_t>(g)];
        // The open exam sits among its own patient's exams by date, before
        // any other patient's.
        if (!openPlaced && (i >= openPatientGroups ||
                            QString::compare(keys.at(g).left(8), openDay, Qt::CaseSensitive) < 0)) {
            placeOpenBlock();
            openPlaced = true;
        }
        d_->seriesThumbs_->addItem(group.header);
        for (QListWidgetItem* item : group.members)
            d_->seriesThumbs_->addItem(item);
    }
    if (!openPlaced)
        placeOpenBlock();
    for (QListWidgetItem* item : rest)
        d_->seriesThumbs_->addItem(item);

    applySeriesCollapse();
    const int active = d_->viewerGrid_ ? d_->viewerGrid_->activePane() : -1;
    selectSeriesInList(active >= 0 && active < kPanes ? d_->paneSeries_[static_cast<std::size_t>(active)]
                                                      : -1);
}

void MainWindow::onSeriesRowClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    const int kind = item->data(kIndex).toInt();
    if (kind == kRemotePriorRow) {
        downloadRemotePrior(item->data(kStudyUid).toString());
    } else if (kind == kOpenExamRow) {
        if (!d_->patientHeader_)
            return;
        d_->patientHeader_->setExpanded(!d_->patientHeader_->expanded());
        applySeriesCollapse();
    } else if (kind == kOtherExamRow) {
        item->setData(kExpanded, !item->data(kExpanded).toBool());
        applySeriesCollapse();
    } else if (kind >= 0) {
        const int active = d_->viewerGrid_->activePane();
        // The series already in the active frame is not loaded again.
        if (active >= 0 && active < kPanes && d_->paneSeries_[static_cast<std::size_t>(active)] == kind)
            return;
        onSeriesItemClicked(kind);
    } else {
        compareWithLocalPrior(item->data(kStudyUid).toString().toStdString());
    }
}

void MainWindow::onSeriesContextMenu(const QPoint& position)
{
    QListWidgetItem* item = d_->seriesThumbs_ ? d_->seriesThumbs_->itemAt(position) : nullptr;
    if (!item)
        return;
    const int index = item->data(kIndex).toInt();
    if (index < 0)
        return;
    runWithBusyFlag([this, index] { openSeriesInFreePane(index, {}); });
}

int MainWindow::openSeriesInFreePane(int seriesIndex, std::function<void(bool)> done)
{
    if (seriesIndex < 0 || seriesIndex >= static_cast<int>(d_->seriesList_.size()))
        return -1;
    if (reconstructionLayout() || modeOn()) {
        showStatusText(tr("Saia do MPR/3D (Alt+1) para abrir séries em outros quadros."));
        return -1;
    }
    const auto firstFree = [this] {
        const int panes =
            std::min(d_->viewerGrid_->rows() * d_->viewerGrid_->columns(), static_cast<int>(kPanes));
        for (int i = 0; i < panes; ++i) {
            const qd::view::SliceView* view = d_->viewerGrid_->pane(i);
            if (d_->paneSeries_[static_cast<std::size_t>(i)] < 0 && view && !view->hasVolume())
                return i;
        }
        return -1;
    };
    int pane = firstFree();
    if (pane < 0) {
        const QSize grown = grownGrid(d_->viewerGrid_->rows() * d_->viewerGrid_->columns());
        if (grown.isValid())
            applyGridLayout(grown.height(), grown.width());
        pane = grown.isValid() ? firstFree() : -1;
        if (pane < 0) {
            showStatusText(tr("Não há quadro livre: o layout já está no máximo (3×4)."));
            return -1;
        }
    }
    d_->viewerGrid_->setActivePane(pane);
    loadSeries(seriesIndex, std::move(done), pane);
    return pane;
}

void MainWindow::compareWithLocalPrior(const std::string& studyUid)
{
    const int active = d_->viewerGrid_->activePane();
    const int reference =
        active >= 0 && active < kPanes ? d_->paneSeries_[static_cast<std::size_t>(active)] : -1;
    if (reference < 0 || reference >= static_cast<int>(d_->seriesList_.size())) {
        showStatusText(tr("Abra primeiro uma série do exame atual."));
        return;
    }
    appendStudySeries(QString::fromStdString(studyUid));
    const qd::dicom::SeriesInfo referenceSeries = d_->seriesList_[static_cast<std::size_t>(reference)];
    int winner = -1;
    double best = -1.0;
    for (int i = 0; i < static_cast<int>(d_->seriesList_.size()); ++i) {
        const qd::dicom::SeriesInfo& candidate = d_->seriesList_[static_cast<std::size_t>(i)];
        if (candidate.studyUid != studyUid)
            continue;
        const double score = priorSeriesScore(candidate, referenceSeries);
        if (score > best) {
            best = score;
            winner = i;
        }
    }
    if (winner < 0) {
        showStatusText(tr("O exame anterior não tem séries no banco."));
        return;
    }
    if (active != 0)
        loadSeries(reference, {}, 0);
    // Pane 1 is spoken for before the layout changes, so that filling the
    // new layout's empty panes leaves it to the prior.
    d_->paneSeries_[1] = winner;
    if (d_->layoutGroup_)
        for (QAction* a : d_->layoutGroup_->actions())
            if (a->data().isValid() && a->data().toPoint() == QPoint(2, 1)) {
                a->setChecked(true);
                a->trigger();
                break;
            }
    loadSeries(winner, {}, 1);
    d_->viewerGrid_->setActivePane(0);
    QString date;
    for (int row = 0; row < d_->seriesThumbs_->count(); ++row) {
        const QListWidgetItem* item = d_->seriesThumbs_->item(row);
        if (item->data(kIndex).toInt() == kLocalPriorRow &&
            item->data(kStudyUid).toString().toStdString() == studyUid)
            date = item->data(kDate).toString();
    }
    showStatusPlain(tr("Comparando com o exame de %1: a rolagem de um lado move o outro.").arg(date));
}

void MainWindow::downloadRemotePrior(const QString& studyUid)
{
    // A prior this window never listed has nothing to download; a listed
    // one is not fetched for a comparison in this build yet.
    if (d_->priorSearch_ && d_->priorSearch_->prior(studyUid))
        sayNotAvailable();
}

} // namespace qd::app
