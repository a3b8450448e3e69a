// Names of received objects on disk. A SOP Instance UID names a file only
// when it is a plain UID (digits and dots, at most 64); any other value is
// replaced by a deterministic "2.25." UID derived from it, so a peer cannot
// steer where a file lands.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qd::net {

// Digits and dots only, 1 to 64 characters.
bool isPlainUid(std::string_view uid);

// "<modality prefix>.<UID>" (e.g. "CT.1.2.3"), the UID made safe as above.
std::string storageStem(std::string_view sopClassUid, std::string_view sopInstanceUid);

// dir/stem + extension, or dir/stem-N + extension with the smallest N >= 1
// that names no existing file.
std::filesystem::path uniqueFileName(const std::filesystem::path& dir, const std::string& stem,
                                     const std::string& extension);

} // namespace qd::net
