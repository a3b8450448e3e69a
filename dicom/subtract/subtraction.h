// The ordered difference of two series of one exam (later contrast phase
// minus earlier one), resampled through patient space onto one grid.
#pragma once

#include "dicom/volume.h"

#include <string>

namespace qd::dicom {

// Contrast phase told by a series description: -1 for words of a series
// without contrast, +1 for words of a contrasted phase, 0 for none or both.
int contrastPhaseRank(const std::string& description);

// The difference of the two volumes, on the grid of the minuend. The volume
// ranked later by its description is the minuend; on a tie the loaded volume
// is, unless the mean difference comes out negative, and then the other
// order is taken. swapped (optional) tells whether the pane's volume ended up
// as the minuend. On failure the result has no image and error holds one
// Portuguese sentence. Runs on the caller's thread; never throws.
Volume subtractInOrder(const Volume& loaded, const Volume& pane, std::string& error, bool* swapped = nullptr);

} // namespace qd::dicom
