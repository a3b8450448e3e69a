// The separate steps of the workstation's start-up, kept apart from the
// sequence so each can be checked on its own.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qd::app {

// The "dcmtk" folder holding "dicom.dic": first in the install's shared
// resource folder (<prefix>/share/orvane-pro/dcmtk, prefix being the parent
// of the executable's folder), then beside the executable. Empty when none.
QString findDcmtkFolder(const QString& executablePath);
// Sets DCMDICTPATH and DCMICONVPATH from the dcmtk folder when they are not
// set at all (an empty value is left alone). Runs before the application
// object exists, so the executable comes from /proc/self/exe.
void prepareDicomPaths(const QString& executablePath);
QString runningExecutablePath();

// The DICOM toolkit's log level for QD_DCMTK_LOG: "info", "debug", else warn.
enum class DcmtkLogLevel { Warn, Info, Debug };
DcmtkLogLevel dcmtkLogLevelFor(const QByteArray& value);
void configureDcmtkLog();

// Threads per VTK filter: QD_VTK_THREADS when it is a whole number above 0
// (at most kMaxVtkThreads), else the performance cores (or ideal when
// unknown), between 1 and 4.
inline constexpr int kMaxVtkThreads = 256;
int vtkThreadCount(int performanceCores, int idealThreads, const QByteArray& requested);

// Writes "Dicionário DICOM: …" and tells the user when it is not loaded.
void checkDicomDictionary();

// Loads and installs the toolkit's Portuguese texts ("qtbase_pt_BR").
bool installToolkitTranslation();

// The user's own settings files that the toolkit reads at the first use of
// the settings: this program's, its organisation's and the earlier
// product's, in the folder they live in (QD_DATA_DIR with ".ini" names when
// set, else the user's configuration folder with ".conf" names).
QStringList userSettingsFiles();
// Opening a FIFO there would block the start for good, and a folder or a
// device is no settings file either: each existing entry of `files` that is
// not a regular file (links followed) is renamed aside with the time in its
// name, so this run starts with default settings. When one cannot be
// renamed, this run keeps its settings in a private folder instead. Returns
// one sentence per entry for the user and the log; empty when all is well.
QStringList setAsideIrregularSettings(const QStringList& files);

// Takes over the earlier product's settings and data folder ("Qendra").
// Only when QD_DATA_DIR is empty.
void copyEarlierSettings();
// Moves oldFolder into the place of newFolder (one rename) and rewrites the
// image paths of its study database. False when nothing was moved.
bool moveEarlierDataFolder(const QString& oldFolder, const QString& newFolder);
void takeOverEarlierProduct();

} // namespace qd::app
