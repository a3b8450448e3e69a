// One small JSON document per study, series or patient, named from its key,
// written atomically with a ".bak" copy and read back with a fallback to it.
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <filesystem>
#include <optional>

namespace qd::app {

// Largest store file that is read (2 MiB + 128 KiB); a larger one is damaged.
inline constexpr qint64 kStoreJsonMaxBytes = 2228224;

// `folder` joined with the first 16 lower-case hexadecimal digits of the
// SHA-1 of the key's UTF-8 bytes and ".json".
QString studyStoreFile(const std::filesystem::path& folder, const QString& key);

// The store's object, or its backup's when the store file is missing or
// damaged; nothing when neither reads. `unreadable` (may be null) is true only
// when nothing was returned although a store or backup file is there, so the
// caller can tell "nothing saved yet" from "saved but unreadable".
std::optional<QJsonObject> loadStoreJson(const QString& path, bool* unreadable = nullptr);

// Writes the document (indented unless told) in place of the store file,
// keeping the last good version as the backup; true when the whole new file
// is in place.
bool saveStoreJson(const QString& path, const QJsonObject& document,
                   QJsonDocument::JsonFormat format = QJsonDocument::Indented);

// The current UTC time as ISO 8601 with milliseconds: 2026-03-05T14:07:09.042Z.
QString utcTimestamp();

} // namespace qd::app
