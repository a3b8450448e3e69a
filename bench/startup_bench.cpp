// Start-up speed: building and showing the main window in process (warm), and
// a whole run of the executable to a saved picture of its window.
#include "app/mainwindow/main_window.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_MainWindowShown(benchmark::State& state)
{
    for (auto _ : state) {
        qd::app::MainWindow window;
        window.show();
        // Shown means painted once: flush what the show queued.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        benchmark::DoNotOptimize(window.isVisible());
        state.PauseTiming();
        window.close();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainWindowShown)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The executable from start to exit of "--snapshot": includes process start,
// library loading, the log, the window and the short settle before the grab.
void BM_SnapshotRun(benchmark::State& state)
{
    const QString binary = QCoreApplication::applicationDirPath() + QStringLiteral("/orvane-pro");
    if (!QFileInfo::exists(binary)) {
        state.SkipWithError("orvane-pro not built beside the benchmark");
        return;
    }
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("exame")));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("QD_DATA_DIR"), dir.filePath(QStringLiteral("dados")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    if (!env.contains(QStringLiteral("DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QStringList args{QStringLiteral("--snapshot"), dir.filePath(QStringLiteral("tela.png")),
                           dir.filePath(QStringLiteral("exame"))};
    for (auto _ : state) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(binary, args);
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            state.SkipWithError("snapshot run failed");
            break;
        }
    }
}
BENCHMARK(BM_SnapshotRun)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Brennic"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvane Pro bench"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
