// Per-key JSON stores on top of the program's one atomic writer.
#include "report/store/json_store.h"

#include "platform/atomic_file.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

namespace qd::app {

namespace {

platform::JsonReadLimits storeLimits()
{
    platform::JsonReadLimits limits;
    limits.maxBytes = kStoreJsonMaxBytes;
    limits.objectOnly = true;
    return limits;
}

} // namespace

QString studyStoreFile(const std::filesystem::path& folder, const QString& key)
{
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex();
    const std::string name = digest.left(16).toStdString() + ".json";
    // The path's bytes are the file system's own: decoding them as Qt does
    // keeps folder names outside ASCII (the wide-character form would throw).
    const std::filesystem::path joined = folder / name;
    return QFile::decodeName(QByteArray::fromStdString(joined.native()));
}

std::optional<QJsonObject> loadStoreJson(const QString& path, bool* unreadable)
{
    if (unreadable)
        *unreadable = false;
    if (const std::optional<QJsonDocument> doc = platform::readJsonWithBackup(path, nullptr, storeLimits()))
        return doc->object();
    if (unreadable) {
        *unreadable = QFileInfo::exists(path) || QFileInfo::exists(platform::backupPathOf(path));
    }
    return std::nullopt;
}

bool saveStoreJson(const QString& path, const QJsonObject& document, QJsonDocument::JsonFormat format)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // A folder that cannot be made shows up as a failed write just below.
    QDir().mkpath(info.absolutePath());
    return platform::writeJsonAtomically(path, QJsonDocument(document), format,
                                         storeLimits())
        .ok;
}

QString utcTimestamp()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

} // namespace qd::app
