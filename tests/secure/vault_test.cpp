// The vault: the owner-only file store on disk (modes, links, names that
// clean up alike), the per-data-folder account names, the cache and the
// settings secrets that move into the vault.
#include "secure/vault.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace qd::secure;

namespace {

int modeOf(const QString& path)
{
    struct stat st
    {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

struct StoreScope
{
    explicit StoreScope(std::shared_ptr<VaultStore> store) { setVaultStore(std::move(store)); }
    ~StoreScope() { setVaultStore(nullptr); }
};

} // namespace

TEST(VaultFiles, OwnerOnlyAtomicAndNeverThroughALink)
{
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("dados/Orvane Pro/cofre"));
    auto store = std::make_shared<FileVaultStore>(folder);
    StoreScope scope(store);

    ASSERT_TRUE(writeSecret(QStringLiteral("ornep-renovacao"), QByteArray("token-1")));
    EXPECT_EQ(modeOf(folder), 0700);
    const QString file = store->fileFor(vaultAccountName(QStringLiteral("ornep-renovacao")));
    EXPECT_EQ(modeOf(file), 0600);
    EXPECT_EQ(readSecret(QStringLiteral("ornep-renovacao")).value_or("x"), QByteArray("token-1"));
    ASSERT_TRUE(saveSecret(QStringLiteral("vazio"), QByteArray()));
    ASSERT_TRUE(readSecret(QStringLiteral("vazio")).has_value());
    EXPECT_TRUE(readSecret(QStringLiteral("vazio"))->isEmpty());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("tmp")).size(), 0);

    // Names that clean up to the same text keep files of their own.
    ASSERT_TRUE(writeSecret(QStringLiteral("pacs wado"), QByteArray("a")));
    ASSERT_TRUE(writeSecret(QStringLiteral("pacs/wado"), QByteArray("b")));
    EXPECT_EQ(readSecret(QStringLiteral("pacs wado")).value_or(""), QByteArray("a"));
    EXPECT_EQ(readSecret(QStringLiteral("pacs/wado")).value_or(""), QByteArray("b"));

    // A file swapped for a link to another user's file reads as absent.
    QFile other(home.filePath(QStringLiteral("outro")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("plantado");
    other.close();
    QFile::remove(file);
    ASSERT_TRUE(QFile::link(other.fileName(), file));
    EXPECT_FALSE(readSecret(QStringLiteral("ornep-renovacao")).has_value());

    deleteSecret(QStringLiteral("pacs wado"));
    EXPECT_FALSE(readSecret(QStringLiteral("pacs wado")).has_value());

    // A vault folder opened to others is tightened; one that is a link is refused.
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    ASSERT_TRUE(writeSecret(QStringLiteral("de novo"), QByteArray("c")));
    EXPECT_EQ(modeOf(folder), 0700);
    const QString linked = home.filePath(QStringLiteral("ligado"));
    ASSERT_TRUE(QFile::link(folder, linked));
    FileVaultStore throughLink(linked);
    EXPECT_FALSE(throughLink.write(QStringLiteral("x"), "y"));
    EXPECT_FALSE(throughLink.read(vaultAccountName(QStringLiteral("de novo"))).has_value());
}

TEST(VaultNames, DataFolderGivesItsOwnAccountName)
{
    qunsetenv("QD_DATA_DIR");
    EXPECT_EQ(vaultAccountName(QStringLiteral("ornep-dispositivo")), QStringLiteral("ornep-dispositivo"));
    QTemporaryDir data;
    QDir(data.path()).mkpath(QStringLiteral("a/b"));
    qputenv("QD_DATA_DIR", QFile::encodeName(data.filePath(QStringLiteral("a/b"))));
    const QString direct = vaultAccountName(QStringLiteral("k"));
    qputenv("QD_DATA_DIR", QFile::encodeName(data.filePath(QStringLiteral("a/../a/b/"))));
    EXPECT_EQ(vaultAccountName(QStringLiteral("k")), direct);
    EXPECT_TRUE(direct.startsWith(QStringLiteral("k@")));
    EXPECT_EQ(direct.size(), 2 + 12);
    qunsetenv("QD_DATA_DIR");
}

TEST(VaultSettings, PlainSecretMovesInAndRefusedOneLastsTheSession)
{
    auto store = std::make_shared<MemoryVaultStore>();
    StoreScope scope(store);
    QSettings settings;
    settings.setValue(QStringLiteral("ia/chave"), QStringLiteral("sk-123"));
    bool failed = false;
    EXPECT_EQ(readSecretSetting(QStringLiteral("ia/chave"), QStringLiteral("ia_chave"), &failed),
              QStringLiteral("sk-123"));
    EXPECT_FALSE(failed);
    EXPECT_FALSE(settings.contains(QStringLiteral("ia/chave")));
    EXPECT_TRUE(settings.value(QStringLiteral("ia/chaveNoCofre")).toBool());
    EXPECT_EQ(readSecretSetting(QStringLiteral("ia/chave"), QStringLiteral("ia_chave")),
              QStringLiteral("sk-123"));

    // The store refuses: the text lasts until the program ends, nothing older comes back.
    store->refuseWrites = true;
    EXPECT_FALSE(storeSecretSetting(QStringLiteral("ia/chave"), QStringLiteral("ia_chave"),
                                    QStringLiteral("novo"), false));
    EXPECT_EQ(readSecretSetting(QStringLiteral("ia/chave"), QStringLiteral("ia_chave")),
              QStringLiteral("novo"));
    EXPECT_FALSE(settings.contains(QStringLiteral("ia/chaveNoCofre")));
    EXPECT_TRUE(storeSecretSetting(QStringLiteral("ia/chave"), QStringLiteral("ia_chave"), QString(), true));
    EXPECT_EQ(sessionSecret(QStringLiteral("ia_chave")).value_or(QString()), QStringLiteral("novo"));

    // Flag set, no plain value, nothing in the store: empty, with the failure flag.
    setVaultStore(std::make_shared<MemoryVaultStore>());
    settings.setValue(QStringLiteral("ia/chaveNoCofre"), true);
    failed = false;
    EXPECT_TRUE(readSecretSetting(QStringLiteral("ia/chave"), QStringLiteral("ia_chave"), &failed).isEmpty());
    EXPECT_TRUE(failed);
}
