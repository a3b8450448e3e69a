// Owner-only work folders (mkdtemp, mode 0700, owner checked with lstat).
#include "platform/private_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace qd::platform {

namespace {

bool plainOwnDirectory(const QByteArray& native, struct stat& st)
{
    if (::lstat(native.constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

} // namespace

QString userCacheFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                 QStringLiteral("/Orvane Pro");
    return folder;
}

bool isPrivateFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    struct stat st = {};
    if (!plainOwnDirectory(QFile::encodeName(path), st))
        return false;
    return (st.st_mode & 077) == 0;
}

bool ensurePrivateFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QByteArray native = QFile::encodeName(QDir::cleanPath(path));
    struct stat st = {};
    if (::lstat(native.constData(), &st) != 0) {
        if (errno != ENOENT)
            return false;
        const QString parent = QFileInfo(QDir::cleanPath(path)).path();
        if (!QDir().mkpath(parent))
            return false;
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    if (!plainOwnDirectory(native, st))
        return false;
    if ((st.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return false;
    return isPrivateFolder(path);
}

QString makeUniqueFolder(const QString& parent, const QString& prefix)
{
    QByteArray pattern = QFile::encodeName(QDir::cleanPath(parent) + QLatin1Char('/') + prefix) + "XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        return {};
    return QFile::decodeName(pattern);
}

} // namespace qd::platform
