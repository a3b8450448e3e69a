// Test-only reader of sealed containers (the program itself has none): makes
// a recipient key pair and opens the records with its private key.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <openssl/evp.h>
#include <openssl/kdf.h>

#include <cstdint>

namespace qd::test {

struct TestKeyPair
{
    QByteArray privateKey;
    QByteArray publicKey;
};

inline TestKeyPair makeTestKeyPair()
{
    TestKeyPair pair;
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_X25519, nullptr);
    EVP_PKEY* key = nullptr;
    EVP_PKEY_keygen_init(ctx);
    EVP_PKEY_keygen(ctx, &key);
    size_t len = 32;
    pair.privateKey.resize(32);
    pair.publicKey.resize(32);
    EVP_PKEY_get_raw_private_key(key, reinterpret_cast<unsigned char*>(pair.privateKey.data()), &len);
    len = 32;
    EVP_PKEY_get_raw_public_key(key, reinterpret_cast<unsigned char*>(pair.publicKey.data()), &len);
    EVP_PKEY_free(key);
    EVP_PKEY_CTX_free(ctx);
    return pair;
}

struct Container
{
    QString label;
    QByteArray ephemeral;
    QList<QByteArray> records;
};

struct OpenResult
{
    bool ok = false; // every record authenticated and the bytes parsed whole
    QString error;
    QList<Container> containers;
};

namespace detail {

inline const unsigned char* u8(const QByteArray& b)
{
    return reinterpret_cast<const unsigned char*>(b.constData());
}

inline QByteArray containerKey(const QByteArray& privateKey, const QByteArray& recipientPublic,
                               const QByteArray& ephemeral)
{
    EVP_PKEY* mine = EVP_PKEY_new_raw_private_key(EVP_PKEY_X25519, nullptr, u8(privateKey), 32);
    EVP_PKEY* peer = EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, u8(ephemeral), 32);
    QByteArray shared(32, '\0');
    size_t len = 32;
    EVP_PKEY_CTX* d = EVP_PKEY_CTX_new(mine, nullptr);
    EVP_PKEY_derive_init(d);
    EVP_PKEY_derive_set_peer(d, peer);
    const bool agreed = EVP_PKEY_derive(d, reinterpret_cast<unsigned char*>(shared.data()), &len) > 0;
    EVP_PKEY_CTX_free(d);
    EVP_PKEY_free(mine);
    EVP_PKEY_free(peer);
    if (!agreed)
        return {};
    const QByteArray info = QByteArray("orvane-registro-v1") + ephemeral + recipientPublic;
    QByteArray key(32, '\0');
    len = 32;
    EVP_PKEY_CTX* k = EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr);
    EVP_PKEY_derive_init(k);
    EVP_PKEY_CTX_set_hkdf_md(k, EVP_sha256());
    EVP_PKEY_CTX_set1_hkdf_key(k, u8(shared), 32);
    EVP_PKEY_CTX_add1_hkdf_info(k, u8(info), int(info.size()));
    const bool derived = EVP_PKEY_derive(k, reinterpret_cast<unsigned char*>(key.data()), &len) > 0;
    EVP_PKEY_CTX_free(k);
    return derived ? key : QByteArray();
}

inline bool openRecord(const QByteArray& key, const QByteArray& ephemeral, std::uint64_t counter,
                       const QByteArray& sealed, QByteArray& plain)
{
    if (sealed.size() < 16)
        return false;
    unsigned char nonce[12] = {};
    for (int i = 0; i < 8; ++i)
        nonce[i] = static_cast<unsigned char>((counter >> (8 * i)) & 0xff);
    const int n = int(sealed.size() - 16);
    plain = QByteArray(n, '\0');
    EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
    int out = 0;
    bool ok = EVP_DecryptInit_ex(c, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) > 0 &&
              EVP_CIPHER_CTX_ctrl(c, EVP_CTRL_GCM_SET_IVLEN, 12, nullptr) > 0 &&
              EVP_DecryptInit_ex(c, nullptr, nullptr, u8(key), nonce) > 0 &&
              EVP_DecryptUpdate(c, nullptr, &out, u8(ephemeral), 32) > 0;
    if (ok && n > 0)
        ok = EVP_DecryptUpdate(c, reinterpret_cast<unsigned char*>(plain.data()), &out, u8(sealed), n) > 0;
    QByteArray tag = sealed.right(16);
    ok = ok && EVP_CIPHER_CTX_ctrl(c, EVP_CTRL_GCM_SET_TAG, 16, tag.data()) > 0;
    int tail = 0;
    ok = ok && EVP_DecryptFinal_ex(c, reinterpret_cast<unsigned char*>(plain.data()) + n, &tail) > 0;
    EVP_CIPHER_CTX_free(c);
    return ok;
}

} // namespace detail

// Opens every container in bytes (a file may hold several, one per opening).
inline OpenResult openSealed(const QByteArray& bytes, const TestKeyPair& pair)
{
    OpenResult r;
    qsizetype pos = 0;
    QByteArray key;
    std::uint64_t counter = 0;
    while (pos < bytes.size()) {
        if (bytes.mid(pos, 4) == "QDR1") {
            if (pos + 5 > bytes.size()) {
                r.error = QStringLiteral("cabeçalho truncado");
                return r;
            }
            const int labelLen = quint8(bytes.at(pos + 4));
            if (pos + 5 + labelLen + 32 > bytes.size()) {
                r.error = QStringLiteral("cabeçalho truncado");
                return r;
            }
            Container c;
            c.label = QString::fromLatin1(bytes.mid(pos + 5, labelLen));
            c.ephemeral = bytes.mid(pos + 5 + labelLen, 32);
            key = detail::containerKey(pair.privateKey, pair.publicKey, c.ephemeral);
            counter = 0;
            r.containers.append(c);
            pos += 5 + labelLen + 32;
            continue;
        }
        if (r.containers.isEmpty() || pos + 4 > bytes.size()) {
            r.error = QStringLiteral("registro sem cabeçalho");
            return r;
        }
        const auto* p = detail::u8(bytes) + pos;
        const quint32 len = quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
        if (len < 16 || pos + 4 + qsizetype(len) > bytes.size()) {
            r.error = QStringLiteral("registro truncado");
            return r;
        }
        QByteArray plain;
        if (key.isEmpty() || !detail::openRecord(key, r.containers.back().ephemeral, counter++,
                                                 bytes.mid(pos + 4, len), plain)) {
            r.error = QStringLiteral("registro não autenticado");
            return r;
        }
        r.containers.back().records.append(plain);
        pos += 4 + len;
    }
    r.ok = true;
    return r;
}

} // namespace qd::test
