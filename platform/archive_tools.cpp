// Extraction through the system's archive tools, with the staging checks
// that keep a hostile archive from writing anything outside its folder.
#include "platform/archive_tools.h"

#include "platform/number_text.h"
#include "platform/private_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace qd::platform {

namespace {

// lupdate reads the context of Tr::tr from the macro; a free function named
// tr would be filed under the enclosing namespace and never found.
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(qd::platform::archive)
};

enum class ToolKind { Bsdtar, Unar, SevenZip };

struct ToolRow
{
    QStringList names;
    ToolKind kind;
};

const ToolRow kRows[] = {
    {{QStringLiteral("bsdtar")}, ToolKind::Bsdtar},
    {{QStringLiteral("unar")}, ToolKind::Unar},
    // 7-Zip's own 7zz first: it refuses link entries that would lead writes
    // out of the folder, which the older p7zip 7z/7za do not.
    {{QStringLiteral("7zz"), QStringLiteral("7z"), QStringLiteral("7za")}, ToolKind::SevenZip},
};

// bsdtar asks for a passphrase on the terminal when it meets an encrypted
// entry; a fixed one keeps it from ever waiting (a wrong one just fails).
const QString kNoPassphrase = QStringLiteral("orvane-sem-senha");

constexpr qsizetype kKeptOutput = 64 * 1024;
constexpr qsizetype kListingLimit = 64 * 1024 * 1024;

QString findTool(const QString& name, const ArchiveToolOptions& options)
{
    QString found = options.searchPath.isEmpty() ? QStandardPaths::findExecutable(name)
                                                 : QStandardPaths::findExecutable(name, options.searchPath);
    if (found.isEmpty() && !options.fixedFolders.isEmpty())
        found = QStandardPaths::findExecutable(name, options.fixedFolders);
    return found;
}

struct Run
{
    bool started = false;
    bool normalExit = false;
    int exitCode = -1;
    bool timedOut = false;
    bool overLimit = false;
    QByteArray out;
    QByteArray err;
};

struct TreeState
{
    qint64 bytes = 0;
    qint64 entries = 0;
    bool unsafe = false;
};

// Walks without following links: links (hard or symbolic), devices, FIFOs
// and sockets mark the tree unsafe.
TreeState measureTree(const QString& root)
{
    TreeState state;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QByteArray native = QFile::encodeName(it.next());
        struct stat st = {};
        if (::lstat(native.constData(), &st) != 0)
            continue;
        ++state.entries;
        if (S_ISREG(st.st_mode)) {
            state.bytes += std::max<qint64>(st.st_size, qint64(st.st_blocks) * 512);
            if (st.st_nlink > 1)
                state.unsafe = true;
        } else if (!S_ISDIR(st.st_mode)) {
            state.unsafe = true;
        }
    }
    return state;
}

bool overLimit(const TreeState& state, const ArchiveToolOptions& options)
{
    return state.bytes > options.maxBytes || state.entries > options.maxEntries;
}

void keepTail(QByteArray& into, const QByteArray& more, qsizetype limit)
{
    into += more;
    if (into.size() > limit)
        into.remove(0, into.size() - limit);
}

// Runs one tool without a shell, its input closed; `watch` (when given) is
// measured while it runs and the tool is stopped once it passes the limits.
Run runTool(const QString& program, const QStringList& args, const ArchiveToolOptions& options,
            const QString& watch, qsizetype outLimit)
{
    Run run;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Messages in one known language, so the password check can read them.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProgram(program);
    process.setArguments(args);
    process.start();
    if (!process.waitForStarted(options.startTimeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return run;
    }
    run.started = true;
    QElapsedTimer clock;
    clock.start();
    bool stopped = false;
    for (;;) {
        const bool ended = process.waitForFinished(std::max(10, options.pollMs));
        if (outLimit > kKeptOutput) {
            run.out += process.readAllStandardOutput();
            if (run.out.size() > outLimit) {
                run.overLimit = true;
                stopped = true;
            }
        } else {
            keepTail(run.out, process.readAllStandardOutput(), kKeptOutput);
        }
        keepTail(run.err, process.readAllStandardError(), kKeptOutput);
        if (ended || process.state() == QProcess::NotRunning)
            break;
        if (!stopped && !watch.isEmpty() && overLimit(measureTree(watch), options)) {
            run.overLimit = true;
            stopped = true;
        }
        if (!stopped && clock.elapsed() > options.finishTimeoutMs) {
            run.timedOut = true;
            stopped = true;
        }
        if (stopped) {
            process.kill();
            process.waitForFinished(5000);
            break;
        }
    }
    keepTail(run.err, process.readAllStandardError(), kKeptOutput);
    if (!stopped) {
        run.normalExit = process.exitStatus() == QProcess::NormalExit;
        run.exitCode = process.exitCode();
    }
    return run;
}

QStringList listArguments(ToolKind kind, const QString& archive)
{
    switch (kind) {
    case ToolKind::Bsdtar:
        return {QStringLiteral("--passphrase"), kNoPassphrase, QStringLiteral("-tf"), archive};
    case ToolKind::Unar:
        return {QStringLiteral("--"), archive};
    case ToolKind::SevenZip:
        return {QStringLiteral("l"),  QStringLiteral("-ba"), QStringLiteral("-slt"),
                QStringLiteral("-p"), QStringLiteral("--"),  archive};
    }
    return {};
}

QStringList extractArguments(ToolKind kind, const QString& archive, const QString& staging)
{
    const QString target = QDir::toNativeSeparators(staging);
    switch (kind) {
    case ToolKind::Bsdtar:
        return {QStringLiteral("-x"),
                QStringLiteral("--no-same-owner"),
                QStringLiteral("--no-same-permissions"),
                QStringLiteral("--passphrase"),
                kNoPassphrase,
                QStringLiteral("-f"),
                archive,
                QStringLiteral("-C"),
                target};
    case ToolKind::Unar:
        return {QStringLiteral("-q"), QStringLiteral("-o"), target, QStringLiteral("-D"),
                QStringLiteral("-f"), QStringLiteral("--"), archive};
    case ToolKind::SevenZip:
        return {QStringLiteral("x"),  QStringLiteral("-o") + target, QStringLiteral("-y"),
                QStringLiteral("-p"), QStringLiteral("--"),          archive};
    }
    return {};
}

// unar's lister is its sibling "lsar"; the others list themselves.
QString listerFor(ToolKind kind, const QString& tool)
{
    if (kind != ToolKind::Unar)
        return tool;
    const QString lsar = QFileInfo(tool).absolutePath() + QStringLiteral("/lsar");
    return QFileInfo(lsar).isExecutable() ? lsar : QString();
}

QStringList entryNames(ToolKind kind, const QByteArray& listing)
{
    QStringList names;
    const QStringList lines = QString::fromLocal8Bit(listing).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        if (kind == ToolKind::Unar) {
            if (i == 0)
                continue; // "<archive>: <format>"
            names << line;
        } else if (kind == ToolKind::SevenZip) {
            if (line.startsWith(QLatin1String("Path = ")))
                names << line.mid(7);
        } else {
            names << line;
        }
    }
    return names;
}

// A name that would land outside the folder it is unpacked into.
bool leavesFolder(const QString& name)
{
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')))
        return true;
    if (name.size() >= 2 && name[1] == QLatin1Char(':') && name[0].isLetter())
        return true;
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    const QStringList parts = name.split(separators);
    return parts.contains(QStringLiteral(".."));
}

// The names of the archive and of its entries taken out of a tool's text, so
// that only the tool's own words are read.
QString withoutNames(QString text, QStringList names, const QString& archive)
{
    names << archive << QFileInfo(archive).fileName();
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& name : names)
        if (name.size() > 1)
            text.replace(name, QStringLiteral(" "), Qt::CaseInsensitive);
    return text;
}

bool mentionsPassword(const QString& output, const QStringList& names, const QString& archive)
{
    // The names in the archive can hold any word; only the tool's own words count.
    const QString text = withoutNames(output, names, archive);
    for (const char* word : {"passphrase", "password", "encrypted"})
        if (text.contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    return false;
}

QString lastLineOf(const QByteArray& err, const QByteArray& out)
{
    for (const QByteArray* stream : {&err, &out}) {
        const QStringList lines = QString::fromLocal8Bit(*stream).split(QLatin1Char('\n'));
        for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
            const QString line = it->trimmed();
            if (!line.isEmpty())
                return line;
        }
    }
    return {};
}

bool clearFolder(const QString& folder)
{
    QDir dir(folder);
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    bool ok = true;
    for (const QString& name : entries) {
        const QString path = dir.filePath(name);
        struct stat st = {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode))
            ok = QDir(path).removeRecursively() && ok;
        else
            ok = ::unlink(QFile::encodeName(path).constData()) == 0 && ok;
    }
    return ok;
}

// Moves the checked content into the destination, replacing entries of the
// same name there.
bool moveInto(const QString& staging, const QString& destination)
{
    QDir from(staging);
    const QStringList entries =
        from.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : entries) {
        const QByteArray target = QFile::encodeName(QDir(destination).filePath(name));
        struct stat st = {};
        if (::lstat(target.constData(), &st) == 0) {
            const bool removed = S_ISDIR(st.st_mode) ? QDir(QFile::decodeName(target)).removeRecursively()
                                                     : ::unlink(target.constData()) == 0;
            if (!removed)
                return false;
        }
        if (::rename(QFile::encodeName(from.filePath(name)).constData(), target.constData()) != 0)
            return false;
    }
    return true;
}

// Single suffixes, and the tar forms whose last suffix alone would be read
// as a single compressed file anyway.
const char* const kArchiveSuffixes[] = {"zip",  "rar", "7z",  "tar", "tgz", "tbz", "tbz2", "tb2", "txz",
                                        "tzst", "tlz", "taz", "gz",  "bz2", "xz",  "zst",  "lz",  "lzma",
                                        "z",    "iso", "cab", "lzh", "lha", "arj", "cpio"};
const char* const kTarForms[] = {"tar.gz", "tar.bz2", "tar.xz", "tar.zst", "tar.lz", "tar.lzma", "tar.z"};

QString limitText(const ArchiveToolOptions& options)
{
    const double gib = double(options.maxBytes) / double(qint64(1) << 30);
    return Tr::tr("o conteúdo passa do limite de %1 GB ou %2 itens; a extração foi interrompida")
        .arg(formatNumber(gib < 10 ? 1 : 0, gib))
        .arg(options.maxEntries);
}

} // namespace

ArchiveResult extractArchive(const QString& archivePath, const QString& destination,
                             const ArchiveToolOptions& options)
{
    ArchiveResult result;
    const QFileInfo archiveInfo(archivePath);
    if (!archiveInfo.isFile() || !archiveInfo.isReadable()) {
        result.error = Tr::tr("o arquivo compactado não existe ou não pode ser lido");
        return result;
    }
    // An absolute path never starts with "-", so no tool reads it as an option.
    const QString archive = archiveInfo.absoluteFilePath();
    const QString dest = QDir(destination).absolutePath();
    if (destination.isEmpty() || !QDir().mkpath(dest)) {
        result.error = Tr::tr("não foi possível preparar a pasta de destino");
        return result;
    }
    // Staging beside the destination (same file system, so the move is a rename).
    const QString staging = makeUniqueFolder(QFileInfo(dest).absolutePath(), QStringLiteral(".extraindo-"));
    if (staging.isEmpty()) {
        result.error = Tr::tr("não foi possível preparar a pasta de destino");
        return result;
    }
    struct Cleanup
    {
        QString folder;
        ~Cleanup() { QDir(folder).removeRecursively(); }
    } cleanup{staging};

    bool foundAny = false;
    QString lastLine;
    QString cause; // the first cause a tool named; later tools often only fail generically
    for (const ToolRow& row : kRows) {
        QString tool;
        for (const QString& name : row.names) {
            tool = findTool(name, options);
            if (!tool.isEmpty())
                break;
        }
        if (tool.isEmpty())
            continue;
        foundAny = true;

        // The names first: one that would leave the folder refuses the archive.
        QStringList names;
        const QString lister = listerFor(row.kind, tool);
        if (!lister.isEmpty()) {
            const Run listing = runTool(lister, listArguments(row.kind, archive), options, {}, kListingLimit);
            if (!listing.started)
                continue;
            if (listing.overLimit) {
                result.error = limitText(options);
                return result;
            }
            if (listing.timedOut || !listing.normalExit || listing.exitCode != 0) {
                if (!listing.timedOut && mentionsPassword(QString::fromLocal8Bit(listing.err), {}, archive)) {
                    result.error = Tr::tr("arquivo protegido por senha");
                    return result;
                }
                lastLine = listing.timedOut ? Tr::tr("o extrator não terminou a tempo")
                                            : lastLineOf(listing.err, listing.out);
                if (cause.isEmpty())
                    cause = listing.timedOut
                                ? lastLine
                                : toolFailureCause(withoutNames(
                                      QString::fromLocal8Bit(listing.err + listing.out), {}, archive));
                continue;
            }
            names = entryNames(row.kind, listing.out);
            for (const QString& name : names) {
                if (leavesFolder(name)) {
                    result.error =
                        Tr::tr("o arquivo compactado tem itens com caminho para fora da pasta e foi "
                               "recusado");
                    return result;
                }
            }
            if (names.size() > options.maxEntries) {
                result.error = limitText(options);
                return result;
            }
        }

        const Run run = runTool(tool, extractArguments(row.kind, archive, staging), options, staging, 0);
        if (!run.started)
            continue;
        if (run.overLimit) {
            result.error = limitText(options);
            return result;
        }
        const TreeState tree = measureTree(staging);
        if (tree.unsafe) {
            result.error = Tr::tr("o arquivo compactado traz links ou arquivos especiais e foi recusado");
            return result;
        }
        if (overLimit(tree, options)) {
            result.error = limitText(options);
            return result;
        }
        const bool failed = run.timedOut || !run.normalExit || run.exitCode != 0;
        if (failed && !run.timedOut && mentionsPassword(QString::fromLocal8Bit(run.err), names, archive)) {
            result.error = Tr::tr("arquivo protegido por senha");
            return result;
        }
        int files = 0;
        QDirIterator it(staging, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            ++files;
        }
        if (!failed && files > 0) {
            if (!moveInto(staging, dest)) {
                result.error = Tr::tr("não foi possível preparar a pasta de destino");
                return result;
            }
            result.ok = true;
            result.files = files;
            return result;
        }
        lastLine = run.timedOut ? Tr::tr("o extrator não terminou a tempo") : lastLineOf(run.err, run.out);
        if (cause.isEmpty())
            cause = run.timedOut ? lastLine
                                 : toolFailureCause(withoutNames(QString::fromLocal8Bit(run.err + run.out),
                                                                 names, archive));
        clearFolder(staging);
    }
    if (foundAny) {
        // The user reads Portuguese; the tool's English line goes to the log.
        result.error = Tr::tr("não foi possível extrair (%1)")
                           .arg(cause.isEmpty() ? Tr::tr("o extrator terminou com erro") : cause);
        result.detail = redactArchivePaths(lastLine, archivePath, dest);
    } else
        result.error = Tr::tr("nenhum extrator encontrado (instale o 7-Zip ou o WinRAR)");
    return result;
}

bool isArchiveName(const QString& path)
{
    const QString name = QFileInfo(path).fileName().toLower();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return false;
    const QString suffix = name.mid(dot + 1);
    for (const char* s : kArchiveSuffixes)
        if (suffix == QLatin1String(s))
            return true;
    return false;
}

QString archiveNamePatterns()
{
    QStringList patterns;
    for (const char* s : kArchiveSuffixes)
        patterns << QStringLiteral("*.") + QLatin1String(s);
    for (const char* s : kTarForms)
        patterns << QStringLiteral("*.") + QLatin1String(s);
    return patterns.join(QLatin1Char(' '));
}

QString toolFailureCause(const QString& toolOutput)
{
    struct Cause
    {
        std::initializer_list<const char*> marks; // errno forms of 7-Zip, strerror texts, tool phrases
        const char* text;
    };
    static const Cause causes[] = {
        {{"errno=36 ", "File name too long"},
         QT_TRANSLATE_NOOP("qd::platform::archive",
                           "um nome dentro do arquivo compactado é longo demais para este disco")},
        {{"errno=28 ", "No space left on device", "Disk full"},
         QT_TRANSLATE_NOOP("qd::platform::archive", "não há espaço em disco para extrair")},
        {{"errno=30 ", "Read-only file system"},
         QT_TRANSLATE_NOOP("qd::platform::archive", "o disco da pasta de trabalho só permite leitura")},
        {{"errno=13 ", "Permission denied"},
         QT_TRANSLATE_NOOP("qd::platform::archive", "sem permissão para gravar na pasta de trabalho")},
        {{"errno=5 ", "Input/output error"},
         QT_TRANSLATE_NOOP("qd::platform::archive", "erro de leitura ou gravação no disco")},
        {{"Unexpected end of", "Truncated", "truncated", "CRC Failed", "Data Error", "Headers Error",
          "damaged", "corrupt", "Damaged", "Corrupt", "Unexpected EOF", "unexpected EOF",
          "Attempted to read more data"},
         QT_TRANSLATE_NOOP("qd::platform::archive", "o arquivo compactado está incompleto ou danificado")},
        {{"Can not open the file as", "Cannot open the file as", "Unrecognized archive format",
          "recognize the archive format", "is not archive", "Is not archive"},
         QT_TRANSLATE_NOOP("qd::platform::archive", "o formato do arquivo compactado não foi reconhecido")},
    };
    for (const Cause& cause : causes)
        for (const char* mark : cause.marks)
            if (toolOutput.contains(QLatin1String(mark)))
                return Tr::tr(cause.text);
    return {};
}

QString redactArchivePaths(const QString& message, const QString& archive, const QString& destination)
{
    static const QRegularExpression pathPattern(
        QStringLiteral("(?:[A-Za-z]:)?[\\\\/]?(?:[^\\s\\\\/'\"<>|:]+[\\\\/])+[^\\s'\"<>|:,;)]*"));
    static const QRegularExpression namePattern(
        QStringLiteral("[^\\s'\"<>|:,;()\\[\\]]+\\.(?=[A-Za-z0-9]*[A-Za-z])[A-Za-z0-9]{2,4}\\b"));
    static const QRegularExpression spaces(QStringLiteral("\\s+"));

    QString text = message;
    const QString caminho = QStringLiteral("[caminho]");
    for (const QString& form :
         {destination, QDir::toNativeSeparators(destination), archive, QDir::toNativeSeparators(archive)})
        if (form.size() > 2)
            text.replace(form, caminho, Qt::CaseInsensitive);
    const QFileInfo info(archive);
    for (const QString& form : {info.fileName(), info.completeBaseName()})
        if (form.size() > 2)
            text.replace(form, QStringLiteral("[arquivo]"), Qt::CaseInsensitive);
    text.replace(pathPattern, caminho);
    text.replace(namePattern, QStringLiteral("[arquivo]"));
    return text.replace(spaces, QStringLiteral(" ")).trimmed();
}

} // namespace qd::platform
