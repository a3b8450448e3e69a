// The DICOM network configuration: defaults, the stored form, and the node
// credentials that live in the vault (never in the settings file), tied to
// the node's address rather than its place in the list.
#include "app/netconfig/pacs_config.h"
#include "secure/vault.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using qd::app::loadPacsConfig;
using qd::app::PacsConfig;
using qd::app::savePacsConfig;

qd::net::Node webNode(const std::string& name, const std::string& host, const std::string& auth)
{
    qd::net::Node n;
    n.name = name;
    n.aeTitle = name;
    n.host = host;
    n.useWado = true;
    n.wadoUrl = "https://" + host + "/dicom-web";
    n.wadoAuth = auth;
    return n;
}

// Everything the settings file holds, as one text.
QString settingsText()
{
    QSettings settings;
    settings.sync();
    QFile f(settings.fileName());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class PacsConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QSettings().clear();
        qd::secure::setVaultFolder(vault_.filePath(QStringLiteral("cofre")));
    }
    void TearDown() override { qd::secure::setVaultFolder(QString()); }

    // A vault that can neither store nor give back anything.
    void breakVault()
    {
        QFile blocker(vault_.filePath(QStringLiteral("bloqueio")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        qd::secure::setVaultFolder(blocker.fileName());
    }
    void mendVault() { qd::secure::setVaultFolder(vault_.filePath(QStringLiteral("cofre"))); }

    QTemporaryDir vault_;
};

TEST_F(PacsConfigTest, DefaultsAndTheStoredForm)
{
    qunsetenv("QD_DATA_DIR");
    PacsConfig fresh = loadPacsConfig();
    EXPECT_EQ(fresh.aeTitle, "ORVANE");
    EXPECT_EQ(fresh.port, 11112);
    EXPECT_EQ(fresh.timeout, 30);
    EXPECT_TRUE(fresh.listen);
    EXPECT_FALSE(fresh.receiveOnlyFromNodes);
    EXPECT_TRUE(fresh.nodes.empty());
    qputenv("QD_DATA_DIR", vault_.path().toUtf8());
    EXPECT_FALSE(loadPacsConfig().listen);
    qunsetenv("QD_DATA_DIR");

    // wadoParallel is clamped on loading: below 2 reads 1, above 32 reads 32.
    const std::pair<QVariant, int> parallel[] = {
        {0, 1}, {1, 1}, {-5, 1}, {17, 17}, {33, 32}, {100, 32}, {QVariant(), 16}, {QStringLiteral("x"), 1}};
    {
        QSettings s;
        s.beginGroup(QStringLiteral("pacs"));
        s.beginWriteArray(QStringLiteral("nodes"));
        for (int i = 0; i < int(std::size(parallel)); ++i) {
            s.setArrayIndex(i);
            s.setValue(QStringLiteral("name"), QStringLiteral("N%1").arg(i));
            if (parallel[i].first.isValid())
                s.setValue(QStringLiteral("wadoParallel"), parallel[i].first);
        }
        s.endArray();
        s.setValue(QStringLiteral("servidorEscolhido"), QStringLiteral("N1"));
    }
    PacsConfig config = loadPacsConfig();
    ASSERT_EQ(config.nodes.size(), std::size(parallel));
    for (std::size_t i = 0; i < std::size(parallel); ++i) {
        EXPECT_EQ(config.nodes[i].wadoParallel, parallel[i].second) << i;
        EXPECT_EQ(config.nodes[i].port, 104);
    }

    // A save writes every field back and leaves other keys of the group alone.
    config.aeTitle = "ESTACAO";
    config.port = 4242;
    config.receiveOnlyFromNodes = true;
    config.nodes.resize(1);
    config.nodes[0].useGet = true;
    config.nodes[0].sendSyntax = "jpegLsLossless";
    ASSERT_TRUE(savePacsConfig(config));
    const PacsConfig back = loadPacsConfig();
    EXPECT_EQ(back.aeTitle, "ESTACAO");
    EXPECT_EQ(back.port, 4242);
    EXPECT_TRUE(back.receiveOnlyFromNodes);
    ASSERT_EQ(back.nodes.size(), 1u);
    EXPECT_TRUE(back.nodes[0].useGet);
    EXPECT_EQ(back.nodes[0].sendSyntax, "jpegLsLossless");
    EXPECT_EQ(QSettings().value(QStringLiteral("pacs/servidorEscolhido")).toString(), QStringLiteral("N1"));
}

// A plain credential left in the settings moves into the vault and leaves
// the file; the vault file is private to its owner.
TEST_F(PacsConfigTest, PlainCredentialMovesIntoTheOwnerOnlyVault)
{
    {
        QSettings s;
        s.beginGroup(QStringLiteral("pacs"));
        s.beginWriteArray(QStringLiteral("nodes"));
        s.setArrayIndex(0);
        s.setValue(QStringLiteral("name"), QStringLiteral("Web"));
        s.setValue(QStringLiteral("host"), QStringLiteral("pacs.exemplo"));
        s.setValue(QStringLiteral("wadoUrl"), QStringLiteral("https://pacs.exemplo/dicom-web"));
        s.setValue(QStringLiteral("wadoAuth"), QStringLiteral("medico:s3gr3d0"));
        s.endArray();
    }
    qputenv("QD_TESTE", "1"); // a test copy keeps no plain copy either
    const PacsConfig config = loadPacsConfig();
    qunsetenv("QD_TESTE");
    ASSERT_EQ(config.nodes.size(), 1u);
    EXPECT_EQ(config.nodes[0].wadoAuth, "medico:s3gr3d0");
    EXPECT_FALSE(settingsText().contains(QStringLiteral("s3gr3d0")));
    EXPECT_TRUE(QSettings().value(QStringLiteral("pacs/nodes/1/wadoAuthNoCofre")).toBool());
    const QString name = qd::app::nodeVaultNames(config.nodes).front();
    qd::secure::forgetCachedSecrets();
    EXPECT_EQ(qd::secure::readSecret(name).value_or(QByteArray()), QByteArray("medico:s3gr3d0"));
    const QFileInfo folder(qd::secure::vaultFolder());
    EXPECT_EQ(int(folder.permissions() & 0x0077), 0) << "folder 0700";
    for (const QFileInfo& f : QDir(folder.filePath()).entryInfoList(QDir::Files))
        EXPECT_EQ(f.permissions() &
                      (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                  QFile::Permissions())
            << f.fileName().toStdString();
    EXPECT_EQ(qd::app::takePacsVaultWarning(), QString());
}

// Credentials follow their node: reordering and removing nodes never hands
// one server's credential to another, also when one of them could not be
// read from the vault this run.
TEST_F(PacsConfigTest, CredentialsFollowTheirNodeNotItsPosition)
{
    PacsConfig config;
    config.nodes = {webNode("A", "a.exemplo", "ua:pa"), webNode("B", "b.exemplo", "Bearer tb"),
                    webNode("C", "c.exemplo", "uc:pc")};
    ASSERT_TRUE(savePacsConfig(config));
    std::swap(config.nodes[0], config.nodes[2]); // C, B, A
    ASSERT_TRUE(savePacsConfig(config));
    qd::secure::forgetCachedSecrets();
    PacsConfig back = loadPacsConfig();
    ASSERT_EQ(back.nodes.size(), 3u);
    EXPECT_EQ(back.nodes[0].wadoAuth, "uc:pc");
    EXPECT_EQ(back.nodes[1].wadoAuth, "Bearer tb");
    EXPECT_EQ(back.nodes[2].wadoAuth, "ua:pa");

    // B's item cannot be read this run. A new node without a credential put
    // in B's old place must not inherit B's item, and B keeps its own.
    const QString bName = qd::app::nodeVaultNames(back.nodes)[1];
    const QByteArray bValue = qd::secure::readSecret(bName).value_or(QByteArray());
    qd::secure::deleteSecret(bName);
    qd::secure::forgetCachedSecrets();
    back = loadPacsConfig(); // B unreadable
    EXPECT_EQ(back.nodes[1].wadoAuth, "");
    EXPECT_FALSE(qd::app::takePacsVaultWarning().isEmpty());
    ASSERT_TRUE(qd::secure::saveSecret(bName, bValue));                       // the vault answers again later
    back.nodes.insert(back.nodes.begin() + 1, webNode("D", "d.exemplo", "")); // C, D, B, A
    ASSERT_TRUE(savePacsConfig(back));
    qd::secure::forgetCachedSecrets();
    const PacsConfig moved = loadPacsConfig();
    ASSERT_EQ(moved.nodes.size(), 4u);
    EXPECT_EQ(moved.nodes[1].name, "D");
    EXPECT_EQ(moved.nodes[1].wadoAuth, "") << "D must never get B's token";
    EXPECT_EQ(moved.nodes[2].wadoAuth, "Bearer tb") << "B's own item, kept while it could not be read";
    EXPECT_EQ(moved.nodes[3].wadoAuth, "ua:pa");

    // Removing a node deletes its item; the others stay.
    const QStringList before = qd::app::nodeVaultNames(moved.nodes);
    PacsConfig fewer = moved;
    fewer.nodes.erase(fewer.nodes.begin());
    ASSERT_TRUE(savePacsConfig(fewer));
    qd::secure::forgetCachedSecrets();
    EXPECT_FALSE(qd::secure::readSecret(before[0]).has_value());
    EXPECT_FALSE(qd::secure::readSecret(before[1]).has_value()) << "D never had one";
    EXPECT_TRUE(qd::secure::readSecret(before[2]).has_value());
    EXPECT_FALSE(settingsText().contains(QStringLiteral("ua:pa")));
}

// A vault that refuses: the credential holds for this run only and never
// lands in the settings file; the next start says it must be typed again.
TEST_F(PacsConfigTest, RefusingVaultKeepsTheCredentialForTheRunOnly)
{
    breakVault();
    PacsConfig config;
    config.nodes = {webNode("A", "a.exemplo", "medico:segredo")};
    EXPECT_FALSE(savePacsConfig(config));
    EXPECT_FALSE(settingsText().contains(QStringLiteral("segredo")));
    EXPECT_EQ(loadPacsConfig().nodes.front().wadoAuth, "medico:segredo") << "session copy";

    // An old plain copy that cannot move into the vault leaves the file too.
    {
        QSettings s;
        s.setValue(QStringLiteral("pacs/nodes/1/host"), QStringLiteral("b.exemplo"));
        s.setValue(QStringLiteral("pacs/nodes/1/wadoAuth"), QStringLiteral("velho:segredo2"));
    }
    const PacsConfig loaded = loadPacsConfig();
    EXPECT_EQ(loaded.nodes.front().wadoAuth, "velho:segredo2");
    EXPECT_FALSE(settingsText().contains(QStringLiteral("segredo2")));
    const QString warning = qd::app::takePacsVaultWarning();
    EXPECT_FALSE(warning.isEmpty());
    // Later warnings of the run are not kept once one was shown.
    qd::secure::forgetCachedSecrets();
    qd::secure::setSessionSecret(qd::app::nodeVaultNames(loaded.nodes).front(), QString());
    loadPacsConfig();
    EXPECT_EQ(qd::app::takePacsVaultWarning(), QString());
}

} // namespace
