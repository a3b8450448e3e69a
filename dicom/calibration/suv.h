// Body-weight and lean-body-mass SUV factors of a PET series from its header
// values, with the reasons in Portuguese when no SUV can be given.
#pragma once

#include "dicom/pet/pet_header.h"

#include <string>

namespace qd::dicom {

// Computes the SUV quantities. Pure (no files, settings or clock); never throws.
qd::dicom::PetQuantities computeSuv(const qd::dicom::PetHeader& header);

// A number of minutes printed without decimals, with a decimal comma.
std::string minutesText(double minutes);

} // namespace qd::dicom
