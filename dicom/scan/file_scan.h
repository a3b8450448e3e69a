// Scanning folders and file lists into ordered, split series on worker threads.
#pragma once

#include "dicom/series_info.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace qd::dicom {

// Called with (processed files, total files) every 64 files and at the last,
// one call at a time, on a worker thread or the calling thread.
using ScanProgress = std::function<void(std::uint64_t, std::uint64_t)>;

// Set by another thread to stop a scan: the walk and the workers stop at the
// next file and the result is empty.
using ScanCancel = const std::atomic<bool>*;

// The folder's DICOMDIR files first; else every regular file under the folder.
std::vector<SeriesInfo> scanFolder(const std::filesystem::path& folder, const ScanProgress& progress,
                                   int threads, ScanCancel cancel = nullptr);

// Headers of the files on worker threads, merged by SeriesInstanceUID,
// ordered, split and sorted by study and series number.
std::vector<SeriesInfo> scanFiles(const std::vector<std::filesystem::path>& files,
                                  const ScanProgress& progress, int threads, ScanCancel cancel = nullptr);

// Worker count for a scan: 0 asks for the automatic count.
int scanThreadCount(int requested, std::size_t files, unsigned hardwareThreads);

} // namespace qd::dicom
