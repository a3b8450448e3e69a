// Words of report versions: tokens, counts, previews and the word-by-word
// difference the report history shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qd::report {

enum DiffKind : std::int32_t { Same = 0, Inserted = 1, Removed = 2 };

struct DiffSegment
{
    DiffKind kind = Same;
    std::string text;
};

// Words, and "\n" tokens for line breaks (never first, last or doubled).
std::vector<std::string> splitWords(const std::string& text);
std::int32_t countWords(const std::string& text);
std::string wordPreview(const std::string& text, std::int32_t count);
std::vector<DiffSegment> diffWords(const std::string& older, const std::string& newer);
void appendToSegment(std::vector<DiffSegment>& segments, DiffKind kind, const std::string& token);
std::string segmentSeparator(const std::string& previous, const std::string& next);

} // namespace qd::report
