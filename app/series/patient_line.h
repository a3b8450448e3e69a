// The patient line of a series: name (or the demonstration name in
// presentation mode) and the study date written day first.
#pragma once

#include "dicom/series_info.h"

#include <QString>

namespace qd::app {

// "Name · dd/mm/yyyy"; "Paciente sem nome" when the name is empty.
QString patientDisplayName(const qd::dicom::SeriesInfo& series);

} // namespace qd::app
