// Reading and writing the hanging-protocol settings text.
#include "dicom/protocols/hanging_protocol.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>

namespace qd::dicom {
namespace {

// Leading decimal integer (blanks and a sign allowed, the rest ignored);
// nothing when there is no digit or the value leaves the 32-bit range.
std::optional<std::int32_t> leadingInt(const std::string& field)
{
    const char* begin = field.c_str();
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(begin, &end, 10);
    if (end == begin || errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// A field may hold neither a tab nor a line break: either would split the
// stored line and change what is read back, so they are written as blanks.
std::string field(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return out;
}

std::string joinTerms(const std::vector<std::string>& terms)
{
    std::string out;
    for (std::size_t i = 0; i < terms.size(); ++i) {
        if (i)
            out.push_back(';');
        out += field(terms[i]);
    }
    return out;
}

void applyState(HangingProtocol& p, const std::string& key, const std::string& value)
{
    if (key == "tela") {
        p.opensIn = value;
    } else if (key == "ligado") {
        p.enabled = value != "0";
    } else if (key == "calcular") {
        p.computeOnOpen = value == "1";
    } else if (key == "semabrir") {
        for (const std::string& chunk : splitText(value, ';'))
            if (!chunk.empty() &&
                std::find(p.closedSeries.begin(), p.closedSeries.end(), chunk) == p.closedSeries.end())
                p.closedSeries.push_back(chunk);
    }
}

// One line; nothing when it cannot be used.
std::optional<HangingProtocol> readLine(const std::string& line)
{
    std::vector<std::string> fields = splitText(line, '\t');
    // State fields are taken from the end, so the one further left is applied
    // last and wins.
    std::vector<std::pair<std::string, std::string>> state;
    while (fields.size() >= 7) {
        const std::string& last = fields.back();
        const std::size_t eq = last.find('=');
        if (last.size() < 2 || last[0] != '#' || eq == std::string::npos)
            break;
        state.emplace_back(last.substr(1, eq - 1), last.substr(eq + 1));
        fields.pop_back();
    }
    if (fields.size() < 6 || fields[0].empty())
        return std::nullopt;
    HangingProtocol p;
    p.name = fields[0];
    p.modality = fields[1];
    p.studyWords = fields[2];
    const auto rows = leadingInt(fields[3]);
    const auto cols = leadingInt(fields[4]);
    if (!rows || !cols)
        return std::nullopt;
    p.rows = std::clamp(*rows, 1, 3);
    p.cols = std::clamp(*cols, 1, 4);
    for (std::size_t i = 6; i + 2 < fields.size(); i += 3) {
        const auto screenRows = leadingInt(fields[i]);
        const auto screenCols = leadingInt(fields[i + 1]);
        if (!screenRows || !screenCols)
            return std::nullopt;
        HangingScreen screen;
        screen.rows = std::clamp(*screenRows, 1, 3);
        screen.cols = std::clamp(*screenCols, 1, 4);
        screen.frameTerms = splitText(fields[i + 2], ';');
        p.screens.push_back(std::move(screen));
    }
    p.frameTerms = splitText(fields[5], ';');
    for (auto it = state.begin(); it != state.end(); ++it)
        applyState(p, it->first, it->second);
    return p;
}

template <typename Visit> void forEachLine(const std::string& text, Visit visit)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        visit(line);
        start = end + 1;
    }
}

} // namespace

std::vector<std::string> splitText(const std::string& text, char separator)
{
    std::vector<std::string> out;
    if (text.empty())
        return out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            out.push_back(text.substr(start));
            break;
        }
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    return out;
}

HangingProtocolText readHangingProtocolText(const std::string& text)
{
    HangingProtocolText out;
    forEachLine(text, [&](const std::string& line) {
        if (auto p = readLine(line))
            out.protocols.push_back(std::move(*p));
        else if (line.find_first_not_of(" \t") != std::string::npos)
            out.unreadLines.push_back(line);
    });
    return out;
}

std::vector<HangingProtocol> readHangingProtocols(const std::string& text)
{
    return readHangingProtocolText(text).protocols;
}

std::string writeHangingProtocols(const std::vector<HangingProtocol>& protocols)
{
    std::string out;
    for (const HangingProtocol& p : protocols) {
        out += field(p.name) + '\t' + field(p.modality) + '\t' + field(p.studyWords) + '\t' +
               std::to_string(p.rows) + '\t' + std::to_string(p.cols) + '\t' + joinTerms(p.frameTerms);
        for (const HangingScreen& s : p.screens)
            out += '\t' + std::to_string(s.rows) + '\t' + std::to_string(s.cols) + '\t' +
                   joinTerms(s.frameTerms);
        if (!p.opensIn.empty())
            out += "\t#tela=" + field(p.opensIn);
        if (!p.enabled)
            out += "\t#ligado=0";
        if (p.computeOnOpen)
            out += "\t#calcular=1";
        if (!p.closedSeries.empty())
            out += "\t#semabrir=" + joinTerms(p.closedSeries);
        out.push_back('\n');
    }
    return out;
}

std::string writeHangingProtocolText(const HangingProtocolText& list)
{
    std::string out = writeHangingProtocols(list.protocols);
    for (const std::string& line : list.unreadLines)
        out += line + '\n';
    return out;
}

std::string unreadLinesMessage(const HangingProtocolText& list)
{
    if (list.unreadLines.empty())
        return {};
    std::string out = list.unreadLines.size() == 1
                          ? std::string("1 linha dos protocolos não pôde ser lida e foi mantida como está:")
                          : std::to_string(list.unreadLines.size()) +
                                " linhas dos protocolos não puderam ser lidas e foram mantidas como estão:";
    for (const std::string& line : list.unreadLines) {
        std::string shown = line;
        std::replace(shown.begin(), shown.end(), '\t', ' ');
        out += "\n" + shown;
    }
    return out;
}

std::vector<HangingProtocol> builtinHangingProtocols()
{
    std::vector<HangingProtocol> out(3);
    out[0].name = "RM - planos";
    out[0].modality = "MR";
    out[0].rows = 2;
    out[0].cols = 2;
    out[0].frameTerms = {"SAG", "COR", "AX|TRA"};
    out[1].name = "RX - duas incidências";
    out[1].modality = "CR|DX";
    out[1].rows = 1;
    out[1].cols = 2;
    out[1].frameTerms = {"", ""};
    out[2].name = "Mamografia";
    out[2].modality = "MG";
    out[2].rows = 2;
    out[2].cols = 2;
    out[2].frameTerms = {"@rcc|", "@lcc|", "@rmlo|", "@lmlo|"};
    return out;
}

} // namespace qd::dicom
