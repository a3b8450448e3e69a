// Writing the measurement sentences chosen beside the report into the report
// text: into the findings section (or the report/description section), else
// just before the impression, as one undo step.
#pragma once

#include "report/document/heading_blocks.h"
#include "report/document/paragraph_style.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>

class QTextDocument;

namespace qd::app {

// A heading (by level or by look) whose folded text is in `headings`.
bool blockIsHeadingIn(const QTextBlock& block, const QSet<QString>& headings);

// The folded heading sets the sentences look for.
const QSet<QString>& findingsHeadings();
const QSet<QString>& bodyHeadings();
const QSet<QString>& impressionHeadings();

// Writes the sentences, one paragraph each, after `anchor` (into it when it
// is a blank plain paragraph); `suggestion[i]` marks sentence i (missing
// entries count as false).
void insertSentencesAfter(QTextCursor& cursor, const QTextBlock& anchor, const QList<QString>& texts,
                          const QList<bool>& suggestion, const ParagraphStyle& style);

// The whole insertion on the report document. `bodyStart` is the report's
// first body block (the document's first block when invalid); `editorCursor`
// is the editor's cursor, which decides the place when it stands inside the
// findings section, and receives the cursor at the end of the last sentence.
// Returns the number of sentences written; an empty list changes nothing.
int insertMeasureSentences(QTextDocument& document, const QTextBlock& bodyStart, QTextCursor* editorCursor,
                           const QList<QString>& texts, const QList<bool>& suggestion);

} // namespace qd::app
