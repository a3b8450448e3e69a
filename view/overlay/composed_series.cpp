// Marker of stitched radiograph series.
#include "view/overlay/composed_series.h"

namespace qd::view {

bool isComposedRxSeries(const QByteArray& seriesDescription)
{
    return seriesDescription.contains("ComposeZ RX");
}

} // namespace qd::view
