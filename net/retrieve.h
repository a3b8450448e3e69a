// Bringing a study or a series from a node by C-GET (objects come back on the
// same association and are stored here) or C-MOVE (the node sends them to
// the storage listener under the local AE title).
#pragma once

#include "net/local_ae.h"
#include "net/node.h"
#include "net/progress.h"
#include "net/result.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace qd::net {

// One retrieve of a whole study (empty series UID) or one series. A C-GET
// stores its objects in a new private sub-folder of folder (created when
// missing), named so that no file of another retrieve, of the listener or
// of the library is ever overwritten; files, when given, is replaced by the
// stored paths (empty after a C-MOVE). Progress is reported once per
// response; a set cancel flag stops within about one second.
Result retrieve(const LocalAe& local, const Node& node, const std::string& studyInstanceUid,
                const std::string& seriesInstanceUid, const std::filesystem::path& folder,
                const Progress& progress, std::vector<std::filesystem::path>* files, CancelFlag cancel);

// retrieve for one series; an empty series UID is refused.
Result retrieveSeries(const LocalAe& local, const Node& node, const std::string& studyInstanceUid,
                      const std::string& seriesInstanceUid, const std::filesystem::path& folder,
                      const Progress& progress, std::vector<std::filesystem::path>* files, CancelFlag cancel);

// A whole study as the panel and the prefetch download it: the expected
// image count from a study query, the retrieve, a check that throws away
// objects of other studies and repeated copies (only files this download
// stored are ever deleted), and up to three C-GET attempts while the study
// comes back short. files, when given, is replaced by the distinct objects
// of the study. A cancelled attempt's files are removed, not returned.
Result retrieveStudy(const LocalAe& local, const Node& node, const std::string& studyInstanceUid,
                     const std::filesystem::path& folder, const Progress& progress,
                     std::vector<std::filesystem::path>* files, CancelFlag cancel);

// The storage contexts a C-GET proposes for a node's preferred-syntax key:
// (SOP class UID, transfer syntax UIDs), each in the SCP role. They fit in
// 127 contexts beside the retrieve context and cover the objects a study
// usually holds besides its images (presentation states, key objects,
// dose and other reports, PDFs, ...).
std::vector<std::pair<std::string, std::vector<std::string>>> getStorageContexts(const std::string& key);

} // namespace qd::net
