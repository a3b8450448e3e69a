// The audit's pseudonym key: made once, owner-only, and never replaced when
// the stored one cannot be used.
#include "app/audit/audit.h"
#include "tests/support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace qd::app;

TEST(AuditKey, AKeyFileThatCannotBeUsedIsKeptAndPseudonymsStillNeedAKey)
{
    QTemporaryDir dir;
    qputenv("QD_DATA_DIR", dir.path().toUtf8());
    const QString folder = dir.filePath(QStringLiteral("auditoria"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("chave-pseudonimo"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("abc"); // too short to be a key
    }
    const QString first = audit::pseudonym(QStringLiteral("p"), QStringLiteral("12345"));
    EXPECT_TRUE(first.startsWith(QStringLiteral("p:")));
    EXPECT_EQ(first, audit::pseudonym(QStringLiteral("p"), QStringLiteral(" 12345 ")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("abc")); // not replaced
    qunsetenv("QD_DATA_DIR");
}

TEST(AuditKey, AFullDiscLeavesNoShortKeyBehind)
{
    QTemporaryDir dir;
    qputenv("QD_DATA_DIR", dir.path().toUtf8());
    const QString path = dir.filePath(QStringLiteral("auditoria/chave-pseudonimo"));
    QString first;
    {
        qd::test::FileSizeLimit full(0);
        ASSERT_TRUE(full.active());
        first = audit::pseudonym(QStringLiteral("p"), QStringLiteral("12345"));
    }
    EXPECT_TRUE(first.startsWith(QStringLiteral("p:")));
    // No empty key file that the next start would have to refuse for good.
    EXPECT_FALSE(QFile::exists(path));
    // The run keeps one key: the same text gives the same pseudonym.
    EXPECT_EQ(audit::pseudonym(QStringLiteral("p"), QStringLiteral("12345")), first);
    qunsetenv("QD_DATA_DIR");
}

} // namespace
