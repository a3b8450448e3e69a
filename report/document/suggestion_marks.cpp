// Suggestion marks in report documents.
#include "report/document/suggestion_marks.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <algorithm>

namespace qd::report {

namespace {

template <typename F> void forEachFragment(const QTextDocument* document, F&& f)
{
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid())
                f(fragment);
        }
}

} // namespace

bool hasMarkColour(const QTextCharFormat& format, const QColor& colour)
{
    if (!format.hasProperty(QTextFormat::BackgroundBrush))
        return false;
    const QBrush brush = format.background();
    if (brush.style() == Qt::NoBrush)
        return false;
    const QColor c = brush.color();
    return c.red() == colour.red() && c.green() == colour.green() && c.blue() == colour.blue();
}

bool isSuggestionFormat(const QTextCharFormat& format)
{
    return hasMarkColour(format, kSuggestionTeal) || hasMarkColour(format, kSuggestionAmber);
}

QTextCharFormat suggestionFormat()
{
    QTextCharFormat f;
    f.setBackground(QBrush(kSuggestionTeal, Qt::SolidPattern));
    return f;
}

QTextCharFormat amberFormat()
{
    QTextCharFormat f;
    f.setBackground(QBrush(kSuggestionAmber, Qt::SolidPattern));
    return f;
}

QTextCharFormat withoutSuggestion(const QTextCharFormat& format)
{
    QTextCharFormat f = format;
    if (isSuggestionFormat(f))
        f.clearBackground();
    return f;
}

std::vector<Range> normalizeRanges(std::vector<Range> ranges)
{
    ranges.erase(
        std::remove_if(ranges.begin(), ranges.end(), [](const Range& r) { return r.first >= r.second; }),
        ranges.end());
    std::sort(ranges.begin(), ranges.end());
    std::vector<Range> out;
    for (const Range& r : ranges) {
        if (!out.empty() && r.first <= out.back().second)
            out.back().second = std::max(out.back().second, r.second);
        else
            out.push_back(r);
    }
    return out;
}

std::vector<Range> rangesAtCursor(const std::vector<Range>& ranges, int anchor, int position)
{
    std::vector<Range> out;
    if (anchor == position) {
        for (const Range& r : ranges)
            if (r.first <= position && r.second >= position) {
                out.push_back(r);
                break;
            }
        return out;
    }
    const int a = std::min(anchor, position), b = std::max(anchor, position);
    for (const Range& r : ranges) {
        const int s = std::max(r.first, a), e = std::min(r.second, b);
        if (s < e)
            out.emplace_back(s, e);
    }
    return out;
}

int nextRangeIndex(const std::vector<Range>& ranges, int position)
{
    if (ranges.empty())
        return -1;
    for (std::size_t i = 0; i < ranges.size(); ++i)
        if (ranges[i].first > position)
            return static_cast<int>(i);
    return 0;
}

std::vector<Range> suggestionRanges(const QTextDocument* document)
{
    std::vector<Range> ranges;
    if (!document)
        return ranges;
    forEachFragment(document, [&](const QTextFragment& f) {
        if (isSuggestionFormat(f.charFormat()))
            ranges.emplace_back(f.position(), f.position() + f.length());
    });
    return normalizeRanges(std::move(ranges));
}

int countSuggestions(const QTextDocument* document)
{
    return static_cast<int>(suggestionRanges(document).size());
}

std::vector<SuggestionPiece> suggestionPieces(const QTextDocument* document, const std::vector<Range>& ranges)
{
    std::vector<SuggestionPiece> pieces;
    if (!document)
        return pieces;
    const std::vector<Range> wanted = normalizeRanges(ranges);
    forEachFragment(document, [&](const QTextFragment& f) {
        if (!isSuggestionFormat(f.charFormat()))
            return;
        const int fs = f.position(), fe = f.position() + f.length();
        for (const Range& r : wanted) {
            const int s = std::max(fs, r.first), e = std::min(fe, r.second);
            if (s < e)
                pieces.push_back({s, e, f.charFormat()});
        }
    });
    return pieces;
}

int acceptSuggestions(QTextDocument* document, const std::vector<Range>& ranges)
{
    if (!document)
        return 0;
    const std::vector<SuggestionPiece> pieces = suggestionPieces(document, ranges);
    if (pieces.empty())
        return 0;
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    int accepted = 0;
    for (const SuggestionPiece& p : pieces) {
        cursor.setPosition(p.start);
        cursor.setPosition(p.end, QTextCursor::KeepAnchor);
        cursor.setCharFormat(withoutSuggestion(p.format));
        accepted += p.end - p.start;
    }
    cursor.endEditBlock();
    return accepted;
}

int clearSuggestions(QTextDocument* document)
{
    if (!document)
        return 0;
    std::vector<SuggestionPiece> fragments;
    forEachFragment(document, [&](const QTextFragment& f) {
        if (isSuggestionFormat(f.charFormat()))
            fragments.push_back({f.position(), f.position() + f.length(), f.charFormat()});
    });
    if (fragments.empty())
        return 0;
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (const SuggestionPiece& p : fragments) {
        cursor.setPosition(p.start);
        cursor.setPosition(p.end, QTextCursor::KeepAnchor);
        QTextCharFormat plain = p.format;
        plain.clearBackground();
        cursor.setCharFormat(plain);
    }
    cursor.endEditBlock();
    return static_cast<int>(fragments.size());
}

int rejectSuggestions(QTextDocument* document, const std::vector<Range>& ranges)
{
    if (!document)
        return 0;
    std::vector<Range> extents;
    for (const SuggestionPiece& p : suggestionPieces(document, ranges))
        extents.emplace_back(p.start, p.end);
    extents = normalizeRanges(std::move(extents));
    if (extents.empty())
        return 0;
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    int removed = 0;
    for (auto it = extents.rbegin(); it != extents.rend(); ++it) {
        const QTextBlock block = document->findBlock(it->first);
        const bool hadText = !block.text().isEmpty();
        cursor.setPosition(it->first);
        cursor.setPosition(it->second, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        removed += it->second - it->first;
        const QTextBlock now = cursor.block();
        if (hadText && now.text().isEmpty() && cursor.position() == now.position()) {
            const QTextBlock previous = now.previous();
            if (previous.isValid() && previous.position() + previous.length() == now.position())
                cursor.deletePreviousChar();
        }
    }
    cursor.endEditBlock();
    return removed;
}

} // namespace qd::report

namespace qd::app {

bool selectionCoversSpans(const std::vector<qd::report::Range>& spans, int anchor, int position)
{
    if (anchor == position)
        return false;
    const int a = std::min(anchor, position), b = std::max(anchor, position);
    bool any = false;
    for (const auto& [s, e] : spans) {
        if (s >= b || e <= a)
            continue;
        if (s < a || e > b)
            return false;
        any = true;
    }
    return any;
}

} // namespace qd::app
