// Folder and file scans. Headers are read on the shared pool into one slot per
// file and merged in input order afterwards, so a series keeps the
// series-level fields of its first listed file whatever the thread timing.
#include "dicom/scan/file_scan.h"

#include "dicom/header/image_header.h"
#include "dicom/pool/shared_pool.h"
#include "dicom/scan/dicomdir.h"
#include "dicom/scan/identity.h"
#include "dicom/scan/ordering.h"
#include "dicom/scan/splitting.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace qd::dicom {

namespace {

bool stopped(ScanCancel cancel)
{
    return cancel != nullptr && cancel->load(std::memory_order_relaxed);
}

bool isNotFound(const std::error_code& ec)
{
    return ec == std::errc::no_such_file_or_directory;
}

// Depth first, in listing order, without following links to folders. An
// entry that cannot be read (a link loop, a disc error, a folder that fails
// half-way) costs only itself: it is counted and the walk goes on. With
// `confine` set (a medium's folder in canonical form), a link is followed
// only when its target lies inside that folder.
std::vector<fs::path> walkFolder(const fs::path& folder, ScanCancel cancel, ScanReport& report,
                                 const fs::path* confine)
{
    std::vector<fs::path> files;
    std::vector<fs::directory_iterator> stack;
    const fs::directory_iterator end;
    const auto open = [&](const fs::path& dir) {
        std::error_code ec;
        // A folder that may not be read is told like any other unreadable entry.
        fs::directory_iterator it(dir, ec);
        if (ec) {
            if (!isNotFound(ec))
                ++report.unreadableEntries;
            return;
        }
        stack.push_back(std::move(it));
    };
    open(folder);
    while (!stack.empty()) {
        if (stopped(cancel))
            return {};
        fs::directory_iterator& it = stack.back();
        if (it == end) {
            stack.pop_back();
            continue;
        }
        const fs::directory_entry entry = *it;
        std::error_code step;
        it.increment(step);
        if (step) {
            // The listing of this folder cannot go on; the others can.
            ++report.unreadableEntries;
            stack.back() = end;
        }

        std::error_code ec;
        const fs::file_status own = entry.symlink_status(ec);
        if (ec) {
            if (!isNotFound(ec))
                ++report.unreadableEntries;
            continue;
        }
        if (fs::is_directory(own)) {
            open(entry.path());
            continue;
        }
        if (!fs::is_symlink(own)) {
            if (fs::is_regular_file(own))
                files.push_back(entry.path());
            continue;
        }
        const fs::file_status target = entry.status(ec);
        if (ec) {
            // A link whose target is gone is simply not a file; a loop is unreadable.
            if (!isNotFound(ec))
                ++report.unreadableEntries;
            continue;
        }
        if (!fs::is_regular_file(target))
            continue; // links to folders are not followed
        if (confine && !liesInside(entry.path(), *confine)) {
            ++report.linksLeaving;
            continue;
        }
        files.push_back(entry.path());
    }
    return files;
}

void addReport(ScanReport& into, const ScanReport& more)
{
    if (into.missing == 0 && more.missing > 0)
        into.firstMissing = more.firstMissing;
    into.files += more.files;
    into.notImages += more.notImages;
    into.missing += more.missing;
    into.unreadableEntries += more.unreadableEntries;
    into.linksLeaving += more.linksLeaving;
    into.repeatedImages += more.repeatedImages;
    into.sharedSopImages += more.sharedSopImages;
    into.seriesKeptApart += more.seriesKeptApart;
    into.studiesKeptApart += more.studiesKeptApart;
}

bool pathMissing(const fs::path& path)
{
    struct stat st = {};
    return ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

// SHA-256 of a regular file's bytes; empty when it cannot be read whole.
std::string fileDigest(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {};
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        hash.addData(buffer, static_cast<int>(n));
    }
    ::close(fd);
    return ok ? hash.result().toHex().toStdString() : std::string();
}

// Images of one series that carry the same SOP UID: the same bytes are one
// image (a series listed loose and under its DICOMDIR), different bytes are
// different images, all kept and marked so that they are stored apart.
void settleRepeatedSopUids(SeriesInfo& series, ScanReport& report)
{
    std::map<std::string, std::vector<std::size_t>> bySop;
    for (std::size_t i = 0; i < series.images.size(); ++i)
        if (!series.images[i].sopInstanceUid.empty())
            bySop[series.images[i].sopInstanceUid].push_back(i);
    std::vector<char> drop(series.images.size(), 0);
    bool any = false;
    for (const auto& [sop, indices] : bySop) {
        if (indices.size() < 2)
            continue;
        std::map<std::string, std::size_t> byDigest; // first image of each content
        std::vector<std::string> digests(indices.size());
        for (std::size_t k = 0; k < indices.size(); ++k) {
            digests[k] = fileDigest(series.images[indices[k]].path);
            // An unreadable file is compared by nothing: it stays an image of its own.
            const std::string key = digests[k].empty() ? "?" + std::to_string(k) : digests[k];
            if (!byDigest.emplace(key, indices[k]).second) {
                drop[indices[k]] = 1;
                ++report.repeatedImages;
                any = true;
            }
        }
        if (byDigest.size() < 2)
            continue;
        for (std::size_t k = 0; k < indices.size(); ++k) {
            if (drop[indices[k]])
                continue;
            ImageEntry& image = series.images[indices[k]];
            image.contentKey = digests[k].empty() ? "k" + std::to_string(k) : digests[k].substr(0, 32);
            ++report.sharedSopImages;
        }
    }
    if (!any)
        return;
    std::vector<ImageEntry> kept;
    kept.reserve(series.images.size());
    for (std::size_t i = 0; i < series.images.size(); ++i)
        if (!drop[i])
            kept.push_back(std::move(series.images[i]));
    series.images = std::move(kept);
}

// One series UID's groups, each of one study and patient, in order of
// their first file.
struct Group
{
    std::size_t first = 0;
    SeriesInfo series;
};

// A study UID that two patients use, or a series UID that two studies or
// patients use: every group after the first gets keys of its own.
void keepCollidingApart(std::vector<Group*>& groups, ScanReport& report)
{
    std::sort(groups.begin(), groups.end(),
              [](const Group* a, const Group* b) { return a->first < b->first; });
    std::map<std::string, const SeriesInfo*> studyOwner; // first group of each study UID
    for (Group* g : groups) {
        SeriesInfo& s = g->series;
        const auto [it, inserted] = studyOwner.emplace(s.studyUid, &s);
        if (!inserted && !samePatient(*it->second, s)) {
            const std::string own = distinctUid(s.studyUid, patientContext(s));
            if (!studyOwner.count(own))
                ++report.studiesKeptApart;
            s.studyUid = own;
            studyOwner.emplace(own, &s);
        }
    }
    std::map<std::string, std::size_t> seriesSeen;
    for (Group* g : groups) {
        SeriesInfo& s = g->series;
        if (seriesSeen[s.seriesUid]++ == 0)
            continue;
        s.seriesUid = distinctUid(s.seriesUid, studyContext(s));
        ++report.seriesKeptApart;
    }
}

} // namespace

int scanThreadCount(int requested, std::size_t files, unsigned hardwareThreads)
{
    long long count = requested;
    if (requested <= 0) {
        const long long h = std::max(1u, hardwareThreads);
        count = h <= 4 ? h : std::clamp(h - 2, 4LL, 12LL);
    }
    count = std::min<long long>(count, static_cast<long long>(files));
    return static_cast<int>(std::max(1LL, count));
}

std::vector<SeriesInfo> scanFiles(const std::vector<fs::path>& files, const ScanProgress& progress,
                                  int threads, ScanCancel cancel, ScanReport* reportOut)
{
    ScanReport scratch;
    ScanReport& report = reportOut ? *reportOut : scratch;
    std::vector<SeriesInfo> result;
    const std::size_t total = files.size();
    if (total == 0)
        return result;

    std::vector<std::optional<SeriesInfo>> records(total);
    std::vector<char> missing(total, 0);
    std::atomic<std::uint64_t> next{0};
    std::atomic<std::uint64_t> processed{0};
    std::mutex progressMutex;

    auto worker = [&]() {
        for (;;) {
            const std::uint64_t i = next.fetch_add(1);
            if (i >= total || stopped(cancel))
                return;
            std::optional<SeriesInfo> record;
            try {
                record = readImageHeader(files[i].string());
            } catch (...) {
                record.reset(); // a file whose reading throws is not an image
            }
            if (!record)
                missing[i] = pathMissing(files[i]) ? 1 : 0;
            records[i] = std::move(record);
            const std::uint64_t p = processed.fetch_add(1);
            if (progress && (p % 64 == 63 || p + 1 == total)) {
                std::lock_guard<std::mutex> lock(progressMutex);
                progress(p + 1, total);
            }
        }
    };

    const int count = scanThreadCount(threads, total, hardwareThreads());
    runParallel(static_cast<unsigned>(count - 1), worker);
    if (stopped(cancel))
        return {};

    // Series UID → its groups; a record joins the group of its study and
    // patient, so a UID reused by another study or patient never merges.
    std::map<std::string, std::vector<Group>> bySeries;
    for (std::size_t i = 0; i < total; ++i) {
        std::optional<SeriesInfo>& slot = records[i];
        if (!slot) {
            if (missing[i]) {
                if (report.missing++ == 0)
                    report.firstMissing = files[i].string();
            } else {
                ++report.files;
                ++report.notImages;
            }
            continue;
        }
        ++report.files;
        std::vector<Group>& groups = bySeries[slot->seriesUid];
        Group* owner = nullptr;
        for (Group& g : groups)
            if (g.series.studyUid == slot->studyUid && samePatient(g.series, *slot)) {
                owner = &g;
                break;
            }
        if (!owner) {
            groups.push_back({i, std::move(*slot)});
            slot.reset();
            continue;
        }
        SeriesInfo& series = owner->series;
        for (ImageEntry& image : slot->images)
            series.images.push_back(std::move(image));
        if (slot->acquisitionTime >= 0 &&
            (series.acquisitionTime < 0 || series.acquisitionTime > slot->acquisitionTime))
            series.acquisitionTime = slot->acquisitionTime;
        slot.reset();
    }

    std::vector<Group*> all;
    for (auto& [uid, groups] : bySeries)
        for (Group& g : groups)
            all.push_back(&g);
    keepCollidingApart(all, report);

    for (auto& [uid, groups] : bySeries) {
        for (Group& g : groups) {
            settleRepeatedSopUids(g.series, report);
            sortSeriesImages(g.series);
            for (SeriesInfo& part : splitIntoSeries(std::move(g.series)))
                result.push_back(std::move(part));
        }
    }
    sortSeriesList(result);
    return result;
}

std::vector<SeriesInfo> scanFolder(const fs::path& folder, const ScanProgress& progress, int threads,
                                   ScanCancel cancel, ScanReport* reportOut)
{
    ScanReport scratch;
    ScanReport& report = reportOut ? *reportOut : scratch;
    try {
        std::error_code ec;
        const fs::file_status status = fs::status(folder, ec);
        if (isNotFound(ec) || (!ec && status.type() == fs::file_type::not_found)) {
            if (report.missing++ == 0)
                report.firstMissing = folder.string();
            return {};
        }
        if (ec) {
            ++report.unreadableEntries;
            return {};
        }
        if (!fs::is_directory(status))
            return {};
        // A medium (a folder with a DICOMDIR) is outside input: its walk
        // never follows a link out of it, as its references may not either.
        std::optional<fs::path> medium;
        if (const auto dicomDir = findDicomDir(folder)) {
            const std::vector<fs::path> referenced = readDicomDirFiles(*dicomDir);
            if (!referenced.empty()) {
                ScanReport first;
                std::vector<SeriesInfo> series = scanFiles(referenced, progress, threads, cancel, &first);
                if (!series.empty()) {
                    addReport(report, first);
                    return series;
                }
            }
            std::error_code canonicalEc;
            medium = fs::canonical(folder, canonicalEc);
            if (canonicalEc)
                return {};
        }
        const std::vector<fs::path> files = walkFolder(folder, cancel, report, medium ? &*medium : nullptr);
        return scanFiles(files, progress, threads, cancel, &report);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace qd::dicom
