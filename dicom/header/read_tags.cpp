// readTags: a few named header values of one file as UTF-8 texts.
#include "dicom/header/read_tags.h"

#include "dicom/header/tag_text.h"
#include "dicom/text/latin1.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcmetinf.h>
#include <dcmtk/dcmdata/dctag.h>
#include <dcmtk/dcmdata/dcxfer.h>

#include <algorithm>

namespace qd::dicom {

std::map<std::string, std::string> readTags(const std::string& path, const std::vector<std::string>& names)
{
    std::map<std::string, std::string> result;
    try {
        DcmFileFormat file;
        if (!loadFileHeader(file, path))
            return result;
        (void)file.convertToUTF8(); // on failure the texts keep the file's own encoding
        DcmDataset* dataset = file.getDataset();
        DcmMetaInfo* meta = file.getMetaInfo();
        // Texts the conversion could not vouch for (no character set named,
        // Latin-1 bytes) still reach the caller as UTF-8.
        const auto set = [&result](const std::string& request, const char* text, std::size_t length) {
            if (length > 0)
                result[request] = toUtf8(std::string_view(text, length));
        };
        for (const std::string& request : names) {
            DcmTagKey key;
            if (parseTagKey(request, key)) {
                // A key request: group 0002 only from the meta header, nested items searched too.
                DcmItem* source = key.getGroup() == 0x0002 ? static_cast<DcmItem*>(meta) : dataset;
                DcmElement* element = nullptr;
                // The top level first: a depth-first search alone would take
                // a nested reference (another series' UID in an earlier
                // sequence) for the file's own value.
                if (source != nullptr && source->findAndGetElement(key, element, OFFalse, OFFalse).bad())
                    element = nullptr;
                if (source != nullptr && element == nullptr &&
                    source->findAndGetElement(key, element, OFTrue, OFFalse).bad())
                    element = nullptr;
                if (element != nullptr) {
                    const std::string text = elementValueText(*element);
                    set(request, text.data(), text.size());
                }
                continue;
            }
            DcmTagKey found;
            if (!tagFromName(request, found))
                continue;
            const DcmTag tag(found);
            OFString value;
            if ((dataset->findAndGetOFStringArray(tag, value, OFFalse).good() && !value.empty()) ||
                (dataset->findAndGetOFStringArray(tag, value, OFTrue).good() && !value.empty())) {
                set(request, value.c_str(), value.length());
                continue;
            }
            if (tag.getGroup() == 0x0002 && meta != nullptr &&
                meta->findAndGetOFStringArray(tag, value, OFTrue).good() && !value.empty())
                set(request, value.c_str(), value.length());
        }
        // Files without a meta header still tell the syntax they were read in.
        const std::string transferSyntax = "TransferSyntaxUID";
        if (std::find(names.begin(), names.end(), transferSyntax) != names.end() &&
            !result.count(transferSyntax)) {
            const DcmXfer xfer(dataset->getOriginalXfer());
            const char* uid = xfer.getXfer() != EXS_Unknown ? xfer.getXferID() : nullptr;
            if (uid != nullptr && *uid != '\0')
                result[transferSyntax] = uid;
        }
    } catch (...) {
        // A file that breaks the reader counts as unreadable.
        result.clear();
    }
    return result;
}

} // namespace qd::dicom
