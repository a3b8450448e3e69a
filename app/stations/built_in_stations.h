// The analysis stations built into this program: each registers itself in
// the catalogue (measure/engine/station_catalog.h) from its own folder; this is the
// one list that names them, read on the catalogue's first use.
#pragma once

namespace qd::app {

// Hands the list to the catalogue (idempotent); every reader of the
// catalogue in this program calls it first.
void useBuiltInStations();

} // namespace qd::app
