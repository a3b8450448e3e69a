// What is done to the text of a RIS launch link: parsing it field by field
// into a request (every value checked against a fixed pattern, since any web
// page can hand the workstation such a link), the value checks other parts
// reuse, the form of a link that may go to the log, and the key under which
// a study is named toward the RIS.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace qd::secure {

// The registered launch-link schemes, in order: "orvanepro", "orvanelt".
const QStringList& launchLinkSchemes();
// True when text begins (any letter case) with a launch-link scheme and ":".
bool isLaunchLink(const QString& text);

struct RisRequest
{
    struct Entry
    {
        QString studyUid;
        QString examId;
        QUrl zipUrl;
        QString requestKey;
        QString priority;
        QString attendance;
        QString requestedAt;
    };

    QString studyUid;
    QStringList studyUids;
    QString examId;
    QUrl zipUrl;
    QString viewerRequestKey;
    QUrl portalReportsUrl;
    QString risOrigin;
    QString wsKey;
    QString priority;
    QString attendance;
    QString requestedAt;
    QList<Entry> batch;
};

// Never fails: a text that is not a link, or holds nothing valid, gives a
// record with every field empty.
RisRequest parseRisRequest(const QString& link);

// The first key (in order) whose value, fully percent-decoded and trimmed, is
// not empty; empty when none. `query` is in its encoded form.
QString firstQueryValue(const QString& query, const QStringList& keys);

// A web address of an archive or a report: https anywhere, plain http only
// toward this computer (loopback); anything else gives an empty URL.
QUrl risHttpUrl(const QString& text);

// The maker's web domains accepted for patient-portal report links (lower
// case); tests replace them.
QStringList patientPortalDomains();
void setPatientPortalDomains(const QStringList& domains);
bool isPatientPortalReportUrl(const QUrl& url);
bool hostIsOrUnder(const QString& host, const QString& domain);

// The room carried in a signed room key, or empty.
QString wsKeyRoom(const QString& key);
// The trimmed text when it is 1 to 60 letters, digits, blanks or ._:/+-.
QString risShortText(const QString& text);
// A web origin ("https://host[:port]", plain http only on loopback) in its
// normal form; empty for anything else, so no value can carry a line break,
// a path or credentials into a handshake header.
QString risWebOrigin(const QString& text);
// A viewer request key or a batch entry's key: 1 to 200 of A-Z a-z 0-9 . _ -.
bool isRisRequestKey(const QString& text);
// A study UID as links, file names and folders accept it: 1 to 128 digits and dots.
bool isRisStudyUid(const QString& text);

// The form of a link that may be logged: request keys, archive and portal
// addresses, the room key and the batch become "<oculto>"; at most 600
// characters.
QString redactLaunchLink(const QString& link);

// "ris:" + exam id when the study is tied to a RIS exam, else "uid:" + UID.
QString risStudyKey(const QString& studyUid, const QHash<QString, QString>& examIdByUid,
                    const QString& lastExamId, const QString& lastStudyUid);

} // namespace qd::secure
