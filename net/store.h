// Sending files to a node by C-STORE: as stored, or converted to the node's
// send syntax in batches (with a retry as stored for copies the node takes in
// no presentation context).
#pragma once

#include "net/local_ae.h"
#include "net/node.h"
#include "net/progress.h"
#include "net/result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qd::net {

// What a converting send did, for the caller's summary.
struct SendNotes
{
    std::string syntaxLabel;            // label of the send syntax used
    std::uint64_t converted = 0;        // sent as a verified converted copy
    std::uint64_t sentUncompressed = 0; // copies the node took only decompressed
    std::uint64_t resentAsStored = 0;   // accepted as stored on the second try
    std::uint64_t keptLossy = 0;        // already lossy: sent as stored
    std::uint64_t notConverted = 0;     // conversion failed: sent as stored
    std::uint64_t nonImageAsStored = 0; // objects without pixels, lossy syntaxes only
};

// Sends files (in order) to the node. accepted, when given, is appended with
// the caller's paths of the files the node accepted (never a temporary
// copy); notes is overwritten by a converting send only. Every file counts:
// a file that cannot be read or queued makes the send incomplete, never
// "Envio concluído".
Result storeFiles(const LocalAe& local, const Node& node, const std::vector<std::filesystem::path>& files,
                  const Progress& progress, CancelFlag cancel, std::vector<std::filesystem::path>* accepted,
                  SendNotes* notes);

} // namespace qd::net
