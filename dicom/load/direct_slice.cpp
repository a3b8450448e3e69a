// Direct slice reading: a small parser walks the top level of the data set up
// to the pixel data, and one pass converts the stored words into the slice.
// Whatever the parser is not sure of is left to the toolkit.
#include "dicom/load/direct_slice.h"

#include "dicom/header/raw_elements.h"
#include "dicom/header/structure_screen.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <string_view>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace qd::dicom {

namespace {

using namespace raw;

// Files above this size are left to the toolkit, which reads frames in parts.
constexpr std::uint64_t kMaxFileBytes = std::uint64_t(256) << 20;
// A thread's buffer is given back after files above this size.
constexpr std::size_t kKeptBufferBytes = std::size_t(8) << 20;

constexpr int kShort = 4;         // VTK_SHORT
constexpr int kUnsignedShort = 5; // VTK_UNSIGNED_SHORT

// The top-level values the conversion depends on.
struct Header
{
    bool hasSamples = false, hasRows = false, hasColumns = false, hasBitsAllocated = false,
         hasBitsStored = false, hasHighBit = false, hasRepresentation = false;
    std::uint16_t samples = 0, rows = 0, columns = 0, bitsAllocated = 0, bitsStored = 0, highBit = 0,
                  representation = 0;
    bool hasPhotometric = false, hasFrames = false, hasSlope = false, hasIntercept = false;
    std::string_view photometric, frames, slope, intercept, sopClass;
    bool pixelWordVr = true; // OW, or implicit
    std::size_t pixelOffset = 0;
    std::uint32_t pixelLength = 0;
};

bool readUs(const FileBytes& f, const Element& e, const Syntax& s, std::uint16_t& value)
{
    if (e.length != 2 || (s.explicitVr && !isVr(e.vr, "US")))
        return false;
    value = get16(f.data.data() + e.value, s.bigEndian);
    return true;
}

Parse readHeader(const FileBytes& f, const Syntax& s, std::size_t pos, Header& h)
{
    std::uint32_t previous = 0;
    bool first = true;
    for (;;) {
        Element e;
        if (!readElement(f, pos, s, e))
            return Parse::NotHandled; // no pixel data where expected
        const std::uint32_t tag = (std::uint32_t(e.group) << 16) | e.element;
        // Elements out of order or repeated: leave the judgement to the toolkit.
        if (e.group == 0xFFFE || (!first && tag <= previous))
            return Parse::NotHandled;
        first = false;
        previous = tag;
        if (e.group == 0x7FE0) {
            if (e.element != 0x0010 || e.length == kUndefinedLength)
                return Parse::NotHandled; // float pixels, or encapsulated
            if (s.explicitVr && !isVr(e.vr, "OW") && !isVr(e.vr, "OB"))
                return Parse::NotHandled;
            h.pixelWordVr = !s.explicitVr || isVr(e.vr, "OW");
            h.pixelOffset = e.value;
            h.pixelLength = e.length;
            return Parse::Ok;
        }
        // Overlay planes (possibly in unused pixel bits) need the toolkit.
        if (e.group >= 0x6000 && e.group <= 0x60FF && (e.group & 1) == 0)
            return Parse::NotHandled;
        if (e.length == kUndefinedLength) {
            if (!undefinedSequence(e, s))
                return Parse::NotHandled;
            if (e.group == 0x0028 && e.element == 0x3000)
                return Parse::NotHandled; // Modality LUT
            pos = e.value;
            if (!skipSequence(f, pos, s, 0))
                return Parse::NotHandled;
            continue;
        }
        if (!inBuffer(f, e.value, e.length))
            return Parse::NotHandled; // beyond the buffer, or the file
        bool ok = true;
        // A text element in another VR than its own (UN, say) is not read as
        // a value by the toolkit either: leave such files to it.
        auto text = [&](const char* vr, std::string_view& out) {
            out = trimmed(f, e);
            return !s.explicitVr || isVr(e.vr, vr);
        };
        if (e.group == 0x0008 && e.element == 0x0016) {
            ok = text("UI", h.sopClass);
        } else if (e.group == 0x0028) {
            switch (e.element) {
            case 0x0002:
                ok = h.hasSamples = readUs(f, e, s, h.samples);
                break;
            case 0x0004:
                ok = h.hasPhotometric = text("CS", h.photometric);
                break;
            case 0x0008:
                h.hasFrames = true;
                ok = text("IS", h.frames);
                break;
            case 0x0010:
                ok = h.hasRows = readUs(f, e, s, h.rows);
                break;
            case 0x0011:
                ok = h.hasColumns = readUs(f, e, s, h.columns);
                break;
            case 0x0100:
                ok = h.hasBitsAllocated = readUs(f, e, s, h.bitsAllocated);
                break;
            case 0x0101:
                ok = h.hasBitsStored = readUs(f, e, s, h.bitsStored);
                break;
            case 0x0102:
                ok = h.hasHighBit = readUs(f, e, s, h.highBit);
                break;
            case 0x0103:
                ok = h.hasRepresentation = readUs(f, e, s, h.representation);
                break;
            case 0x1052:
                h.hasIntercept = true;
                ok = text("DS", h.intercept);
                break;
            case 0x1053:
                h.hasSlope = true;
                ok = text("DS", h.slope);
                break;
            case 0x3000:
                return Parse::NotHandled; // Modality LUT
            default:
                break;
            }
        }
        if (!ok)
            return Parse::NotHandled;
        pos = e.value + e.length;
    }
}

// An integral decimal-string value (one value, plain digits, optional
// fraction of zeros or exponent), as the toolkit would read it exactly.
bool integralValue(std::string_view text, std::int64_t& value)
{
    if (text.empty() || text.find('\\') != std::string_view::npos)
        return false;
    if (text.front() == '+')
        text.remove_prefix(1);
    double v = 0.0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v) ||
        v != std::trunc(v) || std::fabs(v) > 2147483647.0)
        return false;
    value = static_cast<std::int64_t>(v);
    return true;
}

// How stored words become values. The rescaled range was checked to fit 32
// bits, so the arithmetic stays in 32 bits (and vectorises).
struct Layout
{
    int columns = 0;
    int rows = 0;
    std::int32_t mask = 0;
    std::int32_t signBit = 0; // 0 for unsigned pixels
    std::int32_t slope = 1;
    std::int32_t intercept = 0;
};

template <typename Dst> Dst saturate(std::int32_t v)
{
    if constexpr (std::is_floating_point_v<Dst>) {
        return static_cast<Dst>(v);
    } else {
        constexpr auto lo = static_cast<std::int32_t>(std::numeric_limits<Dst>::min());
        constexpr auto hi = static_cast<std::int32_t>(std::numeric_limits<Dst>::max());
        return static_cast<Dst>(v < lo ? lo : (v > hi ? hi : v));
    }
}

template <int Bytes, bool BigEndian> std::int32_t word(const std::uint8_t* src, std::size_t i)
{
    if constexpr (Bytes == 1) {
        return src[i];
    } else if constexpr (BigEndian) {
        return (std::int32_t(src[2 * i]) << 8) | src[2 * i + 1];
    } else {
        std::uint16_t x = 0;
        std::memcpy(&x, src + 2 * i, 2);
        return x;
    }
}

#ifdef __SSE2__
// The two common cases in 16-bit lanes, 8 words at a time: signed voxels
// with unit slope and a 16-bit intercept, whose values fit 16 bits (the
// saturating add is then exactly the clamp), and unsigned voxels from
// unsigned pixels with unit slope. Returns how many words it converted.
template <typename Dst, bool BigEndian>
std::size_t convertWords(const std::uint8_t* src, std::size_t count, const Layout& l, Dst* out)
{
    if (l.slope != 1 || count < 8)
        return 0;
    const bool fits16 = l.signBit != 0 || l.mask <= 0x7FFF;
    constexpr bool signedVoxels = std::is_same_v<Dst, std::int16_t>;
    if constexpr (signedVoxels) {
        if (!fits16 || l.intercept < -32768 || l.intercept > 32767)
            return 0;
    } else if (!std::is_same_v<Dst, std::uint16_t> || l.signBit != 0 || l.intercept < -65535 ||
               l.intercept > 65535) {
        return 0;
    }
    const __m128i mask = _mm_set1_epi16(static_cast<short>(l.mask));
    const __m128i sign = _mm_set1_epi16(static_cast<short>(l.signBit));
    const __m128i add = _mm_set1_epi16(static_cast<short>(l.intercept >= 0 ? l.intercept : -l.intercept));
    const bool subtract = l.intercept < 0;
    std::size_t c = 0;
    for (; c + 8 <= count; c += 8) {
        __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 2 * c));
        if constexpr (BigEndian)
            w = _mm_or_si128(_mm_slli_epi16(w, 8), _mm_srli_epi16(w, 8));
        const __m128i v = _mm_sub_epi16(_mm_xor_si128(_mm_and_si128(w, mask), sign), sign);
        __m128i r;
        if constexpr (signedVoxels)
            r = subtract ? _mm_subs_epi16(v, add) : _mm_adds_epi16(v, add);
        else
            r = subtract ? _mm_subs_epu16(v, add) : _mm_adds_epu16(v, add);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + c), r);
    }
    return c;
}
#endif

// One image row: masking drops the bits above BitsStored, the xor-subtract
// extends the sign, then the rescale and the saturation. Blocks of a fixed
// width let the compiler use vector instructions at the default level; kept
// out of line so that the restrict promises survive.
template <typename Dst, int Bytes, bool BigEndian>
[[gnu::noinline]] void convertRow(const std::uint8_t* __restrict src, std::size_t count, const Layout& l,
                                  Dst* __restrict out)
{
    std::size_t c = 0;
#ifdef __SSE2__
    if constexpr (Bytes == 2 && !std::is_floating_point_v<Dst>)
        c = convertWords<Dst, BigEndian>(src, count, l, out);
#endif
    const std::int32_t mask = l.mask, signBit = l.signBit, slope = l.slope, intercept = l.intercept;
    constexpr std::size_t block = 16;
    for (; c + block <= count; c += block) {
        for (std::size_t j = 0; j < block; ++j) {
            const std::int32_t v = ((word<Bytes, BigEndian>(src, c + j) & mask) ^ signBit) - signBit;
            out[c + j] = saturate<Dst>(v * slope + intercept);
        }
    }
    for (; c < count; ++c) {
        const std::int32_t v = ((word<Bytes, BigEndian>(src, c) & mask) ^ signBit) - signBit;
        out[c] = saturate<Dst>(v * slope + intercept);
    }
}

template <typename Dst, int Bytes, bool BigEndian>
void convert(const std::uint8_t* src, const Layout& l, Dst* slice, int width, int height)
{
    const auto cols = static_cast<std::size_t>(l.columns);
    const auto count = cols * static_cast<std::size_t>(l.rows);
    if (l.columns != width || l.rows != height) {
        std::int32_t m = std::numeric_limits<std::int32_t>::max();
        for (std::size_t i = 0; i < count; ++i) {
            const std::int32_t v = ((word<Bytes, BigEndian>(src, i) & l.mask) ^ l.signBit) - l.signBit;
            m = std::min(m, v * l.slope + l.intercept);
        }
        std::fill(slice, slice + static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                  saturate<Dst>(m));
    }
    const std::size_t offset = static_cast<std::size_t>((width - l.columns) / 2);
    for (int r = 0; r < l.rows; ++r) {
        Dst* out =
            slice + static_cast<std::size_t>(height - 1 - r) * static_cast<std::size_t>(width) + offset;
        convertRow<Dst, Bytes, BigEndian>(src + static_cast<std::size_t>(r) * cols * Bytes, cols, l, out);
    }
}

template <typename Dst>
void convertAny(const std::uint8_t* src, int bytes, bool bigEndian, const Layout& l, void* slice, int width,
                int height)
{
    auto* out = static_cast<Dst*>(slice);
    if (bytes == 1)
        convert<Dst, 1, false>(src, l, out, width, height);
    else if (bigEndian)
        convert<Dst, 2, true>(src, l, out, width, height);
    else
        convert<Dst, 2, false>(src, l, out, width, height);
}

// Image rows read raw into their slice rows, converted in place and turned
// upside down: slice row r takes image row H − 1 − r. Each pair of rows
// passes through the cache once.
template <typename Dst, bool BigEndian>
void convertInPlace(void* slice, const Layout& l, std::vector<std::uint8_t>& scratch)
{
    const std::size_t width = static_cast<std::size_t>(l.columns);
    const std::size_t rowBytes = width * 2;
    scratch.resize(rowBytes);
    auto* base = static_cast<std::uint8_t*>(slice);
    const int height = l.rows;
    for (int r = 0; r < height / 2; ++r) {
        std::uint8_t* top = base + static_cast<std::size_t>(r) * rowBytes;
        std::uint8_t* bottom = base + static_cast<std::size_t>(height - 1 - r) * rowBytes;
        std::memcpy(scratch.data(), top, rowBytes);
        convertRow<Dst, 2, BigEndian>(bottom, width, l, reinterpret_cast<Dst*>(top));
        convertRow<Dst, 2, BigEndian>(scratch.data(), width, l, reinterpret_cast<Dst*>(bottom));
    }
    if (height % 2 != 0) {
        std::uint8_t* middle = base + static_cast<std::size_t>(height / 2) * rowBytes;
        std::memcpy(scratch.data(), middle, rowBytes);
        convertRow<Dst, 2, BigEndian>(scratch.data(), width, l, reinterpret_cast<Dst*>(middle));
    }
}

// What the header says about the pixels, once judged usable.
struct Plan
{
    Syntax syntax;
    Layout layout;
    int bytes = 2;
    std::uint64_t pixelOffset = 0;
    std::uint64_t needed = 0;
};

DirectRead judgeFile(const FileBytes& f, int width, int height, Plan& plan)
{
    Syntax& syntax = plan.syntax;
    std::size_t pos = 0;
    if (readMeta(f, syntax, pos) != Parse::Ok)
        return DirectRead::NotHandled;
    Header h;
    if (readHeader(f, syntax, pos, h) != Parse::Ok)
        return DirectRead::NotHandled;

    // Only what the toolkit turns into plain rescaled stored values.
    if (!h.hasPhotometric || (h.photometric != "MONOCHROME1" && h.photometric != "MONOCHROME2"))
        return DirectRead::NotHandled;
    if (!h.hasSamples || h.samples != 1 || !h.hasRows || !h.hasColumns || h.rows == 0 || h.columns == 0)
        return DirectRead::NotHandled;
    if (h.hasFrames && h.frames != "1")
        return DirectRead::NotHandled;
    if (!h.hasBitsAllocated || !h.hasBitsStored || !h.hasHighBit || !h.hasRepresentation)
        return DirectRead::NotHandled;
    if ((h.bitsAllocated != 8 && h.bitsAllocated != 16) || h.bitsStored < 1 ||
        h.bitsStored > h.bitsAllocated || h.highBit + 1 != h.bitsStored || h.representation > 1)
        return DirectRead::NotHandled;
    // Big-endian words are swapped by the toolkit only for OW data of 16 bits.
    if (syntax.bigEndian && (h.bitsAllocated != 16 || !h.pixelWordVr))
        return DirectRead::NotHandled;
    // The X-ray angiography and fluoroscopy classes have their own rescale rules.
    if (h.sopClass.substr(0, 27) == "1.2.840.10008.5.1.4.1.1.12.")
        return DirectRead::NotHandled;

    Layout& l = plan.layout;
    l.columns = h.columns;
    l.rows = h.rows;
    l.mask = static_cast<std::int32_t>((std::uint32_t(1) << h.bitsStored) - 1);
    l.signBit = h.representation == 1 ? std::int32_t(1) << (h.bitsStored - 1) : 0;
    if (h.hasSlope != h.hasIntercept)
        return DirectRead::NotHandled;
    std::int64_t slope = 1, intercept = 0;
    if (h.hasSlope) {
        if (!integralValue(h.slope, slope) || !integralValue(h.intercept, intercept) || slope == 0)
            return DirectRead::NotHandled;
    }
    // The toolkit holds rescaled values in at most 32 bits (and so does the
    // conversion below, products included).
    const std::int64_t lo = l.signBit ? -std::int64_t(l.signBit) : 0;
    const std::int64_t hi = l.signBit ? std::int64_t(l.signBit) - 1 : std::int64_t(l.mask);
    for (const std::int64_t v : {lo * slope, hi * slope, lo * slope + intercept, hi * slope + intercept})
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
            return DirectRead::NotHandled;
    l.slope = static_cast<std::int32_t>(slope);
    l.intercept = static_cast<std::int32_t>(intercept);

    // From here on the file is ours: a short or missing pixel payload fails
    // the slice rather than reading past the data.
    plan.bytes = h.bitsAllocated / 8;
    plan.pixelOffset = h.pixelOffset;
    plan.needed = std::uint64_t(h.columns) * std::uint64_t(h.rows) * static_cast<std::uint64_t>(plan.bytes);
    if (h.pixelLength < plan.needed || h.pixelOffset > f.fileSize ||
        std::uint64_t(h.pixelLength) > f.fileSize - h.pixelOffset)
        return DirectRead::Failed; // too few pixels, or more claimed than the file holds
    if (h.columns > width || h.rows > height)
        return DirectRead::Failed;
    return DirectRead::Written;
}

DirectRead readSlice(int fd, FileBytes& f, std::vector<std::uint8_t>& scratch, std::int32_t voxelType,
                     void* slice, int width, int height)
{
    Plan plan;
    if (!readPrefix(fd, f, kFirstRead))
        return DirectRead::Failed;
    DirectRead verdict = judgeFile(f, width, height, plan);
    if (verdict == DirectRead::NotHandled && f.wantMore) {
        // A long header: read the whole file and judge again.
        if (f.fileSize > kMaxFileBytes)
            return DirectRead::NotHandled;
        if (!readPrefix(fd, f, f.fileSize))
            return DirectRead::Failed;
        verdict = judgeFile(f, width, height, plan);
    }
    if (verdict != DirectRead::Written)
        return verdict;

    const Layout& l = plan.layout;
    const bool wordVoxels = voxelType == kShort || voxelType == kUnsignedShort;
    if (wordVoxels && plan.bytes == 2 && l.columns == width && l.rows == height) {
        // Same size, same word width: the pixel bytes go straight into the
        // slice and are converted where they lie.
        if (!readAt(fd, slice, plan.needed, plan.pixelOffset))
            return DirectRead::Failed;
        if (voxelType == kShort)
            plan.syntax.bigEndian ? convertInPlace<std::int16_t, true>(slice, l, scratch)
                                  : convertInPlace<std::int16_t, false>(slice, l, scratch);
        else
            plan.syntax.bigEndian ? convertInPlace<std::uint16_t, true>(slice, l, scratch)
                                  : convertInPlace<std::uint16_t, false>(slice, l, scratch);
        return DirectRead::Written;
    }

    const std::uint8_t* src = nullptr;
    if (plan.pixelOffset + plan.needed <= f.size) {
        src = f.data.data() + plan.pixelOffset;
    } else {
        if (plan.needed > kMaxFileBytes)
            return DirectRead::NotHandled;
        scratch.resize(static_cast<std::size_t>(plan.needed));
        if (!readAt(fd, scratch.data(), plan.needed, plan.pixelOffset))
            return DirectRead::Failed;
        src = scratch.data();
    }
    if (voxelType == kShort)
        convertAny<std::int16_t>(src, plan.bytes, plan.syntax.bigEndian, l, slice, width, height);
    else if (voxelType == kUnsignedShort)
        convertAny<std::uint16_t>(src, plan.bytes, plan.syntax.bigEndian, l, slice, width, height);
    else
        convertAny<float>(src, plan.bytes, plan.syntax.bigEndian, l, slice, width, height);
    return DirectRead::Written;
}

} // namespace

DirectRead readUncompressedSlice(const std::string& path, std::int32_t voxelType, void* slice, int width,
                                 int height)
{
    if (slice == nullptr || width < 1 || height < 1 || path.empty())
        return DirectRead::NotHandled;
    thread_local FileBytes buffer;
    thread_local std::vector<std::uint8_t> scratch;
    // Non-blocking open and a type check on the open descriptor: a FIFO or
    // a device must never stall a decoding thread.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return DirectRead::Failed;
    DirectRead result = DirectRead::Failed;
    try {
        struct stat st
        {};
        // A series from the index names files that may have changed since
        // they were scanned: a file every other reader refuses gives no slice
        // here either (the verdict of an unchanged file is cached).
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 &&
            screenOpenFile(fd) == Structure::Sound) {
            buffer.fileSize = static_cast<std::uint64_t>(st.st_size);
            result = readSlice(fd, buffer, scratch, voxelType, slice, width, height);
        }
    } catch (const std::bad_alloc&) {
        result = DirectRead::NotHandled; // the toolkit may still manage with less memory
    }
    ::close(fd);
    // Large files leave no large buffers behind on long-lived threads.
    if (buffer.data.size() > kKeptBufferBytes)
        std::vector<std::uint8_t>().swap(buffer.data);
    if (scratch.size() > kKeptBufferBytes)
        std::vector<std::uint8_t>().swap(scratch);
    return result;
}

} // namespace qd::dicom
