// Hanging-protocol records and their one-line-per-protocol settings text
// ("hanging/protocols", "hanging/telas"), with the three built-in protocols.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qd::dicom {

// One further screen of a protocol (Tela 2, Tela 3 ...).
struct HangingScreen
{
    std::int32_t rows = 1; // 1..3
    std::int32_t cols = 1; // 1..4
    std::vector<std::string> frameTerms;

    bool operator==(const HangingScreen&) const = default;
};

// One hanging (or screen) protocol. Terms are in reading order, left to right
// then top to bottom; a frame past the end of the list has the empty term.
struct HangingProtocol
{
    std::string name;
    std::string modality;   // "CR|DX": alternatives; empty for any modality
    std::string studyWords; // alternatives; "@rm:<region>" for a ready region
    std::int32_t rows = 1;
    std::int32_t cols = 1;
    std::vector<std::string> frameTerms;
    std::vector<HangingScreen> screens;
    std::string opensIn;
    bool enabled = true;
    bool computeOnOpen = false;
    std::vector<std::string> closedSeries; // series keys that never open by themselves

    bool operator==(const HangingProtocol&) const = default;
};

// Settings keys of the two stored lists.
inline constexpr const char* kHangingProtocolsKey = "hanging/protocols";
inline constexpr const char* kScreenProtocolsKey = "hanging/telas";

// Chunks between separators, empty ones included; a trailing separator gives
// a final empty chunk; an empty text gives none.
std::vector<std::string> splitText(const std::string& text, char separator);

// Reads the stored text; lines it cannot use are left out.
std::vector<HangingProtocol> readHangingProtocols(const std::string& text);

// The stored text of a list ("\n" after every line).
std::string writeHangingProtocols(const std::vector<HangingProtocol>& protocols);

// A stored list together with the non-empty lines that could not be read.
// Editors read and save through this so that a line this version cannot
// read survives the next save instead of being erased.
struct HangingProtocolText
{
    std::vector<HangingProtocol> protocols;
    std::vector<std::string> unreadLines; // as stored, without the line end
};

HangingProtocolText readHangingProtocolText(const std::string& text);

// The protocols' text followed by the unread lines, unchanged.
std::string writeHangingProtocolText(const HangingProtocolText& list);

// Portuguese message naming the lines that could not be read; empty when
// every line was read.
std::string unreadLinesMessage(const HangingProtocolText& list);

// "RM - planos", "RX - duas incidências" and "Mamografia", in that order.
std::vector<HangingProtocol> builtinHangingProtocols();

} // namespace qd::dicom
