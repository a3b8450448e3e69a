// Deterministic "2.25." UIDs from two FNV-1a hashes.
#include "dicom/uid/uid_generation.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

#include <algorithm>
#include <array>
#include <cstdint>

namespace qd::dicom {

namespace {

constexpr std::uint64_t kFnvPrime = 0x100000001b3ULL;

std::uint64_t fnv1a(std::uint64_t hash, std::string_view prefix, std::string_view text)
{
    for (std::string_view part : {prefix, text}) {
        for (char c : part) {
            hash ^= static_cast<unsigned char>(c);
            hash *= kFnvPrime;
        }
    }
    return hash;
}

// Decimal text of a 128-bit number held as four 32-bit words, most
// significant first; the words are consumed.
std::string decimalText(std::array<std::uint32_t, 4> words)
{
    std::string digits;
    const auto anyWord = [&] {
        return std::any_of(words.begin(), words.end(), [](auto w) { return w != 0; });
    };
    while (anyWord()) {
        std::uint64_t remainder = 0;
        for (auto& w : words) {
            const std::uint64_t value = (remainder << 32) | w;
            w = static_cast<std::uint32_t>(value / 10);
            remainder = value % 10;
        }
        digits.push_back(static_cast<char>('0' + remainder));
    }
    if (digits.empty())
        digits.push_back('0');
    std::reverse(digits.begin(), digits.end());
    return digits;
}

} // namespace

std::string remappedUid(std::string_view text)
{
    const std::uint64_t a = fnv1a(0xcbf29ce484222325ULL, "qd-anon:", text) & ~(std::uint64_t(1) << 63);
    const std::uint64_t b = fnv1a(0x84222325cbf29ce4ULL, "qd-anon2:", text);
    std::string uid = "2.25.";
    uid += decimalText({static_cast<std::uint32_t>(a >> 32), static_cast<std::uint32_t>(a),
                        static_cast<std::uint32_t>(b >> 32), static_cast<std::uint32_t>(b)});
    return uid;
}

std::string keyedUid(std::string_view key, std::string_view text)
{
    const QByteArray mac = QMessageAuthenticationCode::hash(
        QByteArray(text.data(), static_cast<int>(text.size())),
        QByteArray(key.data(), static_cast<int>(key.size())), QCryptographicHash::Sha256);
    std::array<std::uint32_t, 4> words{};
    for (int i = 0; i < 16; ++i)
        words[static_cast<std::size_t>(i / 4)] =
            (words[static_cast<std::size_t>(i / 4)] << 8) | static_cast<unsigned char>(mac[i]);
    words[0] &= 0x7fffffffU;
    return "2.25." + decimalText(words);
}

} // namespace qd::dicom
