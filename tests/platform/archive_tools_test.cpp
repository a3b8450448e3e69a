// Extraction with the real Debian tools on archives made here (good ZIP, 7z
// and tar; hostile ones with "..", absolute names, links and bombs), and with
// stand-in tools on a controlled search path for the tool order, the password
// check, a missing tool and a tool that never ends.
#include "platform/archive_tools.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using qd::platform::ArchiveToolOptions;
using qd::platform::extractArchive;
using qd::platform::redactArchivePaths;

int run(const QString& program, const QStringList& args, const QString& workDir)
{
    QProcess p;
    p.setWorkingDirectory(workDir);
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Builds archives with python's zipfile and tarfile from a short script.
void python(const QString& script, const QString& workDir)
{
    ASSERT_EQ(run(QStringLiteral("python3"), {QStringLiteral("-c"), script}, workDir), 0)
        << script.toStdString();
}

QStringList treeOf(const QString& root)
{
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(root).relativeFilePath(it.next());
    out.sort();
    return out;
}

class ArchiveTools : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // Work happens one level down, so anything escaping it shows up in dir_.
        work_ = dir_.filePath(QStringLiteral("work"));
        QDir().mkpath(work_);
        dest_ = work_ + QStringLiteral("/dest");
    }
    QString path(const QString& name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
    QString work_;
    QString dest_;
};

TEST_F(ArchiveTools, GoodZipSevenZipAndTarUnpackIntoTheDestination)
{
    const QString src = path(QStringLiteral("src"));
    QDir().mkpath(src + QStringLiteral("/serie 1"));
    for (const char* name : {"serie 1/IM0001.dcm", "serie 1/IM0002.dcm", "DICOMDIR"}) {
        QFile f(src + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2000, 'd'));
    }
    ASSERT_EQ(run(QStringLiteral("zip"),
                  {QStringLiteral("-qr"), path(QStringLiteral("a.zip")), QStringLiteral(".")}, src),
              0);
    ASSERT_EQ(run(QStringLiteral("7zz"),
                  {QStringLiteral("a"), path(QStringLiteral("a.7z")), QStringLiteral(".")}, src),
              0);
    ASSERT_EQ(run(QStringLiteral("tar"),
                  {QStringLiteral("-cf"), path(QStringLiteral("a.tar")), QStringLiteral(".")}, src),
              0);
    // A ZIP archive carrying a RAR name is still unpacked by what reads it.
    QFile::copy(path(QStringLiteral("a.zip")), path(QStringLiteral("disfarce.rar")));

    for (const char* name : {"a.zip", "a.7z", "a.tar", "disfarce.rar"}) {
        SCOPED_TRACE(name);
        QDir(dest_).removeRecursively();
        const auto r = extractArchive(path(QLatin1String(name)), dest_);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.files, 3);
        EXPECT_TRUE(r.error.isEmpty());
        QStringList files = treeOf(dest_);
        files.removeAll(QStringLiteral("."));
        EXPECT_TRUE(files.contains(QStringLiteral("serie 1/IM0002.dcm"))) << files.join(',').toStdString();
        EXPECT_EQ(QFileInfo(dest_ + QStringLiteral("/DICOMDIR")).size(), 2000);
        // No staging folder is left behind.
        EXPECT_EQ(treeOf(work_).filter(QStringLiteral(".extraindo")).size(), 0);
    }
}

TEST_F(ArchiveTools, HostileArchivesAreRefusedAndWriteNothingOutside)
{
    python(QStringLiteral(R"(
import zipfile, tarfile, io
def z(name, entries):
    with zipfile.ZipFile(name, 'w') as f:
        for n, data, link in entries:
            if link:
                zi = zipfile.ZipInfo(n); zi.create_system = 3; zi.external_attr = (0o120777 << 16)
                f.writestr(zi, data)
            else:
                f.writestr(n, data)
def t(name, entries):
    with tarfile.open(name, 'w') as f:
        for n, kind, target in entries:
            ti = tarfile.TarInfo(n)
            if kind == 'file':
                ti.size = 2; f.addfile(ti, io.BytesIO(b'ok'))
            elif kind == 'sym':
                ti.type = tarfile.SYMTYPE; ti.linkname = target; f.addfile(ti)
            elif kind == 'hard':
                ti.type = tarfile.LNKTYPE; ti.linkname = target; f.addfile(ti)
            elif kind == 'fifo':
                ti.type = tarfile.FIFOTYPE; f.addfile(ti)
z('pai.zip', [('ok.dcm', 'ok', False), ('../fora.dcm', 'mal', False)])
z('fundo.zip', [('ok.dcm', 'ok', False), ('a/../../../fora.dcm', 'mal', False)])
z('absoluto.zip', [('ok.dcm', 'ok', False), ('/tmp/fora-absoluto.dcm', 'mal', False)])
z('windows.zip', [('ok.dcm', 'ok', False), ('C:\\fora.dcm', 'mal', False)])
z('link.zip', [('ok.dcm', 'ok', False), ('lnk', '../../fora', True)])
t('link.tar', [('ok.dcm', 'file', ''), ('lnk', 'sym', '/etc/passwd')])
t('pai.tar', [('ok.dcm', 'file', ''), ('../fora.dcm', 'file', '')])
t('duro.tar', [('ok.dcm', 'file', ''), ('duro', 'hard', 'ok.dcm')])
t('fifo.tar', [('ok.dcm', 'file', ''), ('cano', 'fifo', '')])
)"),
           dir_.path());
    const QStringList before = treeOf(dir_.path());
    for (const char* name : {"pai.zip", "fundo.zip", "absoluto.zip", "windows.zip", "link.zip", "link.tar",
                             "pai.tar", "duro.tar", "fifo.tar"}) {
        SCOPED_TRACE(name);
        const auto r = extractArchive(path(QLatin1String(name)), dest_);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.files, 0);
        EXPECT_TRUE(r.error.contains(QStringLiteral("recusado"))) << r.error.toStdString();
        EXPECT_TRUE(treeOf(dest_).isEmpty()) << treeOf(dest_).join(',').toStdString();
        QStringList now = treeOf(dir_.path());
        now.removeAll(QStringLiteral("work/dest"));
        EXPECT_EQ(now, before);
    }
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/fora-absoluto.dcm")));
}

TEST_F(ArchiveTools, BombsAreStoppedAtTheSizeAndEntryLimits)
{
    python(QStringLiteral(R"(
import zipfile, tarfile, io, os
with zipfile.ZipFile('bomba.zip', 'w', zipfile.ZIP_DEFLATED) as f:
    f.writestr('zeros.dcm', b'\0' * (64 << 20))
with zipfile.ZipFile('muitos.zip', 'w') as f:
    for i in range(40):
        f.writestr('f%03d.dcm' % i, 'x')
)"),
           dir_.path());
    EXPECT_LT(QFileInfo(path(QStringLiteral("bomba.zip"))).size(), 1 << 20);
    ArchiveToolOptions options;
    options.maxBytes = 8 << 20;
    options.maxEntries = 20;
    for (const char* name : {"bomba.zip", "muitos.zip"}) {
        SCOPED_TRACE(name);
        const auto r = extractArchive(path(QLatin1String(name)), dest_, options);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(QStringLiteral("limite"))) << r.error.toStdString();
        EXPECT_TRUE(treeOf(dest_).isEmpty());
        EXPECT_EQ(treeOf(work_), QStringList{QStringLiteral("dest")});
    }
    // The same archive under the default limits is fine.
    EXPECT_TRUE(extractArchive(path(QStringLiteral("muitos.zip")), dest_).ok);
}

TEST_F(ArchiveTools, RealPasswordArchivesAndNamesThatOnlyLookLikeOne)
{
    const QString src = path(QStringLiteral("src"));
    QDir().mkpath(src);
    QFile f(src + QStringLiteral("/encrypted_password_notes.dcm"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("dados");
    f.close();
    ASSERT_EQ(run(QStringLiteral("zip"),
                  {QStringLiteral("-q"), QStringLiteral("-P"), QStringLiteral("segredo"),
                   path(QStringLiteral("senha.zip")), QStringLiteral("encrypted_password_notes.dcm")},
                  src),
              0);
    ASSERT_EQ(run(QStringLiteral("7zz"),
                  {QStringLiteral("a"), QStringLiteral("-psegredo"), QStringLiteral("-mhe=on"),
                   path(QStringLiteral("senha.7z")), QStringLiteral("encrypted_password_notes.dcm")},
                  src),
              0);
    // Not protected, but named and filled so that the words show up in listings.
    ASSERT_EQ(run(QStringLiteral("zip"),
                  {QStringLiteral("-q"), path(QStringLiteral("encrypted-password.zip")),
                   QStringLiteral("encrypted_password_notes.dcm")},
                  src),
              0);
    QFile junk(path(QStringLiteral("encrypted-passphrase.7z")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, '\x5a'));
    junk.close();

    for (const char* name : {"senha.zip", "senha.7z"}) {
        SCOPED_TRACE(name);
        const auto r = extractArchive(path(QLatin1String(name)), dest_);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, QStringLiteral("arquivo protegido por senha"));
        EXPECT_TRUE(QFileInfo::exists(path(QLatin1String(name)))); // the archive is kept
    }
    const auto plain = extractArchive(path(QStringLiteral("encrypted-password.zip")), dest_);
    EXPECT_TRUE(plain.ok) << plain.error.toStdString();
    const auto broken =
        extractArchive(path(QStringLiteral("encrypted-passphrase.7z")), dest_ + QStringLiteral("2"));
    EXPECT_FALSE(broken.ok);
    EXPECT_TRUE(broken.error.startsWith(QStringLiteral("não foi possível extrair (")))
        << broken.error.toStdString();
    EXPECT_FALSE(broken.error.contains(QStringLiteral("encrypted")));
}

TEST_F(ArchiveTools, TheRealToolsOwnErrorsReachTheUserInPortuguese)
{
    python(QStringLiteral(R"(
import tarfile, io, zipfile
data = bytes(range(256)) * 400
with zipfile.ZipFile('nome-longo.zip', 'w') as z:
    z.writestr('a' * 300 + '.dcm', data)
with tarfile.open('inteiro.tar.gz', 'w:gz') as t:
    ti = tarfile.TarInfo('IM1.dcm'); ti.size = len(data); t.addfile(ti, io.BytesIO(data))
whole = open('inteiro.tar.gz', 'rb').read()
open('cortado.tar.gz', 'wb').write(whole[:len(whole) // 2])
open('texto.zip', 'wb').write(b'isto nao e um zip\n' * 10)
)"),
           dir_.path());
    const QString tooLong =
        QStringLiteral("um nome dentro do arquivo compactado é longo demais para este disco");
    const QString damaged = QStringLiteral("o arquivo compactado está incompleto ou danificado");
    const QString unknown = QStringLiteral("o formato do arquivo compactado não foi reconhecido");
    const QString generic = QStringLiteral("o extrator terminou com erro");
    struct Case
    {
        const char* archive;
        QStringList tools; // empty: every tool of the system, in the program's order
        QString cause;
    } cases[] = {
        {"nome-longo.zip", {}, tooLong},
        {"nome-longo.zip", {QStringLiteral("bsdtar")}, tooLong},
        {"nome-longo.zip", {QStringLiteral("7zz")}, tooLong}, // "Cannot open output file : errno=36"
        // unar only says "Opening file failed": no cause is made up for it.
        {"nome-longo.zip", {QStringLiteral("unar"), QStringLiteral("lsar")}, generic},
        {"cortado.tar.gz", {}, damaged},
        {"cortado.tar.gz", {QStringLiteral("unar"), QStringLiteral("lsar")}, damaged},
        {"cortado.tar.gz", {QStringLiteral("7zz")}, damaged},
        {"texto.zip", {}, unknown},
        {"texto.zip", {QStringLiteral("7zz")}, unknown},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.archive) + " " + c.tools.join(',').toStdString());
        ++n;
        ArchiveToolOptions options;
        if (!c.tools.isEmpty()) {
            const QString bin = path(QStringLiteral("ferramentas%1").arg(n));
            QDir().mkpath(bin);
            for (const QString& t : c.tools)
                ASSERT_TRUE(QFile::link(QStandardPaths::findExecutable(t), bin + QLatin1Char('/') + t));
            options.searchPath = QStringList{bin};
            options.fixedFolders = QStringList();
        }
        const QString dest = dest_ + QString::number(n);
        const auto r = extractArchive(path(QLatin1String(c.archive)), dest, options);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, QStringLiteral("não foi possível extrair (%1)").arg(c.cause));
        EXPECT_FALSE(r.detail.isEmpty()); // the tool's own line, for the log
        EXPECT_TRUE(treeOf(dest).isEmpty());
    }
}

// Stand-in tools: shell scripts that log their arguments and act as told.
class ArchiveFakeTools : public ArchiveTools
{
protected:
    void SetUp() override
    {
        ArchiveTools::SetUp();
        bin_ = path(QStringLiteral("bin"));
        QDir().mkpath(bin_);
        archive_ = path(QStringLiteral("estudo.rar"));
        QFile a(archive_);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        a.write("not really an archive");
        options_.searchPath = QStringList{bin_};
        options_.fixedFolders = QStringList();
    }
    void tool(const QString& name, const QString& body)
    {
        QFile f(bin_ + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("#!/bin/sh\necho \"" + name + " $*\" >> '" + path(QStringLiteral("calls.log")) + "'\n" +
                 body + "\n")
                    .toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QStringList calls() const
    {
        QFile f(path(QStringLiteral("calls.log")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The folder a stand-in is told to unpack into: after "-C" (bsdtar) or "-o" (7z).
    static QString bsdtarTarget()
    {
        return QStringLiteral("while [ \"$1\" != -C ]; do shift; done; T=\"$2\"");
    }
    static QString sevenTarget()
    {
        return QStringLiteral("for a in \"$@\"; do case \"$a\" in -o*) T=\"${a#-o}\";; esac; done");
    }

    QString bin_;
    QString archive_;
    ArchiveToolOptions options_;
};

TEST_F(ArchiveFakeTools, NoToolAnywhere)
{
    const auto r = extractArchive(archive_, dest_, options_);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, QStringLiteral("nenhum extrator encontrado (instale o 7-Zip ou o WinRAR)"));
}

TEST_F(ArchiveFakeTools, RowsInOrderWithSafeArgumentsAndAnEmptySuccessCountsAsFailure)
{
    tool(QStringLiteral("bsdtar"),
         QStringLiteral("case \"$*\" in *-tf*) echo IM1.dcm; exit 0;; esac\n") + bsdtarTarget() +
             QStringLiteral("\nexit 0")); // "succeeds" without writing anything
    tool(QStringLiteral("7zz"), QStringLiteral("case \"$1\" in l) echo 'Path = IM1.dcm'; exit 0;; esac\n") +
                                    sevenTarget() + QStringLiteral("\necho dados > \"$T/IM1.dcm\"; exit 0"));
    const auto r = extractArchive(archive_, dest_, options_);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.files, 1);
    EXPECT_TRUE(QFileInfo::exists(dest_ + QStringLiteral("/IM1.dcm")));
    const QStringList log = calls();
    ASSERT_EQ(log.size(), 4) << log.join('\n').toStdString();
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("bsdtar ")));
    EXPECT_TRUE(log[1].startsWith(QStringLiteral("bsdtar -x ")));
    EXPECT_TRUE(log[2].startsWith(QStringLiteral("7zz l ")));
    EXPECT_TRUE(log[3].startsWith(QStringLiteral("7zz x -o")));
    // Tools never ask: no password prompt, and the archive after "--".
    EXPECT_TRUE(log[3].endsWith(QStringLiteral(" -y -p -- ") + archive_)) << log[3].toStdString();
    EXPECT_TRUE(log[1].contains(QStringLiteral("--passphrase")));
}

TEST_F(ArchiveFakeTools, AllRowsFailingGiveTheCauseInPortugueseAndTheLastLineForTheLog)
{
    tool(QStringLiteral("bsdtar"), QStringLiteral("echo 'bsdtar: first failure' >&2; exit 1"));
    tool(QStringLiteral("7z"),
         QStringLiteral("echo \"ERROR: $(echo $@ | tr ' ' '\\n' | tail -1): Can not open the "
                        "file as archive\" >&2; exit 2"));
    const auto r = extractArchive(archive_, dest_, options_);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, QStringLiteral(
                           "não foi possível extrair (o formato do arquivo compactado não foi reconhecido)"));
    EXPECT_EQ(r.detail, QStringLiteral("ERROR: [caminho]: Can not open the file as archive"));

    // A message that names no known cause stays out of the user's sentence too.
    tool(QStringLiteral("7z"), QStringLiteral("echo 'ERROR: something odd' >&2; exit 2"));
    const auto odd = extractArchive(archive_, dest_, options_);
    EXPECT_EQ(odd.error, QStringLiteral("não foi possível extrair (o extrator terminou com erro)"));
    EXPECT_EQ(odd.detail, QStringLiteral("ERROR: something odd"));
}

TEST_F(ArchiveFakeTools, PasswordIsReadFromTheErrorStreamOfAFailedToolOnly)
{
    // Listed names carry the words; the tool's own message does not.
    tool(
        QStringLiteral("bsdtar"),
        QStringLiteral("case \"$*\" in *-tf*) echo encrypted_password.dcm; exit 0;; esac\n") +
            bsdtarTarget() +
            QStringLiteral("\necho 'x encrypted_password.dcm'\necho 'encrypted_password.dcm: Truncated input "
                           "file' >&2\nexit 1"));
    auto r = extractArchive(archive_, dest_, options_);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("não foi possível extrair"))) << r.error.toStdString();

    // A successful run that prints the words is a success.
    tool(
        QStringLiteral("bsdtar"),
        QStringLiteral("case \"$*\" in *-tf*) echo encrypted.dcm; exit 0;; esac\n") + bsdtarTarget() +
            QStringLiteral("\necho 'x encrypted.dcm (password)'; echo dados > \"$T/encrypted.dcm\"; exit 0"));
    r = extractArchive(archive_, dest_, options_);
    EXPECT_TRUE(r.ok) << r.error.toStdString();

    // A failed tool that says so: later rows are not tried.
    tool(QStringLiteral("bsdtar"),
         QStringLiteral(
             "case \"$*\" in *-tf*) echo IM1.dcm; exit 0;; esac\necho 'IM1.dcm: Incorrect passphrase' "
             ">&2; exit 1"));
    tool(QStringLiteral("7zz"), QStringLiteral("exit 0"));
    QFile::remove(path(QStringLiteral("calls.log")));
    r = extractArchive(archive_, dest_ + QStringLiteral("2"), options_);
    EXPECT_EQ(r.error, QStringLiteral("arquivo protegido por senha"));
    EXPECT_EQ(calls().filter(QStringLiteral("7zz")).size(), 0);
}

TEST_F(ArchiveFakeTools, AToolThatNeverEndsIsStoppedAndCountsAsFailure)
{
    tool(QStringLiteral("bsdtar"), QStringLiteral("case \"$*\" in *-tf*) echo IM1.dcm; exit 0;; esac\n") +
                                       bsdtarTarget() +
                                       QStringLiteral("\necho dados > \"$T/IM1.dcm\"; exec sleep 60"));
    options_.finishTimeoutMs = 700;
    QElapsedTimer clock;
    clock.start();
    const auto r = extractArchive(archive_, dest_, options_);
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_FALSE(r.ok); // the partial file is not taken for an exam
    EXPECT_EQ(r.error, QStringLiteral("não foi possível extrair (o extrator não terminou a tempo)"));
    EXPECT_TRUE(treeOf(dest_).isEmpty());
}

TEST(ArchiveNames, EverySuffixTheToolsReadIsAnArchive)
{
    for (const char* name :
         {"exame.zip", "EXAME.ZIP", "a.rar", "a.7z", "a.tar", "a.tar.gz", "a.TGZ", "a.tar.xz", "a.txz",
          "a.tar.bz2", "a.tbz2", "a.tar.zst", "pasta/a.b.tar.lzma", "IM1.dcm.gz", "cd.iso"})
        EXPECT_TRUE(qd::platform::isArchiveName(QLatin1String(name))) << name;
    for (const char* name : {"IM1.dcm", "DICOMDIR", "tar", "gz", ".tar", "a.tar.dcm", "laudo.pdf", ""})
        EXPECT_FALSE(qd::platform::isArchiveName(QLatin1String(name))) << name;
    const QString patterns = qd::platform::archiveNamePatterns();
    for (const char* pattern : {"*.zip", "*.tar", "*.tgz", "*.tar.gz", "*.tar.xz", "*.tar.bz2"})
        EXPECT_TRUE(patterns.split(QLatin1Char(' ')).contains(QLatin1String(pattern))) << pattern;
}

TEST(ArchiveRedaction, PathsAndNamesAreMasked)
{
    const QString archive = QStringLiteral("/home/ana/Estudos/caso 7.rar");
    const QString dest = QStringLiteral("/home/ana/.cache/x/ris-1");
    struct Case
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"cannot open /home/ana/Estudos/caso 7.rar", "cannot open [caminho]"},
        {"wrote into /home/ana/.cache/x/ris-1/IM1", "wrote into [caminho]"},
        {"caso 7: bad header", "[arquivo]: bad header"},
        {"see /Users/u/Estudos/caso now", "see [caminho] now"},
        {"in 12/estudo.rar here", "in [caminho] here"},
        {"bad estudo.rar", "bad [arquivo]"},
        {"at C:\\Dados\\x.rar", "at [caminho]"},
        {"version 3.14 and x2.0a", "version 3.14 and [arquivo]"},
        {"  many   spaces  ", "many spaces"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(redactArchivePaths(QString::fromUtf8(c.in), archive, dest), QString::fromUtf8(c.out))
            << c.in;
}

} // namespace
