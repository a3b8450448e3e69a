// WADO-URI test and study retrieve (see wado_uri.h).
#include "app/pacs/web/wado_uri.h"

#include "app/pacs/web/wado_download.h"
#include "net/association.h"
#include "net/query.h"
#include "net/series_order.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>

namespace qd::app {
namespace {

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(QObject)
};

constexpr int kObjectTimeoutMs = 120000;
constexpr int kMaxAttempts = 3;

std::string utf8(const QString& s)
{
    return s.toUtf8().toStdString();
}

QString fromUtf8(const std::string& s)
{
    return QString::fromUtf8(s.data(), int(s.size()));
}

qd::net::Result result(bool ok, const std::string& message)
{
    qd::net::Result r;
    r.ok = ok;
    r.message = message;
    return r;
}

struct Item
{
    std::string series;
    std::string object;
    int attempts = 0;
};

} // namespace

QUrl wadoUriObjectUrl(const QString& baseUrl, const QString& studyUid, const QString& seriesUid,
                      const QString& objectUid, const QString& transferSyntaxUid)
{
    QString base = baseUrl.trimmed();
    while (base.endsWith(QLatin1Char('?')) || base.endsWith(QLatin1Char('&')))
        base.chop(1);
    QUrl url(base, QUrl::TolerantMode);
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("requestType"), QStringLiteral("WADO"));
    query.addQueryItem(QStringLiteral("studyUID"), studyUid);
    query.addQueryItem(QStringLiteral("seriesUID"), seriesUid);
    query.addQueryItem(QStringLiteral("objectUID"), objectUid);
    query.addQueryItem(QStringLiteral("contentType"), QStringLiteral("application/dicom"));
    if (!transferSyntaxUid.isEmpty())
        query.addQueryItem(QStringLiteral("transferSyntax"), transferSyntaxUid);
    url.setQuery(query);
    return url;
}

qd::net::Result testWadoUri(const qd::net::LocalAe& local, const qd::net::Node& node, int timeoutSeconds)
{
    const qd::net::Result echo = qd::net::echo(local, node);
    if (!echo.ok)
        return result(false, utf8(Tr::tr("Porta DICOM (busca): %1").arg(fromUtf8(echo.message))));
    const WebEndpoint endpoint = dicomWebEndpoint(node);
    if (const QString bad = checkDicomWebUrl(endpoint.baseUrl); !bad.isEmpty())
        return result(false, utf8(bad));
    QUrl url(endpoint.baseUrl, QUrl::TolerantMode);
    url.setQuery(QStringLiteral("requestType=WADO"));
    const WebReply reply = webGet(endpoint, url, "application/dicom, */*", timeoutSeconds);
    if (reply.status == 401 || reply.status == 403)
        return result(
            false, utf8(Tr::tr("Porta DICOM ok; o WADO recusou o acesso (HTTP %1): confira usuário e senha")
                            .arg(reply.status)));
    if (reply.status < 1)
        return result(
            false,
            utf8(Tr::tr("Porta DICOM ok; o WADO não respondeu (%1): confira a porta e o caminho do WADO")
                     .arg(reply.errorText)));
    return result(true, utf8(Tr::tr("Porta DICOM ok e WADO ok (respondeu em %1 ms)").arg(reply.elapsed)));
}

qd::net::Result wadoUriRetrieveStudy(const qd::net::LocalAe& local, const qd::net::Node& node,
                                     const std::string& studyUid, const std::filesystem::path& folder,
                                     const WebProgress& progress, std::vector<std::filesystem::path>* files,
                                     WebCancel cancel, const WebBatch& batch, const QSet<QString>* skip,
                                     const std::set<std::string>* seriesFilter)
{
    const WebEndpoint endpoint = dicomWebEndpoint(node);
    if (const QString bad = checkDicomWebUrl(endpoint.baseUrl); !bad.isEmpty())
        return result(false, utf8(bad));
    const std::string prefix = node.name + ": ";
    // UIDs from the caller and from the listing name folders and files: only
    // plain UIDs may, so every file stays inside the study folder.
    if (!isDicomUid(fromUtf8(studyUid)))
        return result(false, prefix + utf8(Tr::tr("identificador de estudo inválido")));
    const auto cancelled = [cancel] { return cancel && cancel->load(); };

    std::vector<qd::net::RemoteSeries> listed;
    const qd::net::Result seriesList = qd::net::findSeries(local, node, studyUid, listed);
    if (!seriesList.ok)
        return result(false, prefix + seriesList.message);
    std::vector<std::pair<int, std::string>> described;
    for (const auto& s : listed)
        described.emplace_back(s.seriesNumber, s.seriesDescription);

    std::deque<Item> queue;
    std::vector<std::string> seriesOrder;
    std::map<std::string, int> remaining;
    QString firstError;
    int invalid = 0;
    bool cancelSeen = false;
    for (std::size_t index : qd::net::seriesFetchOrder(described)) {
        if (cancelled()) {
            cancelSeen = true;
            break;
        }
        const std::string& series = listed[index].seriesInstanceUid;
        if (seriesFilter && !seriesFilter->count(series))
            continue;
        if (!isDicomUid(fromUtf8(series))) {
            ++invalid;
            if (firstError.isEmpty())
                firstError = Tr::tr("o servidor listou uma série com identificador inválido");
            continue;
        }
        std::vector<std::string> objects;
        const qd::net::Result images = qd::net::findImages(local, node, studyUid, series, objects);
        if (!images.ok)
            return result(false, prefix + images.message);
        int queued = 0;
        for (const std::string& object : objects) {
            if (skip && skip->contains(fromUtf8(object)))
                continue;
            if (!isDicomUid(fromUtf8(object))) {
                ++invalid;
                if (firstError.isEmpty())
                    firstError = Tr::tr("o servidor listou uma imagem com identificador inválido");
                continue;
            }
            queue.push_back(Item{series, object, 0});
            ++queued;
        }
        if (queued > 0) {
            remaining[series] = queued;
            seriesOrder.push_back(series);
        }
    }
    if (queue.empty()) {
        if (cancelSeen)
            return result(false, utf8(Tr::tr("Download cancelado.")));
        if (invalid > 0)
            return result(false, prefix + utf8(Tr::tr("%1 de %2 imagem(ns) baixada(s) por WADO; %3")
                                                   .arg(0)
                                                   .arg(invalid)
                                                   .arg(firstError)));
        if (skip || seriesFilter)
            return result(true, prefix + utf8(Tr::tr("completo")));
        return result(false, prefix + utf8(Tr::tr("o servidor não listou nenhuma imagem desse estudo")));
    }

    const QString syntax = transferSyntaxUid(fromUtf8(node.transferSyntax));
    const std::filesystem::path studyFolder = folder / ("wadouri-" + studyUid);
    const int limit = std::clamp(node.wadoParallel, 1, 32);
    const std::size_t total = queue.size() + std::size_t(invalid);
    std::size_t processed = std::size_t(invalid);
    std::size_t done = 0;
    int inFlight = 0;
    bool stop = false;
    std::map<std::string, std::vector<std::filesystem::path>> seriesFiles;
    QList<QPointer<QNetworkReply>> live;

    QEventLoop loop; // first: the thread's event dispatcher exists before the client
    // Qt opens at most six connections per host and manager: one manager
    // for every six requests in flight.
    std::vector<std::unique_ptr<QNetworkAccessManager>> managers;
    for (int n = 0; n < limit; n += 6)
        managers.push_back(std::make_unique<QNetworkAccessManager>());
    std::size_t nextManager = 0;
    std::function<void()> fill;
    const auto finalItem = [&](const Item& item) {
        ++processed;
        if (progress)
            progress(processed, total);
        if (--remaining[item.series] == 0) {
            auto list = std::move(seriesFiles[item.series]);
            seriesFiles.erase(item.series);
            if (batch && !list.empty())
                batch(std::move(list));
            else if (files)
                files->insert(files->end(), list.begin(), list.end());
        }
    };
    const auto onReply = [&](Item item, QNetworkReply* reply, const QString& refusal) {
        --inFlight;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QString networkError =
            !refusal.isEmpty()
                ? refusal
                : (reply->error() == QNetworkReply::NoError ? QString() : reply->errorString());
        QByteArray bytes;
        if (refusal.isEmpty() && status >= 200 && status <= 299) {
            bytes = firstMultipartPart(reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(),
                                       reply->readAll());
            if (!looksLikeDicom(bytes))
                bytes.clear();
        }
        if (!bytes.isEmpty()) {
            const std::filesystem::path dir = studyFolder / item.series;
            QDir().mkpath(QString::fromStdString(dir.string()));
            const std::filesystem::path path = dir / (item.object + ".dcm");
            QFile file(QString::fromStdString(path.string()));
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size()) {
                file.close();
                ++done;
                seriesFiles[item.series].push_back(path);
            } else if (firstError.isEmpty()) {
                firstError = Tr::tr("não foi possível gravar a imagem (disco cheio?)");
            }
        } else if (!stop) {
            const bool denied = status == 401 || status == 403;
            if (!denied && refusal.isEmpty() && item.attempts + 1 < kMaxAttempts) {
                ++item.attempts;
                queue.push_back(item);
                fill();
                return;
            }
            if (firstError.isEmpty())
                firstError =
                    !refusal.isEmpty() || status < 200 || status > 299
                        ? webErrorText(status, networkError)
                        : Tr::tr("o servidor não devolveu um arquivo DICOM (confira o caminho do WADO)");
            if (denied || !refusal.isEmpty())
                stop = true;
        }
        finalItem(item);
        fill();
    };
    fill = [&] {
        if (stop) {
            if (inFlight == 0)
                loop.quit();
            return;
        }
        while (inFlight < limit && !queue.empty()) {
            Item item = queue.front();
            queue.pop_front();
            const QUrl url = wadoUriObjectUrl(endpoint.baseUrl, fromUtf8(studyUid), fromUtf8(item.series),
                                              fromUtf8(item.object), syntax);
            ++inFlight;
            sendWebGet(
                managers[nextManager++ % managers.size()].get(),
                webRequest(endpoint, url, "application/dicom, */*", kObjectTimeoutMs),
                [&live](QNetworkReply* r) { live.append(r); },
                [&onReply, item](QNetworkReply* r, const QString& refusal) { onReply(item, r, refusal); });
        }
        if (queue.empty() && inFlight == 0)
            loop.quit();
    };
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
        if (cancelled() && !stop) {
            stop = true;
            queue.clear();
            for (const auto& r : std::as_const(live))
                if (r)
                    r->abort();
        }
    });
    watch.start(200);
    QTimer::singleShot(0, &loop, [&fill] { fill(); });
    loop.exec();
    watch.stop();

    // Series left incomplete by a cancel or a stop: their files still count.
    if (files)
        for (const std::string& series : seriesOrder) {
            const auto it = seriesFiles.find(series);
            if (it != seriesFiles.end())
                files->insert(files->end(), it->second.begin(), it->second.end());
        }
    if (cancelled())
        return result(false, utf8(Tr::tr("Download cancelado.")));
    if (done == total)
        return result(
            true, utf8(Tr::tr("%1 imagem(ns) baixada(s) por WADO de %2").arg(done).arg(fromUtf8(node.name))));
    return result(
        false,
        prefix +
            utf8(Tr::tr("%1 de %2 imagem(ns) baixada(s) por WADO; %3").arg(done).arg(total).arg(firstError)));
}

} // namespace qd::app
