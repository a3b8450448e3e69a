// Report documents on PDF pages.
#include "report/pdf/report_document_pdf.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <vector>

namespace qd::app {

namespace {

struct LineSpan
{
    double top;
    double bottom;
};

std::vector<LineSpan> lineSpans(QTextDocument* document)
{
    std::vector<LineSpan> spans;
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        const QRectF rect = layout->blockBoundingRect(b);
        const QTextLayout* text = b.layout();
        if (!text || text->lineCount() == 0) {
            spans.push_back({rect.top(), rect.bottom()});
            continue;
        }
        for (int i = 0; i < text->lineCount(); ++i) {
            const QTextLine line = text->lineAt(i);
            const double top = rect.top() + line.y();
            spans.push_back({top, top + line.height()});
        }
    }
    return spans;
}

} // namespace

bool paintReportDocument(ReportPdfCanvas& canvas, QTextDocument* document)
{
    if (!document)
        return true;
    document->documentLayout()->setPaintDevice(canvas.device);
    document->setDocumentMargin(0);
    document->setTextWidth(ReportPdfCanvas::kContentWidth);
    const double total = document->documentLayout()->documentSize().height();
    const std::vector<LineSpan> spans = lineSpans(document);
    double from = 0;
    while (from < total - 0.01) {
        const double room = ReportPdfCanvas::contentBottom() - canvas.y;
        double to = std::min(total, from + room);
        // The page ends above the first line it would cut.
        for (const LineSpan& s : spans)
            if (s.top < to - 0.01 && s.bottom > to + 0.01 && s.top > from + 0.01)
                to = std::min(to, s.top);
        if (to <= from + 0.01)
            to = std::min(total, from + room);
        if (canvas.painter) {
            QPainter* p = canvas.painter;
            p->save();
            p->translate(ReportPdfCanvas::kLeft, canvas.y - from);
            const QRectF clip(0, from, ReportPdfCanvas::kContentWidth, to - from);
            p->setClipRect(clip);
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = clip;
            context.palette.setColor(QPalette::Text, Qt::black);
            document->documentLayout()->draw(p, context);
            p->restore();
        }
        canvas.y += to - from;
        from = to;
        if (from < total - 0.01) {
            canvas.drawFooter();
            canvas.newPage();
        }
    }
    return true;
}

} // namespace qd::app
