// One import: scan a set of DICOM files, copy them into the image library and
// store their studies, series and images in the index. Runs on a worker
// thread; touches no widget.
#pragma once

#include "dicom/scan/file_scan.h"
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
// Reads the files of an import into series and tells what it left out or
// kept apart in the report.
using ScanFunction = std::function<std::vector<dicom::SeriesInfo>(const ScanProgress&, dicom::ScanReport&)>;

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
    int withoutStudyUid = 0;                  // images left out: no StudyInstanceUID to file them under
    int copiesRemoved = 0;                    // copies taken back when their rows could not be written
    int keptApartFromStored = 0;              // images sharing a SOP UID with a different stored image
    // What the scan read, left out and kept apart; series and studies kept
    // apart from those already in the index are added to its counts.
    dicom::ScanReport scan;
};

// The sentence for a scan that found no image: a path that does not exist
// is named, files that are not DICOM images and entries that could not be
// read are counted; "Nenhuma imagem DICOM encontrada." when there is nothing
// more to say.
QString nothingFoundText(const dicom::ScanReport& report);
// Sentences on what a scan that found images left out or kept apart (entries
// that could not be read, links out of a medium, paths that do not exist,
// series and studies kept apart, images sharing a SOP UID), joined by
// spaces; empty when there is nothing to tell.
QString scanNotesText(const dicom::ScanReport& report);
// The sentence for images left out because they carry no StudyInstanceUID.
QString withoutStudyText(int images);
// The sentence for images stored beside different, earlier images that carry
// the same SOPInstanceUID.
QString keptApartFromStoredText(int images);
// Portuguese for the failure of the study index, from SQLite's result code.
QString databaseFailureText(int sqliteCode);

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
