// The owner-only file store behind the secret vault (see vault.h).
#include "secure/vault.h"

#include "platform/atomic_file.h"
#include "platform/private_folder.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStandardPaths>

#include <mutex>

namespace qd::secure {
namespace {

struct VaultState
{
    std::mutex lock;
    QString folder; // empty: the default
    QHash<QString, QByteArray> cache;
    QHash<QString, QString> session;
};

VaultState& state()
{
    static VaultState s;
    return s;
}

QString defaultFolder()
{
    QString dir = qEnvironmentVariable("QD_DATA_DIR");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return dir.isEmpty() ? QString() : QDir(dir).filePath(QStringLiteral("cofre"));
}

QString folderLocked(VaultState& s)
{
    return s.folder.isEmpty() ? defaultFolder() : s.folder;
}

// A secret's name never steers the path: plain names are used as they are,
// anything else is written in hexadecimal.
QString fileNameOf(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,100}$"));
    if (plain.match(name).hasMatch())
        return name + QStringLiteral(".segredo");
    return QStringLiteral("x") + QString::fromLatin1(name.toUtf8().toHex().left(200)) +
           QStringLiteral(".segredo");
}

std::optional<QByteArray> readFile(const QString& folder, const QString& name)
{
    if (folder.isEmpty() || name.isEmpty() || !platform::isPrivateFolder(folder))
        return std::nullopt;
    QFile f(QDir(folder).filePath(fileNameOf(name)));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

} // namespace

QString vaultFolder()
{
    auto& s = state();
    std::lock_guard guard(s.lock);
    return folderLocked(s);
}

void setVaultFolder(const QString& folder)
{
    auto& s = state();
    std::lock_guard guard(s.lock);
    s.folder = folder;
    s.cache.clear();
}

bool saveSecret(const QString& name, const QByteArray& value)
{
    auto& s = state();
    std::lock_guard guard(s.lock);
    s.cache.remove(name);
    const QString folder = folderLocked(s);
    if (folder.isEmpty() || name.isEmpty() || !platform::ensurePrivateFolder(folder))
        return false;
    const QString path = QDir(folder).filePath(fileNameOf(name));
    if (!platform::writeFileAtomically(path, value, 0600).ok)
        return false;
    const auto back = readFile(folder, name);
    if (!back || *back != value)
        return false;
    s.cache.insert(name, value);
    return true;
}

std::optional<QByteArray> readSecret(const QString& name)
{
    auto& s = state();
    std::lock_guard guard(s.lock);
    return readFile(folderLocked(s), name);
}

std::optional<QByteArray> readSecretCached(const QString& name)
{
    auto& s = state();
    std::lock_guard guard(s.lock);
    const auto it = s.cache.constFind(name);
    if (it != s.cache.constEnd())
        return *it;
    auto value = readFile(folderLocked(s), name);
    if (value)
        s.cache.insert(name, *value);
    return value;
}

void deleteSecret(const QString& name)
{
    auto& s = state();
    std::lock_guard guard(s.lock);
    s.cache.remove(name);
    const QString folder = folderLocked(s);
    if (!folder.isEmpty() && !name.isEmpty())
        QFile::remove(QDir(folder).filePath(fileNameOf(name)));
}

void forgetCachedSecrets()
{
    auto& s = state();
    std::lock_guard guard(s.lock);
    s.cache.clear();
}

void setSessionSecret(const QString& name, const QString& text)
{
    auto& s = state();
    std::lock_guard guard(s.lock);
    if (text.isEmpty())
        s.session.remove(name);
    else
        s.session.insert(name, text);
}

std::optional<QString> sessionSecret(const QString& name)
{
    auto& s = state();
    std::lock_guard guard(s.lock);
    const auto it = s.session.constFind(name);
    if (it == s.session.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace qd::secure
