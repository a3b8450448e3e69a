// Launch links in a real window over a real study database: the RIS archive
// road (download, extraction, opening, import, the archive gone), the local
// database and ready folders without any download, repeated clicks, broken
// links, batches with their failures, and the DICOMweb road and the RIS check
// against Orthanc's DICOMweb plug-in behind a stand-in viewer configuration.
#include "app/database/database_panel.h"
#include "app/jobs/path_jobs.h"
#include "app/launch/launch_opener.h"
#include "app/launch/ris_folders.h"
#include "app/log/program_log.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/status_label.h"
#include "app/pacs/web/wado_download.h"
#include "db/study_database.h"
#include "dicom/scan/file_scan.h"
#include "platform/private_folder.h"
#include "tests/support/dicom_peers.h"
#include "tests/support/http_standin.h"
#include "tests/support/test_env.h"
#include "tools/samplegen/sample_generator.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace qd::app;
using qd::test::HttpRequest;
using qd::test::HttpResponse;
using qd::test::HttpStandIn;
namespace sg = qd::tools::samplegen;

namespace {

bool waitFor(const std::function<bool()>& done, int ms = 30000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

bool logged(const QString& text)
{
    for (const QString& line : recentActions())
        if (line.contains(text))
            return true;
    return false;
}

class Launch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("QD_DATA_DIR", dir.filePath(QStringLiteral("dados")).toUtf8());
        qputenv("QD_VIEWER_CONF_URL", (config.base() + QStringLiteral("/config/")).toUtf8());
        config.handler = [this](const HttpRequest& r) {
            return configAnswer ? configAnswer(r) : HttpResponse::json("{}", 404);
        };
        ris.handler = [this](const HttpRequest& r) {
            return risAnswer ? risAnswer(r) : HttpResponse::json("{}", 404);
        };
    }
    void TearDown() override
    {
        qunsetenv("QD_DATA_DIR");
        qunsetenv("QD_VIEWER_CONF_URL");
    }

    // A small CT study written by DCMTK, and its files.
    std::vector<qd::dicom::SeriesInfo> study(const char* name, const char* seed, int slices = 6)
    {
        sg::CtOptions o;
        o.columns = 32;
        o.rows = 32;
        o.slices = slices;
        o.seed = seed;
        const auto folder = std::filesystem::u8path(dir.filePath(QString::fromLatin1(name)).toStdString());
        const auto r = sg::writeCt(o, folder);
        EXPECT_TRUE(r.error.empty()) << r.error;
        return qd::dicom::scanFolder(folder, {}, 0);
    }
    QByteArray zipOf(const char* name)
    {
        const auto r = qd::test::runProcess(QStringLiteral("zip"),
                                            {QStringLiteral("-q"), QStringLiteral("-r"),
                                             QStringLiteral("exame.zip"), QString::fromLatin1(name)},
                                            60000, QProcessEnvironment::systemEnvironment(), dir.path());
        QFile zip(dir.filePath(QStringLiteral("exame.zip")));
        const QByteArray bytes =
            r.exitCode == 0 && zip.open(QIODevice::ReadOnly) ? zip.readAll() : QByteArray();
        QFile::remove(zip.fileName());
        return bytes;
    }
    static QString uid(const std::vector<qd::dicom::SeriesInfo>& s)
    {
        return QString::fromStdString(s.front().studyUid);
    }
    bool inDatabase(const QString& studyUid)
    {
        qd::db::StudyDatabase db;
        return db.open(qd::db::databaseFile(qd::db::dataFolder())) && db.hasStudy(studyUid.toStdString());
    }
    // The link's result: -1 while not called, then 0 or 1; calls counts them.
    std::function<void(bool)> recorder(int* result, int* calls)
    {
        return [result, calls](bool ok) {
            *result = ok ? 1 : 0;
            ++*calls;
        };
    }

    QTemporaryDir dir;
    HttpStandIn config;
    HttpStandIn ris;
    std::function<HttpResponse(const HttpRequest&)> configAnswer;
    std::function<HttpResponse(const HttpRequest&)> risAnswer;
};

} // namespace

TEST_F(Launch, ArchiveRoadOpensImportsAndNextTimeNeedsNoDownload)
{
    const auto series = study("ct", "exame-ris");
    const QByteArray zip = zipOf("ct");
    ASSERT_FALSE(zip.isEmpty());
    risAnswer = [&](const HttpRequest&) {
        HttpResponse r;
        r.body = zip;
        r.headers.append(qMakePair(QByteArray("ETag"), QByteArray("\"1\"")));
        return r;
    };
    MainWindow window;
    int result = -1, calls = 0;
    const QString link =
        QStringLiteral("orvanepro://abrir?StudyInstanceUID=") + uid(series) +
        QStringLiteral("&exame_id=77&prioridade=Urgente&ris_origin=https%3A%2F%2Fris.clinica.com.br"
                       "&zip_url=") +
        QString::fromLatin1(QUrl::toPercentEncoding(ris.base() + QStringLiteral("/z.zip")));
    window.openLaunchUrl(link, recorder(&result, &calls));
    ASSERT_TRUE(waitFor([&] { return result != -1; }));
    EXPECT_EQ(result, 1);
    ASSERT_FALSE(window.seriesList().empty());
    EXPECT_EQ(uid(window.seriesList()), uid(series));
    // The RIS context the image push answers to.
    EXPECT_EQ(window.launchOpener()->examIdFor(uid(series)), QStringLiteral("77"));
    EXPECT_EQ(window.launchOpener()->context().lastRisOrigin, QStringLiteral("https://ris.clinica.com.br"));
    EXPECT_EQ(window.activeRisExamId(), QStringLiteral("77"));
    EXPECT_FALSE(QFile::exists(risZipPath(uid(series))));
    EXPECT_TRUE(QFile::exists(risExtractFolder(uid(series)) + QStringLiteral("/.extraido")));
    EXPECT_TRUE(window.launchOpener()->downloads().launchDownloadUid.isEmpty());
    ASSERT_TRUE(waitFor([&] { return inDatabase(uid(series)); }));
    EXPECT_TRUE(logged(QStringLiteral("RIS %1: zip baixado").arg(uid(series))));

    // Next time the study is local: no request at all.
    const int requests = ris.requests.size();
    result = -1;
    window.openLaunchUrl(link, recorder(&result, &calls));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(ris.requests.size(), requests);
    EXPECT_TRUE(logged(QStringLiteral("RIS %1: aberto do banco local, sem download").arg(uid(series))));
    EXPECT_EQ(calls, 2);
}

TEST_F(Launch, ReadyFolderOpensWithoutDownloadAndAMarkerlessOneIsNotUsed)
{
    const auto series = study("ct", "exame-pronto");
    const QString folder = risWadoFolder(uid(series));
    ASSERT_FALSE(folder.isEmpty());
    ASSERT_TRUE(qd::platform::ensurePrivateFolder(folder));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/serie")));
    for (const auto& image : series.front().images)
        QFile::copy(QString::fromStdString(image.path),
                    folder + QStringLiteral("/serie/") +
                        QFileInfo(QString::fromStdString(image.path)).fileName());
    risAnswer = [](const HttpRequest&) {
        HttpResponse never;
        never.stall = true;
        return never;
    };
    const QString link =
        QStringLiteral("orvanepro:?StudyInstanceUID=%1&zip_url=%2/z.zip").arg(uid(series), ris.base());

    MainWindow window;
    int result = -1, calls = 0;
    window.openLaunchUrl(link, recorder(&result, &calls));
    // Without ".completo" the folder is not trusted: the download starts.
    ASSERT_TRUE(waitFor([&] { return ris.requests.size() == 1; }));
    EXPECT_EQ(window.launchOpener()->downloads().launchDownloadUid, uid(series));

    // A second click while it downloads changes nothing.
    int second = -1, secondCalls = 0;
    window.openLaunchUrl(link, recorder(&second, &secondCalls));
    EXPECT_TRUE(
        logged(QStringLiteral("RIS %1: já está sendo baixado; clique repetido ignorado").arg(uid(series))));
    EXPECT_EQ(ris.requests.size(), 1);

    ASSERT_TRUE(writeMarker(folder, kCompleteMarker));
    MainWindow other;
    int third = -1, thirdCalls = 0;
    other.openLaunchUrl(link, recorder(&third, &thirdCalls));
    ASSERT_TRUE(waitFor([&] { return third != -1; }));
    EXPECT_EQ(third, 1);
    EXPECT_EQ(ris.requests.size(), 1);
    ASSERT_TRUE(waitFor([&] { return inDatabase(uid(series)); }));
    EXPECT_EQ(secondCalls, 0);
}

TEST_F(Launch, BrokenLinksFailAndBatchesRecordNothingElse)
{
    MainWindow window;
    const struct
    {
        const char* link;
        const char* logLine;
    } cases[] = {
        {"orvanepro:?exame_id=5&zip_url=https%3A%2F%2Fris.x%2Fa.zip", "RIS: link sem StudyInstanceUID"},
        {"orvanepro:?StudyInstanceUID=1.2.9", "link sem zip_url nem _viewer_request_key"},
        {"orvanepro:?StudyInstanceUID=1.2.8&zip_url=http%3A%2F%2F10.9.9.9%2Fa.zip",
         "link sem zip_url nem _viewer_request_key"},
    };
    for (const auto& c : cases) {
        int result = -1, calls = 0;
        window.openLaunchUrl(QString::fromLatin1(c.link), recorder(&result, &calls));
        EXPECT_EQ(result, 0) << c.link;
        EXPECT_EQ(calls, 1) << c.link;
        EXPECT_TRUE(logged(QString::fromLatin1(c.logLine))) << c.link;
    }
    EXPECT_TRUE(window.statusLabel()->text().contains(QStringLiteral("O link do RIS veio incompleto")));
    EXPECT_EQ(window.launchOpener()->context().lastExamId, QStringLiteral("5"));

    // A batch answers at once and keeps nothing of the link's other fields.
    const QByteArray batch =
        QJsonDocument(QJsonArray{QJsonObject{{"u", "7.7"}, {"z", ris.base() + "/a.zip"}}})
            .toJson(QJsonDocument::Compact)
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    int result = -1, calls = 0;
    window.openLaunchUrl(QStringLiteral("orvanepro:?StudyInstanceUID=8.8&exame_id=99&lote=") +
                             QString::fromLatin1(batch),
                         recorder(&result, &calls));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(window.launchOpener()->context().lastExamId, QStringLiteral("5"));
    EXPECT_TRUE(window.launchOpener()->examIdFor(QStringLiteral("8.8")).isEmpty());
}

TEST_F(Launch, BatchDownloadsOneAtATimeAndSumsUp)
{
    const auto a = study("a", "lote-a");
    const auto b = study("b", "lote-b");
    const QByteArray zipA = zipOf("a");
    const QByteArray zipB = zipOf("b");
    risAnswer = [&](const HttpRequest& r) {
        if (r.path == "/a.zip")
            return HttpResponse{200, "OK", {}, zipA};
        if (r.path == "/b.zip")
            return HttpResponse{200, "OK", {}, zipB};
        if (r.path == "/pagina.zip")
            return HttpResponse{200, "OK", {}, "<html>login</html>"};
        if (r.path == "/parado.zip") {
            HttpResponse never;
            never.stall = true;
            return never;
        }
        return HttpResponse::json("{}", 404);
    };
    const auto entry = [&](const QString& u, const char* path, const char* exam) {
        return QJsonObject{{"u", u}, {"z", ris.base() + QLatin1String(path)}, {"e", exam}, {"k", "chave"}};
    };
    const QJsonArray entries{entry(uid(a), "/a.zip", "1"), entry(QStringLiteral("3.3"), "/pagina.zip", "2"),
                             entry(QStringLiteral("4.4"), "/parado.zip", "3"), entry(uid(b), "/b.zip", "4"),
                             entry(QStringLiteral("5.5"), "/falta.zip", "5")};
    const QString link =
        QStringLiteral("orvanepro:?lote=") +
        QString::fromLatin1(QJsonDocument(entries)
                                .toJson(QJsonDocument::Compact)
                                .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    MainWindow window;
    window.launchOpener()->batchStallMs = 500; // a server that never answers does not hold the batch
    window.openLaunchUrl(link, {});
    EXPECT_EQ(window.launchOpener()->batchTotal(), 5);
    // The same batch again while it runs adds nothing.
    window.openLaunchUrl(link, {});
    EXPECT_EQ(window.launchOpener()->batchTotal(), 5);
    EXPECT_TRUE(logged(QStringLiteral("RIS: lote com 5 exame(s), 0 novo(s) na fila")));
    ASSERT_TRUE(waitFor([&] {
        return window.launchOpener()->batchCurrent().isEmpty() &&
               window.launchOpener()->batchDone() + window.launchOpener()->batchFailed() == 5;
    }));
    EXPECT_EQ(window.launchOpener()->batchDone(), 2);
    EXPECT_EQ(window.launchOpener()->batchFailed(), 3);
    // The end of the batch is said once; the imports still running may put
    // their own line on the status bar right after, so the log is read.
    EXPECT_TRUE(logged(QStringLiteral("RIS: lote terminado, 2 na lista, 3 com falha")));
    EXPECT_EQ(window.launchOpener()->examIdFor(uid(b)), QStringLiteral("4"));
    EXPECT_EQ(window.launchOpener()->requestKeyFor(uid(b)), QStringLiteral("chave"));
    // One download at a time, in order.
    QStringList order;
    for (const auto& r : ris.requests)
        order << QString::fromLatin1(r.path);
    EXPECT_EQ(order, (QStringList{"/a.zip", "/pagina.zip", "/parado.zip", "/b.zip", "/falta.zip"}));
    ASSERT_TRUE(waitFor([&] { return inDatabase(uid(a)) && inDatabase(uid(b)); }));
    EXPECT_TRUE(window.seriesList().empty()); // a batch opens nothing
}

// ---- the clinic PACS over DICOMweb (Orthanc's plug-in)

class LaunchOrthanc : public Launch
{
protected:
    void SetUp() override
    {
        Launch::SetUp();
        orthanc.enableDicomWeb();
        if (!orthanc.start())
            GTEST_SKIP() << orthanc.errorText().toStdString();
        configAnswer = [this](const HttpRequest& r) {
            if (!r.path.endsWith("/chave-boa"))
                return HttpResponse::json("{}", 404);
            const QJsonObject source{
                {"sourceName", "clinica"},
                {"configuration",
                 QJsonObject{{"wadoRoot", orthanc.dicomWebBase() + QStringLiteral("/")},
                             {"requestOptions", QJsonObject{{"headers", QJsonObject{{"X-Clinica", "7"}}}}}}}};
            return HttpResponse::json(QJsonDocument(QJsonObject{{"defaultDataSourceName", "clinica"},
                                                                {"dataSources", QJsonArray{source}}})
                                          .toJson(QJsonDocument::Compact));
        };
    }
    bool store(const std::vector<qd::dicom::SeriesInfo>& series, int count = -1)
    {
        QStringList args{QStringLiteral("-aec"), orthanc.aet(), QStringLiteral("127.0.0.1"),
                         QString::number(orthanc.dicomPort())};
        int n = 0;
        for (const auto& image : series.front().images)
            if (count < 0 || n++ < count)
                args << QString::fromStdString(image.path);
        return qd::test::runProcess(QStringLiteral("storescu"), args, 60000).exitCode == 0;
    }
    qd::test::OrthancServer orthanc;
};

TEST_F(LaunchOrthanc, RequestKeyDownloadsFromTheClinicPacsAndImports)
{
    const auto series = study("ct", "exame-wado", 5);
    ASSERT_TRUE(store(series));
    MainWindow window;
    int result = -1, calls = 0;
    window.openLaunchUrl(
        QStringLiteral("orvanepro:?StudyInstanceUID=%1&_viewer_request_key=chave-boa").arg(uid(series)),
        recorder(&result, &calls));
    ASSERT_TRUE(waitFor([&] { return result != -1; }, 60000)) << orthanc.log().toStdString();
    EXPECT_EQ(result, 1);
    const QString folder = risWadoFolder(uid(series));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/.completo")));
    int files = 0;
    for (QDirIterator it(folder, {QStringLiteral("*.dcm")}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext(); it.next())
        ++files;
    EXPECT_EQ(files, 5);
    EXPECT_EQ(window.launchOpener()->requestKeyFor(uid(series)), QStringLiteral("chave-boa"));
    ASSERT_TRUE(waitFor([&] { return inDatabase(uid(series)); }));

    // A key the configuration does not know: the RIS did not answer.
    result = -1;
    window.openLaunchUrl(QStringLiteral("orvanepro:?StudyInstanceUID=1.2.77&_viewer_request_key=outra"),
                         recorder(&result, &calls));
    ASSERT_TRUE(waitFor([&] { return result != -1; }));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(window.statusLabel()->text(),
              QStringLiteral("O RIS não respondeu. Abra o exame de novo pelo RIS em instantes."));
    EXPECT_TRUE(logged(QStringLiteral("configuração do PACS: HTTP 404")));
}

TEST_F(LaunchOrthanc, CheckOnTheRisFetchesOnlyWhatIsMissing)
{
    const auto series = study("ct", "exame-conferir", 6);
    ASSERT_TRUE(store(series));
    // The local copy holds 4 of the 6 images.
    std::vector<qd::dicom::SeriesInfo> local = series;
    local.front().images.resize(4);
    {
        qd::db::StudyDatabase db;
        ASSERT_TRUE(db.open(qd::db::databaseFile(qd::db::dataFolder())));
        ASSERT_GT(db.addSeries(local), 0);
    }
    MainWindow window;
    std::optional<qd::app::examrefresh::Outcome> outcome;
    window.launchOpener()->checkStudyOnRis(
        uid(series), QStringLiteral("chave-boa"),
        [&](const qd::app::examrefresh::Outcome& o) { outcome = o; }, true);
    ASSERT_TRUE(waitFor([&] { return outcome.has_value(); }, 60000));
    EXPECT_EQ(outcome->state, qd::app::examrefresh::Outcome::Done);
    EXPECT_EQ(outcome->newImages, 2);
    EXPECT_TRUE(logged(QStringLiteral("RIS %1: conferência: 2 imagem(ns) nova(s)").arg(uid(series))));
    ASSERT_TRUE(waitFor([&] {
        qd::db::StudyDatabase db;
        db.open(qd::db::databaseFile(qd::db::dataFolder()));
        int n = 0;
        for (const auto& s : db.seriesOf(uid(series).toStdString()))
            n += int(s.images.size());
        return n == 6;
    }));

    // Held elsewhere: Busy; nothing local: NoServer without a request.
    qd::app::examrefresh::StudyLock lock;
    ASSERT_TRUE(lock.acquire(uid(series)));
    outcome.reset();
    window.launchOpener()->checkStudyOnRis(
        uid(series), QStringLiteral("chave-boa"),
        [&](const qd::app::examrefresh::Outcome& o) { outcome = o; }, true);
    ASSERT_TRUE(waitFor([&] { return outcome.has_value(); })); // after the import, when one still runs
    EXPECT_EQ(outcome->state, qd::app::examrefresh::Outcome::Busy);
    lock.release();
    const int configRequests = config.requests.size();
    outcome.reset();
    window.launchOpener()->checkStudyOnRis(
        QStringLiteral("9.9.9"), QStringLiteral("chave-boa"),
        [&](const qd::app::examrefresh::Outcome& o) { outcome = o; }, true);
    ASSERT_TRUE(waitFor([&] { return outcome.has_value(); }));
    EXPECT_EQ(outcome->state, qd::app::examrefresh::Outcome::NoServer);
    EXPECT_EQ(config.requests.size(), configRequests);
}

// UIDs from the server name files only after their check: a hostile
// metadata answer never writes outside the download folder.
TEST(WadoDownloadChecks, HostileUidsNeverNameAFile)
{
    QTemporaryDir dir;
    HttpStandIn pacs;
    const auto dataset = [](const char* series, const char* sop) {
        return QJsonObject{{"0020000E", QJsonObject{{"vr", "UI"}, {"Value", QJsonArray{series}}}},
                           {"00080018", QJsonObject{{"vr", "UI"}, {"Value", QJsonArray{sop}}}}};
    };
    pacs.handler = [&](const HttpRequest& r) {
        if (r.path.endsWith("/metadata"))
            return HttpResponse::json(
                QJsonDocument(QJsonArray{dataset("../x", "1.1"), dataset("..", "1.4"),
                                         dataset("1.2", "../../y"), dataset("1.2", ".."),
                                         dataset(".5", "1.6"), dataset("1.2", "1.3")})
                    .toJson(QJsonDocument::Compact));
        return HttpResponse::json("{}", 404);
    };
    QNetworkAccessManager network;
    const QString folder = dir.filePath(QStringLiteral("estudo/interno"));
    WadoDownload wado(&network, {pacs.base(), {}}, QStringLiteral("1.2.3"), folder, 4);
    bool finished = false;
    QObject::connect(&wado, &WadoDownload::finished, [&](bool, int, const QString&) { finished = true; });
    wado.start();
    QTRY_VERIFY(finished);
    // Only the one plain UID was asked for; nothing landed beside the folder.
    QStringList asked;
    for (const auto& r : pacs.requests)
        if (r.path.contains("/instances/"))
            asked << QString::fromLatin1(r.path);
    EXPECT_EQ(asked.size(), 1) << asked.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(asked.value(0).endsWith(QStringLiteral("/series/1.2/instances/1.3")));
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("estudo")))
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                    .size() <= 1);
    for (const char* uid : {"..", ".", ".5", "1..2", "../1"})
        EXPECT_FALSE(isDicomUid(QString::fromLatin1(uid))) << uid;
    EXPECT_TRUE(isDicomUid(QStringLiteral("1.2.840.10008")));
}

// An unchanged archive is extracted once; a changed one gets a folder of its own.
TEST_F(Launch, ArchiveIsExtractedOnceWhileUnchanged)
{
    study("ct", "arquivo-uma-vez");
    const QByteArray zip = zipOf("ct");
    const QString archive =
        dir.filePath(QStringLiteral("exame-com-um-nome-bem-comprido-de-cinquenta-letras.zip"));
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(zip);
    file.close();
    const QString folder = archiveWorkFolder(archive);
    EXPECT_TRUE(
        QFileInfo(folder).fileName().startsWith(QStringLiteral("exame-com-um-nome-bem-comprido-de-cinque-")));
    EXPECT_EQ(QFileInfo(folder).fileName().size(), 40 + 1 + 12);

    MainWindow window;
    int result = -1, calls = 0;
    window.openZip(archive, recorder(&result, &calls), false, QString());
    ASSERT_TRUE(waitFor([&] { return result != -1; }));
    EXPECT_EQ(result, 1);
    ASSERT_TRUE(QFile::exists(folder + QStringLiteral("/.extraido")));
    // A file of ours left in the folder shows that the second opening reuses it.
    QFile mark(folder + QStringLiteral("/ainda-aqui"));
    ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
    mark.close();
    result = -1;
    window.openZip(archive, recorder(&result, &calls), false, QString());
    ASSERT_TRUE(waitFor([&] { return result != -1; }));
    EXPECT_TRUE(QFile::exists(mark.fileName()));

    // Touched: another key, another folder.
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    file.close();
    EXPECT_NE(archiveWorkFolder(archive), folder);
}

// A marked folder that is not ours alone (another account could have planted
// it) is never opened as the exam.
TEST_F(Launch, MarkedFolderOpenToOthersIsNotTrusted)
{
    const QString uid = QStringLiteral("1.2.3.4.5");
    const QString folder = risWadoFolder(uid);
    ASSERT_FALSE(folder.isEmpty());
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                      QFileDevice::ReadOther | QFileDevice::ExeOther);
    ASSERT_TRUE(writeMarker(folder, kCompleteMarker));
    EXPECT_TRUE(risReadyFolder(uid).isEmpty());
    ASSERT_TRUE(qd::platform::ensurePrivateFolder(folder));
    EXPECT_EQ(risReadyFolder(uid), folder);
    EXPECT_TRUE(risReadyFolder(QStringLiteral("../1")).isEmpty());
}
