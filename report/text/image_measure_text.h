// Short texts that name an image measurement in hints and check messages.
#pragma once

#include "report/text/image_measure.h"

#include <string>

namespace qd::report::medidas {

// "12 x 8 mm", or "12 x 8 mm*" on an approximate calibration.
std::string formatImageMeasureValues(const MedidaImagem& m);
// The kind, then a blank and the user's label when there is one.
std::string imageMeasureLabel(const MedidaImagem& m);
std::string imageMeasureText(const MedidaImagem& m);

} // namespace qd::report::medidas

namespace qd::report {

// The values joined by " x " with " mm" (" mm*" when approximate).
std::string measureValueText(const medidas::MedidaImagem& m);

} // namespace qd::report
