// The PACS panel: the search form over the configured DICOM nodes, the
// studies found, their download into the study database, and the
// workstation's DICOM network state (its configuration copy and, on the
// primary panel, the storage receiver).
#pragma once

#include "app/netconfig/pacs_config.h"
#include "net/listener.h"
#include "net/remote_study.h"
#include "net/result.h"
#include "net/study_query.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <atomic>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeWidget;

namespace qd::app {

class PacsPanel : public QWidget
{
    Q_OBJECT
public:
    // One row of a search result: the node's position in the configured list
    // when the search started (the node count when it was not in the list).
    struct FoundStudy
    {
        int nodeIndex = 0;
        qd::net::RemoteStudy study;
    };
    struct QueuedRetrieve
    {
        qd::net::Node node;
        std::vector<std::string> studyUids;
        bool open = false;
    };

    // incomingDir: where received and downloaded files are written (the data
    // folder's "Biblioteca"/"Recebidos"). Only the primary panel runs the
    // storage receiver and imports what it left behind at the last run.
    PacsPanel(std::filesystem::path incomingDir, QWidget* parent = nullptr, bool primary = false);
    ~PacsPanel() override;

    // This panel when primary, else the living primary panel, else this one.
    PacsPanel* primary();
    bool isPrimary() const { return isPrimary_; }
    const std::filesystem::path& incomingDir() const { return incomingDir_; }
    const PacsConfig& networkConfig() const { return networkConfig_; }
    bool isNetworkBusy() const { return networkBusy_; }

    // ---- panel
    void configure();
    void fillNodeSelector();
    void setDetached(bool floating);
    bool beginNetworkOperation(const QString& text);
    void endNetworkOperation();

    // ---- search and results
    void search();
    void searchPriors(const QString& patientId);
    qd::net::StudyQuery queryFromForm() const;
    void searchAll(const qd::net::StudyQuery& query);
    void searchOn(const qd::net::Node& node, const qd::net::StudyQuery& query);
    void showStudies(const std::vector<FoundStudy>& studies);
    QString currentStudyUid() const;
    std::vector<FoundStudy> visibleStudies() const;
    const QHash<QString, FoundStudy>& studiesByUid() const { return studiesByUid_; }
    // The results' context menu for a point of the tree's viewport (the
    // selection adjusted as a right click does); null when no row is selected.
    QMenu* resultsMenu(const QPoint& viewportPoint);

    // ---- downloads
    void downloadSelected(bool open);
    void startNextQueued();
    bool retrieveStudies(const qd::net::Node& node, const std::vector<std::string>& studyUids, bool open);
    bool canRetrieve() const;
    QStringList pendingStudyUids() const;

    // ---- sending (by C-STORE)
    // The node at nodeIndex (past the end: the last), the only node, or the
    // one the user picks (nodeIndex -1); no node opens the configuration.
    void chooseNodeAndSend(const std::vector<std::filesystem::path>& files, const QString& label,
                           int nodeIndex);
    void sendNow(const qd::net::Node& node, const std::vector<std::filesystem::path>& files,
                 const QString& label);

    // ---- storage receiver
    void restartListener();
    bool isReceiverRunning() const;
    // True while the receiver runs without a list of allowed senders.
    bool receiverOpenToAll() const;

    // Widgets reached by the main window and by tests.
    QComboBox* nodeSelector() const { return nodeSelector_; }
    QTreeWidget* resultsTree() const { return results_; }
    QLineEdit* nameField() const { return nameField_; }
    QLineEdit* idField() const { return idField_; }
    QLineEdit* accessionField() const { return accessionField_; }
    QComboBox* dateSelector() const { return dateSelector_; }
    QComboBox* modalitySelector() const { return modalitySelector_; }
    QPushButton* searchButton() const { return searchButton_; }
    QPushButton* downloadButton() const { return downloadButton_; }
    QPushButton* downloadOpenButton() const { return downloadOpenButton_; }
    QToolButton* detachButton() const { return detachButton_; }
    QLabel* receiverNotice() const { return receiverNotice_; }

signals:
    void filesReceived(const std::vector<std::filesystem::path>& files, const QString& label,
                       const QString& source);
    void busy(const QString& message);
    void progress(int done, int total);
    void finished(const QString& message);
    void retrieveFinished(bool ok, int images, bool viaMove);
    void studyArriving(const QString& studyUid, bool open);
    void openRequested(const QStringList& studyUids);
    void pendingChanged(int count);
    void searchFinished(const qd::net::Result& result, const std::vector<qd::net::RemoteStudy>& studies);
    void studyCompleted(const QString& studyUid, int newSeries, int images, const QString& ending);
    void detachToggled();
    void answered(bool ok);

private:
    void buildWidgets();
    void rememberNode();
    void showReceiverNotice();
    void postReceivedBatch(std::vector<std::filesystem::path> files);
    void importLeftovers(std::vector<std::filesystem::path> files);
    void finishSearchOne(const qd::net::Result& result, const std::vector<qd::net::RemoteStudy>& studies,
                         int nodeIndex);
    static void postDownloadedFiles(const QPointer<PacsPanel>& panel, bool open, const QString& studyUid,
                                    std::vector<std::filesystem::path> files);

    QToolButton* detachButton_ = nullptr;
    bool isPrimary_ = false;
    std::filesystem::path incomingDir_;
    QHash<QString, FoundStudy> studiesByUid_;
    PacsConfig networkConfig_;
    qd::net::ListenerHandle receiver_;
    std::shared_ptr<std::atomic<bool>> operationCancel_;
    bool networkBusy_ = false;
    QStringList retrievingUids_;
    std::deque<QueuedRetrieve> retrieveQueue_;
    QSet<QString> completingUids_;

    QComboBox* nodeSelector_ = nullptr;
    QLineEdit* nameField_ = nullptr;
    QLineEdit* idField_ = nullptr;
    QLineEdit* accessionField_ = nullptr;
    QComboBox* dateSelector_ = nullptr;
    QComboBox* modalitySelector_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    QPushButton* downloadButton_ = nullptr;
    QPushButton* downloadOpenButton_ = nullptr;
    QTreeWidget* results_ = nullptr;
    QLabel* receiverNotice_ = nullptr;
};

} // namespace qd::app

Q_DECLARE_METATYPE(qd::net::Result)
