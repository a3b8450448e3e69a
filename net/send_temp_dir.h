// Private temporary folders ("qd-envio-...") for the converted copies of a
// send, and the purge of those an interrupted send left behind.
#pragma once

#include <filesystem>

namespace qd::net {

// A new folder in the system temporary folder, readable only by its owner
// (created in one step, so no other user can take the name first); an empty
// path when none could be made.
std::filesystem::path makeSendTempDir();

// Owns one temporary send folder: removed with its contents (errors ignored)
// when the owner goes away.
class SendTempDir
{
public:
    explicit SendTempDir(std::filesystem::path path) : path_(std::move(path)) {}
    ~SendTempDir();
    SendTempDir(const SendTempDir&) = delete;
    SendTempDir& operator=(const SendTempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Removes "qd-envio-" folders (not links, not files) last written more than
// an hour ago. Ignores every file-system error.
void purgeSendTempDirs();

} // namespace qd::net
