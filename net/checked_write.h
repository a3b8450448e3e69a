// Internal: writing a received object to disk so that a failure is never
// mistaken for success. The toolkit's saveFile closes its file without
// checking, so a disk that fills up during the last buffer leaves a cut file
// that reads as written; this write compares the bytes on disk with the
// bytes it wrote.
#pragma once

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcfilefo.h>

#include <string>

namespace qd::net::detail {

// Writes the file (meta header updated, transfer syntax as received). On
// failure the file is removed and why is set.
bool writeFileChecked(DcmFileFormat& file, const std::string& path, std::string& why);

} // namespace qd::net::detail
