// The sample set: every object in its own folder, built aside and renamed
// into place so that a half-written set never sits at the requested path.
#include "tools/samplegen/internal.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <signal.h>
#include <stdio.h>
#include <system_error>
#include <unistd.h>

namespace qd::tools::samplegen {

using namespace detail;

namespace {

constexpr const char* kStamp = ".qd-samplegen";

bool wanted(const std::vector<std::string>& only, std::string_view part)
{
    return only.empty() || std::find(only.begin(), only.end(), part) != only.end();
}

std::string mb(std::uint64_t bytes)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f MB", double(bytes) / 1e6);
    return buf;
}

// Swaps the finished folder with an existing one in one step where the
// file system allows it; the old set ends up at `built` for removal.
std::string moveIntoPlace(const std::filesystem::path& built, const std::filesystem::path& out,
                          bool outExists)
{
    std::error_code ec;
    if (!outExists) {
        std::filesystem::rename(built, out, ec);
        return ec ? out.string() + ": cannot rename the finished set into place: " + ec.message()
                  : std::string();
    }
    if (::renameat2(AT_FDCWD, built.c_str(), AT_FDCWD, out.c_str(), RENAME_EXCHANGE) == 0) {
        std::filesystem::remove_all(built, ec);
        return {};
    }
    auto old = built;
    old += ".old";
    std::filesystem::rename(out, old, ec);
    if (!ec)
        std::filesystem::rename(built, out, ec);
    if (ec)
        return out.string() + ": cannot replace the previous set: " + ec.message();
    std::filesystem::remove_all(old, ec);
    return {};
}

// Removes half-built sets left by runs that were killed: hidden siblings
// named after the target whose process is gone.
void removeAbandoned(const std::filesystem::path& target)
{
    const std::string prefix = "." + target.filename().string() + ".partial-";
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(target.parent_path(), ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) != 0)
            continue;
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        if (pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            std::filesystem::remove_all(e.path(), ec);
    }
}

} // namespace

std::string checkSampleSetOptions(const SampleSetOptions& o)
{
    if (auto e = checkCtOptions(o.ct); !e.empty())
        return e;
    for (const auto& part : o.only) {
        if (std::find(kSampleParts.begin(), kSampleParts.end(), part) == kSampleParts.end()) {
            std::string known;
            for (auto p : kSampleParts)
                known += (known.empty() ? "" : ", ") + std::string(p);
            return "unknown part \"" + part + "\" (known: " + known + ")";
        }
    }
    if (o.mr.columns < 8 || o.mr.rows < 8 || o.mr.slices < 1 || o.mr.t2EchoTimes.empty())
        return "MR options out of range";
    return {};
}

SampleSetResult writeSampleSet(const SampleSetOptions& o, const std::filesystem::path& outPath)
{
    const auto start = std::chrono::steady_clock::now();
    SampleSetResult result;
    if (result.error = checkSampleSetOptions(o); !result.error.empty())
        return result;
    if (outPath.empty()) {
        result.error = "no output folder";
        return result;
    }
    std::error_code ec;
    const auto out = std::filesystem::absolute(outPath, ec).lexically_normal();
    const auto target = out.has_filename() ? out : out.parent_path();

    const bool exists = std::filesystem::exists(target, ec);
    if (exists) {
        if (!std::filesystem::is_directory(target, ec)) {
            result.error = target.string() + " exists and is not a folder";
            return result;
        }
        if (!std::filesystem::is_empty(target, ec) && !std::filesystem::exists(target / kStamp, ec)) {
            result.error =
                target.string() + " exists and was not written by qd-samplegen; choose another folder";
            return result;
        }
    }
    std::filesystem::create_directories(target.parent_path(), ec);
    removeAbandoned(target);
    const auto built =
        target.parent_path() / ("." + target.filename().string() + ".partial-" + std::to_string(::getpid()));
    std::filesystem::remove_all(built, ec);
    std::filesystem::create_directories(built, ec);
    if (ec) {
        result.error = built.string() + ": cannot create folder: " + ec.message();
        return result;
    }

    std::vector<std::string> counts;
    std::string error;
    auto note = [&](const std::string& label, const WriteResult& r) {
        if (!r.error.empty()) {
            error = r.error;
            return false;
        }
        result.files += r.files.size();
        result.bytes += r.bytes;
        counts.push_back(label + " " + std::to_string(r.files.size()));
        return true;
    };

    // Objects the file set needs but the caller did not ask for go to a
    // scratch folder that is removed before the rename.
    const auto scratch = built / ".scratch";
    auto home = [&](std::string_view part, const char* folder) {
        return wanted(o.only, part) ? built / folder : scratch / folder;
    };
    const bool needSources = wanted(o.only, "dicomdir") || wanted(o.only, "zip");
    std::vector<std::filesystem::path> sources;

    struct Variant
    {
        const char* part;
        const char* folder;
        Encoding encoding;
        int seriesNumber;
    };
    const Variant variants[] = {
        {"ct", "CT", Encoding::Uncompressed, 1},
        {"ct-j2k", "CT-J2K", Encoding::Jpeg2000Lossless, 2},
        {"ct-jls", "CT-JLS", Encoding::JpegLsLossless, 3},
        {"ct-rle", "CT-RLE", Encoding::RleLossless, 4},
        {"ct-jpeg", "CT-JPEG", Encoding::JpegLossless, 5},
    };
    bool ok = true;
    bool wroteCt = false;
    for (const auto& v : variants) {
        const bool source = v.encoding == Encoding::Uncompressed && needSources;
        if (!ok || !(wanted(o.only, v.part) || source))
            continue;
        wroteCt = true;
        CtOptions ct = o.ct;
        ct.encoding = v.encoding;
        ct.seriesNumber = v.seriesNumber;
        const auto r = writeCt(ct, home(v.part, v.folder));
        if (source)
            sources.insert(sources.end(), r.files.begin(), r.files.end());
        ok = wanted(o.only, v.part) ? note(v.folder, r) : (error = r.error).empty();
    }
    if (ok && (wanted(o.only, "mf") || needSources)) {
        CtOptions ct = o.ct;
        ct.seriesNumber = 6;
        const auto r = writeEnhancedCt(ct, home("mf", "MF") / "IM0001.dcm");
        sources.insert(sources.end(), r.files.begin(), r.files.end());
        ok = wanted(o.only, "mf") ? note("MF", r) : (error = r.error).empty();
    }
    if (ok && (wanted(o.only, "sc") || needSources)) {
        ScOptions sc = o.sc;
        sc.seed = o.ct.seed;
        const auto r = writeSecondaryCapture(sc, home("sc", "SC") / "IM0001.dcm");
        sources.insert(sources.end(), r.files.begin(), r.files.end());
        ok = wanted(o.only, "sc") ? note("SC", r) : (error = r.error).empty();
    }
    if (ok && (wanted(o.only, "mr") || needSources)) {
        const auto r = writeMr(o.mr, home("mr", "MR"));
        sources.insert(sources.end(), r.files.begin(), r.files.end());
        ok = wanted(o.only, "mr") ? note("MR", r) : (error = r.error).empty();
    }
    const auto fileSet = home("dicomdir", "DICOMDIR");
    if (ok && needSources) {
        const auto r = writeFileSet(sources, fileSet);
        ok = wanted(o.only, "dicomdir") ? note("DICOMDIR", r) : (error = r.error).empty();
    }
    if (ok && wanted(o.only, "zip")) {
        const auto zip = built / "estudo.zip";
        error = writeZip(fileSet, zip);
        ok = error.empty();
        if (ok) {
            const auto size = std::filesystem::file_size(zip, ec);
            result.files += 1;
            result.bytes += size;
            counts.push_back("estudo.zip " + mb(size));
        }
    }
    if (ok) {
        std::filesystem::remove_all(scratch, ec);
        // Written last: its presence marks a complete set. Its text depends
        // only on the options, so identical runs stay byte-identical.
        std::ofstream stamp(built / kStamp, std::ios::trunc);
        stamp << "qd-samplegen sample set\n";
        for (const auto& c : counts)
            stamp << c << "\n";
        stamp.close();
        if (!stamp) {
            error = (built / kStamp).string() + ": cannot write";
            ok = false;
        }
    }
    if (ok)
        error = moveIntoPlace(built, target, exists);
    if (!error.empty()) {
        std::filesystem::remove_all(built, ec);
        result.error = error;
        return result;
    }

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    char head[160];
    std::snprintf(head, sizeof head, "qd-samplegen: wrote %llu files (%s) in %.1f s to %s:",
                  static_cast<unsigned long long>(result.files), mb(result.bytes).c_str(), seconds,
                  target.string().c_str());
    result.summary = head;
    for (std::size_t i = 0; i < counts.size(); ++i)
        result.summary += (i ? ", " : " ") + counts[i];
    if (wroteCt)
        result.summary += " (CT " + std::to_string(o.ct.columns) + "x" + std::to_string(o.ct.rows) + "x" +
                          std::to_string(o.ct.slices) + " " + std::string(planeName(o.ct.plane)) + " " +
                          formatDs(o.ct.sliceSpacing) + " mm)";
    return result;
}

} // namespace qd::tools::samplegen
