// DICOM person names for display.
#include "dicom/text/person_name.h"

#include "dicom/text/ascii_text.h"

namespace qd::dicom {

std::string personNameText(std::string_view value)
{
    const std::string_view group = value.substr(0, value.find('='));
    std::string name;
    name.reserve(group.size());
    for (const char c : group) {
        const char out = c == '^' ? ' ' : c;
        if (out == ' ' && (name.empty() || name.back() == ' '))
            continue;
        name.push_back(out);
    }
    return std::string(trimAscii(name, kBlanksAndBreaks));
}

} // namespace qd::dicom
