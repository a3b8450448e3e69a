// A study's report on disk: its key and file names, the save with its backup
// and dated versions, the safety draft's archive, the gathered history of
// every saved state and the body text that versions are compared by.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <vector>

class QTextDocument;

namespace qd::app {

// Files larger than this are never read into memory; a report file above it
// cannot be backed up, so it is never written over either.
inline constexpr qint64 kReportFileMaxBytes = 67108864;

// The first 16 lower-case hexadecimal digits of the SHA-1 of the UID's UTF-8.
QString reportKey(const QString& studyUid);
// folder / (key + ".html").
std::filesystem::path reportHtmlPath(const std::filesystem::path& folder, const QString& studyUid);
QString pathText(const std::filesystem::path& path);
std::filesystem::path pathFromText(const QString& text);

// Removes every file a study's report left in the folder: the report, its
// backups, draft, assistant copy and marker, measurement cards, key images
// and versions. Nothing for an empty UID; errors are ignored.
void deleteReportFiles(const std::filesystem::path& folder, const QString& studyUid);

// What reading a report-side file found.
struct ReportFileRead
{
    enum State : int { Missing = 0, Read = 1, Unreadable = 2 };
    State state = Missing;
    QByteArray bytes;
    qint64 size = -1;
    QDateTime modified;
};
// A path that exists but is not a regular file, does not open or is larger
// than `maxBytes` is Unreadable; nothing is read then.
ReportFileRead readReportFile(const QString& path, qint64 maxBytes = kReportFileMaxBytes);

// The report path without a final ".html", followed by "_versoes".
QString reportVersionsDir(const QString& reportPath);

struct ReportVersion
{
    QString path;
    QDateTime time;
    int kind = 6;
};

// Keeps the content as a new version file named from the local time and the
// kind; empty when the content is empty, equals the newest version, or could
// not be written whole.
QString writeReportVersion(const QString& versionsDir, const QByteArray& content, int kind,
                           const QDateTime& when);
// Version files of the folder, newest first (equal times by path, descending).
std::vector<ReportVersion> listReportVersions(const QString& versionsDir);

// Saves the report: the earlier content is kept as a version of kind 6 and as
// the ".bak" copy, the new content replaces the file atomically and is kept
// as a version of `kind`, and the folder is pruned. False, with nothing
// written, when the new file could not be put in place whole, and also when
// the report file exists but cannot be read: what cannot be backed up is
// never written over.
bool saveReportFile(const QString& reportPath, const QByteArray& html, int kind, const QDateTime& when,
                    const QString& examTitle);

// Keeps the 50 newest, everything of the last 90 days and the longest of the
// last day, at most 1000 in all.
void pruneReportVersions(const QString& versionsDir, const QDateTime& now, const QString& examTitle);

// Before the autosave overwrites the draft: keeps the previous draft as a
// version of kind 1 when 120 s passed since the last archive or the text
// shrank sharply. True when a snapshot was made.
bool archiveReportDraft(const QString& draftPath, const QString& newDraftHtml, qint64& lastArchiveMs,
                        const QDateTime& now, const QString& examTitle);

struct ReportHistoryEntry
{
    enum Source : int { VersionFile = 0, Backup = 1, Draft = 2, ReportFile = 3 };
    QString path;
    QDateTime time;
    int kind = 6;
    int source = VersionFile;
    bool isCurrent = false;
    int words = 0;
    QString preview;
    QByteArray sha1;
};

// Every saved state of the report (versions, ".bak", draft, the file itself),
// equal contents merged, newest first. Reads every file: call it off the GUI
// thread for long histories.
std::vector<ReportHistoryEntry> collectReportHistory(const QString& reportPath, const QString& examTitle);
QString historyEntryLabel(const ReportHistoryEntry& entry);

// The report's text from its title line on, one trimmed line per block,
// without images and without the key-images section.
QString reportBodyText(const QTextDocument* document, const QString& examTitle);
QString reportBodyTextFromHtml(const QString& html, const QString& examTitle);
int reportWordCount(const QString& text);

// The translated label of a save kind.
QString versionKindText(int kind);

} // namespace qd::app
