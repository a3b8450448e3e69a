// Safe file names for received objects.
#include "net/storage_names.h"

#include "dicom/uid/uid_generation.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <system_error>

namespace qd::net {

bool isPlainUid(std::string_view uid)
{
    if (uid.empty() || uid.size() > 64)
        return false;
    for (char c : uid) {
        if (c != '.' && (c < '0' || c > '9'))
            return false;
    }
    return true;
}

std::string storageStem(std::string_view sopClassUid, std::string_view sopInstanceUid)
{
    const std::string sopClass(sopClassUid);
    std::string prefix;
    for (const char* p = dcmSOPClassUIDToModality(sopClass.c_str(), "UNKNOWN"); p != nullptr && *p != '\0';
         ++p) {
        const char c = *p;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            prefix.push_back(c);
    }
    if (prefix.empty())
        prefix = "UNKNOWN";
    const std::string uid =
        isPlainUid(sopInstanceUid) ? std::string(sopInstanceUid) : qd::dicom::remappedUid(sopInstanceUid);
    return prefix + "." + uid;
}

std::filesystem::path uniqueFileName(const std::filesystem::path& dir, const std::string& stem,
                                     const std::string& extension)
{
    std::error_code ec;
    std::filesystem::path candidate = dir / (stem + extension);
    // A folder that cannot be inspected gives up after a bounded search; the
    // write that follows then reports the failure.
    for (int n = 1; n < 100000; ++n) {
        if (!std::filesystem::exists(candidate, ec) && !ec)
            break;
        ec.clear();
        candidate = dir / (stem + "-" + std::to_string(n) + extension);
    }
    return candidate;
}

} // namespace qd::net
