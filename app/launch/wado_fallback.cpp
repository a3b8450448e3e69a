// The DICOMweb download of a RIS exam with its backup source.
#include "app/launch/wado_fallback.h"

#include <memory>

namespace qd::app {

WebEndpoint webEndpointOf(const DicomWebEndpoint& endpoint)
{
    WebEndpoint out;
    out.baseUrl = endpoint.root;
    for (const auto& header : endpoint.headers)
        out.headers.emplace_back(header.first, header.second);
    return out;
}

namespace {

void startOne(QNetworkAccessManager* network, const WadoRequest& request, bool onBackup, QObject* context,
              QPointer<WadoDownload>* current, const std::function<void(int, int)>& progress,
              const std::function<void(bool, int, const QString&)>& finished)
{
    auto* wado = new WadoDownload(network, webEndpointOf(onBackup ? request.backup : request.primary),
                                  request.studyUid, request.folder, request.parallel, context);
    wado->knownInstances = request.knownInstances;
    wado->imagesOnly = request.imagesOnly;
    if (current)
        *current = wado;
    if (progress)
        QObject::connect(wado, &WadoDownload::progress, context, progress);
    QPointer<QObject> guard(context);
    QObject::connect(wado, &WadoDownload::finished, context,
                     [wado, network, request, onBackup, guard, current, progress,
                      finished](bool ok, int files, const QString& error) {
                         wado->deleteLater();
                         const bool nothing = !ok && files < 1 && wado->savedFiles.isEmpty();
                         if (nothing && !onBackup && !request.backup.root.isEmpty() && guard &&
                             error != QLatin1String("cancelado") && error != WadoDownload::tr("cancelado")) {
                             startOne(network, request, true, guard, current, progress, finished);
                             return;
                         }
                         if (finished)
                             finished(ok, files, error);
                     });
    wado->start();
}

} // namespace

void startWadoWithBackup(QNetworkAccessManager* network, const WadoRequest& request, QObject* context,
                         QPointer<WadoDownload>* current, std::function<void(int done, int total)> progress,
                         std::function<void(bool ok, int files, const QString& error)> finished)
{
    startOne(network, request, false, context, current, progress, finished);
}

} // namespace qd::app
