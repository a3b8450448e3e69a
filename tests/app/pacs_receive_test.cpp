// Receiving into the study database: the primary panel's storage receiver
// (start, refusal of the port, the list of allowed senders), downloads by
// C-GET and C-MOVE from Orthanc seen in the study list of a real window, and
// received files left over from an earlier run.
#include "app/mainwindow/main_window.h"
#include "app/pacs/pacs_panel.h"
#include "app/database/database_panel.h"
#include "db/study_database.h"
#include "net/listener.h"
#include "net/received_journal.h"
#include "tests/app/pacs_fixtures.h"
#include "tests/app/startup_env.h"
#include "tests/net/net_fixtures.h"
#include "tests/support/dicom_peers.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using qd::app::MainWindow;
using qd::app::PacsConfig;
using qd::app::PacsPanel;

void saveConfig(const PacsConfig& config)
{
    ASSERT_TRUE(qd::app::savePacsConfig(config));
}

PacsConfig receiving(quint16 port)
{
    PacsConfig config;
    config.listen = true;
    config.port = port;
    config.timeout = 10;
    return config;
}

int sendWith(const QString& callingAe, quint16 port, const fs::path& dir)
{
    return qd::test::runProcess(QStringLiteral("storescu"),
                                {QStringLiteral("-aet"), callingAe, QStringLiteral("-aec"),
                                 QStringLiteral("ORVANE"), QStringLiteral("+sd"), QStringLiteral("127.0.0.1"),
                                 QString::number(port), QString::fromStdString(dir.string())},
                                60000)
        .exitCode;
}

bool listed(MainWindow& window, const std::string& studyUid)
{
    for (const auto& row : window.databasePanel()->visibleStudies())
        if (row.studyUid == studyUid)
            return true;
    return false;
}

class PacsReceive : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QSettings().clear();
        qputenv("QD_DATA_DIR", data_.filePath(QStringLiteral("qd")).toUtf8());
        sourceDir_ = fs::path(source_.path().toStdString());
    }
    void TearDown() override { qunsetenv("QD_DATA_DIR"); }
    fs::path incoming() const
    {
        return fs::path(data_.filePath(QStringLiteral("qd")).toStdString()) / "Biblioteca" / "Recebidos";
    }

    QTemporaryDir data_;
    QTemporaryDir source_;
    fs::path sourceDir_;
};

TEST_F(PacsReceive, ReceiverBatchesNoticeAndAllowedSenders)
{
    const auto files = qd::net::test::writeSmallCt(sourceDir_, 2, "recepcao");
    const quint16 port = qd::test::freeTcpPort();
    PacsConfig config = receiving(port);
    qd::net::Node move = qd::net::test::nodeAt(QStringLiteral("AMIGO"), 104, "Amigo");
    config.nodes = {move};
    saveConfig(config);

    {
        PacsPanel secondary(incoming(), nullptr, false);
        EXPECT_FALSE(secondary.isReceiverRunning()) << "only the primary panel receives";
        EXPECT_FALSE(secondary.canRetrieve()) << "C-MOVE needs a running receiver";
    }
    auto panel = std::make_unique<PacsPanel>(incoming(), nullptr, true);
    ASSERT_TRUE(panel->isReceiverRunning());
    EXPECT_TRUE(panel->canRetrieve());
    EXPECT_TRUE(panel->receiverOpenToAll());
    EXPECT_FALSE(panel->receiverNotice()->isHidden());
    EXPECT_TRUE(
        panel->receiverNotice()->text().startsWith(QString::fromStdString(qd::net::openListenerNotice())));

    QSignalSpy received(panel.get(), &PacsPanel::filesReceived);
    // An echo stores nothing and announces nothing; each association that
    // stores gives one batch.
    EXPECT_EQ(
        qd::test::runProcess(QStringLiteral("echoscu"), {QStringLiteral("-aec"), QStringLiteral("ORVANE"),
                                                         QStringLiteral("127.0.0.1"), QString::number(port)})
            .exitCode,
        0);
    ASSERT_EQ(sendWith(QStringLiteral("QUALQUER"), port, sourceDir_), 0);
    ASSERT_EQ(sendWith(QStringLiteral("QUALQUER"), port, sourceDir_), 0);
    ASSERT_TRUE(qd::test::waitFor([&] { return received.count() == 2; })) << received.count();
    for (const auto& batch : received) {
        EXPECT_EQ(batch.at(0).value<std::vector<fs::path>>().size(), 2u);
        EXPECT_EQ(batch.at(1).toString(), QStringLiteral("Importando 2 imagem(ns) recebida(s)..."));
        EXPECT_EQ(batch.at(2).toString(), QStringLiteral("receiver"));
        // As the study database does once the import keeps them.
        qd::net::confirmReceivedFiles(incoming(), batch.at(0).value<std::vector<fs::path>>());
    }
    EXPECT_TRUE(qd::net::pendingReceivedFiles(incoming()).empty());

    // Only the listed nodes may send once the configuration says so.
    panel.reset();
    config.receiveOnlyFromNodes = true;
    saveConfig(config);
    panel = std::make_unique<PacsPanel>(incoming(), nullptr, true);
    ASSERT_TRUE(panel->isReceiverRunning());
    EXPECT_FALSE(panel->receiverOpenToAll());
    EXPECT_TRUE(panel->receiverNotice()->isHidden());
    QSignalSpy strictReceived(panel.get(), &PacsPanel::filesReceived);
    EXPECT_NE(sendWith(QStringLiteral("INTRUSO"), port, sourceDir_), 0);
    EXPECT_EQ(sendWith(QStringLiteral("AMIGO"), port, sourceDir_), 0);
    ASSERT_TRUE(qd::test::waitFor([&] { return strictReceived.count() == 1; }));

    // Receiver switched off: a restart stops it and says nothing.
    panel.reset();
    config.listen = false;
    saveConfig(config);
    PacsPanel off(incoming(), nullptr, true);
    QSignalSpy finished(&off, &PacsPanel::finished);
    EXPECT_FALSE(off.isReceiverRunning());
    qd::test::waitMs(20);
    EXPECT_EQ(finished.count(), 0);
}

TEST_F(PacsReceive, APortInUseIsReportedOnce)
{
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::Any, 0));
    saveConfig(receiving(other.serverPort()));
    PacsPanel panel(incoming(), nullptr, true);
    QSignalSpy finished(&panel, &PacsPanel::finished);
    EXPECT_FALSE(panel.isReceiverRunning());
    EXPECT_EQ(finished.count(), 0) << "told after the restart has returned";
    ASSERT_TRUE(qd::test::waitFor([&] { return finished.count() == 1; }));
    EXPECT_EQ(
        finished.at(0).at(0).toString(),
        QStringLiteral("Recebimento do PACS desligado. Confira a porta em Buscar no PACS › Configurar."));
    qd::test::waitMs(20);
    EXPECT_EQ(finished.count(), 1);
}

// Search, pick and download by C-GET in a real window: the study shows in
// the study list once imported.
TEST_F(PacsReceive, DownloadByGetLandsInTheStudyList)
{
    qd::test::OrthancServer orthanc;
    orthanc.setOption(QStringLiteral("DicomAlwaysAllowFind"), true);
    orthanc.setOption(QStringLiteral("DicomAlwaysAllowGet"), true);
    ASSERT_TRUE(orthanc.start()) << orthanc.errorText().toStdString();
    const auto files = qd::net::test::writeSmallCt(sourceDir_, 3, "baixar-get");
    qd::net::test::retag(files, {{DCM_PatientName, "PACIENTE^GET"}});
    ASSERT_TRUE(qd::net::test::storeInto(orthanc.aet(), orthanc.dicomPort(), sourceDir_));
    const std::string uid = qd::net::test::studyOf(files[0]).studyUid;
    PacsConfig config;
    config.listen = false;
    qd::net::Node node = qd::net::test::nodeAt(orthanc.aet(), orthanc.dicomPort(), "Orthanc");
    node.useGet = true;
    config.nodes = {node};
    saveConfig(config);

    MainWindow window;
    PacsPanel* panel = window.pacsPanel();
    ASSERT_NE(panel, nullptr);
    QSignalSpy results(panel, &PacsPanel::searchFinished);
    panel->nameField()->setText(QStringLiteral("paciente"));
    panel->dateSelector()->setCurrentIndex(0);
    panel->search();
    ASSERT_TRUE(qd::test::waitFor([&] { return results.count() == 1; }));
    ASSERT_EQ(panel->resultsTree()->topLevelItemCount(), 1);
    EXPECT_EQ(panel->resultsTree()->topLevelItem(0)->text(0), QStringLiteral("PACIENTE GET"));
    panel->resultsTree()->topLevelItem(0)->setSelected(true);
    panel->downloadButton()->click();
    ASSERT_TRUE(qd::test::waitFor([&] { return listed(window, uid); }, 60000));

    // Downloading the same study again never removes a file already indexed.
    QSignalSpy retrieved(panel, &PacsPanel::retrieveFinished);
    std::vector<fs::path> indexed;
    qd::db::StudyDatabase db;
    ASSERT_TRUE(db.open(qd::db::databaseFile(qd::db::dataFolder())));
    for (const auto& series : db.seriesOf(uid))
        for (const auto& image : series.images)
            indexed.emplace_back(image.path);
    ASSERT_EQ(indexed.size(), 3u);
    ASSERT_TRUE(panel->retrieveStudies(node, {uid}, false));
    ASSERT_TRUE(qd::test::waitFor([&] { return retrieved.count() == 1; }, 60000));
    EXPECT_TRUE(retrieved.at(0).at(0).toBool());
    for (const auto& f : indexed)
        EXPECT_TRUE(fs::exists(f)) << f;
}

// C-MOVE: Orthanc sends to the window's receiver; the files are imported
// and the receiver's journal lets go of them.
TEST_F(PacsReceive, DownloadByMoveArrivesThroughTheReceiver)
{
    const quint16 port = qd::test::freeTcpPort();
    qd::test::OrthancServer orthanc;
    orthanc.addModality({QStringLiteral("ws"), QStringLiteral("ORVANE"), port});
    orthanc.setOption(QStringLiteral("DicomAlwaysAllowFind"), true);
    orthanc.setOption(QStringLiteral("DicomAlwaysAllowMove"), true);
    orthanc.setOption(QStringLiteral("DicomAssociationCloseDelay"), 0);
    ASSERT_TRUE(orthanc.start()) << orthanc.errorText().toStdString();
    const auto files = qd::net::test::writeSmallCt(sourceDir_, 3, "baixar-move");
    ASSERT_TRUE(qd::net::test::storeInto(orthanc.aet(), orthanc.dicomPort(), sourceDir_));
    const std::string uid = qd::net::test::studyOf(files[0]).studyUid;
    PacsConfig config = receiving(port);
    config.nodes = {qd::net::test::nodeAt(orthanc.aet(), orthanc.dicomPort(), "Orthanc")};
    saveConfig(config);

    MainWindow window;
    PacsPanel* panel = window.pacsPanel();
    ASSERT_TRUE(panel->isReceiverRunning());
    QSignalSpy retrieved(panel, &PacsPanel::retrieveFinished);
    ASSERT_TRUE(panel->retrieveStudies(config.nodes[0], {uid}, false));
    ASSERT_TRUE(qd::test::waitFor([&] { return retrieved.count() == 1; }, 60000));
    EXPECT_TRUE(retrieved.at(0).at(2).toBool()) << "via C-MOVE";
    ASSERT_TRUE(qd::test::waitFor([&] { return listed(window, uid); }, 60000));
    EXPECT_TRUE(qd::test::waitFor([&] { return !fs::exists(qd::net::receivedJournalPath(incoming())); }));
}

// Files acknowledged to a sender in an earlier run and never handed to the
// import are imported at the next start.
TEST_F(PacsReceive, LeftoversOfAnEarlierRunAreImported)
{
    const auto files = qd::net::test::writeSmallCt(incoming() / "data", 2, "sobra");
    for (const auto& f : files)
        ASSERT_TRUE(qd::net::appendReceivedFile(incoming(), f));
    PacsConfig config;
    config.listen = false;
    saveConfig(config);
    MainWindow window;
    ASSERT_TRUE(
        qd::test::waitFor([&] { return listed(window, qd::net::test::studyOf(files[0]).studyUid); }, 60000));
    EXPECT_TRUE(qd::net::pendingReceivedFiles(incoming()).empty());
}

} // namespace
