// A node's web endpoint (base address and credential header) and the HTTP
// requests every DICOMweb and WADO-URI client sends to it: Accept header,
// transfer time-out, and redirects followed only within the same server.
#pragma once

#include "net/node.h"

#include <QByteArray>
#include <QNetworkRequest>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

namespace qd::app {

struct WebEndpoint
{
    QString baseUrl; // without trailing slashes; empty: no endpoint
    std::vector<std::pair<QByteArray, QByteArray>> headers;
};

// Base address from wadoUrl and the Authorization header from wadoAuth
// ("Bearer ..." and "Basic ..." unchanged, "user:password" as Basic, any
// other text as a bearer token).
WebEndpoint dicomWebEndpoint(const qd::net::Node& node);

// Empty when the address can be used, else one message for the user. An
// address that carries a user or password is refused: credentials go in the
// node's authentication, which the vault keeps.
QString checkDicomWebUrl(const QString& url);

// Kinds: 0 Orthanc, 1 dcm4chee, 2 other DICOMweb server, 3 WADO-URI.
QString dicomWebPresetUrl(int kind, const QString& host, int port, const QString& aeTitle);

// A warning when the credential would travel unencrypted (plain http to a
// host other than this computer); empty otherwise.
QString plainHttpCredentialWarning(const QString& url, const QString& credential);

// The request for url with the Accept value, the endpoint's headers and a
// transfer time-out; redirects are left to sendWebGet.
QNetworkRequest webRequest(const WebEndpoint& endpoint, const QUrl& url, const QByteArray& accept,
                           int timeoutMs);

// Sends a GET and calls done once with the last reply. A redirect is
// followed (up to five times) only to the same host and port, or from http
// to https on the same host; any other redirect is not followed and done
// gets that reply with a refusal text, so a credential never reaches another
// server. issued (may be empty) sees every reply sent, to abort them. Replies
// are deleted later by this function; done must not keep them.
void sendWebGet(QNetworkAccessManager* manager, const QNetworkRequest& request,
                std::function<void(QNetworkReply*)> issued,
                std::function<void(QNetworkReply* reply, const QString& refusal)> done);

} // namespace qd::app
