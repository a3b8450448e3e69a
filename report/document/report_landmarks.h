// The places of a report document: the header rule, the title line, the
// body and its sections, the prior report; the HTML a new report starts
// with, its body font, heading colons and spacing, and the key-image sizes.
#pragma once

#include "report/document/report_context.h"

#include <QFont>
#include <QImage>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTextBlock>

#include <vector>

class QTextDocument;
class QTextCursor;

namespace qd::app {

// The three landmark blocks the verifier reads (each may be invalid).
struct ReportCheckLayout
{
    QTextBlock titleBlock;
    QTextBlock bodyStart;
    QTextBlock stopBlock;
};

using ReportSections = std::vector<QPair<QString, QStringList>>;

QTextBlock headerRuleBlock(const QTextDocument* document);
QTextBlock reportTitleBlock(const QTextDocument* document, const QString& title,
                            const QString& titleOverride);
QTextBlock bodyStartBlock(const QTextDocument* document, const QTextBlock& titleBlock);
int firstTextPosition(const QTextBlock& block);
// The first heading whose trimmed text starts with "LAUDO ANTERIOR".
QTextBlock priorReportBlock(const QTextDocument* document);

// The header of a new report: institution, patient rows, rule, title line
// and three empty paragraphs; every value escaped.
QString headerHtml(const ReportContext& context, const QStringList& labels);
QStringList defaultHeaderLabels();

QFont bodyFontFromHtml(const QString& html);
void applyReportFont(QTextDocument* document, const QFont& font);
bool spaceSectionHeadings(QTextDocument* document);
int headingColonPosition(const QTextBlock& block);
bool isDocumentTitleLine(const QTextBlock& block);
bool isTitleWord(const QString& foldedText);
int addHeadingColons(QTextDocument* document);
bool sameHeading(const QString& a, const QString& b);

// The body's sections from `bodyStart` to the prior report: (heading, lines).
ReportSections bodyLines(const QTextDocument* document, const QTextBlock& bodyStart);
// The lines of every section but "Imagens-chave", without image lines.
QStringList bodyTextLines(const ReportSections& sections);

// The title line: `title` upper-cased, centred heading of level 2.
void ensureTitleLine(QTextCursor& cursor, const QString& title);

QImage fitImage(const QImage& image, const QSize& box, double largestEnlargement);
QImage letterboxImage(const QImage& image, const QSize& box, double largestEnlargement);
QTextBlock blockAfterImage(const QTextDocument* document, const QString& imageName);

} // namespace qd::app
