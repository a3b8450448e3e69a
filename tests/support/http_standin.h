// Stand-in web servers for services that have no real peer here (the
// maker's account service, the RIS, its archive downloads): plain HTTP or
// HTTPS on loopback with a CA of its own made by openssl at test time, a
// scripted answer per request, and a record of every byte that arrived.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class QSslSocket;

namespace qd::test {

// A private PKI, made once per test program: a root CA, an intermediate CA
// under it, a server certificate for 127.0.0.1 and localhost signed by the
// root, one signed by the intermediate (served with it), and an impostor:
// another valid server certificate under the same root with another key.
struct TestCertificates
{
    bool ok = false;
    QString error;
    QSslCertificate rootCa;
    QSslCertificate intermediateCa;
    QSslCertificate leaf;
    QSslKey leafKey;
    QSslCertificate chainedLeaf;
    QSslKey chainedKey;
    QSslCertificate impostor;
    QSslKey impostorKey;

    static const TestCertificates& shared();
};

struct HttpRequest
{
    QByteArray method;
    QByteArray target;                     // as sent ("/path?query")
    QByteArray path;                       // before "?"
    QHash<QByteArray, QByteArray> headers; // names lower-cased
    QByteArray body;
    int connection = 0; // which connection of the server carried it (1, 2, ...)
};

struct HttpResponse
{
    int status = 200;
    QByteArray reason = "OK";
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // Content-Length announced; -1: the body's size.
    qint64 contentLength = -1;
    // No Content-Length at all: the body ends when the connection closes.
    bool noContentLength = false;
    // Send only this many bytes of the body, then drop the connection.
    qint64 cutAfter = -1;
    // Answer nothing (the client waits).
    bool stall = false;
    // Answer this much later.
    int delayMs = 0;
    // Send the body in pieces of this size, one every trickleMs (0: at once).
    int trickleBytes = 0;
    int trickleMs = 10;
    // While trickling, wait holdMs once this many body bytes are out.
    qint64 holdAfter = -1;
    int holdMs = 0;
    bool close = false;

    static HttpResponse json(const QByteArray& body, int status = 200);
};

class HttpStandIn : public QTcpServer
{
public:
    // Without a certificate the server speaks plain HTTP.
    HttpStandIn();
    HttpStandIn(const QSslCertificate& certificate, const QSslKey& key,
                const QList<QSslCertificate>& chain = {});
    ~HttpStandIn() override;

    QString base() const; // "https://127.0.0.1:port" or "http://..."
    std::function<HttpResponse(const HttpRequest&)> handler;

    QList<HttpRequest> requests;
    // Every byte any connection sent after its TLS handshake (or at all, for
    // plain HTTP).
    QByteArray received;
    int connections = 0;
    int disconnections = 0;
    int handshakes = 0;

protected:
    void incomingConnection(qintptr handle) override;

private:
    void serve(QTcpSocket* socket, int connection);
    void answer(QTcpSocket* socket, const HttpResponse& response);

    QSslCertificate certificate_;
    QSslKey key_;
    QList<QSslCertificate> chain_;
    bool tls_ = false;
};

// Percent-decoded query items of a request target or URL query.
QHash<QString, QString> queryItems(const QByteArray& target);

} // namespace qd::test
