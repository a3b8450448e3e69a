// Temporary send folders and their purge.
#include "net/send_temp_dir.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace qd::net {

fs::path makeSendTempDir()
{
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec)
        return {};
    // mkdtemp picks the name and creates the folder 0700 atomically: in a
    // shared temporary folder nobody can plant it beforehand.
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string pattern = (base / "qd-envio-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            return pattern;
    }
    return {};
}

SendTempDir::~SendTempDir()
{
    if (path_.empty())
        return;
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void purgeSendTempDirs()
{
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec)
        return;
    const auto limit = fs::file_time_type::clock::now() - std::chrono::hours(1);
    std::vector<fs::path> old;
    fs::directory_iterator it(base, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.filename().string().rfind("qd-envio-", 0) != 0)
            continue;
        std::error_code entryError;
        if (it->is_symlink(entryError) || entryError || !it->is_directory(entryError) || entryError)
            continue;
        const auto written = it->last_write_time(entryError);
        if (!entryError && written < limit)
            old.push_back(p);
    }
    for (const fs::path& p : old)
        fs::remove_all(p, ec);
}

} // namespace qd::net
