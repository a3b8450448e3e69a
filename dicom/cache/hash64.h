// The volume cache's own keyless 64-bit hash (an XXH64-like variant with its
// own constants and steps) and the fixed-width hexadecimal form of a hash.
// It catches accidents (stale or damaged cache files), not tampering.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qd::dicom {

std::uint64_t hash64(const void* data, std::size_t length, std::uint64_t seed);

// The 16 lower-case hexadecimal digits of v, most significant first.
std::string hex16(std::uint64_t v);

} // namespace qd::dicom
