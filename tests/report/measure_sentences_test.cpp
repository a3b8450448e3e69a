// Measurement sentences written into real report documents: where they land
// for each arrangement of headings, with what look, and that one undo takes
// them all back.
#include "report/document/heading_text.h"
#include "report/document/measure_sentences.h"

#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

using namespace qd::app;

// The block texts, one a line, for readable failures.
std::string blocks(const QTextDocument& doc)
{
    QStringList out;
    for (QTextBlock b = doc.firstBlock(); b.isValid(); b = b.next())
        out << b.text();
    return out.join(QLatin1Char('\n')).toStdString();
}

QTextBlock blockAt(const QTextDocument& doc, int index)
{
    return doc.findBlockByNumber(index);
}

const QList<QString> kSentences{QStringLiteral("Nódulo no segmento VII medindo 1,2 × 0,8 cm."),
                                QStringLiteral("Cisto no rim direito medindo 2,5 cm.")};

TEST(MeasureSentences, WhereTheSentencesGo)
{
    const QString findings = QStringLiteral("<p><b>ACHADOS:</b></p><p>Fígado de dimensões normais.</p>"
                                            "<p>Vesícula biliar normal.</p><p><b>Impressão:</b></p>"
                                            "<p>Sem alterações.</p>");
    const QString s1 = kSentences[0], s2 = kSentences[1];
    const struct
    {
        const char* name;
        QString html;
        int cursorBlock; // -1: no editor cursor
        QStringList expected;
    } rows[] = {
        {"cursor in the impression: after the last findings paragraph",
         findings,
         4,
         {"ACHADOS:", "Fígado de dimensões normais.", "Vesícula biliar normal.", s1, s2,
          "Impressão:", "Sem alterações."}},
        {"cursor on the first findings paragraph: right after it",
         findings,
         1,
         {"ACHADOS:", "Fígado de dimensões normais.", s1, s2, "Vesícula biliar normal.",
          "Impressão:", "Sem alterações."}},
        {"cursor on the heading itself: after the last written paragraph",
         findings,
         0,
         {"ACHADOS:", "Fígado de dimensões normais.", "Vesícula biliar normal.", s1, s2,
          "Impressão:", "Sem alterações."}},
        {"level-2 heading followed by another heading",
         QStringLiteral("<h2>Achados</h2><h2>Impressão</h2>"),
         -1,
         {"Achados", s1, s2, "Impressão"}},
        {"findings followed by blank lines: the first one is filled",
         QStringLiteral(
             "<p><b>Achados</b></p><p>&nbsp;</p><p> &nbsp; </p><p><b>Conclusão</b></p><p>Normal.</p>"),
         -1,
         {"Achados", s1, s2, "\u00a0 ", "Conclusão", "Normal."}},
        {"plain 'Achados:' is no heading: before the impression",
         QStringLiteral(
             "<p>Achados: exame sem particularidades.</p><p>Baço normal.</p><p><b>IMPRESSÃO</b></p>"
             "<p>Normal.</p>"),
         -1,
         {"Achados: exame sem particularidades.", "Baço normal.", s1, s2, "IMPRESSÃO", "Normal."}},
        {"findings of the prior report are never chosen",
         QStringLiteral("<p>Exame comparativo.</p><p><b>Conclusão:</b></p><p>Estável.</p>"
                        "<h3>LAUDO ANTERIOR (01/02/2026)</h3><p><b>Achados:</b></p><p>Antigo.</p>"),
         -1,
         {"Exame comparativo.", s1, s2, "Conclusão:", "Estável.", "LAUDO ANTERIOR (01/02/2026)",
          "Achados:", "Antigo."}},
        {"without an impression the prior report ends the scan",
         QStringLiteral(
             "<p>Exame comparativo.</p><h3>LAUDO ANTERIOR</h3><p><b>Achados:</b></p><p>Antigo.</p>"),
         -1,
         {"Exame comparativo.", s1, s2, "LAUDO ANTERIOR", "Achados:", "Antigo."}},
        {"a description heading takes them when there is no findings heading",
         QStringLiteral(
             "<p><b>Técnica:</b></p><p>Cortes axiais.</p><p><b>Descrição</b></p><p>Rins tópicos.</p>"
             "<p><b>Opinião</b></p><p>Normal.</p>"),
         -1,
         {"Técnica:", "Cortes axiais.", "Descrição", "Rins tópicos.", s1, s2, "Opinião", "Normal."}},
        {"HTML weight 600 is bold, 500 is not",
         QStringLiteral("<p><span style=\"font-weight:500\">Achados</span></p><p>Texto.</p>"
                        "<p><span style=\"font-weight:600\">Descrição</span></p><p>Rins.</p>"),
         -1,
         {"Achados", "Texto.", "Descrição", "Rins.", s1, s2}},
    };
    for (const auto& r : rows) {
        QTextDocument doc;
        doc.setHtml(r.html);
        QTextCursor cursor(&doc);
        if (r.cursorBlock >= 0)
            cursor.setPosition(blockAt(doc, r.cursorBlock).position());
        EXPECT_EQ(
            insertMeasureSentences(doc, QTextBlock(), r.cursorBlock >= 0 ? &cursor : nullptr, kSentences, {}),
            2)
            << r.name;
        EXPECT_EQ(blocks(doc), r.expected.join(QLatin1Char('\n')).toStdString()) << r.name;
        if (r.cursorBlock >= 0) {
            EXPECT_EQ(cursor.block().text(), s2) << r.name;
            EXPECT_TRUE(cursor.atBlockEnd()) << r.name;
        }
    }
}

TEST(MeasureSentences, OneUndoStepAndNothingForNoSentences)
{
    QTextDocument doc;
    doc.setHtml(
        QStringLiteral("<p><b>Achados:</b></p><p>Fígado normal.</p><p><b>Impressão:</b></p><p>Normal.</p>"));
    const QString before = doc.toHtml();
    QTextCursor cursor(&doc);
    EXPECT_EQ(insertMeasureSentences(doc, QTextBlock(), &cursor, {}, {}), 0);
    EXPECT_EQ(doc.toHtml(), before);
    EXPECT_EQ(doc.availableUndoSteps(), 0);

    ASSERT_EQ(insertMeasureSentences(doc, QTextBlock(), &cursor, kSentences, {true}), 2);
    EXPECT_NE(doc.toHtml(), before);
    doc.undo();
    EXPECT_EQ(doc.toHtml(), before);
    EXPECT_FALSE(doc.isUndoAvailable());
}

TEST(MeasureSentences, LookOfTheSentences)
{
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("Noto Sans"), 11));
    doc.setHtml(
        QStringLiteral("<p><b>Achados:</b></p><p style=\"margin-left:12px\"><span style=\"font-size:13pt\">"
                       "Fígado normal.</span></p><p><b>Impressão:</b></p><p>Normal.</p>"));
    // The second sentence has no suggestion flag: written unmarked.
    ASSERT_EQ(insertMeasureSentences(doc, QTextBlock(), nullptr, kSentences, {true}), 2);
    const QTextBlock first = blockAt(doc, 2), second = blockAt(doc, 3);
    ASSERT_EQ(first.text(), kSentences[0]);
    const QTextCharFormat marked = first.begin().fragment().charFormat();
    const QTextCharFormat plain = second.begin().fragment().charFormat();
    EXPECT_EQ(marked.background().color(), QColor(0x1e, 0x3a, 0x40));
    EXPECT_EQ(plain.background().style(), Qt::NoBrush);
    // The look of the findings paragraph, not of the bold heading.
    EXPECT_EQ(plain.fontWeight(), QFont::Normal);
    EXPECT_DOUBLE_EQ(plain.fontPointSize(), 13);
    EXPECT_DOUBLE_EQ(second.blockFormat().leftMargin(), 12);
    EXPECT_EQ(second.blockFormat().headingLevel(), 0);
}

TEST(MeasureSentences, HeadingTexts)
{
    EXPECT_EQ(foldHeadingText(QStringLiteral("  IMPRESSÃO   Diagnóstica ")),
              QStringLiteral("impressao diagnostica"));
    EXPECT_EQ(foldHeadingText(QStringLiteral("Imagens-chave_X")), QStringLiteral("imagens chave x"));
    EXPECT_EQ(foldHeadingText(QStringLiteral("Descric\u0327a\u0303o")), QStringLiteral("descricao"));
    EXPECT_EQ(stripHeadingColon(QStringLiteral(" Achados : :\uFF1A ")), QStringLiteral("Achados"));
    for (const char* h :
         {"ACHADOS:", "Achados", "achados :", "Hallazgos", "Impresión diagnóstica", "Key images"})
        EXPECT_TRUE(isReportSectionHeading(QString::fromUtf8(h))) << h;
    for (const char* h : {"Achados adicionais", "Fígado", ""})
        EXPECT_FALSE(isReportSectionHeading(QString::fromUtf8(h))) << h;
}

} // namespace
