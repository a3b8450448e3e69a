// Sealed records: append-only files and buffers that only the holder of the
// diagnostics private key can read (the program log and failure reports).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>

namespace qd::secure {

// The recipient of sealed diagnostics: a key name and its 32-byte X25519
// public key. Both empty when no usable key is configured.
struct DiagnosticsKey
{
    QString name;
    QByteArray key;
};

// Settings key of the recipient public key (base64 of 32 bytes).
inline constexpr const char* kDiagnosticsKeySetting = "diagnostico/chave_publica";

// The configured recipient (setting above, with the built-in default).
DiagnosticsKey diagnosticsKey();

// The built-in recipient public key (the default of the setting).
QByteArray builtInDiagnosticsKey();

// An append-only file of sealed records. Not locked: its user serialises calls.
class SealedRecordFile
{
public:
    SealedRecordFile() = default;
    ~SealedRecordFile();
    SealedRecordFile(const SealedRecordFile&) = delete;
    SealedRecordFile& operator=(const SealedRecordFile&) = delete;

    // Starts a new container at the end of the file (created owner-only).
    // False unless the key has 32 bytes and the whole header was written.
    bool open(const QString& path, const QString& keyName, const QByteArray& recipientKey);
    // Seals at most the first kMaxRecordBytes of data as the next record.
    bool append(const QByteArray& data);
    void close();

    bool isOpen() const { return file_.isOpen(); }
    qint64 size() const;
    QString path() const { return path_; }

    static constexpr qsizetype kMaxRecordBytes = 1048560;

private:
    QFile file_;
    QString path_;
    QByteArray key_;       // derived record key, wiped on close
    QByteArray ephemeral_; // header public key, the records' associated data
    std::uint64_t counter_ = 0;
};

// One whole container holding data in records of at most kSealChunkBytes;
// empty when the recipient key is not 32 bytes long.
inline constexpr qsizetype kSealChunkBytes = 524288;
QByteArray sealBytes(const QByteArray& data, const QString& keyName, const QByteArray& recipientKey);

// True when bytes begin with the container magic "QDR1".
bool isSealed(const QByteArray& bytes);

} // namespace qd::secure
