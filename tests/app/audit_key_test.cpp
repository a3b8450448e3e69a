// The audit's pseudonym key: made once, owner-only, and never replaced when
// the stored one cannot be used.
#include "app/audit/audit.h"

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

} // namespace
