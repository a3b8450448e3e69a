// RIS service domains and the RIS room over WebSocket.
#include "app/ris/ris_sync.h"

#include "secure/launch_link.h"

#include <QGuiApplication>
#include <QHostAddress>
#include <QJsonDocument>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>
#include <QWebSocket>

namespace qd::app {
namespace {

const char* kMakerSocketUrl = "wss://ris.orvane.com.br/ws/viewer";
const char* kMakerWebOrigin = "https://ris.orvane.com.br";

QStringList& domainList()
{
    static QStringList domains{QStringLiteral("orvane.com.br")};
    return domains;
}

const QRegularExpression& examDigits()
{
    static const QRegularExpression re(QStringLiteral("^[0-9]{1,32}$"));
    return re;
}

bool isFatalReason(const QString& reason)
{
    static const QStringList fatal{
        QStringLiteral("signature"), QStringLiteral("expired"),   QStringLiteral("ttl"),
        QStringLiteral("room"),      QStringLiteral("room_full"), QStringLiteral("no_secret"),
        QStringLiteral("format"),    QStringLiteral("version"),   QStringLiteral("sub")};
    return fatal.contains(reason);
}

QString textOf(const QJsonValue& value)
{
    if (value.isDouble())
        return QString::number(static_cast<qint64>(value.toDouble()));
    return value.toString();
}

} // namespace

QStringList risServiceDomains()
{
    return domainList();
}

void setRisServiceDomains(const QStringList& domains)
{
    QStringList clean;
    for (const QString& d : domains)
        if (!d.trimmed().isEmpty())
            clean.append(d.trimmed().toLower());
    domainList() = clean;
}

bool isRisServiceHost(const QString& host)
{
    if (host.isEmpty())
        return false;
    for (const QString& d : domainList())
        if (host == d || host.endsWith(QLatin1Char('.') + d))
            return true;
    return false;
}

RisSync::RisSync()
{
    reconnectTimer_ = new QTimer(this);
    reconnectTimer_->setSingleShot(true);
    connect(reconnectTimer_, &QTimer::timeout, this, &RisSync::connectSocket);
    stateTimer_ = new QTimer(this);
    stateTimer_->setSingleShot(true);
    connect(stateTimer_, &QTimer::timeout, this, [this] { sendState(true); });
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                sendState(true);
        });
}

RisSync& RisSync::instance()
{
    static RisSync* sync = new RisSync();
    return *sync;
}

void RisSync::resetForTests()
{
    reconnectTimer_->stop();
    stateTimer_->stop();
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
        socket_->deleteLater();
        socket_ = nullptr;
    }
    key_.clear();
    room_.clear();
    origin_.clear();
    currentExamId_.clear();
    currentStudyUid_.clear();
    sentExamId_.clear();
    sentStudyUid_.clear();
    joined_ = false;
    stopped_ = false;
    retries_ = 0;
    tabs_.clear();
    scheduledDelays.clear();
}

QUrl RisSync::socketUrl()
{
    QString text = qEnvironmentVariable("QD_WS_URL");
    if (text.isEmpty())
        text = QSettings().value(QStringLiteral("ris/ws_url")).toString();
    if (text.isEmpty())
        text = QString::fromLatin1(kMakerSocketUrl);
    const QUrl url(text);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("ws") && scheme != QLatin1String("wss")))
        return {};
    // The room key is a bearer credential: plain ws only toward this computer.
    if (scheme == QLatin1String("ws")) {
        const QHostAddress host(url.host());
        if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0 &&
            (host.isNull() || !host.isLoopback()))
            return {};
    }
    return url;
}

QString RisSync::handshakeOrigin() const
{
    // Only an origin in its checked form ever reaches the header.
    const QString origin = qd::secure::risWebOrigin(origin_);
    return origin.isEmpty() ? QString::fromLatin1(kMakerWebOrigin) : origin;
}

void RisSync::clearTabs()
{
    if (tabs_.isEmpty())
        return;
    tabs_.clear();
    emit risChanged();
}

void RisSync::join(const QString& key, const QString& origin)
{
    const QString room = qd::secure::wsKeyRoom(key);
    if (room.isEmpty())
        return;
    const QString checkedOrigin = qd::secure::risWebOrigin(origin);
    if (!checkedOrigin.isEmpty())
        origin_ = checkedOrigin;
    key_ = key;
    stopped_ = false;
    if (room == room_ && socket_ && socket_->state() != QAbstractSocket::UnconnectedState)
        return;
    if (room != room_ && socket_ && joined_)
        send(QJsonObject{{QStringLiteral("type"), QStringLiteral("leave")}, {QStringLiteral("room"), room_}});
    room_ = room;
    clearTabs();
    if (socket_ && socket_->state() == QAbstractSocket::ConnectedState) {
        joined_ = false;
        send(QJsonObject{{QStringLiteral("type"), QStringLiteral("join")}, {QStringLiteral("key"), key_}});
    } else {
        retries_ = 0;
        connectSocket();
    }
}

void RisSync::connectSocket()
{
    if (key_.isEmpty() || stopped_)
        return;
    const QUrl url = socketUrl();
    if (url.isEmpty())
        return;
    if (!socket_) {
        socket_ = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
        connect(socket_, &QWebSocket::connected, this, &RisSync::onConnected);
        connect(socket_, &QWebSocket::textMessageReceived, this, &RisSync::onMessage);
        connect(socket_, &QWebSocket::disconnected, this, &RisSync::onDisconnected);
    }
    if (socket_->state() != QAbstractSocket::UnconnectedState)
        return;
    QNetworkRequest request(url);
    request.setRawHeader("Origin", handshakeOrigin().toLatin1());
    socket_->open(request);
}

void RisSync::onConnected()
{
    // The pause count is reset by "joined", not here: a server that accepts
    // the connection and closes it at once is retried with growing pauses.
    send(QJsonObject{{QStringLiteral("type"), QStringLiteral("join")}, {QStringLiteral("key"), key_}});
}

void RisSync::onDisconnected()
{
    joined_ = false;
    clearTabs();
    if (stopped_ || key_.isEmpty() || reconnectTimer_->isActive())
        return;
    const int delay = backoffMs.isEmpty() ? 60000 : backoffMs.value(retries_, backoffMs.last());
    scheduledDelays.append(delay);
    ++retries_;
    reconnectTimer_->start(delay);
}

void RisSync::onMessage(const QString& text)
{
    const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
    const QString type = message.value(QStringLiteral("type")).toString();
    const QString room = message.value(QStringLiteral("room")).toString();
    if (type == QLatin1String("error")) {
        if (!joined_ && isFatalReason(message.value(QStringLiteral("reason")).toString())) {
            stopped_ = true;
            if (socket_)
                socket_->close(QWebSocketProtocol::CloseCodeNormal, QString());
        }
        return;
    }
    if (room != room_)
        return;
    if (type == QLatin1String("joined")) {
        joined_ = true;
        retries_ = 0;
        sentExamId_.clear();
        sentStudyUid_.clear();
        sendState(QGuiApplication::applicationState() == Qt::ApplicationActive);
        return;
    }
    if (type == QLatin1String("expired")) {
        joined_ = false;
        stopped_ = true;
        clearTabs();
        return;
    }
    if (type != QLatin1String("state"))
        return;
    const QJsonObject data = message.value(QStringLiteral("data")).toObject();
    const int tab = data.value(QStringLiteral("aba")).toInt();
    if (tab <= 0)
        return;
    if (data.value(QStringLiteral("fechado")).toBool()) {
        if (tabs_.remove(tab) > 0)
            emit risChanged();
        return;
    }
    if (data.value(QStringLiteral("origem")).toString() != QLatin1String("ris"))
        return;
    TabState state;
    state.tab = tab;
    const QString exam = textOf(data.value(QStringLiteral("exame_id")));
    state.examId = examDigits().match(exam).hasMatch() ? exam : QString();
    state.studyUid = data.value(QStringLiteral("study_uid")).toString().left(64);
    state.focusedAt = static_cast<qint64>(data.value(QStringLiteral("focado_em")).toDouble());
    tabs_.insert(tab, state);
    emit risChanged();
}

void RisSync::setCurrent(const QString& examId, const QString& studyUid)
{
    if (examId == currentExamId_ && studyUid == currentStudyUid_)
        return;
    currentExamId_ = examId;
    currentStudyUid_ = studyUid;
    stateTimer_->start(stateDebounceMs);
}

void RisSync::sendState(bool active)
{
    if (!joined_ || !socket_)
        return;
    if (!active && currentExamId_ == sentExamId_ && currentStudyUid_ == sentStudyUid_)
        return;
    sentExamId_ = currentExamId_;
    sentStudyUid_ = currentStudyUid_;
    static const QRegularExpression uidPattern(QStringLiteral("^[0-9.]{1,64}$"));
    const QJsonObject data{{QStringLiteral("origem"), QStringLiteral("viewer")},
                           {QStringLiteral("exame_id"),
                            examDigits().match(currentExamId_).hasMatch() ? currentExamId_ : QString()},
                           {QStringLiteral("study_uid"),
                            uidPattern.match(currentStudyUid_).hasMatch() ? currentStudyUid_ : QString()},
                           {QStringLiteral("ativo"), active}};
    send(QJsonObject{{QStringLiteral("type"), QStringLiteral("state")},
                     {QStringLiteral("room"), room_},
                     {QStringLiteral("data"), data}});
}

void RisSync::send(const QJsonObject& message)
{
    if (socket_ && socket_->state() == QAbstractSocket::ConnectedState)
        socket_->sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

int RisSync::matchLatest(const QList<TabState>& tabs, const QString& examId, TabState* newest,
                         bool* olderMatches)
{
    if (olderMatches)
        *olderMatches = false;
    if (newest)
        *newest = TabState{};
    if (tabs.isEmpty())
        return 0;
    int best = 0;
    for (int i = 1; i < tabs.size(); ++i) {
        const TabState& t = tabs[i];
        const TabState& b = tabs[best];
        if (t.focusedAt > b.focusedAt || (t.focusedAt == b.focusedAt && t.tab > b.tab))
            best = i;
    }
    if (newest)
        *newest = tabs[best];
    if (examId.isEmpty() || tabs[best].examId.isEmpty())
        return 0;
    if (tabs[best].examId == examId)
        return 1;
    if (olderMatches)
        for (int i = 0; i < tabs.size(); ++i)
            if (i != best && tabs[i].examId == examId)
                *olderMatches = true;
    return 2;
}

} // namespace qd::app
