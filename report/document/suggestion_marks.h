// Text written by the assistant or a tool is marked until the physician
// accepts or rejects it: the mark is a solid background of teal #1e3a40 or
// amber #5b4a12 in the character format. Every writer and reader of marks
// uses these functions, and every output copy removes them.
#pragma once

#include <QColor>
#include <QTextCharFormat>

#include <utility>
#include <vector>

class QTextDocument;

namespace qd::report {

using Range = std::pair<int, int>; // [start, end)

inline const QColor kSuggestionTeal{0x1e, 0x3a, 0x40};
inline const QColor kSuggestionAmber{0x5b, 0x4a, 0x12};

struct SuggestionPiece
{
    int start = 0;
    int end = 0;
    QTextCharFormat format;
};

bool hasMarkColour(const QTextCharFormat& format, const QColor& colour);
bool isSuggestionFormat(const QTextCharFormat& format);
QTextCharFormat suggestionFormat();
QTextCharFormat amberFormat();
QTextCharFormat withoutSuggestion(const QTextCharFormat& format);

std::vector<Range> normalizeRanges(std::vector<Range> ranges);
std::vector<Range> rangesAtCursor(const std::vector<Range>& ranges, int anchor, int position);
int nextRangeIndex(const std::vector<Range>& ranges, int position);

std::vector<Range> suggestionRanges(const QTextDocument* document);
int countSuggestions(const QTextDocument* document);
std::vector<SuggestionPiece> suggestionPieces(const QTextDocument* document,
                                              const std::vector<Range>& ranges);
int acceptSuggestions(QTextDocument* document, const std::vector<Range>& ranges);
int clearSuggestions(QTextDocument* document);
int rejectSuggestions(QTextDocument* document, const std::vector<Range>& ranges);

} // namespace qd::report

namespace qd::app {

// The selection overlaps at least one span and lies around every span it overlaps.
bool selectionCoversSpans(const std::vector<qd::report::Range>& spans, int anchor, int position);

} // namespace qd::app
