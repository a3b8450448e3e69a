// WADO-URI: object addresses, the connection test and study downloads
// listed over Orthanc's DICOM port, with objects from Orthanc's WADO-URI
// service or from a stand-in that fails on purpose.
#include "app/pacs/web/wado_uri.h"
#include "tests/app/pacs_fixtures.h"
#include "tests/net/net_fixtures.h"
#include "tests/support/dicom_peers.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using qd::test::HttpFake;
using qd::test::HttpRequest;
using qd::test::HttpResponse;

TEST(WadoUri, ObjectAddresses)
{
    const struct
    {
        const char* base;
        const char* syntax;
        const char* expected;
    } cases[] = {
        {"http://h:9090/wado??&", "",
         "http://h:9090/wado?requestType=WADO&studyUID=1.2&seriesUID=1.2.3&objectUID=1.2.3.4&"
         "contentType=application/dicom"},
        {" http://h/wado?chave=1 ", "1.2.840.10008.1.2.4.70",
         "http://h/wado?chave=1&requestType=WADO&studyUID=1.2&seriesUID=1.2.3&objectUID=1.2.3.4&"
         "contentType=application/dicom&transferSyntax=1.2.840.10008.1.2.4.70"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qd::app::wadoUriObjectUrl(QString::fromUtf8(c.base), QStringLiteral("1.2"),
                                            QStringLiteral("1.2.3"), QStringLiteral("1.2.3.4"),
                                            QString::fromUtf8(c.syntax))
                      .toString(),
                  QString::fromUtf8(c.expected));
}

// A study UID that is not a plain UID names no folder and asks nothing.
TEST(WadoUri, AStudyUidThatIsNotPlainIsRefused)
{
    int asked = 0;
    HttpFake wado([&asked](const HttpRequest&) {
        ++asked;
        return HttpResponse{200, {}, {}};
    });
    qd::net::Node node = qd::net::test::nodeAt(QStringLiteral("X"), qd::test::freeTcpPort(), "X");
    node.useWado = true;
    node.wadoUri = true;
    node.wadoUrl = (wado.base() + QStringLiteral("/wado")).toStdString();
    QTemporaryDir out;
    std::vector<fs::path> files;
    const qd::net::Result r =
        qd::app::wadoUriRetrieveStudy(qd::net::LocalAe{}, node, "1.2/../../fora",
                                      fs::path(out.path().toStdString()), {}, &files, nullptr, {});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "X: identificador de estudo inválido");
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(QDir(out.path()).isEmpty());
}

class WadoUriOrthanc : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orthanc_.enableDicomWeb();
        orthanc_.setOption(QStringLiteral("DicomWeb"), QJsonObject{{"Enable", true},
                                                                   {"Root", "/dicom-web/"},
                                                                   {"EnableWado", true},
                                                                   {"WadoRoot", "/wado"}});
        orthanc_.setOption(QStringLiteral("DicomAlwaysAllowFind"), true);
        ASSERT_TRUE(orthanc_.start()) << orthanc_.errorText().toStdString();
        const fs::path dir(source_.path().toStdString());
        files_ = qd::net::test::writeSmallCt(dir, 3, "wado-uri");
        ASSERT_TRUE(qd::net::test::storeInto(orthanc_.aet(), orthanc_.dicomPort(), dir));
        study_ = qd::net::test::studyOf(files_[0]).studyUid;
        node_ = qd::net::test::nodeAt(orthanc_.aet(), orthanc_.dicomPort(), "Orthanc");
        node_.useWado = true;
        node_.wadoUri = true;
        node_.wadoUrl = (orthanc_.httpBase() + QStringLiteral("/wado")).toStdString();
        local_.timeout = 10;
    }

    qd::test::OrthancServer orthanc_;
    QTemporaryDir source_;
    std::vector<fs::path> files_;
    std::string study_;
    qd::net::Node node_;
    qd::net::LocalAe local_;
};

TEST_F(WadoUriOrthanc, TestAndDownloadAStudy)
{
    const qd::net::Result test = qd::app::testWadoUri(local_, node_, 10);
    EXPECT_TRUE(test.ok) << test.message;
    EXPECT_EQ(test.message.rfind("Porta DICOM ok e WADO ok (respondeu em ", 0), 0u) << test.message;

    QTemporaryDir out;
    std::vector<std::vector<fs::path>> batches;
    std::vector<fs::path> rest;
    std::size_t done = 0;
    const qd::net::Result r = qd::app::wadoUriRetrieveStudy(
        local_, node_, study_, fs::path(out.path().toStdString()),
        [&done](std::size_t d, std::size_t) { done = d; }, &rest, nullptr,
        [&batches](std::vector<fs::path> f) { batches.push_back(std::move(f)); });
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.message, "3 imagem(ns) baixada(s) por WADO de Orthanc");
    EXPECT_EQ(done, 3u);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].size(), 3u);
    EXPECT_TRUE(rest.empty());
    for (const auto& f : batches[0]) {
        EXPECT_EQ(f.parent_path().parent_path().filename().string(), "wadouri-" + study_);
        EXPECT_EQ(qd::net::test::studyOf(f).studyUid, study_);
    }

    // Everything already here: complete, and nothing is asked over HTTP.
    QSet<QString> all;
    for (const auto& f : batches[0])
        all.insert(QString::fromStdString(f.stem().string()));
    std::vector<fs::path> none;
    const qd::net::Result complete = qd::app::wadoUriRetrieveStudy(
        local_, node_, study_, fs::path(out.path().toStdString()), {}, &none, nullptr, {}, &all);
    EXPECT_TRUE(complete.ok);
    EXPECT_EQ(complete.message, "Orthanc: completo");
}

// Objects from a stand-in: one answers 500 every time (three requests, the
// others still arrive), then a 403 stops the download at once.
TEST_F(WadoUriOrthanc, FailingObjectsAreRetriedThenReported)
{
    std::map<QString, QByteArray> bytes;
    for (const auto& f : files_) {
        QFile in(QString::fromStdString(f.string()));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        DcmFileFormat ff;
        ff.loadFile(f.c_str());
        OFString sop;
        ff.getDataset()->findAndGetOFString(DCM_SOPInstanceUID, sop);
        bytes[QString::fromLatin1(sop.c_str())] = in.readAll();
    }
    const QString broken = bytes.begin()->first;
    int status = 500;
    HttpFake wado([&](const HttpRequest& r) {
        const QString object =
            QUrlQuery(QUrl(QString::fromLatin1(r.target))).queryItemValue(QStringLiteral("objectUID"));
        if (object == broken || status == 403)
            return HttpResponse{status, {}, "<html>erro</html>"};
        return HttpResponse{200, {{"Content-Type", "application/dicom"}}, bytes[object]};
    });
    node_.wadoUrl = (wado.base() + QStringLiteral("/wado")).toStdString();
    node_.wadoParallel = 2;

    QTemporaryDir out;
    std::vector<fs::path> files;
    const qd::net::Result r = qd::app::wadoUriRetrieveStudy(
        local_, node_, study_, fs::path(out.path().toStdString()), {}, &files, nullptr, {});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Orthanc: 2 de 3 imagem(ns) baixada(s) por WADO; HTTP 500");
    EXPECT_EQ(files.size(), 2u) << "the series is incomplete: its files still come back";
    int asked = 0;
    for (const auto& req : wado.requests())
        asked += req.target.contains(broken.toLatin1()) ? 1 : 0;
    EXPECT_EQ(asked, 3);

    status = 403;
    node_.wadoParallel = 1;
    const int before = wado.count();
    std::vector<fs::path> denied;
    const qd::net::Result d = qd::app::wadoUriRetrieveStudy(
        local_, node_, study_, fs::path(out.path().toStdString()), {}, &denied, nullptr, {});
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(wado.count() - before, 1) << "no retry and no further request after a 403";
    EXPECT_NE(d.message.find("recusou o acesso (HTTP 403)"), std::string::npos) << d.message;
}

} // namespace
