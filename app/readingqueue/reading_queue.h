// The reading queue: the study list as the physician left it (visible rows,
// order and filter of the moment) walked one exam at a time. Forward passes
// over exams with a saved report and those the RIS says are released or
// with another physician; back returns along the queue's own jumps. Nothing
// ever opens by itself: only the two actions move.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace qd::db {
struct StudyRow;
}

namespace qd::app {

class DatabasePanel;

// What the queue needs of its window.
class ReadingQueueHost
{
public:
    virtual ~ReadingQueueHost() = default;
    virtual DatabasePanel* databasePanel() const = 0;
    // The study UID on screen; empty when nothing is open.
    virtual QString studyOnScreen() const = 0;
    virtual void openStudyQuick(const QString& studyUid) = 0;
    virtual void showStatus(const QString& text) = 0;
    // Empties the PACS panel's open-on-arrival lists.
    virtual void clearPendingOpenLists() = 0;
};

namespace readingqueue {

enum RisVerdict : int { Unknown = 0, Readable = 1, Reported = 2, OtherDoctor = 3 };
using History = std::vector<std::pair<std::string, std::string>>;
using SkipTest = std::function<bool(const std::string&)>;

inline constexpr int kMaxHistory = 200;
inline constexpr qint64 kVerdictFreshMs = 120000;

// The index of the next exam after the anchor (else from the current row,
// else from the top) that is not empty, not the anchor and not skipped; -1.
int nextQueueIndex(const std::vector<std::string>& list, const std::string& anchor,
                   const std::string& current, const SkipTest& skip);
// The exam above the anchor (else the current row itself); -1.
int previousQueueIndex(const std::vector<std::string>& list, const std::string& anchor,
                       const std::string& current);
void pushQueueHistory(History& history, const std::string& from, const std::string& to);
std::string popQueueHistory(History& history, const std::string& anchor,
                            const std::function<bool(const std::string&)>& accept);
int risVerdict(bool found, bool mayReport, const QString& reason);
bool verdictSkips(int verdict);
// The accession number of the first row of the study; empty when none.
QString accessionOf(const std::vector<qd::db::StudyRow>& rows, const QString& studyUid);

} // namespace readingqueue

class ReadingQueue : public QObject
{
    Q_OBJECT
public:
    ReadingQueue(ReadingQueueHost& host, QObject* parent);
    ~ReadingQueue() override;

    // One step forward (direction 0 or more) or back.
    void step(int direction);
    // Another opening (starting true: from outside the queue), or the series
    // list of a study now shown (starting false).
    void studyOpened(const QString& studyUid, bool starting);
    void openFailed(const QString& studyUid);

    // The RIS answer timer and pauses; tests shorten them.
    int risWaitMs = 2500;
    QString openingUid() const { return openingUid_; }
    int generation() const { return generation_; }
    const readingqueue::History& history() const { return history_; }
    qint64 risPausedUntil() const { return risPausedUntil_; }
    int verdictOf(const QString& studyUid) const;

private:
    void advance(int generation, int attempt);
    void askRis(const QString& studyUid, const QString& accession, std::function<void()> done);
    void open(const QString& studyUid, const QString& statusText);
    QString anchor() const;
    bool skips(const std::string& studyUid) const;

    ReadingQueueHost& host_;
    QElapsedTimer clock_;
    QString openingUid_;
    QString previousOnScreen_;
    qint64 openRequestedAt_ = 0;
    struct Answer
    {
        int verdict = readingqueue::Unknown;
        qint64 answeredAt = 0;
    };
    std::map<QString, Answer> risVerdicts_;
    std::set<QString> askedInStep_;
    QString stepOrigin_;
    bool openingByQueue_ = false;
    readingqueue::History history_;
    QString risAskingUid_;
    qint64 risPausedUntil_ = 0;
    int generation_ = 0;
};

} // namespace qd::app
