// A DICOMweb study download with the viewer configuration's second source:
// when the primary's metadata fails or lists nothing before any file was
// written, the same study is asked of the backup once.
#pragma once

#include "app/launch/viewer_config.h"
#include "app/pacs/web/wado_download.h"

#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

class QNetworkAccessManager;

namespace qd::app {

struct WadoRequest
{
    DicomWebEndpoint primary;
    DicomWebEndpoint backup;
    QString studyUid;
    QString folder;
    int parallel = 8;
    QSet<QString> knownInstances;
    bool imagesOnly = false;
};

// The endpoint of the PACS panel's DICOMweb client.
WebEndpoint webEndpointOf(const DicomWebEndpoint& endpoint);

// Starts the download; `current` follows the download running (for
// cancelling and for telling that a transfer is in flight). `finished`
// runs once, with the outcome of the last source asked.
void startWadoWithBackup(QNetworkAccessManager* network, const WadoRequest& request, QObject* context,
                         QPointer<WadoDownload>* current, std::function<void(int done, int total)> progress,
                         std::function<void(bool ok, int files, const QString& error)> finished);

} // namespace qd::app
