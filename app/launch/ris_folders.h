// Where RIS exams lie on disk while they arrive: the archive download, the
// extraction folder and the DICOMweb download folder, with their markers.
// Everything lives in the user's own cache folder (mode 0700), never under a
// name in the shared /tmp that another local account could plant: a folder
// carrying a marker is opened and imported as the patient's exam.
#pragma once

#include <QString>

namespace qd::app {

// The per-user private folder that stands in for the temporary location.
QString risTempRoot();
// `sub` (created owner-only when missing) under risTempRoot, joined with
// `entry` (not created). Empty when the folder cannot be made ours.
QString tempSubPath(const QString& sub, const QString& entry);

// "OrvanePro-download"/UID.zip; empty for a UID that may not name a file.
QString risZipPath(const QString& studyUid);
// "OrvanePro-zip"/"ris-" + 16 hex digits of the SHA-1 of the key.
QString risExtractFolder(const QString& key);
// "OrvanePro-wado"/UID; empty for a UID that may not name a file.
QString risWadoFolder(const QString& studyUid);
// The extraction folder when it holds ".extraido", else the DICOMweb folder
// when it holds ".completo"; only folders that are ours alone count. The
// folder found is touched, so an age sweep running meanwhile leaves it.
QString risReadyFolder(const QString& studyUid);

inline constexpr const char* kExtractedMarker = ".extraido";
inline constexpr const char* kCompleteMarker = ".completo";

// Deletes every sub-folder of `parent` whose last change lies `days` or more
// calendar days back.
void sweepOldFolders(const QString& parent, int days = 8);

// An empty marker file in `folder`.
bool writeMarker(const QString& folder, const char* name);

} // namespace qd::app
