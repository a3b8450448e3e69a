// Throughput of the program log: one sealed, flushed record per logLine call,
// written to a temporary log folder for a generated recipient key.
#include "app/log/program_log.h"
#include "secure/sealed_record.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_LogLine(benchmark::State& state)
{
    const QString text = QStringLiteral("Série aberta: ") + QString(int(state.range(0)), QLatin1Char('x'));
    for (auto _ : state)
        qd::app::logLine(text);
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * (text.size() + 24));
}
BENCHMARK(BM_LogLine)->Arg(40)->Arg(400)->Arg(4000);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Orvane Pro"));
    QTemporaryDir data;
    QTemporaryDir settings;
    qputenv("QD_DATA_DIR", data.path().toUtf8());
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    qd::app::openLog();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
