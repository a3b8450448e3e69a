// The DICOMweb client: endpoints and address checks, redirects that never
// carry a request to another server, QIDO-RS answers, and WADO-RS downloads
// from Orthanc's DICOMweb plug-in and from scripted stand-ins.
#include "app/pacs/web/dicom_web.h"
#include "app/pacs/web/wado_download.h"
#include "app/pacs/web/web_endpoint.h"
#include "tests/app/pacs_fixtures.h"
#include "tests/net/net_fixtures.h"
#include "tests/support/dicom_peers.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using qd::test::HttpFake;
using qd::test::HttpRequest;
using qd::test::HttpResponse;

qd::net::Node webNode(const QString& url, const std::string& auth = {})
{
    qd::net::Node n;
    n.name = "Web";
    n.useWado = true;
    n.wadoUrl = url.toStdString();
    n.wadoAuth = auth;
    return n;
}

HttpResponse json(const QByteArray& body, int status = 200)
{
    return HttpResponse{status, {{"Content-Type", "application/dicom+json"}}, body};
}

QByteArray fileBytes(const fs::path& path)
{
    QFile f(QString::fromStdString(path.string()));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(DicomWebEndpoint, CredentialFormsAddressChecksAndPresets)
{
    const struct
    {
        std::string auth;
        QByteArray header;
    } forms[] = {
        {"", {}},
        {"  Bearer abc ", "Bearer abc"},
        {"Basic dTpw", "Basic dTpw"},
        {"medico:a:b", "Basic " + QByteArray("medico:a:b").toBase64()},
        {":sem-usuario", "Basic " + QByteArray(":sem-usuario").toBase64()},
        {"tokenpuro", "Bearer tokenpuro"},
    };
    for (const auto& f : forms) {
        const qd::app::WebEndpoint e =
            qd::app::dicomWebEndpoint(webNode(QStringLiteral(" http://h/dicom-web/// "), f.auth));
        EXPECT_EQ(e.baseUrl, QStringLiteral("http://h/dicom-web"));
        if (f.header.isEmpty()) {
            EXPECT_TRUE(e.headers.empty()) << f.auth;
        } else {
            ASSERT_EQ(e.headers.size(), 1u);
            EXPECT_EQ(e.headers[0].first, QByteArray("Authorization"));
            EXPECT_EQ(e.headers[0].second, f.header) << f.auth;
        }
    }

    const std::pair<const char*, const char*> urls[] = {
        {"", "Preencha a URL DICOMweb (WADO-RS/QIDO-RS) do servidor."},
        {"192.168.0.10:8042/dicom-web", "A URL DICOMweb precisa começar com http:// ou https://."},
        {"ftp://h/x", "A URL DICOMweb precisa começar com http:// ou https://."},
        {"http:///dicom-web", "A URL DICOMweb precisa do endereço do servidor (IP ou nome)."},
        {"http://h:0/dicom-web", "Porta da URL DICOMweb inválida."},
        {"http://medico:senha@h/dicom-web",
         "Tire o usuário e a senha da URL DICOMweb: use o campo Autenticação, que guarda a senha no cofre do "
         "sistema."},
        {"https://pacs.exemplo/dicom-web", ""},
    };
    for (const auto& [url, message] : urls)
        EXPECT_EQ(qd::app::checkDicomWebUrl(QString::fromUtf8(url)), QString::fromUtf8(message)) << url;

    EXPECT_EQ(qd::app::dicomWebPresetUrl(0, QString(), 0, QString()),
              QStringLiteral("http://IP-DO-PACS:8042/dicom-web"));
    EXPECT_EQ(qd::app::dicomWebPresetUrl(1, QStringLiteral("h"), 8080, QString()),
              QStringLiteral("http://h:8080/dcm4chee-arc/aets/DCM4CHEE/rs"));
    EXPECT_EQ(qd::app::dicomWebPresetUrl(5, QStringLiteral("h"), 0, QString()),
              QStringLiteral("http://h:80/dicom-web"));
    EXPECT_EQ(qd::app::dicomWebPresetUrl(3, QStringLiteral(" h "), 0, QString()),
              QStringLiteral("http://h:9090/wado"));

    // A credential over plain http to another computer is named as readable.
    EXPECT_FALSE(qd::app::plainHttpCredentialWarning(QStringLiteral("http://10.0.0.5/dicom-web"),
                                                     QStringLiteral("u:p"))
                     .isEmpty());
    EXPECT_TRUE(
        qd::app::plainHttpCredentialWarning(QStringLiteral("https://10.0.0.5/x"), QStringLiteral("u:p"))
            .isEmpty());
    EXPECT_TRUE(
        qd::app::plainHttpCredentialWarning(QStringLiteral("http://127.0.0.1/x"), QStringLiteral("u:p"))
            .isEmpty());
    EXPECT_TRUE(
        qd::app::plainHttpCredentialWarning(QStringLiteral("http://10.0.0.5/x"), QString()).isEmpty());
}

// A redirect to another host is never followed: the credential and the
// request stay with the server the user configured. A redirect within the
// same server is followed with the credential.
TEST(DicomWebEndpoint, RedirectsStayOnTheConfiguredServer)
{
    HttpFake elsewhere([](const HttpRequest&) { return json("[]"); },
                       QHostAddress(QStringLiteral("127.0.0.2")));
    HttpFake server([&elsewhere](const HttpRequest& r) {
        if (r.target.startsWith("/fora"))
            return HttpResponse{
                302,
                {{"Location", elsewhere.base(QStringLiteral("127.0.0.2")).toLatin1() + "/dicom-web/studies"}},
                {}};
        if (r.target.startsWith("/velho"))
            return HttpResponse{301, {{"Location", "/dicom-web/studies?limit=1"}}, {}};
        return json("[]");
    });

    const qd::net::Result away =
        qd::app::testDicomWeb(webNode(server.base() + QStringLiteral("/fora"), "medico:senha"), 5);
    EXPECT_FALSE(away.ok);
    EXPECT_NE(away.message.find("127.0.0.2"), std::string::npos) << away.message;
    EXPECT_EQ(elsewhere.count(), 0);

    const qd::net::Result moved =
        qd::app::testDicomWeb(webNode(server.base() + QStringLiteral("/velho"), "medico:senha"), 5);
    EXPECT_TRUE(moved.ok) << moved.message;
    const auto requests = server.requests();
    ASSERT_GE(requests.size(), 3u);
    EXPECT_EQ(requests.back().target, QByteArray("/dicom-web/studies?limit=1"));
    EXPECT_EQ(requests.back().headers.at("authorization"), "Basic " + QByteArray("medico:senha").toBase64());

    // WADO-RS downloads obey the same rule.
    QTemporaryDir dir;
    std::vector<fs::path> files;
    const qd::net::Result retrieve =
        qd::app::wadoRsRetrieveStudy(webNode(server.base() + QStringLiteral("/fora")), "1.2.3",
                                     fs::path(dir.path().toStdString()), {}, &files, nullptr, {});
    EXPECT_FALSE(retrieve.ok);
    EXPECT_EQ(elsewhere.count(), 0);
}

TEST(DicomWebQido, AnswersOfEveryKind)
{
    QByteArray next;
    int status = 200;
    HttpFake server([&](const HttpRequest&) { return json(next, status); });
    const qd::net::Node node = webNode(server.base() + QStringLiteral("/dicom-web"));
    std::vector<qd::net::RemoteStudy> studies{qd::net::RemoteStudy{}};
    const auto search = [&](const QByteArray& body, int code) {
        next = body;
        status = code;
        return qd::app::qidoSearchStudies(node, {}, studies, 5);
    };

    EXPECT_EQ(search("", 204).message, "0 estudo(s)");
    EXPECT_EQ(studies.size(), 1u) << "a 204 leaves the list";
    EXPECT_EQ(search("  ", 200).message, "0 estudo(s)");
    EXPECT_EQ(
        search("<html>login</html>", 200).message,
        "Web: a resposta não é DICOMweb (QIDO-RS): confira a URL (ex.: .../dicom-web ou .../rs) e o acesso");
    EXPECT_EQ(search("{}", 403).message,
              "Web: o servidor recusou o acesso (HTTP 403): confira usuário e senha ou o token");
    EXPECT_EQ(
        search("", 404).message,
        "Web: endereço DICOMweb não encontrado (HTTP 404): confira a URL (ex.: .../dicom-web ou .../rs)");

    // Two studies (one without UID is left out), a person name, numbers and
    // two modalities.
    const QByteArray two = R"([
      {"0020000D":{"vr":"UI","Value":["1.2.3"]},"00100010":{"vr":"PN","Value":[{"Alphabetic":"SILVA^ANA"}]},
       "00080061":{"vr":"CS","Value":["CT"," SR",""]},"00201206":{"vr":"IS","Value":[3]},
       "00201208":{"vr":"IS","Value":["12"]}},
      {"00100010":{"vr":"PN","Value":[{"Alphabetic":"SEM UID"}]}},
      {"0020000D":{"vr":"UI","Value":["1.2.4"]}}])";
    const qd::net::Result found = search(two, 200);
    EXPECT_TRUE(found.ok);
    EXPECT_EQ(found.message, "2 estudo(s)");
    ASSERT_EQ(studies.size(), 2u);
    EXPECT_EQ(studies[0].patientName, "SILVA^ANA");
    EXPECT_EQ(studies[0].modalitiesInStudy, "CT\\SR");
    EXPECT_EQ(studies[0].seriesCount, 3);
    EXPECT_EQ(studies[0].imageCount, 12);

    QJsonArray many;
    for (int i = 0; i < 500; ++i)
        many.append(QJsonObject{
            {"0020000D", QJsonObject{{"vr", "UI"}, {"Value", QJsonArray{QStringLiteral("1.9.%1").arg(i)}}}}});
    EXPECT_EQ(search(QJsonDocument(many).toJson(), 200).message,
              "500 estudo(s) (só os primeiros 500: restrinja a busca por data ou nome)");
    many.removeLast();
    EXPECT_EQ(search(QJsonDocument(many).toJson(), 200).message, "499 estudo(s)");

    // The query carries only what is set.
    qd::net::StudyQuery q;
    q.patientName = "SILVA*";
    q.dateFrom = "20240101";
    q.dateTo = "20240101";
    const QString one =
        qd::app::qidoStudiesUrl(QStringLiteral("http://h/rs"), q, 500).toString(QUrl::FullyEncoded);
    EXPECT_TRUE(one.contains(QStringLiteral("StudyDate=20240101&"))) << one.toStdString();
    EXPECT_TRUE(one.contains(QStringLiteral("PatientName=SILVA%2A"))) << one.toStdString();
    EXPECT_TRUE(one.contains(QStringLiteral("fuzzymatching=false")));
    qd::net::StudyQuery open;
    open.dateFrom = "20240101";
    const QString range =
        qd::app::qidoStudiesUrl(QStringLiteral("http://h/rs"), open, 1).toString(QUrl::FullyEncoded);
    EXPECT_TRUE(range.contains(QStringLiteral("StudyDate=20240101-&"))) << range.toStdString();
    EXPECT_FALSE(range.contains(QStringLiteral("PatientName")));
    EXPECT_FALSE(range.contains(QStringLiteral("fuzzymatching")));
    EXPECT_TRUE(range.endsWith(QStringLiteral("limit=1")));

    // No address: nothing is sent.
    const int before = server.count();
    EXPECT_EQ(qd::app::qidoSearchStudies(webNode(QString()), {}, studies, 5).message,
              "Preencha a URL DICOMweb (WADO-RS/QIDO-RS) do servidor.");
    EXPECT_EQ(server.count(), before);
}

// Instance answers of a scripted server: another Accept form after a 406,
// retries of a 503, and metadata entries whose UIDs could steer a path.
TEST(DicomWebWado, AcceptFallbackRetriesAndPlainUids)
{
    QTemporaryDir source;
    const auto ct = qd::net::test::writeSmallCt(fs::path(source.path().toStdString()), 2, "wado-fake");
    const QByteArray first = fileBytes(ct[0]);
    const QByteArray second = fileBytes(ct[1]);
    std::map<QByteArray, int> asked;
    HttpFake server([&](const HttpRequest& r) {
        if (r.target.endsWith("/metadata"))
            return json(R"([
              {"0020000E":{"Value":["1.5"]},"00080018":{"Value":["1.5.1"]},"00200011":{"Value":[2]}},
              {"0020000E":{"Value":["1.5"]},"00080018":{"Value":["1.5.2"]}},
              {"0020000E":{"Value":["../../fora"]},"00080018":{"Value":["1.5.3"]}},
              {"0020000E":{"Value":["1.6"]},"00080018":{"Value":["1.6.1/../../x"]}}])");
        const int n = ++asked[r.target];
        if (r.target.endsWith("/1.5.1")) {
            if (!r.headers.at("accept").startsWith("application/dicom; transfer-syntax=1.2.840.10008.1.2.1"))
                return HttpResponse{406, {}, {}};
            return HttpResponse{200, {{"Content-Type", "application/dicom"}}, first};
        }
        if (n <= 2)
            return HttpResponse{503, {}, {}};
        const QByteArray part = "--b0\r\nContent-Type: application/dicom\r\n\r\n" + second + "\r\n--b0--\r\n";
        return HttpResponse{
            200, {{"Content-Type", "multipart/related; type=\"application/dicom\"; boundary=b0"}}, part};
    });
    qd::net::Node node = webNode(server.base() + QStringLiteral("/dicom-web"));
    node.transferSyntax = "explicit";
    node.wadoParallel = 1;
    QTemporaryDir out;
    std::vector<std::vector<fs::path>> batches;
    std::vector<fs::path> rest;
    const qd::net::Result r = qd::app::wadoRsRetrieveStudy(
        node, "1.4", fs::path(out.path().toStdString()), {}, &rest, nullptr,
        [&batches](std::vector<fs::path> files) { batches.push_back(std::move(files)); });
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.message, "2 imagem(ns) baixada(s) por WADO-RS de Web");
    ASSERT_EQ(batches.size(), 1u);
    ASSERT_EQ(batches[0].size(), 2u);
    EXPECT_TRUE(rest.empty());
    EXPECT_EQ(fileBytes(batches[0][0]), first);
    EXPECT_EQ(fileBytes(batches[0][1]), second) << "the multipart body, not the envelope";
    EXPECT_EQ(asked[QByteArray("/dicom-web/studies/1.4/series/1.5/instances/1.5.2")], 3);
    // Nothing outside the study folder; the entries with unsafe UIDs were dropped.
    QDirIterator it(out.path(), QDir::Files, QDirIterator::Subdirectories);
    int written = 0;
    while (it.hasNext()) {
        EXPECT_TRUE(it.next().startsWith(out.path() + QStringLiteral("/wado-1.4/1.5/")));
        ++written;
    }
    EXPECT_EQ(written, 2);
    for (const auto& [target, n] : asked)
        EXPECT_FALSE(target.contains("fora") || target.contains("1.6")) << target.toStdString();

    // A study UID that is not a plain UID names no folder and sends nothing.
    const int before = server.count();
    EXPECT_FALSE(qd::app::wadoRsRetrieveStudy(node, "../1.4", fs::path(out.path().toStdString()), {}, &rest,
                                              nullptr, {})
                     .ok);
    EXPECT_EQ(server.count(), before);
}

// Orthanc's DICOMweb plug-in as a real peer: QIDO-RS finds the study, the
// connection test answers and WADO-RS brings every instance.
TEST(DicomWebOrthanc, SearchTestAndRetrieve)
{
    qd::test::OrthancServer orthanc;
    orthanc.enableDicomWeb();
    ASSERT_TRUE(orthanc.start()) << orthanc.errorText().toStdString();
    QTemporaryDir source;
    const fs::path dir(source.path().toStdString());
    const auto ct = qd::net::test::writeSmallCt(dir, 4, "wado-orthanc");
    qd::net::test::retag(ct, {{DCM_PatientID, "WEB-1"}});
    ASSERT_TRUE(qd::net::test::storeInto(orthanc.aet(), orthanc.dicomPort(), dir));
    const std::string study = qd::net::test::studyOf(ct[0]).studyUid;

    const qd::net::Node node = webNode(orthanc.dicomWebBase());
    const qd::net::Result test = qd::app::testDicomWeb(node, 10);
    EXPECT_TRUE(test.ok) << test.message;
    EXPECT_NE(test.message.find("DICOMweb (QIDO-RS) respondeu em"), std::string::npos);

    qd::net::StudyQuery query;
    query.patientId = "WEB-1";
    std::vector<qd::net::RemoteStudy> studies;
    const qd::net::Result found = qd::app::qidoSearchStudies(node, query, studies, 10);
    ASSERT_TRUE(found.ok) << found.message;
    ASSERT_EQ(studies.size(), 1u);
    EXPECT_EQ(studies[0].studyInstanceUid, study);
    EXPECT_EQ(studies[0].imageCount, 4);

    std::vector<qd::net::RemoteSeries> series;
    EXPECT_TRUE(qd::app::qidoSearchSeries(node, study, series, 10).ok);
    EXPECT_EQ(series.size(), 1u);

    QTemporaryDir out;
    std::vector<fs::path> files;
    std::size_t lastDone = 0, lastTotal = 0;
    const qd::net::Result r = qd::app::wadoRsRetrieveStudy(node, study, fs::path(out.path().toStdString()),
                                                           [&](std::size_t done, std::size_t total) {
                                                               lastDone = done;
                                                               lastTotal = total;
                                                           },
                                                           &files, nullptr, {});
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(files.size(), 4u);
    EXPECT_EQ(lastDone, 4u);
    EXPECT_EQ(lastTotal, 4u);
    for (const auto& f : files)
        EXPECT_EQ(qd::net::test::studyOf(f).studyUid, study);
}

} // namespace
