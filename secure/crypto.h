// The few cryptographic primitives the account side uses, over OpenSSL:
// base64url, random bytes, SHA-256, Ed25519 device keys and signatures, PKCE
// values and a comparison whose time does not depend on where bytes differ.
// Every failure is an empty result.
#pragma once

#include <QByteArray>

namespace qd::secure {

struct DeviceKey
{
    QByteArray seed;      // 32-byte Ed25519 private seed
    QByteArray publicKey; // 32-byte public key
    bool isComplete() const { return seed.size() == 32 && publicKey.size() == 32; }
};

// Without padding; "-" and "_" for the last two digits.
QByteArray toBase64Url(const QByteArray& bytes);
// Empty when any character is invalid; a trailing "=" is accepted.
QByteArray fromBase64Url(const QByteArray& text);
QByteArray randomBytes(int count);
QByteArray sha256(const QByteArray& bytes);

DeviceKey deviceKeyFromSeed(const QByteArray& seed);
DeviceKey generateDeviceKey();
// The 64-byte pure Ed25519 signature; empty when the seed is not 32 bytes.
QByteArray signEd25519(const QByteArray& seed, const QByteArray& message);
bool verifyEd25519(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature);

// 48 random bytes as base64url (64 characters).
QByteArray pkceVerifier();
// base64url of the SHA-256 of the verifier text (43 characters).
QByteArray pkceChallenge(const QByteArray& verifier);

bool constantTimeEqual(const QByteArray& a, const QByteArray& b);

} // namespace qd::secure
