// Background work behind opening archives: the extraction job with the
// station's limits, the private work folders archives unpack into, and the
// step that ends the opening of a RIS launch link's archive.
#pragma once

#include "platform/archive_tools.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace qd::app {

using ArchiveResult = qd::platform::ArchiveResult;

// Extracts an archive into `target` with the tools of the system and the
// limits of the settings "arquivos/extracaoLimiteGB" (default 16) and
// "arquivos/extracaoLimiteItens" (default 100000). Blocking; any thread.
ArchiveResult extractArchive(const QString& archive, const QString& target);

// The item `name` inside the user's private "OrvanePro-zip" folder (in the
// user's cache, mode 0700), which is created when missing; the item is not.
QString zipWorkPath(const QString& name);
// zipWorkPath of "ris-" plus the first 16 lower-case hex digits of the SHA-1
// of the key's UTF-8 bytes.
QString risExamWorkPath(const QString& key);
// A fresh work folder with an unpredictable name for an archive the user
// opened; empty when it cannot be made.
QString newArchiveWorkFolder();
// The work folder of an archive: its base name cut to 40 characters, "-" and
// 12 hex digits of the SHA-1 of "path|size|mtime in ms", so a changed archive
// at the same path gets a folder of its own.
QString archiveWorkFolder(const QString& archive);
// Creates `folder` owner-only when missing; true only when it lies directly in
// the private "OrvanePro-zip" folder and is ours alone, the one place where a
// finished extraction's marker may be trusted.
bool prepareArchiveWorkFolder(const QString& folder);
bool isArchiveWorkFolder(const QString& folder);
// The marker a finished extraction leaves in its work folder.
QString extractedMarkerName();

// The window a launch link's completion reports to: its pending link and its
// same-day check. Nothing is called once `window` is gone.
struct LaunchLinkWindow
{
    QPointer<QObject> window;
    std::function<QString()> pendingLink;
    std::function<void()> clearPendingLink;
    std::function<void(const QString& studyUid)> setSameDayStudy;
    std::function<void()> showSameDayExams;
};

// The completion a launch link hands to openZip: deletes the downloaded
// archive, releases the window's pending link when it is still this one,
// calls `done`, and after a success arms the same-day check (setting
// "ris/mesmoDia", default true) 1.5 s later.
std::function<void(bool)> launchLinkCompletion(LaunchLinkWindow window, const QString& studyUid,
                                               const QString& archive, std::function<void(bool)> done);

} // namespace qd::app
