// Owner-only work folders in the user's own cache: archives are unpacked
// there, never in the shared /tmp, so no other local account can plant or
// swap what the workstation then opens as a patient's study.
#pragma once

#include <QString>

namespace qd::platform {

// The per-user base for work folders: QStandardPaths::CacheLocation (or the
// generic cache folder plus "Orvane Pro" when the application has no name).
QString userCacheFolder();

// Makes sure `path` is a real directory (not a link) owned by this user with
// no access for group or others, creating it with mode 0700 (and any missing
// parents) when absent and tightening the mode when it is ours. False when it
// belongs to someone else or is not a plain directory.
bool ensurePrivateFolder(const QString& path);

// True when `path` is an existing plain directory owned by this user, with no
// group or other access. Nothing is created or changed.
bool isPrivateFolder(const QString& path);

// A fresh folder with an unpredictable name (`prefix` plus six random
// characters, made by mkdtemp, mode 0700) inside `parent`; empty on failure.
QString makeUniqueFolder(const QString& parent, const QString& prefix);

} // namespace qd::platform
