// Finding a DICOMDIR in a folder and turning its records into the paths of
// the files it references, kept inside the medium.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

class DcmDirectoryRecord;

namespace qd::dicom {

// The regular file named "dicomdir" in any case at the folder's top level.
std::optional<std::filesystem::path> findDicomDir(const std::filesystem::path& folder);

// Sorted, de-duplicated paths of the regular files the DICOMDIR references,
// each inside the DICOMDIR's folder; empty when unreadable. Never throws.
std::vector<std::filesystem::path> readDicomDirFiles(const std::filesystem::path& dicomDir);

// True when the path, with every link resolved, lies inside the folder
// given in its canonical form.
bool liesInside(const std::filesystem::path& path, const std::filesystem::path& canonicalBase);

// Appends the files referenced below the record, at any depth.
void collectReferencedFiles(DcmDirectoryRecord* record, const std::filesystem::path& base,
                            std::vector<std::filesystem::path>& out);

} // namespace qd::dicom
