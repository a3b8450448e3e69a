// Paragraph looks of the report text and the writing of new paragraphs.
#include "report/document/paragraph_style.h"

#include "report/document/heading_blocks.h"

#include <QFont>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextTable>

namespace qd::app {

namespace {

constexpr QChar kObject(0xFFFC);

bool inTable(const QTextBlock& block)
{
    return QTextCursor(block).currentTable() != nullptr;
}

bool isTextParagraph(const QTextBlock& block)
{
    return !block.text().trimmed().isEmpty() && !block.text().contains(kObject);
}

} // namespace

bool weightAbove400(int qtWeight)
{
    return qtWeight > QFont::Normal; // 50 is 400
}

bool weightAbove500(int qtWeight)
{
    return qtWeight > 63; // HTML 500 arrives as 63, 600 as 75
}

ParagraphStyle paragraphStyleOf(const QTextBlock& block)
{
    ParagraphStyle style;
    if (!block.isValid())
        return style;
    style.valid = true;
    style.blockFormat = block.blockFormat();
    style.blockFormat.setHeadingLevel(0);
    style.blockFormat.clearProperty(QTextFormat::ObjectIndex);
    style.blockFormat.clearProperty(QTextFormat::BackgroundBrush);
    style.blockFormat.clearProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);

    QTextCharFormat chosen = block.charFormat();
    int longest = -1;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (!f.isValid() || f.text().trimmed().isEmpty() || f.charFormat().isImageFormat())
            continue;
        if (f.length() > longest) {
            longest = f.length();
            chosen = f.charFormat();
        }
    }
    if (chosen.isImageFormat())
        chosen = QTextCharFormat();
    chosen.clearBackground();
    chosen.clearProperty(QTextFormat::IsAnchor);
    chosen.clearProperty(QTextFormat::AnchorHref);
    chosen.clearProperty(QTextFormat::AnchorName);
    chosen.clearProperty(QTextFormat::TextToolTip);
    style.charFormat = chosen;
    if (QTextList* list = block.textList()) {
        style.inList = true;
        style.listFormat = list->format();
        style.list = list;
    }
    return style;
}

ParagraphStyle paragraphStyleAfterHeading(const QTextBlock& heading)
{
    // The section ends at the next heading, by level or by its bold known
    // text, so a later section's look is never taken.
    QTextBlock lastPlain, lastText, firstParagraph;
    for (QTextBlock b = heading.next();
         b.isValid() && b.blockFormat().headingLevel() <= 0 && !isSectionHeadingBlock(b); b = b.next()) {
        if (inTable(b))
            continue;
        if (!firstParagraph.isValid() && !b.text().contains(kObject))
            firstParagraph = b;
        if (!isTextParagraph(b))
            continue;
        lastText = b;
        if (!weightAbove400(paragraphStyleOf(b).charFormat.fontWeight()))
            lastPlain = b;
    }
    if (lastPlain.isValid())
        return paragraphStyleOf(lastPlain);
    if (lastText.isValid())
        return paragraphStyleOf(lastText);
    if (firstParagraph.isValid()) {
        ParagraphStyle s = paragraphStyleOf(firstParagraph);
        s.charFormat.setFontWeight(QFont::Normal);
        s.charFormat.setFontItalic(false);
        return s;
    }
    return {};
}

ParagraphStyle firstBodyParagraphStyle(const QTextBlock& block)
{
    for (QTextBlock b = block; b.isValid(); b = b.next()) {
        if (b.blockFormat().headingLevel() > 0 || !isTextParagraph(b) || inTable(b))
            continue;
        ParagraphStyle s = paragraphStyleOf(b);
        s.inList = false;
        s.listFormat = QTextListFormat();
        s.list = nullptr;
        return s;
    }
    return {};
}

void insertParagraphs(QTextCursor& cursor, const QList<QString>& lines, bool intoCurrentBlock,
                      bool suggestion, const ParagraphStyle& style)
{
    if (lines.isEmpty())
        return;
    QTextBlockFormat blockFormat;
    QTextCharFormat charFormat;
    if (style.valid) {
        blockFormat = style.blockFormat;
        charFormat = style.charFormat;
    } else {
        blockFormat.setHeadingLevel(0);
        blockFormat.setTopMargin(2);
        blockFormat.setBottomMargin(6);
        charFormat.setFontWeight(QFont::Normal);
        charFormat.setFontItalic(false);
    }
    if (!charFormat.hasProperty(QTextFormat::FontPointSize) && cursor.document()) {
        const double size = cursor.document()->defaultFont().pointSizeF();
        if (size > 0)
            charFormat.setFontPointSize(size);
    }
    if (suggestion)
        charFormat.setBackground(QColor(0x1e, 0x3a, 0x40));
    QTextList* list = style.inList ? style.list.data() : nullptr;

    bool first = true;
    for (QString line : lines) {
        if (style.inList && line.startsWith(QStringLiteral("• ")))
            line = line.mid(2);
        if (first && intoCurrentBlock) {
            cursor.movePosition(QTextCursor::StartOfBlock);
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            cursor.setBlockFormat(blockFormat);
            cursor.setBlockCharFormat(charFormat);
            cursor.insertText(line, charFormat);
        } else {
            cursor.insertBlock(blockFormat, charFormat);
            cursor.insertText(line, charFormat);
        }
        if (list && !cursor.block().textList())
            list->add(cursor.block());
        first = false;
    }
}

} // namespace qd::app
