// The program log: where it lives, sealed lines readable with the test key,
// rotation at 2 MiB, the recent-actions ring, Qt and VTK routing, VTK repeat
// folding and re-entry from a message raised inside the writer.
#include "app/log/program_log.h"
#include "secure/sealed_record.h"
#include "tests/secure/sealed_test_reader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vtkNew.h>

#include <chrono>
#include <future>
#include <sys/stat.h>
#include <thread>

using namespace qd::app;

namespace {

class EnvVar
{
public:
    EnvVar(const char* name, const QByteArray& value) : name_(name)
    {
        had_ = qEnvironmentVariableIsSet(name);
        old_ = qgetenv(name);
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~EnvVar()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_ = false;
    QByteArray old_;
};

mode_t modeOf(const QString& path)
{
    struct stat st
    {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 0777;
}

// A data folder in a temporary place, a test recipient key in the settings,
// and the log opened there.
class LogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
        QSettings().setValue(qd::secure::kDiagnosticsKeySetting,
                             QString::fromLatin1(pair_.publicKey.toBase64()));
        data_ = std::make_unique<EnvVar>("QD_DATA_DIR", dataDir_.path().toUtf8());
    }
    void TearDown() override
    {
        setLogWriteProbe({});
        qInstallMessageHandler(nullptr);
        QSettings::setDefaultFormat(QSettings::NativeFormat);
    }

    QString logPath() const { return dataDir_.path() + QStringLiteral("/logs/orvane.reg"); }

    qd::test::OpenResult readLog(const QString& path) const
    {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            return {};
        return qd::test::openSealed(in.readAll(), pair_);
    }

    // Every line of the log, without time stamps; fails on any bad record.
    QStringList lines(const QString& path)
    {
        const auto opened = readLog(path);
        EXPECT_TRUE(opened.ok) << qPrintable(opened.error);
        static const QRegularExpression stamp(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} )"));
        QStringList out;
        for (const auto& c : opened.containers) {
            for (const QByteArray& r : c.records) {
                const QString line = QString::fromUtf8(r);
                EXPECT_TRUE(stamp.match(line).hasMatch() && line.endsWith(QLatin1Char('\n')))
                    << qPrintable(line);
                out.append(line.mid(24).chopped(1));
            }
        }
        return out;
    }

    QTemporaryDir settingsDir_;
    QTemporaryDir dataDir_;
    qd::test::TestKeyPair pair_ = qd::test::makeTestKeyPair();
    std::unique_ptr<EnvVar> data_;
};

} // namespace

TEST(LogPath, DataFolderOrXdgStateFolder)
{
    const QString app = QCoreApplication::applicationName();
    {
        EnvVar data("QD_DATA_DIR", "/srv/orvane");
        EXPECT_EQ(registryFilePath(), QStringLiteral("/srv/orvane/logs/orvane.reg"));
    }
    EnvVar data("QD_DATA_DIR", QByteArray());
    {
        EnvVar state("XDG_STATE_HOME", "/var/estado");
        EXPECT_EQ(registryFilePath(), QStringLiteral("/var/estado/%1/orvane.reg").arg(app));
    }
    for (const QByteArray& v : {QByteArray(), QByteArray("relativo/estado")}) {
        EnvVar state("XDG_STATE_HOME", v);
        EXPECT_EQ(registryFilePath(),
                  QDir::homePath() + QStringLiteral("/.local/state/%1/orvane.reg").arg(app));
    }
}

TEST(LogRotation, OnlyAboveTwoMebibytesReplacingTheOlderGeneration)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("orvane.reg"));
    const auto write = [](const QString& p, qint64 size, char fill) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(int(size), fill));
    };
    write(path + QStringLiteral(".1"), 10, 'v');
    write(path, kLogRotateBytes, 'a');
    rotateLogFile(path);
    EXPECT_EQ(QFileInfo(path).size(), kLogRotateBytes);
    EXPECT_EQ(QFileInfo(path + QStringLiteral(".1")).size(), 10);

    write(path, kLogRotateBytes + 1, 'b');
    rotateLogFile(path);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(QFileInfo(path + QStringLiteral(".1")).size(), kLogRotateBytes + 1);
    rotateLogFile(dir.filePath(QStringLiteral("nao-existe.reg")));
}

TEST_F(LogTest, OpensSealedOwnerOnlyLogWithRunHeader)
{
    const QString folder = QFileInfo(logPath()).absolutePath();
    QDir().mkpath(folder);
    for (const char* old : {"orvane.log", "orvane.log.1"}) {
        QFile f(folder + QLatin1Char('/') + QLatin1String(old));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("texto antigo sem proteção");
    }

    openLog();
    logLine(QStringLiteral("Série aberta"));
    qWarning("aviso %d", 7);

    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/orvane.log")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/orvane.log.1")));
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(logPath()), 0600u);

    const QStringList got = lines(logPath());
    ASSERT_EQ(got.size(), 3);
    EXPECT_TRUE(got[0].startsWith(QStringLiteral("==== %1 ").arg(QCoreApplication::applicationName())));
    EXPECT_TRUE(got[0].endsWith(QStringLiteral(" · ") + QSysInfo::currentCpuArchitecture()));
    EXPECT_EQ(got[1], QStringLiteral("Série aberta"));
    EXPECT_EQ(got[2], QStringLiteral("[Qt aviso] aviso 7"));
    EXPECT_TRUE(vtkOutputWindow::GetInstance()->IsA("LogOutputWindow"));
}

TEST_F(LogTest, NoRecipientKeyMeansNoFileButTheRingStillHearsIt)
{
    QSettings().setValue(qd::secure::kDiagnosticsKeySetting, QStringLiteral("não é uma chave"));
    openLog();
    logLine(QStringLiteral("linha sem arquivo"));
    EXPECT_FALSE(QFile::exists(logPath()));
    EXPECT_TRUE(recentActions().last().endsWith(QStringLiteral("linha sem arquivo")));
}

TEST_F(LogTest, RotatesWhileWritingAndStartsANewContainer)
{
    openLog();
    const QString big(300000, QLatin1Char('x'));
    int written = 0;
    while (!QFile::exists(logPath() + QStringLiteral(".1")) && written < 20)
        logLine(QStringLiteral("bloco %1 ").arg(++written) + big);
    ASSERT_TRUE(QFile::exists(logPath() + QStringLiteral(".1")));
    EXPECT_GT(QFileInfo(logPath() + QStringLiteral(".1")).size(), kLogRotateBytes);

    const auto fresh = readLog(logPath());
    ASSERT_TRUE(fresh.ok) << qPrintable(fresh.error);
    ASSERT_EQ(fresh.containers.size(), 1);
    ASSERT_EQ(fresh.containers[0].records.size(), 1);
    EXPECT_TRUE(QString::fromUtf8(fresh.containers[0].records[0])
                    .contains(QStringLiteral(" bloco %1 ").arg(written)));

    const QStringList old = lines(logPath() + QStringLiteral(".1"));
    ASSERT_EQ(old.size(), written); // the run header and every block but the last
    EXPECT_TRUE(old.last().startsWith(QStringLiteral("bloco %1 ").arg(written - 1)));
}

TEST_F(LogTest, WarningRaisedInsideTheWriterDoesNotDeadlock)
{
    openLog();
    setLogWriteProbe([] { qWarning("aviso de dentro do registro"); });
    std::promise<void> done;
    auto finished = done.get_future();
    std::thread([&done] {
        logLine(QStringLiteral("linha com aviso"));
        done.set_value();
    }).detach();
    ASSERT_EQ(finished.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "o registro travou";
    setLogWriteProbe({});
    logLine(QStringLiteral("depois"));

    const QStringList got = lines(logPath());
    ASSERT_GE(got.size(), 4);
    const int at = int(got.indexOf(QStringLiteral("linha com aviso")));
    ASSERT_GE(at, 0);
    EXPECT_EQ(got.value(at + 1), QStringLiteral("[Qt aviso] aviso de dentro do registro"));
    EXPECT_EQ(got.last(), QStringLiteral("depois"));
}

TEST_F(LogTest, QtMessageTypeNames)
{
    openLog();
    const QMessageLogContext context;
    struct Case
    {
        int type;
        const char* name;
    };
    const Case cases[] = {{QtDebugMsg, "debug"},
                          {QtWarningMsg, "aviso"},
                          {QtCriticalMsg, "crítico"},
                          {QtInfoMsg, "info"},
                          {7, "info"}};
    for (const Case& c : cases)
        qtMessageHandler(QtMsgType(c.type), context, QStringLiteral("m%1").arg(c.type));
    const QStringList got = lines(logPath());
    for (const Case& c : cases)
        EXPECT_TRUE(got.contains(QStringLiteral("[Qt %1] m%2").arg(QString::fromUtf8(c.name)).arg(c.type)))
            << c.name;
}

TEST(LogRing, KeepsTheLastFortyCutAndOnOneLine)
{
    for (int i = 0; i < 45; ++i)
        rememberAction(QStringLiteral("ação %1").arg(i));
    QStringList ring = recentActions();
    ASSERT_EQ(ring.size(), kActionSlots);
    EXPECT_TRUE(ring.first().endsWith(QStringLiteral("ação 5")));
    EXPECT_TRUE(ring.last().endsWith(QStringLiteral("ação 44")));

    logLine(QStringLiteral("primeira\nsegunda\r") + QString(300, QLatin1Char('z')));
    const QString last = recentActions().last();
    static const QRegularExpression time(QStringLiteral(R"(^\d\d:\d\d:\d\d )"));
    EXPECT_TRUE(time.match(last).hasMatch());
    EXPECT_EQ(last.mid(9), QStringLiteral("primeira segunda ") + QString(220 - 17, QLatin1Char('z')));

    // A long multi-byte text stops at 255 bytes in its slot.
    rememberAction(QString(300, QChar(0x00E7)));
    const std::uint32_t n = actionRingCount() - 1;
    EXPECT_EQ(strnlen(actionRingSlots()[n % kActionSlots], kActionSlotBytes), size_t(kActionSlotBytes - 1));
}

TEST_F(LogTest, VtkRepeatsFoldWithinTenSeconds)
{
    openLog();
    vtkNew<LogOutputWindow> window;
    const qint64 t0 = 1700000000000;
    for (int s = 0; s <= 24; ++s)
        window->displayTextAt("  Falha no filtro 0x7ffd1234  \n", t0 + s * 1000);
    window->displayTextAt("Falha no filtro 0xdead", t0 + 30000);
    window->displayTextAt("Outra coisa", t0 + 30001);

    QStringList vtk;
    for (const QString& l : lines(logPath())) {
        if (l.startsWith(QStringLiteral("[VTK] ")))
            vtk.append(l);
    }
    const QStringList expected{
        QStringLiteral("[VTK] Falha no filtro 0x7ffd1234"),
        QStringLiteral("[VTK] Falha no filtro 0x7ffd1234 (repetida mais 9 vezes desde a última linha)"),
        QStringLiteral("[VTK] Falha no filtro 0x7ffd1234 (repetida mais 9 vezes desde a última linha)"),
        QStringLiteral("[VTK] Falha no filtro 0xdead (repetida mais 4 vezes desde a última linha)"),
        QStringLiteral("[VTK] Outra coisa"),
    };
    EXPECT_EQ(vtk, expected);
}
