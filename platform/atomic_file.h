// Writing the workstation's own files so that each is always either its
// earlier content or the whole new one, also on a full or failing disc.
#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QString>

#include <optional>

namespace qd::platform {

struct WriteResult
{
    bool ok = false;
    int errorNumber = 0; // errno of the step that failed; 0 on success
    QString error;       // the failed step, for the log; empty on success
};

// Replaces `path` with `bytes`: a temporary file in the same folder, every
// write, the sync and the close checked, and the rename only when all of
// them succeeded; then the folder is synced so the new name survives a power
// cut. On failure the temporary file is removed and `path` keeps what it
// held. `mode` is the new file's permission bits; -1 keeps those of the file
// being replaced, or 0644 for a new one.
WriteResult writeFileAtomically(const QString& path, const QByteArray& bytes, int mode = -1);

// The writer of every JSON store: when `path` holds a document that parses,
// it is first kept as `path` + ".bak" (written the same way), so a damaged
// or half-understood main file never replaces a good copy; then `path` gets
// the new document.
WriteResult writeJsonAtomically(const QString& path, const QJsonDocument& document,
                                QJsonDocument::JsonFormat format = QJsonDocument::Indented);

// The document of `path`, or of `path` + ".bak" when the main file is missing
// or does not parse; nothing when neither reads. `fromBackup` tells which.
std::optional<QJsonDocument> readJsonWithBackup(const QString& path, bool* fromBackup = nullptr);

// The ".bak" name of a JSON store.
QString backupPathOf(const QString& path);

} // namespace qd::platform
