// The secret vault: passwords and tokens kept in an owner-only file store
// (folder 0700, one file 0600 per secret, written atomically), with an
// in-process cache, and session secrets that live only in memory.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace qd::secure {

// "cofre" inside the data folder (QD_DATA_DIR, or the application's data
// location), unless setVaultFolder chose another.
QString vaultFolder();
// Points the vault at another folder (an empty text goes back to the
// default) and forgets every cached copy.
void setVaultFolder(const QString& folder);

// Writes the value, reads it back and returns true only when the read-back
// bytes equal it; a stored value is also cached.
bool saveSecret(const QString& name, const QByteArray& value);
// The stored value, read from the store (not the cache); empty when the
// secret is absent or cannot be read.
std::optional<QByteArray> readSecret(const QString& name);
// The cached copy when there is one, else readSecret (then cached).
std::optional<QByteArray> readSecretCached(const QString& name);
// Drops the cached copy and the stored file.
void deleteSecret(const QString& name);
// Drops every cached copy (the stored files stay).
void forgetCachedSecrets();

// Texts kept in memory for the rest of the run, never written anywhere; an
// empty text removes the entry.
void setSessionSecret(const QString& name, const QString& text);
std::optional<QString> sessionSecret(const QString& name);

} // namespace qd::secure
