// The shared fixture of the tests that drive the workstation's windows: a
// temporary folder that holds the private data folder ("QD_DATA_DIR") and the
// studies the test writes, and waiting on a condition while events run.
#pragma once

#include "tests/support/wait.h"
#include "tools/samplegen/sample_generator.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace qd::test {

class AppFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        qputenv("QD_DATA_DIR", dir_.filePath(QStringLiteral("qd")).toUtf8());
    }
    void TearDown() override { qunsetenv("QD_DATA_DIR"); }

    // A generated CT series written into `name` (a folder of the temporary
    // folder); the generator's answer, its error already checked.
    qd::tools::samplegen::WriteResult writeCtInto(const QString& name,
                                                  const qd::tools::samplegen::CtOptions& options)
    {
        const auto r = qd::tools::samplegen::writeCt(
            options, std::filesystem::u8path(dir_.filePath(name).toStdString()));
        EXPECT_TRUE(r.error.empty()) << r.error;
        return r;
    }

    QTemporaryDir dir_;
};

} // namespace qd::test
