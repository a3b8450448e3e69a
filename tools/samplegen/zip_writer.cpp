// ZIP archive of a folder, deflated with zlib, byte-identical between runs.
#include "tools/samplegen/internal.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <thread>

namespace qd::tools::samplegen {

using namespace detail;

namespace {

// 2024-01-15 09:30:00 in MS-DOS form, the study's date.
constexpr std::uint16_t kDosTime = (9 << 11) | (30 << 5);
constexpr std::uint16_t kDosDate = ((2024 - 1980) << 9) | (1 << 5) | 15;

struct Entry
{
    std::string name;
    std::filesystem::path path;
    std::vector<std::uint8_t> data; // compressed or stored bytes
    std::uint32_t crc = 0;
    std::uint64_t size = 0;
    std::uint64_t compressedSize = 0;
    std::uint16_t method = 0;
    std::uint64_t offset = 0;
};

void put16(std::vector<std::uint8_t>& b, std::uint32_t v)
{
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}

void put32(std::vector<std::uint8_t>& b, std::uint32_t v)
{
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

std::string readAll(const std::filesystem::path& path, std::vector<std::uint8_t>& out)
{
    std::ifstream in(path, std::ios::binary);
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!in || ec)
        return path.string() + ": cannot read";
    out.resize(size);
    if (size && !in.read(reinterpret_cast<char*>(out.data()), std::streamsize(size)))
        return path.string() + ": cannot read";
    return {};
}

std::string pack(Entry& e)
{
    std::vector<std::uint8_t> raw;
    if (auto err = readAll(e.path, raw); !err.empty())
        return err;
    if (raw.size() >= 0xffffffffULL)
        return e.path.string() + ": too large for a ZIP without ZIP64";
    e.size = raw.size();
    e.crc = std::uint32_t(crc32(0L, raw.data(), uInt(raw.size())));

    z_stream zs{};
    if (deflateInit2(&zs, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return "zlib cannot start";
    e.data.resize(deflateBound(&zs, uLong(raw.size())));
    zs.next_in = raw.data();
    zs.avail_in = uInt(raw.size());
    zs.next_out = e.data.data();
    zs.avail_out = uInt(e.data.size());
    const int rc = deflate(&zs, Z_FINISH);
    const auto compressed = zs.total_out;
    deflateEnd(&zs);
    if (rc != Z_STREAM_END)
        return e.path.string() + ": zlib failed to compress";
    if (compressed < raw.size()) {
        e.data.resize(compressed);
        e.method = 8;
    } else {
        e.data = std::move(raw); // incompressible: store
        e.method = 0;
    }
    e.compressedSize = e.data.size();
    return {};
}

void header(std::vector<std::uint8_t>& b, const Entry& e, bool central)
{
    put32(b, central ? 0x02014b50 : 0x04034b50);
    if (central)
        put16(b, (3 << 8) | 20); // made on Unix, ZIP 2.0
    put16(b, 20);                // version needed: deflate
    // Bit 11: the name is UTF-8.
    const bool ascii = std::all_of(e.name.begin(), e.name.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    put16(b, ascii ? 0 : 0x0800);
    put16(b, e.method);
    put16(b, kDosTime);
    put16(b, kDosDate);
    put32(b, e.crc);
    put32(b, std::uint32_t(e.compressedSize));
    put32(b, std::uint32_t(e.size));
    put16(b, std::uint32_t(e.name.size()));
    put16(b, 0); // extra field
    if (central) {
        put16(b, 0);              // comment
        put16(b, 0);              // disk
        put16(b, 0);              // internal attributes
        put32(b, 0100644u << 16); // Unix mode rw-r--r--
        put32(b, std::uint32_t(e.offset));
    }
    b.insert(b.end(), e.name.begin(), e.name.end());
}

} // namespace

std::string writeZip(const std::filesystem::path& sourceDir, const std::filesystem::path& zipFile)
{
    std::error_code ec;
    std::vector<Entry> entries;
    const auto zipAbsolute = std::filesystem::weakly_canonical(zipFile, ec);
    for (auto it = std::filesystem::recursive_directory_iterator(sourceDir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file())
            continue;
        if (std::filesystem::weakly_canonical(it->path(), ec) == zipAbsolute)
            continue;
        Entry e;
        e.path = it->path();
        e.name = std::filesystem::relative(it->path(), sourceDir, ec).generic_string();
        entries.push_back(std::move(e));
    }
    if (ec)
        return sourceDir.string() + ": cannot list: " + ec.message();
    if (entries.size() >= 0xffff)
        return sourceDir.string() + ": too many files for a ZIP without ZIP64";
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });

    std::ofstream out(zipFile, std::ios::binary | std::ios::trunc);
    if (!out)
        return zipFile.string() + ": cannot create";
    auto fail = [&](std::string message) {
        out.close();
        std::filesystem::remove(zipFile, ec);
        return message;
    };

    // Compress a batch in parallel, then append it in name order.
    const std::size_t batch = std::max(4u, 4 * std::thread::hardware_concurrency());
    std::uint64_t offset = 0;
    std::vector<std::uint8_t> buf;
    for (std::size_t first = 0; first < entries.size(); first += batch) {
        const std::size_t n = std::min(batch, entries.size() - first);
        if (auto err = parallelFor(int(n), [&](int i) { return pack(entries[first + i]); }); !err.empty())
            return fail(err);
        for (std::size_t i = first; i < first + n; ++i) {
            Entry& e = entries[i];
            e.offset = offset;
            buf.clear();
            header(buf, e, false);
            out.write(reinterpret_cast<const char*>(buf.data()), std::streamsize(buf.size()));
            out.write(reinterpret_cast<const char*>(e.data.data()), std::streamsize(e.data.size()));
            offset += buf.size() + e.data.size();
            e.data.clear();
            e.data.shrink_to_fit();
            if (offset >= 0xffffffffULL)
                return fail(zipFile.string() + ": too large for a ZIP without ZIP64");
        }
    }
    const std::uint64_t directoryOffset = offset;
    buf.clear();
    for (const Entry& e : entries)
        header(buf, e, true);
    const std::size_t directorySize = buf.size();
    put32(buf, 0x06054b50); // end of central directory
    put16(buf, 0);
    put16(buf, 0);
    put16(buf, std::uint32_t(entries.size()));
    put16(buf, std::uint32_t(entries.size()));
    put32(buf, std::uint32_t(directorySize));
    put32(buf, std::uint32_t(directoryOffset));
    put16(buf, 0);
    out.write(reinterpret_cast<const char*>(buf.data()), std::streamsize(buf.size()));
    out.close();
    if (!out)
        return fail(zipFile.string() + ": cannot write");
    return {};
}

} // namespace qd::tools::samplegen
