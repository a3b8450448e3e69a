// Reading one entry of a ZIP archive and writing a small one, with zlib.
#include "report/templates/zip_package.h"

#include <QFile>

#include <zlib.h>

#include <cstdint>
#include <optional>

namespace qd::app::modelo {

namespace {

constexpr std::uint32_t kEndRecord = 0x06054b50;
constexpr std::uint32_t kZip64Locator = 0x07064b50;
constexpr std::uint32_t kZip64End = 0x06064b50;
constexpr std::uint32_t kCentral = 0x02014b50;
constexpr std::uint32_t kLocal = 0x04034b50;
constexpr qint64 kMaxDirectory = 64 * 1024 * 1024;

std::uint16_t u16(const QByteArray& b, qint64 at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[static_cast<int>(at)]) |
                                      (static_cast<unsigned char>(b[static_cast<int>(at + 1)]) << 8));
}

std::uint32_t u32(const QByteArray& b, qint64 at)
{
    return static_cast<std::uint32_t>(u16(b, at)) | (static_cast<std::uint32_t>(u16(b, at + 2)) << 16);
}

std::uint64_t u64(const QByteArray& b, qint64 at)
{
    return static_cast<std::uint64_t>(u32(b, at)) | (static_cast<std::uint64_t>(u32(b, at + 4)) << 32);
}

void put16(QByteArray& b, std::uint32_t v)
{
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>((v >> 8) & 0xFF));
}

void put32(QByteArray& b, std::uint32_t v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

QByteArray readAt(QFile& file, qint64 offset, qint64 size)
{
    if (offset < 0 || size < 0 || offset + size > file.size() || !file.seek(offset))
        return {};
    QByteArray bytes = file.read(size);
    return bytes.size() == size ? bytes : QByteArray();
}

struct Directory
{
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint64_t entries = 0;
};

std::optional<Directory> findDirectory(QFile& file)
{
    const qint64 size = file.size();
    if (size < 22)
        return std::nullopt;
    const qint64 tailSize = std::min<qint64>(size, 22 + 65535);
    const QByteArray tail = readAt(file, size - tailSize, tailSize);
    if (tail.isEmpty())
        return std::nullopt;
    for (qint64 at = tailSize - 22; at >= 0; --at) {
        if (u32(tail, at) != kEndRecord)
            continue;
        Directory d;
        d.entries = u16(tail, at + 10);
        d.size = u32(tail, at + 12);
        d.offset = u32(tail, at + 16);
        if ((d.entries == 0xFFFF || d.size == 0xFFFFFFFF || d.offset == 0xFFFFFFFF) && at >= 20 &&
            u32(tail, at - 20) == kZip64Locator) {
            const QByteArray end = readAt(file, static_cast<qint64>(u64(tail, at - 20 + 8)), 56);
            if (end.isEmpty() || u32(end, 0) != kZip64End)
                return std::nullopt;
            d.entries = u64(end, 32);
            d.size = u64(end, 40);
            d.offset = u64(end, 48);
        }
        return d;
    }
    return std::nullopt;
}

bool inflateInto(QFile& file, qint64 offset, std::uint64_t compressed, qint64 maxBytes, QByteArray& out,
                 bool& tooLarge)
{
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return false;
    if (!file.seek(offset)) {
        inflateEnd(&z);
        return false;
    }
    std::uint64_t left = compressed;
    QByteArray input;
    char buffer[65536];
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        if (z.avail_in == 0) {
            if (left == 0)
                break;
            input = file.read(static_cast<qint64>(std::min<std::uint64_t>(left, 65536)));
            if (input.isEmpty())
                break;
            left -= static_cast<std::uint64_t>(input.size());
            z.next_in = reinterpret_cast<Bytef*>(input.data());
            z.avail_in = static_cast<uInt>(input.size());
        }
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        status = inflate(&z, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            inflateEnd(&z);
            return false;
        }
        const qint64 produced = static_cast<qint64>(sizeof buffer - z.avail_out);
        if (out.size() + produced > maxBytes) {
            tooLarge = true;
            inflateEnd(&z);
            return false;
        }
        out.append(buffer, static_cast<int>(produced));
    }
    inflateEnd(&z);
    return status == Z_STREAM_END;
}

} // namespace

bool isSafeEntryName(const QByteArray& name)
{
    if (name.isEmpty() || name.startsWith('/') || name.contains('\\') || name.contains('\0'))
        return false;
    const QList<QByteArray> parts = name.split('/');
    if (parts.first().contains(':'))
        return false;
    for (const QByteArray& part : parts)
        if (part == "..")
            return false;
    return true;
}

ZipRead readZipEntry(const QString& archivePath, const QByteArray& entryName, qint64 maxBytes,
                     QByteArray* out)
{
    QFile file(archivePath);
    if (!file.open(QIODevice::ReadOnly))
        return ZipRead::NotZip;
    const std::optional<Directory> directory = findDirectory(file);
    if (!directory || directory->size > static_cast<std::uint64_t>(kMaxDirectory))
        return ZipRead::NotZip;
    const QByteArray cd =
        readAt(file, static_cast<qint64>(directory->offset), static_cast<qint64>(directory->size));
    if (cd.size() != static_cast<int>(directory->size))
        return ZipRead::NotZip;
    struct Found
    {
        std::uint16_t method = 0;
        std::uint32_t crc = 0;
        std::uint64_t compressed = 0;
        std::uint64_t size = 0;
        std::uint64_t local = 0;
    };
    std::optional<Found> found;
    qint64 at = 0;
    for (std::uint64_t k = 0; k < directory->entries; ++k) {
        if (at + 46 > cd.size() || u32(cd, at) != kCentral)
            return ZipRead::NotZip;
        const std::uint16_t nameLength = u16(cd, at + 28);
        const std::uint16_t extraLength = u16(cd, at + 30);
        const std::uint16_t commentLength = u16(cd, at + 32);
        if (at + 46 + nameLength + extraLength + commentLength > cd.size())
            return ZipRead::NotZip;
        const QByteArray name = cd.mid(static_cast<int>(at + 46), nameLength);
        if (!isSafeEntryName(name))
            return ZipRead::UnsafeName;
        if (name == entryName) {
            Found f;
            f.method = u16(cd, at + 10);
            f.crc = u32(cd, at + 16);
            f.compressed = u32(cd, at + 20);
            f.size = u32(cd, at + 24);
            f.local = u32(cd, at + 42);
            // Zip64 sizes and offset, in this order, for the fields that overflowed.
            qint64 e = at + 46 + nameLength;
            const qint64 extraEnd = e + extraLength;
            while (e + 4 <= extraEnd) {
                const std::uint16_t id = u16(cd, e);
                const std::uint16_t length = u16(cd, e + 2);
                if (id == 0x0001) {
                    qint64 v = e + 4;
                    for (std::uint64_t* field : {&f.size, &f.compressed, &f.local}) {
                        if (*field == 0xFFFFFFFF && v + 8 <= e + 4 + length) {
                            *field = u64(cd, v);
                            v += 8;
                        }
                    }
                }
                e += 4 + length;
            }
            found = f;
        }
        at += 46 + nameLength + extraLength + commentLength;
    }
    if (!found)
        return ZipRead::Missing;
    if (found->size > static_cast<std::uint64_t>(maxBytes))
        return ZipRead::TooLarge;
    const QByteArray local = readAt(file, static_cast<qint64>(found->local), 30);
    if (local.isEmpty() || u32(local, 0) != kLocal)
        return ZipRead::Damaged;
    const qint64 dataStart = static_cast<qint64>(found->local) + 30 + u16(local, 26) + u16(local, 28);
    QByteArray data;
    if (found->method == 0) {
        if (found->compressed > static_cast<std::uint64_t>(maxBytes))
            return ZipRead::TooLarge;
        data = readAt(file, dataStart, static_cast<qint64>(found->compressed));
        if (data.size() != static_cast<int>(found->compressed))
            return ZipRead::Damaged;
    } else if (found->method == 8) {
        bool tooLarge = false;
        if (!inflateInto(file, dataStart, found->compressed, maxBytes, data, tooLarge))
            return tooLarge ? ZipRead::TooLarge : ZipRead::Damaged;
    } else {
        return ZipRead::Damaged;
    }
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data.constData()),
                            static_cast<uInt>(data.size()));
    if (crc != found->crc)
        return ZipRead::Damaged;
    if (out)
        *out = std::move(data);
    return ZipRead::Ok;
}

QByteArray buildZip(const std::vector<ZipPart>& parts)
{
    QByteArray archive;
    QByteArray directory;
    for (const ZipPart& part : parts) {
        QByteArray packed;
        z_stream z{};
        deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        packed.resize(static_cast<int>(deflateBound(&z, static_cast<uLong>(part.bytes.size()))));
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(part.bytes.constData()));
        z.avail_in = static_cast<uInt>(part.bytes.size());
        z.next_out = reinterpret_cast<Bytef*>(packed.data());
        z.avail_out = static_cast<uInt>(packed.size());
        deflate(&z, Z_FINISH);
        packed.resize(static_cast<int>(z.total_out));
        deflateEnd(&z);
        const std::uint32_t crc = static_cast<std::uint32_t>(
            crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(part.bytes.constData()),
                  static_cast<uInt>(part.bytes.size())));
        const auto header = [&](QByteArray& b, bool central) {
            put32(b, central ? kCentral : kLocal);
            if (central)
                put16(b, 20); // made by
            put16(b, 20);     // needed to extract
            put16(b, 0x0800); // names in UTF-8
            put16(b, 8);
            put16(b, 0);    // time
            put16(b, 0x21); // 1980-01-01
            put32(b, crc);
            put32(b, static_cast<std::uint32_t>(packed.size()));
            put32(b, static_cast<std::uint32_t>(part.bytes.size()));
            put16(b, static_cast<std::uint32_t>(part.name.size()));
            put16(b, 0);
        };
        const auto offset = static_cast<std::uint32_t>(archive.size());
        header(archive, false);
        archive.append(part.name);
        archive.append(packed);
        header(directory, true);
        put16(directory, 0); // comment
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        put32(directory, 0); // external attributes
        put32(directory, offset);
        directory.append(part.name);
    }
    const auto directoryOffset = static_cast<std::uint32_t>(archive.size());
    archive.append(directory);
    put32(archive, kEndRecord);
    put16(archive, 0);
    put16(archive, 0);
    put16(archive, static_cast<std::uint32_t>(parts.size()));
    put16(archive, static_cast<std::uint32_t>(parts.size()));
    put32(archive, static_cast<std::uint32_t>(directory.size()));
    put32(archive, directoryOffset);
    put16(archive, 0);
    return archive;
}

} // namespace qd::app::modelo
