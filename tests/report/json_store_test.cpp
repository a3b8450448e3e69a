// Per-key JSON stores on a real file system: names from keys, every state a
// store file and its backup can be in, the size cap, folders outside ASCII
// and a full disc.
#include "report/store/json_store.h"
#include "tests/support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace qd::app;

std::filesystem::path fsPath(const QString& p)
{
    return std::filesystem::path(QFile::encodeName(p).toStdString());
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QJsonObject doc(int version)
{
    return QJsonObject{{QStringLiteral("versao"), version},
                       {QStringLiteral("orgao"), QStringLiteral("fígado")}};
}

TEST(JsonStore, FileNames)
{
    EXPECT_EQ(studyStoreFile("/tmp/stores", QStringLiteral("abc")),
              QStringLiteral("/tmp/stores/a9993e364706816a.json"));
    EXPECT_EQ(studyStoreFile("/tmp/stores/", QStringLiteral("abc")),
              QStringLiteral("/tmp/stores/a9993e364706816a.json"));
    EXPECT_EQ(studyStoreFile("/tmp/stores", QString()), QStringLiteral("/tmp/stores/da39a3ee5e6b4b0d.json"));
    EXPECT_EQ(studyStoreFile({}, QStringLiteral("abc")), QStringLiteral("a9993e364706816a.json"));
    // The key is hashed as given: case and blanks make another file.
    EXPECT_NE(studyStoreFile("/x", QStringLiteral("ABC")), studyStoreFile("/x", QStringLiteral("abc")));
    EXPECT_NE(studyStoreFile("/x", QStringLiteral("abc ")), studyStoreFile("/x", QStringLiteral("abc")));
    // A folder outside ASCII survives the path conversion.
    const QString folder = QStringLiteral("/tmp/Laudos/joão/substância-branca");
    EXPECT_TRUE(
        studyStoreFile(fsPath(folder), QStringLiteral("1.2.840.1")).startsWith(folder + QLatin1Char('/')));
    EXPECT_TRUE(utcTimestamp().contains(
        QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z$"))))
        << utcTimestamp().toStdString();
}

TEST(JsonStore, LoadStates)
{
    QTemporaryDir dir;
    const QString path = studyStoreFile(fsPath(dir.path()), QStringLiteral("1.2.3"));
    const QString backup = path + QStringLiteral(".bak");
    const QByteArray good = QJsonDocument(doc(1)).toJson();
    const QByteArray damaged[] = {QByteArray(), QByteArray("[1, 2]"), QByteArray("{\"versao\": 1,"),
                                  QByteArray("42")};
    bool unreadable = true;

    EXPECT_FALSE(loadStoreJson(path, &unreadable)); // nothing saved yet
    EXPECT_FALSE(unreadable);
    put(path, "{}");
    ASSERT_TRUE(loadStoreJson(path, &unreadable)); // an empty object is a document
    EXPECT_TRUE(loadStoreJson(path)->isEmpty());
    for (const QByteArray& bad : damaged) {
        put(path, bad);
        QFile::remove(backup);
        EXPECT_FALSE(loadStoreJson(path, &unreadable)) << bad.constData();
        EXPECT_TRUE(unreadable) << bad.constData();
        put(backup, good); // a good backup is taken silently
        ASSERT_TRUE(loadStoreJson(path, &unreadable)) << bad.constData();
        EXPECT_EQ(loadStoreJson(path, &unreadable)->value(QStringLiteral("versao")).toInt(), 1);
        EXPECT_FALSE(unreadable);
        EXPECT_EQ(contentOf(path), bad); // the damaged file is left as it is
    }
    QFile::remove(path);
    EXPECT_TRUE(loadStoreJson(path, nullptr)); // backup alone
    put(backup, "{");
    EXPECT_FALSE(loadStoreJson(path, &unreadable));
    EXPECT_TRUE(unreadable);
}

TEST(JsonStore, SizeCap)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grande.json"));
    // Valid JSON of exactly the limit: an object with one long string.
    const QByteArray head = "{\"texto\": \"";
    const QByteArray tail = "\"}";
    QByteArray exact = head + QByteArray(kStoreJsonMaxBytes - head.size() - tail.size(), 'a') + tail;
    ASSERT_EQ(exact.size(), 2228224);
    put(path, exact);
    ASSERT_TRUE(loadStoreJson(path));
    EXPECT_EQ(loadStoreJson(path)->value(QStringLiteral("texto")).toString().size(), exact.size() - 13);
    exact.insert(head.size(), 'b');
    put(path, exact);
    bool unreadable = false;
    EXPECT_FALSE(loadStoreJson(path, &unreadable));
    EXPECT_TRUE(unreadable);
}

TEST(JsonStore, SavesKeepTheLastGoodVersion)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Laudos/fígado/novo"));
    const QString path = studyStoreFile(fsPath(folder), QStringLiteral("1.2.840.113619"));
    const QString backup = path + QStringLiteral(".bak");

    ASSERT_TRUE(saveStoreJson(path, doc(1)));                    // creates the folder chain
    EXPECT_FALSE(QFileInfo::exists(backup));                     // first save: no backup
    EXPECT_TRUE(contentOf(path).startsWith("{\n    \"orgao\"")); // indented, keys sorted
    ASSERT_TRUE(saveStoreJson(path, doc(2)));
    EXPECT_EQ(loadStoreJson(backup)->value(QStringLiteral("versao")).toInt(), 1);
    EXPECT_EQ(loadStoreJson(path)->value(QStringLiteral("versao")).toInt(), 2);

    // A damaged store never replaces the good backup: after a load that fell
    // back to it, the next save still has version 2 to fall back on.
    put(path, "{\"versao\": 3");
    EXPECT_EQ(loadStoreJson(path)->value(QStringLiteral("versao")).toInt(), 1);
    put(backup, QJsonDocument(doc(2)).toJson());
    ASSERT_TRUE(saveStoreJson(path, doc(4)));
    EXPECT_EQ(loadStoreJson(backup)->value(QStringLiteral("versao")).toInt(), 2);
    EXPECT_EQ(loadStoreJson(path)->value(QStringLiteral("versao")).toInt(), 4);

    // A full disc: false, the store as it was, and its backup a good copy.
    const QByteArray before = contentOf(path);
    QJsonObject big = doc(5);
    big.insert(QStringLiteral("texto"), QString(100000, QLatin1Char('x')));
    {
        qd::test::FileSizeLimit full(4096);
        ASSERT_TRUE(full.active());
        EXPECT_FALSE(saveStoreJson(path, big));
    }
    EXPECT_EQ(contentOf(path), before);
    EXPECT_EQ(loadStoreJson(path)->value(QStringLiteral("versao")).toInt(), 4);
    EXPECT_EQ(loadStoreJson(backup)->value(QStringLiteral("versao")).toInt(), 4);

    // A folder that cannot be made (a file stands in its place).
    put(dir.filePath(QStringLiteral("arquivo")), "x");
    EXPECT_FALSE(saveStoreJson(dir.filePath(QStringLiteral("arquivo/sub/a.json")), doc(1)));
}

} // namespace
