// The list of received files not yet taken by the importer. The storage
// listener adds each file before it acknowledges it to the sender; the
// importer confirms files once it has them in its own persistent queue.
// Whatever stays listed (the program stopped, a batch was dropped) is found
// again by pendingReceivedFiles at the next start, so nothing acknowledged is
// left out of the index.
#pragma once

#include <filesystem>
#include <vector>

namespace qd::net {

// "recebidos-pendentes.lst" inside the receive folder.
std::filesystem::path receivedJournalPath(const std::filesystem::path& folder);

// Appends one stored file; false when the list cannot be written.
bool appendReceivedFile(const std::filesystem::path& folder, const std::filesystem::path& file);

// The listed files that still exist, each once, in the order received.
std::vector<std::filesystem::path> pendingReceivedFiles(const std::filesystem::path& folder);

// Removes these files (and files that no longer exist) from the list; the
// list file goes away when nothing is left.
void confirmReceivedFiles(const std::filesystem::path& folder,
                          const std::vector<std::filesystem::path>& files);

} // namespace qd::net
