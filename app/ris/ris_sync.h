// What the workstation knows of the RIS: its service domains and the RIS exam
// room it joins over WebSocket with a launch link's signed room key (the RIS
// tabs announce their exam and focus, the workstation the exam on its
// screen).
#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

class QTimer;
class QWebSocket;

namespace qd::app {

// The RIS service's domains (lower case); tests replace them.
QStringList risServiceDomains();
void setRisServiceDomains(const QStringList& domains);
// A host (lower case) equal to one of the domains or ending with "." + one.
bool isRisServiceHost(const QString& host);

class RisSync : public QObject
{
    Q_OBJECT
public:
    struct TabState
    {
        int tab = 0;
        QString examId;   // 1 to 32 digits, else empty
        QString studyUid; // at most 64 characters
        qint64 focusedAt = 0;
    };
    using Entry = TabState;

    static RisSync& instance();

    // A launch link's room key and RIS origin (empty: keep the last one).
    void join(const QString& key, const QString& origin);
    // The exam on this workstation's screen; one state message per change.
    void setCurrent(const QString& examId, const QString& studyUid);

    QList<TabState> tabs() const { return tabs_.values(); }
    QList<TabState> entries() const { return tabs(); }

    // 0: no tab or no exam id; 1: the newest tab (latest focus, then higher
    // tab) shows this exam; 2: another exam. olderMatches tells that some
    // older tab shows this exam.
    static int matchLatest(const QList<TabState>& tabs, const QString& examId, TabState* newest,
                           bool* olderMatches = nullptr);

    bool hasRoom() const { return !key_.isEmpty(); }
    bool isJoined() const { return joined_; }
    bool isStopped() const { return stopped_; }
    QString room() const { return room_; }

    // QD_WS_URL, else "ris/ws_url", else the maker's endpoint; empty unless
    // wss, or ws toward this computer.
    static QUrl socketUrl();
    // The Origin of the handshake: the last link's RIS origin, else the maker's.
    QString handshakeOrigin() const;

    // Reconnection pauses (the last one repeats); tests shorten them and
    // read the ones scheduled.
    QList<int> backoffMs{2000, 5000, 15000, 60000};
    QList<int> scheduledDelays;
    int stateDebounceMs = 300;
    void resetForTests();

signals:
    void risChanged();

private:
    RisSync();
    void connectSocket();
    void onConnected();
    void onDisconnected();
    void onMessage(const QString& text);
    void sendState(bool active);
    void send(const QJsonObject& message);
    void clearTabs();

    QWebSocket* socket_ = nullptr;
    QString key_;
    QString room_;
    QString origin_;
    QString currentExamId_;
    QString currentStudyUid_;
    QString sentExamId_;
    QString sentStudyUid_;
    bool joined_ = false;
    bool stopped_ = false;
    int retries_ = 0;
    QTimer* reconnectTimer_ = nullptr;
    QTimer* stateTimer_ = nullptr;
    QMap<int, TabState> tabs_;
};

} // namespace qd::app
