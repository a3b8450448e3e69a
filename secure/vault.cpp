// The vault: the owner-only file store, the cache, the session store and
// the settings-backed secrets.
#include "secure/vault.h"

#include "platform/atomic_file.h"
#include "platform/private_folder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace qd::secure {
namespace {

struct VaultState
{
    QMutex mutex;
    std::shared_ptr<VaultStore> store;
    QHash<QString, QByteArray> cache;
    QHash<QString, QString> session;
};

VaultState& state()
{
    static VaultState s;
    return s;
}

std::shared_ptr<VaultStore> currentStore()
{
    VaultState& s = state();
    QMutexLocker lock(&s.mutex);
    if (!s.store) {
        s.store = std::make_shared<FileVaultStore>(QString());
        // There is no keychain on this platform: say once where secrets live.
        qInfo("Cofre: segredos guardados em arquivos só do usuário (pasta 0700, arquivos 0600)");
    }
    return s.store;
}

void dropCached(const QString& name)
{
    VaultState& s = state();
    QMutexLocker lock(&s.mutex);
    s.cache.remove(name);
}

bool isTestCopy()
{
    return !qEnvironmentVariableIsEmpty("QD_TESTE");
}

// A plain file of ours, not a link.
bool isOwnPlainFile(const QString& path)
{
    struct stat st
    {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISREG(st.st_mode) && st.st_uid == ::getuid();
}

} // namespace

FileVaultStore::FileVaultStore(QString folder) : folder_(std::move(folder))
{}

QString FileVaultStore::folder() const
{
    return folder_.isEmpty() ? defaultVaultFolder() : folder_;
}

QString FileVaultStore::fileFor(const QString& account) const
{
    QString clean;
    clean.reserve(account.size());
    for (const QChar c : account) {
        const ushort u = c.unicode();
        const bool keep = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                          u == '_' || u == '.' || u == '-';
        clean.append(keep ? c : QLatin1Char('_'));
    }
    const QByteArray digest = QCryptographicHash::hash(account.toUtf8(), QCryptographicHash::Sha256).toHex();
    return folder() + QLatin1Char('/') + clean.left(120) + QLatin1Char('.') +
           QString::fromLatin1(digest.left(12)) + QStringLiteral(".segredo");
}

bool FileVaultStore::folderReady()
{
    const QString dir = folder();
    return !dir.isEmpty() && qd::platform::ensurePrivateFolder(dir);
}

std::optional<QByteArray> FileVaultStore::read(const QString& account)
{
    if (!qd::platform::isPrivateFolder(folder()))
        return std::nullopt;
    const QString path = fileFor(account);
    if (!isOwnPlainFile(path))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

bool FileVaultStore::write(const QString& account, const QByteArray& value)
{
    remove(account);
    if (!folderReady())
        return false;
    return qd::platform::writeFileAtomically(fileFor(account), value, 0600).ok;
}

void FileVaultStore::remove(const QString& account)
{
    if (qd::platform::isPrivateFolder(folder()))
        QFile::remove(fileFor(account));
}

std::optional<QByteArray> MemoryVaultStore::read(const QString& account)
{
    const auto it = items_.constFind(account);
    if (it == items_.constEnd())
        return std::nullopt;
    return *it;
}

bool MemoryVaultStore::write(const QString& account, const QByteArray& value)
{
    items_.remove(account);
    if (refuseWrites)
        return false;
    items_.insert(account, value);
    return true;
}

void MemoryVaultStore::remove(const QString& account)
{
    items_.remove(account);
}

QString defaultVaultFolder()
{
    QString dir = qEnvironmentVariable("QD_DATA_DIR");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return dir.isEmpty() ? QString() : QDir(dir).filePath(QStringLiteral("cofre"));
}

QString vaultFolder()
{
    const auto files = std::dynamic_pointer_cast<FileVaultStore>(currentStore());
    return files ? files->folder() : QString();
}

void setVaultFolder(const QString& folder)
{
    VaultState& s = state();
    QMutexLocker lock(&s.mutex);
    s.store = std::make_shared<FileVaultStore>(folder);
    s.cache.clear();
}

void forgetCachedSecrets()
{
    VaultState& s = state();
    QMutexLocker lock(&s.mutex);
    s.cache.clear();
}

void setVaultStore(std::shared_ptr<VaultStore> store)
{
    VaultState& s = state();
    QMutexLocker lock(&s.mutex);
    s.store = std::move(store);
    s.cache.clear();
    s.session.clear();
}

QString vaultAccountName(const QString& entry)
{
    const QString dataDir = qEnvironmentVariable("QD_DATA_DIR");
    if (dataDir.isEmpty())
        return entry;
    const QString clean = QDir::cleanPath(QDir(dataDir).absolutePath());
    const QByteArray digest = QCryptographicHash::hash(clean.toUtf8(), QCryptographicHash::Sha256).toHex();
    return entry + QLatin1Char('@') + QString::fromLatin1(digest.left(12));
}

std::optional<QByteArray> readSecret(const QString& name)
{
    return currentStore()->read(vaultAccountName(name));
}

std::optional<QByteArray> readSecretCached(const QString& name)
{
    {
        VaultState& s = state();
        QMutexLocker lock(&s.mutex);
        const auto it = s.cache.constFind(name);
        if (it != s.cache.constEnd())
            return *it;
    }
    const std::optional<QByteArray> value = readSecret(name);
    if (value) {
        VaultState& s = state();
        QMutexLocker lock(&s.mutex);
        s.cache.insert(name, *value);
    }
    return value;
}

bool writeSecret(const QString& name, const QByteArray& value)
{
    dropCached(name);
    return currentStore()->write(vaultAccountName(name), value);
}

bool saveSecret(const QString& name, const QByteArray& value)
{
    if (!writeSecret(name, value))
        return false;
    const std::optional<QByteArray> back = readSecret(name);
    if (back.value_or(QByteArray()) != value)
        return false;
    VaultState& s = state();
    QMutexLocker lock(&s.mutex);
    s.cache.insert(name, value);
    return true;
}

void deleteSecret(const QString& name)
{
    dropCached(name);
    currentStore()->remove(vaultAccountName(name));
}

std::optional<QString> sessionSecret(const QString& name)
{
    VaultState& s = state();
    QMutexLocker lock(&s.mutex);
    const auto it = s.session.constFind(name);
    if (it == s.session.constEnd())
        return std::nullopt;
    return *it;
}

void setSessionSecret(const QString& name, const QString& text)
{
    VaultState& s = state();
    QMutexLocker lock(&s.mutex);
    if (text.isEmpty())
        s.session.remove(name);
    else
        s.session.insert(name, text);
}

QString readSecretSetting(const QString& key, const QString& name, bool* failed)
{
    if (const auto kept = sessionSecret(name))
        return *kept;
    QSettings settings;
    const QString flagKey = key + QStringLiteral("NoCofre");
    const bool inVault = settings.value(flagKey, false).toBool();
    const QString plain = settings.value(key).toString();
    const QByteArray entryName = name.toLocal8Bit();
    if (!plain.isEmpty()) {
        if (inVault) {
            if (const auto value = readSecretCached(name)) {
                if (!isTestCopy())
                    settings.remove(key);
                return QString::fromUtf8(*value);
            }
        }
        if (saveSecret(name, plain.toUtf8())) {
            if (!isTestCopy())
                settings.remove(key);
            settings.setValue(flagKey, true);
            setSessionSecret(name, QString());
            qInfo("Cofre: segredo \"%s\" copiado das preferências para o cofre do sistema",
                  entryName.constData());
        } else {
            qWarning("Cofre: não foi possível mover o segredo \"%s\" para o cofre; vale nesta sessão e tento "
                     "de novo "
                     "depois",
                     entryName.constData());
            if (failed)
                *failed = true;
        }
        return plain;
    }
    if (inVault) {
        if (const auto value = readSecretCached(name))
            return QString::fromUtf8(*value);
        qWarning("Cofre: não foi possível ler o segredo \"%s\" do cofre do sistema", entryName.constData());
        if (failed)
            *failed = true;
    }
    return {};
}

bool storeSecretSetting(const QString& key, const QString& name, const QString& text, bool keepWhenEmpty)
{
    if (keepWhenEmpty && text.isEmpty())
        return true;
    if (readSecretSetting(key, name) == text)
        return true;
    setSessionSecret(name, QString());
    QSettings settings;
    const QString flagKey = key + QStringLiteral("NoCofre");
    if (text.isEmpty()) {
        deleteSecret(name);
        settings.remove(key);
        settings.remove(flagKey);
        return true;
    }
    if (saveSecret(name, text.toUtf8())) {
        if (!isTestCopy())
            settings.remove(key);
        settings.setValue(flagKey, true);
        return true;
    }
    deleteSecret(name);
    settings.remove(flagKey);
    if (!isTestCopy())
        settings.remove(key);
    setSessionSecret(name, text);
    qWarning("Cofre: não foi possível guardar o segredo \"%s\" no cofre; vale só nesta sessão",
             name.toLocal8Bit().constData());
    return false;
}

QString vaultSaveFailedText()
{
    return QCoreApplication::translate(
        "qd::secure", "Não consegui guardar a senha no cofre do sistema; ela vale só até fechar o programa.");
}

} // namespace qd::secure
