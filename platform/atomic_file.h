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

// What a reader accepts as a JSON store's document: at most `maxBytes` bytes
// (no limit when negative), and, with `objectOnly`, only an object at the top
// level. A file outside these counts as damaged, like one that does not parse.
struct JsonReadLimits
{
    qint64 maxBytes = -1;
    bool objectOnly = false;
};

// Replaces `path` with `bytes`: a temporary file in the same folder, every
// write, the sync and the close checked, and the rename only when all of
// them succeeded; then the folder is synced so the new name survives a power
// cut. On failure the temporary file is removed and `path` keeps what it
// held. `mode` is the new file's permission bits; -1 keeps those of the file
// being replaced, or 0644 for a new one. A `path` that names something other
// than a regular file (a device, a FIFO, a folder) is refused: renaming over
// it would replace the node itself, and writing into it is not atomic.
WriteResult writeFileAtomically(const QString& path, const QByteArray& bytes, int mode = -1);

// The writer of every JSON store: when `path` holds a document that parses,
// it is first kept as `path` + ".bak" (written the same way), so a damaged
// or half-understood main file never replaces a good copy; then `path` gets
// the new document. `limits` says which main file counts as good.
WriteResult writeJsonAtomically(const QString& path, const QJsonDocument& document,
                                QJsonDocument::JsonFormat format = QJsonDocument::Indented,
                                const JsonReadLimits& limits = {});

// The document of `path`, or of `path` + ".bak" when the main file is missing
// or does not parse (or lies outside `limits`); nothing when neither reads.
// `fromBackup` tells which.
std::optional<QJsonDocument> readJsonWithBackup(const QString& path, bool* fromBackup = nullptr,
                                                const JsonReadLimits& limits = {});

// The ".bak" name of a JSON store.
QString backupPathOf(const QString& path);

} // namespace qd::platform
