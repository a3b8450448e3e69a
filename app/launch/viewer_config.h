// The viewer configuration of a RIS request key: which DICOMweb service of
// the clinic holds the exam and how to authenticate there.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QObject;

namespace qd::app {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

struct DicomWebEndpoint
{
    QString root; // without a trailing "/"; empty when there is none
    HeaderList headers;
};

struct ViewerConfigReply
{
    QString root;
    HeaderList headers;
    QString backupRoot;
    HeaderList backupHeaders;
    int httpStatus = 0;
    bool ok = false;
    bool cancelled = false;
    QString error;
    bool localOrigin = false;

    DicomWebEndpoint endpoint() const { return {root, headers}; }
    DicomWebEndpoint backup() const { return {backupRoot, backupHeaders}; }
};

// The setting "origem/dicom" is "local".
bool dicomOriginIsLocal();

// The usable data source named by "defaultDataSourceName", else the first
// usable one: its root (wadoRoot, qidoRoot, wadoUriRoot; http or https) and
// headers ("auth" as Basic authorisation, then "headers").
DicomWebEndpoint parseViewerConfig(const QByteArray& body);

// QD_VIEWER_CONF_URL, else the maker's address, with the key appended and
// "local=true" when asked. Empty when the address is not https (plain http
// only toward this computer): the answer carries the clinic's credentials.
QUrl viewerConfigUrl(const QString& requestKey, bool local);

// One GET of the configuration (two in the local-origin mode); `done` runs
// once on the GUI thread while `context` exists. The returned reply is the
// one to abort (null when nothing was sent; `done` still runs, later).
QNetworkReply* requestViewerConfig(QNetworkAccessManager* network, const QString& requestKey, int timeoutMs,
                                   bool bypassCache, QObject* context,
                                   std::function<void(const ViewerConfigReply&)> done);

} // namespace qd::app
