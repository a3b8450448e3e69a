// The start-up sequence of the workstation, from the raw arguments to the
// event loop and the orderly shutdown after it.
#include "app/startup/workstation_main.h"

#include "ai/mcp/mcp_entry.h"
#include "ai/worker/report_worker.h"
#include "app/account/account_menu.h"
#include "app/account/login_dialog.h"
#include "app/idioma/idioma.h"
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
#include "secure/launch_link.h"
#include "secure/session.h"

#include <QCommandLineParser>
#include <QFileInfo>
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

void setIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("Orvane Pro"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.1.18"));
    QCoreApplication::setOrganizationName(QStringLiteral("Brennic"));
}

// The workstation's own command-line options, registered in this order
// after the parser's help and version options.
struct WorkstationOptions
{
    QCommandLineOption help{QStringLiteral("help")};
    QCommandLineOption version{QStringLiteral("version")};
    QCommandLineOption snapshot{QStringLiteral("snapshot")};
    QCommandLineOption import{QStringLiteral("import")};
    QCommandLineOption compare{QStringLiteral("comparar")};
    QCommandLineOption with{QStringLiteral("com")};
};

WorkstationOptions addWorkstationOptions(QCommandLineParser& parser)
{
    WorkstationOptions o;
    parser.setApplicationDescription(QStringLiteral("Orvane Pro"));
    // The help and version options with texts of our own: Qt's translations
    // of its standard ones are not there in every language.
    o.help = QCommandLineOption({QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")},
                                QObject::tr("Mostra esta ajuda das opções da linha de comando."));
    o.version = QCommandLineOption({QStringLiteral("v"), QStringLiteral("version")},
                                   QObject::tr("Mostra a versão do programa."));
    parser.addOption(o.help);
    parser.addOption(o.version);
    parser.addPositionalArgument(QStringLiteral("caminho"),
                                 QObject::tr("Pasta, .zip, DICOMDIR ou arquivos DICOM para abrir"));
    o.snapshot =
        QCommandLineOption(QStringLiteral("snapshot"),
                           QObject::tr("Abre a pasta, salva a tela em PNG e sai (testes automatizados)."),
                           QStringLiteral("arquivo.png"));
    o.import = QCommandLineOption(QStringLiteral("import"),
                                  QObject::tr("Importa a pasta (ou CD) para o banco local ao abrir."),
                                  QStringLiteral("pasta"));
    o.compare = QCommandLineOption(
        QStringLiteral("comparar"),
        QObject::tr(
            "Abre em 1×2 a série com esta descrição e o seu par \"+IA\" (ou a de --com), com janela/nível "
            "sincronizada. Vazio: a maior série que tem par +IA."),
        QObject::tr("descrição"));
    o.with =
        QCommandLineOption(QStringLiteral("com"), QObject::tr("Descrição da série da direita em --comparar."),
                           QObject::tr("descrição"));
    parser.addOption(o.snapshot);
    parser.addOption(o.import);
    parser.addOption(o.compare);
    parser.addOption(o.with);
    return o;
}

// A parse error, help or version: printed here, and the run's exit status
// returned. -1 when the run goes on. The parser is read by hand (not
// process()) so that the caller ends the run through its own path.
int answerCommandLine(const QCommandLineParser& parser, bool parsed, const WorkstationOptions& options)
{
    if (!parsed) {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(QCoreApplication::applicationName()),
                     qUtf8Printable(parser.errorText()));
        return 1;
    }
    if (parser.isSet(options.help)) {
        std::fputs(qUtf8Printable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(options.version)) {
        std::printf("%s %s\n", qUtf8Printable(QCoreApplication::applicationName()),
                    qUtf8Printable(QCoreApplication::applicationVersion()));
        return 0;
    }
    return -1;
}

// The options the toolkit's own application objects take out of the
// arguments (window system, style, geometry): the early look at the command
// line leaves them to the toolkit instead of calling them unknown.
QStringList withoutToolkitOptions(const QStringList& arguments)
{
    static const QStringList withValue = {QStringLiteral("platform"),
                                          QStringLiteral("platformpluginpath"),
                                          QStringLiteral("platformtheme"),
                                          QStringLiteral("plugin"),
                                          QStringLiteral("qwindowgeometry"),
                                          QStringLiteral("qwindowicon"),
                                          QStringLiteral("qwindowtitle"),
                                          QStringLiteral("session"),
                                          QStringLiteral("display"),
                                          QStringLiteral("geometry"),
                                          QStringLiteral("style"),
                                          QStringLiteral("stylesheet"),
                                          QStringLiteral("name"),
                                          QStringLiteral("title"),
                                          QStringLiteral("visual")};
    static const QStringList flags = {QStringLiteral("reverse"),       QStringLiteral("widgetcount"),
                                      QStringLiteral("qmljsdebugger"), QStringLiteral("sync"),
                                      QStringLiteral("nograb"),        QStringLiteral("dograb")};
    QStringList out;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == QLatin1String("--")) {
            out.append(arguments.mid(i)); // the rest are positional
            break;
        }
        if (i == 0 || !arg.startsWith(QLatin1Char('-'))) {
            out.append(arg);
            continue;
        }
        QString name = arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
        const int equals = name.indexOf(QLatin1Char('='));
        const bool inlineValue = equals >= 0;
        if (inlineValue)
            name.truncate(equals);
        if (flags.contains(name))
            continue;
        if (withValue.contains(name)) {
            if (!inlineValue)
                ++i; // its value
            continue;
        }
        out.append(arg);
    }
    return out;
}

// Help, version and command-line errors need no display: they are answered
// before the GUI application object (and its window-system connection) is
// made. Returns the exit status, or -1 when the run goes on.
int answerWithoutDisplay(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QCommandLineParser probe;
    const WorkstationOptions probeOptions = addWorkstationOptions(probe);
    const bool parsed = probe.parse(withoutToolkitOptions(arguments));
    if (parsed && !probe.isSet(probeOptions.help) && !probe.isSet(probeOptions.version))
        return -1;
    // The help text names the program from the application's arguments: a
    // core application object, which needs no window system.
    int coreArgc = argc;
    QCoreApplication core(coreArgc, argv);
    setIdentity();
    // The answer speaks the interface language (the stored choice read only
    // from a regular settings file: a FIFO there would block).
    const QString dataDir = qEnvironmentVariable("QD_DATA_DIR");
    if (!dataDir.isEmpty()) {
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dataDir);
    }
    bool settingsReadable = true;
    for (const QString& file : userSettingsFiles()) {
        const QFileInfo info(file);
        if (info.exists() && !info.isFile())
            settingsReadable = false;
    }
    idioma::installCommandLineTranslators(&core, idioma::languageForRun(settingsReadable));
    QCommandLineParser parser;
    const WorkstationOptions options = addWorkstationOptions(parser);
    return answerCommandLine(parser, parser.parse(withoutToolkitOptions(QCoreApplication::arguments())),
                             options);
}

} // namespace

int workstationMain(int& argc, char** argv)
{
    if (qd::ai::isMcpCall(argc, argv))
        return qd::ai::mcpMain(argc, argv);
    // The report worker's arguments are not the workstation's.
    if (!qd::ai::isReportWorkerCall(argc, argv)) {
        const int answer = answerWithoutDisplay(argc, argv);
        if (answer >= 0)
            return answer;
    }

    prepareDicomPaths(runningExecutablePath());

    vtkOpenGLRenderWindow::SetGlobalMaximumNumberOfMultiSamples(0);
    QSurfaceFormat format = QVTKOpenGLNativeWidget::defaultFormat(false);
    format.setSamples(0);
    QSurfaceFormat::setDefaultFormat(format);

    GuardedApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    prepareTestCopy();
    configureDcmtkLog();

    setIdentity();
    const QString dataDir = qEnvironmentVariable("QD_DATA_DIR");
    if (!dataDir.isEmpty()) {
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dataDir);
    }
    // Before anything reads the settings: a FIFO in their place would block here.
    const QStringList settingsSetAside = setAsideIrregularSettings(userSettingsFiles());
    for (const QString& line : settingsSetAside)
        std::fprintf(stderr, "%s\n", qUtf8Printable(line));

    if (qd::ai::isReportWorkerCall(argc, argv))
        return qd::ai::runReportWorker();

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
    const WorkstationOptions options = addWorkstationOptions(parser);
    // Help, version and errors were answered before the application object
    // existed; Qt has taken its own options out of these arguments since.
    const int answer = answerCommandLine(parser, parser.parse(QCoreApplication::arguments()), options);
    if (answer >= 0)
        return shutdown(answer);

    const bool snapshot = parser.isSet(options.snapshot);
    const bool import = parser.isSet(options.import);
    QString launchLink;
    QStringList paths;
    for (const QString& arg : parser.positionalArguments()) {
        if (qd::secure::isLaunchLink(arg))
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
    if (!LoginDialog::run(nullptr, QString()))
        return shutdown(0);

    if (splash)
        splash->setStage(StartupSplash::OpeningWindow);
    auto window = std::make_unique<MainWindow>(nullptr, nullptr, false);
    MainWindow* main = window.get();
    QObject::connect(qd::secure::Session::instance(), &qd::secure::Session::revoked, main,
                     [main](const QString& message) {
                         if (!LoginDialog::run(main, message))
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

    const QString snapshotFile = parser.value(options.snapshot);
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
        main->importFolder(parser.value(options.import));

    int status = 0;
    if (!paths.isEmpty()) {
        main->openStartupPaths(paths, opened);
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
