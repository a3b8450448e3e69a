// The small ZIP work of Word templates: one named entry read straight from
// the archive into memory within a size limit (nothing is extracted to disk,
// so a crafted archive cannot fill it), and a package written from parts.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace qd::app::modelo {

enum class ZipRead : int {
    Ok = 0,
    NotZip,     // no readable central directory
    UnsafeName, // an entry name that would leave a folder it is extracted to
    Missing,    // no entry of that name
    TooLarge,   // the entry inflates past the limit
    Damaged,    // unsupported method, bad data or checksum
};

// The bytes of `entryName` (exact, case-sensitive) within `maxBytes` once
// inflated. Every entry name of the archive is checked: one that is absolute,
// climbs with "..", or holds a backslash or a drive letter refuses the whole
// archive, as extracting it would.
ZipRead readZipEntry(const QString& archivePath, const QByteArray& entryName, qint64 maxBytes,
                     QByteArray* out);

struct ZipPart
{
    QByteArray name;
    QByteArray bytes;
};
// The archive's bytes, every part deflated.
QByteArray buildZip(const std::vector<ZipPart>& parts);

// Whether an entry name stays inside the folder it would be extracted to.
bool isSafeEntryName(const QByteArray& name);

} // namespace qd::app::modelo
