// Loopback stand-in web servers and their private PKI.
#include "tests/support/http_standin.h"

#include "tests/support/test_env.h"

#include <QFile>
#include <QPointer>
#include <QProcessEnvironment>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace qd::test {
namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

const TestCertificates& TestCertificates::shared()
{
    static const TestCertificates certs = [] {
        TestCertificates c;
        static QTemporaryDir dir;
        const QString d = dir.path();
        const auto run = [&](const QStringList& args) {
            const ProcessResult r = runProcess(QStringLiteral("openssl"), args, 60000,
                                               QProcessEnvironment::systemEnvironment(), d);
            if (r.exitCode != 0 && c.error.isEmpty())
                c.error = args.join(QLatin1Char(' ')) + QStringLiteral(": ") + r.err;
            return r.exitCode == 0;
        };
        QFile ca(d + QStringLiteral("/ca.cnf"));
        ca.open(QIODevice::WriteOnly);
        ca.write("basicConstraints=critical,CA:TRUE\nkeyUsage=critical,keyCertSign,cRLSign\n");
        ca.close();
        QFile leaf(d + QStringLiteral("/leaf.cnf"));
        leaf.open(QIODevice::WriteOnly);
        leaf.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
                   "extendedKeyUsage=serverAuth\n");
        leaf.close();
        const auto key = [&](const char* name) {
            return run({"genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out", name});
        };
        const auto sign = [&](const char* csrKey, const char* out, const char* subject, const char* issuer,
                              const char* issuerKey, const char* ext) {
            const QString csr = QString::fromLatin1(out) + QStringLiteral(".csr");
            return run({"req", "-new", "-key", csrKey, "-out", csr, "-subj", subject}) &&
                   run({"x509", "-req", "-in", csr, "-CA", issuer, "-CAkey", issuerKey, "-CAcreateserial",
                        "-out", out, "-days", "3", "-extfile", ext});
        };
        c.ok =
            key("root.key") &&
            run({"req", "-x509", "-key", "root.key", "-out", "root.pem", "-days", "3", "-subj",
                 "/CN=Raiz de teste", "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                 "keyUsage=critical,keyCertSign,cRLSign"}) &&
            key("inter.key") &&
            sign("inter.key", "inter.pem", "/CN=Intermediaria de teste", "root.pem", "root.key", "ca.cnf") &&
            key("leaf.key") &&
            sign("leaf.key", "leaf.pem", "/CN=127.0.0.1", "root.pem", "root.key", "leaf.cnf") &&
            key("chained.key") &&
            sign("chained.key", "chained.pem", "/CN=127.0.0.1", "inter.pem", "inter.key", "leaf.cnf") &&
            key("impostor.key") &&
            sign("impostor.key", "impostor.pem", "/CN=127.0.0.1", "root.pem", "root.key", "leaf.cnf");
        if (!c.ok)
            return c;
        const auto cert = [&](const char* name) {
            return QSslCertificate(readAll(d + QLatin1Char('/') + name));
        };
        const auto pkey = [&](const char* name) {
            return QSslKey(readAll(d + QLatin1Char('/') + name), QSsl::Ec, QSsl::Pem);
        };
        c.rootCa = cert("root.pem");
        c.intermediateCa = cert("inter.pem");
        c.leaf = cert("leaf.pem");
        c.leafKey = pkey("leaf.key");
        c.chainedLeaf = cert("chained.pem");
        c.chainedKey = pkey("chained.key");
        c.impostor = cert("impostor.pem");
        c.impostorKey = pkey("impostor.key");
        c.ok = !c.rootCa.isNull() && !c.intermediateCa.isNull() && !c.leaf.isNull() && !c.leafKey.isNull() &&
               !c.chainedLeaf.isNull() && !c.chainedKey.isNull() && !c.impostor.isNull() &&
               !c.impostorKey.isNull();
        if (!c.ok)
            c.error = QStringLiteral("certificates did not load");
        return c;
    }();
    return certs;
}

HttpResponse HttpResponse::json(const QByteArray& body, int status)
{
    HttpResponse r;
    r.status = status;
    r.reason = status == 200 ? "OK" : "Status";
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    r.body = body;
    return r;
}

HttpStandIn::HttpStandIn()
{
    listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
}

HttpStandIn::HttpStandIn(const QSslCertificate& certificate, const QSslKey& key,
                         const QList<QSslCertificate>& chain)
    : certificate_(certificate), key_(key), chain_(chain), tls_(!certificate.isNull())
{
    listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
}

HttpStandIn::~HttpStandIn()
{
    close();
}

QString HttpStandIn::base() const
{
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(tls_ ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(serverPort());
}

void HttpStandIn::incomingConnection(qintptr handle)
{
    const int number = ++connections;
    if (!tls_) {
        auto* socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(handle)) {
            delete socket;
            return;
        }
        serve(socket, number);
        return;
    }
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        return;
    }
    socket->setLocalCertificate(certificate_);
    socket->setPrivateKey(key_);
    if (!chain_.isEmpty()) {
        QSslConfiguration config = socket->sslConfiguration();
        QList<QSslCertificate> local{certificate_};
        local.append(chain_);
        config.setLocalCertificateChain(local);
        socket->setSslConfiguration(config);
    }
    connect(socket, &QSslSocket::encrypted, this, [this] { ++handshakes; });
    serve(socket, number);
    socket->startServerEncryption();
}

void HttpStandIn::serve(QTcpSocket* socket, int connection)
{
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::disconnected, this, [this] { ++disconnections; });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer, connection] {
        const QByteArray chunk = socket->readAll();
        received.append(chunk);
        buffer->append(chunk);
        for (;;) {
            const int end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            HttpRequest request;
            request.connection = connection;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.target = first.value(1);
            request.path = request.target.left(request.target.indexOf('?') < 0 ? request.target.size()
                                                                               : request.target.indexOf('?'));
            for (int i = 1; i < lines.size(); ++i) {
                const int colon = lines[i].indexOf(':');
                if (colon > 0)
                    request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                           lines[i].mid(colon + 1).trimmed());
            }
            const qint64 length = request.headers.value("content-length").toLongLong();
            if (buffer->size() < end + 4 + length)
                return;
            request.body = buffer->mid(end + 4, int(length));
            buffer->remove(0, int(end + 4 + length));
            requests.append(request);
            const HttpResponse response = handler ? handler(request) : HttpResponse::json("{}", 404);
            if (response.stall)
                return;
            if (response.delayMs > 0) {
                QPointer<QTcpSocket> guard(socket);
                QTimer::singleShot(response.delayMs, this, [this, guard, response] {
                    if (guard)
                        answer(guard, response);
                });
            } else {
                answer(socket, response);
            }
        }
    });
}

void HttpStandIn::answer(QTcpSocket* socket, const HttpResponse& response)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + response.reason + "\r\n";
    bool hasLength = false;
    for (const auto& h : response.headers) {
        out += h.first + ": " + h.second + "\r\n";
        hasLength = hasLength || h.first.toLower() == "content-length";
    }
    if (!hasLength && !response.noContentLength)
        out +=
            "Content-Length: " +
            QByteArray::number(response.contentLength >= 0 ? response.contentLength : response.body.size()) +
            "\r\n";
    if (response.close || response.noContentLength)
        out += "Connection: close\r\n";
    out += "\r\n";
    if (response.cutAfter >= 0) {
        out += response.body.left(int(response.cutAfter));
        socket->write(out);
        socket->flush();
        socket->disconnectFromHost();
        return;
    }
    if (response.trickleBytes > 0) {
        socket->write(out);
        auto offset = std::make_shared<int>(0);
        auto* timer = new QTimer(socket);
        QPointer<QTcpSocket> guard(socket);
        QObject::connect(timer, &QTimer::timeout, socket, [guard, timer, offset, response] {
            if (!guard)
                return;
            guard->write(response.body.mid(*offset, response.trickleBytes));
            *offset += response.trickleBytes;
            if (response.holdAfter >= 0 && *offset == response.holdAfter && response.holdMs > 0) {
                timer->stop();
                QTimer::singleShot(response.holdMs, timer, [timer] { timer->start(); });
                return;
            }
            if (*offset >= response.body.size()) {
                timer->stop();
                if (response.close || response.noContentLength)
                    guard->disconnectFromHost();
            }
        });
        timer->start(response.trickleMs);
        return;
    }
    out += response.body;
    socket->write(out);
    if (response.close || response.noContentLength)
        socket->disconnectFromHost();
}

QHash<QString, QString> queryItems(const QByteArray& target)
{
    QHash<QString, QString> items;
    const int q = target.indexOf('?');
    const QUrlQuery query(QString::fromLatin1(q < 0 ? target : target.mid(q + 1)));
    for (const auto& item : query.queryItems(QUrl::FullyDecoded))
        items.insert(item.first, item.second);
    return items;
}

} // namespace qd::test
