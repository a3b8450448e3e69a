// Retrieve from Orthanc by C-GET and C-MOVE: a complete study with its
// presentation state, key object and dose report, files that never meet
// those of another retrieve, cancel, our own write failures and a peer that
// drops the association.
#include "net/listener.h"
#include "net/query.h"
#include "net/retrieve.h"
#include "tests/net/net_fixtures.h"
#include "tests/support/dicom_peers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <condition_variable>
#include <csignal>
#include <fstream>
#include <set>
#include <sys/resource.h>

using namespace qd::net;
using namespace qd::net::test;

namespace {

void configureForRetrieve(qd::test::OrthancServer& orthanc, quint16 listenerPort)
{
    orthanc.addModality({QStringLiteral("ws"), QStringLiteral("ORVANE"), listenerPort});
    orthanc.setOption("DicomAlwaysAllowFind", true);
    orthanc.setOption("DicomAlwaysAllowGet", true);
    orthanc.setOption("DicomAlwaysAllowMove", true);
    orthanc.setOption("DicomAssociationCloseDelay", 0);
    orthanc.setOption("MaximumPduLength", 131072);
}

std::set<std::string> sopClassesOf(const std::vector<fs::path>& files)
{
    std::set<std::string> classes;
    for (const fs::path& f : files) {
        DcmFileFormat ff;
        OFString uid;
        if (ff.loadFile(f.c_str()).good() && ff.getDataset()->findAndGetOFString(DCM_SOPClassUID, uid).good())
            classes.insert(uid.c_str());
    }
    return classes;
}

// A study of four CT images with the objects a reading adds to it.
std::string writeStudyWithCompanions(const fs::path& dir)
{
    const auto ct = writeSmallCt(dir / "ct", 4, "qd-get-a", 64);
    const StudyIds ids = studyOf(ct[0]);
    writeNonImage(dir / "pr.dcm", UID_GrayscaleSoftcopyPresentationStateStorage, ids,
                  "1.2.826.0.1.3680043.2.1125.77.1", "PR");
    writeNonImage(dir / "ko.dcm", UID_KeyObjectSelectionDocumentStorage, ids,
                  "1.2.826.0.1.3680043.2.1125.77.2", "KO");
    writeNonImage(dir / "dose.dcm", UID_XRayRadiationDoseSRStorage, ids, "1.2.826.0.1.3680043.2.1125.77.3",
                  "SR");
    return ids.studyUid;
}

class OrthancRetrieve : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir;
        listenerPort_ = qd::test::freeTcpPort();
        orthanc_ = new qd::test::OrthancServer;
        configureForRetrieve(*orthanc_, listenerPort_);
        ASSERT_TRUE(orthanc_->start()) << orthanc_->errorText().toStdString();
        const fs::path root = fs::path(dir_->path().toStdString()) / "fontes";
        study_ = writeStudyWithCompanions(root / "a");
        const auto big = writeSmallCt(root / "big", 40, "qd-get-big", 512);
        bigStudy_ = studyOf(big[0]).studyUid;
        ASSERT_TRUE(storeInto(orthanc_->aet(), orthanc_->dicomPort(), root));
    }
    static void TearDownTestSuite()
    {
        delete orthanc_;
        delete dir_;
    }
    Node getNode() const
    {
        Node node = nodeAt(orthanc_->aet(), orthanc_->dicomPort(), "orthanc");
        node.useGet = true;
        return node;
    }
    fs::path target() const { return fs::path(scratch_.path().toStdString()) / "Recebidos"; }

    QTemporaryDir scratch_;
    static inline QTemporaryDir* dir_ = nullptr;
    static inline qd::test::OrthancServer* orthanc_ = nullptr;
    static inline quint16 listenerPort_ = 0;
    static inline std::string study_;
    static inline std::string bigStudy_;
};

} // namespace

TEST(GetContexts, FitTheBudgetAndCoverWhatAStudyHolds)
{
    for (const std::string key : {"", "explicit", "implicit", "jpegLossless", "jpegLsLossless",
                                  "jpeg2000Lossless", "jpeg2000", "unknown"}) {
        const auto contexts = getStorageContexts(key);
        EXPECT_LE(contexts.size(), 127u) << key;
        std::set<std::string> classes;
        for (const auto& [sopClass, syntaxes] : contexts)
            classes.insert(sopClass);
        for (const char* needed : {UID_CTImageStorage, UID_GrayscaleSoftcopyPresentationStateStorage,
                                   UID_KeyObjectSelectionDocumentStorage, UID_XRayRadiationDoseSRStorage,
                                   UID_EncapsulatedPDFStorage, UID_XRayRadiofluoroscopicImageStorage,
                                   UID_DigitalXRayImageStorageForProcessing})
            EXPECT_TRUE(classes.count(needed)) << key << " lacks " << needed;
    }
    const auto ctContexts = [](const std::string& key) {
        std::vector<std::vector<std::string>> out;
        for (const auto& [sopClass, syntaxes] : getStorageContexts(key)) {
            if (sopClass == UID_CTImageStorage)
                out.push_back(syntaxes);
        }
        return out;
    };
    const std::vector<std::string> base{"1.2.840.10008.1.2.1", "1.2.840.10008.1.2", "1.2.840.10008.1.2.2"};
    EXPECT_EQ(ctContexts("jpeg2000Lossless"),
              (std::vector<std::vector<std::string>>{{"1.2.840.10008.1.2.4.90"}, base}));
    EXPECT_EQ(ctContexts("implicit"),
              (std::vector<std::vector<std::string>>{{"1.2.840.10008.1.2", "1.2.840.10008.1.2.1"}}));
    // The default keeps a context per common compressed syntax.
    const auto byDefault = ctContexts("");
    ASSERT_GE(byDefault.size(), 6u);
    EXPECT_EQ(byDefault.front(), (std::vector<std::string>{"1.2.840.10008.1.2.4.70"}));
    EXPECT_EQ(byDefault.back(), base);
}

TEST_F(OrthancRetrieve, GetBringsTheWholeStudyWithItsReports)
{
    std::vector<fs::path> files;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> progress;
    const Result r = retrieveStudy(
        LocalAe{}, getNode(), study_, target(),
        [&](std::uint64_t done, std::uint64_t total) { progress.emplace_back(done, total); }, &files,
        nullptr);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.message, "7 imagem(ns) recebida(s)");
    ASSERT_EQ(files.size(), 7u);
    const auto classes = sopClassesOf(files);
    EXPECT_TRUE(classes.count(UID_GrayscaleSoftcopyPresentationStateStorage));
    EXPECT_TRUE(classes.count(UID_KeyObjectSelectionDocumentStorage));
    EXPECT_TRUE(classes.count(UID_XRayRadiationDoseSRStorage));
    for (const fs::path& f : files)
        EXPECT_EQ(f.parent_path().parent_path(), target()) << f;
    EXPECT_FALSE(progress.empty());
}

TEST_F(OrthancRetrieve, ConcurrentRetrievesNeverShareAFile)
{
    std::vector<fs::path> first;
    std::vector<fs::path> second;
    Result r1;
    Result r2;
    std::thread a([&] { r1 = retrieve(LocalAe{}, getNode(), study_, {}, target(), {}, &first, nullptr); });
    std::thread b([&] { r2 = retrieve(LocalAe{}, getNode(), study_, {}, target(), {}, &second, nullptr); });
    a.join();
    b.join();
    ASSERT_TRUE(r1.ok) << r1.message;
    ASSERT_TRUE(r2.ok) << r2.message;
    ASSERT_EQ(first.size(), 7u);
    ASSERT_EQ(second.size(), 7u);
    std::set<fs::path> all(first.begin(), first.end());
    all.insert(second.begin(), second.end());
    EXPECT_EQ(all.size(), 14u);
    EXPECT_EQ(sopClassesOf(first).size(), 4u);
    EXPECT_EQ(sopClassesOf(second).size(), 4u);
}

TEST_F(OrthancRetrieve, SeriesRetrieve)
{
    std::vector<fs::path> files{"stale"};
    Result r = retrieveSeries(LocalAe{}, getNode(), study_, "", target(), {}, &files, nullptr);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Série sem identificador.");
    EXPECT_TRUE(files.empty());

    std::vector<RemoteSeries> series;
    ASSERT_TRUE(findSeries(LocalAe{}, getNode(), study_, series).ok);
    const auto ct =
        std::find_if(series.begin(), series.end(), [](const RemoteSeries& s) { return s.modality == "CT"; });
    ASSERT_NE(ct, series.end());
    r = retrieveSeries(LocalAe{}, getNode(), study_, ct->seriesInstanceUid, target(), {}, &files, nullptr);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.message, "4 imagem(ns) recebida(s)");
    EXPECT_EQ(files.size(), 4u);
}

TEST_F(OrthancRetrieve, MoveSendsToTheListenerUnderTheLocalTitle)
{
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<fs::path> received;
    ListenerHandle handle;
    createListener(handle);
    LocalAe local;
    local.port = listenerPort_;
    std::string error;
    ASSERT_TRUE(startListener(
        handle, local, target(),
        [&](std::vector<fs::path> batch) {
            std::lock_guard guard(lock);
            received.insert(received.end(), batch.begin(), batch.end());
            arrived.notify_all();
        },
        &error))
        << error;

    // Calls with a title of its own, but the destination is the listener's.
    Node node = nodeAt(orthanc_->aet(), orthanc_->dicomPort(), "orthanc");
    node.localAeTitle = "OUTRA";
    std::vector<fs::path> files{"stale"};
    const Result r = retrieveStudy(local, node, study_, target(), {}, &files, nullptr);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.message, "7 imagem(ns) recebida(s)");
    EXPECT_TRUE(files.empty());
    {
        std::unique_lock guard(lock);
        ASSERT_TRUE(arrived.wait_for(guard, std::chrono::seconds(20), [&] { return received.size() >= 7; }));
    }
    EXPECT_EQ(sopClassesOf(received).size(), 4u);
    destroyListener(handle);

    // Orthanc answers a destination it does not know with a plain failure.
    LocalAe stranger = local;
    stranger.aeTitle = "DESCONHECIDO";
    const Result unknown = retrieve(stranger, node, study_, {}, target(), {}, nullptr, nullptr);
    EXPECT_FALSE(unknown.ok);
    EXPECT_EQ(unknown.message,
              "O servidor não fez o download: o servidor não conseguiu processar o pedido (status 0xC000)");
}

TEST(Retrieve, AnUnknownMoveDestinationNamesOurTitle)
{
    // dcmqrscp answers 0xA801 for a destination missing from its host table.
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    fs::create_directories(root / "db");
    const quint16 port = qd::test::freeTcpPort();
    {
        std::ofstream cfg(root / "dcmqrscp.cfg");
        cfg << "NetworkTCPPort = " << port << "\nMaxPDUSize = 16384\nMaxAssociations = 4\n"
            << "HostTable BEGIN\noutro = (OUTRO, 127.0.0.1, 11112)\nHostTable END\n"
            << "VendorTable BEGIN\nVendorTable END\n"
            << "AETable BEGIN\nQRSCP " << (root / "db").string() << " RW (10, 64mb) ANY\nAETable END\n";
    }
    qd::test::ToolServer qr(QStringLiteral("dcmqrscp"),
                            {QStringLiteral("-c"), QString::fromStdString((root / "dcmqrscp.cfg").string())});
    qr.setFixedPort(port);
    ASSERT_TRUE(qr.start()) << qr.errorText().toStdString();
    const auto files = writeSmallCt(root / "fontes", 1, "qd-move-unknown");
    ASSERT_TRUE(storeInto(QStringLiteral("QRSCP"), port, root / "fontes"));
    LocalAe local;
    local.aeTitle = "ORVANE";
    const Result r = retrieve(local, nodeAt("QRSCP", port), studyOf(files[0]).studyUid, {},
                              root / "Recebidos", {}, nullptr, nullptr);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "O servidor não conhece o nosso AE title (ORVANE) como destino de C-MOVE. "
                         "Cadastre-o no PACS ou use C-GET.");
}

TEST_F(OrthancRetrieve, CancelStopsTheDownloadAndLeavesNothingBehind)
{
    std::atomic<bool> cancel{false};
    std::thread watcher([&] {
        // Cancel as soon as the first object is on disk.
        for (int i = 0; i < 20000 && !cancel; ++i) {
            std::error_code ec;
            if (fs::exists(target(), ec)) {
                for (const auto& entry : fs::recursive_directory_iterator(target(), ec)) {
                    if (entry.is_regular_file()) {
                        cancel = true;
                        break;
                    }
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::vector<fs::path> files{"stale"};
    const auto start = std::chrono::steady_clock::now();
    const Result r = retrieveStudy(LocalAe{}, getNode(), bigStudy_, target(), {}, &files, &cancel);
    watcher.join();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Download cancelado.");
    EXPECT_TRUE(files.empty());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    // The cancelled attempt's files were not handed over, so they are gone.
    std::size_t left = 0;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(target(), ec))
        left += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(left, 0u);
}

TEST_F(OrthancRetrieve, OurOwnWriteFailureIsReportedAsOurs)
{
    // Files over 8 KiB cannot be written (as on a full disk); the small
    // presentation state and reports still can.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    small.rlim_cur = 8192;
    setrlimit(RLIMIT_FSIZE, &small);
    std::vector<fs::path> stored;
    const Result r = retrieve(LocalAe{}, getNode(), study_, {}, target(), {}, &stored, nullptr);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message.rfind("Falha ao gravar as imagens recebidas em " + target().string(), 0), 0u)
        << r.message;
    // Nothing cut short is kept or handed over.
    for (const fs::path& f : stored)
        EXPECT_LT(fs::file_size(f), 8192u) << f;

    // A destination folder that cannot exist.
    std::ofstream(target().parent_path() / "arquivo").put('x');
    const fs::path impossible = target().parent_path() / "arquivo" / "Recebidos";
    const Result r2 = retrieve(LocalAe{}, getNode(), study_, {}, impossible, {}, nullptr, nullptr);
    EXPECT_FALSE(r2.ok);
    EXPECT_EQ(r2.message.rfind("Não foi possível criar a pasta de destino das imagens", 0), 0u) << r2.message;
}

TEST(Retrieve, ANodeWithoutGetSaysSo)
{
    qd::test::StoreScp peer;
    ASSERT_TRUE(peer.start()) << peer.errorText().toStdString();
    QTemporaryDir dir;
    Node node = nodeAt(peer.aet(), peer.port());
    node.useGet = true;
    const Result r = retrieve(LocalAe{}, node, "1.2.3", {}, dir.path().toStdString(), {}, nullptr, nullptr);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "O servidor não aceita C-GET; tente C-MOVE.");
}

TEST(Retrieve, APeerThatDropsMidTransferFailsCleanly)
{
    QTemporaryDir dir;
    qd::test::OrthancServer orthanc;
    configureForRetrieve(orthanc, qd::test::freeTcpPort());
    ASSERT_TRUE(orthanc.start()) << orthanc.errorText().toStdString();
    const fs::path root = dir.path().toStdString();
    const auto files = writeSmallCt(root / "fontes", 40, "qd-get-drop", 512);
    ASSERT_TRUE(storeInto(orthanc.aet(), orthanc.dicomPort(), root / "fontes"));
    const fs::path target = root / "Recebidos";

    std::atomic<bool> killed{false};
    std::thread killer([&] {
        for (int i = 0; i < 20000 && !killed; ++i) {
            std::error_code ec;
            for (const auto& entry : fs::recursive_directory_iterator(target, ec)) {
                if (entry.is_regular_file()) {
                    orthanc.kill();
                    killed = true;
                    break;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    Node node = nodeAt(orthanc.aet(), orthanc.dicomPort());
    node.useGet = true;
    LocalAe local;
    local.timeout = 3;
    std::vector<fs::path> got;
    const Result r = retrieve(local, node, studyOf(files[0]).studyUid, {}, target, {}, &got, nullptr);
    killer.join();
    ASSERT_TRUE(killed);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message.rfind("Falha no download: ", 0), 0u) << r.message;
    EXPECT_LT(got.size(), files.size());
}
