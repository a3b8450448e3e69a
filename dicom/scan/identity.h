// Who an image belongs to: the rules that keep series and studies of
// different studies or patients apart when their UIDs collide, shared by the
// scan and the study database.
#pragma once

#include "dicom/series_info.h"

#include <string>

namespace qd::dicom {

// Same patient unless both carry a patient ID and the IDs differ, or neither
// ID can tell and both carry a name and the names differ. Blanks around a
// value and trailing "^" of a name do not count; a side without ID or name
// (a derived series with blank tags) is taken as the same patient.
bool samePatient(const std::string& idA, const std::string& nameA, const std::string& idB,
                 const std::string& nameB);
bool samePatient(const SeriesInfo& a, const SeriesInfo& b);

// A key of its own for a UID that another study or patient already uses:
// the UID followed by ".x" and 16 hexadecimal digits of the SHA-1 of the
// context. The same UID and context always give the same key, so importing
// the same images again finds them where they were stored.
std::string distinctUid(const std::string& uid, const std::string& context);

// The context that tells a study apart: the patient's ID, or the name without one.
std::string patientContext(const SeriesInfo& series);
// The context that tells a series apart: its study UID and patient.
std::string studyContext(const SeriesInfo& series);

} // namespace qd::dicom
