// DICOM network speed, side by side with DCMTK's own tools on the same
// generated study (2,000 CT images of 512 x 512, uncompressed), the same PDU
// size (131072) and the same disk:
// - receive: dcmsend into our storage listener, against dcmsend into dcmrecv
//   (same storage provider class, Series Date folders, ".dcm" names);
// - send: our C-STORE into storescp --ignore, against dcmsend;
// - retrieve: C-GET from Orthanc by our engine against getscu.
// Every process runs with TCP_NODELAY=1 (what the network layer sets for
// itself), so neither side waits on Nagle's algorithm. Compare images per
// second (items_per_second), medians of the repetitions.
#include "bench/bench_data.h"
#include "net/association.h"
#include "net/listener.h"
#include "net/retrieve.h"
#include "net/store.h"
#include "tests/support/dicom_peers.h"
#include "tests/support/test_env.h"

#include <QCoreApplication>
#include <QProcess>

#include <benchmark/benchmark.h>
#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/oflog/oflog.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr const char* kPdu = "131072";

const std::vector<fs::path>& studyFiles()
{
    return qd::bench::ct512x2000().files;
}

fs::path studyDir()
{
    return qd::bench::ct512x2000().dir;
}

// An empty output folder, and no dirty pages left by an earlier run: each
// run starts from the same writeback state, whatever ran before it.
fs::path freshFolder(const char* name)
{
    const fs::path dir = qd::bench::dataRoot() / name;
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    ::sync();
    return dir;
}

// Reads every file once, so each run starts from a warm page cache.
void warm(const std::vector<fs::path>& files)
{
    std::vector<char> buffer(1 << 20);
    for (const fs::path& f : files) {
        std::ifstream in(f, std::ios::binary);
        while (in.read(buffer.data(), std::streamsize(buffer.size())))
            ;
    }
}

bool runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, args);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QStringList dcmsendTo(quint16 port, const QString& aet)
{
    return {QStringLiteral("-aec"),
            aet,
            QStringLiteral("-pdu"),
            kPdu,
            QStringLiteral("+sd"),
            QStringLiteral("+r"),
            QStringLiteral("127.0.0.1"),
            QString::number(port),
            QString::fromStdString(studyDir().string())};
}

void BM_ReceiveListener(benchmark::State& state)
{
    const auto& files = studyFiles();
    warm(files);
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path folder = freshFolder("net-bench-recebidos");
        std::mutex lock;
        std::condition_variable done;
        std::size_t received = 0;
        qd::net::ListenerHandle handle;
        qd::net::createListener(handle);
        qd::net::LocalAe local;
        local.port = qd::test::freeTcpPort();
        std::string error;
        if (!qd::net::startListener(
                handle, local, folder,
                [&](std::vector<fs::path> batch) {
                    std::lock_guard guard(lock);
                    received += batch.size();
                    done.notify_all();
                },
                &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.ResumeTiming();
        const bool sent = runTool(QStringLiteral("dcmsend"), dcmsendTo(local.port, QStringLiteral("ORVANE")));
        {
            std::unique_lock guard(lock);
            done.wait_for(guard, std::chrono::seconds(60), [&] { return received >= files.size(); });
        }
        state.PauseTiming();
        qd::net::destroyListener(handle);
        state.ResumeTiming();
        if (!sent || received != files.size()) {
            state.SkipWithError(("received " + std::to_string(received)).c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(files.size()));
}

void BM_ReceiveDcmrecv(benchmark::State& state)
{
    const auto& files = studyFiles();
    warm(files);
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path folder = freshFolder("net-bench-dcmrecv");
        qd::test::ToolServer dcmrecv(
            QStringLiteral("dcmrecv"),
            {QStringLiteral("-aet"), QStringLiteral("ORVANE"), QStringLiteral("-pdu"), kPdu,
             QStringLiteral("+ssd"), QStringLiteral("-fe"), QStringLiteral(".dcm"), QStringLiteral("-xf"),
             QStringLiteral("/etc/dcmtk/storescp.cfg"), QStringLiteral("AllDICOM"), QStringLiteral("-od"),
             QString::fromStdString(folder.string()), QStringLiteral("{port}")});
        if (!dcmrecv.start()) {
            state.SkipWithError(dcmrecv.errorText().toStdString().c_str());
            break;
        }
        state.ResumeTiming();
        const bool sent =
            runTool(QStringLiteral("dcmsend"), dcmsendTo(dcmrecv.port(), QStringLiteral("ORVANE")));
        state.PauseTiming();
        dcmrecv.stop();
        state.ResumeTiming();
        if (!sent) {
            state.SkipWithError("dcmsend failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(files.size()));
}

void BM_SendStoreFiles(benchmark::State& state)
{
    const auto& files = studyFiles();
    warm(files);
    qd::test::StoreScp peer;
    peer.setExtraArguments({QStringLiteral("--ignore"), QStringLiteral("-pdu"), kPdu});
    if (!peer.start()) {
        state.SkipWithError(peer.errorText().toStdString().c_str());
        return;
    }
    qd::net::Node node;
    node.name = "storescp";
    node.aeTitle = peer.aet().toStdString();
    node.host = "127.0.0.1";
    node.port = peer.port();
    for (auto _ : state) {
        const qd::net::Result r =
            qd::net::storeFiles(qd::net::LocalAe{}, node, files, {}, nullptr, nullptr, nullptr);
        if (!r.ok) {
            state.SkipWithError(r.message.c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(files.size()));
}

void BM_SendDcmsend(benchmark::State& state)
{
    const auto& files = studyFiles();
    warm(files);
    qd::test::StoreScp peer;
    peer.setExtraArguments({QStringLiteral("--ignore"), QStringLiteral("-pdu"), kPdu});
    if (!peer.start()) {
        state.SkipWithError(peer.errorText().toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        if (!runTool(QStringLiteral("dcmsend"), dcmsendTo(peer.port(), peer.aet()))) {
            state.SkipWithError("dcmsend failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(files.size()));
}

// Orthanc holding the study, loaded once for both retrieve benchmarks.
qd::test::OrthancServer* orthancWithStudy()
{
    static qd::test::OrthancServer* orthanc = [] {
        auto* server = new qd::test::OrthancServer;
        server->setOption("DicomAlwaysAllowGet", true);
        server->setOption("DicomAlwaysAllowFind", true);
        server->setOption("DicomAssociationCloseDelay", 0);
        server->setOption("MaximumPduLength", 131072);
        if (!server->start())
            return static_cast<qd::test::OrthancServer*>(nullptr);
        if (!runTool(QStringLiteral("dcmsend"), dcmsendTo(server->dicomPort(), server->aet())))
            return static_cast<qd::test::OrthancServer*>(nullptr);
        return server;
    }();
    return orthanc;
}

std::string studyUid()
{
    DcmFileFormat ff;
    OFString uid;
    if (ff.loadFile(studyFiles().front().c_str()).good())
        ff.getDataset()->findAndGetOFString(DCM_StudyInstanceUID, uid);
    return uid.c_str();
}

void BM_RetrieveGet(benchmark::State& state)
{
    const auto& files = studyFiles();
    qd::test::OrthancServer* orthanc = orthancWithStudy();
    if (orthanc == nullptr) {
        state.SkipWithError("orthanc");
        return;
    }
    qd::net::Node node;
    node.aeTitle = orthanc->aet().toStdString();
    node.host = "127.0.0.1";
    node.port = orthanc->dicomPort();
    node.useGet = true;
    const std::string uid = studyUid();
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path folder = freshFolder("net-bench-cget");
        state.ResumeTiming();
        std::vector<fs::path> got;
        const qd::net::Result r =
            qd::net::retrieve(qd::net::LocalAe{}, node, uid, {}, folder, {}, &got, nullptr);
        if (!r.ok || got.size() != files.size()) {
            state.SkipWithError(r.message.c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(files.size()));
}

void BM_RetrieveGetscu(benchmark::State& state)
{
    const auto& files = studyFiles();
    qd::test::OrthancServer* orthanc = orthancWithStudy();
    if (orthanc == nullptr) {
        state.SkipWithError("orthanc");
        return;
    }
    const std::string uid = studyUid();
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path folder = freshFolder("net-bench-getscu");
        state.ResumeTiming();
        if (!runTool(QStringLiteral("getscu"),
                     {QStringLiteral("-aec"), orthanc->aet(), QStringLiteral("-pdu"), kPdu,
                      QStringLiteral("-S"), QStringLiteral("-k"), QStringLiteral("QueryRetrieveLevel=STUDY"),
                      QStringLiteral("-k"), QStringLiteral("StudyInstanceUID=") + QString::fromStdString(uid),
                      QStringLiteral("-od"), QString::fromStdString(folder.string()),
                      QStringLiteral("127.0.0.1"), QString::number(orthanc->dicomPort())})) {
            state.SkipWithError("getscu failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(files.size()));
}

#define QD_NET_BENCH(name)                                                                                   \
    BENCHMARK(name)                                                                                          \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->UseRealTime()                                                                                      \
        ->Iterations(1)                                                                                      \
        ->Repetitions(5)                                                                                     \
        ->ReportAggregatesOnly(true)
QD_NET_BENCH(BM_ReceiveListener);
QD_NET_BENCH(BM_ReceiveDcmrecv);
QD_NET_BENCH(BM_SendStoreFiles);
QD_NET_BENCH(BM_SendDcmsend);
QD_NET_BENCH(BM_RetrieveGet);
QD_NET_BENCH(BM_RetrieveGetscu);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    OFLog::configure(OFLogger::WARN_LOG_LEVEL);
    // Before any peer starts, so that DCMTK's tools and Orthanc inherit it.
    qd::net::prepareNetwork();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    for (const char* name :
         {"net-bench-recebidos", "net-bench-dcmrecv", "net-bench-cget", "net-bench-getscu"})
        fs::remove_all(qd::bench::dataRoot() / name, ec);
    return 0;
}
