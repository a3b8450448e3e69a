// Scanning folders and file lists into ordered, split series on worker threads.
#pragma once

#include "dicom/series_info.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace qd::dicom {

// Called with (processed files, total files) every 64 files and at the last,
// one call at a time, on a worker thread or the calling thread.
using ScanProgress = std::function<void(std::uint64_t, std::uint64_t)>;

// Set by another thread to stop a scan: the walk and the workers stop at the
// next file and the result is empty.
using ScanCancel = const std::atomic<bool>*;

// What a scan read, left out or kept apart, for the caller's message. Counts
// add up over the scans given the same report.
struct ScanReport
{
    std::uint64_t files = 0;             // files whose header was read
    std::uint64_t notImages = 0;         // of them, not a readable DICOM image
    std::uint64_t missing = 0;           // paths asked for that do not exist
    std::string firstMissing;            // the first of them, as given
    std::uint64_t unreadableEntries = 0; // folder entries that could not be read (link loops, disc errors)
    std::uint64_t linksLeaving = 0;      // links of a medium to files outside its folder, not followed
    std::uint64_t repeatedImages = 0;    // the same image again (same SOP UID, same bytes): shown once
    std::uint64_t sharedSopImages = 0;   // different images sharing one SOP UID: all kept, told apart
    std::uint64_t seriesKeptApart = 0;   // series whose UID another study or patient also uses
    std::uint64_t studiesKeptApart = 0;  // studies whose UID another patient also uses
};

// The folder's DICOMDIR files first; else every regular file under the
// folder. Entries that cannot be read are skipped and counted; when the
// folder holds a DICOMDIR, the walk never follows a link out of the folder.
std::vector<SeriesInfo> scanFolder(const std::filesystem::path& folder, const ScanProgress& progress,
                                   int threads, ScanCancel cancel = nullptr, ScanReport* report = nullptr);

// Headers of the files on worker threads, grouped into series by
// SeriesInstanceUID within one study and patient (a UID that two studies or
// patients share gives series and studies kept apart, never merged), one
// image for files that repeat the same image, ordered, split and sorted by
// study and series number.
std::vector<SeriesInfo> scanFiles(const std::vector<std::filesystem::path>& files,
                                  const ScanProgress& progress, int threads, ScanCancel cancel = nullptr,
                                  ScanReport* report = nullptr);

// Worker count for a scan: 0 asks for the automatic count.
int scanThreadCount(int requested, std::size_t files, unsigned hardwareThreads);

} // namespace qd::dicom
