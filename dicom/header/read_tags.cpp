// readTags: a few named header values of one file as UTF-8 texts.
#include "dicom/header/read_tags.h"

#include "dicom/header/tag_text.h"
#include "dicom/text/dicom_text.h"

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
        DcmDataset* dataset = file.getDataset();
        DcmMetaInfo* meta = file.getMetaInfo();
        // Each text is decoded by the character set in effect where it
        // stands: a sequence item may name its own.
        const auto set = [&result](const std::string& request, const std::string& text) {
            if (!text.empty())
                result[request] = text;
        };
        const auto decoded = [](DcmElement& element, const std::string& raw) {
            DcmItem* owner = element.getParentItem();
            return decodeText(raw, owner != nullptr ? characterSetOf(*owner) : std::string(),
                              textKindOf(element));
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
                if (element != nullptr)
                    set(request, decoded(*element, elementValueText(*element)));
                continue;
            }
            DcmTagKey found;
            if (!tagFromName(request, found))
                continue;
            // The top level first, then nested items, then the meta header.
            std::string text;
            for (const bool nested : {false, true}) {
                DcmElement* element = nullptr;
                if (text.empty() &&
                    dataset->findAndGetElement(found, element, nested ? OFTrue : OFFalse).good() &&
                    element != nullptr)
                    text = elementTextUtf8(*element);
            }
            DcmElement* metaElement = nullptr;
            if (text.empty() && found.getGroup() == 0x0002 && meta != nullptr &&
                meta->findAndGetElement(found, metaElement, OFTrue).good() && metaElement != nullptr)
                text = elementTextUtf8(*metaElement);
            set(request, text);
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
