// QIDO-RS search, the DICOMweb test and the WADO-RS study retrieve.
#include "app/pacs/web/dicom_web.h"

#include "app/pacs/web/wado_download.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QUrlQuery>

namespace qd::app {
namespace {

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(QObject)
};

constexpr int kStudyLimit = 500;
const QByteArray kJsonAccept = QByteArrayLiteral("application/dicom+json, application/json");

std::string utf8(const QString& s)
{
    return s.toUtf8().toStdString();
}

QString fromUtf8(const std::string& s)
{
    return QString::fromUtf8(s.data(), int(s.size()));
}

qd::net::Result failed(const std::string& message)
{
    qd::net::Result r;
    r.ok = false;
    r.message = message;
    return r;
}

qd::net::Result succeeded(const std::string& message)
{
    qd::net::Result r;
    r.ok = true;
    r.message = message;
    return r;
}

std::int32_t jsonInt(const QJsonObject& o, const char* tag)
{
    bool ok = false;
    const int v = dicomJsonText(o, QLatin1String(tag)).toInt(&ok, 10);
    return ok ? v : 0;
}

QString encoded(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

WebReply webGet(const WebEndpoint& endpoint, const QUrl& url, const QByteArray& accept, int timeoutSeconds,
                WebCancel cancel)
{
    WebReply out;
    QEventLoop loop;
    bool done = false;
    QElapsedTimer clock;
    clock.start();
    QPointer<QNetworkReply> live;
    QNetworkAccessManager manager;
    sendWebGet(
        &manager, webRequest(endpoint, url, accept, timeoutSeconds * 1000),
        [&live](QNetworkReply* r) { live = r; },
        [&](QNetworkReply* r, const QString& refusal) {
            if (refusal.isEmpty()) {
                out.status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                out.error = int(r->error());
                out.errorText = r->error() == QNetworkReply::NoError ? QString() : r->errorString();
                out.body = r->readAll();
            } else {
                out.status = 0;
                out.error = int(QNetworkReply::ProtocolFailure);
                out.errorText = refusal;
            }
            out.elapsed = clock.elapsed();
            done = true;
            loop.quit();
        });
    QTimer watch;
    if (cancel) {
        QObject::connect(&watch, &QTimer::timeout, &loop, [cancel, &live] {
            if (cancel->load() && live)
                live->abort();
        });
        watch.start(100);
    }
    if (!done)
        loop.exec();
    return out;
}

QString webErrorText(int status, const QString& errorText)
{
    if (status == 401 || status == 403)
        return Tr::tr("o servidor recusou o acesso (HTTP %1): confira usuário e senha ou o token")
            .arg(status);
    if (status == 404)
        return Tr::tr(
            "endereço DICOMweb não encontrado (HTTP 404): confira a URL (ex.: .../dicom-web ou .../rs)");
    if (status < 1)
        return errorText;
    return QStringLiteral("HTTP %1").arg(status);
}

bool isDicomJsonArray(const QByteArray& body)
{
    const QByteArray trimmed = body.trimmed();
    if (trimmed.isEmpty())
        return true;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(trimmed, &error);
    return error.error == QJsonParseError::NoError && doc.isArray();
}

QString dicomJsonText(const QJsonObject& object, const QString& tag)
{
    const QJsonArray values = object.value(tag).toObject().value(QStringLiteral("Value")).toArray();
    if (values.isEmpty())
        return {};
    const QJsonValue first = values.first();
    if (first.isObject())
        return first.toObject().value(QStringLiteral("Alphabetic")).toString().trimmed();
    if (first.isDouble())
        return QString::number(first.toDouble(), 'g', 12);
    return first.toString().trimmed();
}

QUrl qidoStudiesUrl(const QString& baseUrl, const qd::net::StudyQuery& query, int limit)
{
    QUrl url(baseUrl + QStringLiteral("/studies"), QUrl::TolerantMode);
    QStringList items;
    const auto add = [&items](const char* key, const QString& value) {
        if (!value.isEmpty())
            items.append(QLatin1String(key) + QLatin1Char('=') + encoded(value));
    };
    add("StudyInstanceUID", fromUtf8(query.studyInstanceUid));
    add("PatientName", fromUtf8(query.patientName));
    add("PatientID", fromUtf8(query.patientId));
    add("AccessionNumber", fromUtf8(query.accessionNumber));
    add("ModalitiesInStudy", fromUtf8(query.modalities));
    const QString from = fromUtf8(query.dateFrom);
    const QString to = fromUtf8(query.dateTo);
    if (!from.isEmpty() || !to.isEmpty())
        add("StudyDate", from == to ? from : from + QLatin1Char('-') + to);
    for (const char* field :
         {"00081030", "00080061", "00201206", "00201208", "00100030", "00080030", "00080050"})
        add("includefield", QLatin1String(field));
    if (!query.patientName.empty())
        add("fuzzymatching", QStringLiteral("false"));
    add("limit", QString::number(limit));
    url.setQuery(items.join(QLatin1Char('&')), QUrl::StrictMode);
    return url;
}

std::vector<qd::net::RemoteStudy> parseQidoStudies(const QByteArray& body)
{
    std::vector<qd::net::RemoteStudy> out;
    const QJsonArray items = QJsonDocument::fromJson(body).array();
    for (const QJsonValue& v : items) {
        const QJsonObject o = v.toObject();
        qd::net::RemoteStudy s;
        s.studyInstanceUid = utf8(dicomJsonText(o, QStringLiteral("0020000D")));
        if (s.studyInstanceUid.empty())
            continue;
        s.patientName = utf8(dicomJsonText(o, QStringLiteral("00100010")));
        s.patientId = utf8(dicomJsonText(o, QStringLiteral("00100020")));
        s.patientBirthDate = utf8(dicomJsonText(o, QStringLiteral("00100030")));
        s.studyDate = utf8(dicomJsonText(o, QStringLiteral("00080020")));
        s.studyTime = utf8(dicomJsonText(o, QStringLiteral("00080030")));
        s.studyDescription = utf8(dicomJsonText(o, QStringLiteral("00081030")));
        s.accessionNumber = utf8(dicomJsonText(o, QStringLiteral("00080050")));
        QStringList modalities;
        const QJsonArray values =
            o.value(QStringLiteral("00080061")).toObject().value(QStringLiteral("Value")).toArray();
        for (const QJsonValue& m : values) {
            const QString text = m.toString().trimmed();
            if (!text.isEmpty())
                modalities.append(text);
        }
        s.modalitiesInStudy = utf8(modalities.join(QLatin1Char('\\')));
        s.seriesCount = jsonInt(o, "00201206");
        s.imageCount = jsonInt(o, "00201208");
        out.push_back(std::move(s));
    }
    return out;
}

std::vector<qd::net::RemoteSeries> parseQidoSeries(const QByteArray& body)
{
    std::vector<qd::net::RemoteSeries> out;
    const QJsonArray items = QJsonDocument::fromJson(body).array();
    for (const QJsonValue& v : items) {
        const QJsonObject o = v.toObject();
        qd::net::RemoteSeries s;
        s.seriesInstanceUid = utf8(dicomJsonText(o, QStringLiteral("0020000E")));
        if (s.seriesInstanceUid.empty())
            continue;
        s.seriesNumber = jsonInt(o, "00200011");
        s.modality = utf8(dicomJsonText(o, QStringLiteral("00080060")));
        s.seriesDescription = utf8(dicomJsonText(o, QStringLiteral("0008103E")));
        s.imageCount = jsonInt(o, "00201209");
        out.push_back(std::move(s));
    }
    return out;
}

QString transferSyntaxUid(const QString& key)
{
    static const QHash<QString, QString> uids{
        {QStringLiteral("explicit"), QStringLiteral("1.2.840.10008.1.2.1")},
        {QStringLiteral("implicit"), QStringLiteral("1.2.840.10008.1.2")},
        {QStringLiteral("jpegLossless"), QStringLiteral("1.2.840.10008.1.2.4.70")},
        {QStringLiteral("jpegLsLossless"), QStringLiteral("1.2.840.10008.1.2.4.80")},
        {QStringLiteral("jpeg2000Lossless"), QStringLiteral("1.2.840.10008.1.2.4.90")},
        {QStringLiteral("jpeg2000"), QStringLiteral("1.2.840.10008.1.2.4.91")},
    };
    return uids.value(key);
}

qd::net::Result qidoSearchStudies(const qd::net::Node& node, const qd::net::StudyQuery& query,
                                  std::vector<qd::net::RemoteStudy>& studies, int timeoutSeconds,
                                  WebCancel cancel)
{
    const WebEndpoint endpoint = dicomWebEndpoint(node);
    if (const QString bad = checkDicomWebUrl(endpoint.baseUrl); !bad.isEmpty())
        return failed(utf8(bad));
    const WebReply reply = webGet(endpoint, qidoStudiesUrl(endpoint.baseUrl, query, kStudyLimit), kJsonAccept,
                                  timeoutSeconds, cancel);
    if (cancel && cancel->load())
        return failed(utf8(Tr::tr("Consulta cancelada.")));
    const std::string name = node.name + ": ";
    if (reply.status == 204)
        return succeeded(utf8(Tr::tr("%1 estudo(s)").arg(0)));
    if (reply.status >= 300 || reply.error != 0)
        return failed(name + utf8(webErrorText(reply.status, reply.errorText)));
    if (!isDicomJsonArray(reply.body))
        return failed(name +
                      utf8(Tr::tr("a resposta não é DICOMweb (QIDO-RS): confira a URL (ex.: .../dicom-web "
                                  "ou .../rs) e o acesso")));
    studies = parseQidoStudies(reply.body);
    QString message = Tr::tr("%1 estudo(s)").arg(studies.size());
    if (studies.size() >= std::size_t(kStudyLimit))
        message += Tr::tr(" (só os primeiros %1: restrinja a busca por data ou nome)").arg(kStudyLimit);
    return succeeded(utf8(message));
}

qd::net::Result qidoSearchSeries(const qd::net::Node& node, const std::string& studyUid,
                                 std::vector<qd::net::RemoteSeries>& series, int timeoutSeconds,
                                 WebCancel cancel)
{
    series.clear();
    const WebEndpoint endpoint = dicomWebEndpoint(node);
    if (const QString bad = checkDicomWebUrl(endpoint.baseUrl); !bad.isEmpty())
        return failed(utf8(bad));
    QUrl url(endpoint.baseUrl + QStringLiteral("/studies/") + encoded(fromUtf8(studyUid)) +
                 QStringLiteral("/series"),
             QUrl::TolerantMode);
    url.setQuery(QStringLiteral("includefield=00080060&includefield=0008103E&includefield=00200011&"
                                "includefield=00201209"));
    const WebReply reply = webGet(endpoint, url, kJsonAccept, timeoutSeconds, cancel);
    if (reply.status == 404 || reply.status == 204)
        return succeeded(utf8(Tr::tr("%1 série(s)").arg(0)));
    if (reply.status <= 299 && reply.error == 0 && isDicomJsonArray(reply.body)) {
        series = parseQidoSeries(reply.body);
        return succeeded(utf8(Tr::tr("%1 série(s)").arg(series.size())));
    }
    return failed(node.name + ": " + utf8(webErrorText(reply.status, reply.errorText)));
}

qd::net::Result testDicomWeb(const qd::net::Node& node, int timeoutSeconds)
{
    const WebEndpoint endpoint = dicomWebEndpoint(node);
    if (const QString bad = checkDicomWebUrl(endpoint.baseUrl); !bad.isEmpty())
        return failed(utf8(bad));
    QUrl url(endpoint.baseUrl + QStringLiteral("/studies"), QUrl::TolerantMode);
    url.setQuery(QStringLiteral("limit=1"));
    const WebReply reply = webGet(endpoint, url, kJsonAccept, timeoutSeconds);
    if (reply.error != 0 || reply.status >= 300)
        return failed(
            utf8(Tr::tr("DICOMweb sem resposta: %1").arg(webErrorText(reply.status, reply.errorText))));
    if (reply.status == 204 || isDicomJsonArray(reply.body))
        return succeeded(utf8(
            Tr::tr("DICOMweb (QIDO-RS) respondeu em %1 ms (HTTP %2)").arg(reply.elapsed).arg(reply.status)));
    return failed(
        utf8(Tr::tr("o endereço respondeu (HTTP %1), mas não como DICOMweb (QIDO-RS): confira a URL")
                 .arg(reply.status)));
}

qd::net::Result wadoRsRetrieveStudy(const qd::net::Node& node, const std::string& studyUid,
                                    const std::filesystem::path& folder, const WebProgress& progress,
                                    std::vector<std::filesystem::path>* files, WebCancel cancel,
                                    const WebBatch& batch, const QSet<QString>* skip)
{
    const WebEndpoint endpoint = dicomWebEndpoint(node);
    if (const QString bad = checkDicomWebUrl(endpoint.baseUrl); !bad.isEmpty())
        return failed(utf8(bad));
    const QString uid = fromUtf8(studyUid);
    // The UID names the download folder: only a plain UID may.
    if (!isDicomUid(uid))
        return failed(node.name + ": " + utf8(WadoDownload::tr("Estudo ou endereço DICOMweb inválido.")));
    const std::filesystem::path target = folder / ("wado-" + studyUid);

    QEventLoop loop; // first: the thread's event dispatcher exists before the client
    QNetworkAccessManager manager;
    WadoDownload download(&manager, endpoint, uid, QString::fromStdString(target.string()),
                          node.wadoParallel);
    download.setTransferSyntax(transferSyntaxUid(fromUtf8(node.transferSyntax)));
    if (skip) {
        download.knownInstances = *skip;
        download.imagesOnly = true;
    }
    bool ok = false;
    int count = 0;
    QString error;
    QSet<QString> handedOver;
    QObject::connect(&download, &WadoDownload::progress, &loop, [&progress](int done, int total) {
        if (progress)
            progress(std::size_t(std::max(done, 0)), std::size_t(std::max(total, 0)));
    });
    QObject::connect(&download, &WadoDownload::seriesFinished, &loop,
                     [&batch, &handedOver](const QStringList& list) {
                         if (!batch)
                             return;
                         std::vector<std::filesystem::path> paths;
                         for (const QString& f : list) {
                             handedOver.insert(f);
                             paths.emplace_back(f.toStdString());
                         }
                         batch(std::move(paths));
                     });
    bool ended = false;
    QObject::connect(&download, &WadoDownload::finished, &loop,
                     [&](bool success, int written, const QString& why) {
                         ok = success;
                         count = written;
                         error = why;
                         ended = true;
                         loop.quit();
                     });
    QTimer watch;
    if (cancel) {
        QObject::connect(&watch, &QTimer::timeout, &loop, [cancel, &download] {
            if (cancel->load())
                download.cancel();
        });
        watch.start(200);
    }
    QTimer::singleShot(0, &download, &WadoDownload::start);
    if (!ended)
        loop.exec();
    if (files)
        for (const QString& f : std::as_const(download.savedFiles))
            if (!handedOver.contains(f))
                files->emplace_back(f.toStdString());
    if (ok)
        return succeeded(
            utf8(Tr::tr("%1 imagem(ns) baixada(s) por WADO-RS de %2").arg(count).arg(fromUtf8(node.name))));
    return failed(node.name + ": " + utf8(error));
}

} // namespace qd::app
