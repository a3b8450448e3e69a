// The volume cache's keyless 64-bit hash: four 64-bit lanes over 32-byte
// stripes, then 8-byte steps, single tail bytes and a final mix.
#include "dicom/cache/hash64.h"

#include <cstring>

namespace qd::dicom {

namespace {

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9ull;

inline std::uint64_t rotl(std::uint64_t x, int r)
{
    return (x << r) | (x >> (64 - r));
}

inline std::uint64_t read64(const unsigned char* p)
{
    // Little-endian whatever the machine.
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

inline std::uint64_t round(std::uint64_t acc, std::uint64_t x)
{
    return rotl(acc + x * kPrime2, 31) * kPrime1;
}

} // namespace

std::uint64_t hash64(const void* data, std::size_t length, std::uint64_t seed)
{
    const auto* p = static_cast<const unsigned char*>(data);
    const std::uint64_t n = length;
    std::size_t remaining = length;
    std::uint64_t h = 0;
    if (n >= 32) {
        std::uint64_t a = seed + kPrime1 + kPrime2;
        std::uint64_t b = seed + kPrime2;
        std::uint64_t c = seed;
        std::uint64_t d = seed - kPrime1;
        while (remaining >= 32) {
            a = round(a, read64(p));
            b = round(b, read64(p + 8));
            c = round(c, read64(p + 16));
            d = round(d, read64(p + 24));
            p += 32;
            remaining -= 32;
        }
        h = rotl(a, 1) + rotl(b, 7) + rotl(c, 12) + rotl(d, 18);
        for (std::uint64_t acc : {a, b, c, d})
            h = (h ^ (rotl(acc * kPrime2, 31) * kPrime1)) * kPrime1 + kPrime3;
        h += n;
    } else {
        h = seed + kPrime3 + n;
    }
    while (remaining >= 8) {
        const std::uint64_t k = rotl(read64(p) * kPrime2, 31) * kPrime1;
        h ^= k;
        h = rotl(h, 27) * kPrime1 + kPrime2;
        p += 8;
        remaining -= 8;
    }
    while (remaining > 0) {
        h ^= std::uint64_t(*p) * kPrime3;
        h = rotl(h, 11) * kPrime1;
        ++p;
        --remaining;
    }
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    h *= kPrime3;
    h ^= h >> 32;
    return h;
}

std::string hex16(std::uint64_t v)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i) {
        out[std::size_t(i)] = digits[v & 0xF];
        v >>= 4;
    }
    return out;
}

} // namespace qd::dicom
