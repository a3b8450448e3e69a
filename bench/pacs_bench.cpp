// Retrieve speed of the PACS panel's paths from Orthanc, side by side with the
// reference tools on the same generated study (2,000 CT images of 512 x 512,
// uncompressed) and the same disk:
// - C-MOVE into our storage listener, against movescu with its own storage
//   provider (PDU 131072, Orthanc's association close delay 0);
// - WADO-RS with 1, 8, 16 and 32 downloads in flight, against curl driven by
//   xargs -P 16 over the same instance addresses and Accept header.
// Orthanc's own speed caps both sides equally. Compare images per second
// (items_per_second), medians of the repetitions.
#include "app/pacs/web/dicom_web.h"
#include "bench/bench_data.h"
#include "net/association.h"
#include "net/listener.h"
#include "net/retrieve.h"
#include "tests/support/dicom_peers.h"
#include "tests/support/test_env.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <benchmark/benchmark.h>
#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/oflog/oflog.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr const char* kPdu = "131072";
const QByteArray kAccept =
    QByteArrayLiteral("multipart/related; type=\"application/dicom\"; transfer-syntax=*");

// The same study as the network engine's benchmark (shared on disk).
const std::vector<fs::path>& studyFiles()
{
    return qd::bench::ct512x2000().files;
}

fs::path freshFolder(const char* name)
{
    const fs::path dir = qd::bench::dataRoot() / name;
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    ::sync();
    return dir;
}

bool runTool(const QString& program, const QStringList& args, const QByteArray& input = {})
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, args);
    if (!input.isEmpty()) {
        p.write(input);
        p.closeWriteChannel();
    }
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

std::string studyUid()
{
    DcmFileFormat ff;
    OFString uid;
    if (ff.loadFile(studyFiles().front().c_str()).good())
        ff.getDataset()->findAndGetOFString(DCM_StudyInstanceUID, uid);
    return uid.c_str();
}

struct Peers
{
    qd::test::OrthancServer orthanc;
    quint16 listenerPort = 0;
    quint16 movescuPort = 0;
};

Peers* peers()
{
    static Peers* p = [] {
        auto* out = new Peers;
        out->listenerPort = qd::test::freeTcpPort();
        out->movescuPort = qd::test::freeTcpPort();
        out->orthanc.addModality({QStringLiteral("ws"), QStringLiteral("ORVANE"), out->listenerPort});
        out->orthanc.addModality({QStringLiteral("ref"), QStringLiteral("MOVESCU"), out->movescuPort});
        out->orthanc.enableDicomWeb();
        out->orthanc.setOption("DicomAlwaysAllowMove", true);
        out->orthanc.setOption("DicomAlwaysAllowFind", true);
        out->orthanc.setOption("DicomAssociationCloseDelay", 0);
        out->orthanc.setOption("MaximumPduLength", 131072);
        out->orthanc.setOption("HttpThreadsCount", 32);
        if (!out->orthanc.start())
            return static_cast<Peers*>(nullptr);
        const QStringList send{QStringLiteral("-aec"),
                               out->orthanc.aet(),
                               QStringLiteral("-pdu"),
                               kPdu,
                               QStringLiteral("+sd"),
                               QStringLiteral("+r"),
                               QStringLiteral("127.0.0.1"),
                               QString::number(out->orthanc.dicomPort()),
                               QString::fromStdString(qd::bench::ct512x2000().dir.string())};
        if (!runTool(QStringLiteral("dcmsend"), send))
            return static_cast<Peers*>(nullptr);
        return out;
    }();
    return p;
}

void BM_RetrieveMoveToListener(benchmark::State& state)
{
    const auto& files = studyFiles();
    Peers* p = peers();
    if (p == nullptr) {
        state.SkipWithError("orthanc");
        return;
    }
    qd::net::LocalAe local;
    local.port = p->listenerPort;
    qd::net::Node node;
    node.aeTitle = p->orthanc.aet().toStdString();
    node.host = "127.0.0.1";
    node.port = p->orthanc.dicomPort();
    const std::string uid = studyUid();
    std::mutex lock;
    std::condition_variable arrived;
    std::size_t received = 0;
    qd::net::ListenerHandle listener;
    qd::net::createListener(listener);
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path folder = freshFolder("pacs-bench-move");
        {
            std::lock_guard guard(lock);
            received = 0;
        }
        std::string error;
        if (!qd::net::startListener(
                listener, local, folder,
                [&](std::vector<fs::path> batch) {
                    std::lock_guard guard(lock);
                    received += batch.size();
                    arrived.notify_all();
                },
                &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.ResumeTiming();
        const qd::net::Result r = qd::net::retrieve(local, node, uid, {}, folder, {}, nullptr, nullptr);
        std::unique_lock wait(lock);
        arrived.wait_for(wait, std::chrono::minutes(5), [&] { return received >= files.size(); });
        const bool complete = received >= files.size();
        wait.unlock();
        if (!r.ok || !complete) {
            state.SkipWithError(r.ok ? "listener got fewer files" : r.message.c_str());
            break;
        }
        state.PauseTiming();
        qd::net::stopListener(listener);
        state.ResumeTiming();
    }
    qd::net::destroyListener(listener);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(files.size()));
}

void BM_RetrieveMovescu(benchmark::State& state)
{
    const auto& files = studyFiles();
    Peers* p = peers();
    if (p == nullptr) {
        state.SkipWithError("orthanc");
        return;
    }
    const std::string uid = studyUid();
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path folder = freshFolder("pacs-bench-movescu");
        state.ResumeTiming();
        if (!runTool(QStringLiteral("movescu"),
                     {QStringLiteral("-aet"), QStringLiteral("MOVESCU"), QStringLiteral("-aem"),
                      QStringLiteral("MOVESCU"), QStringLiteral("-aec"), p->orthanc.aet(),
                      QStringLiteral("--port"), QString::number(p->movescuPort), QStringLiteral("-pdu"), kPdu,
                      QStringLiteral("-S"), QStringLiteral("-k"), QStringLiteral("QueryRetrieveLevel=STUDY"),
                      QStringLiteral("-k"), QStringLiteral("StudyInstanceUID=") + QString::fromStdString(uid),
                      QStringLiteral("-od"), QString::fromStdString(folder.string()),
                      QStringLiteral("127.0.0.1"), QString::number(p->orthanc.dicomPort())})) {
            state.SkipWithError("movescu failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(files.size()));
}

void BM_WadoRs(benchmark::State& state)
{
    const auto& files = studyFiles();
    Peers* p = peers();
    if (p == nullptr) {
        state.SkipWithError("orthanc");
        return;
    }
    qd::net::Node node;
    node.name = "Orthanc";
    node.useWado = true;
    node.wadoUrl = p->orthanc.dicomWebBase().toStdString();
    node.wadoParallel = int(state.range(0));
    const std::string uid = studyUid();
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path folder = freshFolder("pacs-bench-wado");
        state.ResumeTiming();
        std::vector<fs::path> got;
        const qd::net::Result r = qd::app::wadoRsRetrieveStudy(node, uid, folder, {}, &got, nullptr, {});
        if (!r.ok || got.size() != files.size()) {
            state.SkipWithError(r.message.c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(files.size()));
}

void BM_WadoCurlXargs16(benchmark::State& state)
{
    const auto& files = studyFiles();
    Peers* p = peers();
    if (p == nullptr) {
        state.SkipWithError("orthanc");
        return;
    }
    // The instance addresses, from the study metadata (not timed).
    const std::string uid = studyUid();
    const QString base =
        p->orthanc.dicomWebBase() + QStringLiteral("/studies/") + QString::fromStdString(uid);
    const qd::app::WebReply metadata =
        qd::app::webGet({base, {}}, QUrl(base + QStringLiteral("/metadata")), "application/dicom+json", 120);
    QStringList urls;
    for (const QJsonValue& v : QJsonDocument::fromJson(metadata.body).array()) {
        const QJsonObject o = v.toObject();
        const auto first = [&o](const char* tag) {
            return o.value(QLatin1String(tag))
                .toObject()
                .value(QStringLiteral("Value"))
                .toArray()
                .first()
                .toString();
        };
        urls << base + QStringLiteral("/series/") + first("0020000E") + QStringLiteral("/instances/") +
                    first("00080018");
    }
    if (urls.size() != int(files.size())) {
        state.SkipWithError("metadata");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path folder = freshFolder("pacs-bench-curl");
        QByteArray input;
        for (int i = 0; i < urls.size(); ++i)
            input += QString::fromStdString((folder / (std::to_string(i) + ".dcm")).string()).toUtf8() + ' ' +
                     urls[i].toUtf8() + '\n';
        state.ResumeTiming();
        if (!runTool(QStringLiteral("xargs"),
                     {QStringLiteral("-P"), QStringLiteral("16"), QStringLiteral("-n"), QStringLiteral("2"),
                      QStringLiteral("curl"), QStringLiteral("-s"), QStringLiteral("-f"),
                      QStringLiteral("-H"), QStringLiteral("Accept: ") + QString::fromLatin1(kAccept),
                      QStringLiteral("-o")},
                     input)) {
            state.SkipWithError("curl failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(files.size()));
}

#define QD_PACS_BENCH(name)                                                                                  \
    BENCHMARK(name)                                                                                          \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->UseRealTime()                                                                                      \
        ->Iterations(1)                                                                                      \
        ->Repetitions(5)                                                                                     \
        ->ReportAggregatesOnly(true)
QD_PACS_BENCH(BM_RetrieveMoveToListener);
QD_PACS_BENCH(BM_RetrieveMovescu);
QD_PACS_BENCH(BM_WadoRs)->Arg(1)->Arg(8)->Arg(16)->Arg(32);
QD_PACS_BENCH(BM_WadoCurlXargs16);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    OFLog::configure(OFLogger::WARN_LOG_LEVEL);
    qd::net::prepareNetwork();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    for (const char* name : {"pacs-bench-move", "pacs-bench-movescu", "pacs-bench-wado", "pacs-bench-curl"})
        fs::remove_all(qd::bench::dataRoot() / name, ec);
    return 0;
}
