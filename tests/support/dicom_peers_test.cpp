// The network test peers really speak DICOM: echo and store through DCMTK's
// own tools, and Orthanc's DICOMweb answers over HTTP.
#include "tests/support/dicom_peers.h"
#include "tests/support/test_env.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <gtest/gtest.h>

using namespace qd::test;

namespace {

QByteArray httpGet(const QString& url, int* status)
{
    QNetworkAccessManager nam;
    QNetworkRequest req{QUrl(url)};
    req.setRawHeader("Accept", "application/dicom+json");
    QNetworkReply* reply = nam.get(req);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    loop.exec();
    *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return body;
}

const QString kSample = pydicomTestFiles() + QStringLiteral("/CT_small.dcm");

} // namespace

TEST(DicomPeers, OrthancAnswersEchoAndStoresWhatItReceives)
{
    OrthancServer orthanc;
    orthanc.enableDicomWeb();
    ASSERT_TRUE(orthanc.start()) << orthanc.errorText().toStdString();

    const auto echo = runProcess(QStringLiteral("echoscu"),
                                 {QStringLiteral("-aec"), orthanc.aet(), QStringLiteral("127.0.0.1"),
                                  QString::number(orthanc.dicomPort())});
    EXPECT_EQ(echo.exitCode, 0) << echo.err.toStdString();

    // A wrong port must fail: the check above is not vacuous.
    const auto wrong =
        runProcess(QStringLiteral("echoscu"), {QStringLiteral("-to"), QStringLiteral("2"),
                                               QStringLiteral("127.0.0.1"), QString::number(freeTcpPort())});
    EXPECT_NE(wrong.exitCode, 0);

    const auto store = runProcess(QStringLiteral("storescu"),
                                  {QStringLiteral("-aec"), orthanc.aet(), QStringLiteral("127.0.0.1"),
                                   QString::number(orthanc.dicomPort()), kSample});
    ASSERT_EQ(store.exitCode, 0) << store.err.toStdString();

    int status = 0;
    const QByteArray body = httpGet(orthanc.dicomWebBase() + QStringLiteral("/studies"), &status);
    ASSERT_EQ(status, 200) << body.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(body).array().size(), 1);
}

TEST(DicomPeers, StoreScpWritesReceivedFilesAndStopsCleanly)
{
    StoreScp scp;
    ASSERT_TRUE(scp.start()) << scp.errorText().toStdString();
    const auto store = runProcess(QStringLiteral("storescu"),
                                  {QStringLiteral("-aec"), scp.aet(), QStringLiteral("127.0.0.1"),
                                   QString::number(scp.port()), kSample});
    ASSERT_EQ(store.exitCode, 0) << store.err.toStdString();
    ASSERT_EQ(scp.receivedFiles().size(), 1);

    const quint16 port = scp.port();
    scp.stop();
    EXPECT_FALSE(portAnswers(port));
}

TEST(DicomPeers, TwoServersGetDistinctPortsAndStorage)
{
    OrthancServer a, b;
    ASSERT_TRUE(a.start()) << a.errorText().toStdString();
    ASSERT_TRUE(b.start()) << b.errorText().toStdString();
    EXPECT_NE(a.dicomPort(), b.dicomPort());
    EXPECT_NE(a.storageDir(), b.storageDir());
}
