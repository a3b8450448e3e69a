// The DICOMweb client of a node retrieved by WADO-RS: study and series
// search by QIDO-RS, the connection test and the download of a whole study.
// Every call blocks its (worker) thread with a client and an event loop of
// its own, and returns one line for the user in its result.
#pragma once

#include "app/pacs/web/web_endpoint.h"
#include "net/node.h"
#include "net/remote_study.h"
#include "net/result.h"
#include "net/study_query.h"

#include <QByteArray>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <vector>

namespace qd::app {

using WebCancel = const std::atomic<bool>*; // may be null
using WebProgress = std::function<void(std::size_t done, std::size_t total)>;
using WebBatch = std::function<void(std::vector<std::filesystem::path> files)>;

struct WebReply
{
    int status = 0; // HTTP status; 0 without an HTTP answer
    int error = 0;  // the HTTP client's error code; 0 for none
    QString errorText;
    QByteArray body;
    qint64 elapsed = 0; // milliseconds
};

// One GET with the endpoint's headers; the cancel flag is read every 100 ms.
// A redirect to another server is not followed: status 0 and its text.
WebReply webGet(const WebEndpoint& endpoint, const QUrl& url, const QByteArray& accept, int timeoutSeconds,
                WebCancel cancel = nullptr);
QString webErrorText(int status, const QString& errorText);

bool isDicomJsonArray(const QByteArray& body);
QString dicomJsonText(const QJsonObject& object, const QString& tag);
QUrl qidoStudiesUrl(const QString& baseUrl, const qd::net::StudyQuery& query, int limit);
std::vector<qd::net::RemoteStudy> parseQidoStudies(const QByteArray& body);
std::vector<qd::net::RemoteSeries> parseQidoSeries(const QByteArray& body);
// The UID asked for by a receive-syntax key; empty for none.
QString transferSyntaxUid(const QString& key);

// At most 500 studies; the list is replaced only on success.
qd::net::Result qidoSearchStudies(const qd::net::Node& node, const qd::net::StudyQuery& query,
                                  std::vector<qd::net::RemoteStudy>& studies, int timeoutSeconds,
                                  WebCancel cancel = nullptr);
// The list is emptied first in every case.
qd::net::Result qidoSearchSeries(const qd::net::Node& node, const std::string& studyUid,
                                 std::vector<qd::net::RemoteSeries>& series, int timeoutSeconds,
                                 WebCancel cancel = nullptr);
qd::net::Result testDicomWeb(const qd::net::Node& node, int timeoutSeconds);
// Downloads the study into folder/"wado-<UID>". Finished series go to batch
// as they complete; files written and not handed to batch are appended to
// files. skip: SOP instance UIDs the caller has (only images are fetched).
qd::net::Result wadoRsRetrieveStudy(const qd::net::Node& node, const std::string& studyUid,
                                    const std::filesystem::path& folder, const WebProgress& progress,
                                    std::vector<std::filesystem::path>* files, WebCancel cancel,
                                    const WebBatch& batch, const QSet<QString>* skip = nullptr);

} // namespace qd::app
