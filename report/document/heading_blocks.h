// Section headings and the prior-report marker as blocks of the report
// document: by heading level, or by a known heading text written in bold.
#pragma once

#include <QTextBlock>

namespace qd::app {

// A heading block that opens the prior report ("LAUDO ANTERIOR"); nothing at
// or after it belongs to the report being written.
bool isPriorReportMarker(const QTextBlock& block);
// Every non-blank fragment is text in a weight above 500.
bool isBoldOnlyBlock(const QTextBlock& block);
// A known section heading written as a heading of level 2 or more, or in bold.
bool isSectionHeadingBlock(const QTextBlock& block);

} // namespace qd::app
