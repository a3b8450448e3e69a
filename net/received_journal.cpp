// The on-disk list of received files waiting for the importer.
#include "net/received_journal.h"

#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <unistd.h>

namespace qd::net {

namespace {

// Appends (listener thread) and rewrites (importer side) never interleave.
std::mutex& journalMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<std::string> readLines(const std::filesystem::path& journal)
{
    std::vector<std::string> lines;
    std::ifstream in(journal, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

} // namespace

std::filesystem::path receivedJournalPath(const std::filesystem::path& folder)
{
    return folder / "recebidos-pendentes.lst";
}

bool appendReceivedFile(const std::filesystem::path& folder, const std::filesystem::path& file)
{
    std::string line = file.string();
    if (line.empty() || line.find('\n') != std::string::npos)
        return false; // a path with a line break cannot be listed
    line.push_back('\n');
    const std::lock_guard lock(journalMutex());
    // Opened per file: a concurrent rewrite replaces the list file, and an
    // open descriptor would keep writing into the replaced one.
    const int fd =
        ::open(receivedJournalPath(folder).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const ssize_t written = ::write(fd, line.data(), line.size());
    const bool closed = ::close(fd) == 0;
    return written == static_cast<ssize_t>(line.size()) && closed;
}

std::vector<std::filesystem::path> pendingReceivedFiles(const std::filesystem::path& folder)
{
    std::vector<std::string> lines;
    {
        const std::lock_guard lock(journalMutex());
        lines = readLines(receivedJournalPath(folder));
    }
    std::vector<std::filesystem::path> files;
    std::set<std::string> seen;
    for (const std::string& line : lines) {
        std::error_code ec;
        if (seen.insert(line).second && std::filesystem::is_regular_file(line, ec))
            files.emplace_back(line);
    }
    return files;
}

void confirmReceivedFiles(const std::filesystem::path& folder,
                          const std::vector<std::filesystem::path>& files)
{
    std::set<std::string> done;
    for (const auto& f : files)
        done.insert(f.string());
    const std::lock_guard lock(journalMutex());
    const std::filesystem::path journal = receivedJournalPath(folder);
    std::error_code ec;
    if (!std::filesystem::exists(journal, ec))
        return;
    std::string kept;
    for (const std::string& line : readLines(journal)) {
        if (!done.count(line) && std::filesystem::is_regular_file(line, ec))
            kept += line + "\n";
    }
    if (kept.empty()) {
        std::filesystem::remove(journal, ec);
        return;
    }
    // Replace the list in one step, so a crash leaves the old or the new one.
    const std::filesystem::path temp = journal.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << kept;
        if (!out.flush())
            return;
    }
    std::filesystem::rename(temp, journal, ec);
    if (ec)
        std::filesystem::remove(temp, ec);
}

} // namespace qd::net
