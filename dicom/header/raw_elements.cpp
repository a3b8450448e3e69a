// The top-level walker over DICOM bytes in memory.
#include "dicom/header/raw_elements.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/types.h>
#include <unistd.h>

namespace qd::dicom::raw {

namespace {
constexpr int kMaxNesting = 32;
} // namespace

// Whether [pos, pos + length) lies in the buffer.
bool inBuffer(const FileBytes& f, std::uint64_t pos, std::uint64_t length)
{
    if (pos <= f.size && length <= f.size - pos)
        return true;
    if (pos <= f.fileSize && length <= f.fileSize - pos)
        f.wantMore = true;
    return false;
}

// Reads `length` bytes at `offset`; false on error or end of file.
bool readAt(int fd, void* into, std::uint64_t length, std::uint64_t offset)
{
    auto* out = static_cast<std::uint8_t*>(into);
    while (length > 0) {
        const ssize_t n = ::pread(fd, out, static_cast<std::size_t>(length), static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        out += n;
        offset += static_cast<std::uint64_t>(n);
        length -= static_cast<std::uint64_t>(n);
    }
    return true;
}

// Fills the buffer with the first `length` bytes of the file.
bool readPrefix(int fd, FileBytes& f, std::uint64_t length)
{
    length = std::min<std::uint64_t>(length, f.fileSize);
    if (f.data.size() < length)
        f.data.resize(static_cast<std::size_t>(length));
    f.size = 0;
    f.wantMore = false;
    if (!readAt(fd, f.data.data(), length, 0))
        return false;
    f.size = static_cast<std::size_t>(length);
    return true;
}

std::uint16_t get16(const std::uint8_t* p, bool bigEndian)
{
    return bigEndian ? static_cast<std::uint16_t>((p[0] << 8) | p[1])
                     : static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t get32(const std::uint8_t* p, bool bigEndian)
{
    return bigEndian ? (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) |
                           (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3])
                     : std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                           (std::uint32_t(p[3]) << 24);
}

bool isVr(const std::uint8_t* p, const char* vr)
{
    return p[0] == static_cast<std::uint8_t>(vr[0]) && p[1] == static_cast<std::uint8_t>(vr[1]);
}

namespace {

// VR facts by the two letters: 1 known, 2 known with a 32-bit length.
// One table look-up per element instead of string comparisons.
struct VrTable
{
    std::uint8_t kind[26][26] = {};
    VrTable()
    {
        for (const char* vr : {"AE", "AS", "AT", "CS", "DA", "DS", "DT", "FL", "FD", "IS", "LO",
                               "LT", "PN", "SH", "SL", "SS", "ST", "TM", "UI", "UL", "US"})
            kind[vr[0] - 'A'][vr[1] - 'A'] = 1;
        for (const char* vr : {"OB", "OD", "OF", "OL", "OV", "OW", "SQ", "UC", "UN", "UR", "UT", "SV", "UV"})
            kind[vr[0] - 'A'][vr[1] - 'A'] = 2;
    }
    int of(const std::uint8_t* p) const
    {
        if (p[0] < 'A' || p[0] > 'Z' || p[1] < 'A' || p[1] > 'Z')
            return 0;
        return kind[p[0] - 'A'][p[1] - 'A'];
    }
};

const VrTable kVrs;

} // namespace

int vrKind(const std::uint8_t* vr)
{
    return kVrs.of(vr);
}

static bool knownVr(const std::uint8_t* p)
{
    return kVrs.of(p) != 0;
}

// VRs whose explicit encoding has two reserved bytes and a 32-bit length.
static bool longVr(const std::uint8_t* p)
{
    return kVrs.of(p) == 2;
}

// Reads one element header at `pos`; false when the bytes cannot be one.
bool readElement(const FileBytes& f, std::size_t pos, const Syntax& s, Element& e)
{
    if (!inBuffer(f, pos, 8))
        return false;
    const std::uint8_t* p = f.data.data() + pos;
    e.group = get16(p, s.bigEndian);
    e.element = get16(p + 2, s.bigEndian);
    e.vr[0] = e.vr[1] = 0;
    if (e.group == 0xFFFE || !s.explicitVr) {
        // Items and delimiters carry no VR in any syntax.
        e.length = get32(p + 4, s.bigEndian);
        e.value = pos + 8;
        return true;
    }
    if (!knownVr(p + 4))
        return false;
    e.vr[0] = p[4];
    e.vr[1] = p[5];
    if (longVr(p + 4)) {
        if (!inBuffer(f, pos, 12))
            return false;
        e.length = get32(p + 8, s.bigEndian);
        e.value = pos + 12;
    } else {
        e.length = get16(p + 6, s.bigEndian);
        e.value = pos + 8;
    }
    return true;
}

bool skipDefined(const FileBytes& f, const Element& e, std::size_t& pos)
{
    if (!inBuffer(f, e.value, e.length))
        return false;
    pos = e.value + e.length;
    return true;
}

// An element of undefined length that is a sequence here: explicit SQ, or
// any such element in implicit VR. Explicit UN (implicit content) is not.
bool undefinedSequence(const Element& e, const Syntax& s)
{
    return !s.explicitVr || isVr(e.vr, "SQ");
}

static bool skipItemElements(const FileBytes& f, std::size_t& pos, const Syntax& s, int depth);

// Whether a value of defined length is read by the toolkit as a sequence:
// explicit SQ, or a value of implicit VR or UN (its dictionary may call it
// one) that starts with an item. `inner` is the syntax of its items.
static bool definedSequence(const FileBytes& f, const Element& e, const Syntax& s, Syntax& inner)
{
    if (s.explicitVr && isVr(e.vr, "SQ")) {
        inner = s;
        return true;
    }
    if (e.length < 8 || (s.explicitVr && !isVr(e.vr, "UN")) || !inBuffer(f, e.value, 4))
        return false;
    inner = s.explicitVr ? Syntax{false, false} : s;
    const std::uint8_t* p = f.data.data() + e.value;
    return get16(p, inner.bigEndian) == 0xFFFE && get16(p + 2, inner.bigEndian) == 0xE000;
}

static bool skipPossibleSequence(const FileBytes& f, const Element& e, const Syntax& s, std::size_t& pos,
                                 int depth);

// Moves past a value of defined length. A sequence is walked item by item,
// up to the nesting limit, so that no nesting hides in a skipped value.
// Most values are of an explicit VR other than SQ and UN: skipped at once.
static inline bool skipValue(const FileBytes& f, const Element& e, const Syntax& s, std::size_t& pos,
                             int depth)
{
    if (s.explicitVr && !isVr(e.vr, "SQ") && !isVr(e.vr, "UN"))
        return skipDefined(f, e, pos);
    return skipPossibleSequence(f, e, s, pos, depth);
}

static bool skipPossibleSequence(const FileBytes& f, const Element& e, const Syntax& s, std::size_t& pos,
                                 int depth)
{
    Syntax inner;
    if (!definedSequence(f, e, s, inner))
        return skipDefined(f, e, pos);
    if (depth > kMaxNesting || !inBuffer(f, e.value, e.length))
        return false;
    const std::size_t end = e.value + e.length;
    std::size_t p = e.value;
    while (p < end) {
        Element item;
        if (!readElement(f, p, inner, item) || item.group != 0xFFFE || item.element != 0xE000)
            return false;
        p = item.value;
        if (item.length == kUndefinedLength) {
            if (!skipItemElements(f, p, inner, depth))
                return false;
            continue;
        }
        if (item.length > end - item.value)
            return false;
        const std::size_t itemEnd = item.value + item.length;
        while (p < itemEnd) {
            Element inside;
            if (!readElement(f, p, inner, inside) || inside.group == 0xFFFE)
                return false;
            if (inside.length == kUndefinedLength) {
                if (!undefinedSequence(inside, inner))
                    return false;
                p = inside.value;
                if (!skipSequence(f, p, inner, depth + 1))
                    return false;
            } else if (!skipValue(f, inside, inner, p, depth + 1)) {
                return false;
            }
        }
        if (p != itemEnd)
            return false;
    }
    if (p != end)
        return false;
    pos = end;
    return true;
}

// The elements of an item of undefined length, up to its delimiter.
static bool skipItemElements(const FileBytes& f, std::size_t& pos, const Syntax& s, int depth)
{
    for (;;) {
        Element e;
        if (!readElement(f, pos, s, e))
            return false;
        if (e.group == 0xFFFE) {
            if (e.element != 0xE00D)
                return false;
            pos = e.value;
            return true;
        }
        if (e.length == kUndefinedLength) {
            if (!undefinedSequence(e, s))
                return false;
            pos = e.value;
            if (!skipSequence(f, pos, s, depth + 1))
                return false;
        } else if (!skipValue(f, e, s, pos, depth + 1)) {
            return false;
        }
    }
}

// The items of a sequence of undefined length, up to its delimiter.
bool skipSequence(const FileBytes& f, std::size_t& pos, const Syntax& s, int depth)
{
    if (depth > kMaxNesting)
        return false;
    for (;;) {
        Element e;
        if (!readElement(f, pos, s, e) || e.group != 0xFFFE)
            return false;
        if (e.element == 0xE0DD) {
            pos = e.value;
            return true;
        }
        if (e.element != 0xE000)
            return false;
        if (e.length == kUndefinedLength) {
            pos = e.value;
            if (!skipItemElements(f, pos, s, depth))
                return false;
        } else if (!skipDefined(f, e, pos)) {
            return false;
        }
    }
}

std::string_view trimmed(const FileBytes& f, const Element& e)
{
    std::string_view v(reinterpret_cast<const char*>(f.data.data() + e.value), e.length);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\0'))
        v.remove_suffix(1);
    while (!v.empty() && v.front() == ' ')
        v.remove_prefix(1);
    return v;
}

// The meta header's transfer syntax, and where the data set starts.
Parse readMeta(const FileBytes& f, Syntax& syntax, std::size_t& pos)
{
    if (!inBuffer(f, 0, 132) || std::memcmp(f.data.data() + 128, "DICM", 4) != 0)
        return Parse::NotHandled; // no meta header: the toolkit guesses the syntax
    pos = 132;
    const Syntax meta{false, true};
    std::string_view uid;
    for (;;) {
        if (!inBuffer(f, pos, 4) || get16(f.data.data() + pos, false) != 0x0002)
            break;
        Element e;
        if (!readElement(f, pos, meta, e) || e.length == kUndefinedLength || !skipValue(f, e, meta, pos, 0))
            return Parse::NotHandled;
        if (e.element == 0x0010)
            uid = trimmed(f, e);
    }
    if (uid == "1.2.840.10008.1.2")
        syntax = {false, false};
    else if (uid == "1.2.840.10008.1.2.1")
        syntax = {false, true};
    else if (uid == "1.2.840.10008.1.2.2")
        syntax = {true, true};
    else
        return Parse::NotHandled;
    return Parse::Ok;
}

Parse findPixelData(const FileBytes& f, std::size_t& end, bool& pixelData, std::uint64_t& pixelEnd,
                    std::uint64_t* pixelValue)
{
    pixelEnd = kUndefinedEnd;
    Syntax syntax;
    std::size_t pos = 0;
    if (readMeta(f, syntax, pos) != Parse::Ok)
        return Parse::NotHandled;
    std::uint32_t previous = 0;
    bool first = true;
    for (;;) {
        if (pos == f.size && f.size == f.fileSize) {
            end = pos;
            pixelData = false;
            return Parse::Ok;
        }
        Element e;
        if (!readElement(f, pos, syntax, e))
            return Parse::NotHandled;
        const std::uint32_t tag = (std::uint32_t(e.group) << 16) | e.element;
        if (e.group == 0xFFFE || (!first && tag <= previous))
            return Parse::NotHandled;
        first = false;
        previous = tag;
        if (tag >= 0x7FE00010u) {
            end = pos;
            pixelData = tag == 0x7FE00010u;
            if (pixelData && e.length != kUndefinedLength)
                pixelEnd = std::uint64_t(e.value) + e.length;
            if (pixelValue != nullptr)
                *pixelValue = e.value;
            return Parse::Ok;
        }
        if (e.length == kUndefinedLength) {
            if (!undefinedSequence(e, syntax))
                return Parse::NotHandled;
            pos = e.value;
            if (!skipSequence(f, pos, syntax, 0))
                return Parse::NotHandled;
        } else if (!skipValue(f, e, syntax, pos, 0)) {
            return Parse::NotHandled;
        }
    }
}

} // namespace qd::dicom::raw
