// DICOM person names (PN) as the interface shows them.
#pragma once

#include <string>
#include <string_view>

namespace qd::dicom {

// One name value for display: its first component group (the alphabetic
// one, before "="), "^" as blanks, runs of blanks as one, and the ends
// trimmed of blanks and line breaks: "SILVA^JOAO^^=..." gives "SILVA JOAO".
// The toolkit's own formatting (DcmPersonName) reorders the components into
// "first last", which the lists and overlays do not show.
std::string personNameText(std::string_view value);

} // namespace qd::dicom
