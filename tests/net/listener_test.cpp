// The storage listener against DCMTK's senders and our own: batches per
// association, the pending list that survives a lost batch, title and
// address checks, safe file names, port errors and a stop that does not
// wait for the sender to finish.
#include "net/listener.h"
#include "net/received_journal.h"
#include "net/store.h"
#include "tests/net/net_fixtures.h"
#include "tests/support/dicom_peers.h"

#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <dcmtk/dcmdata/dcxfer.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <csignal>
#include <fstream>
#include <sys/resource.h>

using namespace qd::net;
using namespace qd::net::test;
using qd::test::runProcess;

namespace {

class BatchSink
{
public:
    ListenerBatch callback()
    {
        return [this](std::vector<fs::path> files) {
            std::lock_guard lock(mutex_);
            batches_.push_back(std::move(files));
            changed_.notify_all();
        };
    }
    bool waitFor(std::size_t count, int seconds = 20)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(seconds),
                                 [&] { return batches_.size() >= count; });
    }
    std::vector<std::vector<fs::path>> batches()
    {
        std::lock_guard lock(mutex_);
        return batches_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::vector<fs::path>> batches_;
};

struct ListenerFixture
{
    QTemporaryDir data;
    fs::path folder = fs::path(data.path().toStdString()) / "Recebidos";
    fs::path sources = fs::path(data.path().toStdString()) / "fontes";
    LocalAe local;
    ListenerHandle handle;
    BatchSink sink;

    ListenerFixture()
    {
        local.port = qd::test::freeTcpPort();
        local.timeout = 5;
        createListener(handle);
    }
    bool start(const ListenerAccess& access = {}, std::string* error = nullptr)
    {
        std::string ignored;
        return startListener(handle, local, folder, sink.callback(), error ? error : &ignored, access);
    }
    int storescu(const QStringList& extra, const std::vector<fs::path>& files)
    {
        QStringList args = extra;
        args << QStringLiteral("127.0.0.1") << QString::number(local.port);
        for (const fs::path& f : files)
            args << QString::fromStdString(f.string());
        return runProcess(QStringLiteral("storescu"), args, 60000).exitCode;
    }
};

bool insideFolder(const fs::path& file, const fs::path& folder)
{
    const std::string f = fs::weakly_canonical(file).string();
    const std::string d = fs::weakly_canonical(folder).string() + "/";
    return f.rfind(d, 0) == 0;
}

} // namespace

TEST(Listener, OneBatchPerAssociationAndAPendingListUntilConfirmed)
{
    ListenerFixture fx;
    ASSERT_TRUE(fx.start());
    EXPECT_TRUE(isListenerRunning(fx.handle));

    EXPECT_EQ(
        runProcess(QStringLiteral("echoscu"), {QStringLiteral("-aec"), QStringLiteral("ORVANE"),
                                               QStringLiteral("127.0.0.1"), QString::number(fx.local.port)})
            .exitCode,
        0);
    const auto first = writeSmallCt(fx.sources / "a", 2, "qd-listen-a");
    const auto second = writeSmallCt(fx.sources / "b", 3, "qd-listen-b");
    ASSERT_EQ(fx.storescu({QStringLiteral("-aec"), QStringLiteral("ORVANE")}, first), 0);
    ASSERT_EQ(fx.storescu({QStringLiteral("-aec"), QStringLiteral("ORVANE")}, second), 0);
    ASSERT_TRUE(fx.sink.waitFor(2));

    // The echo stored nothing and made no batch; each send made its own.
    const auto batches = fx.sink.batches();
    ASSERT_EQ(batches.size(), 2u);
    ASSERT_EQ(batches[0].size(), 2u);
    ASSERT_EQ(batches[1].size(), 3u);
    for (const auto& batch : batches) {
        for (const fs::path& f : batch) {
            EXPECT_TRUE(fs::is_regular_file(f)) << f;
            EXPECT_TRUE(insideFolder(f, fx.folder / "data" / "2024" / "01" / "15")) << f;
            EXPECT_EQ(f.extension(), ".dcm");
            EXPECT_EQ(f.filename().string().rfind("CT.", 0), 0u) << f;
        }
    }

    // Everything acknowledged is listed until the importer confirms it.
    EXPECT_EQ(pendingReceivedFiles(fx.folder).size(), 5u);
    confirmReceivedFiles(fx.folder, batches[0]);
    EXPECT_EQ(pendingReceivedFiles(fx.folder), batches[1]);
    confirmReceivedFiles(fx.folder, batches[1]);
    EXPECT_TRUE(pendingReceivedFiles(fx.folder).empty());
    EXPECT_FALSE(fs::exists(receivedJournalPath(fx.folder)));

    destroyListener(fx.handle);
    EXPECT_TRUE(fx.handle.empty());
    EXPECT_FALSE(isListenerRunning(fx.handle));
}

TEST(Listener, ChecksCalledTitleAndAllowedStations)
{
    ListenerFixture fx;
    const auto files = writeSmallCt(fx.sources, 1, "qd-listen-c");
    std::mutex linesLock;
    std::vector<std::string> lines;
    ListenerAccess access;
    access.peers = {{"MODALIDADE", ""}, {"LONGE", "10.255.255.1"}, {"PERTO", "localhost"}};
    access.refused = [&](const std::string& line) {
        std::lock_guard lock(linesLock);
        lines.push_back(line);
    };
    ASSERT_TRUE(fx.start(access));
    EXPECT_FALSE(listenerAcceptsAnyPeer(fx.handle));

    const auto send = [&](const char* calling, const char* called) {
        return fx.storescu({QStringLiteral("-aet"), QString::fromLatin1(calling), QStringLiteral("-aec"),
                            QString::fromLatin1(called)},
                           files);
    };
    EXPECT_EQ(send("MODALIDADE", "ORVANE"), 0);
    EXPECT_EQ(send("PERTO", "ORVANE"), 0);     // host name resolved to this address
    EXPECT_NE(send("INTRUSO", "ORVANE"), 0);   // not on the list
    EXPECT_NE(send("LONGE", "ORVANE"), 0);     // on the list, from another address
    EXPECT_NE(send("MODALIDADE", "OUTRO"), 0); // calls another AE title
    ASSERT_TRUE(fx.sink.waitFor(2));
    EXPECT_EQ(fx.sink.batches().size(), 2u);
    std::lock_guard lock(linesLock);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("INTRUSO"), std::string::npos) << lines[0];
}

TEST(Listener, WithoutAListItSaysItAcceptsAnyStation)
{
    ListenerFixture fx;
    ASSERT_TRUE(fx.start());
    EXPECT_TRUE(listenerAcceptsAnyPeer(fx.handle));
    EXPECT_FALSE(openListenerNotice().empty());
    const auto files = writeSmallCt(fx.sources, 1, "qd-listen-d");
    EXPECT_EQ(fx.storescu({QStringLiteral("-aet"), QStringLiteral("QUALQUER"), QStringLiteral("-aec"),
                           QStringLiteral("ORVANE")},
                          files),
              0);
}

TEST(Listener, PortAndFolderErrors)
{
    // A port held by a wildcard listener of another program.
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::AnyIPv4, 0));
    ListenerFixture fx;
    fx.local.port = holder.serverPort();
    std::string error;
    EXPECT_FALSE(fx.start({}, &error));
    EXPECT_EQ(error, "a porta " + std::to_string(fx.local.port) +
                         " já está em uso por outro programa ou por outra janela do Orvane Pro");
    EXPECT_TRUE(fx.handle.empty());
    EXPECT_FALSE(isListenerRunning(fx.handle));

    // A receive folder that cannot exist (a file is in the way).
    ListenerFixture blocked;
    std::ofstream(blocked.folder.parent_path() / "arquivo").put('x');
    blocked.folder = blocked.folder.parent_path() / "arquivo" / "Recebidos";
    error.clear();
    EXPECT_FALSE(blocked.start({}, &error));
    EXPECT_NE(error.find("não pôde ser criada"), std::string::npos) << error;
}

TEST(Listener, ReservedPortIsRefusedToOrdinaryUsers)
{
    std::ifstream startFile("/proc/sys/net/ipv4/ip_unprivileged_port_start");
    int unprivilegedStart = 1024;
    startFile >> unprivilegedStart;
    if (::geteuid() == 0 || unprivilegedStart <= 104)
        GTEST_SKIP() << "root (or this system) may bind port 104";
    ListenerFixture fx;
    fx.local.port = 104;
    std::string error;
    EXPECT_FALSE(fx.start({}, &error));
    EXPECT_EQ(error.rfind("o sistema não permite usar a porta 104", 0), 0u) << error;
}

TEST(Listener, PrefersJpegLosslessFirstOrder)
{
    ListenerFixture fx;
    ASSERT_TRUE(fx.start());
    const auto files =
        writeSmallCt(fx.sources, 1, "qd-listen-e", 32, qd::tools::samplegen::Encoding::JpegLossless);
    ASSERT_EQ(fx.storescu({QStringLiteral("-aec"), QStringLiteral("ORVANE"), QStringLiteral("-xs")}, files),
              0);
    ASSERT_TRUE(fx.sink.waitFor(1));
    DcmFileFormat received;
    ASSERT_TRUE(received.loadFile(fx.sink.batches()[0][0].c_str()).good());
    EXPECT_EQ(received.getDataset()->getOriginalXfer(), EXS_JPEGProcess14SV1);
}

TEST(Listener, ReceivedUidsNeverSteerOrOverwriteFiles)
{
    ListenerFixture fx;
    ASSERT_TRUE(fx.start());
    const auto files = writeSmallCt(fx.sources / "ok", 1, "qd-listen-f");
    // Same SOP Instance UID, but a hostile one, in two studies.
    const fs::path hostile = fx.sources / "hostile.dcm";
    const fs::path otherStudy = fx.sources / "other-study.dcm";
    fs::copy_file(files[0], hostile);
    fs::copy_file(files[0], otherStudy);
    retag({hostile, otherStudy}, {{DCM_SOPInstanceUID, "../../../../tmp/evil"}});
    retag({otherStudy}, {{DCM_StudyInstanceUID, "1.2.3.999"}});

    Node self = nodeAt("ORVANE", fx.local.port);
    std::vector<fs::path> accepted;
    Result r = storeFiles(LocalAe{}, self, {hostile, hostile, otherStudy}, {}, nullptr, &accepted, nullptr);
    ASSERT_TRUE(r.ok) << r.message;
    ASSERT_TRUE(fx.sink.waitFor(1));
    const auto batch = fx.sink.batches()[0];
    ASSERT_EQ(batch.size(), 3u);
    for (const fs::path& f : batch) {
        EXPECT_TRUE(insideFolder(f, fx.folder)) << f;
        EXPECT_EQ(f.filename().string().rfind("CT.2.25.", 0), 0u) << f;
    }
    // The same object twice replaced its own copy; the other study's object
    // got a name of its own.
    EXPECT_EQ(batch[0], batch[1]);
    EXPECT_NE(batch[2], batch[0]);
    EXPECT_EQ(studyOf(batch[0]).studyUid, studyOf(files[0]).studyUid);
    EXPECT_EQ(studyOf(batch[2]).studyUid, "1.2.3.999");
    EXPECT_FALSE(fs::exists("/tmp/evil.dcm"));
}

TEST(Listener, StopEndsAnAssociationInProgressAndDeliversItsBatch)
{
    ListenerFixture fx;
    ASSERT_TRUE(fx.start());
    const auto files = writeSmallCt(fx.sources, 40, "qd-listen-g");
    Node self = nodeAt("ORVANE", fx.local.port);
    std::atomic<bool> stopped{false};
    Result sendResult;
    // A slow sender: 100 ms between objects, four seconds for the study.
    std::thread sender([&] {
        sendResult = storeFiles(
            LocalAe{}, self, files,
            [&](std::uint64_t, std::uint64_t) {
                if (!stopped)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
            },
            nullptr, nullptr, nullptr);
    });
    while (pendingReceivedFiles(fx.folder).size() < 3)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto start = std::chrono::steady_clock::now();
    stopListener(fx.handle);
    const auto took = std::chrono::steady_clock::now() - start;
    stopped = true;
    sender.join();

    EXPECT_LT(took, std::chrono::milliseconds(2000));
    EXPECT_FALSE(isListenerRunning(fx.handle));
    const auto batches = fx.sink.batches(); // delivered before stop returned
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_GE(batches[0].size(), 3u);
    EXPECT_LT(batches[0].size(), files.size());
    EXPECT_EQ(pendingReceivedFiles(fx.folder).size(), batches[0].size());
    EXPECT_FALSE(sendResult.ok);
    EXPECT_EQ(sendResult.message.rfind("Envio incompleto: ", 0), 0u) << sendResult.message;
}

TEST(Listener, AKilledSenderLeavesABatchOfWhatWasStored)
{
    ListenerFixture fx;
    ASSERT_TRUE(fx.start());
    const auto files = writeSmallCt(fx.sources, 300, "qd-listen-h", 256);
    QStringList args{QStringLiteral("-aec"), QStringLiteral("ORVANE"), QStringLiteral("127.0.0.1"),
                     QString::number(fx.local.port)};
    for (const fs::path& f : files)
        args << QString::fromStdString(f.string());
    QProcess storescu;
    storescu.start(QStringLiteral("storescu"), args);
    ASSERT_TRUE(storescu.waitForStarted());
    while (pendingReceivedFiles(fx.folder).empty() && storescu.state() != QProcess::NotRunning)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    storescu.kill();
    storescu.waitForFinished();
    ASSERT_TRUE(fx.sink.waitFor(1));
    const auto batch = fx.sink.batches()[0];
    EXPECT_GE(batch.size(), 1u);
    EXPECT_LT(batch.size(), files.size());
    for (const fs::path& f : batch) {
        DcmFileFormat ff;
        EXPECT_TRUE(ff.loadFile(f.c_str()).good()) << f;
    }
    EXPECT_EQ(pendingReceivedFiles(fx.folder), batch);
}

TEST(Listener, RestartReplacesTheRunningListener)
{
    ListenerFixture fx;
    ASSERT_TRUE(fx.start());
    ASSERT_TRUE(fx.start()); // same port: the old one is gone before the probe
    EXPECT_TRUE(isListenerRunning(fx.handle));
    const auto start = std::chrono::steady_clock::now();
    stopListener(fx.handle);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3000));
    EXPECT_FALSE(fx.handle.empty());
    EXPECT_FALSE(isListenerRunning(fx.handle));
}

TEST(Listener, AnObjectTheDiskCannotTakeIsRefusedNotAcknowledged)
{
    ListenerFixture fx;
    ASSERT_TRUE(fx.start());
    const auto ct = writeSmallCt(fx.sources / "ct", 1, "qd-listen-i", 64); // about 10 KB
    const fs::path pr = writeNonImage(fx.sources / "pr.dcm", UID_GrayscaleSoftcopyPresentationStateStorage,
                                      studyOf(ct[0]), "1.2.826.0.1.3680043.2.1125.78.1", "PR");
    // Files over 8 KiB cannot be written, as on a disk that fills up.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    small.rlim_cur = 8192;
    setrlimit(RLIMIT_FSIZE, &small);
    std::vector<fs::path> accepted;
    const Result r =
        storeFiles(LocalAe{}, nodeAt("ORVANE", fx.local.port), {ct[0], pr}, {}, nullptr, &accepted, nullptr);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, SIG_DFL);

    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message,
              "Envio incompleto: 1 de 2 imagem(ns) aceita(s); 1 não: sem espaço ou recursos no servidor "
              "(status 0xA700)");
    EXPECT_EQ(accepted, std::vector<fs::path>{pr});
    ASSERT_TRUE(fx.sink.waitFor(1));
    ASSERT_EQ(fx.sink.batches()[0].size(), 1u);
    EXPECT_EQ(pendingReceivedFiles(fx.folder), fx.sink.batches()[0]);
    // No cut or half-written copy stays behind.
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(fx.folder, ec)) {
        if (entry.is_regular_file() && entry.path() != receivedJournalPath(fx.folder)) {
            EXPECT_EQ(entry.path(), fx.sink.batches()[0][0]);
        }
    }
}
