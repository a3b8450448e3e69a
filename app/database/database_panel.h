// The study-list page of the main window: filters, the study tree with its row
// and column menus, and the import queue that fills the local database.
#pragma once

#include "app/database/study_deletion.h"
#include "db/import/import_queue.h"
#include "db/study_database.h"
#include "db/study_row.h"

#include <QList>
#include <QMetaType>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTreeWidgetItem>
#include <QWidget>

#include <atomic>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QAction;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSettings;
class QVBoxLayout;
class QSplitter;
class QThreadPool;
class QTimer;
class QTreeWidget;

namespace qd::app {

class DatabasePanel;
class FitToCurrentCombo;

// Every panel alive in the process (null entries are panels already gone).
QList<QPointer<DatabasePanel>>& livePanels();

// The running study deletion, shared by every panel: its studies are hidden
// from the lists and no import starts while it runs.
struct DeletingStudies
{
    bool running = false;
    QSet<QString> uids;
};
DeletingStudies& deletingStudyUids();

// One row of the study tree; sorts date and mark columns by their stored sort text.
class StudyItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    ~StudyItem() override;
    bool operator<(const QTreeWidgetItem& other) const override;

    // Sorting ten thousand rows through the comparison above copies both
    // cells at every step. A refresh ranks its rows once, by that same
    // comparison, and the tree's sort then compares the ranks; the ranks
    // count only while that one sort runs (endRankedSort), so any later sort
    // of changed cells goes the full way again.
    static void rankForSort(const std::vector<StudyItem*>& items, int column);
    static void endRankedSort();

private:
    quint64 rankBatch_ = 0;
    int rank_ = 0;
};

class DatabasePanel : public QWidget
{
    Q_OBJECT
public:
    // The assistant's mark of one exam.
    struct SovraMark
    {
        int state =
            0; // 0 none, 1 ready, 2 reviewed, 3 queued or running, 4 not reported, 5 failed or pending
        QString text;
        QString toolTip;
        int progress = -1;
        bool pending = false;
    };

    // Tree columns.
    enum Column {
        ColName = 0,
        ColPatientId,
        ColModality,
        ColBirth,
        ColSex,
        ColAge,
        ColAcquired,
        ColAdded,
        ColViewed,
        ColDescription,
        ColImages,
        ColSovra,
        ColDeadline,
        ColumnCount
    };

    DatabasePanel(const std::filesystem::path& dataDir, QWidget* parent);
    ~DatabasePanel() override;

    // Study UID of the tree's current row; empty when there is none.
    QString currentStudyUid() const;
    // Distinct UIDs of the selected rows in selection order, else the current row's.
    QStringList selectedStudyUids() const;
    // The report entries of the command palette while the list is the current page.
    QList<QAction*> paletteActions();

    // --- deleting studies ---
    // The request of the delete entries: refusals, triage, question, deletion.
    void deleteSelectedStudy();
    // Deletes the studies the triage lets go: rows first, then files, in the
    // background; the outcome refreshes every list and reports.
    void deleteStudies(const exclusao::Triagem& triagem);
    // An import runs in some panel, or a non-prefetch import waits.
    static bool importInProgress();
    // The main window's delete action text for the current selection.
    QString deleteActionText(bool translated) const;
    // The audit trail, from the application layer (an empty function clears).
    using AuditWriter = std::function<void(const QString& action, const exclusao::AuditSubject& subject,
                                           const QString& destination, bool success, const QString& detail)>;
    static void setAuditWriter(AuditWriter writer);
    static void writeAudit(const QString& action, const exclusao::AuditSubject& subject,
                           const QString& destination, bool success, const QString& detail);
    // Set by the end of a deletion, whose text always needs showing.
    void setQuietFinish(bool quiet) { quietFinish_ = quiet; }

    // --- list contents ---
    // Rebuilds the list from the database; selectUid becomes the current row.
    void refresh(const QString& selectUid);
    void clearFilters();
    void saveFilters();
    void saveColumnState();
    // The study open in the viewer (for the "Paciente atual" view).
    void setCurrentStudy(const QString& studyUid, const QString& patientId);
    // The two halves of a quiet "viewed" mark written by a background job.
    std::string noteViewPending(const QString& studyUid);
    void viewMarkWritten(const QString& studyUid, const std::string& stamp, bool written);
    // Runs a postponed refresh now when one is owed and no import runs.
    bool flushPendingRefresh();
    // Switches to (or, with toggle, back from) the overdue-and-due view.
    void showDueOnly(bool toggle);
    void focusList();
    void recountDeadlines(qint64 now, bool fromTimer);
    int overdueExams() const { return overdueCount_; }
    int dueSoonExams() const { return dueSoonCount_; }
    // Redraws the marks of the listed rows (theme change, marks changed elsewhere).
    void updateRowMarks();
    // Writes the "viewed" marks not yet stored; true when none is left.
    bool flushPendingViewMarks();

    // The main window's import entry, whose shortcut the empty list names.
    void setImportAction(QAction* action);

    // --- import queue ---
    void importFolder(const QString& folder);
    // True when the list is kept for a restart (see ImportQueue::importFiles).
    bool importFiles(const std::vector<std::filesystem::path>& files, const QString& label,
                     const QString& source);
    void importPrefetchFolder(const QString& folder);
    void startNext();
    void setImportGate(std::function<bool()> gate);
    bool isImportRunning() const;
    // True when the text of the last `finished` needs no display.
    bool isQuietFinish() const { return quietFinish_; }

    std::vector<qd::db::StudyRow> recentStudies(int limit, const QString& exceptStudyUid);
    QString studyUidAt(const QString& studyUid, int offset) const;
    std::vector<qd::db::StudyRow> visibleStudies() const;
    // Study UIDs of the visible rows, in display order.
    std::vector<std::string> visibleStudyUids() const;
    // Stores the RIS priority, kind of attendance and request date of a study
    // (an empty value keeps the stored one); the list refreshes after.
    bool recordRisPriority(const QString& studyUid, const QString& priority, const QString& attendance,
                           const QString& requestedAt);
    // True when the study has a saved report in the data folder's "Laudos"
    // folder (a file named by the study UID); cached per study.
    bool hasReport(const std::string& studyUid);
    std::set<std::string> localStudyUids() const;

    // --- process-wide callbacks (an empty function clears) ---
    static void setOpenStudiesProvider(std::function<QStringList()> provider);
    static QStringList openStudies();
    static void setSovraReportMarks(std::function<SovraMark(const QString&)> marks);
    static void setSovraDraftMarks(std::function<SovraMark(const QString&)> marks);
    // Presentation mode, from the viewer layer: whether it is on, and the
    // stand-in name of a stored patient name.
    static void setPresentationNames(std::function<bool()> active,
                                     std::function<QString(const QString&)> demoName);
    // The program log, from the application layer.
    static void setLogWriter(std::function<void(const QString&)> writer);
    // What else a deleted study leaves in the data folder (its report files),
    // removed from a worker thread during the deletion.
    static void setStudyFilesRemover(std::function<void(const std::string&)> remover);

signals:
    void studyActivated(const QString& studyUid);
    void sendRequested(const QString& studyUid);
    void anonymizeRequested(const QString& studyUid);
    void exportRequested(const QString& studyUid);
    void downloadRequested(const QString& studyUid);
    void burnRequested(const QString& studyUid, bool isoOnly);
    void updateRequested(const QString& studyUid);
    void reconSessionsRequested(const QString& studyUid);
    void sovraRequested(const QStringList& studyUids);
    void sovraPanelRequested();
    void sovraBatchRequested(const QStringList& studyUids);
    void studyAboutToBeDeleted(const QString& studyUid);
    void deletionFinished(const QString& message);
    void reportRequested(const QString& studyUid);
    void reportSearchRequested(const QString& text);
    void criticalChanged(const QString& studyUid);
    void criticalNotice(const QString& message);
    void busy(const QString& message);
    void progress(int done, int total);
    void finished(const QString& message);
    void imported(const std::vector<std::filesystem::path>& files, const QString& source);
    void deadlineCountChanged();
    // A folder was taken into the import queue (not emitted for a folder already queued or running).
    void importRequested(const QString& folder);
    // An entry of the list whose feature is not in this build was chosen.
    void notAvailable();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    static void writeLog(const QString& line);
    void buildFilters(QVBoxLayout* layout, QSettings& settings);
    void buildTree();
    void widenTimeColumns();
    void buildRowMenu(QSettings& settings);
    void onFilterChanged();
    void showColumnMenu(const QPoint& pos);
    void updateRangeBox();
    QString viewKey() const;
    void scheduleDeferredRefresh();
    void deferredRefreshCheck();
    void updateDeleteActionText();
    // One study as last read from the database, with its row item (built
    // when first shown, then reused while the study's row is unchanged) and
    // the texts the filters test, worked out when first needed.
    struct ListedStudy
    {
        qd::db::StudyRow row;
        StudyItem* item = nullptr; // owned here while it is out of the tree
        quint64 itemGeneration = 0;
        std::optional<QString> searchText;
        std::optional<QStringList> modalityParts;
        std::optional<std::optional<qint64>> studyMs;
        std::optional<std::optional<qint64>> addedMs;
        bool shown = false; // passed the filters and the view at the last refresh
        ListedStudy() = default;
        ListedStudy(const ListedStudy&) = delete;
        ListedStudy& operator=(const ListedStudy&) = delete;
        ~ListedStudy();
    };
    // Brings `listed` up to the database: read again only when some
    // connection wrote since the last read; unchanged studies keep their item.
    void syncListed();
    void updateShownRows(const std::vector<ListedStudy*>& rows);
    void fillItem(StudyItem* item, const qd::db::StudyRow& row, bool presenting) const;
    void handleImportResult(const qd::db::ImportResult& result, const qd::db::ImportJobInfo& info);

    std::filesystem::path dataDir_;
    qd::db::ImportQueue* importQueue_ = nullptr; // owned; runs one import at a time
    qd::db::StudyDatabase db_;
    QLineEdit* searchEdit_ = nullptr;
    QLineEdit* registrationEdit_ = nullptr;
    FitToCurrentCombo* dateCombo_ = nullptr;
    QWidget* dateRangeBox_ = nullptr;
    QDateEdit* fromDateEdit_ = nullptr;
    QDateEdit* toDateEdit_ = nullptr;
    FitToCurrentCombo* modalityCombo_ = nullptr;
    FitToCurrentCombo* periodCombo_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QWidget* preview_ = nullptr;
    QLabel* emptyLabel_ = nullptr;
    QPointer<QAction> importAction_;
    std::shared_ptr<std::atomic<bool>> previewCancel_;
    bool quietFinish_ = false;
    QPushButton* sovraReportButton_ = nullptr;
    QPushButton* sovraPanelButton_ = nullptr;
    QAction* sovraReportMoreAction_ = nullptr;
    QAction* sovraSeparator_ = nullptr;
    QAction* sovraDraftsAction_ = nullptr;
    QAction* openReportAction_ = nullptr;
    QAction* sovraThisStudyAction_ = nullptr;
    QAction* previewAction_ = nullptr;
    bool refreshPending_ = false;
    bool refreshScheduled_ = false;
    QString pendingSelection_;
    QAction* markCriticalAction_ = nullptr;
    QAction* unmarkCriticalAction_ = nullptr;
    QAction* deleteAction_ = nullptr;
    QTimer* deadlineTimer_ = nullptr;
    QTimer* refreshDebounce_ = nullptr;

    std::set<std::string> localStudyUidSet_;
    std::map<std::string, qd::db::StudyRow> shownRows_;
    QString openStudyUid_;
    QString openPatientId_;
    std::map<std::string, std::string> pendingViewMarks_;
    QString previousView_;
    // Every study of the database in database order (newest first).
    std::vector<std::unique_ptr<ListedStudy>> listed_;
    std::vector<ListedStudy*> listedByUid_; // the same studies in UID order
    bool listedValid_ = false;
    qint64 listedDataVersion_ = -1;
    qint64 listedOwnChanges_ = -1;
    // Items built before a change of generation (theme, presentation mode)
    // are built again at the next refresh.
    quint64 itemGeneration_ = 1;
    bool itemsPresenting_ = false;
    std::set<std::string> alertStudies_;
    std::map<std::string, bool> reportCache_;
    int overdueCount_ = 0;
    int dueSoonCount_ = 0;
};

} // namespace qd::app
