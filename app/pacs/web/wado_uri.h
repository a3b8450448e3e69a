// WADO-URI retrieve: the images of a study are listed over the node's DICOM
// port (C-FIND at series and image level) and each object is fetched by one
// HTTP GET from the node's WADO address, several at a time, with retries.
#pragma once

#include "app/pacs/web/dicom_web.h"
#include "net/local_ae.h"

#include <QSet>
#include <QString>
#include <QUrl>

#include <set>
#include <string>

namespace qd::app {

QUrl wadoUriObjectUrl(const QString& baseUrl, const QString& studyUid, const QString& seriesUid,
                      const QString& objectUid, const QString& transferSyntaxUid);

// C-ECHO of the DICOM port, then one GET of the WADO address.
qd::net::Result testWadoUri(const qd::net::LocalAe& local, const qd::net::Node& node, int timeoutSeconds);

// Files go to folder/"wadouri-<study>"/<series>/<object>.dcm. Complete series
// go to batch; the rest (and every series without batch) to files. A skip set
// or series filter (even empty) makes "nothing to fetch" a success.
qd::net::Result wadoUriRetrieveStudy(const qd::net::LocalAe& local, const qd::net::Node& node,
                                     const std::string& studyUid, const std::filesystem::path& folder,
                                     const WebProgress& progress, std::vector<std::filesystem::path>* files,
                                     WebCancel cancel, const WebBatch& batch,
                                     const QSet<QString>* skip = nullptr,
                                     const std::set<std::string>* seriesFilter = nullptr);

} // namespace qd::app
