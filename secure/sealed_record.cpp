// Sealing for the diagnostics recipient. Each container makes a fresh
// ephemeral X25519 key pair; the record key is HKDF-SHA256 of the X25519
// agreement with the recipient (info "orvane-registro-v1" + ephemeral public
// key + recipient key), and each record is AES-256-GCM with a 12-byte nonce
// holding the record counter (64-bit little-endian, then four zero bytes) and
// the ephemeral public key as associated data.
#include "secure/sealed_record.h"

#include <QCryptographicHash>
#include <QSettings>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>

#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace qd::secure {
namespace {

constexpr int kKeyBytes = 32;
constexpr int kTagBytes = 16;
constexpr int kNonceBytes = 12;
const QByteArray kMagic("QDR1");
const QByteArray kKdfInfo("orvane-registro-v1");

// Default recipient; only its public half exists in the program.
constexpr const char* kBuiltInKeyBase64 = "Q93Ub7SSyuT4ajKfGXdJs3evIXqOO5wzVMAFMRtasBk=";

struct PkeyFree
{
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct PkeyCtxFree
{
    void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};
struct CipherCtxFree
{
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using PkeyCtx = std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree>;
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

void wipe(QByteArray& bytes)
{
    if (!bytes.isEmpty())
        OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
    bytes.clear();
}

const unsigned char* u8(const QByteArray& b)
{
    return reinterpret_cast<const unsigned char*>(b.constData());
}

// The header and the record key of a new container; false when the
// recipient key is unusable or the system gave no randomness.
bool makeHeader(const QString& keyName, const QByteArray& recipientKey, QByteArray& header, QByteArray& key,
                QByteArray& ephemeralPublic)
{
    if (recipientKey.size() != kKeyBytes)
        return false;
    Pkey peer(EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, u8(recipientKey), kKeyBytes));
    if (!peer)
        return false;

    PkeyCtx genCtx(EVP_PKEY_CTX_new_id(EVP_PKEY_X25519, nullptr));
    EVP_PKEY* rawEph = nullptr;
    if (!genCtx || EVP_PKEY_keygen_init(genCtx.get()) <= 0 || EVP_PKEY_keygen(genCtx.get(), &rawEph) <= 0)
        return false;
    Pkey eph(rawEph);

    QByteArray ephPub(kKeyBytes, '\0');
    size_t pubLen = kKeyBytes;
    if (EVP_PKEY_get_raw_public_key(eph.get(), reinterpret_cast<unsigned char*>(ephPub.data()), &pubLen) <=
            0 ||
        pubLen != size_t(kKeyBytes))
        return false;

    // OpenSSL refuses an all-zero agreement, so a low-order recipient key fails here.
    QByteArray shared(kKeyBytes, '\0');
    size_t sharedLen = kKeyBytes;
    PkeyCtx dctx(EVP_PKEY_CTX_new(eph.get(), nullptr));
    if (!dctx || EVP_PKEY_derive_init(dctx.get()) <= 0 ||
        EVP_PKEY_derive_set_peer(dctx.get(), peer.get()) <= 0 ||
        EVP_PKEY_derive(dctx.get(), reinterpret_cast<unsigned char*>(shared.data()), &sharedLen) <= 0 ||
        sharedLen != size_t(kKeyBytes)) {
        wipe(shared);
        return false;
    }

    const QByteArray info = kKdfInfo + ephPub + recipientKey;
    QByteArray derived(kKeyBytes, '\0');
    size_t derivedLen = kKeyBytes;
    PkeyCtx kctx(EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr));
    const bool ok =
        kctx && EVP_PKEY_derive_init(kctx.get()) > 0 &&
        EVP_PKEY_CTX_set_hkdf_md(kctx.get(), EVP_sha256()) > 0 &&
        EVP_PKEY_CTX_set1_hkdf_key(kctx.get(), u8(shared), kKeyBytes) > 0 &&
        EVP_PKEY_CTX_add1_hkdf_info(kctx.get(), u8(info), int(info.size())) > 0 &&
        EVP_PKEY_derive(kctx.get(), reinterpret_cast<unsigned char*>(derived.data()), &derivedLen) > 0 &&
        derivedLen == size_t(kKeyBytes);
    wipe(shared);
    if (!ok) {
        wipe(derived);
        return false;
    }

    QByteArray label = keyName.toLatin1().left(255);
    header = kMagic;
    header.append(char(quint8(label.size())));
    header.append(label);
    header.append(ephPub);
    key = derived;
    ephemeralPublic = ephPub;
    return true;
}

// One record: length word (plaintext + tag), ciphertext, tag.
QByteArray sealRecord(const QByteArray& key, const QByteArray& ephemeralPublic, std::uint64_t counter,
                      const char* data, qsizetype size)
{
    unsigned char nonce[kNonceBytes] = {};
    for (int i = 0; i < 8; ++i)
        nonce[i] = static_cast<unsigned char>((counter >> (8 * i)) & 0xff);

    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) <= 0 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) <= 0 ||
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, u8(key), nonce) <= 0)
        return {};
    int outLen = 0;
    if (EVP_EncryptUpdate(ctx.get(), nullptr, &outLen, u8(ephemeralPublic), int(ephemeralPublic.size())) <= 0)
        return {};

    const quint32 length = quint32(size + kTagBytes);
    QByteArray record(4 + size + kTagBytes, '\0');
    for (int i = 0; i < 4; ++i)
        record[i] = char((length >> (8 * i)) & 0xff);
    auto* out = reinterpret_cast<unsigned char*>(record.data()) + 4;
    int written = 0;
    if (size > 0 && EVP_EncryptUpdate(ctx.get(), out, &written, reinterpret_cast<const unsigned char*>(data),
                                      int(size)) <= 0)
        return {};
    int tail = 0;
    if (EVP_EncryptFinal_ex(ctx.get(), out + written, &tail) <= 0)
        return {};
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, out + size) <= 0)
        return {};
    return record;
}

} // namespace

QByteArray builtInDiagnosticsKey()
{
    return QByteArray::fromBase64(kBuiltInKeyBase64);
}

DiagnosticsKey diagnosticsKey()
{
    const QSettings settings;
    const QString text =
        settings.value(kDiagnosticsKeySetting, QString::fromLatin1(kBuiltInKeyBase64)).toString().trimmed();
    const auto decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != kKeyBytes)
        return {};
    // The name lets the reader pick the matching private key.
    const QByteArray print =
        QCryptographicHash::hash(decoded.decoded, QCryptographicHash::Sha256).toHex().left(16);
    return {QStringLiteral("x25519-") + QString::fromLatin1(print), decoded.decoded};
}

SealedRecordFile::~SealedRecordFile()
{
    close();
}

bool SealedRecordFile::open(const QString& path, const QString& keyName, const QByteArray& recipientKey)
{
    close();
    QByteArray header;
    QByteArray key;
    QByteArray ephemeral;
    if (!makeHeader(keyName, recipientKey, header, key, ephemeral))
        return false;

    // Records may hold patient text: the file is the owner's alone.
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0 || !file_.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        wipe(key);
        return false;
    }
    ::fchmod(fd, 0600);
    path_ = path;
    key_ = key;
    ephemeral_ = ephemeral;
    counter_ = 0;
    if (file_.write(header) != header.size() || !file_.flush()) {
        close();
        return false;
    }
    return true;
}

bool SealedRecordFile::append(const QByteArray& data)
{
    if (!file_.isOpen() || key_.size() != kKeyBytes)
        return false;
    const std::uint64_t counter = counter_++;
    const qsizetype size = std::min<qsizetype>(data.size(), kMaxRecordBytes);
    const QByteArray record = sealRecord(key_, ephemeral_, counter, data.constData(), size);
    if (record.isEmpty())
        return false;
    const bool whole = file_.write(record) == record.size();
    return file_.flush() && whole;
}

void SealedRecordFile::close()
{
    if (file_.isOpen())
        file_.close();
    wipe(key_);
    wipe(ephemeral_);
    counter_ = 0;
}

qint64 SealedRecordFile::size() const
{
    return file_.isOpen() ? file_.size() : -1;
}

QByteArray sealBytes(const QByteArray& data, const QString& keyName, const QByteArray& recipientKey)
{
    QByteArray header;
    QByteArray key;
    QByteArray ephemeral;
    if (!makeHeader(keyName, recipientKey, header, key, ephemeral))
        return {};
    QByteArray out = header;
    std::uint64_t counter = 0;
    qsizetype offset = 0;
    // An empty input still gives one empty record, so the container is never bare.
    do {
        const qsizetype size = std::min<qsizetype>(kSealChunkBytes, data.size() - offset);
        const QByteArray record = sealRecord(key, ephemeral, counter++, data.constData() + offset, size);
        if (record.isEmpty()) {
            wipe(key);
            return {};
        }
        out.append(record);
        offset += size;
    } while (offset < data.size());
    wipe(key);
    return out;
}

bool isSealed(const QByteArray& bytes)
{
    return bytes.size() >= 4 && bytes.startsWith(kMagic);
}

} // namespace qd::secure
