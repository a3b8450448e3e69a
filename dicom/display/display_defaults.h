// Default display settings of a freshly loaded volume: window, sigmoid VOI
// flag and localizer flag.
#pragma once

#include "dicom/series_info.h"
#include "dicom/volume.h"

#include <string>

class vtkImageData;

namespace qd::dicom {

// A window from the voxel values (1st and 99th percentiles of about 75,000
// samples, saturated tails removed); false when none can be given.
bool histogramWindow(vtkImageData* image, double& centre, double& width);

// The image type and description name a localizer (scout, topogram …).
bool isLocalizerText(const std::string& imageType, const std::string& description);

// Sets `isLocalizer` from the series' texts.
void setLocalizerFlag(Volume& volume, const SeriesInfo& series);

// Sets `windowCenter`, `windowWidth` and `sigmoidVoi` of a loaded volume.
void setDefaultWindow(Volume& volume, const SeriesInfo& series);

} // namespace qd::dicom
