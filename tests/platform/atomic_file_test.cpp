// The atomic writer on a real file system, with a full disc made by the
// file-size limit: the old content survives every failed write, and the JSON
// stores keep a good ".bak" copy.
#include "platform/atomic_file.h"
#include "tests/support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace {

using namespace qd::platform;

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QJsonDocument doc(int version)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("versao"), version}});
}

TEST(AtomicFile, ReplacesWholeAndKeepsTheModeOrTheOneAskedFor)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chave"));
    ASSERT_TRUE(writeFileAtomically(path, "primeira", 0600).ok);
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_TRUE(writeFileAtomically(path, "segunda").ok);
    EXPECT_EQ(contentOf(path), QByteArray("segunda"));
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u); // the replaced file's mode is kept
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("chave")});
}

TEST(AtomicFile, AFullDiscLeavesTheEarlierContentAndNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preferencias-salvas.dat"));
    put(path, "conteúdo anterior");
    // Small and large writes: a buffered writer fails only at its flush.
    for (const qsizetype size : {qsizetype(100), qsizetype(200000)}) {
        WriteResult r;
        {
            qd::test::FileSizeLimit full(16);
            ASSERT_TRUE(full.active());
            r = writeFileAtomically(path, QByteArray(size, 'x'));
        }
        EXPECT_FALSE(r.ok) << size;
        EXPECT_EQ(r.errorNumber, EFBIG) << size;
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_EQ(contentOf(path), QByteArray("conteúdo anterior")) << size;
        EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("preferencias-salvas.dat")}) << size;
    }
    // A folder that does not exist fails at the temporary file, before anything.
    const WriteResult missing = writeFileAtomically(dir.filePath(QStringLiteral("nada/arquivo")), "x");
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.errorNumber, ENOENT);
}

TEST(AtomicFile, JsonStoreKeepsAGoodBackupAndReadsItWhenTheMainFileIsDamaged)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lista.json"));
    ASSERT_TRUE(writeJsonAtomically(path, doc(1)).ok);
    EXPECT_FALSE(QFileInfo::exists(backupPathOf(path))); // nothing to keep yet
    ASSERT_TRUE(writeJsonAtomically(path, doc(2)).ok);
    bool fromBackup = true;
    auto read = readJsonWithBackup(path, &fromBackup);
    ASSERT_TRUE(read);
    EXPECT_FALSE(fromBackup);
    EXPECT_EQ(read->object().value(QStringLiteral("versao")).toInt(), 2);
    EXPECT_EQ(QJsonDocument::fromJson(contentOf(backupPathOf(path)))
                  .object()
                  .value(QStringLiteral("versao"))
                  .toInt(),
              1);

    // A damaged main file is read through the copy, and never copied over it.
    put(path, "{\"versao\": 3");
    read = readJsonWithBackup(path, &fromBackup);
    ASSERT_TRUE(read);
    EXPECT_TRUE(fromBackup);
    EXPECT_EQ(read->object().value(QStringLiteral("versao")).toInt(), 1);
    ASSERT_TRUE(writeJsonAtomically(path, doc(4)).ok);
    EXPECT_EQ(QJsonDocument::fromJson(contentOf(backupPathOf(path)))
                  .object()
                  .value(QStringLiteral("versao"))
                  .toInt(),
              1);

    // On a full disc neither the file nor its copy changes.
    {
        qd::test::FileSizeLimit full(0);
        EXPECT_FALSE(writeJsonAtomically(path, doc(5)).ok);
    }
    EXPECT_EQ(readJsonWithBackup(path)->object().value(QStringLiteral("versao")).toInt(), 4);

    // A FIFO in the store's place is neither read nor waited on.
    const QString fifo = dir.filePath(QStringLiteral("fifo.json"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(readJsonWithBackup(fifo));
    EXPECT_FALSE(readJsonWithBackup(dir.filePath(QStringLiteral("ausente.json"))));
}

TEST(AtomicFile, OnlyRegularFilesAreReplaced)
{
    // Renaming over a device, a FIFO or a folder would replace the node itself.
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fila"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& target : {fifo, dir.filePath(QStringLiteral("."))}) {
        const WriteResult r = writeFileAtomically(target, "x");
        EXPECT_FALSE(r.ok) << target.toStdString();
        EXPECT_EQ(r.errorNumber, EINVAL);
    }
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList{QStringLiteral("fila")}); // and no temporary file left
}

TEST(AtomicFile, ReadLimitsMakeAFileCountAsDamaged)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("estudo.json"));
    JsonReadLimits limits;
    limits.maxBytes = 64;
    limits.objectOnly = true;
    put(backupPathOf(path), "{\"versao\": 1}");
    // Too long, or not an object: the backup is read instead.
    for (const QByteArray& main :
         {QByteArray("{\"texto\": \"") + QByteArray(60, 'a') + "\"}", QByteArray("[2]")}) {
        put(path, main);
        bool fromBackup = false;
        const auto read = readJsonWithBackup(path, &fromBackup, limits);
        ASSERT_TRUE(read) << main.constData();
        EXPECT_TRUE(fromBackup);
        EXPECT_TRUE(readJsonWithBackup(path)); // without limits the main file reads
        // ... and such a main file does not replace the good backup.
        ASSERT_TRUE(writeJsonAtomically(path, doc(3), QJsonDocument::Indented, limits).ok);
        EXPECT_EQ(contentOf(backupPathOf(path)), QByteArray("{\"versao\": 1}"));
    }
}

} // namespace
