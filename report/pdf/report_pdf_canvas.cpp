// The report PDF canvas: fonts, colours and text primitives on A4 pages in
// points, laid out identically whether or not a painter draws them.
#include "report/pdf/report_pdf_canvas.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMutex>
#include <QPainter>

// The fonts live in a static library; naming its initialiser keeps the
// linker from dropping them.
static void initReportFontsResource()
{
    Q_INIT_RESOURCE(fontes_laudo);
}

namespace qd::app {

namespace {

QMutex fontMutex;
QString regularFamily;
QString mathFamily;

QString registerFont(const char* file)
{
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fontes/") + QLatin1String(file));
    if (id < 0)
        return {};
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
}

} // namespace

void registerReportPdfFonts()
{
    const QMutexLocker lock(&fontMutex);
    if (!regularFamily.isEmpty() && QFontDatabase().families().contains(regularFamily))
        return;
    initReportFontsResource();
    regularFamily = registerFont("NotoSans-Regular.ttf");
    registerFont("NotoSans-Bold.ttf");
    mathFamily = registerFont("NotoSansMath-Regular.ttf");
}

QFont reportPdfFontStyled(bool bold, QFont::Style style, double pointSize)
{
    registerReportPdfFonts();
    QFont font;
    {
        const QMutexLocker lock(&fontMutex);
        if (!regularFamily.isEmpty()) {
            QStringList families{regularFamily};
            if (!mathFamily.isEmpty())
                families << mathFamily;
            font.setFamily(regularFamily);
            font.setFamilies(families);
        } else {
            font.setFamily(QStringLiteral("Helvetica"));
            font.setStyleHint(QFont::SansSerif);
        }
    }
    font.setPointSizeF(pointSize);
    // Qt 5 weights run 0..99: Normal is 50 and Bold 75 (400 and 700 elsewhere).
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setStyle(style);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont reportPdfFont(bool bold, double pointSize)
{
    return reportPdfFontStyled(bold, QFont::StyleNormal, pointSize);
}

QColor reportPdfInk()
{
    return QColor(0x1f, 0x29, 0x37);
}
QColor reportPdfMutedInk()
{
    return QColor(0x5f, 0x6b, 0x7a);
}
QColor reportPdfRuleColor()
{
    return QColor(0xd3, 0xd9, 0xdf);
}
QColor reportPdfAccent()
{
    return QColor(0x2f, 0x48, 0x5e);
}
QColor reportPdfHeaderFill()
{
    return QColor(0xe6, 0xeb, 0xf0);
}
QColor reportPdfWarmAccent()
{
    return QColor(0xa1, 0x5c, 0x0b);
}

QColor reportPdfTextOn(const QColor& fill)
{
    const double luma = 0.299 * fill.redF() + 0.587 * fill.greenF() + 0.114 * fill.blueF();
    return luma > 0.62 ? reportPdfInk() : QColor(Qt::white);
}

QString joinNonEmpty(const QStringList& texts, const QString& separator)
{
    QStringList kept;
    for (const QString& t : texts) {
        if (const QString s = t.trimmed(); !s.isEmpty())
            kept << s;
    }
    return kept.join(separator);
}

ReportPdfCanvas::ReportPdfCanvas(const ReportPdfFrame& pdfFrame, int pageCount, PageProvider provider,
                                 QPaintDevice* paintDevice)
    : pageProvider(std::move(provider)), device(paintDevice), frame(pdfFrame), totalPages(pageCount)
{
    logo = loadReportPdfLogo(frame.branding, 200);
    hidePatientName = !frame.choices.includePatientName;
    if (hidePatientName) {
        patientNameVariants = patientNameVariantsOf(frame.patientName);
        scrubber_ = PatientNameScrubber(patientNameVariants);
    }
    const QFont small = reportPdfFont(false, 8);
    const QString brandingLine =
        joinNonEmpty({frame.branding.physician, frame.branding.registration}, QStringLiteral(" · "));
    const double reserved = brandingLine.isEmpty() ? 0 : textWidth(brandingLine, small) + 24;
    const QString tag = scrubPatientName(frame.footerTag);
    footerTagFits = tag.isEmpty() || textWidth(tag, small) <= kContentWidth - reserved;
    newPage();
}

double ReportPdfCanvas::textWidth(const QString& text, const QFont& font) const
{
    return QFontMetricsF(font, device).horizontalAdvance(text);
}

QStringList ReportPdfCanvas::wrapText(const QString& text, const QFont& font, double width) const
{
    // A name split over two lines would escape the removal: remove it first.
    return wrapRaw(scrubPatientName(text), font, width);
}

QStringList ReportPdfCanvas::wrapRaw(const QString& text, const QFont& font, double width) const
{
    const QFontMetricsF fm(font, device);
    const auto fits = [&](const QString& s) { return fm.horizontalAdvance(s) <= width; };
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString current;
        for (QString word : paragraph.split(QLatin1Char(' '))) {
            const QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
            if (fits(candidate)) {
                current = candidate;
                continue;
            }
            if (!current.isEmpty()) {
                lines << current;
                current.clear();
            }
            // A word wider than the line is cut between characters, no hyphen.
            while (!fits(word) && word.size() >= 2) {
                int n = word.size() - 1;
                while (n >= 2 && !fits(word.left(n)))
                    --n;
                if (n < 2)
                    n = 1;
                lines << word.left(n);
                word = word.mid(n);
            }
            current = word;
        }
        lines << current;
    }
    return lines;
}

void ReportPdfCanvas::drawText(const QString& text, const QFont& font, const QColor& colour, int align,
                               double x, double top)
{
    drawRaw(scrubPatientName(text), font, colour, align, x, top);
}

void ReportPdfCanvas::drawRaw(const QString& text, const QFont& font, const QColor& colour, int align,
                              double x, double top)
{
    if (!painter || text.isEmpty())
        return;
    QString line = text;
    line.replace(QLatin1Char('\t'), QLatin1Char(' '));
    painter->setFont(font);
    painter->setPen(colour);
    const QFontMetricsF fm(font, device);
    const double w = fm.horizontalAdvance(line);
    double left = x;
    if (align & Qt::AlignRight)
        left = x - w;
    else if (align & Qt::AlignHCenter)
        left = x - w / 2;
    painter->drawText(QPointF(left, top + fm.ascent()), line);
}

void ReportPdfCanvas::drawRule(const QColor& colour, double x1, double x2, double yy, double penWidth)
{
    if (!painter)
        return;
    painter->save();
    painter->setPen(QPen(colour, penWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawLine(QPointF(x1, yy), QPointF(x2, yy));
    painter->restore();
}

void ReportPdfCanvas::fillBox(const QRectF& rect, const QColor& colour, double radius)
{
    if (!painter)
        return;
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    if (radius > 0)
        painter->drawRoundedRect(rect, radius, radius, Qt::AbsoluteSize);
    else
        painter->drawRect(rect);
    painter->restore();
}

QString ReportPdfCanvas::scrubPatientName(const QString& text) const
{
    return scrubber_.isEmpty() ? text : scrubber_.scrub(text);
}

} // namespace qd::app
