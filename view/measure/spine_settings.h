// The spine labelling options kept in the settings: the region to label, the
// placement mode and the automatic labelling of a spine exam's sagittal.
#pragma once

#include <QStringList>

namespace qd::dicom {
struct Volume;
}

namespace qd::view {

// "coluna/regiao": 0 cervical, 1 thoracic, 2 lumbar (default); clamped 0..2.
int spineRegion();
// "coluna/manual": one click per level instead of a drag from first to last.
bool spineManualPlacement();
// Writes region (clamped) and placement together.
void setSpineLabeling(int region, bool manual);
// "coluna/autoAoAbrir".
bool spineAutoOnOpen();
void setSpineAutoOnOpen(bool on);

// The spine region the study and series descriptions name: 0 cervical,
// 1 thoracic, 2 lumbar; -1 when they name the spine without a region; the
// stored region when they do not name the spine at all. `isSpine` tells
// whether they name the spine.
int spineRegionFromSeries(const qd::dicom::Volume& volume, bool* isSpine = nullptr);
// The default level names of a region (clamped 0..2): C1..C7, D1..D12 or
// L1..L5 and S1.
QStringList spineLevelNames(int region);

} // namespace qd::view
