// The image library "Biblioteca" of the data folder: where imported files are
// copied, how their folder and file names are made from DICOM UIDs, and the
// path tests that keep removals inside it.
#pragma once

#include "dicom/series_info.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace qd::db {

using CopyProgress = std::function<void(std::size_t done, std::size_t total)>;

// dataDir / "Biblioteca".
std::filesystem::path libraryFolder(const std::filesystem::path& dataDir);

// A folder or file name for a DICOM UID. A UID (digits and single dots, at
// most 64 characters) is used as it is. Anything else can never name a path
// of its own (no "..", no word such as "Recebidos"): an empty UID gives the
// fallback, any other text the fallback followed by "-" and 16 hexadecimal
// digits of its SHA-1, so distinct values still get distinct names.
std::string safeLibraryName(const std::string& uid, const std::string& fallback);

// Copies every image of the series that lies outside the library into
// library / study / series / SOP.dcm, on up to `threads` workers (0: the
// hardware threads, at most 8). Each copy goes to a temporary name in the
// target folder and is renamed into place when complete, so a library file is
// never seen half written. A copied image gets its library path; an image
// whose copy failed is taken out of its series (it must not be indexed at a
// path that may vanish), and series left without images are dropped.
// An image whose SOP UID another, different image carries, in this import
// (a content key from the scan) or in the library already, gets a digest of
// its bytes in its name (SOP-digest.dcm), so neither replaces the other; an
// image whose bytes the library holds under either name is indexed there and
// not copied again. `created` (when given) receives the library files that
// did not exist before, so that they can be taken back when the index write
// fails; `keptApart` (when given) the number of images stored apart from a
// different image of the same name stored by an earlier import.
// Returns the number of failed copies.
int copyIntoLibrary(std::vector<dicom::SeriesInfo>& series, const std::filesystem::path& library,
                    const CopyProgress& progress, const std::atomic<bool>* cancel, unsigned threads,
                    std::vector<std::filesystem::path>* created = nullptr, int* keptApart = nullptr);

// Removes library files an import created and then could not index, and the
// series and study folders they leave empty. Returns the files removed.
int removeCopies(const std::vector<std::filesystem::path>& files, const std::filesystem::path& library);

// Forces the library's file system to write what the copies left in memory,
// so the index never names a file that a power cut could leave empty.
void flushLibrary(const std::filesystem::path& library);

// True when file lies inside folder, both by its canonical form (links
// resolved) and by its lexically normalised absolute form.
bool isInsideFolder(const std::filesystem::path& file, const std::filesystem::path& folder);
// Removes the files that lie inside the library (any other is left alone) and
// then the series and study folders this leaves empty, deepest first; the
// library folder itself always stays. Failures are ignored.
void removeFromLibrary(const std::vector<std::filesystem::path>& files, const std::filesystem::path& library);
// The bytes of the files that lie inside the library (by their weakly
// canonical forms); a file whose size cannot be read adds nothing.
std::uint64_t sizeInLibrary(const std::vector<std::filesystem::path>& files,
                            const std::filesystem::path& library);

// True when every non-empty component of prefix equals path's component at
// the same position.
bool pathStartsWith(const std::filesystem::path& path, const std::filesystem::path& prefix);

} // namespace qd::db
