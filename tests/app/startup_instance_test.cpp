// Instance name, the private socket folder and the peer check.
#include "app/startup/single_instance.h"
#include "tests/app/startup_env.h"

#include <QDir>
#include <QHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace qd::app;

// Sets or clears environment variables for one scope.
class EnvScope
{
public:
    void set(const char* name, const char* value)
    {
        if (!saved_.contains(name))
            saved_.insert(name,
                          qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~EnvScope()
    {
        for (auto it = saved_.begin(); it != saved_.end(); ++it) {
            if (it.value())
                qputenv(it.key().constData(), *it.value());
            else
                qunsetenv(it.key().constData());
        }
    }

private:
    QHash<QByteArray, std::optional<QByteArray>> saved_;
};

TEST(SingleInstance, NameFollowsUserAndTestCopy)
{
    struct Case
    {
        const char* user;
        const char* username;
        const char* teste;
        QString expected;
    };
    const QString uid = QString::number(getuid());
    const Case cases[] = {
        {"ana", "outro", nullptr, QStringLiteral("OrvanePro-ana")},
        {nullptr, "bia", nullptr, QStringLiteral("OrvanePro-bia")},
        {nullptr, "bia", "main 0123abcd", QStringLiteral("OrvanePro-teste-bia")},
        {"ana", nullptr, "", QStringLiteral("OrvanePro-ana")},
        // No name at all must not be one socket shared by every user.
        {nullptr, nullptr, nullptr, QStringLiteral("OrvanePro-") + uid},
        {nullptr, nullptr, "x", QStringLiteral("OrvanePro-teste-") + uid},
    };
    for (const auto& c : cases) {
        EnvScope env;
        env.set("USER", c.user);
        env.set("USERNAME", c.username);
        env.set("QD_TESTE", c.teste);
        EXPECT_EQ(instanceSocketName(), c.expected);
    }
}

TEST(SingleInstance, SocketFolderIsPrivateToTheUser)
{
    QTemporaryDir dir;
    EnvScope env;
    env.set("HOME", QFile::encodeName(dir.path()).constData());

    // A runtime folder that others can enter is not used.
    const QString open = dir.filePath(QStringLiteral("aberta"));
    QDir().mkpath(open);
    chmod(QFile::encodeName(open).constData(), 0777);
    env.set("XDG_RUNTIME_DIR", QFile::encodeName(open).constData());
    EXPECT_EQ(instanceSocketFolder(), dir.filePath(QStringLiteral(".cache/orvane-pro/run")));
    struct stat st
    {};
    ASSERT_EQ(stat(QFile::encodeName(instanceSocketFolder()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    env.set("XDG_RUNTIME_DIR", nullptr);
    EXPECT_EQ(instanceSocketFolder(), dir.filePath(QStringLiteral(".cache/orvane-pro/run")));

    // A symbolic link in place of the folder is refused.
    const QString link = dir.filePath(QStringLiteral("ligacao"));
    ASSERT_EQ(symlink(QFile::encodeName(open).constData(), QFile::encodeName(link).constData()), 0);
    EXPECT_FALSE(ensurePrivateFolder(link));
}

TEST(SingleInstance, FolderOfAnotherUserIsRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs root";
    QTemporaryDir dir;
    const QString foreign = dir.filePath(QStringLiteral("alheia"));
    QDir().mkpath(foreign);
    ASSERT_EQ(chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
    EXPECT_FALSE(ensurePrivateFolder(foreign));

    EnvScope env;
    env.set("XDG_RUNTIME_DIR", QFile::encodeName(foreign).constData());
    env.set("HOME", QFile::encodeName(dir.path()).constData());
    EXPECT_NE(instanceSocketFolder(), foreign);
}

TEST(SingleInstance, PeerIsIdentifiedAndServerIsUserOnly)
{
    QTemporaryDir dir;
    EnvScope env;
    env.set("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()).constData());
    env.set("USER", "medico");
    QLocalServer server;
    ASSERT_TRUE(listenForInstances(server));
    struct stat st
    {};
    ASSERT_EQ(stat(QFile::encodeName(server.fullServerName()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u);

    QLocalSocket client;
    client.connectToServer(server.fullServerName());
    ASSERT_TRUE(client.waitForConnected(1000));
    ASSERT_TRUE(server.waitForNewConnection(1000));
    QLocalSocket* accepted = server.nextPendingConnection();
    EXPECT_EQ(peerUid(accepted->socketDescriptor()), geteuid());
    EXPECT_EQ(peerUid(client.socketDescriptor()), geteuid());
    EXPECT_EQ(peerUid(-1), static_cast<uid_t>(-1));

    // A stale socket file of a dead instance does not stop the next listener.
    server.close();
    QLocalServer again;
    EXPECT_TRUE(listenForInstances(again));
}

TEST(SingleInstance, NobodyListeningMeansNoHandOver)
{
    QTemporaryDir dir;
    EnvScope env;
    env.set("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()).constData());
    EXPECT_FALSE(handOverToRunningInstance(QStringLiteral("orvanepro://x")));
}

} // namespace
