// Byte-level builders for DICOM files the toolkit could not write: nesting far
// beyond its recursion, deflated bombs, contradictory pixel descriptions.
// Explicit VR little endian unless told otherwise.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qd::test::raw {

inline void put16(std::string& out, std::uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

inline void put32(std::string& out, std::uint32_t v)
{
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

inline bool longVr(std::string_view vr)
{
    for (const char* v : {"OB", "OD", "OF", "OL", "OV", "OW", "SQ", "UC", "UN", "UR", "UT"})
        if (vr == v)
            return true;
    return false;
}

// Element header alone; `length` 0xFFFFFFFF for undefined length.
inline std::string header(std::uint16_t g, std::uint16_t e, std::string_view vr, std::uint32_t length)
{
    std::string out;
    put16(out, g);
    put16(out, e);
    out.append(vr);
    if (longVr(vr)) {
        put16(out, 0);
        put32(out, length);
    } else {
        put16(out, static_cast<std::uint16_t>(length));
    }
    return out;
}

// A whole element; odd values are padded (NUL for UI and binary VRs, else a blank).
inline std::string element(std::uint16_t g, std::uint16_t e, std::string_view vr, std::string value)
{
    if (value.size() % 2 != 0)
        value.push_back(vr == "UI" || vr == "OB" || vr == "UN" ? '\0' : ' ');
    return header(g, e, vr, static_cast<std::uint32_t>(value.size())) + value;
}

inline std::string us(std::uint16_t g, std::uint16_t e, std::uint16_t v)
{
    std::string value;
    put16(value, v);
    return element(g, e, "US", value);
}

inline std::string itemHeader(std::uint32_t length)
{
    std::string out;
    put16(out, 0xFFFE);
    put16(out, 0xE000);
    put32(out, length);
    return out;
}

inline std::string delimiter(std::uint16_t e)
{
    std::string out;
    put16(out, 0xFFFE);
    put16(out, e);
    put32(out, 0);
    return out;
}

// `depth` sequences (0040,0275) nested inside each other, each holding one
// item; the innermost item is empty.
inline std::string nestedSequences(int depth, bool definedLengths)
{
    std::string out;
    if (definedLengths) {
        out.reserve(static_cast<std::size_t>(depth) * 20);
        for (int level = depth; level >= 1; --level) {
            const auto inner = static_cast<std::uint32_t>(20 * (level - 1));
            out += header(0x0040, 0x0275, "SQ", 8 + inner);
            out += itemHeader(inner);
        }
        return out;
    }
    out.reserve(static_cast<std::size_t>(depth) * 36);
    for (int level = 0; level < depth; ++level) {
        out += header(0x0040, 0x0275, "SQ", 0xFFFFFFFFu);
        out += itemHeader(0xFFFFFFFFu);
    }
    for (int level = 0; level < depth; ++level) {
        out += delimiter(0xE00D);
        out += delimiter(0xE0DD);
    }
    return out;
}

inline std::string metaHeader(const std::string& transferSyntax)
{
    std::string elements = element(0x0002, 0x0001, "OB", std::string("\0\1", 2)) +
                           element(0x0002, 0x0002, "UI", "1.2.840.10008.5.1.4.1.1.2") +
                           element(0x0002, 0x0003, "UI", "1.2.826.0.1.3680043.9.7.1.1") +
                           element(0x0002, 0x0010, "UI", transferSyntax);
    std::string value;
    put32(value, static_cast<std::uint32_t>(elements.size()));
    return std::string(128, '\0') + "DICM" + element(0x0002, 0x0000, "UL", value) + elements;
}

inline const std::string kExplicitLittle = "1.2.840.10008.1.2.1";
inline const std::string kDeflated = "1.2.840.10008.1.2.1.99";

// Raw deflate (no zlib wrapper), as the deflated transfer syntax stores it.
inline std::string deflateRaw(std::string_view data)
{
    z_stream zs{};
    if (deflateInit2(&zs, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    std::string out(deflateBound(&zs, static_cast<uLong>(data.size())), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    if (rc != Z_STREAM_END)
        throw std::runtime_error("deflate");
    return out;
}

// A small CT image (rows × columns, 16 bits allocated, 12 stored) whose
// elements can be replaced or added by tag before it is written.
class Image
{
public:
    explicit Image(std::uint16_t rows = 4, std::uint16_t columns = 4, const std::string& instance = "1")
    {
        set(0x00080016, element(0x0008, 0x0016, "UI", "1.2.840.10008.5.1.4.1.1.2"));
        set(0x00080018, element(0x0008, 0x0018, "UI", "1.2.826.0.1.3680043.9.7.1.2." + instance));
        set(0x00080060, element(0x0008, 0x0060, "CS", "CT"));
        set(0x00100010, element(0x0010, 0x0010, "PN", "Raw^Fixture"));
        set(0x00100020, element(0x0010, 0x0020, "LO", "RAW1"));
        set(0x0020000D, element(0x0020, 0x000D, "UI", "1.2.826.0.1.3680043.9.7.1.3"));
        set(0x0020000E, element(0x0020, 0x000E, "UI", "1.2.826.0.1.3680043.9.7.1.4"));
        set(0x00200013, element(0x0020, 0x0013, "IS", instance));
        set(0x00280002, us(0x0028, 0x0002, 1));
        set(0x00280004, element(0x0028, 0x0004, "CS", "MONOCHROME2"));
        set(0x00280010, us(0x0028, 0x0010, rows));
        set(0x00280011, us(0x0028, 0x0011, columns));
        set(0x00280100, us(0x0028, 0x0100, 16));
        set(0x00280101, us(0x0028, 0x0101, 12));
        set(0x00280102, us(0x0028, 0x0102, 11));
        set(0x00280103, us(0x0028, 0x0103, 0));
        std::string pixels;
        for (int i = 0; i < rows * columns; ++i)
            put16(pixels, static_cast<std::uint16_t>(100 + 10 * i));
        set(0x7FE00010, element(0x7FE0, 0x0010, "OW", pixels));
    }

    void set(std::uint32_t tag, std::string bytes) { elements_[tag] = std::move(bytes); }
    void erase(std::uint32_t tag) { elements_.erase(tag); }

    std::string dataset() const
    {
        std::string out;
        for (const auto& [tag, bytes] : elements_)
            out += bytes;
        return out;
    }

    std::string file(const std::string& transferSyntax = kExplicitLittle) const
    {
        const std::string data = dataset();
        return metaHeader(transferSyntax) + (transferSyntax == kDeflated ? deflateRaw(data) : data);
    }

    void write(const std::string& path, const std::string& transferSyntax = kExplicitLittle) const
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        const std::string bytes = file(transferSyntax);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::map<std::uint32_t, std::string> elements_;
};

} // namespace qd::test::raw
