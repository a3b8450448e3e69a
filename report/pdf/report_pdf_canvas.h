// The page-drawing context of every report PDF: A4 pages in points, the
// report fonts and colours, a vertical cursor, page breaks with header and
// footer, and the removal of a hidden patient name from what is printed.
#pragma once

#include "report/pdf/patient_name_scrub.h"
#include "report/pdf/report_pdf_frame.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>

class QPainter;
class QPaintDevice;

namespace qd::app {

// Registers the three report fonts (Noto Sans regular and bold, Noto Sans
// Math) from ":/fontes/" once per process.
void registerReportPdfFonts();
// A report font: Noto Sans with Noto Sans Math behind it (or "Helvetica" when
// the fonts could not be registered), no hinting, bold or normal weight.
QFont reportPdfFont(bool bold, double pointSize);
QFont reportPdfFontStyled(bool bold, QFont::Style style, double pointSize);

QColor reportPdfInk();
QColor reportPdfMutedInk();
QColor reportPdfRuleColor();
QColor reportPdfAccent();
QColor reportPdfHeaderFill();
QColor reportPdfWarmAccent();
// Ink or white, whichever reads on `fill`.
QColor reportPdfTextOn(const QColor& fill);

// The texts trimmed, empty ones dropped, the rest joined by `separator`.
QString joinNonEmpty(const QStringList& texts, const QString& separator);

// Raised when a document would need more than ReportPdfCanvas::kMaxPages
// pages; only the writer and the renderer catch it.
struct ReportPdfTooLong
{};

// One identification field; `span` is the number of columns it takes.
struct ReportPdfField
{
    QString label;
    QString value;
    int span = 1;
};

class ReportPdfCanvas
{
public:
    // Returns the painter of the page with the given 0-based index, or null
    // to lay the page out without drawing it.
    using PageProvider = std::function<QPainter*(int)>;

    // Page geometry in points (A4, origin at the top-left of the paper).
    static constexpr double kPageWidth = 595.28;
    static constexpr double kPageHeight = 841.89;
    static constexpr double kLeft = 51;
    static constexpr double kRight = 544.28;
    static constexpr double kContentWidth = 493.28;
    static constexpr double kCentre = 297.64;
    static constexpr double kTop = 45;
    static constexpr double kContentBottom = 769.89;
    static constexpr double kFooterRule = 781.89;
    static constexpr int kMaxPages = 60;

    // Starts page 1 (the provider is asked for page 0 here already).
    ReportPdfCanvas(const ReportPdfFrame& frame, int totalPages, PageProvider pageProvider,
                    QPaintDevice* device);
    ReportPdfCanvas(const ReportPdfCanvas&) = delete;
    ReportPdfCanvas& operator=(const ReportPdfCanvas&) = delete;

    static double contentBottom() { return kContentBottom; }

    // Measuring and drawing. Every width is measured on `device`, so a pass
    // without painter takes exactly the decisions of the painting pass.
    double textWidth(const QString& text, const QFont& font) const;
    QStringList wrapText(const QString& text, const QFont& font, double width) const;
    // One line, its top at `top`; `align` 1 left of x, 2 ending at x, 4 centred on x.
    void drawText(const QString& text, const QFont& font, const QColor& colour, int align, double x,
                  double top);
    void drawRule(const QColor& colour, double x1, double x2, double y, double penWidth);
    void fillBox(const QRectF& rect, const QColor& colour, double radius);

    // Page flow.
    void newPage();
    void reserve(double height);
    void drawFooter();
    void drawHeader();
    void drawFields(const QList<ReportPdfField>& fields, int columns);
    void drawInfoBox(const QStringList& lines);
    // The text without the patient's name when the name is hidden.
    QString scrubPatientName(const QString& text) const;

    QPainter* painter = nullptr;
    PageProvider pageProvider;
    QPaintDevice* device = nullptr;
    ReportPdfFrame frame;
    int totalPages = 0;
    int pageCount = 0;
    double y = kTop;
    double contentTop = kTop;
    QString sectionTitle;
    QImage logo;
    double bottomReserve = 0;
    bool footerTagFits = true;
    bool measureOnly = false;
    double measuredHeight = 0;
    QStringList patientNameVariants;
    bool hidePatientName = false;

private:
    bool atPageTop() const { return y <= contentTop + 0.5; }
    double breakLimit() const { return kContentBottom - bottomReserve; }
    // Footer and a new page when a line of `height` at `top` would pass the
    // content bottom; `top` then moves to the new page's cursor.
    void breakLineIfNeeded(double& top, double height);
    QStringList wrapRaw(const QString& text, const QFont& font, double width) const;
    void drawRaw(const QString& text, const QFont& font, const QColor& colour, int align, double x,
                 double top);

    PatientNameScrubber scrubber_;
};

} // namespace qd::app
