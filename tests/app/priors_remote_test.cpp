// Remote priors: the QIDO answer read as DICOM JSON, a node's C-FIND answer
// held to the exact patient ID, the merge of both sources, the search of
// DICOM nodes against Orthanc, and the rows the series column gets when the
// open study came from the RIS with a request key.
#include "app/launch/launch_opener.h"
#include "app/log/program_log.h"
#include "app/mainwindow/main_window.h"
#include "app/priors/remote_priors.h"
#include "app/series/series_thumb_list.h"
#include "db/study_database.h"
#include "dicom/scan/file_scan.h"
#include "tests/support/dicom_peers.h"
#include "tests/support/http_standin.h"
#include "tests/support/test_env.h"
#include "tools/samplegen/sample_generator.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace qd::app;
namespace sg = qd::tools::samplegen;

TEST(RemotePriors, ClinicAnswerNodeAnswerAndMerge)
{
    const QByteArray qido = R"([
        {"0020000D":{"vr":"UI","Value":["1.1"]},"00080020":{"vr":"DA","Value":["20240102"]},
         "00081030":{"vr":"LO","Value":["TC TORAX"]},"00080061":{"vr":"CS","Value":["CT","SR","PR",""]},
         "00201208":{"vr":"IS","Value":["12"]}},
        {"0020000D":{"vr":"UI","Value":["1.2"]},"00080020":{"vr":"DA","Value":["2024"]},
         "00201208":{"vr":"IS","Value":[12]}},
        {"00080020":{"vr":"DA","Value":["20240101"]}},
        {"0020000D":{"vr":"UI","Value":["1.3"]},"00201208":{"vr":"IS","Value":["doze"]}}])";
    const QList<RemotePrior> clinic = parseClinicPriors(qido, QStringLiteral("chave"));
    ASSERT_EQ(clinic.size(), 3);
    EXPECT_EQ(clinic[0].date, QStringLiteral("02/01/2024"));
    EXPECT_EQ(clinic[0].modalities, QStringLiteral("CT"));
    EXPECT_EQ(clinic[0].imageCount, 12);
    EXPECT_EQ(clinic[1].imageCount, 12);
    EXPECT_EQ(clinic[1].date, QStringLiteral("2024"));
    EXPECT_EQ(clinic[2].imageCount, 0);
    EXPECT_EQ(clinic[0].nodeIndex, -1);
    EXPECT_EQ(clinic[0].requestKey, QStringLiteral("chave"));
    EXPECT_TRUE(parseClinicPriors("{\"nao\":1}", {}).isEmpty());

    std::vector<qd::net::RemoteStudy> answers(2);
    answers[0].studyInstanceUid = "1.1";
    answers[0].patientId = "PAC-1";
    answers[0].modalitiesInStudy = "CT\\SR";
    answers[1].studyInstanceUid = "9.9";
    answers[1].patientId = "PAC-10"; // a wildcard match of another patient
    const QList<RemotePrior> node = priorsFromNode(2, "PAC-1", answers);
    ASSERT_EQ(node.size(), 1);
    EXPECT_EQ(node[0].modalities, QStringLiteral("CT/SR"));
    EXPECT_EQ(node[0].nodeIndex, 2);

    // The clinic's entry wins over a node's, unless the node's is downloading.
    std::map<QString, RemotePrior> priors;
    EXPECT_TRUE(storePrior(priors, node[0]));
    EXPECT_TRUE(storePrior(priors, clinic[0]));
    EXPECT_EQ(priors.at(QStringLiteral("1.1")).nodeIndex, -1);
    EXPECT_FALSE(storePrior(priors, node[0]));
    priors.clear();
    storePrior(priors, node[0]);
    priors.at(QStringLiteral("1.1")).downloading = true;
    EXPECT_FALSE(storePrior(priors, clinic[0]));
    EXPECT_EQ(priors.at(QStringLiteral("1.1")).nodeIndex, 2);

    const QUrl url = clinicPriorsUrl(QStringLiteral("https://pacs/dicom-web"), QStringLiteral("A&B 1"));
    EXPECT_EQ(url.toString(QUrl::FullyEncoded),
              QStringLiteral(
                  "https://pacs/dicom-web/studies?PatientID=A%26B%201&includefield=00081030&includefield="
                  "00080061&includefield=00201208&includefield=00080020&limit=200"));
}

namespace {

bool waitFor(const std::function<bool()>& done, int ms = 30000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

} // namespace

// Orthanc holds this patient's two exams and another patient's exam.
TEST(RemotePriorsOrthanc, NodesAndTheClinicPacsListThePatientsOtherExams)
{
    QTemporaryDir dir;
    qd::test::OrthancServer orthanc;
    orthanc.enableDicomWeb();
    orthanc.setOption(QStringLiteral("DicomAlwaysAllowFind"), true);
    if (!orthanc.start())
        GTEST_SKIP() << orthanc.errorText().toStdString();
    const auto write = [&](const char* name, const char* seed) {
        sg::CtOptions o;
        o.columns = 16;
        o.rows = 16;
        o.slices = 2;
        o.seed = seed;
        const auto folder = std::filesystem::u8path(dir.filePath(QString::fromLatin1(name)).toStdString());
        EXPECT_TRUE(sg::writeCt(o, folder).error.empty());
        return qd::dicom::scanFolder(folder, {}, 0);
    };
    // The generator ties the patient to the seed: the same patient, two studies.
    const auto open = write("atual", "anteriores");
    const auto prior = write("anterior", "anteriores");
    const auto stranger = write("outro", "outro-paciente");
    // The prior: another study UID of the same patient.
    const QString priorFolder = dir.filePath(QStringLiteral("anterior"));
    for (const auto& image : prior.front().images)
        ASSERT_EQ(qd::test::runProcess(QStringLiteral("dcmodify"),
                                       {QStringLiteral("-nb"), QStringLiteral("-m"),
                                        QStringLiteral("(0020,000D)=1.2.826.0.1.3680043.9.7777.2"),
                                        QStringLiteral("-m"), QStringLiteral("(0008,0020)=20190101"),
                                        QString::fromStdString(image.path)})
                      .exitCode,
                  0);
    for (const auto& image : stranger.front().images)
        ASSERT_EQ(
            qd::test::runProcess(QStringLiteral("dcmodify"), {QStringLiteral("-nb"), QStringLiteral("-m"),
                                                              QStringLiteral("(0010,0020)=OUTRO-PACIENTE"),
                                                              QString::fromStdString(image.path)})
                .exitCode,
            0);
    QStringList args{QStringLiteral("-aec"), orthanc.aet(), QStringLiteral("127.0.0.1"),
                     QString::number(orthanc.dicomPort())};
    for (const auto* s : {&open, &prior, &stranger})
        for (const auto& image : s->front().images)
            args << QString::fromStdString(image.path);
    ASSERT_EQ(qd::test::runProcess(QStringLiteral("storescu"), args, 60000).exitCode, 0);
    const std::string patient = open.front().patientId;

    qd::net::Node node;
    node.aeTitle = "ORTHANC";
    node.host = "127.0.0.1";
    node.port = orthanc.dicomPort();
    qd::net::Node silent = node;
    silent.port = qd::test::freeTcpPort();
    const QList<RemotePrior> found = searchNodes({}, {silent, node}, patient);
    QStringList uids;
    for (const auto& p : found) {
        uids << p.studyUid;
        EXPECT_EQ(p.nodeIndex, 1);
    }
    QStringList expected{QString::fromStdString(open.front().studyUid),
                         QStringLiteral("1.2.826.0.1.3680043.9.7777.2")};
    uids.sort();
    expected.sort();
    EXPECT_EQ(uids, expected);

    // A study opened from a RIS link with a request key: the clinic PACS lists
    // the prior in the series column, never the open study itself.
    qd::test::HttpStandIn config;
    config.handler = [&](const qd::test::HttpRequest&) {
        const QJsonObject source{{"sourceName", "c"},
                                 {"configuration", QJsonObject{{"qidoRoot", orthanc.dicomWebBase()}}}};
        return qd::test::HttpResponse::json(
            QJsonDocument(QJsonObject{{"dataSources", QJsonArray{source}}}).toJson(QJsonDocument::Compact));
    };
    qputenv("QD_VIEWER_CONF_URL", (config.base() + QStringLiteral("/c/")).toUtf8());
    qputenv("QD_DATA_DIR", dir.filePath(QStringLiteral("dados")).toUtf8());
    {
        qd::db::StudyDatabase db;
        ASSERT_TRUE(db.open(qd::db::databaseFile(qd::db::dataFolder())));
        ASSERT_GT(db.addSeries(open), 0);
    }
    MainWindow window;
    bool opened = false;
    window.openLaunchUrl(QStringLiteral("orvanepro:?StudyInstanceUID=%1&_viewer_request_key=k1")
                             .arg(QString::fromStdString(open.front().studyUid)),
                         [&](bool ok) { opened = ok; });
    ASSERT_TRUE(opened);
    const auto remoteRows = [&] {
        QStringList rows;
        for (int i = 0; i < window.seriesThumbs()->count(); ++i) {
            const QListWidgetItem* item = window.seriesThumbs()->item(i);
            if (item->data(seriesrole::kIndex).toInt() == seriesrole::kRemotePriorRow)
                rows << item->data(seriesrole::kStudyUid).toString();
        }
        return rows;
    };
    ASSERT_TRUE(waitFor([&] { return !remoteRows().isEmpty(); }));
    EXPECT_EQ(remoteRows(), QStringList{QStringLiteral("1.2.826.0.1.3680043.9.7777.2")});
    const RemotePrior* listed = window.remotePriors()->prior(QStringLiteral("1.2.826.0.1.3680043.9.7777.2"));
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->date, QStringLiteral("01/01/2019"));
    EXPECT_EQ(listed->requestKey, QStringLiteral("k1"));
    qunsetenv("QD_VIEWER_CONF_URL");
    qunsetenv("QD_DATA_DIR");
}

namespace {

class QuietHost : public PriorsHost
{
public:
    QString openStudyUid() const override { return QStringLiteral("1.9"); }
    QString patientId() const override { return QStringLiteral("PACIENTE-SECRETO-42"); }
    QString firstImagePath() const override { return {}; }
    QString requestKeyFor(const QString&) const override { return {}; }
    bool isLocalStudy(const QString&) const override { return false; }
    qd::net::LocalAe localAe() const override { return {}; }
    std::vector<qd::net::Node> nodes() const override { return {}; }
    bool risDownloadRunning() const override { return false; }
    void whenRisDownloadDone(const QString&, std::function<void()>) override {}
    void showRemotePriors(const QList<RemotePrior>& added) override { shown += added.size(); }
    void shareRemotePriors(const QList<RemotePrior>&) override {}
    int shown = 0;
};

} // namespace

// A failed search logs the reply's error without the address that carries
// the patient ID, then tries the backup once.
TEST(RemotePriors, FailedSearchNeverLogsThePatientId)
{
    qd::test::HttpStandIn pacs;
    pacs.handler = [](const qd::test::HttpRequest&) { return qd::test::HttpResponse::json("{}", 500); };
    QuietHost host;
    RemotePriorSearch search(host, nullptr);
    search.search(); // takes up the study: generation 1
    search.queryClinic(search.generation(), host.patientId(), QStringLiteral("k"), {pacs.base(), {}},
                       {pacs.base() + QStringLiteral("/reserva"), {}});
    ASSERT_TRUE(waitFor([&] { return pacs.requests.size() == 2; }));
    QTest::qWait(100);
    int failures = 0;
    for (const QString& line : qd::app::recentActions()) {
        EXPECT_FALSE(line.contains(QStringLiteral("PACIENTE-SECRETO"))) << line.toStdString();
        if (line.contains(QStringLiteral("Anteriores: busca no PACS da clínica falhou")))
            ++failures;
    }
    EXPECT_EQ(failures, 2);
    EXPECT_TRUE(pacs.requests[1].path.startsWith("/reserva/studies"));
    EXPECT_EQ(host.shown, 0);
}
