// The guard's backup file (format, validity, shrinking) and the filters that
// keep credentials out of it.
#include "app/prefsguard/prefs_guard.h"
#include "tests/support/file_size_limit.h"

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

// Readable failure messages for Qt texts.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace pg = qd::app::prefsguard;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeRaw(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QVariantMap numberedMap(int count, bool withMark)
{
    QVariantMap map;
    for (int i = 0; i < count - (withMark ? 1 : 0); ++i)
        map.insert(QStringLiteral("grupo/chave%1").arg(i, 3, 10, QLatin1Char('0')), i);
    if (withMark)
        map.insert(QStringLiteral("preferencias/marca"),
                   QStringLiteral("0b9d6b5e-8f7a-4f3e-9a53-2d1c4e6f7a80"));
    return map;
}

TEST(PrefsGuardBackup, WritesMagicVersionAndAscendingKeysAndReadsThemBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sub/pasta/preferencias-salvas.dat"));
    QVariantMap map;
    map.insert(QStringLiteral("b"), QStringLiteral("texto"));
    map.insert(QStringLiteral("Z/inteiro"), 42);
    map.insert(QStringLiteral("a/lista"), QStringList{QStringLiteral("x"), QStringLiteral("y")});
    map.insert(QStringLiteral("a/bytes"), QByteArray("\x00\x01\x02", 3));
    map.insert(QStringLiteral("a/real"), 1.5);
    map.insert(QStringLiteral("a/ligado"), true);
    ASSERT_TRUE(pg::writeBackup(path, map)); // creates the missing folders

    const QByteArray bytes = readAll(path);
    ASSERT_GE(bytes.size(), 12);
    EXPECT_EQ(bytes.left(4), QByteArray("QDPF"));
    EXPECT_EQ(bytes.mid(4, 4), QByteArray("\x00\x00\x00\x01", 4));

    // Entries follow in ascending, case-sensitive key order.
    QDataStream in(bytes.mid(8));
    in.setVersion(QDataStream::Qt_5_15);
    quint32 count = 0;
    in >> count;
    ASSERT_EQ(count, 6u);
    QStringList keys;
    for (quint32 i = 0; i < count; ++i) {
        QString key;
        QVariant value;
        in >> key >> value;
        keys << key;
        EXPECT_EQ(value, map.value(key)) << key.toStdString();
    }
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(keys, (QStringList{"Z/inteiro", "a/bytes", "a/ligado", "a/lista", "a/real", "b"}));

    const auto back = pg::readBackup(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, map);

    ASSERT_TRUE(pg::writeBackup(path, {}));
    const auto empty = pg::readBackup(path);
    ASSERT_TRUE(empty.has_value()); // an empty map is still a valid backup
    EXPECT_TRUE(empty->isEmpty());
}

TEST(PrefsGuardBackup, FilesThatAreNotBackupsCountAsAbsent)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("boa.dat"));
    ASSERT_TRUE(pg::writeBackup(good, numberedMap(5, true)));
    const QByteArray bytes = readAll(good);

    QByteArray otherMagic = bytes;
    otherMagic[3] = 'X';
    QByteArray otherVersion = bytes;
    otherVersion[7] = 2;
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"outra-marca", otherMagic},
        {"outra-versao", otherVersion},
        {"cortado", bytes.left(bytes.size() - 3)},
        {"so-cabecalho", bytes.left(8)},
        {"vazio", QByteArray()},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        writeRaw(path, c.bytes);
        EXPECT_FALSE(pg::readBackup(path).has_value()) << c.name;
    }
    EXPECT_FALSE(pg::readBackup(dir.filePath(QStringLiteral("nao-existe.dat"))).has_value());
    EXPECT_FALSE(pg::hasMark(pg::readBackup(dir.filePath(QStringLiteral("nao-existe.dat")))));
    EXPECT_TRUE(pg::hasMark(pg::readBackup(good)));
    EXPECT_FALSE(pg::hasMark(QVariantMap{{QStringLiteral("preferencias/marca"), QString()}}));
}

TEST(PrefsGuardBackup, RepeatedKeyInFileReplacesTheEarlierOne)
{
    QTemporaryDir dir;
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_15);
        out << qint32(0x51445046) << qint32(1) << quint32(2);
        out << QStringLiteral("k") << QVariant(1) << QStringLiteral("k") << QVariant(2);
    }
    const QString path = dir.filePath(QStringLiteral("dup.dat"));
    writeRaw(path, bytes);
    const auto map = pg::readBackup(path);
    ASSERT_TRUE(map.has_value());
    EXPECT_EQ(map->size(), 1);
    EXPECT_EQ(map->value(QStringLiteral("k")).toInt(), 2);
}

TEST(PrefsGuardBackup, ShrinkingBackupKeepsTheLargerOneAsPrevious)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preferencias-salvas.dat"));
    const QString previous = dir.filePath(QStringLiteral("preferencias-salvas-anterior.dat"));

    ASSERT_TRUE(pg::writeBackup(path, numberedMap(30, true)));
    ASSERT_TRUE(pg::writeBackup(path, numberedMap(20, true))); // not below half: no previous
    EXPECT_FALSE(QFile::exists(previous));

    const QByteArray twenty = readAll(path);
    ASSERT_TRUE(pg::writeBackup(path, numberedMap(9, true)));
    EXPECT_EQ(readAll(previous), twenty); // byte for byte
    EXPECT_EQ(pg::readBackup(path)->size(), 9);

    // The previous already holds at least as many keys as the one replaced.
    ASSERT_TRUE(pg::writeBackup(path, numberedMap(4, true)));
    EXPECT_EQ(pg::readBackup(previous)->size(), 20);
    EXPECT_EQ(pg::readBackup(path)->size(), 4);
}

TEST(PrefsGuardBackup, UnwritablePlaceIsReportedAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    // The folder of the backup is an ordinary file: nothing can be written.
    writeRaw(dir.filePath(QStringLiteral("arquivo")), "x");
    EXPECT_FALSE(pg::writeBackup(dir.filePath(QStringLiteral("arquivo/preferencias-salvas.dat")),
                                 numberedMap(3, true)));

    // A read-only folder (not for root, who writes anyway).
    if (::geteuid() == 0)
        return;
    const QString path = dir.filePath(QStringLiteral("preferencias-salvas.dat"));
    ASSERT_TRUE(pg::writeBackup(path, numberedMap(3, true)));
    const QByteArray before = readAll(path);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(pg::writeBackup(path, numberedMap(2, true)));
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(readAll(path), before);
}

TEST(PrefsGuardBackup, FullDiscKeepsTheEarlierBackupWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preferencias-salvas.dat"));
    ASSERT_TRUE(pg::writeBackup(path, numberedMap(30, true)));
    const QByteArray before = readAll(path);
    {
        qd::test::FileSizeLimit full(0);
        ASSERT_TRUE(full.active());
        // Shrinking to a third also tries the previous copy: neither may change.
        EXPECT_FALSE(pg::writeBackup(path, numberedMap(10, true)));
    }
    EXPECT_EQ(readAll(path), before);
    EXPECT_EQ(pg::readBackup(path)->size(), 30);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("preferencias-salvas-anterior.dat"))));
}

TEST(PrefsGuardSecrets, KeyNames)
{
    const struct
    {
        const char* key;
        bool excluded;
    } cases[] = {
        {"", true},
        {"NSWindow Frame main", true},
        {"AppleLanguages", true},
        {"com/apple/x", true},
        {"PKLastCheck", true},
        {"seguranca/qualquer", true},
        {"ia/chave", true},
        {"atualizacao/chave", true},
        {"minipacs/usuarios", true},
        {"pacs/TOKEN", true},
        {"conta/minhaSenha", true},
        {"ia/chaveOpenAI", true},
        {"ris/Authorization", true},
        {"cloud/api_key", true},
        {"pacs/senhaNoCofre", false}, // ends with "nocofre": the secret lives in the vault
        {"atalhos/tokenEditar", false},
        {"atalhos/senha", false},
        // Names that plainly denote a credential beyond the substring list.
        {"smtp/pw", true},
        {"email/smtpPw", true},
        {"dicom/pin", true},
        {"conta/userPIN", true},
        {"conta/pin_code", true},
        {"ia/openaiKey", true},
        {"servico/licenseKey", true},
        {"ris/bearerPadrao", true},
        {"webhook/hmac", true},
        // Ordinary settings that merely contain those letters.
        {"visualizador/spinboxZoom", false},
        {"lista/pinnedColumns", false},
        {"lista/mapping", false},
        {"teclado/hotkey", false},
        {"teclado/keyboardLayout", false},
        {"janela/opiniao", false},
        {"aparencia/tema", false},
        {"pacs/servidor", false},
        {"raiz", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pg::isExcludedKey(QString::fromUtf8(c.key)), c.excluded) << c.key;
}

TEST(PrefsGuardSecrets, TextValues)
{
    const struct
    {
        const char* text;
        bool secret;
    } cases[] = {
        {"", false},
        {"eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.sig", true},
        {"prefixo eyJabcde.resto", true},
        {"eyJabcd.", false}, // too short to be a token's start
        {"https://medico:s3nha@pacs.exemplo/wado", true},
        {"dicom://usuario:@host", true},
        {"https://pacs.exemplo/wado", false},
        {"mailto:fulano@exemplo.com", false},
        {"Bearer abcdefghijkl1", true},
        {"Basic dXNlcjpwYXNzd29yZA==", true},
        {"  token   abc.defghijklm  ", true},
        {"Bearer abcdefghijklmn", false}, // letters only
        {"Token abc~defghijklmn", false},
        {"Bearer abcdefghij1", false}, // token shorter than twelve
        {"Paciente em jejum de 12 horas", false},
        {"C:/Users/medico/Documents", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pg::looksLikeSecret(QString::fromUtf8(c.text)), c.secret) << c.text;
}

TEST(PrefsGuardSecrets, ValuesByType)
{
    const QString jwt = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.x");
    EXPECT_TRUE(pg::holdsSecret(jwt));
    EXPECT_TRUE(pg::holdsSecret(QStringList{QStringLiteral("a"), jwt}));
    EXPECT_TRUE(pg::holdsSecret(QVariantList{1, QVariantList{QStringLiteral("b"), jwt}}));
    EXPECT_FALSE(pg::holdsSecret(QVariantList{1, QStringLiteral("b")}));
    EXPECT_TRUE(pg::holdsSecret(jwt.toLatin1()));
    QByteArray big(4096, 'a');
    big.replace(0, jwt.size(), jwt.toLatin1());
    EXPECT_FALSE(pg::holdsSecret(big)); // longer byte arrays are not examined
    EXPECT_TRUE(pg::holdsSecret(big.left(4095)));
    EXPECT_FALSE(pg::holdsSecret(QVariant()));
    EXPECT_FALSE(pg::holdsSecret(123));
}

TEST(PrefsGuardSecrets, SecretsNeverReachTheBackupFile)
{
    QTemporaryDir dir;
    QSettings store(dir.filePath(QStringLiteral("loja.conf")), QSettings::IniFormat);
    store.setValue(QStringLiteral("pacs/servidor"), QStringLiteral("pacs.exemplo"));
    store.setValue(QStringLiteral("pacs/senha"), QStringLiteral("SEGREDO-A"));
    store.setValue(QStringLiteral("smtp/pw"), QStringLiteral("SEGREDO-B"));
    store.setValue(QStringLiteral("ris/endereco"), QStringLiteral("https://u:SEGREDO-C@ris.exemplo/"));
    store.setValue(QStringLiteral("ia/cabecalho"), QStringLiteral("Bearer SEGREDO-D-123456789"));
    store.setValue(QStringLiteral("atalhos/senhaRapida"), QStringLiteral("eyJSEGREDO-E.x"));
    store.setValue(QStringLiteral("preferencias/marca"), QStringLiteral("marca-1"));
    store.sync();

    const QVariantMap snap = pg::snapshot(store);
    EXPECT_EQ(snap.keys(), (QStringList{"pacs/servidor", "preferencias/marca"}));

    ASSERT_TRUE(pg::saveAtQuit(store, dir.path()));
    const QByteArray file = readAll(dir.filePath(QStringLiteral("preferencias-salvas.dat")));
    ASSERT_FALSE(file.isEmpty());
    // Texts sit in the stream as UTF-16, big-endian; look for both forms.
    for (const char* secret : {"SEGREDO-A", "SEGREDO-B", "SEGREDO-C", "SEGREDO-D", "SEGREDO-E"}) {
        QByteArray utf16be;
        for (const char* c = secret; *c; ++c)
            utf16be.append('\0').append(*c);
        EXPECT_FALSE(file.contains(secret)) << secret;
        EXPECT_FALSE(file.contains(utf16be)) << secret;
    }

    // Without a mark nothing is written at quit.
    QSettings unmarked(dir.filePath(QStringLiteral("sem-marca.conf")), QSettings::IniFormat);
    unmarked.setValue(QStringLiteral("a/b"), 1);
    EXPECT_FALSE(pg::saveAtQuit(unmarked, dir.filePath(QStringLiteral("outra"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("outra/preferencias-salvas.dat"))));
}

} // namespace
