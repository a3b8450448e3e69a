// The machine's memory, its memory pressure and this process's footprint,
// read from the Linux kernel (/proc and the cgroup v2 tree).
//
// Kept in this header so that every library (the DICOM volume cache among
// them) can read memory without linking the platform library.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace qd::platform {

struct MemInfo
{
    std::uint64_t totalBytes = 0;     // MemTotal; 0 when unknown
    std::uint64_t availableBytes = 0; // MemAvailable
    bool hasAvailable = false;
};

// Memory pressure counts as high when, over the last 10 seconds, some task
// waited for memory at least this share of the time (PSI "some avg10", in
// percent) — reclaim is then slowing the machine down, like the warning
// level of other systems —, or when less than this share of the memory is
// still available (MemAvailable/MemTotal), which catches machines without
// PSI and the moment just before reclaim starts to stall.
inline constexpr double kPressureStallPercent = 10.0;
inline constexpr double kPressureAvailableShare = 0.10;

namespace detail {

inline std::string readSmallFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::string text;
    char buffer[4096];
    while (in && text.size() < 256 * 1024) {
        in.read(buffer, sizeof buffer);
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    return text;
}

// The number after "<key>:" on its own line, in kB units when the line says so.
inline bool fieldBytes(std::string_view text, std::string_view key, std::uint64_t& bytes)
{
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ':')
            continue;
        std::string_view rest = line.substr(key.size() + 1);
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
            rest.remove_prefix(1);
        std::uint64_t value = 0;
        const auto r = std::from_chars(rest.data(), rest.data() + rest.size(), value);
        if (r.ec != std::errc() || r.ptr == rest.data())
            return false;
        const std::string_view unit(r.ptr, static_cast<std::size_t>(rest.data() + rest.size() - r.ptr));
        const bool kib = unit.find("kB") != std::string_view::npos;
        bytes = kib ? value * 1024u : value;
        return true;
    }
    return false;
}

} // namespace detail

// /proc/meminfo text.
inline MemInfo parseMemInfo(std::string_view text)
{
    MemInfo info;
    std::uint64_t v = 0;
    if (detail::fieldBytes(text, "MemTotal", v))
        info.totalBytes = v;
    if (detail::fieldBytes(text, "MemAvailable", v)) {
        info.availableBytes = v;
        info.hasAvailable = true;
    }
    return info;
}

// The "some avg10=" figure of /proc/pressure/memory; negative when absent.
inline double parsePressureSomeAvg10(std::string_view text)
{
    const std::size_t line = text.find("some ");
    if (line == std::string_view::npos)
        return -1.0;
    const std::size_t key = text.find("avg10=", line);
    const std::size_t lineEnd = text.find('\n', line);
    if (key == std::string_view::npos || (lineEnd != std::string_view::npos && key > lineEnd))
        return -1.0;
    const char* begin = text.data() + key + 6;
    const char* end = text.data() + (lineEnd == std::string_view::npos ? text.size() : lineEnd);
    double value = 0.0;
    const auto r = std::from_chars(begin, end, value);
    if (r.ec != std::errc() || r.ptr == begin || !(value >= 0.0))
        return -1.0;
    return value;
}

// RssAnon + RssShmem + VmSwap of a /proc/<pid>/status text: the memory the
// process alone makes resident or swapped (file-backed pages left out).
inline std::uint64_t parseFootprint(std::string_view statusText)
{
    std::uint64_t total = 0;
    bool any = false;
    for (const std::string_view key : {"RssAnon", "RssShmem", "VmSwap"}) {
        std::uint64_t v = 0;
        if (detail::fieldBytes(statusText, key, v)) {
            total += v;
            any = true;
        }
    }
    return any ? total : 0;
}

// The rule written above kPressureStallPercent.
inline bool pressureIsHigh(double someAvg10, const MemInfo& info)
{
    if (someAvg10 >= kPressureStallPercent)
        return true;
    return info.hasAvailable && info.totalBytes > 0 &&
           static_cast<double>(info.availableBytes) <
               kPressureAvailableShare * static_cast<double>(info.totalBytes);
}

// The lowest cgroup v2 "memory.max" on the way from this process's cgroup up
// to the root; 0 when none applies ("max", no cgroup v2, unreadable).
inline std::uint64_t cgroupMemoryLimit(const std::string& procRoot, const std::string& cgroupRoot)
{
    const std::string self = detail::readSmallFile(procRoot + "/self/cgroup");
    // cgroup v2 writes one line "0::<path>".
    std::string path;
    std::size_t at = 0;
    while (at < self.size()) {
        std::size_t end = self.find('\n', at);
        if (end == std::string::npos)
            end = self.size();
        const std::string line = self.substr(at, end - at);
        at = end + 1;
        if (line.rfind("0::", 0) == 0) {
            path = line.substr(3);
            break;
        }
    }
    if (path.empty() || path.front() != '/' || path.find("..") != std::string::npos)
        return 0;
    std::uint64_t lowest = 0;
    while (true) {
        std::string text =
            detail::readSmallFile(cgroupRoot + (path == "/" ? std::string() : path) + "/memory.max");
        std::uint64_t value = 0;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
        if (r.ec == std::errc() && r.ptr != text.data() && value > 0)
            lowest = lowest == 0 ? value : std::min(lowest, value);
        if (path == "/")
            break;
        const std::size_t slash = path.find_last_of('/');
        path = slash == 0 ? std::string("/") : path.substr(0, slash);
    }
    return lowest;
}

// MemTotal, lowered to the cgroup's memory limit when the process runs under
// a smaller one; 0 when unknown.
inline std::uint64_t physicalMemoryBytes(const std::string& procRoot = "/proc",
                                         const std::string& cgroupRoot = "/sys/fs/cgroup")
{
    const std::uint64_t total = parseMemInfo(detail::readSmallFile(procRoot + "/meminfo")).totalBytes;
    const std::uint64_t limit = cgroupMemoryLimit(procRoot, cgroupRoot);
    if (total == 0)
        return 0;
    return limit > 0 && limit < total ? limit : total;
}

// pressureIsHigh over the live files; false when neither can be read.
inline bool memoryPressureHigh(const std::string& procRoot = "/proc")
{
    const double stall = parsePressureSomeAvg10(detail::readSmallFile(procRoot + "/pressure/memory"));
    return pressureIsHigh(stall, parseMemInfo(detail::readSmallFile(procRoot + "/meminfo")));
}

// parseFootprint of this process; 0 when unreadable.
inline std::uint64_t processFootprintBytes(const std::string& procRoot = "/proc")
{
    return parseFootprint(detail::readSmallFile(procRoot + "/self/status"));
}

} // namespace qd::platform
