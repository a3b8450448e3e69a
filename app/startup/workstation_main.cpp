// The start-up sequence of the workstation, from the raw arguments to the
// event loop and the orderly shutdown after it.
#include "app/startup/workstation_main.h"

#include "ai/mcp/mcp_entry.h"
#include "ai/worker/report_worker.h"
#include "app/account/account_menu.h"
#include "app/log/program_log.h"
#include "app/mainwindow/main_window.h"
#include "app/setup_interface.h"
#include "app/splash/startup_splash.h"
#include "app/splash/test_copy.h"
#include "app/startup/guarded_application.h"
#include "app/startup/open_event_filter.h"
#include "app/startup/opengl_check.h"
#include "app/startup/previous_session.h"
#include "app/startup/single_instance.h"
#include "app/startup/startup_steps.h"
#include "platform/system_info.h"
#include "secure/session.h"
#include "secure/sign_in.h"

#include <QCommandLineParser>
#include <QLocalServer>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QStatusBar>
#include <QSurfaceFormat>
#include <QThread>
#include <QTimer>
#include <QVTKOpenGLNativeWidget.h>

#include <vtkMultiThreader.h>
#include <vtkOpenGLRenderWindow.h>

#include <clocale>
#include <cstdio>
#include <memory>

// The interface fonts are compiled into the resource tree of a static
// library; naming the initialiser keeps the linker from dropping them.
static void initFontResources()
{
    Q_INIT_RESOURCE(fontes);
}

namespace qd::app {
namespace {

void showPreviousCrashNotice(MainWindow* window)
{
    auto* box = new QMessageBox(
        QMessageBox::Information, QStringLiteral("Orvane Pro"),
        QObject::tr("O %1 fechou inesperadamente na última vez.").arg(QStringLiteral("Orvane Pro")) +
            QObject::tr(" Um relatório foi guardado para a equipe da Brennic corrigir."),
        QMessageBox::Ok, window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

void showSettingsNotice(MainWindow* window, const QStringList& lines)
{
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Orvane Pro"),
                                lines.join(QLatin1Char('\n')), QMessageBox::Ok, window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

// Saves the window as PNG once what was asked to open has settled, then ends
// the run: 0 when the file was written.
void snapshotAndQuit(MainWindow* window, const QString& file)
{
    QPointer<MainWindow> w(window);
    QTimer::singleShot(300, window, [w, file] {
        const bool ok = w && w->grab().save(file, "PNG");
        QCoreApplication::exit(ok ? 0 : 1);
    });
}

} // namespace

int workstationMain(int& argc, char** argv)
{
    if (isMcpCall(argc, argv))
        return mcpMain(argc, argv);

    prepareDicomPaths(runningExecutablePath());

    vtkOpenGLRenderWindow::SetGlobalMaximumNumberOfMultiSamples(0);
    QSurfaceFormat format = QVTKOpenGLNativeWidget::defaultFormat(false);
    format.setSamples(0);
    QSurfaceFormat::setDefaultFormat(format);

    GuardedApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    prepareTestCopy();
    configureDcmtkLog();

    QCoreApplication::setApplicationName(QStringLiteral("Orvane Pro"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.1.18"));
    QCoreApplication::setOrganizationName(QStringLiteral("Brennic"));
    const QString dataDir = qEnvironmentVariable("QD_DATA_DIR");
    if (!dataDir.isEmpty()) {
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dataDir);
    }
    // Before anything reads the settings: a FIFO in their place would block here.
    const QStringList settingsSetAside = setAsideIrregularSettings(userSettingsFiles());
    for (const QString& line : settingsSetAside)
        std::fprintf(stderr, "%s\n", qUtf8Printable(line));

    if (isReportWorkerCall(argc, argv))
        return runReportWorker();

    openLog();
    for (const QString& line : settingsSetAside)
        logLine(QStringLiteral("Preferências: %1").arg(line));

    const int ideal = QThread::idealThreadCount();
    const int threads =
        vtkThreadCount(qd::platform::performanceCoreCount(), ideal, qgetenv("QD_VTK_THREADS"));
    vtkMultiThreader::SetGlobalDefaultNumberOfThreads(threads);
    logLine(QStringLiteral("VTK: %1 threads por filtro (núcleos: %2)").arg(threads).arg(ideal));

    checkDicomDictionary();
    if (isTestCopy())
        QApplication::setWindowIcon(testCopyIcon());
    installToolkitTranslation();
    takeOverEarlierProduct();
    initFontResources();
    setupInterface(&app);

    auto filter = std::make_unique<OpenEventFilter>();
    app.installEventFilter(filter.get());

    // Everything below leaves through this one path, so whatever the run set
    // up is taken down in order whichever way it ends.
    std::unique_ptr<QLocalServer> server;
    QPointer<StartupSplash> splash;
    const auto shutdown = [&](int status) {
        splash.clear();
        server.reset();
        app.removeEventFilter(filter.get());
        filter.reset();
        return status;
    };

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Orvane Pro"));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("caminho"),
                                 QObject::tr("Pasta, .zip, DICOMDIR ou arquivos DICOM para abrir"));
    const QCommandLineOption snapshotOpt(
        QStringLiteral("snapshot"),
        QObject::tr("Abre a pasta, salva a tela em PNG e sai (testes automatizados)."),
        QStringLiteral("arquivo.png"));
    const QCommandLineOption importOpt(QStringLiteral("import"),
                                       QObject::tr("Importa a pasta (ou CD) para o banco local ao abrir."),
                                       QStringLiteral("pasta"));
    const QCommandLineOption compareOpt(
        QStringLiteral("comparar"),
        QObject::tr(
            "Abre em 1×2 a série com esta descrição e o seu par \"+IA\" (ou a de --com), com janela/nível "
            "sincronizada. Vazio: a maior série que tem par +IA."),
        QObject::tr("descrição"));
    const QCommandLineOption withOpt(QStringLiteral("com"),
                                     QObject::tr("Descrição da série da direita em --comparar."),
                                     QObject::tr("descrição"));
    parser.addOption(snapshotOpt);
    parser.addOption(importOpt);
    parser.addOption(compareOpt);
    parser.addOption(withOpt);

    // Parsed by hand (not process()) so help, version and errors end the run
    // through the shutdown path instead of exit().
    if (!parser.parse(QCoreApplication::arguments())) {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(QCoreApplication::applicationName()),
                     qUtf8Printable(parser.errorText()));
        return shutdown(1);
    }
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        std::fputs(qUtf8Printable(parser.helpText()), stdout);
        return shutdown(0);
    }
    if (parser.isSet(version)) {
        std::printf("%s %s\n", qUtf8Printable(QCoreApplication::applicationName()),
                    qUtf8Printable(QCoreApplication::applicationVersion()));
        return shutdown(0);
    }

    const bool snapshot = parser.isSet(snapshotOpt);
    const bool import = parser.isSet(importOpt);
    QString launchLink;
    QStringList paths;
    for (const QString& arg : parser.positionalArguments()) {
        if (isLaunchLink(arg))
            launchLink = arg;
        else
            paths.append(arg);
    }

    server = std::make_unique<QLocalServer>();
    if (!snapshot && !import && paths.isEmpty()) {
        if (handOverToRunningInstance(launchLink))
            return shutdown(0);
        listenForInstances(*server);
    }

    if (!snapshot && !import) {
        registerTestCopy();
        splash = new StartupSplash(3);
        splash->present();
        splash->setStage(StartupSplash::PreparingDrawing);
    }

    bool softwareDrawing = false;
    if (qEnvironmentVariableIsEmpty("QD_SKIP_GL_CHECK") && !snapshot) {
        if (!runOpenGlCheck(&app, &softwareDrawing))
            return shutdown(3);
    }

    if (splash)
        splash->setStage(StartupSplash::SigningIn);
    if (!ensureSignedIn(nullptr, QString()))
        return shutdown(0);

    if (splash)
        splash->setStage(StartupSplash::OpeningWindow);
    auto window = std::make_unique<MainWindow>(nullptr, nullptr, false);
    MainWindow* main = window.get();
    QObject::connect(qd::secure::Session::instance(), &qd::secure::Session::revoked, main,
                     [main](const QString& message) {
                         if (!ensureSignedIn(main, message))
                             QCoreApplication::quit();
                     });
    installAccountMenu(main);
    if (splash)
        splash->finish(main);
    main->show();

    if (!snapshot)
        main->startSessionKeeper(paths.isEmpty() && launchLink.isEmpty() && !import);
    if (softwareDrawing)
        main->statusBar()->showMessage(
            QObject::tr("Desenhando pelo processador (sem placa de vídeo disponível): o 3D fica mais lento."),
            20000);
    if (!settingsSetAside.isEmpty() && !snapshot)
        QTimer::singleShot(0, main, [main, settingsSetAside] { showSettingsNotice(main, settingsSetAside); });
    if (previousSession().endedUncleanly && !snapshot)
        QTimer::singleShot(1500, main, [main] { showPreviousCrashNotice(main); });

    filter->setMainWindow(main);
    connectInstanceReceiver(*server, *filter);
    for (const QString& request : filter->takePending())
        filter->handleOpen(request);

    const QString snapshotFile = parser.value(snapshotOpt);
    bool snapshotPending = snapshot;
    const auto opened = [&snapshotPending, main, snapshotFile](bool) {
        if (snapshotPending) {
            snapshotPending = false;
            snapshotAndQuit(main, snapshotFile);
        }
    };
    if (!launchLink.isEmpty())
        main->openLaunchUrl(launchLink, opened);
    if (import)
        main->importFolder(parser.value(importOpt));

    int status = 0;
    if (!paths.isEmpty()) {
        main->openPaths(paths, opened, false);
        status = app.exec();
    } else if (!snapshot || !launchLink.isEmpty()) {
        status = app.exec();
    } else {
        std::fputs("--snapshot exige uma pasta\n", stderr);
        status = 2;
    }
    window.reset();
    return shutdown(status);
}

} // namespace qd::app
