// Preferences guard: keeps a copy of every setting that holds no secret in the
// data folder and puts it back when the settings store comes up emptied.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

class QCoreApplication;
class QMainWindow;
class QObject;
class QSettings;

namespace qd::app::prefsguard {

// What one start-up run did.
struct Outcome
{
    bool restored = false; // at least one key was put back
    int restoredCount = 0; // keys put back, the mark not counted
    QStringList groups;    // groups of the keys put back, sorted, no repeats
    bool heldBack = false; // unmarked store already held the user's own settings
    bool autoReportFromNow = false;
    bool backupWritten = false;
};

// The mark key and the two backup file names inside the data folder.
inline constexpr char kMarkKey[] = "preferencias/marca";
inline constexpr char kBackupFile[] = "preferencias-salvas.dat";
inline constexpr char kPreviousBackupFile[] = "preferencias-salvas-anterior.dat";

// Whole start-up behaviour; does nothing under QD_DATA_DIR, QD_PREFS_GUARDA=0
// or without the application's own names.
void install(QCoreApplication* app);

// Restore when needed, give the store a mark, write the backup.
Outcome run(QSettings& store, const QString& folder, const QSet<QString>& inheritedKeys);

// Every key of the store with its value, without excluded keys and secrets.
QVariantMap snapshot(QSettings& store);

std::optional<QVariantMap> readBackup(const QString& path);
bool writeBackup(const QString& path, const QVariantMap& map);
bool hasMark(const std::optional<QVariantMap>& map);
bool saveAtQuit(QSettings& store, const QString& folder);

bool isExcludedKey(const QString& key);
bool holdsSecret(const QVariant& value);
bool looksLikeSecret(const QString& text);

QString summaryText(const Outcome& outcome);
QString noticeText(const Outcome& outcome);

// Keys of the current store that still hold the earlier product's value.
QSet<QString> inheritedKeys(QSettings& store, QSettings& earlierStore);

// Waits, once a second, for the first visible main window and then puts the
// notice into its status bar. `findWindow` replaces the main-window lookup
// (tests use a plain window); the timer belongs to `owner`.
using WindowFinder = std::function<QMainWindow*()>;
void showNoticeWhenReady(QObject* owner, const Outcome& outcome, WindowFinder findWindow = {});

} // namespace qd::app::prefsguard
