// The look of report paragraphs: taking it from a block of the report and
// writing new paragraphs with it.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextList>
#include <QTextListFormat>

namespace qd::app {

// A paragraph's formats; an invalid (default) style is the plain paragraph.
struct ParagraphStyle
{
    bool valid = false;
    QTextBlockFormat blockFormat;
    QTextCharFormat charFormat;
    bool inList = false;
    QTextListFormat listFormat;
    QPointer<QTextList> list;
};

// Qt 5 keeps font weights on 0..99 (Normal 50, Bold 75) and reads HTML
// weights 400/500/600/700 as 50/63/75/88. These say where a weight stands
// on the 100..900 scale the report's rules are written in.
bool weightAbove400(int qtWeight);
bool weightAbove500(int qtWeight);

// The block's paragraph and character look, without heading level, object,
// background, ruler, link and tooltip.
ParagraphStyle paragraphStyleOf(const QTextBlock& block);
// The look for text added under a heading: the last plain-weight paragraph
// of its section, else its last paragraph, else its first paragraph made
// plain. The section ends at the next heading block (by level or by look).
ParagraphStyle paragraphStyleAfterHeading(const QTextBlock& heading);
// The look of the first written body paragraph from `block` on.
ParagraphStyle firstBodyParagraphStyle(const QTextBlock& block);

// Writes each line as its own paragraph at the cursor: the first one fills
// the current block when `intoCurrentBlock`, the others open new blocks.
// `suggestion` marks the text as still to be confirmed by the physician.
void insertParagraphs(QTextCursor& cursor, const QList<QString>& lines, bool intoCurrentBlock,
                      bool suggestion, const ParagraphStyle& style);

} // namespace qd::app
