// Requests to the account service and the pinning of its keys, against
// HTTPS stand-ins with a CA of their own: a pinned server, one pinned only
// at its intermediate, and a valid but unpinned impostor that must never see
// a request line or a token, also when the client would reuse a connection.
#include "secure/crypto.h"
#include "secure/service.h"
#include "tests/support/http_standin.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslSocket>
#include <QTest>

#include <gtest/gtest.h>

using namespace qd::secure;
using qd::test::HttpRequest;
using qd::test::HttpResponse;
using qd::test::HttpStandIn;
using qd::test::TestCertificates;

namespace {

struct Answer
{
    bool done = false;
    int status = -1;
    QJsonObject reply;
    QString transport;
};

class ServicePinning : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QSslSocket::supportsSsl() || !certs().ok)
            GTEST_SKIP() << "no TLS or openssl here: " << certs().error.toStdString();
    }
    void TearDown() override { setServiceConfig(ServiceConfig{}); }

    static const TestCertificates& certs() { return TestCertificates::shared(); }

    void configure(const QString& base, const QStringList& pins)
    {
        ServiceConfig config;
        config.baseUrl = QUrl(base);
        config.pins = pins;
        config.extraCaCertificates = {certs().rootCa};
        config.timeoutMs = 20000;
        setServiceConfig(config);
    }

    Answer post(const QString& path, const QString& token = {})
    {
        Answer answer;
        postPinnedJson(&network, serviceUrl(path), QJsonObject{{QStringLiteral("a"), 1}}, token, &context,
                       [&](int status, const QJsonObject& reply, const QString& transport) {
                           answer.done = true;
                           answer.status = status;
                           answer.reply = reply;
                           answer.transport = transport;
                       });
        [&] { QTRY_VERIFY_WITH_TIMEOUT(answer.done, 30000); }();
        return answer;
    }

    QNetworkAccessManager network;
    QObject context;
};

} // namespace

TEST_F(ServicePinning, PinnedLeafAndPinnedIntermediatePass)
{
    HttpStandIn server(certs().leaf, certs().leafKey);
    server.handler = [](const HttpRequest&) { return HttpResponse::json(R"({"ok":true})"); };
    configure(server.base(), {QStringLiteral("AAAA"), publicKeyPin(certs().leaf)});
    const Answer first = post(QStringLiteral("/conta/x"));
    EXPECT_EQ(first.status, 200) << first.transport.toStdString();
    EXPECT_TRUE(first.reply.value(QStringLiteral("ok")).toBool());
    // The second request rides the kept-alive connection; it is checked again
    // when it finishes and passes.
    const Answer second = post(QStringLiteral("/conta/y"));
    EXPECT_EQ(second.status, 200) << second.transport.toStdString();
    EXPECT_EQ(server.requests.size(), 2);
    EXPECT_EQ(server.connections, 1);

    HttpStandIn chained(certs().chainedLeaf, certs().chainedKey, {certs().intermediateCa});
    chained.handler = [](const HttpRequest&) { return HttpResponse::json("{}"); };
    configure(chained.base(), {publicKeyPin(certs().intermediateCa)});
    EXPECT_EQ(post(QStringLiteral("/conta/x")).status, 200);
}

TEST_F(ServicePinning, ImpostorNeverSeesTheRequestOrTheToken)
{
    HttpStandIn impostor(certs().impostor, certs().impostorKey);
    impostor.handler = [](const HttpRequest&) { return HttpResponse::json(R"({"access_token":"x"})"); };
    configure(impostor.base(), {publicKeyPin(certs().leaf), publicKeyPin(certs().intermediateCa)});
    for (int i = 0; i < 2; ++i) {
        const Answer answer = post(QStringLiteral("/conta/renovar"), QStringLiteral("segredo-do-medico"));
        EXPECT_EQ(answer.status, 0);
        EXPECT_TRUE(answer.reply.isEmpty());
        // Its certificate is valid: the pin check refused it, not the TLS layer.
        EXPECT_EQ(answer.transport, QStringLiteral("chave do servidor não confere"));
    }
    EXPECT_GE(impostor.connections, 2);
    EXPECT_TRUE(impostor.received.isEmpty()) << impostor.received.constData();
    EXPECT_TRUE(impostor.requests.isEmpty());
}

TEST_F(ServicePinning, FailsClosedWithoutPinsOrHttps)
{
    HttpStandIn server(certs().leaf, certs().leafKey);
    server.handler = [](const HttpRequest&) { return HttpResponse::json("{}"); };
    configure(server.base(), {});
    EXPECT_EQ(post(QStringLiteral("/conta/x"), QStringLiteral("t")).status, 0);

    HttpStandIn plain;
    plain.handler = [](const HttpRequest&) { return HttpResponse::json("{}"); };
    configure(plain.base(), {publicKeyPin(certs().leaf)});
    const Answer answer = post(QStringLiteral("/conta/x"), QStringLiteral("t"));
    EXPECT_EQ(answer.status, 0);
    EXPECT_EQ(server.connections + plain.connections, 0);

    QNetworkRequest request(QUrl(server.base() + QStringLiteral("/y")));
    QNetworkReply* reply = network.get(request);
    pinServerKeys(reply, {});
    QTRY_VERIFY(reply->isFinished());
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 0);
    reply->deleteLater();
    EXPECT_TRUE(server.received.isEmpty());
}

TEST_F(ServicePinning, TemplateTokenRedirectAndPathPrefix)
{
    HttpStandIn server(certs().leaf, certs().leafKey);
    server.handler = [](const HttpRequest& r) {
        if (r.path.endsWith("/mudou")) {
            HttpResponse moved = HttpResponse::json(R"({"onde":"outro"})", 302);
            moved.headers.append(qMakePair(QByteArray("Location"), QByteArray("https://127.0.0.1:1/x")));
            return moved;
        }
        return HttpResponse::json("{}");
    };
    configure(server.base() + QStringLiteral("/api/v2/"), {publicKeyPin(certs().leaf)});
    EXPECT_EQ(post(QStringLiteral("/conta/x")).status, 200);
    EXPECT_EQ(post(QStringLiteral("/conta/x"), QStringLiteral("tok en")).status, 200);
    const Answer moved = post(QStringLiteral("/mudou"));
    EXPECT_EQ(moved.status, 302);
    EXPECT_EQ(moved.reply.value(QStringLiteral("onde")).toString(), QStringLiteral("outro"));
    ASSERT_EQ(server.requests.size(), 3);
    const HttpRequest& first = server.requests[0];
    EXPECT_EQ(first.method, QByteArray("POST"));
    EXPECT_EQ(first.path, QByteArray("/api/v2/conta/x"));
    EXPECT_EQ(first.headers.value("user-agent"), QByteArray("OrvanePro/1.1.18 medico"));
    EXPECT_EQ(first.headers.value("content-type"), QByteArray("application/json"));
    EXPECT_EQ(first.body, QByteArray(R"({"a":1})"));
    EXPECT_FALSE(first.headers.contains("authorization"));
    EXPECT_EQ(server.requests[1].headers.value("authorization"), QByteArray("Bearer tok en"));
}

TEST(Crypto, Ed25519Base64UrlAndPkce)
{
    const DeviceKey key = generateDeviceKey();
    ASSERT_TRUE(key.isComplete());
    EXPECT_EQ(deviceKeyFromSeed(key.seed).publicKey, key.publicKey);
    const QByteArray signature = signEd25519(key.seed, "mensagem");
    EXPECT_EQ(signature.size(), 64);
    EXPECT_TRUE(verifyEd25519(key.publicKey, "mensagem", signature));
    EXPECT_FALSE(verifyEd25519(key.publicKey, "mensagen", signature));
    EXPECT_TRUE(signEd25519(key.seed.left(31), "x").isEmpty());
    // RFC 8032 test 1: the empty message under the all-known seed.
    const QByteArray seed =
        QByteArray::fromHex("9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60");
    EXPECT_EQ(deviceKeyFromSeed(seed).publicKey.toHex(),
              QByteArray("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a"));
    EXPECT_EQ(toBase64Url(QByteArray::fromHex("fbff")), QByteArray("-_8"));
    EXPECT_EQ(fromBase64Url("-_8="), QByteArray::fromHex("fbff"));
    EXPECT_TRUE(fromBase64Url("a*b").isEmpty());
    const QByteArray verifier = pkceVerifier();
    EXPECT_EQ(verifier.size(), 64);
    EXPECT_EQ(pkceChallenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
              QByteArray("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM")); // RFC 7636 appendix B
    EXPECT_TRUE(constantTimeEqual("abc", "abc"));
    EXPECT_FALSE(constantTimeEqual("abc", "abd"));
    EXPECT_FALSE(constantTimeEqual("abc", "ab"));
}
