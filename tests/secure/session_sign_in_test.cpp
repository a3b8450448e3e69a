// The account session against an HTTPS stand-in of the maker's service that
// checks PKCE, the return address, the device id and the Ed25519 signatures;
// the browser is played by the test with raw HTTP on the loopback listener.
#include "secure/crypto.h"
#include "secure/session.h"
#include "secure/vault.h"
#include "tests/support/http_standin.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace qd::secure;
using qd::test::HttpRequest;
using qd::test::HttpResponse;
using qd::test::HttpStandIn;
using qd::test::TestCertificates;

namespace {

// The maker's service as the session must find it.
class AccountStandIn
{
public:
    AccountStandIn() : server(TestCertificates::shared().leaf, TestCertificates::shared().leafKey)
    {
        server.handler = [this](const HttpRequest& r) { return answer(r); };
    }

    HttpStandIn server;
    const ServiceConfig defaults;
    QUrl authorised; // the address the browser was sent to
    QString issuedCode = QStringLiteral("codigo-1");
    QString refreshToken = QStringLiteral("renovacao-1");
    int expiresIn = 3600;
    int exchanges = 0;
    int refreshes = 0;
    int signOuts = 0;
    QStringList problems; // every check the session failed
    // Scripted answers; empty functions answer as a healthy service.
    std::function<HttpResponse(const QJsonObject&)> exchangeAnswer;
    std::function<HttpResponse(const QJsonObject&)> refreshAnswer;
    std::function<HttpResponse(const HttpRequest&)> apiAnswer;

    QString item(const QString& name) const
    {
        return QUrlQuery(authorised).queryItemValue(name, QUrl::FullyDecoded);
    }

    QByteArray tokens(bool withRefresh = true) const
    {
        QJsonObject o{
            {QStringLiteral("access_token"), QStringLiteral("acesso-%1").arg(exchanges + refreshes)},
            {QStringLiteral("expires_in"), expiresIn}};
        if (withRefresh)
            o.insert(QStringLiteral("refresh_token"), refreshToken);
        return QJsonDocument(o).toJson(QJsonDocument::Compact);
    }

private:
    bool deviceMatches(const QString& device)
    {
        const QByteArray pub = fromBase64Url(item(QStringLiteral("chave_publica")).toLatin1());
        return pub.size() == 32 && device == QString::fromLatin1(sha256(pub).toHex().left(32)) &&
               device == item(QStringLiteral("dispositivo"));
    }
    bool signatureValid(const QByteArray& message, const QString& signature)
    {
        const QByteArray pub = fromBase64Url(item(QStringLiteral("chave_publica")).toLatin1());
        return verifyEd25519(pub, message, fromBase64Url(signature.toLatin1()));
    }

    HttpResponse answer(const HttpRequest& r)
    {
        const QJsonObject body = QJsonDocument::fromJson(r.body).object();
        const QString device = body.value(QStringLiteral("dispositivo")).toString();
        if (r.path == defaults.exchangePath.toLatin1()) {
            ++exchanges;
            const QString code = body.value(QStringLiteral("code")).toString();
            const QByteArray verifier = body.value(QStringLiteral("code_verifier")).toString().toLatin1();
            if (code != issuedCode)
                problems << QStringLiteral("code");
            if (QString::fromLatin1(pkceChallenge(verifier)) != item(QStringLiteral("code_challenge")) ||
                item(QStringLiteral("code_challenge_method")) != QLatin1String("S256"))
                problems << QStringLiteral("pkce");
            if (body.value(QStringLiteral("redirect_uri")).toString() != item(QStringLiteral("redirect_uri")))
                problems << QStringLiteral("redirect_uri");
            if (!deviceMatches(device))
                problems << QStringLiteral("dispositivo");
            if (!signatureValid(defaults.exchangePrefix + code.toLatin1() + '|' + device.toLatin1(),
                                body.value(QStringLiteral("assinatura")).toString()))
                problems << QStringLiteral("assinatura do código");
            if (exchangeAnswer)
                return exchangeAnswer(body);
            return HttpResponse::json(tokens());
        }
        if (r.path == defaults.refreshPath.toLatin1()) {
            ++refreshes;
            const QString token = body.value(QStringLiteral("refresh_token")).toString();
            const QString ts = body.value(QStringLiteral("ts")).toString();
            if (token != refreshToken)
                problems << QStringLiteral("refresh_token");
            if (!authorised.isEmpty() && !deviceMatches(device))
                problems << QStringLiteral("dispositivo da renovação");
            if (!authorised.isEmpty() && !signatureValid(defaults.refreshPrefix + token.toUtf8() + '|' +
                                                             device.toLatin1() + '|' + ts.toLatin1(),
                                                         body.value(QStringLiteral("assinatura")).toString()))
                problems << QStringLiteral("assinatura da renovação");
            if (refreshAnswer)
                return refreshAnswer(body);
            return HttpResponse::json(tokens());
        }
        if (r.path == defaults.signOutPath.toLatin1()) {
            ++signOuts;
            return HttpResponse::json("{}");
        }
        if (apiAnswer)
            return apiAnswer(r);
        return HttpResponse::json("{}", 404);
    }
};

// The browser: one raw HTTP exchange with the loopback listener.
QByteArray browse(quint16 port, const QByteArray& request, int timeoutMs = 10000)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return {};
    socket.write(request);
    QByteArray answer;
    QElapsedTimer clock;
    clock.start();
    while (socket.state() != QAbstractSocket::UnconnectedState && clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        socket.waitForReadyRead(20);
        answer += socket.readAll();
    }
    answer += socket.readAll();
    return answer;
}

QByteArray get(const QByteArray& target)
{
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

class SessionSignIn : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QSslSocket::supportsSsl() || !TestCertificates::shared().ok)
            GTEST_SKIP() << "no TLS or openssl here";
        store = std::make_shared<MemoryVaultStore>();
        setVaultStore(store);
        session = Session::instance();
        session->resetForTests();
        ServiceConfig config;
        config.baseUrl = QUrl(account.server.base());
        config.pins = QStringList{publicKeyPin(TestCertificates::shared().leaf)};
        config.extraCaCertificates = {TestCertificates::shared().rootCa};
        config.timeoutMs = 20000;
        config.openBrowser = [this](const QUrl& url) {
            ++browserOpens;
            account.authorised = url;
            return browserWorks;
        };
        setServiceConfig(config);
        LoopbackTimings timings;
        timings.waitingPageMs = 300;
        timings.closeListenerMs = 400;
        Session::setLoopbackTimings(timings);
    }
    void TearDown() override
    {
        if (session)
            session->resetForTests();
        setServiceConfig(ServiceConfig{});
        setVaultStore(nullptr);
        Session::setLoopbackTimings(LoopbackTimings{});
    }

    QByteArray returnTarget(const QString& state, const QString& codeOrError, bool error = false)
    {
        return "/retorno?state=" + QUrl::toPercentEncoding(state) + (error ? "&erro=" : "&code=") +
               QUrl::toPercentEncoding(codeOrError);
    }

    AccountStandIn account;
    std::shared_ptr<MemoryVaultStore> store;
    Session* session = nullptr;
    bool browserWorks = true;
    int browserOpens = 0;
};

} // namespace

TEST_F(SessionSignIn, BrowserSignInWithPkceAndSignedExchange)
{
    QSignalSpy signedIn(session, &Session::signedIn);
    QSignalSpy changed(session, &Session::stateChanged);
    session->signIn();
    ASSERT_EQ(browserOpens, 1);
    EXPECT_EQ(account.item(QStringLiteral("plataforma")), QStringLiteral("linux"));
    EXPECT_EQ(account.item(QStringLiteral("versao")), QStringLiteral("1.1.18"));
    EXPECT_EQ(account.item(QStringLiteral("redirect_uri")),
              QStringLiteral("http://127.0.0.1:%1/retorno").arg(session->loopbackPort()));
    EXPECT_EQ(account.item(QStringLiteral("state")).size(), 32);
    EXPECT_EQ(account.item(QStringLiteral("code_challenge")).size(), 43);

    // A second click re-opens the same address instead of a second attempt.
    const QUrl first = account.authorised;
    session->signIn();
    EXPECT_EQ(browserOpens, 2);
    EXPECT_EQ(account.authorised, first);

    const QByteArray page =
        browse(session->loopbackPort(),
               get(returnTarget(account.item(QStringLiteral("state")), account.issuedCode)));
    EXPECT_TRUE(page.startsWith("HTTP/1.1 200 OK\r\n")) << page.left(200).constData();
    EXPECT_TRUE(page.contains("Cache-Control: no-store"));
    EXPECT_TRUE(page.contains("Login conclu"));
    EXPECT_TRUE(account.problems.isEmpty()) << account.problems.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(signedIn.count(), 1);
    EXPECT_EQ(session->state(), Session::Active);
    EXPECT_GE(changed.count(), 1);
    EXPECT_FALSE(session->accessToken().isEmpty());
    EXPECT_EQ(readSecret(refreshTokenSecretName()).value_or(""), QByteArray("renovacao-1"));

    // A reload after the outcome gets the same page; the listener closes later.
    EXPECT_TRUE(browse(session->loopbackPort(), get("/retorno")).contains("Login conclu"));
    QTRY_COMPARE(session->loopbackPort(), quint16(0));

    // A renewal is signed with the same device key and passes the service's checks.
    session->refresh();
    QTRY_COMPARE(account.refreshes, 1);
    QTRY_COMPARE(session->state(), Session::Active);
    EXPECT_TRUE(account.problems.isEmpty()) << account.problems.join(QStringLiteral(", ")).toStdString();
}

TEST_F(SessionSignIn, LoopbackAnswersWhatItMust)
{
    QSignalSpy failed(session, &Session::signInFailed);
    session->signIn();
    const quint16 port = session->loopbackPort();
    ASSERT_NE(port, 0);
    const QString state = account.item(QStringLiteral("state"));
    const struct
    {
        const char* name;
        QByteArray request;
        const char* statusLine;
        const char* contains;
    } cases[] = {
        {"post", "POST /retorno HTTP/1.1\r\nContent-Length: 0\r\n\r\n", "HTTP/1.1 405 ", ""},
        {"favicon", get("/favicon.ico"), "HTTP/1.1 204 ", ""},
        {"unknown path", get("/admin"), "HTTP/1.1 404 ", "Endereço desconhecido"},
        {"stale state", get(returnTarget(QStringLiteral("outra-aba"), QStringLiteral("x"))), "HTTP/1.1 400 ",
         "Este link não vale mais"},
        {"no blank line", "GET /retorno HTTP/1.1\r\n" + QByteArray(17000, 'a'), "HTTP/1.1 400 ", ""},
        {"no line at all", QByteArray(17000, 'b'), "HTTP/1.1 405 ", ""},
    };
    for (const auto& c : cases) {
        const QByteArray answer = browse(port, c.request);
        EXPECT_TRUE(answer.startsWith(c.statusLine)) << c.name << ": " << answer.left(80).constData();
        EXPECT_TRUE(answer.contains(c.contains)) << c.name;
        if (QByteArray(c.name) == "favicon") {
            EXPECT_TRUE(answer.contains("Content-Length: 0\r\n"));
            EXPECT_FALSE(answer.contains("\r\nContent-Type:"));
        }
    }
    EXPECT_EQ(failed.count(), 0);
    EXPECT_EQ(account.exchanges, 0);
    EXPECT_TRUE(session->signInPending()); // the stale tab did not end the attempt

    const QByteArray refused =
        browse(port, get(returnTarget(state, QStringLiteral("dispositivo_revogado"), true)));
    EXPECT_TRUE(refused.contains("Este computador foi desconectado")) << refused.left(300).constData();
    ASSERT_EQ(failed.count(), 1);
    EXPECT_TRUE(failed.at(0).at(0).toString().startsWith(QStringLiteral("Este computador foi desconectado")));
    EXPECT_EQ(session->state(), Session::SignedOut);
}

// "Sair" while the code exchange runs: the waiting tab is told, and the
// tokens of the late answer are never stored.
TEST_F(SessionSignIn, CancelStopsTheCodeExchange)
{
    account.exchangeAnswer = [this](const QJsonObject&) {
        HttpResponse slow = HttpResponse::json(account.tokens());
        slow.delayMs = 800;
        return slow;
    };
    QSignalSpy signedIn(session, &Session::signedIn);
    session->signIn();
    const quint16 port = session->loopbackPort();
    QTcpSocket tab;
    tab.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(tab.waitForConnected(5000));
    tab.write(get(returnTarget(account.item(QStringLiteral("state")), account.issuedCode)));
    QTRY_COMPARE(account.exchanges, 1);
    session->cancelSignIn();
    QByteArray page;
    QTRY_VERIFY((page += tab.readAll()).contains("cancelado no Orvane Pro"));
    EXPECT_EQ(session->loopbackPort(), quint16(0));
    // The exchange request itself was dropped: its connection is gone before
    // the stand-in could answer, so no answer can arrive later.
    QTRY_COMPARE(account.server.disconnections, account.server.connections);
    EXPECT_EQ(signedIn.count(), 0);
    EXPECT_EQ(session->state(), Session::SignedOut);
    EXPECT_FALSE(readSecret(refreshTokenSecretName()).has_value());
}

TEST_F(SessionSignIn, HeldTabsGetTheWaitingPageThenTheOutcome)
{
    account.exchangeAnswer = [this](const QJsonObject&) {
        HttpResponse slow = HttpResponse::json(account.tokens());
        slow.delayMs = 900;
        return slow;
    };
    session->signIn();
    const quint16 port = session->loopbackPort();
    QTcpSocket first;
    first.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(first.waitForConnected(5000));
    first.write(get(returnTarget(account.item(QStringLiteral("state")), account.issuedCode)));
    QTRY_COMPARE(account.exchanges, 1);
    // A reload while the exchange runs is held as well.
    const QByteArray second = browse(port, get("/retorno"), 5000);
    EXPECT_TRUE(second.contains("Quase pronto")) << second.left(200).constData();
    QByteArray firstPage;
    QTRY_VERIFY((firstPage += first.readAll()).contains("</html>"));
    EXPECT_TRUE(firstPage.contains("Quase pronto")); // waited longer than the waiting-page delay
    QTRY_COMPARE(session->state(), Session::Active);
    EXPECT_TRUE(browse(port, get("/retorno")).contains("Login conclu"));
}

TEST_F(SessionSignIn, StartFailuresAreSaid)
{
    QSignalSpy failed(session, &Session::signInFailed);
    browserWorks = false;
    session->signIn();
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(0).toString(), QStringLiteral("Não consegui abrir o navegador."));
    EXPECT_EQ(session->loopbackPort(), quint16(0));

    ServiceConfig plain = qd::secure::serviceConfig();
    plain.baseUrl = QUrl(QStringLiteral("http://127.0.0.1:1"));
    setServiceConfig(plain);
    browserWorks = true;
    session->signIn();
    ASSERT_EQ(failed.count(), 2);
    EXPECT_EQ(failed.at(1).at(0).toString(),
              QStringLiteral("Endereço do servidor não configurado nesta versão."));
    EXPECT_EQ(browserOpens, 1);
}

// ---- the session's states and its renewal

class SessionStates : public SessionSignIn
{
protected:
    void storeRefreshToken() { ASSERT_TRUE(writeSecret(refreshTokenSecretName(), "renovacao-1")); }
};

TEST_F(SessionStates, RestoreThenActiveOfflineAndRevoked)
{
    EXPECT_FALSE(session->restore());
    EXPECT_EQ(session->state(), Session::SignedOut);

    storeRefreshToken();
    QSignalSpy revoked(session, &Session::revoked);
    EXPECT_TRUE(session->restore());
    EXPECT_EQ(session->state(), Session::Offline);
    QTRY_COMPARE(session->state(), Session::Active); // the queued renewal answered
    EXPECT_EQ(account.refreshes, 1);

    // A server error keeps the session and its tokens: Offline.
    account.refreshAnswer = [](const QJsonObject&) { return HttpResponse::json(R"({"erro":"x"})", 500); };
    session->refresh();
    QTRY_COMPARE(session->state(), Session::Offline);
    EXPECT_EQ(session->lastMessage(), QStringLiteral("Não foi possível falar com o servidor da Brennic."));
    EXPECT_TRUE(readSecret(refreshTokenSecretName()).has_value());
    EXPECT_EQ(revoked.count(), 0);

    // A 200 without an access token is no session.
    account.refreshAnswer = [](const QJsonObject&) { return HttpResponse::json(R"({"refresh_token":"y"})"); };
    session->refresh();
    QTRY_COMPARE(session->lastMessage(), QStringLiteral("O servidor respondeu sem a sessão. Tente de novo."));
    EXPECT_EQ(account.refreshes, 3);
    EXPECT_EQ(session->state(), Session::Offline);
    EXPECT_EQ(readSecret(refreshTokenSecretName()).value_or(""), QByteArray("renovacao-1"));

    // The service refuses the device: Revoked, the stored token gone.
    account.refreshAnswer = [](const QJsonObject&) {
        return HttpResponse::json(R"({"erro":"dispositivo_revogado"})", 401);
    };
    session->refresh();
    QTRY_COMPARE(session->state(), Session::Revoked);
    ASSERT_EQ(revoked.count(), 1);
    EXPECT_TRUE(
        revoked.at(0).at(0).toString().startsWith(QStringLiteral("Este computador foi desconectado")));
    EXPECT_FALSE(readSecret(refreshTokenSecretName()).has_value());
    EXPECT_TRUE(session->accessToken().isEmpty());
}

TEST_F(SessionStates, WaitingCallersShareOneRenewalAndHearOnSignOut)
{
    storeRefreshToken();
    qint64 clock = 1000000;
    session->setClockForTests([&clock] { return clock; });
    QObject context;
    QStringList tokens;
    for (int i = 0; i < 3; ++i)
        session->withAccessToken(&context, [&](const QString& token, const QString& error) {
            EXPECT_TRUE(error.isEmpty());
            tokens << token;
        });
    QTRY_COMPARE(tokens.size(), 3);
    EXPECT_EQ(account.refreshes, 1);
    EXPECT_EQ(tokens[0], tokens[2]);
    EXPECT_EQ(session->accessTokenExpiry(), clock + 3570);

    // A fresh token answers before the call returns and sends nothing.
    bool atOnce = false;
    session->withAccessToken(&context,
                             [&](const QString& token, const QString&) { atOnce = !token.isEmpty(); });
    EXPECT_TRUE(atOnce);
    EXPECT_EQ(account.refreshes, 1);

    // Token lifetimes: at most 60 s counts as 60, a missing one as 900.
    for (const auto& [expires, expected] : {std::pair<QJsonValue, qint64>{30, 30}, {QJsonValue(), 870}}) {
        QJsonObject answer{{QStringLiteral("access_token"), QStringLiteral("a")}};
        if (!expires.isUndefined() && !expires.isNull())
            answer.insert(QStringLiteral("expires_in"), expires);
        EXPECT_TRUE(session->storeTokens(answer).isEmpty());
        EXPECT_EQ(session->accessTokenExpiry(), clock + expected);
    }

    // The token runs out; a caller waits for a renewal the service never
    // answers, and signing out tells it at once.
    clock += 5000;
    account.refreshAnswer = [](const QJsonObject&) {
        HttpResponse never;
        never.stall = true;
        return never;
    };
    QString waitingError;
    session->withAccessToken(&context, [&](const QString&, const QString& error) { waitingError = error; });
    QTRY_COMPARE(account.refreshes, 2);
    session->signOut();
    EXPECT_EQ(waitingError, QStringLiteral("A sessão expirou. Entre de novo com a sua conta."));
    EXPECT_EQ(session->state(), Session::SignedOut);
    EXPECT_FALSE(readSecret(refreshTokenSecretName()).has_value());
    EXPECT_EQ(account.signOuts, 0); // no fresh access token was held: nothing sent

    // Signed out, a new caller hears at once instead of waiting for ever.
    QString later;
    session->withAccessToken(&context, [&](const QString&, const QString& error) { later = error; });
    EXPECT_FALSE(later.isEmpty());
}

TEST_F(SessionStates, CallApiTextsAndSignOutRequest)
{
    storeRefreshToken();
    account.apiAnswer = [](const HttpRequest& r) {
        if (r.path.endsWith("/mensagem"))
            return HttpResponse::json(R"({"mensagem":"Exame não encontrado.","erro":"sessao_invalida"})",
                                      400);
        if (r.path.endsWith("/inativa"))
            return HttpResponse::json(R"({"erro":"inativa"})", 403);
        return HttpResponse::json(R"({"ok":1})");
    };
    QObject receiver;
    QList<std::tuple<int, QString>> answers;
    for (const char* path : {"/api/ok", "/api/mensagem", "/api/inativa"})
        session->callApi(QString::fromLatin1(path), QJsonObject{}, &receiver,
                         [&](int status, const QJsonObject&, const QString& error) {
                             answers.append({status, error});
                         });
    QTRY_COMPARE(answers.size(), 3);
    std::sort(answers.begin(), answers.end());
    EXPECT_EQ(answers[0], std::make_tuple(200, QString()));
    EXPECT_EQ(answers[1], std::make_tuple(400, QStringLiteral("Exame não encontrado.")));
    EXPECT_EQ(answers[2], std::make_tuple(403, QStringLiteral("Esta conta do RIS está desativada.")));
    EXPECT_EQ(session->state(), Session::Active); // API refusals never change the session
    const auto api = std::find_if(account.server.requests.begin(), account.server.requests.end(),
                                  [](const HttpRequest& r) { return r.path.startsWith("/api/"); });
    ASSERT_NE(api, account.server.requests.end());
    EXPECT_TRUE(api->headers.value("authorization").startsWith("Bearer acesso-"));

    session->signOut();
    QTRY_COMPARE(account.signOuts, 1);
    const HttpRequest& out = account.server.requests.last();
    EXPECT_EQ(QJsonDocument::fromJson(out.body).object().value(QStringLiteral("refresh_token")).toString(),
              QStringLiteral("renovacao-1"));
}
