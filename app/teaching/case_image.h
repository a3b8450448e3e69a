// Whether an image belongs to a case of the teaching-case library: such a
// study is a copy kept for teaching and is never completed from a PACS.
#pragma once

#include <QString>

namespace qd::app::teaching {

// True when the file's folder is named "DICOM" (any letter case) and the
// parent of that folder holds "caso.json"; false for an empty path.
bool isCaseImage(const QString& path);

} // namespace qd::app::teaching
