// A byte-level look at a file's element structure before the toolkit's
// recursive reader is handed it: sequences nested far beyond any real object
// would overflow the reading thread's stack, and a deflated data set may
// inflate to far more than the machine's memory.
#pragma once

#include <cstdint>
#include <string>

namespace qd::dicom {

// Sequences nested deeper than this are refused; real objects stay below ten.
inline constexpr int kMaxSequenceDepth = 64;
// The most a deflated data set may inflate to, and the most any of its
// elements may declare.
inline constexpr std::uint64_t kMaxInflatedBytes = std::uint64_t(256) << 20;

enum class Structure {
    Sound,          // the toolkit may read it (it may still find the file broken)
    TooDeep,        // sequences nested deeper than kMaxSequenceDepth
    InflatesTooFar, // a deflated data set beyond kMaxInflatedBytes
    NotRegular,     // a FIFO, device or folder: the toolkit's reading would block on some
};

// Walks every element header of the file (meta header, data set, sequence
// items, elements after the pixel data) without reading large values: values
// are skipped by their lengths. Deflated data sets are inflated on the way,
// never kept. Verdicts are remembered per file (device, inode, size and
// modification time), so asking again for an unchanged file costs a stat.
// A missing or unreadable file is Sound: the toolkit's own reading refuses
// it. Never throws; thread-safe.
Structure screenFile(const std::string& path);
// The same for a file already open for reading (its position is left alone).
Structure screenOpenFile(int fd);

// screenFile(path) == Structure::Sound.
bool safeToParse(const std::string& path);

} // namespace qd::dicom
