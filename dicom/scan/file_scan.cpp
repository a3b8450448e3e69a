// Folder and file scans. Headers are read on worker threads into one slot per
// file and merged in input order afterwards, so a series keeps the
// series-level fields of its first listed file whatever the thread timing.
#include "dicom/scan/file_scan.h"

#include "dicom/header/image_header.h"
#include "dicom/scan/dicomdir.h"
#include "dicom/scan/ordering.h"
#include "dicom/scan/splitting.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace qd::dicom {

namespace {

bool stopped(ScanCancel cancel)
{
    return cancel != nullptr && cancel->load(std::memory_order_relaxed);
}

std::vector<fs::path> walkFolder(const fs::path& folder, ScanCancel cancel)
{
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(fs::status(folder, ec)) || ec)
        return files;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    const fs::recursive_directory_iterator end;
    while (!ec && it != end) {
        if (stopped(cancel))
            return {};
        std::error_code typeEc;
        // The listing's own entry type spares a status call per plain file;
        // links are still followed to their targets.
        const bool regular = it->is_regular_file(typeEc);
        // A link whose target is gone is simply not a file; any other failure ends the walk.
        if (typeEc && typeEc != std::errc::no_such_file_or_directory)
            break;
        if (regular && !typeEc)
            files.push_back(it->path());
        it.increment(ec);
    }
    return files;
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
                                  int threads, ScanCancel cancel)
{
    std::vector<SeriesInfo> result;
    const std::size_t total = files.size();
    if (total == 0)
        return result;

    std::vector<std::optional<SeriesInfo>> records(total);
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
            records[i] = std::move(record);
            const std::uint64_t p = processed.fetch_add(1);
            if (progress && (p % 64 == 63 || p + 1 == total)) {
                std::lock_guard<std::mutex> lock(progressMutex);
                progress(p + 1, total);
            }
        }
    };

    const int count = scanThreadCount(threads, total, std::thread::hardware_concurrency());
    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(count - 1));
    for (int t = 1; t < count; ++t) {
        try {
            pool.emplace_back(worker);
        } catch (const std::system_error&) {
            break; // go on with the threads that did start
        }
    }
    worker();
    for (std::thread& t : pool)
        t.join();
    if (stopped(cancel))
        return {};

    std::map<std::string, SeriesInfo> bySeries;
    for (std::optional<SeriesInfo>& slot : records) {
        if (!slot)
            continue;
        auto it = bySeries.find(slot->seriesUid);
        if (it == bySeries.end()) {
            std::string key = slot->seriesUid;
            bySeries.emplace(std::move(key), std::move(*slot));
            continue;
        }
        SeriesInfo& series = it->second;
        for (ImageEntry& image : slot->images)
            series.images.push_back(std::move(image));
        if (slot->acquisitionTime >= 0 &&
            (series.acquisitionTime < 0 || series.acquisitionTime > slot->acquisitionTime))
            series.acquisitionTime = slot->acquisitionTime;
        slot.reset();
    }

    for (auto& [uid, series] : bySeries) {
        sortSeriesImages(series);
        for (SeriesInfo& part : splitIntoSeries(std::move(series)))
            result.push_back(std::move(part));
    }
    sortSeriesList(result);
    return result;
}

std::vector<SeriesInfo> scanFolder(const fs::path& folder, const ScanProgress& progress, int threads,
                                   ScanCancel cancel)
{
    try {
        if (const auto dicomDir = findDicomDir(folder)) {
            const std::vector<fs::path> referenced = readDicomDirFiles(*dicomDir);
            if (!referenced.empty()) {
                std::vector<SeriesInfo> series = scanFiles(referenced, progress, threads, cancel);
                if (!series.empty())
                    return series;
            }
        }
        return scanFiles(walkFolder(folder, cancel), progress, threads, cancel);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace qd::dicom
