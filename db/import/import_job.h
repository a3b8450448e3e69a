// One import: scan a set of DICOM files, copy them into the image library and
// store their studies, series and images in the index. Runs on a worker
// thread; touches no widget.
#pragma once

#include "dicom/series_info.h"

#include <QString>

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qd::db {

using ScanProgress = std::function<void(std::size_t done, std::size_t total)>;
using ScanFunction = std::function<std::vector<dicom::SeriesInfo>(const ScanProgress&)>;

struct ImportResult
{
    int studies = 0;   // distinct study UIDs stored; 0 unless the store succeeded
    int newImages = 0; // images not in the index before (-1 after a failed store)
    int notCopied = 0; // files that could not be copied: not indexed either
    QString firstStudy;
    std::vector<std::filesystem::path> files; // stored paths, series by series
    QString error;                            // empty on success; the text to show
    bool nothingNew = false;                  // completion import without DICOM images
    std::vector<std::string> studyUids;       // distinct, in order of first appearance
    int repeated = 0;                         // prefetch: images held under another path
};

struct ImportJobInput
{
    ScanFunction scan;
    std::filesystem::path dataDir;
    // Called with (done, total) of the whole job (scan, then copy); only for
    // imports that are not prefetch imports. May be empty. Called from worker
    // threads, one call at a time; it must return quickly.
    std::function<void(int done, int total)> progress;
    std::shared_ptr<std::atomic<bool>> cancel;
    bool isPrefetch = false;
    bool isCompletion = false;
    unsigned copyThreads = 0; // 0: automatic; prefetch imports always use 1
};

// Runs one import to its end and returns its outcome. No exception leaves it.
ImportResult runImportJob(const ImportJobInput& input);

} // namespace qd::db
