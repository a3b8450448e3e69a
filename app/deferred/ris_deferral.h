// Actions of a window that wait until no RIS download (and, for some, no
// study import) runs in any window: kept under a key, released by a 3 s tick.
// Also the once-a-minute gate of the automatic check of one study.
#pragma once

#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class QTimer;

namespace qd::app {

class RisDeferral : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTickMs = 3000;
    static constexpr std::int64_t kStudyCheckGapMs = 60000;

    // busy(strict): whether some window still downloads from the RIS (strict:
    // or imports a study, or waits on a RIS exam request).
    explicit RisDeferral(std::function<bool(bool strict)> busy, QObject* parent = nullptr);

    // Keeps `action` under `key` (replacing what waited there) and starts the
    // tick; a new key is written to the program log.
    void whenDone(const QString& key, bool waitForImports, std::function<void()> action);
    bool waiting(const QString& key) const { return entries_.contains(key); }
    int waitingCount() const { return static_cast<int>(entries_.size()); }
    // One tick of the release timer (public for the tests).
    void tick();

    // True when the study has no check recorded or its last one is at least
    // a minute old (nowMs: wall-clock ms since the epoch).
    bool studyCheckDue(const QString& studyUid, std::int64_t nowMs) const;
    void noteStudyChecked(const QString& studyUid, std::int64_t nowMs);

private:
    struct Entry
    {
        bool waitForImports = false;
        std::function<void()> action;
    };
    std::function<bool(bool)> busy_;
    QMap<QString, Entry> entries_; // key order is the release order
    QTimer* timer_ = nullptr;
    QHash<QString, std::int64_t> checks_;
};

} // namespace qd::app
