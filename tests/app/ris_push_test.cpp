// The image push to the RIS report: which origins may receive it, the data
// URL, and real HTTPS posts to stand-in RIS servers on loopback whose CA is
// made here with openssl.
#include "app/audit/audit.h"
#include "app/launch/launch_opener.h"
#include "app/mainwindow/main_window.h"
#include "app/ris/ris_push.h"
#include "app/ris/ris_sync.h"
#include "tests/support/test_env.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace qd::app;

// ---- origins, URL, data URL and answers

struct DomainScope
{
    QStringList saved = risServiceDomains();
    explicit DomainScope(const QStringList& domains) { setRisServiceDomains(domains); }
    ~DomainScope() { setRisServiceDomains(saved); }
};

TEST(RisPushRules, OnlyHttpsOriginsInsideTheRisDomainsAreTried)
{
    DomainScope scope({QStringLiteral("ris.exemplo.com.br")});
    const struct
    {
        const char* origin;
        bool allowed;
    } cases[] = {
        {"https://ris.exemplo.com.br", true},
        {"https://clinica.ris.exemplo.com.br:8443", true},
        {"http://ris.exemplo.com.br", false},
        {"https://user:senha@ris.exemplo.com.br", false},
        {"https://ris.exemplo.com.br.atacante.net", false},
        {"https://xris.exemplo.com.br", false},
        {"ftp://ris.exemplo.com.br", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isAllowedRisOrigin(QString::fromLatin1(c.origin)), c.allowed) << c.origin;
    EXPECT_TRUE(isRisServiceHost(QStringLiteral("ris.exemplo.com.br")));

    // Launch link first, then the setting, then the default; each once, and
    // the setting is checked like the link.
    EXPECT_EQ(risPushOrigins(QStringLiteral("https://a.ris.exemplo.com.br"),
                             QStringLiteral("http://ris.exemplo.com.br"),
                             QStringLiteral("https://ris.exemplo.com.br")),
              (QStringList{QStringLiteral("https://a.ris.exemplo.com.br"),
                           QStringLiteral("https://ris.exemplo.com.br")}));
    EXPECT_EQ(risPushOrigins(QStringLiteral("https://ris.exemplo.com.br"),
                             QStringLiteral("https://ris.exemplo.com.br"),
                             QStringLiteral("https://outro.com")),
              QStringList{QStringLiteral("https://ris.exemplo.com.br")});
}

TEST(RisPushRules, UrlDataUrlAndAnswers)
{
    EXPECT_EQ(risPushUrl(QStringLiteral("https://ris.x.br///")).toString(),
              QStringLiteral("https://ris.x.br/exame/viewerBridgePushImage"));
    EXPECT_EQ(risPushUrl(QStringLiteral("https://ris.x.br/base/")).toString(),
              QStringLiteral("https://ris.x.br/base/exame/viewerBridgePushImage"));

    QImage image(32, 16, QImage::Format_RGB32);
    image.fill(Qt::gray);
    const QByteArray url = risImageDataUrl(image);
    ASSERT_TRUE(url.startsWith("data:image/jpeg;base64,"));
    const QByteArray b64 = url.mid(23);
    EXPECT_FALSE(b64.contains('\n'));
    QImage back;
    ASSERT_TRUE(back.loadFromData(QByteArray::fromBase64(b64), "JPEG"));
    EXPECT_EQ(back.size(), image.size());

    // Only a request that never reached the origin lets the push go on.
    const struct
    {
        bool reached;
        bool transport;
        const char* body;
        RisAnswer answer;
    } cases[] = {
        {true, true, R"({"success":true})", RisAnswer::Accepted},
        {true, true, R"({"success":false})", RisAnswer::Answered},
        {true, true, R"({"success":"true"})", RisAnswer::Answered},
        {true, true, R"({"success":1})", RisAnswer::Answered},
        {true, true, R"({"ok":true})", RisAnswer::Answered},
        {true, true, R"([true])", RisAnswer::Answered},
        {true, true, "<html>ok</html>", RisAnswer::Answered},
        {true, false, R"({"success":true})", RisAnswer::Answered},
        {false, false, "", RisAnswer::Unreached},
        {false, true, R"({"success":true})", RisAnswer::Unreached},
    };
    for (const auto& c : cases)
        EXPECT_EQ(classifyRisReply(c.reached, c.transport, c.body), c.answer) << c.body;
}

TEST(RisPushRules, PriorLabelIsStampedBottomLeft)
{
    QImage image(256, 256, QImage::Format_Grayscale8);
    image.fill(255);
    stampPriorLabel(image, QStringLiteral("Exame anterior (01/02/2025)"));
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_LT(qGray(image.pixel(8, 250)), 128); // the dark box
    EXPECT_EQ(qGray(image.pixel(250, 5)), 255);
    QImage untouched;
    stampPriorLabel(untouched, QStringLiteral("x"));
    EXPECT_TRUE(untouched.isNull());
}

// ---- stand-in RIS over HTTPS

struct Certificates
{
    QTemporaryDir dir;
    QSslCertificate ca;
    QSslCertificate server;
    QSslKey key;
    bool ok = false;

    Certificates()
    {
        const QString d = dir.path();
        auto run = [&](const QStringList& args) {
            const auto r = qd::test::runProcess(QStringLiteral("openssl"), args, 60000,
                                                QProcessEnvironment::systemEnvironment(), d);
            return r.exitCode == 0;
        };
        QFile ext(d + QStringLiteral("/ext.cnf"));
        ext.open(QIODevice::WriteOnly);
        ext.write("subjectAltName=DNS:localhost\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n");
        ext.close();
        ok = run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem",
                  "-days", "2", "-subj", "/CN=RIS de teste", "-addext", "basicConstraints=critical,CA:TRUE",
                  "-addext", "keyUsage=critical,keyCertSign,cRLSign"}) &&
             run({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", "srv.key", "-out", "srv.csr", "-subj",
                  "/CN=localhost"}) &&
             run({"x509", "-req", "-in", "srv.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                  "-out", "srv.pem", "-days", "2", "-extfile", "ext.cnf"});
        if (!ok)
            return;
        auto read = [&](const char* name) {
            QFile f(d + QLatin1Char('/') + QLatin1String(name));
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        };
        ca = QSslCertificate(read("ca.pem"));
        server = QSslCertificate(read("srv.pem"));
        key = QSslKey(read("srv.key"), QSsl::Rsa);
        ok = !ca.isNull() && !server.isNull() && !key.isNull();
    }
};

class StandInRis : public QTcpServer
{
public:
    StandInRis(const Certificates& certs, QByteArray response) : certs_(certs), response_(std::move(response))
    {
        listen(QHostAddress::LocalHost);
    }
    QString origin() const { return QStringLiteral("https://localhost:%1").arg(serverPort()); }
    QList<QByteArray> requests; // every complete request received
    bool stall = false;

protected:
    void incomingConnection(qintptr handle) override
    {
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(handle)) {
            delete socket;
            return;
        }
        socket->setLocalCertificate(certs_.server);
        socket->setPrivateKey(certs_.key);
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QSslSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const int end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            qint64 length = 0;
            for (const QByteArray& line : buffer->left(end).split('\n'))
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            if (buffer->size() < end + 4 + length)
                return;
            requests.append(*buffer);
            buffer->clear();
            if (stall)
                return;
            socket->write(response_);
            socket->disconnectFromHost();
        });
        socket->startServerEncryption();
    }

private:
    const Certificates& certs_;
    QByteArray response_;
};

QByteArray jsonReply(const QByteArray& body, const QByteArray& status = "200 OK")
{
    return "HTTP/1.1 " + status +
           "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

class RisPushNetwork : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { certs = new Certificates; }
    static void TearDownTestSuite()
    {
        delete certs;
        certs = nullptr;
    }
    void SetUp() override
    {
        if (!QSslSocket::supportsSsl() || !certs->ok)
            GTEST_SKIP() << "no TLS or openssl here";
        saved = risPushSettings();
        risPushSettings().extraCaCertificates = {certs->ca};
        risPushSettings().timeoutMs = 20000;
        setRisServiceDomains({QStringLiteral("localhost")});
    }
    void TearDown() override
    {
        risPushSettings() = saved;
        setRisServiceDomains(savedDomains);
    }

    struct Outcome
    {
        bool finished = false;
        bool accepted = false;
        QStringList tried;
        QString reason;
    };
    Outcome push(const QStringList& origins)
    {
        Outcome out;
        RisPushRun run(&network, origins, QStringLiteral("12345"), QByteArray("data:image/jpeg;base64,AAAA"));
        run.onFinished = [&](bool accepted, const QStringList& tried, const QString& reason) {
            out.finished = true;
            out.accepted = accepted;
            out.tried = tried;
            out.reason = reason;
        };
        run.start();
        [&] { QTRY_VERIFY_WITH_TIMEOUT(out.finished, 30000); }();
        return out;
    }

    static Certificates* certs;
    QNetworkAccessManager network;
    RisPushSettings saved;
    QStringList savedDomains = risServiceDomains();
};
Certificates* RisPushNetwork::certs = nullptr;

TEST_F(RisPushNetwork, AcceptedAtTheFirstOriginWithTheTwoFormParts)
{
    StandInRis ris(*certs, jsonReply(R"({"success":true})"));
    StandInRis other(*certs, jsonReply(R"({"success":true})"));
    const Outcome out = push({ris.origin() + QStringLiteral("//"), other.origin()});
    EXPECT_TRUE(out.accepted);
    ASSERT_EQ(ris.requests.size(), 1);
    EXPECT_TRUE(other.requests.isEmpty());
    const QByteArray& request = ris.requests.first();
    EXPECT_TRUE(request.startsWith("POST /exame/viewerBridgePushImage HTTP/1.1\r\n"));
    EXPECT_TRUE(request.toLower().contains("content-type: multipart/form-data; boundary="));
    const int exam = request.indexOf("Content-Disposition: form-data; name=\"exame_id\"\r\n\r\n12345\r\n");
    const int image = request.indexOf(
        "Content-Disposition: form-data; name=\"image_data_url\"\r\n\r\ndata:image/jpeg;base64,AAAA\r\n");
    EXPECT_GT(exam, 0);
    EXPECT_GT(image, exam);
}

// Any answer of an origin ends the push there: an HTTP error, a login page, a
// body that is not the RIS's JSON, a missing or false "success", a redirect
// that is not followed. The next origin never sees the image.
TEST_F(RisPushNetwork, AnyAnswerEndsThePushAtThatOrigin)
{
    const QByteArray toHttp = "HTTP/1.1 307 Temporary Redirect\r\nLocation: http://localhost:1/x\r\n"
                              "Content-Length: 0\r\nConnection: close\r\n\r\n";
    const QByteArray elsewhere = "HTTP/1.1 307 Temporary Redirect\r\nLocation: https://127.0.0.1:1/x\r\n"
                                 "Content-Length: 0\r\nConnection: close\r\n\r\n";
    const struct
    {
        const char* name;
        QByteArray response;
        const char* reason;
    } cases[] = {
        {"401", jsonReply("{}", "401 Unauthorized"), "HTTP 401"},
        {"403", jsonReply(R"({"success":true})", "403 Forbidden"), "HTTP 403"},
        {"login page", jsonReply("<html><form>Entrar</form></html>"), "resposta que não é do RIS"},
        {"missing success", jsonReply(R"({"ok":true})"), "sem \"success\""},
        {"success false", jsonReply(R"({"success":false})"), "recusado pelo RIS"},
        {"success as text", jsonReply(R"({"success":"true"})"), "recusado pelo RIS"},
        {"redirect to http", toHttp, "HTTP 307"},
        {"redirect outside the RIS domains", elsewhere, "HTTP 307"},
    };
    for (const auto& c : cases) {
        StandInRis answering(*certs, c.response);
        StandInRis next(*certs, jsonReply(R"({"success":true})"));
        const Outcome out = push({answering.origin(), next.origin()});
        EXPECT_FALSE(out.accepted) << c.name;
        EXPECT_EQ(answering.requests.size(), 1) << c.name;
        EXPECT_TRUE(next.requests.isEmpty()) << c.name;
        EXPECT_EQ(out.tried, QStringList{answering.origin()}) << c.name;
        EXPECT_TRUE(out.reason.contains(QString::fromUtf8(c.reason)))
            << c.name << ": " << out.reason.toStdString();
    }
}

// An origin the request never reached is passed over: nothing listening, the
// TLS handshake refused, a connection that stalls before anything is sent.
TEST_F(RisPushNetwork, OnlyAnOriginNeverReachedIsPassedOver)
{
    risPushSettings().timeoutMs = 500;
    StandInRis good(*certs, jsonReply(R"({"success":true})"));
    const QString nothing = QStringLiteral("https://localhost:%1").arg(qd::test::freeTcpPort());
    QTcpServer silent; // takes the connection and never speaks TLS
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const QString stalled = QStringLiteral("https://localhost:%1").arg(silent.serverPort());
    Outcome out = push({nothing, stalled, good.origin()});
    EXPECT_TRUE(out.accepted);
    EXPECT_EQ(out.tried.size(), 3);
    EXPECT_EQ(good.requests.size(), 1);

    // A CA nobody trusts: refused before the request goes out.
    risPushSettings().extraCaCertificates.clear();
    StandInRis unknown(*certs, jsonReply(R"({"success":true})"));
    out = push({unknown.origin()});
    EXPECT_FALSE(out.accepted);
    EXPECT_TRUE(unknown.requests.isEmpty());
}

// Silence after the request was sent, or a reply too large to be the RIS's,
// ends the push as well.
TEST_F(RisPushNetwork, TimeOutAfterSendingAndOversizedReplyEndThePush)
{
    risPushSettings().timeoutMs = 300;
    StandInRis stalled(*certs, QByteArray());
    stalled.stall = true;
    StandInRis next(*certs, jsonReply(R"({"success":true})"));
    Outcome out = push({stalled.origin(), next.origin()});
    EXPECT_FALSE(out.accepted);
    EXPECT_EQ(out.tried, QStringList{stalled.origin()});
    EXPECT_EQ(stalled.requests.size(), 1);
    EXPECT_TRUE(next.requests.isEmpty());

    risPushSettings().timeoutMs = 20000;
    risPushSettings().maxReplyBytes = 1024;
    StandInRis huge(*certs, jsonReply(R"({"success":true,"pad":")" + QByteArray(4096, 'x') + "\"}"));
    out = push({huge.origin(), next.origin()});
    EXPECT_FALSE(out.accepted);
    EXPECT_EQ(out.tried, QStringList{huge.origin()});
    EXPECT_TRUE(next.requests.isEmpty());
    EXPECT_TRUE(out.reason.contains(QStringLiteral("grande demais")));
}

TEST_F(RisPushNetwork, WindowPushWithImageAndExamAuditsWithoutQuestions)
{
    QTemporaryDir data;
    qputenv("QD_DATA_DIR", data.path().toLocal8Bit());
    StandInRis ris(*certs, jsonReply(R"({"success":true})"));
    StandInRis refusing(*certs, jsonReply(R"({"success":false})"));
    std::vector<audit::Event> events;
    audit::setObserver([&](const audit::Event& e) { events.push_back(e); });

    MainWindow window;
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::darkGray);
    for (const auto& [origin, expect] :
         {std::pair{ris.origin(), true}, std::pair{refusing.origin(), false}}) {
        // The launch link carries the RIS origin the push answers.
        window.openLaunchUrl(
            QStringLiteral("orvanepro:?StudyInstanceUID=9.9&exame_id=5&ris_origin=") + origin, {});
        ASSERT_EQ(window.launchOpener()->context().lastRisOrigin, origin);
        int result = -1;
        MainWindow::RisPush request;
        request.image = image;
        request.examId = QStringLiteral("987");
        request.skipRoomCheck = true;
        request.studyUid = QStringLiteral("1.2.3");
        request.done = [&](bool ok) { result = ok ? 1 : 0; };
        window.pushImageToRis(request);
        QTRY_VERIFY_WITH_TIMEOUT(result != -1, 30000);
        EXPECT_EQ(result, expect ? 1 : 0);
    }
    audit::setObserver(nullptr);
    const QString examCode = audit::pseudonym(QStringLiteral("r"), QStringLiteral("987"));
    qunsetenv("QD_DATA_DIR");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].action, QStringLiteral("enviar-ris"));
    EXPECT_TRUE(events[0].success);
    EXPECT_FALSE(events[1].success);
    EXPECT_EQ(events[0].object.studyUid, QStringLiteral("1.2.3"));
    EXPECT_EQ(events[0].detail, QStringLiteral("imagem para o laudo"));
    // The exam id is only in the audit as its pseudonym.
    EXPECT_TRUE(events[0].destination.startsWith(QStringLiteral("RIS, exame r:")));
    EXPECT_EQ(events[0].destination, QStringLiteral("RIS, exame ") + examCode);
    QFile trail(data.path() + QStringLiteral("/auditoria/eventos.jsonl"));
    ASSERT_TRUE(trail.open(QIODevice::ReadOnly));
    EXPECT_EQ(trail.readAll().count('\n'), 2);
    // The image was posted with the exam id.
    ASSERT_EQ(ris.requests.size(), 1);
    EXPECT_TRUE(ris.requests.first().contains("\r\n\r\n987\r\n"));
    EXPECT_TRUE(ris.requests.first().contains("data:image/jpeg;base64,"));
}

} // namespace
