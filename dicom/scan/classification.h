// Classification fields of an image entry worked out from its header:
// keep-together flag, laterality, view label, b-value and CT acquisition key.
#pragma once

#include "dicom/series_info.h"

#include <string>

class DcmItem;

namespace qd::dicom {

// Folds the Portuguese accented letters to ASCII, backslashes to blanks and
// upper-cases ASCII letters.
std::string normalizeTagText(std::string text);

// 'B', 'L' or 'R' when the text without blanks is exactly that letter, else '\0'.
char lateralityCode(const std::string& text);

// One functional-group item's FrameLaterality folded into the running value;
// false to stop the walk.
bool frameLaterality(char& running, DcmItem* item);

// True when the keep-together pattern occurs in the normalised text.
bool matchesKeepTogether(const std::string& normalisedText);

// Sets keepTogether, laterality, viewLabel, patientOrientation, bValue and
// acquisitionKey of the entry from the data set (modality as read).
void classifyImage(ImageEntry& entry, DcmItem& dataset, const std::string& modality);

} // namespace qd::dicom
