// The RIS room against a WebSocket stand-in on loopback: the handshake's
// Origin, join and leave, the RIS tabs and their checks, the workstation's
// state messages, fatal refusals, and reconnections that back off.
#include "app/ris/ris_sync.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>

#include <gtest/gtest.h>

using qd::app::RisSync;

namespace {

QString roomKey(const QString& room)
{
    const QByteArray payload =
        QJsonDocument(QJsonObject{{QStringLiteral("room"), room}}).toJson(QJsonDocument::Compact);
    return QString::fromLatin1(
               payload.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)) +
           QStringLiteral(".assinatura-de-teste-0123456789");
}

// The RIS side: records what arrives, answers what the test scripts.
class RoomServer : public QObject
{
public:
    RoomServer() : server(QStringLiteral("ris"), QWebSocketServer::NonSecureMode)
    {
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QWebSocketServer::newConnection, this, [this] {
            QWebSocket* socket = server.nextPendingConnection();
            ++connections;
            origins << socket->origin();
            current = socket;
            connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString& text) {
                const QJsonObject m = QJsonDocument::fromJson(text.toUtf8()).object();
                received << m;
                if (closeOnJoin && m.value(QStringLiteral("type")) == QLatin1String("join"))
                    socket->close();
                else if (autoJoin && m.value(QStringLiteral("type")) == QLatin1String("join"))
                    send(
                        {{"type", "joined"}, {"room", QString::fromUtf8(wsRoom(m.value("key").toString()))}});
            });
            connect(socket, &QWebSocket::disconnected, this, [this] { ++disconnections; });
            connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
        });
    }
    static QByteArray wsRoom(const QString& key)
    {
        const QByteArray payload =
            QByteArray::fromBase64(key.left(key.indexOf('.')).toLatin1(), QByteArray::Base64UrlEncoding);
        return QJsonDocument::fromJson(payload).object().value(QStringLiteral("room")).toString().toUtf8();
    }
    void send(const QJsonObject& message)
    {
        if (current)
            current->sendTextMessage(
                QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    }
    QList<QJsonObject> ofType(const char* type) const
    {
        QList<QJsonObject> out;
        for (const auto& m : received)
            if (m.value(QStringLiteral("type")).toString() == QLatin1String(type))
                out << m;
        return out;
    }
    QString url() const { return QStringLiteral("ws://127.0.0.1:%1").arg(server.serverPort()); }

    QWebSocketServer server;
    QPointer<QWebSocket> current;
    QList<QJsonObject> received;
    QStringList origins;
    int connections = 0;
    int disconnections = 0;
    bool autoJoin = true;
    bool closeOnJoin = false;
};

class RisRoom : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("QD_WS_URL", room.url().toUtf8());
        sync().resetForTests();
        sync().backoffMs = {20, 50, 150, 600};
        sync().stateDebounceMs = 30;
    }
    void TearDown() override
    {
        sync().resetForTests();
        sync().backoffMs = {2000, 5000, 15000, 60000};
        sync().stateDebounceMs = 300;
        qunsetenv("QD_WS_URL");
    }
    static RisSync& sync() { return RisSync::instance(); }
    QJsonObject tab(int aba, const QJsonValue& exam, const QString& uid, double focus,
                    const char* origin = "ris", const QString& forRoom = QStringLiteral("user:ana"))
    {
        return {{"type", "state"},
                {"room", forRoom},
                {"data", QJsonObject{{"aba", aba},
                                     {"fechado", false},
                                     {"origem", origin},
                                     {"exame_id", exam},
                                     {"study_uid", uid},
                                     {"focado_em", focus}}}};
    }
    RoomServer room;
};

} // namespace

TEST_F(RisRoom, JoinsWithTheLinkOriginAndFollowsTheTabs)
{
    QSignalSpy changed(&sync(), &RisSync::risChanged);
    sync().join(roomKey(QStringLiteral("user:ana")), QStringLiteral("https://ris.clinica.com.br"));
    QTRY_VERIFY(sync().isJoined());
    ASSERT_EQ(room.origins.size(), 1);
    EXPECT_EQ(room.origins.first(), QStringLiteral("https://ris.clinica.com.br"));
    ASSERT_EQ(room.ofType("join").size(), 1);
    EXPECT_EQ(room.ofType("join").first().value(QStringLiteral("key")).toString(),
              roomKey(QStringLiteral("user:ana")));

    // An origin carrying a header never reaches the handshake.
    sync().join(roomKey(QStringLiteral("user:ana")), QStringLiteral("https://x\r\nCookie: a"));
    EXPECT_EQ(sync().handshakeOrigin(), QStringLiteral("https://ris.clinica.com.br"));

    room.send(tab(1, QStringLiteral("77"), QStringLiteral("1.2.3"), 100));
    room.send(tab(2, QString(33, QLatin1Char('9')), QString(80, QLatin1Char('1')), 50));
    room.send(tab(0, QStringLiteral("5"), QStringLiteral("1"), 1)); // no tab number
    room.send(tab(3, QStringLiteral("5"), QStringLiteral("1"), 1, "ris",
                  QStringLiteral("user:outro")));                               // other room
    room.send(tab(4, QStringLiteral("6"), QStringLiteral("1"), 999, "viewer")); // our own kind
    QTRY_COMPARE(sync().tabs().size(), 2);
    QList<RisSync::TabState> tabs = sync().tabs();
    std::sort(tabs.begin(), tabs.end(), [](const auto& a, const auto& b) { return a.tab < b.tab; });
    EXPECT_EQ(tabs[0].examId, QStringLiteral("77"));
    EXPECT_TRUE(tabs[1].examId.isEmpty());
    EXPECT_EQ(tabs[1].studyUid.size(), 64);
    RisSync::TabState newest;
    bool older = false;
    EXPECT_EQ(RisSync::matchLatest(sync().tabs(), QStringLiteral("77"), &newest, &older), 1);

    // The exam on screen: one state per change, after the debounce.
    sync().setCurrent(QStringLiteral("77"), QStringLiteral("1.2.3"));
    sync().setCurrent(QStringLiteral("77"), QStringLiteral("1.2.3"));
    QTRY_VERIFY(!room.ofType("state").isEmpty());
    const QJsonObject data = room.ofType("state").last().value(QStringLiteral("data")).toObject();
    EXPECT_EQ(data.value(QStringLiteral("origem")).toString(), QStringLiteral("viewer"));
    EXPECT_EQ(data.value(QStringLiteral("exame_id")).toString(), QStringLiteral("77"));
    EXPECT_EQ(data.value(QStringLiteral("study_uid")).toString(), QStringLiteral("1.2.3"));

    // Another room: leave the old one, tabs emptied, join the new one.
    const int before = changed.count();
    sync().join(roomKey(QStringLiteral("user:bia")), QString());
    QTRY_COMPARE(room.ofType("join").size(), 2);
    ASSERT_EQ(room.ofType("leave").size(), 1);
    EXPECT_EQ(room.ofType("leave").first().value(QStringLiteral("room")).toString(),
              QStringLiteral("user:ana"));
    EXPECT_TRUE(sync().tabs().isEmpty());
    EXPECT_GT(changed.count(), before);
}

TEST_F(RisRoom, FatalRefusalStopsAndDropsBackOff)
{
    room.autoJoin = false;
    sync().join(roomKey(QStringLiteral("user:ana")), QString());
    QTRY_COMPARE(room.ofType("join").size(), 1);
    room.send({{"type", "error"}, {"reason", "room_full"}});
    QTRY_VERIFY(sync().isStopped());
    // Closed with code 1000; the disconnection schedules no new attempt.
    QTRY_COMPARE(room.disconnections, 1);
    QTRY_VERIFY(!room.current);
    EXPECT_EQ(room.connections, 1);
    EXPECT_TRUE(sync().scheduledDelays.isEmpty());
}

// A server that accepts and closes at once is retried with growing pauses:
// the count starts over only when the room confirms the join.
TEST_F(RisRoom, ReconnectionsBackOffUntilJoined)
{
    room.closeOnJoin = true;
    sync().join(roomKey(QStringLiteral("user:ana")), QString());
    QTRY_VERIFY_WITH_TIMEOUT(room.connections >= 6, 10000);
    EXPECT_EQ(sync().scheduledDelays.mid(0, 5), (QList<int>{20, 50, 150, 600, 600}));

    room.closeOnJoin = false;
    QTRY_VERIFY_WITH_TIMEOUT(sync().isJoined(), 5000);
    const int connected = room.connections;
    sync().scheduledDelays.clear();
    room.current->close();
    QTRY_VERIFY(sync().isJoined() && room.connections == connected + 1);
    EXPECT_EQ(sync().scheduledDelays, QList<int>{20});
}

TEST(RisRoomUrl, PlainWebSocketOnlyOnLoopback)
{
    const struct
    {
        const char* url;
        bool usable;
    } cases[] = {{"wss://ris.exemplo.com.br/ws", true},
                 {"ws://127.0.0.1:9000", true},
                 {"ws://localhost:1", true},
                 {"ws://ris.exemplo.com.br/ws", false},
                 {"https://ris.exemplo.com.br", false},
                 {"lixo", false}};
    for (const auto& c : cases) {
        qputenv("QD_WS_URL", c.url);
        EXPECT_EQ(!RisSync::socketUrl().isEmpty(), c.usable) << c.url;
    }
    qunsetenv("QD_WS_URL");
}

TEST(RisMatch, NewestTabDecides)
{
    using Tab = RisSync::TabState;
    const QList<Tab> tabs{{1, QStringLiteral("77"), {}, 10}, {2, QStringLiteral("78"), {}, 10}};
    Tab newest;
    bool older = false;
    EXPECT_EQ(RisSync::matchLatest(tabs, QStringLiteral("78"), &newest, &older), 1);
    EXPECT_EQ(newest.tab, 2); // equal focus: the higher tab
    EXPECT_EQ(RisSync::matchLatest(tabs, QStringLiteral("77"), &newest, &older), 2);
    EXPECT_TRUE(older);
    EXPECT_EQ(RisSync::matchLatest(tabs, QString(), &newest), 0);
    EXPECT_EQ(RisSync::matchLatest({}, QStringLiteral("77"), &newest), 0);
    EXPECT_EQ(RisSync::matchLatest({{3, QString(), {}, 99}, tabs[0]}, QStringLiteral("77"), &newest), 0);
}
