// Owner-only work folders: created 0700, tightened when ours, refused when a
// link or not a directory, and unpredictable names from mkdtemp.
#include "platform/private_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace qd::platform;

mode_t modeOf(const QString& path)
{
    struct stat st = {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 0777;
}

TEST(ArchivePrivateFolder, CreatedTightenedOrRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fresh = dir.filePath(QStringLiteral("a/b/zip"));
    EXPECT_FALSE(isPrivateFolder(fresh));
    ASSERT_TRUE(ensurePrivateFolder(fresh));
    EXPECT_EQ(modeOf(fresh), mode_t(0700));
    EXPECT_TRUE(isPrivateFolder(fresh));

    const QString open = dir.filePath(QStringLiteral("aberta"));
    QDir().mkpath(open);
    ::chmod(QFile::encodeName(open).constData(), 0777);
    EXPECT_FALSE(isPrivateFolder(open));
    EXPECT_TRUE(ensurePrivateFolder(open));
    EXPECT_EQ(modeOf(open), mode_t(0700));

    // A link planted where the folder should be is not followed.
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(fresh, link));
    EXPECT_FALSE(isPrivateFolder(link));
    EXPECT_FALSE(ensurePrivateFolder(link));

    const QString file = dir.filePath(QStringLiteral("arquivo"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(ensurePrivateFolder(file));
    EXPECT_FALSE(ensurePrivateFolder(QString()));
}

TEST(ArchivePrivateFolder, UniqueFoldersAreFreshAndOwnerOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString a = makeUniqueFolder(dir.path(), QStringLiteral("zip-"));
    const QString b = makeUniqueFolder(dir.path(), QStringLiteral("zip-"));
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    EXPECT_NE(a, b);
    EXPECT_TRUE(QFileInfo(a).fileName().startsWith(QStringLiteral("zip-")));
    EXPECT_EQ(QFileInfo(a).fileName().size(), 10);
    EXPECT_TRUE(isPrivateFolder(a));
    EXPECT_TRUE(makeUniqueFolder(dir.filePath(QStringLiteral("nao/existe")), QStringLiteral("x")).isEmpty());
    EXPECT_TRUE(userCacheFolder().size() > 1);
}

} // namespace
