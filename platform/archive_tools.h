// Unpacking ZIP, 7z, RAR and tar archives with the system's extraction tools
// (bsdtar, unar, 7-Zip), into a private staging folder that is checked before
// anything reaches its destination.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace qd::platform {

struct ArchiveResult
{
    bool ok = false; // extracted, with at least one file
    int files = 0;   // files placed in the destination
    QString error;   // for the user when ok is false; empty on success
    QString detail;  // the last tool's own last line, paths hidden: for the log
};

struct ArchiveToolOptions
{
    // Folders searched for the tools, in order; empty: the process's PATH.
    QStringList searchPath;
    // Searched after searchPath.
    QStringList fixedFolders = {QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/bin"),
                                QStringLiteral("/bin")};
    int startTimeoutMs = 10000;
    int finishTimeoutMs = 30 * 60 * 1000;
    // How often a running tool's output is drained and its staging folder measured.
    int pollMs = 200;
    // What one archive may unpack to: bytes (apparent sizes) and entries
    // (files and folders). A tool that goes past either is stopped.
    qint64 maxBytes = qint64(16) << 30;
    qint64 maxEntries = 100000;
};

// Extracts `archive` into `destination` (created when missing). Blocking: run
// it on a worker thread. Tools are tried in order (bsdtar; unar; 7z, 7za,
// 7zz) until one lists and unpacks the archive; an archive listing names that
// leave the folder, or unpacking links, devices or FIFOs, or going past the
// limits is refused as a whole and nothing of it is kept. Only the
// destination's own entries of the same names are replaced.
ArchiveResult extractArchive(const QString& archive, const QString& destination,
                             const ArchiveToolOptions& options = {});

// True when the file name ends in a suffix the extraction tools read: ZIP,
// RAR, 7z, tar with or without compression (.tar.gz, .tgz, .tar.xz ...), a
// single compressed file (.gz, .bz2, .xz ...), disc images and the like. Any
// letter case.
bool isArchiveName(const QString& path);
// The same suffixes as file-dialog patterns ("*.zip *.rar ..."), tar forms
// with two suffixes included.
QString archiveNamePatterns();

// The Portuguese cause of a tool's failure read from its own (English)
// messages; empty when the messages name no cause we know.
QString toolFailureCause(const QString& toolOutput);

// Hides folder and file names in a tool's message: the two given paths and
// any other path become "[caminho]", file names "[arquivo]".
QString redactArchivePaths(const QString& message, const QString& archive, const QString& destination);

} // namespace qd::platform
