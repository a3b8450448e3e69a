// The test environment finds the programs and the dictionary the build made.
#include "tests/support/test_env.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace qd::test;

TEST(TestEnv, BuildPlacesTheDicomDictionaryBesideThePrograms)
{
    const QFileInfo dict(binDir() + QStringLiteral("/dcmtk/dicom.dic"));
    ASSERT_TRUE(dict.isFile()) << dict.filePath().toStdString();
    EXPECT_GT(dict.size(), 100000);
}

TEST(TestEnv, ProcessResultReportsExitCodeOutputAndMissingPrograms)
{
    const auto ok =
        runProcess(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo oi; exit 3")});
    EXPECT_EQ(ok.exitCode, 3);
    EXPECT_EQ(ok.out.trimmed(), QStringLiteral("oi"));

    const auto missing = runProcess(QStringLiteral("/nonexistent/program"), {});
    EXPECT_EQ(missing.exitCode, -1);

    const auto slow = runProcess(QStringLiteral("sleep"), {QStringLiteral("10")}, 200);
    EXPECT_TRUE(slow.timedOut);
}
