// The spine labellings that slice views publish for one another, so that any
// view of the same patient can name the vertebral level its slice cuts.
#pragma once

#include "dicom/volume.h"
#include "measure/engine/measurement.h"

#include <QString>
#include <QStringList>

#include <vtkWeakPointer.h>

#include <array>
#include <string>
#include <vector>

class vtkImageData;

namespace qd::view {

class SliceView;

// One spine labelling of one view. The entry owns copies of everything it
// needs; the view pointer is an identity only and is never dereferenced.
struct PublishedSpineLabelling
{
    const SliceView* view = nullptr;
    vtkWeakPointer<vtkImageData> volume;       // the publishing view's image (identity)
    std::string study;                         // study instance UID
    std::string frameOfReference;              // may be empty
    bool byIdentifiers = false;                // patient geometry: matched by study and frame
    std::vector<std::array<double, 3>> points; // patient mm, or volume coordinates without geometry
    QStringList names;
};

// The process-wide list (GUI thread only), in publication order.
std::vector<PublishedSpineLabelling>& publishedSpineLabellings();

// The entries a view with this volume publishes for its measurements: every
// spine labelling (type 11) with at least two points, in list order; with
// skipLast the last measurement (still being drawn) is left out.
std::vector<PublishedSpineLabelling> spineLabellingsOf(const SliceView* view, const qd::dicom::Volume& volume,
                                                       const std::vector<qd::measure::Measurement>& list,
                                                       bool skipLast);

// Removes the entries of `view`; true when there were any.
bool withdrawSpineLabellings(const SliceView* view);

// The level that the slice of `volume` through `centre` with `normal` (both
// in volume coordinates, on slice `slice` of `axis`) cuts, from the first
// entry that applies: entries with patient geometry apply to volumes of the
// same study (and frame of reference when both have one), evaluated in
// patient space; the others only to the very volume they were drawn on.
QString spineLevelFromPublished(const std::vector<PublishedSpineLabelling>& entries,
                                const qd::dicom::Volume& volume, int axis, int slice,
                                const std::array<double, 3>& centre, const std::array<double, 3>& normal);

} // namespace qd::view
