// Landmarks, header and formatting rules of the report document.
#include "report/document/report_landmarks.h"

#include "report/document/heading_blocks.h"
#include "report/document/heading_text.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>

#include <algorithm>
#include <cmath>

namespace qd::app {

namespace {

bool hasRule(const QTextBlock& b)
{
    return b.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
}

bool inTable(const QTextBlock& b)
{
    return QTextCursor(b).currentTable() != nullptr;
}

QString trimTrailingBlanks(const QString& text)
{
    int end = text.size();
    while (end > 0) {
        const QChar c = text.at(end - 1);
        if (!c.isSpace() && c != QChar(0x85) && c != QChar(0xA0))
            break;
        --end;
    }
    return text.left(end);
}

// Every block of the document in reading order: the root frame's blocks and
// those of its child frames (tables), each once.
void collectImageBlocks(QTextFrame* frame, const QString& name, QTextBlock& found)
{
    for (auto it = frame->begin(); !found.isValid() && !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            collectImageBlocks(child, name, found);
            continue;
        }
        const QTextBlock block = it.currentBlock();
        for (auto f = block.begin(); f != block.end(); ++f) {
            const QTextFragment fragment = f.fragment();
            if (fragment.isValid() && fragment.charFormat().isImageFormat() &&
                fragment.charFormat().toImageFormat().name() == name) {
                found = block;
                return;
            }
        }
    }
}

} // namespace

QString displayExamDate(const QString& dicomDate)
{
    if (dicomDate.size() != 8)
        return dicomDate;
    return QStringLiteral("%1/%2/%3").arg(dicomDate.mid(6, 2), dicomDate.mid(4, 2), dicomDate.left(4));
}

QString displayBirthDate(const QString& dicomDate)
{
    return dicomDate.size() == 8 ? displayExamDate(dicomDate) : QString();
}

QTextBlock headerRuleBlock(const QTextDocument* document)
{
    if (!document)
        return {};
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
        if (hasRule(b))
            return b;
    return {};
}

QTextBlock reportTitleBlock(const QTextDocument* document, const QString& title, const QString& titleOverride)
{
    if (!document)
        return {};
    const QString a = title.trimmed();
    const QString b = titleOverride.trimmed();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text().trimmed();
        if (text.isEmpty())
            continue;
        if ((!a.isEmpty() && text.compare(a, Qt::CaseInsensitive) == 0) ||
            (!b.isEmpty() && text.compare(b, Qt::CaseInsensitive) == 0))
            return block;
    }
    const QTextBlock rule = headerRuleBlock(document);
    if (rule.isValid()) {
        const QTextBlock next = rule.next();
        if (next.isValid() && next.blockFormat().headingLevel() == 2 &&
            (next.blockFormat().alignment() & Qt::AlignHCenter) && !next.text().trimmed().isEmpty())
            return next;
    }
    return {};
}

QTextBlock bodyStartBlock(const QTextDocument* document, const QTextBlock& titleBlock)
{
    if (!document)
        return {};
    if (titleBlock.isValid())
        return titleBlock.next();
    const QTextBlock rule = headerRuleBlock(document);
    if (rule.isValid())
        return rule.next();
    return document->begin();
}

int firstTextPosition(const QTextBlock& block)
{
    if (!block.isValid())
        return -1;
    for (QTextBlock b = block; b.isValid(); b = b.next())
        if (b.blockFormat().headingLevel() == 0)
            return b.position();
    return block.position();
}

QTextBlock priorReportBlock(const QTextDocument* document)
{
    if (!document)
        return {};
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
        if (b.blockFormat().headingLevel() >= 1 &&
            b.text().trimmed().startsWith(QLatin1String("LAUDO ANTERIOR")))
            return b;
    return {};
}

QStringList defaultHeaderLabels()
{
    return {QStringLiteral("Paciente"),       QStringLiteral("Data de nascimento"),
            QStringLiteral("ID do paciente"), QStringLiteral("Número do acesso"),
            QStringLiteral("Data do exame"),  QStringLiteral("Médico solicitante")};
}

QString headerHtml(const ReportContext& c, const QStringList& labels)
{
    QString html = QStringLiteral("<html><body>");
    if (!c.institution.isEmpty())
        html += QStringLiteral("<h2>%1</h2>").arg(c.institution.toHtmlEscaped());
    const QStringList values = {c.patientName,     c.birthDate, c.patientId,
                                c.accessionNumber, c.examDate,  c.requestingPhysician};
    for (int i = 0; i < values.size() && i < labels.size(); ++i) {
        if (values[i].isEmpty())
            continue;
        html += QStringLiteral("<p style='margin:0'><b>%1:</b> %2</p>")
                    .arg(labels[i].toHtmlEscaped(), values[i].toHtmlEscaped());
    }
    html += QStringLiteral("<hr>");
    if (!c.examDescription.isEmpty())
        html += QStringLiteral("<h2 align='center' style='font-size:12pt; font-weight:bold'>%1</h2>")
                    .arg(c.examDescription.trimmed().toUpper().toHtmlEscaped());
    html += QStringLiteral("<p></p><p></p><p></p></body></html>");
    return html;
}

QFont bodyFontFromHtml(const QString& html)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(12);
    static const QRegularExpression bodyTag(QStringLiteral("<body\\b([^>]*)>"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression sizePattern(
        QStringLiteral("font-size\\s*:\\s*([0-9]+(?:\\.[0-9]+)?)\\s*pt"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression familyPattern(QStringLiteral("font-family\\s*:\\s*([^;\"]+)"),
                                                  QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch body = bodyTag.match(html);
    if (!body.hasMatch())
        return font;
    QString attributes = body.captured(1);
    attributes.replace(QStringLiteral("&quot;"), QStringLiteral("'"));
    const QRegularExpressionMatch size = sizePattern.match(attributes);
    if (!size.hasMatch())
        return font;
    bool ok = false;
    const double points = size.captured(1).toDouble(&ok);
    if (!ok || points < 4 || points > 96)
        return font;
    font.setPointSizeF(points);
    const QRegularExpressionMatch family = familyPattern.match(attributes);
    if (family.hasMatch()) {
        QString first = family.captured(1).split(QLatin1Char(',')).first().trimmed();
        first.remove(QLatin1Char('\'')).remove(QLatin1Char('"'));
        if (!first.isEmpty())
            font.setFamily(first);
    }
    return font;
}

void applyReportFont(QTextDocument* document, const QFont& font)
{
    if (!document)
        return;
    document->setDefaultFont(font);
    document->setDefaultStyleSheet(QStringLiteral("body { font-family: '%1'; font-size: %2pt; }")
                                       .arg(font.family(), QString::number(font.pointSizeF(), 'g', 6)));
}

bool spaceSectionHeadings(QTextDocument* document)
{
    if (!document)
        return false;
    QTextCursor cursor(document);
    bool open = false;
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        QTextBlockFormat f = b.blockFormat();
        if (f.headingLevel() < 3 || b.text().trimmed().isEmpty() || f.topMargin() >= 26)
            continue;
        if (!open) {
            cursor.beginEditBlock();
            open = true;
        }
        f.setTopMargin(26);
        QTextCursor(b).setBlockFormat(f);
    }
    if (open)
        cursor.endEditBlock();
    return open;
}

bool isTitleWord(const QString& folded)
{
    static const QStringList words = {QStringLiteral("relatorio"), QStringLiteral("analise"),
                                      QStringLiteral("informe"), QStringLiteral("report"),
                                      QStringLiteral("analysis")};
    return words.contains(folded);
}

bool isDocumentTitleLine(const QTextBlock& block)
{
    if (!block.isValid() || !isTitleWord(foldHeadingText(stripHeadingColon(block.text()))))
        return false;
    if (block.blockFormat().alignment() & Qt::AlignHCenter)
        return true;
    for (QTextBlock b = block.next(); b.isValid(); b = b.next()) {
        if (b.text().trimmed().isEmpty())
            continue;
        return isSectionHeadingBlock(b);
    }
    return false;
}

int headingColonPosition(const QTextBlock& block)
{
    if (!isSectionHeadingBlock(block) || isDocumentTitleLine(block))
        return -1;
    const QString text = trimTrailingBlanks(block.text());
    if (text.isEmpty() || text.endsWith(QLatin1Char(':')) || text.endsWith(QChar(0xFF1A)))
        return -1;
    return block.position() + text.size();
}

int addHeadingColons(QTextDocument* document)
{
    if (!document)
        return 0;
    const QTextBlock stop = priorReportBlock(document);
    std::vector<int> positions;
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        if (stop.isValid() && b == stop)
            break;
        if (inTable(b))
            continue;
        const int p = headingColonPosition(b);
        if (p >= 0)
            positions.push_back(p);
    }
    if (positions.empty())
        return 0;
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
        cursor.setPosition(*it);
        cursor.insertText(QStringLiteral(":"));
    }
    cursor.endEditBlock();
    return static_cast<int>(positions.size());
}

bool sameHeading(const QString& a, const QString& b)
{
    return stripHeadingColon(a).compare(stripHeadingColon(b), Qt::CaseInsensitive) == 0;
}

ReportSections bodyLines(const QTextDocument* document, const QTextBlock& bodyStart)
{
    ReportSections sections;
    if (!document)
        return sections;
    const QTextBlock stop = priorReportBlock(document);
    for (QTextBlock b = bodyStart.isValid() ? bodyStart : document->begin(); b.isValid(); b = b.next()) {
        if (stop.isValid() && b == stop)
            break;
        const QString text = b.text().trimmed();
        if (b.blockFormat().headingLevel() >= 2 && !text.isEmpty()) {
            sections.push_back({stripHeadingColon(text), {}});
        } else if (!text.isEmpty() && !sections.empty()) {
            sections.back().second << text;
        }
    }
    return sections;
}

QStringList bodyTextLines(const ReportSections& sections)
{
    QStringList lines;
    for (const auto& [heading, sectionLines] : sections) {
        if (heading.compare(QStringLiteral("Imagens-chave"), Qt::CaseInsensitive) == 0)
            continue;
        for (const QString& line : sectionLines)
            if (!line.contains(QChar(0xFFFC)))
                lines << line;
    }
    return lines;
}

void ensureTitleLine(QTextCursor& cursor, const QString& title)
{
    QTextDocument* document = cursor.document();
    const QString text = title.trimmed().toUpper();
    if (!document || text.isEmpty())
        return;
    QTextBlockFormat block;
    block.setHeadingLevel(2);
    block.setAlignment(Qt::AlignHCenter);
    block.setTopMargin(10);
    block.setBottomMargin(8);
    QTextCharFormat chars;
    chars.setFontWeight(QFont::Bold);
    chars.setFontPointSize(12);
    const QTextBlock existing = reportTitleBlock(document, text, QString());
    if (existing.isValid()) {
        if (existing.text().trimmed() == text && (existing.blockFormat().alignment() & Qt::AlignHCenter))
            return;
        QTextCursor c(existing);
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        c.setBlockFormat(block);
        c.insertText(text, chars);
        return;
    }
    const QTextBlock rule = headerRuleBlock(document);
    QTextCursor c(document);
    if (rule.isValid()) {
        c.setPosition(rule.position() + rule.length() - 1);
        c.insertBlock(block, chars);
    } else {
        c.setPosition(0);
        c.insertBlock();
        c.movePosition(QTextCursor::PreviousBlock);
        c.setBlockFormat(block);
    }
    c.insertText(text, chars);
}

QImage fitImage(const QImage& image, const QSize& box, double largestEnlargement)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return image;
    const double factor = std::min({std::max(largestEnlargement, 1e-6), double(box.width()) / image.width(),
                                    double(box.height()) / image.height()});
    const QSize size(
        std::clamp(static_cast<int>(std::lround(image.width() * factor)), 1, std::max(1, box.width())),
        std::clamp(static_cast<int>(std::lround(image.height() * factor)), 1, std::max(1, box.height())));
    if (size == image.size())
        return image;
    QImage scaled = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (const QString& key : image.textKeys())
        scaled.setText(key, image.text(key));
    return scaled;
}

QImage letterboxImage(const QImage& image, const QSize& box, double largestEnlargement)
{
    QImage canvas(box, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    const QImage fitted = fitImage(image, box, largestEnlargement);
    if (!fitted.isNull()) {
        QPainter painter(&canvas);
        painter.drawImage((box.width() - fitted.width()) / 2, (box.height() - fitted.height()) / 2, fitted);
    }
    // The capture tags go with the picture.
    for (const QString& key : image.textKeys())
        canvas.setText(key, image.text(key));
    return canvas;
}

QTextBlock blockAfterImage(const QTextDocument* document, const QString& imageName)
{
    if (!document)
        return {};
    QTextBlock found;
    collectImageBlocks(document->rootFrame(), imageName, found);
    return found.isValid() ? found.next() : QTextBlock();
}

} // namespace qd::app
