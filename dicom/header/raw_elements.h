// A minimal walker over the top level of a DICOM file held in memory: the
// meta header's transfer syntax, element headers, and sequences skipped by
// their delimiters. It reads only files it fully understands; whatever it
// is unsure of is left to the toolkit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace qd::dicom::raw {

constexpr std::uint32_t kUndefinedLength = 0xFFFFFFFFu;
// Header bytes read first; most headers end well before.
constexpr std::size_t kFirstRead = 16384;

// The start of the file (or all of it) in a per-thread buffer, reused from
// slice to slice so that no allocation (and no fresh memory mapping)
// happens per file.
struct FileBytes
{
    std::vector<std::uint8_t> data;
    std::size_t size = 0;       // bytes in the buffer
    std::uint64_t fileSize = 0; // bytes in the file
    // Set when the parser needed bytes the file has but the buffer lacks.
    mutable bool wantMore = false;
};

struct Element
{
    std::uint16_t group = 0;
    std::uint16_t element = 0;
    std::uint8_t vr[2] = {0, 0}; // zero for implicit VR and for items
    std::uint32_t length = 0;
    std::size_t value = 0; // offset of the value
};

struct Syntax
{
    bool bigEndian = false;
    bool explicitVr = true;
};

enum class Parse { Ok, NotHandled, Failed };

// Whether [pos, pos + length) lies in the buffer; sets wantMore when the
// file has those bytes and the buffer does not.
bool inBuffer(const FileBytes& f, std::uint64_t pos, std::uint64_t length);

// Reads `length` bytes at `offset`; false on error or end of file.
bool readAt(int fd, void* into, std::uint64_t length, std::uint64_t offset);

// Fills the buffer with the first `length` bytes of the file (f.fileSize set).
bool readPrefix(int fd, FileBytes& f, std::uint64_t length);

std::uint16_t get16(const std::uint8_t* p, bool bigEndian);
std::uint32_t get32(const std::uint8_t* p, bool bigEndian);
bool isVr(const std::uint8_t* p, const char* vr);
// The kind of an explicit VR by its two bytes: 0 unknown, 1 known with a
// 16-bit length, 2 known with a 32-bit length (OB, OW, SQ, UN, UT ...).
int vrKind(const std::uint8_t* vr);

// Reads one element header at `pos`; false when the bytes cannot be one.
bool readElement(const FileBytes& f, std::size_t pos, const Syntax& s, Element& e);

// Moves past an element of defined length; false when it leaves the buffer.
bool skipDefined(const FileBytes& f, const Element& e, std::size_t& pos);

// An element of undefined length that is a sequence here: explicit SQ, or
// any such element in implicit VR. Explicit UN (implicit content) is not.
bool undefinedSequence(const Element& e, const Syntax& s);

// The items of a sequence of undefined length, up to its delimiter. Every
// sequence inside is walked too (those of defined length included), and one
// nested deeper than the walker's limit (32) fails the walk: whatever it
// accepts, the toolkit may parse without deep recursion.
bool skipSequence(const FileBytes& f, std::size_t& pos, const Syntax& s, int depth);

// The element's value without trailing blanks and NULs and leading blanks.
std::string_view trimmed(const FileBytes& f, const Element& e);

// The meta header's transfer syntax (Implicit or Explicit VR Little Endian,
// Explicit VR Big Endian) and where the data set starts. NotHandled for
// files without a meta header and for every other syntax.
Parse readMeta(const FileBytes& f, Syntax& syntax, std::size_t& pos);

// Walks the data set's top level to the first element at or above
// PixelData (7FE0,0010), every sequence on the way walked as skipSequence
// does (so [0, end) holds no nesting beyond its limit). Ok: `end` is that
// element's offset and `pixelData` tells whether it is PixelData itself,
// whose value then ends at `pixelEnd` (kUndefinedEnd for encapsulated pixel
// data) and starts at `*pixelValue` when asked; or the whole file is in the
// buffer, holds no such element, and `end` is its size. Elements must be in
// ascending order, with known VRs and lengths inside the buffer.
constexpr std::uint64_t kUndefinedEnd = ~std::uint64_t(0);
Parse findPixelData(const FileBytes& f, std::size_t& end, bool& pixelData, std::uint64_t& pixelEnd,
                    std::uint64_t* pixelValue = nullptr);

} // namespace qd::dicom::raw
