// Marker of stitched radiograph series whose junctions were estimated.
#pragma once

#include <QByteArray>

namespace qd::view {

// True when the series description carries "ComposeZ RX" (exact case).
bool isComposedRxSeries(const QByteArray& seriesDescription);

} // namespace qd::view
