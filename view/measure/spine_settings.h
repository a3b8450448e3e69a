// The spine labelling options kept in the settings: the region to label, the
// placement mode and the automatic labelling of a spine exam's sagittal.
#pragma once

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

} // namespace qd::view
