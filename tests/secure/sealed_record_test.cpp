// Sealed containers: round trips with a test recipient, record framing,
// tamper detection and the configured diagnostics key.
#include "secure/sealed_record.h"
#include "tests/secure/sealed_test_reader.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace qd::secure;
using qd::test::makeTestKeyPair;
using qd::test::openSealed;

namespace {

QByteArray patterned(int n)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 131 + 7) & 0xff);
    return b;
}

// Settings of the test live in a temporary INI file.
class IsolatedSettings
{
public:
    IsolatedSettings()
    {
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
    }
    ~IsolatedSettings() { QSettings::setDefaultFormat(QSettings::NativeFormat); }

private:
    QTemporaryDir dir_;
};

} // namespace

TEST(SealBytes, RoundTripsAndSplitsIntoChunks)
{
    const auto pair = makeTestKeyPair();
    struct Case
    {
        int size;
        int records;
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{kSealChunkBytes, 1}, Case{kSealChunkBytes + 1, 2}}) {
        const QByteArray data = patterned(c.size);
        const QByteArray sealed = sealBytes(data, QStringLiteral("teste"), pair.publicKey);
        ASSERT_TRUE(isSealed(sealed)) << c.size;
        const auto opened = openSealed(sealed, pair);
        ASSERT_TRUE(opened.ok) << c.size << qPrintable(opened.error);
        ASSERT_EQ(opened.containers.size(), 1);
        const auto& records = opened.containers.front().records;
        EXPECT_EQ(records.size(), c.records) << c.size;
        QByteArray joined;
        for (const QByteArray& r : records)
            joined += r;
        EXPECT_EQ(joined, data) << c.size;
        EXPECT_EQ(records.back().size(), c.size == kSealChunkBytes + 1 ? 1 : c.size);
    }
}

TEST(SealBytes, HeaderCarriesLabelCutAt255Bytes)
{
    const auto pair = makeTestKeyPair();
    const QByteArray longSealed = sealBytes("x", QString(300, QLatin1Char('a')), pair.publicKey);
    EXPECT_EQ(quint8(longSealed.at(4)), 255);
    EXPECT_EQ(longSealed.mid(5, 255), QByteArray(255, 'a'));
    const QByteArray unnamed = sealBytes("x", QString(), pair.publicKey);
    EXPECT_EQ(quint8(unnamed.at(4)), 0);
    EXPECT_EQ(openSealed(unnamed, pair).containers.front().records.front(), QByteArray("x"));
}

TEST(SealBytes, FreshEphemeralKeyEachTime)
{
    const auto pair = makeTestKeyPair();
    const QByteArray a = sealBytes("mesmo texto", QStringLiteral("k"), pair.publicKey);
    const QByteArray b = sealBytes("mesmo texto", QStringLiteral("k"), pair.publicKey);
    EXPECT_EQ(a.left(6), b.left(6));
    EXPECT_NE(a.mid(6, 32), b.mid(6, 32));
    EXPECT_NE(a.mid(38), b.mid(38));
}

TEST(SealBytes, RefusesRecipientKeysOfWrongLength)
{
    for (int n : {0, 31, 33})
        EXPECT_TRUE(sealBytes("dados", QStringLiteral("k"), QByteArray(n, '\x09')).isEmpty()) << n;
}

TEST(SealBytes, DetectsTamperingAndWrongKey)
{
    const auto pair = makeTestKeyPair();
    const QByteArray sealed = sealBytes("Aviso ao médico [PACS-01]", QStringLiteral("k"), pair.publicKey);
    const int header = 5 + 1 + 32;
    // Ephemeral key, length word, ciphertext and tag each break the record.
    for (int at : {header - 1, header, header + 5, sealed.size() - 1}) {
        QByteArray bad = sealed;
        bad[at] = char(bad.at(at) ^ 0x01);
        EXPECT_FALSE(openSealed(bad, pair).ok) << at;
    }
    EXPECT_FALSE(openSealed(sealed.left(sealed.size() - 1), pair).ok);
    EXPECT_FALSE(openSealed(sealed, makeTestKeyPair()).ok);
    EXPECT_TRUE(openSealed(sealed, pair).ok);
}

TEST(IsSealed, NeedsTheWholeMagic)
{
    struct Case
    {
        QByteArray bytes;
        bool sealed;
    };
    for (const Case& c : {Case{"", false}, Case{"QDR", false}, Case{"QDR1", true}, Case{"QDR1abc", true},
                          Case{"qdr1", false}, Case{"XQDR1", false}})
        EXPECT_EQ(isSealed(c.bytes), c.sealed) << c.bytes.constData();
}

TEST(SealedRecordFile, AppendsContainersOwnerOnly)
{
    QTemporaryDir dir;
    const auto pair = makeTestKeyPair();
    const QString path = dir.filePath(QStringLiteral("orvane.reg"));
    SealedRecordFile file;
    EXPECT_FALSE(file.append("antes"));
    ASSERT_TRUE(file.open(path, QStringLiteral("chave-a"), pair.publicKey));
    EXPECT_TRUE(file.append("linha 1"));
    EXPECT_TRUE(file.append("linha 2"));
    EXPECT_TRUE(file.append(patterned(SealedRecordFile::kMaxRecordBytes + 100)));
    // A second opening starts a new container in the same file, counter from 0.
    ASSERT_TRUE(file.open(path, QStringLiteral("chave-a"), pair.publicKey));
    EXPECT_TRUE(file.append("linha 3"));
    file.close();
    EXPECT_FALSE(file.append("depois"));

    struct stat st
    {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const auto opened = openSealed(in.readAll(), pair);
    ASSERT_TRUE(opened.ok) << qPrintable(opened.error);
    ASSERT_EQ(opened.containers.size(), 2);
    EXPECT_EQ(opened.containers[0].label, QStringLiteral("chave-a"));
    ASSERT_EQ(opened.containers[0].records.size(), 3);
    EXPECT_EQ(opened.containers[0].records[0], QByteArray("linha 1"));
    EXPECT_EQ(opened.containers[0].records[1], QByteArray("linha 2"));
    EXPECT_EQ(opened.containers[0].records[2], patterned(SealedRecordFile::kMaxRecordBytes));
    EXPECT_EQ(opened.containers[1].records, QList<QByteArray>{"linha 3"});
}

TEST(SealedRecordFile, FailedOpenCreatesNothingAndStaysClosed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("orvane.reg"));
    SealedRecordFile file;
    EXPECT_FALSE(file.open(path, QStringLiteral("k"), QByteArray(31, '\x01')));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(file.append("x"));
    EXPECT_FALSE(file.open(dir.filePath(QStringLiteral("falta/orvane.reg")), QStringLiteral("k"),
                           makeTestKeyPair().publicKey));
    EXPECT_FALSE(file.isOpen());
}

TEST(DiagnosticsKey, SettingWithBuiltInDefault)
{
    IsolatedSettings isolated;
    const DiagnosticsKey builtIn = diagnosticsKey();
    EXPECT_EQ(builtIn.key, builtInDiagnosticsKey());
    EXPECT_EQ(builtIn.key.size(), 32);
    EXPECT_FALSE(builtIn.name.isEmpty());

    const auto pair = makeTestKeyPair();
    QSettings().setValue(kDiagnosticsKeySetting, QString::fromLatin1(pair.publicKey.toBase64()));
    const DiagnosticsKey configured = diagnosticsKey();
    EXPECT_EQ(configured.key, pair.publicKey);
    EXPECT_NE(configured.name, builtIn.name);

    for (const char* bad : {"nada disso", "AAAA", ""}) {
        QSettings().setValue(kDiagnosticsKeySetting, QString::fromLatin1(bad));
        const DiagnosticsKey none = diagnosticsKey();
        EXPECT_TRUE(none.key.isEmpty()) << bad;
        EXPECT_TRUE(none.name.isEmpty()) << bad;
    }
}
