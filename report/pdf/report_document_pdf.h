// Printing a rich-text report document through the one report PDF writer:
// the document is laid out at the canvas's content width and cut into pages
// between lines, so no line is split across two pages.
#pragma once

#include "report/pdf/report_pdf_canvas.h"

class QTextDocument;

namespace qd::app {

// Draws the document from the canvas's cursor on, breaking pages as needed.
// The document's layout device becomes the canvas's measuring device.
bool paintReportDocument(ReportPdfCanvas& canvas, QTextDocument* document);

} // namespace qd::app
