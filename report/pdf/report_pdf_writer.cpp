// The report PDF writer and page renderer: a measuring pass that counts the
// pages, then a painting pass that knows the total for the footers.
#include "report/pdf/report_pdf_writer.h"

#include "platform/atomic_file.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>
#include <memory>
#include <optional>

namespace qd::app {

namespace {

QString tooLongMessage()
{
    return QCoreApplication::translate("ReportPdf", "O laudo passou de %1 páginas; o PDF não foi gerado.")
        .arg(ReportPdfCanvas::kMaxPages);
}

// Text is measured on an in-memory PDF device at 72 dpi (one unit, one
// point) in both passes, so line and page breaks agree between them and
// between a PDF and rendered images.
struct MeasuringDevice
{
    QByteArray bytes;
    QBuffer buffer{&bytes};
    std::unique_ptr<QPdfWriter> writer;

    MeasuringDevice()
    {
        buffer.open(QIODevice::WriteOnly);
        writer = std::make_unique<QPdfWriter>(&buffer);
        writer->setResolution(72);
        writer->setPageSize(QPageSize(QPageSize::A4));
        writer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    }
};

// The page count of the document, or nothing when the body refused or the
// document is too long (with the message in `*error`).
std::optional<int> countPages(const ReportPdfFrame& frame, const ReportPdfBody& body, QPaintDevice* device,
                              QString* error)
{
    try {
        ReportPdfCanvas canvas(
            frame, 0, [](int) -> QPainter* { return nullptr; }, device);
        if (!body(canvas, error))
            return std::nullopt;
        canvas.drawFooter();
        return canvas.pageCount;
    } catch (const ReportPdfTooLong&) {
        if (error)
            *error = tooLongMessage();
        return std::nullopt;
    }
}

void turnOnHints(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

// A PDF file is whole when it starts with its header and ends with the
// end-of-file marker the writer puts last.
bool isWholePdf(const QByteArray& bytes)
{
    return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF");
}

} // namespace

bool writeReportPdf(const QString& path, const ReportPdfFrame& frame, const ReportPdfBody& body,
                    QString* error)
{
    MeasuringDevice measuring;
    const std::optional<int> total = countPages(frame, body, measuring.writer.get(), error);
    if (!total)
        return false;

    // The document is painted in memory: the file at `path` changes only
    // once a whole PDF exists, never to a half-written one.
    QByteArray pdf;
    bool painted = false;
    bool bodyOk = false;
    {
        QBuffer out(&pdf);
        out.open(QIODevice::WriteOnly);
        QPdfWriter writer(&out);
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        // The metadata title is printed nowhere but read by every PDF viewer:
        // a hidden name is removed from it like from the pages.
        const QString title = frame.documentTitle.isEmpty() ? frame.title : frame.documentTitle;
        writer.setTitle(frame.choices.includePatientName
                            ? title
                            : scrubPatientName(title, patientNameVariantsOf(frame.patientName)));
        writer.setCreator(QStringLiteral("Orvane Pro"));
        QPainter painter;
        bool beginFailed = false;
        const auto provider = [&](int index) -> QPainter* {
            if (beginFailed)
                return nullptr;
            if (index == 0) {
                if (!painter.begin(&writer)) {
                    beginFailed = true;
                    return nullptr;
                }
                turnOnHints(painter);
                return &painter;
            }
            writer.newPage();
            return &painter;
        };
        try {
            ReportPdfCanvas canvas(frame, *total, provider, measuring.writer.get());
            bodyOk = body(canvas, error);
            canvas.drawFooter();
        } catch (const ReportPdfTooLong&) {
            if (painter.isActive())
                painter.end();
            if (error)
                *error = tooLongMessage();
            return false;
        }
        painted = !beginFailed && painter.isActive() && painter.end();
        out.close();
    }
    if (!bodyOk)
        return false; // the body's own message; nothing was written
    const auto cannotWrite = [&]() {
        if (error)
            *error = QCoreApplication::translate("ReportPdf", "Não foi possível gravar %1.").arg(path);
        return false;
    };
    if (!painted || !isWholePdf(pdf))
        return cannotWrite();
    if (!platform::writeFileAtomically(path, pdf).ok)
        return cannotWrite();
    return true;
}

std::vector<QImage> renderReportPdfPages(const ReportPdfFrame& frame, const ReportPdfBody& body, int dpi)
{
    std::vector<QImage> pages;
    if (dpi <= 0)
        return pages;
    MeasuringDevice measuring;
    const std::optional<int> total = countPages(frame, body, measuring.writer.get(), nullptr);
    if (!total)
        return pages;
    const double s = dpi / 72.0;
    const QSize size(static_cast<int>(std::lround(ReportPdfCanvas::kPageWidth * s)),
                     static_cast<int>(std::lround(ReportPdfCanvas::kPageHeight * s)));
    pages.reserve(static_cast<std::size_t>(*total) + 1);
    std::unique_ptr<QPainter> painter;
    const auto provider = [&](int) -> QPainter* {
        if (painter)
            painter->end();
        QImage page(size, QImage::Format_RGB888);
        page.fill(Qt::white);
        // 72 dpi, so point sizes of fonts are device units before the scale.
        page.setDotsPerMeterX(2835);
        page.setDotsPerMeterY(2835);
        pages.push_back(std::move(page));
        painter = std::make_unique<QPainter>(&pages.back());
        turnOnHints(*painter);
        painter->scale(s, s);
        return painter.get();
    };
    try {
        ReportPdfCanvas canvas(frame, *total, provider, measuring.writer.get());
        body(canvas, nullptr);
        canvas.drawFooter();
    } catch (const ReportPdfTooLong&) {
        if (painter)
            painter->end();
        return {};
    }
    if (painter)
        painter->end();
    painter.reset();
    const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
    for (QImage& page : pages) {
        page.setDotsPerMeterX(dpm);
        page.setDotsPerMeterY(dpm);
    }
    return pages;
}

} // namespace qd::app
