// Page flow of the report PDF canvas: page starts and the page limit, the
// continuation heading, the footer, the first-page header and the
// identification boxes. Blocks taller than the space left are split across
// pages instead of running past the content bottom.
#include "report/pdf/report_pdf_canvas.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qd::app {

namespace {

const QColor kBoxTint(0xf3, 0xf5, 0xf8);

} // namespace

void ReportPdfCanvas::newPage()
{
    if (pageCount >= kMaxPages)
        throw ReportPdfTooLong{};
    painter = pageProvider ? pageProvider(pageCount) : nullptr;
    ++pageCount;
    y = contentTop = kTop;
    if (pageCount == 1)
        return;
    drawText(frame.title, reportPdfFont(true, 9), reportPdfAccent(), Qt::AlignLeft, kLeft, kTop);
    const QString patient = scrubPatientName(frame.patientLine);
    if (!patient.isEmpty()) {
        const QFont font = reportPdfFont(false, 9);
        const QString elided = QFontMetricsF(font, device).elidedText(patient, Qt::ElideRight, 271.304);
        drawRaw(elided, font, reportPdfMutedInk(), Qt::AlignRight, kRight, kTop);
    }
    drawRule(reportPdfRuleColor(), kLeft, kRight, kTop + 15, 0.6);
    y = 72;
    if (!sectionTitle.isEmpty()) {
        drawText(QCoreApplication::translate("ReportPdf", "%1 (continuação)").arg(sectionTitle),
                 reportPdfFont(true, 10), reportPdfInk(), Qt::AlignLeft, kLeft, 72);
        y = 90;
    }
    contentTop = y;
}

void ReportPdfCanvas::reserve(double height)
{
    if (y + height > breakLimit() && !atPageTop()) {
        drawFooter();
        newPage();
    }
}

void ReportPdfCanvas::breakLineIfNeeded(double& top, double height)
{
    if (top + height > breakLimit() && top > contentTop + 0.5) {
        drawFooter();
        newPage();
        top = y;
    }
}

void ReportPdfCanvas::drawFooter()
{
    if (!painter)
        return;
    const QFont font = reportPdfFont(false, 8);
    const QColor ink = reportPdfMutedInk();
    constexpr double line1 = 786.89, line2 = 797.89, line3 = 807.89;
    drawRule(reportPdfRuleColor(), kLeft, kRight, kFooterRule, 0.6);

    const QString left1 = QCoreApplication::translate("ReportPdf", "Página %1 de %2")
                              .arg(pageCount)
                              .arg(std::max(totalPages, pageCount));
    const QString right1 = QCoreApplication::translate("ReportPdf", "Gerado em %1")
                               .arg(frame.generatedAt.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    drawRaw(left1, font, ink, Qt::AlignLeft, kLeft, line1);
    drawRaw(right1, font, ink, Qt::AlignRight, kRight, line1);

    const QString left2 =
        joinNonEmpty({frame.branding.physician, frame.branding.registration}, QStringLiteral(" · "));
    const QString right2 = footerTagFits ? scrubPatientName(frame.footerTag) : QString();
    drawRaw(left2, font, ink, Qt::AlignLeft, kLeft, line2);
    drawRaw(right2, font, ink, Qt::AlignRight, kRight, line2);

    const QString branding =
        joinNonEmpty({frame.branding.clinic, frame.branding.footer}, QStringLiteral("  ·  "));
    if (branding.isEmpty())
        return;
    const double w = textWidth(branding, font);
    const double room = std::min(kRight - textWidth(right1, font) - 16 - kCentre,
                                 kCentre - (textWidth(left1, font) + kLeft + 16));
    if (room >= w / 2) {
        drawRaw(branding, font, ink, Qt::AlignHCenter, kCentre, line1);
    } else if (!right2.isEmpty()) {
        drawRaw(branding, font, ink, Qt::AlignLeft, kLeft, line3);
    } else {
        const double used = left2.isEmpty() ? 0 : textWidth(left2, font) + 16;
        if (w <= kContentWidth - used)
            drawRaw(branding, font, ink, Qt::AlignRight, kRight, line2);
        else
            drawRaw(branding, font, ink, Qt::AlignLeft, kLeft, line3);
    }
}

void ReportPdfCanvas::drawHeader()
{
    const ReportPdfBranding& b = frame.branding;
    const int startPage = pageCount;
    y = kTop;
    if (!b.clinic.isEmpty() || !b.address.isEmpty() || !logo.isNull()) {
        double boxW = 0, boxH = 0;
        if (!logo.isNull() && logo.height() > 0) {
            boxH = 42;
            boxW = logo.width() * 42.0 / logo.height();
            if (boxW > 150) {
                boxW = 150;
                boxH = logo.height() * 150.0 / logo.width();
            }
            if (painter)
                painter->drawImage(QRectF(kLeft, kTop, boxW, boxH), logo);
        }
        const double textX = boxW > 0 ? kLeft + boxW + 14 : kLeft;
        const QFont addressFont = reportPdfFont(false, 8.5);
        const QStringList address =
            b.address.isEmpty() ? QStringList() : wrapRaw(b.address, addressFont, kRight - textX);
        const double textH = address.size() * 11.5 + (b.clinic.isEmpty() ? 0 : 17);
        double top = kTop + std::max(0.0, (boxH - textH) / 2);
        if (!b.clinic.isEmpty()) {
            drawRaw(b.clinic, reportPdfFont(true, 12.5), reportPdfInk(), Qt::AlignLeft, textX, top);
            top += 17;
        }
        for (const QString& line : address) {
            breakLineIfNeeded(top, 11.5);
            drawRaw(line, addressFont, reportPdfMutedInk(), Qt::AlignLeft, textX, top);
            top += 11.5;
        }
        // Only an address too long for a page has moved on to another one.
        const double ruleY = pageCount == startPage ? kTop + std::max(textH, boxH) + 9 : top + 9;
        drawRule(reportPdfRuleColor(), kLeft, kRight, ruleY, 0.6);
        y = ruleY + 12;
    }
    const QFont titleFont = reportPdfFont(true, 16);
    for (const QString& line : wrapText(frame.title, titleFont, kContentWidth)) {
        breakLineIfNeeded(y, 20);
        drawRaw(line, titleFont, reportPdfInk(), Qt::AlignLeft, kLeft, y);
        y += 20;
    }
    if (!frame.subtitle.isEmpty()) {
        const QFont font = reportPdfFont(false, 9.5);
        for (const QString& line : wrapText(frame.subtitle, font, kContentWidth)) {
            breakLineIfNeeded(y, 13);
            drawRaw(line, font, reportPdfMutedInk(), Qt::AlignLeft, kLeft, y);
            y += 13;
        }
    }
    drawRule(reportPdfAccent(), kLeft, kRight, y + 6, 1.1);
    y = contentTop = y + 6 + 12;
}

void ReportPdfCanvas::drawFields(const QList<ReportPdfField>& fields, int columns)
{
    const int c = std::max(1, columns);
    struct Placed
    {
        QString label;
        QStringList lines;
        int column = 0;
        bool first = false;
    };
    struct Row
    {
        std::vector<Placed> fields;
        double height = 0;
    };

    const QString patientLabel = QCoreApplication::translate("ReportPdf", "Paciente");
    const QFont labelFont = reportPdfFont(true, 8);
    const QFont valueFont = reportPdfFont(false, 10.5);
    const QFont firstFont = reportPdfFont(true, 11);
    const double w = (475.28 - (c - 1) * 14) / c;
    const double pitch = w + 14;

    std::vector<Row> rows;
    int used = c; // forces a first row
    bool first = true;
    for (const ReportPdfField& f : fields) {
        if (hidePatientName && (f.label == patientLabel || f.label == QLatin1String("Paciente")))
            continue;
        const QString value = scrubPatientName(f.value).trimmed();
        if (value.isEmpty())
            continue;
        const int span = std::clamp(f.span, 1, c);
        if (used + span > c) {
            rows.emplace_back();
            used = 0;
        }
        Placed p;
        p.label = f.label.toUpper();
        p.column = used;
        p.first = first;
        p.lines = wrapRaw(value, first ? firstFont : valueFont, span * w + (span - 1) * 14).mid(0, 3);
        used += span;
        first = false;
        rows.back().fields.push_back(std::move(p));
    }
    if (rows.empty())
        return;
    for (Row& r : rows) {
        int most = 1;
        for (const Placed& p : r.fields)
            most = std::max(most, static_cast<int>(p.lines.size()));
        r.height = 12 + 15.0 * most;
    }

    // Rows go on as many pages as they need: a box never runs past the
    // content bottom unless a single row is taller than a page.
    std::size_t next = 0;
    while (next < rows.size()) {
        double boxH = 18 - 5;
        for (std::size_t i = next; i < rows.size(); ++i)
            boxH += rows[i].height + 5;
        if (y + boxH + 10 > breakLimit() && !atPageTop()) {
            drawFooter();
            newPage();
        }
        std::size_t end = rows.size();
        double h = 18 - 5;
        for (std::size_t i = next; i < rows.size(); ++i) {
            if (i > next && y + h + rows[i].height + 5 > breakLimit()) {
                end = i;
                break;
            }
            h += rows[i].height + 5;
        }
        const double boxTop = y;
        fillBox(QRectF(kLeft, boxTop, kContentWidth, h), kBoxTint, 3);
        double rowTop = boxTop + 9;
        for (std::size_t i = next; i < end; ++i) {
            for (const Placed& p : rows[i].fields) {
                const double x = 60 + p.column * pitch;
                drawRaw(p.label, labelFont, reportPdfMutedInk(), Qt::AlignLeft, x, rowTop);
                double top = rowTop + 12;
                for (const QString& line : p.lines) {
                    drawRaw(line, p.first ? firstFont : valueFont, reportPdfInk(), Qt::AlignLeft, x, top);
                    top += 15;
                }
            }
            rowTop += rows[i].height + 5;
        }
        y = boxTop + h + 12;
        next = end;
        if (next < rows.size()) {
            drawFooter();
            newPage();
        }
    }
}

void ReportPdfCanvas::drawInfoBox(const QStringList& entries)
{
    struct Line
    {
        QString text;
        bool bold = false;
    };
    const QFont boldFont = reportPdfFont(true, 10.5);
    const QFont plainFont = reportPdfFont(false, 10);
    std::vector<Line> lines;
    bool first = true;
    for (const QString& entry : entries) {
        const QString text = scrubPatientName(entry).trimmed();
        if (text.isEmpty())
            continue;
        for (const QString& l : wrapRaw(text, first ? boldFont : plainFont, 475.28))
            lines.push_back({l, first});
        first = false;
    }
    std::size_t next = 0;
    while (next < lines.size()) {
        const double whole = (lines.size() - next) * 14.5 + 18;
        if (y + whole + 10 > breakLimit() && !atPageTop()) {
            drawFooter();
            newPage();
        }
        // As many lines as fit above the content bottom, at least one.
        const auto room = static_cast<std::size_t>(std::max(1.0, std::floor((breakLimit() - y - 18) / 14.5)));
        const std::size_t end = std::min(lines.size(), next + room);
        const double boxTop = y;
        const double h = (end - next) * 14.5 + 18;
        fillBox(QRectF(kLeft, boxTop, kContentWidth, h), kBoxTint, 3);
        double top = boxTop + 9;
        for (std::size_t i = next; i < end; ++i) {
            drawRaw(lines[i].text, lines[i].bold ? boldFont : plainFont, reportPdfInk(), Qt::AlignLeft, 60,
                    top);
            top += 14.5;
        }
        y = boxTop + h + 12;
        next = end;
        if (next < lines.size()) {
            drawFooter();
            newPage();
        }
    }
}

} // namespace qd::app
