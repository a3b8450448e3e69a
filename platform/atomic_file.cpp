// Atomic replacement of small files through a checked temporary file.
#include "platform/atomic_file.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonParseError>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qd::platform {

namespace {

WriteResult failure(const char* step, int number)
{
    WriteResult r;
    r.errorNumber = number;
    r.error =
        QStringLiteral("%1: %2").arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(number)));
    return r;
}

bool writeAll(int fd, const char* data, qsizetype size, int& number)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<std::size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            number = errno;
            return false;
        }
        if (n == 0) {
            number = EIO;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

void syncFolder(const QByteArray& folder)
{
    // Best effort: some file systems refuse to sync a folder, and the file
    // itself is already whole under its new name.
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The content of a regular file; nothing for anything else (a FIFO in the
// store's place must not block the reader), for a file longer than
// `maxBytes` (when not negative) or on a read error.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes = -1)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (maxBytes >= 0 && st.st_size > maxBytes)) {
        ::close(fd);
        return std::nullopt;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    // A file that grew since fstat is read only up to one byte past the
    // limit, enough to see that it is too long.
    const QByteArray bytes = maxBytes >= 0 ? file.read(maxBytes + 1) : file.readAll();
    if (file.error() != QFileDevice::NoError || (maxBytes >= 0 && bytes.size() > maxBytes))
        return std::nullopt;
    return bytes;
}

std::optional<QJsonDocument> parsed(const QByteArray& bytes, const JsonReadLimits& limits)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || doc.isNull() || (limits.objectOnly && !doc.isObject()))
        return std::nullopt;
    return doc;
}

} // namespace

WriteResult writeFileAtomically(const QString& path, const QByteArray& bytes, int mode)
{
    if (path.isEmpty())
        return failure("caminho vazio", EINVAL);
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    const QByteArray folder = QFile::encodeName(info.absolutePath());

    struct stat st = {};
    const bool exists = ::stat(target.constData(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode))
        return failure("o destino não é um arquivo comum", EINVAL);
    mode_t bits = 0644;
    if (mode >= 0)
        bits = static_cast<mode_t>(mode) & 07777;
    else if (exists)
        bits = st.st_mode & 07777;

    // A hidden name beside the target: same file system, so the rename is
    // one step, and a leftover from a crash is never taken for the file.
    QByteArray temporary = folder + "/." + QFile::encodeName(info.fileName()) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return failure("criar o arquivo temporário", errno);
    const auto abandon = [&](const char* step, int number) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporary.constData());
        return failure(step, number);
    };
    int number = 0;
    if (::fchmod(fd, bits) != 0)
        return abandon("ajustar as permissões", errno);
    if (!writeAll(fd, bytes.constData(), bytes.size(), number))
        return abandon("gravar", number);
    if (::fsync(fd) != 0)
        return abandon("descarregar no disco", errno);
    // close() can report a write-back error that fsync did not; the file is
    // gone either way, so the descriptor is not closed twice.
    if (::close(fd) != 0) {
        number = errno;
        ::unlink(temporary.constData());
        return failure("fechar", number);
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        number = errno;
        ::unlink(temporary.constData());
        return failure("trocar pelo arquivo novo", number);
    }
    syncFolder(folder);
    WriteResult ok;
    ok.ok = true;
    return ok;
}

QString backupPathOf(const QString& path)
{
    return path + QStringLiteral(".bak");
}

WriteResult writeJsonAtomically(const QString& path, const QJsonDocument& document,
                                QJsonDocument::JsonFormat format, const JsonReadLimits& limits)
{
    if (const std::optional<QByteArray> bytes = readRegularFile(path, limits.maxBytes);
        bytes && parsed(*bytes, limits)) {
        const WriteResult kept = writeFileAtomically(backupPathOf(path), *bytes);
        if (!kept.ok)
            return kept; // the main file stays as it is
    }
    return writeFileAtomically(path, document.toJson(format));
}

std::optional<QJsonDocument> readJsonWithBackup(const QString& path, bool* fromBackup,
                                                const JsonReadLimits& limits)
{
    for (const QString& name : {path, backupPathOf(path)}) {
        const std::optional<QByteArray> bytes = readRegularFile(name, limits.maxBytes);
        if (!bytes)
            continue;
        if (std::optional<QJsonDocument> doc = parsed(*bytes, limits)) {
            if (fromBackup)
                *fromBackup = name != path;
            return doc;
        }
    }
    return std::nullopt;
}

} // namespace qd::platform
