// What the workstation knows of the RIS: its service domains and the open RIS
// tabs (room entries).
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace qd::app {

// The RIS service's domains (lower case); tests replace them.
QStringList risServiceDomains();
void setRisServiceDomains(const QStringList& domains);
// A host (lower case) equal to one of the domains or ending with "." + one.
bool isRisServiceHost(const QString& host);

class RisSync
{
public:
    struct Entry
    {
        int tab = 0;
        QString examId;   // 1 to 32 digits, else empty
        QString studyUid; // at most 64 characters
        QDateTime focusedAt;
    };

    static RisSync& instance();

    // One state message of the RIS room ("aba", "fechado", "origem",
    // "exame_id", "study_uid", "focado_em"); other origins are ignored.
    void applyStateMessage(const QJsonObject& message);
    const QList<Entry>& entries() const { return entries_; }
    void clear() { entries_.clear(); }

    // 0: no entry or an empty exam id; 1: the newest entry (latest focus,
    // then higher tab) is this exam; 2: it is another exam. olderMatches
    // tells that some older entry is this exam.
    static int matchLatest(const QList<Entry>& entries, const QString& examId, Entry* newest,
                           bool* olderMatches = nullptr);

private:
    QList<Entry> entries_;
};

} // namespace qd::app
