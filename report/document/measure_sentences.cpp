// Measurement sentences into the report text.
#include "report/document/measure_sentences.h"

#include "report/document/heading_text.h"

#include <QTextDocument>

namespace qd::app {

namespace {

constexpr QChar kObject(0xFFFC);

int headingLevel(const QTextBlock& block)
{
    return block.blockFormat().headingLevel();
}

QSet<QString> setOf(std::initializer_list<const char*> items)
{
    QSet<QString> s;
    for (const char* i : items)
        s.insert(QString::fromUtf8(i));
    return s;
}

// The heading block from `start` on whose text is in `headings`, stopping at
// the prior report.
QTextBlock findHeading(const QTextBlock& start, const QSet<QString>& headings)
{
    for (QTextBlock b = start; b.isValid(); b = b.next()) {
        if (isPriorReportMarker(b))
            return {};
        if (blockIsHeadingIn(b, headings))
            return b;
    }
    return {};
}

} // namespace

const QSet<QString>& findingsHeadings()
{
    static const QSet<QString> s = setOf({"achados", "findings", "hallazgos"});
    return s;
}

const QSet<QString>& bodyHeadings()
{
    static const QSet<QString> s = setOf({"relatorio", "report", "informe", "descricao", "description",
                                          "descripcion", "analise", "analysis", "analisis"});
    return s;
}

const QSet<QString>& impressionHeadings()
{
    static const QSet<QString> s = setOf(
        {"impressao", "impressao diagnostica", "conclusao", "conclusoes", "conclusao diagnostica", "opiniao",
         "hipotese diagnostica", "hipoteses diagnosticas", "impression", "conclusion", "conclusions",
         "opinion", "impresion", "impresion diagnostica", "conclusiones", "opinion diagnostica"});
    return s;
}

bool blockIsHeadingIn(const QTextBlock& block, const QSet<QString>& headings)
{
    if (headingLevel(block) < 1 && !isSectionHeadingBlock(block))
        return false;
    return headings.contains(foldHeadingText(stripHeadingColon(block.text())));
}

void insertSentencesAfter(QTextCursor& cursor, const QTextBlock& anchor, const QList<QString>& texts,
                          const QList<bool>& suggestion, const ParagraphStyle& style)
{
    const bool reuse = anchor.text().trimmed().isEmpty() && !anchor.text().contains(kObject) &&
                       headingLevel(anchor) <= 0 && !isSectionHeadingBlock(anchor);
    cursor.setPosition(reuse ? anchor.position() : anchor.position() + anchor.length() - 1);
    for (int i = 0; i < texts.size(); ++i)
        insertParagraphs(cursor, {texts.at(i)}, reuse && i == 0, suggestion.value(i, false), style);
}

int insertMeasureSentences(QTextDocument& document, const QTextBlock& bodyStart, QTextCursor* editorCursor,
                           const QList<QString>& texts, const QList<bool>& suggestion)
{
    if (texts.isEmpty())
        return 0;
    const QTextBlock start = bodyStart.isValid() ? bodyStart : document.firstBlock();
    const QTextBlock cursorBlock = editorCursor ? editorCursor->block() : QTextBlock();

    QTextBlock heading = findHeading(start, findingsHeadings());
    if (!heading.isValid())
        heading = findHeading(start, bodyHeadings());

    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    if (heading.isValid()) {
        QTextBlock last = heading, lastWritten;
        for (QTextBlock b = heading.next(); b.isValid(); b = b.next()) {
            if (headingLevel(b) > 0 || isSectionHeadingBlock(b) || isPriorReportMarker(b))
                break;
            last = b;
            if (!b.text().trimmed().isEmpty())
                lastWritten = b;
        }
        const ParagraphStyle style = paragraphStyleAfterHeading(heading);
        QTextBlock anchor;
        if (cursorBlock.isValid() && cursorBlock.position() > heading.position() &&
            cursorBlock.position() <= last.position())
            anchor = cursorBlock;
        else if (lastWritten.isValid())
            anchor = lastWritten;
        else if (last == heading)
            anchor = heading;
        else
            anchor = heading.next();
        insertSentencesAfter(cursor, anchor, texts, suggestion, style);
    } else {
        QTextBlock last, lastWritten;
        for (QTextBlock b = start; b.isValid(); b = b.next()) {
            if (isPriorReportMarker(b) || blockIsHeadingIn(b, impressionHeadings()))
                break;
            last = b;
            if (!b.text().trimmed().isEmpty())
                lastWritten = b;
        }
        QTextBlock anchor = lastWritten.isValid() ? lastWritten : last;
        if (!anchor.isValid())
            anchor = start.previous().isValid() ? start.previous() : start;
        const ParagraphStyle style =
            lastWritten.isValid() && headingLevel(lastWritten) < 1 && !isSectionHeadingBlock(lastWritten)
                ? paragraphStyleOf(lastWritten)
                : firstBodyParagraphStyle(start);
        insertSentencesAfter(cursor, anchor, texts, suggestion, style);
    }
    cursor.endEditBlock();
    if (editorCursor)
        *editorCursor = cursor;
    return texts.size();
}

} // namespace qd::app
