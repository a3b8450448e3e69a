// readTags: a few named header values of one file as UTF-8 texts.
#include "dicom/header/read_tags.h"

#include "dicom/header/tag_read.h"
#include "dicom/text/latin1.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcmetinf.h>
#include <dcmtk/dcmdata/dctag.h>

#include <charconv>
#include <filesystem>
#include <system_error>

namespace qd::dicom {

namespace {

bool parseHex16(std::string_view text, Uint16& value)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.size() != 4)
        return false;
    unsigned v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v, 16);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size())
        return false;
    value = static_cast<Uint16>(v);
    return true;
}

// "(gggg,eeee)" or "gggg,eeee" in hexadecimal, else a dictionary keyword.
bool tagFromName(const std::string& name, DcmTagKey& key)
{
    std::string_view text(name);
    if (!text.empty() && text.front() == '(' && text.back() == ')')
        text = text.substr(1, text.size() - 2);
    const auto comma = text.find(',');
    if (comma != std::string_view::npos) {
        Uint16 group = 0;
        Uint16 element = 0;
        if (parseHex16(text.substr(0, comma), group) && parseHex16(text.substr(comma + 1), element)) {
            key = DcmTagKey(group, element);
            return true;
        }
        return false;
    }
    if (name.empty())
        return false;
    DcmTag tag;
    if (DcmTag::findTagFromName(name.c_str(), tag).bad())
        return false;
    key = tag.getXTag();
    return true;
}

} // namespace

std::map<std::string, std::string> readTags(const std::string& path, const std::vector<std::string>& names)
{
    std::map<std::string, std::string> result;
    try {
        std::error_code ec;
        if (path.empty() || !std::filesystem::is_regular_file(std::filesystem::status(path, ec)) || ec)
            return result;
        DcmFileFormat file;
        if (file.loadFile(path.c_str(), EXS_Unknown, EGL_noChange, 4096, ERM_autoDetect).bad() ||
            file.getDataset() == nullptr)
            return result;
        for (const std::string& name : names) {
            DcmTagKey key;
            if (!tagFromName(name, key))
                continue;
            DcmItem* source = file.getDataset();
            if (key.getGroup() == 0x0002)
                source = file.getMetaInfo();
            if (source == nullptr)
                continue;
            OFString value;
            if (source->findAndGetOFStringArray(key, value, OFFalse).bad() || value.empty())
                continue;
            result[name] = toUtf8(std::string_view(value.c_str(), value.length()));
        }
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        result.clear();
    }
    return result;
}

} // namespace qd::dicom
