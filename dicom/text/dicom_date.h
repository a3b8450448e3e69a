// DICOM dates (DA, "YYYYMMDD"): the day a value names, read by the toolkit,
// and the day-first texts the interface shows.
#pragma once

#include <QDate>
#include <QString>

#include <string_view>

namespace qd::dicom {

// The day a DA value names: eight digits of a real calendar day, as the
// toolkit's DcmDate reads them (the old "YYYY.MM.DD" form is not taken); an
// invalid date otherwise.
QDate dicomDate(std::string_view value);

// "dd/MM/yyyy" of that day; empty when the value names none.
QString dicomDateText(std::string_view value);

// The eight characters of a stored date rearranged as "DD/MM/YYYY" (with
// digitsOnly, only when all eight are digits); any other text comes back as
// stored, so a list shows what the file holds.
QString dayFirstDate(std::string_view value, bool digitsOnly);

} // namespace qd::dicom
