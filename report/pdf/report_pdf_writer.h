// The one writer of the report PDFs, and its sibling that renders the same
// pages into images.
#pragma once

#include "report/pdf/report_pdf_canvas.h"

#include <QImage>
#include <QString>

#include <functional>
#include <vector>

namespace qd::app {

// Draws the document's own content on the canvas, starting on page 1; false
// (with a message in `*error` when not null) aborts. Called once per pass, it
// must lay out the same document both times.
using ReportPdfBody = std::function<bool(ReportPdfCanvas&, QString* error)>;

// Writes the A4 PDF to `path`. The document is laid out once to count its
// pages (more than 60 are refused before anything is written), painted in
// memory, checked to be a whole PDF and only then put in place atomically,
// so a failure leaves an earlier file at `path` as it was. True only when the
// whole file is in place.
bool writeReportPdf(const QString& path, const ReportPdfFrame& frame, const ReportPdfBody& body,
                    QString* error);

// The same pages as RGB images at `dpi`; empty on any failure.
std::vector<QImage> renderReportPdfPages(const ReportPdfFrame& frame, const ReportPdfBody& body, int dpi);

} // namespace qd::app
