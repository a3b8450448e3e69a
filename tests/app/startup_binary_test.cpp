// The real executable's exits: roles chosen from the raw arguments, command
// line errors, the missing-path test run and the OpenGL check.
#include "tests/app/startup_env.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using qd::test::isolatedEnvironment;
using qd::test::runProcess;
using qd::test::workstationBinary;

struct ExitCase
{
    const char* name;
    QStringList args;
    int status;
    const char* stderrHas;
};

TEST(StartupBinary, ExitStatuses)
{
    const ExitCase cases[] = {
        {"mcp anywhere", {QStringLiteral("x"), QStringLiteral("--mcp"), QStringLiteral("--bogus")}, 2, ""},
        {"report worker without channel", {QStringLiteral("--trabalhador-laudo")}, 2, ""},
        {"unknown option", {QStringLiteral("--bogus")}, 1, "bogus"},
        {"option without value", {QStringLiteral("--import")}, 1, "import"},
        {"help", {QStringLiteral("--help")}, 0, ""},
        {"version", {QStringLiteral("--version")}, 0, ""},
        {"snapshot without path",
         {QStringLiteral("--snapshot"), QStringLiteral("x.png")},
         2,
         "--snapshot exige uma pasta\n"},
        // Offscreen without an X display has no OpenGL at all.
        {"no OpenGL", {}, 3, "encontrado: nenhum"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const auto r = runProcess(workstationBinary(), c.args, 60000, isolatedEnvironment(dir), dir.path());
        EXPECT_EQ(r.exitCode, c.status) << c.name << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.stderrHas))) << c.name << ": " << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QStringLiteral("trabalhador-laudo"))) << c.name;
    }
}

TEST(StartupBinary, HelpListsTheOptionsInPortuguese)
{
    QTemporaryDir dir;
    const auto r =
        runProcess(workstationBinary(), {QStringLiteral("--help")}, 60000, isolatedEnvironment(dir));
    ASSERT_EQ(r.exitCode, 0);
    for (const char* text : {"--snapshot <arquivo.png>", "--import <pasta>", "--comparar <descrição>",
                             "--com <descrição>", "Pasta, .zip, DICOMDIR ou arquivos DICOM para abrir"})
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(text))) << text;
}

// Help and argument errors speak the chosen language, Qt's own words
// ("Usage:", "Options:", "Unknown option") included, still with no display.
TEST(StartupBinary, HelpAndErrorsSpeakTheChosenLanguage)
{
    const struct
    {
        const char* language;
        QStringList helpHas;
        const char* errorHas;
    } cases[] = {
        {"pt",
         {"Uso: ", "Opções:", "Argumentos:", "Mostra esta ajuda", "Mostra a versão do programa.",
          "--import <pasta>"},
         "Opção desconhecida 'bogus'."},
        {"en",
         {"Usage: ", "Options:", "Arguments:", "Displays this help", "Displays the program's version.",
          "Folder, .zip, DICOMDIR or DICOM files to open"},
         "Unknown option 'bogus'."},
        {"es",
         {"Uso: ", "Opciones:", "Argumentos:", "Muestra esta ayuda", "Muestra la versión del programa."},
         "Opción desconocida «bogus»."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        QTemporaryDir dir;
        QProcessEnvironment env = isolatedEnvironment(dir);
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        env.insert(QStringLiteral("QD_IDIOMA"), QString::fromLatin1(c.language));
        const auto help = runProcess(workstationBinary(), {QStringLiteral("--help")}, 60000, env, dir.path());
        EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
        for (const QString& text : c.helpHas)
            EXPECT_TRUE(help.out.contains(text)) << text.toStdString() << "\n" << help.out.toStdString();
        for (const char* english : {"Displays help on commandline options.", "Displays version information."})
            EXPECT_FALSE(help.out.contains(QLatin1String(english))) << english;
        const auto error =
            runProcess(workstationBinary(), {QStringLiteral("--bogus")}, 60000, env, dir.path());
        EXPECT_EQ(error.exitCode, 1);
        EXPECT_TRUE(error.err.contains(QString::fromUtf8(c.errorHas))) << error.err.toStdString();
    }
}

// Help, version and argument errors are answered before any window system is
// needed: without a display and without a platform chosen they still print
// and end with their status (the GUI application object would abort there).
TEST(StartupBinary, HelpVersionAndErrorsNeedNoDisplay)
{
    const ExitCase cases[] = {
        {"help", {QStringLiteral("--help")}, 0, ""},
        {"version", {QStringLiteral("--version")}, 0, ""},
        {"unknown option", {QStringLiteral("--bogus")}, 1, "bogus"},
        {"option without value", {QStringLiteral("--snapshot")}, 1, "snapshot"},
        {"toolkit option beside help",
         {QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("--help")},
         0,
         ""},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        QProcessEnvironment env = isolatedEnvironment(dir);
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        const auto r = runProcess(workstationBinary(), c.args, 60000, env, dir.path());
        EXPECT_EQ(r.exitCode, c.status) << c.name << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.stderrHas))) << c.name << ": " << r.err.toStdString();
        if (c.status == 0 && c.args.contains(QStringLiteral("--help"))) {
            EXPECT_TRUE(r.out.contains(QStringLiteral("--import <pasta>"))) << c.name;
        }
        if (c.args == QStringList{QStringLiteral("--version")}) {
            EXPECT_EQ(r.out, QStringLiteral("Orvane Pro 1.1.18\n"));
        }
    }
}

TEST(StartupBinary, SnapshotWithPathSavesTheWindow)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("exame")));
    const QString png = dir.filePath(QStringLiteral("tela.png"));
    const auto r = runProcess(workstationBinary(),
                              {QStringLiteral("--snapshot"), png, dir.filePath(QStringLiteral("exame"))},
                              60000, isolatedEnvironment(dir));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QImage image(png);
    EXPECT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 640);

    // An unwritable target ends with 1.
    const auto bad = runProcess(workstationBinary(),
                                {QStringLiteral("--snapshot"), dir.filePath(QStringLiteral("falta/x.png")),
                                 dir.filePath(QStringLiteral("exame"))},
                                60000, isolatedEnvironment(dir));
    EXPECT_EQ(bad.exitCode, 1);
}

TEST(StartupBinary, SkippedOpenGlCheckReachesTheWindowAndTakesHandOvers)
{
    QTemporaryDir dir;
    auto env = isolatedEnvironment(dir);
    env.insert(QStringLiteral("QD_SKIP_GL_CHECK"), QStringLiteral("1"));
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(workstationBinary(), {});
    ASSERT_TRUE(first.waitForStarted());
    const QString socket = dir.filePath(QStringLiteral("run/OrvanePro-medico"));
    for (int i = 0; i < 200 && !QFileInfo::exists(socket); ++i)
        QThread::msleep(50);
    ASSERT_TRUE(QFileInfo::exists(socket));
    EXPECT_EQ(first.state(), QProcess::Running); // not stopped by the OpenGL check

    // A second start without arguments and one with a launch link hand over
    // and end at once; one with a path opens its own window (it runs on).
    EXPECT_EQ(runProcess(workstationBinary(), {}, 20000, env).exitCode, 0);
    EXPECT_EQ(
        runProcess(workstationBinary(), {QStringLiteral("orvanepro://exame?id=1")}, 20000, env).exitCode, 0);
    const auto withPath = runProcess(workstationBinary(), {dir.path()}, 1500, env);
    EXPECT_TRUE(withPath.timedOut);
    EXPECT_EQ(first.state(), QProcess::Running);
    first.terminate();
    first.waitForFinished(5000);
}

TEST(StartupBinary, SettingsThatAreNotAFileAreSetAsideAndTheProgramStarts)
{
    struct Case
    {
        const char* name;
        bool dataDir; // QD_DATA_DIR set: ".ini" files under it
        bool fifo;    // else a folder in the file's place
    } cases[] = {{"FIFO in the data folder", true, true},
                 {"FIFO in the user's configuration", false, true},
                 {"folder in the file's place", true, false}};
    for (const Case& c : cases) {
        QTemporaryDir dir;
        auto env = isolatedEnvironment(dir);
        if (!c.dataDir)
            env.remove(QStringLiteral("QD_DATA_DIR"));
        const QString folder =
            dir.filePath(c.dataDir ? QStringLiteral("qd/Brennic") : QStringLiteral("config/Brennic"));
        const QString settings =
            folder + (c.dataDir ? QStringLiteral("/Orvane Pro.ini") : QStringLiteral("/Orvane Pro.conf"));
        ASSERT_TRUE(QDir().mkpath(folder));
        if (c.fifo)
            ASSERT_EQ(::mkfifo(QFile::encodeName(settings).constData(), 0600), 0);
        else
            ASSERT_TRUE(QDir().mkpath(settings));
        // Blocked on the FIFO, the run would only end at the time-out. A
        // snapshot run reads the settings and ends by itself (help and
        // version end before any setting is read).
        QDir().mkpath(dir.filePath(QStringLiteral("exame")));
        const auto r = runProcess(workstationBinary(),
                                  {QStringLiteral("--snapshot"), dir.filePath(QStringLiteral("tela.png")),
                                   dir.filePath(QStringLiteral("exame"))},
                                  30000, env);
        EXPECT_FALSE(r.timedOut) << c.name;
        EXPECT_EQ(r.exitCode, 0) << c.name << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("não era um arquivo comum e foi posto de lado")))
            << c.name << r.err.toStdString();
        const QStringList aside = QDir(folder).entryList({QStringLiteral("Orvane Pro.*.posto-de-lado-*")},
                                                         QDir::AllEntries | QDir::System);
        EXPECT_EQ(aside.size(), 1) << c.name;
    }
}

} // namespace
