// On an X display with Mesa: the OpenGL check passes, in this process and
// in the real executable.
#include "app/startup/opengl_check.h"
#include "tests/app/startup_env.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

namespace {

TEST(OpenGlCheck, MesaOffersTheNeededVersion)
{
    QObject owner;
    const auto probe = qd::app::probeOpenGl(&owner);
    ASSERT_TRUE(probe.available);
    EXPECT_TRUE(probe.passes) << probe.found.toStdString();
    EXPECT_EQ(probe.found, QStringLiteral("%1.%2").arg(probe.major).arg(probe.minor));
    EXPECT_FALSE(probe.renderer.isEmpty());
    EXPECT_EQ(probe.software, qd::app::isSoftwareRenderer(probe.renderer));
}

TEST(OpenGlCheck, VersionAndRendererRules)
{
    EXPECT_FALSE(qd::app::openGlVersionPasses(3, 1));
    EXPECT_TRUE(qd::app::openGlVersionPasses(3, 2));
    EXPECT_TRUE(qd::app::openGlVersionPasses(4, 0));
    EXPECT_FALSE(qd::app::openGlVersionPasses(2, 9));
    EXPECT_TRUE(qd::app::isSoftwareRenderer(QStringLiteral("LLVMPIPE (LLVM 15.0.6, 256 bits)")));
    EXPECT_TRUE(qd::app::isSoftwareRenderer(QStringLiteral("Gallium softpipe")));
    EXPECT_FALSE(qd::app::isSoftwareRenderer(QStringLiteral("AMD Radeon")));
}

TEST(OpenGlCheck, ExecutablePassesTheCheckOnTheDisplay)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY"));
    QTemporaryDir dir;
    auto env = qd::test::isolatedEnvironment(dir);
    env.insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("DISPLAY"));
    if (qEnvironmentVariableIsSet("XAUTHORITY"))
        env.insert(QStringLiteral("XAUTHORITY"), qEnvironmentVariable("XAUTHORITY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess app;
    app.setProcessEnvironment(env);
    app.start(qd::test::workstationBinary(), {});
    ASSERT_TRUE(app.waitForStarted());
    // The socket exists before the check; a failed check would end the
    // process with 3 within a moment.
    const QString socket = dir.filePath(QStringLiteral("run/OrvanePro-medico"));
    for (int i = 0; i < 200 && !QFileInfo::exists(socket); ++i)
        QThread::msleep(50);
    EXPECT_FALSE(app.waitForFinished(3000)) << app.exitCode() << app.readAllStandardError().toStdString();
    EXPECT_EQ(app.state(), QProcess::Running);
    app.terminate();
    app.waitForFinished(5000);
}

} // namespace
