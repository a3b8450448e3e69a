// Deterministic replacement UIDs in the "2.25." form: the same text always
// maps to the same UID, on every machine and in every run (or, keyed, under
// the same key).
#pragma once

#include <string>
#include <string_view>

namespace qd::dicom {

// "2.25." followed by the decimal value of a 127-bit number made of two
// 64-bit FNV-1a hashes of the text (with the prefixes "qd-anon:" and
// "qd-anon2:"). Pure; never fails; at most 44 characters.
std::string remappedUid(std::string_view text);

// The same "2.25." form from an HMAC-SHA-256 of the text under `key`, cut to
// 127 bits: the same key and text always give the same UID, and without the
// key nobody can recompute the mapping from the original UID. Anonymised
// copies take their UIDs from this, never from remappedUid.
std::string keyedUid(std::string_view key, std::string_view text);

} // namespace qd::dicom
