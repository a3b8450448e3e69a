// Screen protocols: the rows of "hanging/telas" that open an exam type in a
// grid layout or straight in an analysis station, and the stations of the
// catalogue (measure/engine/station_catalog.h) those rows may name.
#pragma once

#include "dicom/protocols/hanging_protocol.h"
#include "dicom/series_info.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace qd::app {

// One station a screen row may open.
struct ScreenStation
{
    QString id;
    QString displayName;
    QString description;
    std::string seriesTerms;             // "|" alternatives; empty: no choice of its own
    bool screenAfterComputation = false; // its screen exists only once computed
    bool computesOnOpen = false;         // has a computation to start at opening
    qd::dicom::HangingProtocol factoryRow;
};

// The catalogue's stations that a screen row may open, in catalogue order
// (built in: "vascular", "coronarias", "pirads", "colonografia", "pulmao").
const std::vector<ScreenStation>& screenStations();
// The entry with exactly that id, or null.
const ScreenStation* findScreenStation(const QString& id);
// Appends, in catalogue order, the factory row of every station no row targets.
void appendStationRows(std::vector<qd::dicom::HangingProtocol>& rows);
bool anyProtocolEnabled(const std::vector<qd::dicom::HangingProtocol>& rows);
// Among the series of the first series' study that are no localizer, have
// images and whose description fits the terms, the one with the most images
// (the first among equals); -1 for empty terms or none.
std::int32_t pickStationSeries(const std::string& terms, const std::vector<qd::dicom::SeriesInfo>& series);

// The stored rows followed by the factory rows.
std::vector<qd::dicom::HangingProtocol> loadScreenProtocols();
// Stores the rows; stored lines this version cannot read are kept after them.
void saveScreenProtocols(const std::vector<qd::dicom::HangingProtocol>& rows);

// The status-line link to the screen-protocol editor.
QString screenProtocolLink();

} // namespace qd::app
