// Choosing the hanging protocol of an opened study and filling its frames
// with series indices (pure computation; loading the panes is the caller's).
#pragma once

#include "dicom/protocols/hanging_protocol.h"
#include "dicom/series_info.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qd::dicom {

// Index of the chosen protocol, or -1 when none qualifies.
std::int32_t pickHangingProtocol(const std::vector<HangingProtocol>& protocols,
                                 const std::vector<SeriesInfo>& series,
                                 const std::string& extraStudyText = std::string(),
                                 const std::string& headerText = std::string());

// One series index per frame of the main grid (-1 for an empty frame).
std::vector<std::int32_t> assignHangingProtocol(const HangingProtocol& protocol,
                                                const std::vector<SeriesInfo>& series);
// The same for a further screen, keeping the avoided series out where it can.
std::vector<std::int32_t> assignScreen(const HangingProtocol& protocol, const HangingScreen& screen,
                                       const std::vector<SeriesInfo>& series,
                                       const std::vector<std::int32_t>& avoid);

bool isClosedSeries(const HangingProtocol& protocol, const SeriesInfo& series);
bool isAuxiliarySeries(const SeriesInfo& series);
bool protocolUsesReadyTerms(const HangingProtocol& protocol);
bool modalityFilterHasMg(const std::string& modalityFilter);
bool mammoNeedsMirror(const SeriesInfo& series);
// Whether the protocol's terms name a mammography view ("@rcc" ...).
bool protocolNamesMammoViews(const HangingProtocol& protocol);

// What a study opening does with the protocols: the chosen protocol, its
// grid (never larger than the viewer grid) and the series of each pane.
struct HangingLayout
{
    std::int32_t protocol = -1; // -1: none fits, keep the modality layout
    std::int32_t rows = 1;
    std::int32_t cols = 1;
    std::vector<std::int32_t> paneSeries; // rows × cols entries, -1 for empty
    std::vector<bool> paneMirrored;       // mammography views hung back to back
};

HangingLayout hangingLayoutForStudy(const std::vector<HangingProtocol>& protocols,
                                    const std::vector<SeriesInfo>& series, std::int32_t maxRows,
                                    std::int32_t maxCols, const std::string& extraStudyText = std::string(),
                                    const std::string& headerText = std::string());

} // namespace qd::dicom
