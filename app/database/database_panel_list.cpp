// Contents of the study list: refresh with filters and views, cell texts and
// ordering, kept selection, postponed refresh, viewed marks and the import
// entry points of the panel.
#include "app/database/database_panel.h"
#include "app/database/fit_to_current_combo.h"
#include "app/database/period_presets.h"
#include "app/database/study_list_text.h"

#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSettings>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>

#include <sqlite3.h>

#include <algorithm>
#include <unordered_map>

namespace qd::app {

namespace {

const QString kViewAll = QStringLiteral("todos");
const QString kViewCurrentPatient = QStringLiteral("atual");
const QString kViewRecent = QStringLiteral("recentes");
const QString kViewToday = QStringLiteral("hoje");
const QString kViewCritical = QStringLiteral("criticos");
const QString kViewPriority = QStringLiteral("prioridade");
const QString kViewDue = QStringLiteral("urgentes-atrasados");
const QString kViewSovraPending = QStringLiteral("sovra-pendencias");
const QString kDateNone = QStringLiteral("nenhum");
const QString kDateCustom = QStringLiteral("personalizado");
constexpr int kRecentLimit = 50;
constexpr int kTooltipCopyRole = Qt::UserRole + 3;

struct Callbacks
{
    std::function<QStringList()> openStudies;
    std::function<DatabasePanel::SovraMark(const QString&)> sovraReportMarks;
    std::function<DatabasePanel::SovraMark(const QString&)> sovraDraftMarks;
    std::function<bool()> presentationActive;
    std::function<QString(const QString&)> demoName;
    std::function<void(const QString&)> log;
};

Callbacks& callbacks()
{
    static Callbacks installed;
    return installed;
}

bool isOrderingView(const QString& key)
{
    return key == kViewSovraPending || key == kViewPriority || key == kViewDue || key == kViewCritical;
}

// Whether two reads of a study give the same row (and so the same item).
bool sameRow(const qd::db::StudyRow& a, const qd::db::StudyRow& b)
{
    return a.studyUid == b.studyUid && a.patientName == b.patientName && a.patientId == b.patientId &&
           a.birthDate == b.birthDate && a.sex == b.sex && a.studyDate == b.studyDate &&
           a.studyTime == b.studyTime && a.description == b.description && a.accession == b.accession &&
           a.modalities == b.modalities && a.seriesCount == b.seriesCount && a.imageCount == b.imageCount &&
           a.addedAt == b.addedAt && a.viewedAt == b.viewedAt;
}

// "-" for a value that is empty or only blanks.
QString orDash(const QString& text)
{
    return text.trimmed().isEmpty() ? QStringLiteral("-") : text;
}

// The index of the combo item whose data is key; the first item when it is missing.
int indexOfKey(const QComboBox* combo, const QString& key)
{
    return std::max(0, combo->findData(key));
}

} // namespace

StudyItem::~StudyItem() = default;

namespace {

// The ranks of one refresh's sort; 0 while no ranked sort runs.
quint64 rankedSortBatch = 0;
quint64 lastRankBatch = 0;

bool sortsBySortText(int column)
{
    switch (column) {
    case DatabasePanel::ColBirth:
    case DatabasePanel::ColAge:
    case DatabasePanel::ColAcquired:
    case DatabasePanel::ColAdded:
    case DatabasePanel::ColViewed:
    case DatabasePanel::ColSovra:
    case DatabasePanel::ColDeadline:
        return true;
    default:
        return false;
    }
}

} // namespace

bool StudyItem::operator<(const QTreeWidgetItem& other) const
{
    if (rankedSortBatch != 0 && rankBatch_ == rankedSortBatch) {
        if (const auto* peer = dynamic_cast<const StudyItem*>(&other); peer && peer->rankBatch_ == rankBatch_)
            return rank_ < peer->rank_;
    }
    if (const QTreeWidget* owner = treeWidget()) {
        const int column = owner->sortColumn();
        if (sortsBySortText(column))
            return data(column, Qt::UserRole).toString() < other.data(column, Qt::UserRole).toString();
    }
    return QTreeWidgetItem::operator<(other);
}

void StudyItem::rankForSort(const std::vector<StudyItem*>& items, int column)
{
    // The keys are the values the comparison above reads: the sort text, or
    // the shown value, compared as the generic item comparison does for the
    // two kinds the list holds (whole numbers and texts). Any other kind of
    // value leaves the items unranked.
    struct Key
    {
        QString text;
        int number = 0;
        StudyItem* item = nullptr;
    };
    const bool bySortText = sortsBySortText(column);
    const int kind = column == DatabasePanel::ColImages ? QMetaType::Int : QMetaType::QString;
    std::vector<Key> keys;
    keys.reserve(items.size());
    for (StudyItem* item : items) {
        Key key;
        key.item = item;
        if (bySortText) {
            key.text = item->data(column, Qt::UserRole).toString();
        } else {
            const QVariant value = item->data(column, Qt::DisplayRole);
            if (value.userType() != kind)
                return;
            if (kind == QMetaType::Int)
                key.number = value.toInt();
            else
                key.text = value.toString();
        }
        keys.push_back(std::move(key));
    }
    const auto less = [&](const Key& a, const Key& b) {
        return kind == QMetaType::Int && !bySortText ? a.number < b.number : a.text < b.text;
    };
    std::sort(keys.begin(), keys.end(), less);
    const quint64 batch = ++lastRankBatch;
    int rank = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Equal values share a rank, so the tree's stable sort keeps their order.
        if (i > 0 && less(keys[i - 1], keys[i]))
            ++rank;
        keys[i].item->rankBatch_ = batch;
        keys[i].item->rank_ = rank;
    }
    rankedSortBatch = batch;
}

void StudyItem::endRankedSort()
{
    rankedSortBatch = 0;
}

void DatabasePanel::setOpenStudiesProvider(std::function<QStringList()> provider)
{
    callbacks().openStudies = std::move(provider);
}

QStringList DatabasePanel::openStudies()
{
    return callbacks().openStudies ? callbacks().openStudies() : QStringList();
}

void DatabasePanel::setSovraReportMarks(std::function<SovraMark(const QString&)> marks)
{
    callbacks().sovraReportMarks = std::move(marks);
}

void DatabasePanel::setSovraDraftMarks(std::function<SovraMark(const QString&)> marks)
{
    callbacks().sovraDraftMarks = std::move(marks);
}

void DatabasePanel::setPresentationNames(std::function<bool()> active,
                                         std::function<QString(const QString&)> demoName)
{
    callbacks().presentationActive = std::move(active);
    callbacks().demoName = std::move(demoName);
}

void DatabasePanel::setLogWriter(std::function<void(const QString&)> writer)
{
    callbacks().log = std::move(writer);
}

void DatabasePanel::writeLog(const QString& line)
{
    if (callbacks().log)
        callbacks().log(line);
}

QString DatabasePanel::viewKey() const
{
    return periodCombo_->currentData().toString();
}

void DatabasePanel::refresh(const QString& selectUid)
{
    const QStringList keptSelection = selectedStudyUids();
    tree_->setUpdatesEnabled(false);
    tree_->setSortingEnabled(false);
    // The rows leave the tree but live on in `listed`: a study whose row did
    // not change is shown again with the item it had.
    tree_->selectionModel()->clear();
    tree_->invisibleRootItem()->takeChildren();
    const QString view = viewKey();

    syncListed();
    const bool databaseHasStudies = !listed_.empty();
    localStudyUidSet_.clear();
    for (const auto& study : listed_)
        localStudyUidSet_.insert(study->row.studyUid);
    refreshPending_ = false;
    pendingSelection_.clear();

    // Date labels follow the clock; the range comes from the chosen preset.
    const QDateTime now = QDateTime::currentDateTime();
    const std::vector<PeriodPreset> presets = periodPresets(now);
    // A label is set only when its text moved on: each change makes the combo
    // measure itself again.
    for (int i = 0; i < dateCombo_->count() && i < static_cast<int>(presets.size()) && i < 28; ++i) {
        const QString& label = presets[static_cast<std::size_t>(i)].label;
        if (dateCombo_->itemText(i) != label)
            dateCombo_->setItemText(i, label);
    }
    RowFilter filter;
    const QString dateKey = dateCombo_->currentData().toString();
    if (dateKey == kDateCustom) {
        const QDate first = std::min(fromDateEdit_->date(), toDateEdit_->date());
        const QDate last = std::max(fromDateEdit_->date(), toDateEdit_->date());
        filter.from = QDateTime(first, QTime(0, 0), Qt::LocalTime);
        filter.to = QDateTime(last.addDays(1), QTime(0, 0), Qt::LocalTime);
    } else if (dateKey != kDateNone) {
        for (const PeriodPreset& preset : presets) {
            if (preset.key == dateKey) {
                filter.from = preset.from;
                filter.to = preset.to;
                break;
            }
        }
    }
    filter.search = searchEdit_->text().trimmed();
    filter.registration = registrationEdit_->text().trimmed();
    filter.modality = modalityCombo_->currentData().toString();
    const qint64 nowSeconds = now.toSecsSinceEpoch();

    const DeletingStudies& deleting = deletingStudyUids();
    static const QStringList noParts;
    static const QString noText;
    std::vector<ListedStudy*> rows;
    rows.reserve(listed_.size());
    for (const auto& entry : listed_) {
        ListedStudy& study = *entry;
        const qd::db::StudyRow& row = study.row;
        if (!deleting.uids.isEmpty() && deleting.uids.contains(QString::fromStdString(row.studyUid)))
            continue;
        if (view != kViewDue) {
            if (!filter.search.isEmpty() && !study.searchText)
                study.searchText = searchableText(row);
            if (!filter.modality.isEmpty() && !study.modalityParts)
                study.modalityParts = modalityCodes(row);
            if (filter.from.isValid() && !study.studyMs) {
                const QDateTime moment = studyMoment(row.studyDate, row.studyTime);
                study.studyMs =
                    moment.isValid() ? std::optional<qint64>(moment.toMSecsSinceEpoch()) : std::nullopt;
            }
            if (!rowPasses(row, filter, study.searchText ? *study.searchText : noText,
                           study.modalityParts ? *study.modalityParts : noParts,
                           study.studyMs ? *study.studyMs : std::nullopt))
                continue;
        }
        rows.push_back(&study);
    }

    if (view == kViewCurrentPatient) {
        const std::string patient = openPatientId_.toStdString();
        rows.erase(std::remove_if(rows.begin(), rows.end(),
                                  [&](const ListedStudy* study) {
                                      return patient.empty() || study->row.patientId != patient;
                                  }),
                   rows.end());
    } else if (view == kViewRecent) {
        rows.erase(std::remove_if(rows.begin(), rows.end(),
                                  [](const ListedStudy* study) { return study->row.viewedAt.empty(); }),
                   rows.end());
        std::stable_sort(rows.begin(), rows.end(), [](const ListedStudy* a, const ListedStudy* b) {
            return a->row.viewedAt > b->row.viewedAt;
        });
        if (rows.size() > kRecentLimit)
            rows.resize(kRecentLimit);
    } else if (view == kViewSovraPending) {
        const auto& marks = callbacks().sovraDraftMarks;
        if (marks)
            std::stable_partition(rows.begin(), rows.end(), [&](const ListedStudy* study) {
                return marks(QString::fromStdString(study->row.studyUid)).pending;
            });
    } else if (view == kViewDue) {
        // Only exams whose report deadline is overdue or near; without priority
        // data of any exam there are none.
        const std::set<std::string>& alerts = alertStudies_;
        rows.erase(
            std::remove_if(rows.begin(), rows.end(),
                           [&](const ListedStudy* study) { return !alerts.count(study->row.studyUid); }),
            rows.end());
    } else if (view == kViewCritical || view == kViewPriority) {
        // Without critical-finding or priority data every study ranks alike:
        // database order stands.
    } else if (view != kViewAll) {
        QDateTime since;
        if (view == kViewToday) {
            since = QDateTime(now.date(), QTime(0, 0), Qt::LocalTime);
        } else {
            bool ok = false;
            const int days = view.toInt(&ok);
            since = now.addDays(-(ok ? days : 0));
        }
        const qint64 sinceMs = since.toMSecsSinceEpoch();
        rows.erase(std::remove_if(rows.begin(), rows.end(),
                                  [&](ListedStudy* study) {
                                      if (!study->addedMs) {
                                          const QDateTime added = parseStoredTime(study->row.addedAt);
                                          study->addedMs =
                                              added.isValid()
                                                  ? std::optional<qint64>(added.toMSecsSinceEpoch())
                                                  : std::nullopt;
                                      }
                                      return !*study->addedMs || **study->addedMs < sinceMs;
                                  }),
                   rows.end());
    }

    updateShownRows(rows);

    const bool presenting = callbacks().presentationActive && callbacks().presentationActive();
    // Stand-in names come from outside and may change between refreshes:
    // while presenting, rows are always built anew.
    if (presenting || presenting != itemsPresenting_)
        ++itemGeneration_;
    itemsPresenting_ = presenting;
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<int>(rows.size()));
    std::vector<StudyItem*> studyItems;
    studyItems.reserve(rows.size());
    QTreeWidgetItem* current = nullptr;
    const std::string selectText = selectUid.toStdString();
    for (ListedStudy* study : rows) {
        if (study->item && study->itemGeneration != itemGeneration_) {
            delete study->item;
            study->item = nullptr;
        }
        if (!study->item) {
            study->item = new StudyItem(0);
            study->itemGeneration = itemGeneration_;
            fillItem(study->item, study->row, presenting);
        }
        StudyItem* item = study->item;
        if (!selectText.empty() && !current && study->row.studyUid == selectText)
            current = item;
        items.append(item);
        studyItems.push_back(item);
    }
    const bool sorts = !isOrderingView(view);
    const int sortColumn = tree_->header()->sortIndicatorSection();
    if (sorts && sortColumn >= 0 && sortColumn < ColumnCount)
        StudyItem::rankForSort(studyItems, sortColumn);
    tree_->addTopLevelItems(items);
    if (current)
        tree_->setCurrentItem(current);
    if (keptSelection.size() >= 2) {
        const QSet<QString> wanted(keptSelection.begin(), keptSelection.end());
        for (QTreeWidgetItem* item : items)
            if (wanted.contains(item->data(ColName, Qt::UserRole).toString()))
                item->setSelected(true);
    }

    if (sorts)
        tree_->setSortingEnabled(true);
    StudyItem::endRankedSort();
    if (!QSettings().contains(QStringLiteral("banco/colunas_lt"))) {
        for (int column = ColPatientId; column <= ColViewed; ++column)
            tree_->resizeColumnToContents(column);
        tree_->resizeColumnToContents(ColImages);
        widenTimeColumns();
    }
    tree_->setUpdatesEnabled(true);
    tree_->setVisible(databaseHasStudies);
    emptyLabel_->setVisible(!databaseHasStudies);
    updateDeleteActionText();
    recountDeadlines(nowSeconds, false);
}

void DatabasePanel::updateShownRows(const std::vector<ListedStudy*>& rows)
{
    // Copying ten thousand rows into the map at every keystroke costs more
    // than the rest of a refresh: the map is brought up to date in place,
    // walking it beside the studies in the same (UID) order.
    for (const auto& study : listed_)
        study->shown = false;
    for (ListedStudy* study : rows)
        study->shown = true;
    auto at = shownRows_.begin();
    for (const ListedStudy* study : listedByUid_) {
        if (!study->shown)
            continue;
        const std::string& uid = study->row.studyUid;
        while (at != shownRows_.end() && at->first < uid)
            at = shownRows_.erase(at);
        if (at != shownRows_.end() && at->first == uid) {
            if (!sameRow(at->second, study->row))
                at->second = study->row;
            ++at;
        } else {
            shownRows_.emplace_hint(at, uid, study->row);
        }
    }
    shownRows_.erase(at, shownRows_.end());
}

void DatabasePanel::fillItem(StudyItem* item, const qd::db::StudyRow& row, bool presenting) const
{
    static const QVariant centred = QVariant::fromValue(int(Qt::AlignHCenter | Qt::AlignVCenter));
    const QString uid = QString::fromStdString(row.studyUid);
    QString name = dicomDisplayText(row.patientName);
    if (presenting)
        name = callbacks().demoName ? callbacks().demoName(QString::fromStdString(row.patientName))
                                    : QStringLiteral("-");
    item->setText(ColName, orDash(name));
    item->setData(ColName, Qt::UserRole, uid);
    item->setText(ColPatientId,
                  presenting ? QStringLiteral("-") : orDash(QString::fromStdString(row.patientId)));
    item->setText(
        ColModality,
        orDash(QString::fromStdString(row.modalities).replace(QLatin1Char('\\'), QLatin1Char('/'))));
    item->setText(ColBirth, presenting ? QStringLiteral("-") : orDash(dicomDateText(row.birthDate)));
    item->setData(ColBirth, Qt::UserRole, QString::fromStdString(row.birthDate));
    item->setText(ColSex, orDash(QString::fromStdString(row.sex)));
    item->setText(ColAge, ageText(row.birthDate, row.studyDate));
    item->setData(ColAge, Qt::UserRole, ageSortKey(row.birthDate, row.studyDate));
    item->setText(ColAcquired, orDash(dicomDateText(row.studyDate)));
    item->setData(ColAcquired, Qt::UserRole, QString::fromStdString(row.studyDate + row.studyTime));
    item->setText(ColAdded, orDash(storedTimeText(row.addedAt)));
    item->setData(ColAdded, Qt::UserRole, QString::fromStdString(row.addedAt));
    item->setText(ColViewed, orDash(storedTimeText(row.viewedAt)));
    item->setData(ColViewed, Qt::UserRole, QString::fromStdString(row.viewedAt));
    item->setText(ColDescription, dicomDisplayText(row.description));
    item->setData(ColImages, Qt::DisplayRole, row.imageCount);
    for (int column = ColModality; column <= ColAcquired; ++column)
        item->setData(column, Qt::TextAlignmentRole, centred);
    const QString tip =
        presenting
            ? tr("%1 série(s)").arg(row.seriesCount)
            : tr("%1 série(s), acesso %2").arg(row.seriesCount).arg(QString::fromStdString(row.accession));
    // The accession comes from the file: the tooltip is made rich text here so
    // that no markup in it is ever rendered (the copy stays plain).
    item->setToolTip(ColName, Qt::convertFromPlainText(tip, Qt::WhiteSpaceNormal));
    item->setData(ColName, kTooltipCopyRole, tip);
}

DatabasePanel::ListedStudy::~ListedStudy()
{
    // An item in the tree belongs to the tree.
    if (item && !item->treeWidget())
        delete item;
}

void DatabasePanel::syncListed()
{
    if (!db_.isOpen()) {
        listedByUid_.clear();
        listed_.clear();
        listedValid_ = false;
        return;
    }
    // The filters change far more often than the database: the rows of the
    // last read serve again while no connection has written since.
    sqlite3_stmt* statement = nullptr;
    qint64 version = -1;
    if (sqlite3_prepare_v2(db_.handle(), "PRAGMA data_version", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        version = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    const qint64 ownChanges = sqlite3_total_changes64(db_.handle());
    if (version >= 0 && listedValid_ && listedDataVersion_ == version && listedOwnChanges_ == ownChanges)
        return;
    std::vector<qd::db::StudyRow> rows = db_.listStudies(std::string());

    // A study whose row reads the same keeps its item and filter texts.
    std::unordered_map<std::string, std::unique_ptr<ListedStudy>> previous;
    previous.reserve(listed_.size());
    for (auto& study : listed_)
        previous.emplace(study->row.studyUid, std::move(study));
    listed_.clear();
    listed_.reserve(rows.size());
    for (qd::db::StudyRow& row : rows) {
        const auto found = previous.find(row.studyUid);
        if (found != previous.end() && sameRow(found->second->row, row)) {
            listed_.push_back(std::move(found->second));
            previous.erase(found);
            continue;
        }
        auto study = std::make_unique<ListedStudy>();
        study->row = std::move(row);
        listed_.push_back(std::move(study));
    }
    listedByUid_.clear();
    listedByUid_.reserve(listed_.size());
    for (const auto& study : listed_)
        listedByUid_.push_back(study.get());
    std::sort(listedByUid_.begin(), listedByUid_.end(),
              [](const ListedStudy* a, const ListedStudy* b) { return a->row.studyUid < b->row.studyUid; });
    listedValid_ = version >= 0 && !listed_.empty();
    listedDataVersion_ = version;
    listedOwnChanges_ = ownChanges;
}

void DatabasePanel::recountDeadlines(qint64 now, bool fromTimer)
{
    Q_UNUSED(now);
    // The alert set and its counts; no exam has priority data to count yet.
    const std::set<std::string> alerts;
    const int overdue = 0;
    const int dueSoon = 0;
    const bool setChanged = alerts != alertStudies_;
    if (!setChanged && overdue == overdueCount_ && dueSoon == dueSoonCount_)
        return;
    alertStudies_ = alerts;
    if (overdue != overdueCount_ || dueSoon != dueSoonCount_) {
        overdueCount_ = overdue;
        dueSoonCount_ = dueSoon;
        emit deadlineCountChanged();
    }
    if (setChanged && fromTimer && refreshDebounce_ && viewKey() == kViewDue)
        refreshDebounce_->start();
}

void DatabasePanel::saveFilters()
{
    QSettings settings;
    settings.setValue(QStringLiteral("banco/filtros/pesquisa"), searchEdit_->text());
    settings.setValue(QStringLiteral("banco/filtros/registro"), registrationEdit_->text());
    settings.setValue(QStringLiteral("banco/filtros/data"), dateCombo_->currentData().toString());
    settings.setValue(QStringLiteral("banco/filtros/inicio"), fromDateEdit_->date());
    settings.setValue(QStringLiteral("banco/filtros/fim"), toDateEdit_->date());
    settings.setValue(QStringLiteral("banco/filtros/modalidade"), modalityCombo_->currentData().toString());
    settings.setValue(QStringLiteral("banco/periodo"), viewKey());
}

void DatabasePanel::saveColumnState()
{
    QSettings().setValue(QStringLiteral("banco/colunas_lt"), tree_->header()->saveState());
}

void DatabasePanel::clearFilters()
{
    {
        const QSignalBlocker blockSearch(searchEdit_);
        const QSignalBlocker blockRegistration(registrationEdit_);
        const QSignalBlocker blockDate(dateCombo_);
        const QSignalBlocker blockModality(modalityCombo_);
        const QSignalBlocker blockView(periodCombo_);
        searchEdit_->clear();
        registrationEdit_->clear();
        dateCombo_->setCurrentIndex(indexOfKey(dateCombo_, kDateNone));
        modalityCombo_->setCurrentIndex(0);
        periodCombo_->setCurrentIndex(indexOfKey(periodCombo_, kViewAll));
        dateRangeBox_->hide();
        saveFilters();
        refresh(currentStudyUid());
    }
}

void DatabasePanel::showDueOnly(bool toggle)
{
    const int dueIndex = periodCombo_->findData(kViewDue);
    if (dueIndex < 0)
        return;
    if (periodCombo_->currentIndex() == dueIndex) {
        if (!toggle)
            return;
        int back = periodCombo_->findData(previousView_);
        if (back < 0 || previousView_ == kViewDue)
            back = indexOfKey(periodCombo_, kViewAll);
        periodCombo_->setCurrentIndex(back);
        return;
    }
    previousView_ = viewKey();
    {
        const QSignalBlocker blockSearch(searchEdit_);
        const QSignalBlocker blockRegistration(registrationEdit_);
        const QSignalBlocker blockDate(dateCombo_);
        const QSignalBlocker blockModality(modalityCombo_);
        const QSignalBlocker blockView(periodCombo_);
        searchEdit_->clear();
        registrationEdit_->clear();
        dateCombo_->setCurrentIndex(indexOfKey(dateCombo_, kDateNone));
        modalityCombo_->setCurrentIndex(0);
        dateRangeBox_->hide();
        periodCombo_->setCurrentIndex(dueIndex);
    }
    saveFilters();
    refresh(currentStudyUid());
}

void DatabasePanel::focusList()
{
    if (!tree_->isVisible())
        return;
    tree_->setFocus(Qt::ShortcutFocusReason);
    if (QTreeWidgetItem* item = tree_->currentItem())
        tree_->scrollToItem(item, QAbstractItemView::EnsureVisible);
}

void DatabasePanel::updateRowMarks()
{
    // Marks are drawn from the cell data that refresh writes, so redrawing the
    // rows is rebuilding them where they are.
    ++itemGeneration_;
    refresh(currentStudyUid());
}

void DatabasePanel::setCurrentStudy(const QString& studyUid, const QString& patientId)
{
    openStudyUid_ = studyUid;
    openPatientId_ = patientId;
    if (viewKey() != kViewCurrentPatient)
        return;
    refreshPending_ = true;
    if (!studyUid.isEmpty())
        pendingSelection_ = studyUid;
    scheduleDeferredRefresh();
}

std::string DatabasePanel::noteViewPending(const QString& studyUid)
{
    if (studyUid.isEmpty())
        return {};
    const std::string stamp =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    pendingViewMarks_[studyUid.toStdString()] = stamp;
    return stamp;
}

void DatabasePanel::viewMarkWritten(const QString& studyUid, const std::string& stamp, bool written)
{
    if (!written)
        return;
    const auto found = pendingViewMarks_.find(studyUid.toStdString());
    if (found != pendingViewMarks_.end() && found->second == stamp)
        pendingViewMarks_.erase(found);
    refreshPending_ = true;
    scheduleDeferredRefresh();
}

bool DatabasePanel::flushPendingViewMarks()
{
    for (auto mark = pendingViewMarks_.begin(); mark != pendingViewMarks_.end();) {
        if (db_.markViewed(mark->first, mark->second))
            mark = pendingViewMarks_.erase(mark);
        else
            ++mark;
    }
    return pendingViewMarks_.empty();
}

void DatabasePanel::scheduleDeferredRefresh()
{
    if (refreshScheduled_)
        return;
    refreshScheduled_ = true;
    QTimer::singleShot(0, this, &DatabasePanel::deferredRefreshCheck);
}

void DatabasePanel::deferredRefreshCheck()
{
    refreshScheduled_ = false;
    if (!refreshPending_ || !isVisible() || isImportRunning())
        return;
    QString uid = pendingSelection_;
    pendingSelection_.clear();
    refresh(uid.isEmpty() ? currentStudyUid() : uid);
}

bool DatabasePanel::flushPendingRefresh()
{
    if (!refreshPending_ || isImportRunning())
        return false;
    QString uid = pendingSelection_;
    pendingSelection_.clear();
    refresh(uid.isEmpty() ? currentStudyUid() : uid);
    return true;
}

// --- import queue ---

bool DatabasePanel::isImportRunning() const
{
    return importQueue_ && importQueue_->isRunning();
}

void DatabasePanel::importFolder(const QString& folder)
{
    if (importQueue_->importFolder(folder))
        emit importRequested(folder);
}

bool DatabasePanel::importFiles(const std::vector<std::filesystem::path>& files, const QString& label,
                                const QString& source)
{
    return importQueue_->importFiles(files, label, source);
}

void DatabasePanel::importPrefetchFolder(const QString& folder)
{
    importQueue_->importPrefetchFolder(folder);
}

void DatabasePanel::startNext()
{
    importQueue_->startNext();
}

void DatabasePanel::setImportGate(std::function<bool()> gate)
{
    importQueue_->setImportGate(std::move(gate));
}

void DatabasePanel::handleImportResult(const qd::db::ImportResult& result, const qd::db::ImportJobInfo& info)
{
    if (info.isPrefetch) {
        for (const std::string& uid : result.studyUids)
            localStudyUidSet_.insert(uid);
        if (result.newImages > 0)
            refreshPending_ = true;
        // A run of prefetch imports refreshes the list once, after the last.
        if (importQueue_->hasQueuedPrefetch() || !refreshPending_ || !isVisible())
            return;
        QScrollBar* scroll = tree_->verticalScrollBar();
        const int position = scroll->value();
        QString uid = pendingSelection_;
        pendingSelection_.clear();
        refresh(uid.isEmpty() ? currentStudyUid() : uid);
        scroll->setValue(position);
        return;
    }
    flushPendingViewMarks();
    const QString select =
        !result.firstStudy.isEmpty() && !info.keepSelection ? result.firstStudy : currentStudyUid();
    refresh(select);
}

std::vector<qd::db::StudyRow> DatabasePanel::recentStudies(int limit, const QString& exceptStudyUid)
{
    std::vector<qd::db::StudyRow> rows;
    const std::string except = exceptStudyUid.toStdString();
    for (qd::db::StudyRow& row : db_.listStudies(std::string()))
        if (!row.viewedAt.empty() && row.studyUid != except)
            rows.push_back(std::move(row));
    std::sort(rows.begin(), rows.end(),
              [](const qd::db::StudyRow& a, const qd::db::StudyRow& b) { return a.viewedAt > b.viewedAt; });
    if (limit >= 0 && rows.size() > static_cast<std::size_t>(limit))
        rows.resize(static_cast<std::size_t>(limit));
    return rows;
}

QString DatabasePanel::studyUidAt(const QString& studyUid, int offset) const
{
    const int count = tree_->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        if (tree_->topLevelItem(i)->data(ColName, Qt::UserRole).toString() != studyUid)
            continue;
        const int target = i + offset;
        if (target < 0 || target >= count)
            return {};
        return tree_->topLevelItem(target)->data(ColName, Qt::UserRole).toString();
    }
    return {};
}

std::vector<qd::db::StudyRow> DatabasePanel::visibleStudies() const
{
    std::vector<qd::db::StudyRow> rows;
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = tree_->topLevelItem(i);
        if (item->isHidden())
            continue;
        const auto found = shownRows_.find(item->data(ColName, Qt::UserRole).toString().toStdString());
        if (found != shownRows_.end())
            rows.push_back(found->second);
    }
    return rows;
}

std::vector<std::string> DatabasePanel::visibleStudyUids() const
{
    std::vector<std::string> uids;
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = tree_->topLevelItem(i);
        if (item && !item->isHidden())
            uids.push_back(item->data(ColName, Qt::UserRole).toString().toStdString());
    }
    return uids;
}

bool DatabasePanel::recordRisPriority(const QString& studyUid, const QString& priority,
                                      const QString& attendance, const QString& requestedAt)
{
    if (studyUid.isEmpty())
        return false;
    if (!db_.isOpen() && !db_.open(qd::db::databaseFile(dataDir_)))
        return false;
    if (!db_.recordRisPriority(studyUid.toStdString(), priority.toStdString(), attendance.toStdString(),
                               requestedAt.toStdString()))
        return false;
    if (refreshDebounce_)
        refreshDebounce_->start();
    return true;
}

bool DatabasePanel::hasReport(const std::string& studyUid)
{
    if (studyUid.empty())
        return false;
    const auto cached = reportCache_.find(studyUid);
    if (cached != reportCache_.end())
        return cached->second;
    const QDir reports(QString::fromStdString((dataDir_ / "Laudos").string()));
    const bool found =
        reports.exists() &&
        !reports.entryList({QString::fromStdString(studyUid) + QStringLiteral(".*")}, QDir::Files).isEmpty();
    reportCache_[studyUid] = found;
    return found;
}

std::set<std::string> DatabasePanel::localStudyUids() const
{
    return localStudyUidSet_;
}

} // namespace qd::app
