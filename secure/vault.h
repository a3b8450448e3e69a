// The workstation's named secrets (tokens, keys, passwords): kept out of the
// settings and the log, behind three store operations. On Linux the store is
// an owner-only folder of files, "cofre" in the data folder (folder 0700,
// files 0600, atomic writes); around it sit a process-wide read cache, a
// session-only store for values the store refused, and the moving of
// secrets found in the settings.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace qd::secure {

// The three operations a secret store offers (the keychain's delete, add and
// copy). Names are the account names of vaultAccountName.
class VaultStore
{
public:
    virtual ~VaultStore() = default;
    virtual std::optional<QByteArray> read(const QString& account) = 0;
    // Replaces the value: the old item goes first, so a refused write leaves none.
    virtual bool write(const QString& account, const QByteArray& value) = 0;
    virtual void remove(const QString& account) = 0;
};

// One file per secret in `folder` (empty: the default folder, looked up at
// every operation), which is made owner-only (0700) and must stay ours;
// files are written atomically with mode 0600, and a name that is a link or
// not a plain file reads as absent.
class FileVaultStore : public VaultStore
{
public:
    explicit FileVaultStore(QString folder);
    std::optional<QByteArray> read(const QString& account) override;
    bool write(const QString& account, const QByteArray& value) override;
    void remove(const QString& account) override;

    QString folder() const;
    // The file of an account: its name with characters outside A-Z a-z 0-9
    // _ . - replaced by "_", a "." and 12 hex digits of its SHA-256 (so two
    // names that clean up alike never share a file), and ".segredo".
    QString fileFor(const QString& account) const;

private:
    bool folderReady();
    QString folder_;
};

// In memory only (tests).
class MemoryVaultStore : public VaultStore
{
public:
    std::optional<QByteArray> read(const QString& account) override;
    bool write(const QString& account, const QByteArray& value) override;
    void remove(const QString& account) override;
    bool refuseWrites = false;

private:
    QHash<QString, QByteArray> items_;
};

// "cofre" inside the data folder (QD_DATA_DIR, or the application's data
// location).
QString defaultVaultFolder();
// The folder of the file store in use (empty when the store is not one).
QString vaultFolder();
// Points the file store at another folder (an empty text goes back to the
// default) and forgets every cached copy.
void setVaultFolder(const QString& folder);
// Replaces the store (null: the file store in defaultVaultFolder) and empties
// the cache and the session store.
void setVaultStore(std::shared_ptr<VaultStore> store);
// Drops every cached copy (the stored values stay).
void forgetCachedSecrets();

// The entry name, followed by "@" and 12 hex digits of the SHA-256 of the
// clean absolute path of QD_DATA_DIR when that is set, so a copy running on
// another data folder never meets the secrets of the installed copy.
QString vaultAccountName(const QString& entry);

std::optional<QByteArray> readSecret(const QString& name);
std::optional<QByteArray> readSecretCached(const QString& name);
bool writeSecret(const QString& name, const QByteArray& value);
// writeSecret, then a read-back that must equal the bytes; cached on success.
bool saveSecret(const QString& name, const QByteArray& value);
void deleteSecret(const QString& name);
std::optional<QString> sessionSecret(const QString& name);
void setSessionSecret(const QString& name, const QString& text);

// A secret the preferences keep under settings key `key`: a plain value
// found there moves into the vault on first read, and `key` + "NoCofre"
// remembers that it lives there.
QString readSecretSetting(const QString& key, const QString& name, bool* failed = nullptr);
bool storeSecretSetting(const QString& key, const QString& name, const QString& text, bool keepWhenEmpty);
QString vaultSaveFailedText();

} // namespace qd::secure
