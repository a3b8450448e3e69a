// DICOMDIR reading. A medium is outside input: its references may only name
// regular files inside the DICOMDIR's own folder, so ".." or absolute
// components, links leading out of the medium and special files (a FIFO
// would block the reader) are refused.
#include "dicom/scan/dicomdir.h"

#include "dicom/header/structure_screen.h"
#include "dicom/text/ascii_text.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcdicdir.h>
#include <dcmtk/dcmdata/dcdirrec.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace qd::dicom {

namespace {

bool isRegularFile(const fs::path& path)
{
    std::error_code ec;
    return fs::is_regular_file(fs::status(path, ec)) && !ec;
}

// One-level folder listings of one DICOMDIR reading: case-mismatched media
// would otherwise list the same folder once per referenced file.
class ListingCache
{
public:
    const fs::path* find(const fs::path& folder, const std::string& lowerName)
    {
        auto it = listings_.find(folder);
        if (it == listings_.end())
            it = listings_.emplace(folder, list(folder)).first;
        for (const auto& [name, full] : it->second)
            if (name == lowerName)
                return &full;
        return nullptr;
    }

private:
    static std::vector<std::pair<std::string, fs::path>> list(const fs::path& folder)
    {
        std::vector<std::pair<std::string, fs::path>> entries;
        std::error_code ec;
        fs::directory_iterator it(folder, ec);
        const fs::directory_iterator end;
        // A failure while advancing ends the listing with what was read.
        while (!ec && it != end) {
            entries.emplace_back(toAsciiLower(it->path().filename().string()), it->path());
            it.increment(ec);
        }
        return entries;
    }

    std::map<fs::path, std::vector<std::pair<std::string, fs::path>>> listings_;
};

// Splits a ReferencedFileID into its components; false when one is refused.
bool splitComponents(const std::string& text, std::vector<std::string>& components)
{
    std::string current;
    auto finish = [&]() {
        if (!current.empty())
            components.push_back(std::move(current));
        current.clear();
    };
    for (char c : text) {
        if (c == ' ')
            continue;
        if (c == '\\')
            finish();
        else
            current.push_back(c);
    }
    finish();
    for (const std::string& c : components)
        if (c == ".." || c.find('/') != std::string::npos || c.find('\0') != std::string::npos)
            return false;
    return true;
}

struct Collector
{
    fs::path base;
    fs::path canonicalBase;
    ListingCache listings;
    std::vector<fs::path>* out = nullptr;

    void resolve(const std::vector<std::string>& components)
    {
        fs::path current = base;
        for (const std::string& component : components) {
            fs::path joined = current / component;
            std::error_code ec;
            if (fs::exists(fs::status(joined, ec)) && !ec) {
                current = std::move(joined);
                continue;
            }
            const fs::path* match = listings.find(current, toAsciiLower(component));
            if (match == nullptr)
                return;
            current = *match;
        }
        if (isRegularFile(current) && liesInside(current, canonicalBase))
            out->push_back(std::move(current));
    }

    void collect(DcmDirectoryRecord* record, int depth)
    {
        // Records nest only a few levels; a looping or absurdly deep tree is cut.
        if (record == nullptr || depth > 64)
            return;
        for (unsigned long i = 0; i < record->cardSub(); ++i) {
            DcmDirectoryRecord* sub = record->getSub(i);
            if (sub == nullptr)
                continue;
            OFString id;
            if (sub->findAndGetOFStringArray(DCM_ReferencedFileID, id, OFFalse).good() && !id.empty()) {
                std::vector<std::string> components;
                if (splitComponents(std::string(id.c_str(), id.length()), components) && !components.empty())
                    resolve(components);
            }
            collect(sub, depth + 1);
        }
    }
};

void sortUnique(std::vector<fs::path>& paths)
{
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
}

} // namespace

bool liesInside(const fs::path& path, const fs::path& canonicalBase)
{
    std::error_code ec;
    const fs::path real = fs::canonical(path, ec);
    if (ec)
        return false;
    auto b = canonicalBase.begin();
    auto p = real.begin();
    for (; b != canonicalBase.end(); ++b, ++p)
        if (p == real.end() || *p != *b)
            return false;
    return true;
}

std::optional<fs::path> findDicomDir(const fs::path& folder)
{
    try {
        std::error_code ec;
        if (!fs::is_directory(fs::status(folder, ec)) || ec)
            return std::nullopt;
        fs::directory_iterator it(folder, ec);
        const fs::directory_iterator end;
        while (!ec && it != end) {
            std::error_code typeEc;
            const fs::file_status st = it->status(typeEc);
            if (!typeEc && fs::is_regular_file(st) &&
                toAsciiLower(it->path().filename().string()) == "dicomdir")
                return it->path();
            it.increment(ec);
        }
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
    }
    return std::nullopt;
}

void collectReferencedFiles(DcmDirectoryRecord* record, const fs::path& base, std::vector<fs::path>& out)
{
    Collector collector;
    collector.base = base;
    std::error_code ec;
    collector.canonicalBase = fs::canonical(base, ec);
    if (ec)
        return;
    collector.out = &out;
    collector.collect(record, 0);
}

std::vector<fs::path> readDicomDirFiles(const fs::path& dicomDir)
{
    std::vector<fs::path> files;
    try {
        // Never hand anything but a regular file to the reader: it would
        // create an empty DICOMDIR for a missing one, and block on a FIFO.
        if (!isRegularFile(dicomDir) || !safeToParse(dicomDir.string()))
            return files;
        auto reader = std::make_unique<DcmDicomDir>(OFFilename(dicomDir.c_str()));
        if (reader->error().bad())
            return files;
        fs::path base = dicomDir.parent_path();
        if (base.empty())
            base = ".";
        collectReferencedFiles(&reader->getRootRecord(), base, files);
        sortUnique(files);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // A file-system failure on a damaged medium falls back to the walk.
        files.clear();
    }
    return files;
}

} // namespace qd::dicom
