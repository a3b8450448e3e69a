// The report PDF canvas on its own: wrapping, alignment, fonts, page flow
// and identification boxes laid out on the 72-dpi measuring device, and the
// removal of a hidden patient name from texts.
#include "report/pdf/report_pdf_canvas.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace qd::app;

// The measuring device of the writer, and an image page to see what is drawn.
struct Device
{
    QByteArray bytes;
    QBuffer buffer{&bytes};
    std::unique_ptr<QPdfWriter> pdf;
    Device()
    {
        buffer.open(QIODevice::WriteOnly);
        pdf = std::make_unique<QPdfWriter>(&buffer);
        pdf->setResolution(72);
    }
};

ReportPdfFrame plainFrame()
{
    ReportPdfFrame f;
    f.branding = ReportPdfBranding();
    f.choices.includePatientName = true;
    return f;
}

// A canvas that lays out without drawing.
std::unique_ptr<ReportPdfCanvas> layoutCanvas(Device& d, const ReportPdfFrame& f = plainFrame())
{
    return std::make_unique<ReportPdfCanvas>(
        f, 0, [](int) -> QPainter* { return nullptr; }, d.pdf.get());
}

TEST(ReportPdfCanvas, WrapText)
{
    Device d;
    auto c = layoutCanvas(d);
    const QFont font = reportPdfFont(false, 10);
    EXPECT_EQ(c->wrapText(QString(), font, 100), QStringList{QString()});
    EXPECT_EQ(c->wrapText(QStringLiteral("fígado\n\nbaço"), font, 100),
              (QStringList{QStringLiteral("fígado"), QString(), QStringLiteral("baço")}));
    // Runs of blanks inside a line stay; a leading blank of a new line goes.
    EXPECT_EQ(c->wrapText(QStringLiteral("a  b"), font, 400), QStringList{QStringLiteral("a  b")});
    const QStringList words =
        c->wrapText(QStringLiteral("nódulo hipodenso no segmento hepático VII"), font, 80);
    for (const QString& line : words) {
        EXPECT_LE(c->textWidth(line, font), 80);
        EXPECT_FALSE(line.startsWith(QLatin1Char(' ')));
    }
    EXPECT_EQ(words.join(QLatin1Char(' ')), QStringLiteral("nódulo hipodenso no segmento hepático VII"));

    // A word wider than the line is cut into the longest runs that fit.
    const QString word = QStringLiteral("pneumoultramicroscopicossilicovulcanoconiótico");
    const QStringList cut = c->wrapText(word, font, 60);
    ASSERT_GT(cut.size(), 2);
    EXPECT_EQ(cut.join(QString()), word);
    for (int i = 0; i + 1 < cut.size(); ++i) {
        EXPECT_LE(c->textWidth(cut[i], font), 60);
        EXPECT_GT(c->textWidth(cut[i] + cut[i + 1].left(1), font), 60); // the longest run
    }
    // Narrower than one character: one character per line.
    EXPECT_EQ(c->wrapText(QStringLiteral("WM"), font, 1),
              (QStringList{QStringLiteral("W"), QStringLiteral("M")}));
}

TEST(ReportPdfCanvas, FontsAndColours)
{
    const QFont bold = reportPdfFont(true, 12.5);
    const QFont plain = reportPdfFont(false, 9.5);
    // Qt 5 weights: bold is 75 and normal 50 (700/400 would be clamped).
    EXPECT_EQ(bold.weight(), QFont::Bold);
    EXPECT_EQ(plain.weight(), QFont::Normal);
    EXPECT_DOUBLE_EQ(bold.pointSizeF(), 12.5);
    EXPECT_EQ(plain.hintingPreference(), QFont::PreferNoHinting);
    EXPECT_EQ(plain.families().value(0), QStringLiteral("Noto Sans"));
    EXPECT_EQ(plain.families().value(1), QStringLiteral("Noto Sans Math"));
    EXPECT_EQ(QFontInfo(bold).family(), QStringLiteral("Noto Sans"));
    EXPECT_TRUE(QFontInfo(bold).bold());
    EXPECT_EQ(reportPdfFontStyled(false, QFont::StyleItalic, 8).style(), QFont::StyleItalic);

    EXPECT_EQ(reportPdfTextOn(Qt::white), QColor(0x1f, 0x29, 0x37));
    EXPECT_EQ(reportPdfTextOn(reportPdfAccent()), QColor(Qt::white));
    EXPECT_EQ(joinNonEmpty({QStringLiteral(" a "), QString(), QStringLiteral("  "), QStringLiteral("b")},
                           QStringLiteral(" · ")),
              QStringLiteral("a · b"));
}

TEST(ReportPdfCanvas, DrawTextAlignment)
{
    Device d;
    QImage page(596, 100, QImage::Format_RGB32);
    page.fill(Qt::white);
    page.setDotsPerMeterX(2835);
    page.setDotsPerMeterY(2835);
    QPainter p(&page);
    ReportPdfCanvas c(
        plainFrame(), 1, [&p](int) { return &p; }, d.pdf.get());
    const QFont font = reportPdfFont(true, 20);
    const auto inkColumns = [&page](int top, int bottom) {
        int first = -1, last = -1;
        for (int x = 0; x < page.width(); ++x) {
            for (int y = top; y < bottom; ++y) {
                if (qGray(page.pixel(x, y)) < 128) {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
            }
        }
        return std::pair{first, last};
    };
    c.drawText(QStringLiteral("MMMM"), font, Qt::black, Qt::AlignRight, ReportPdfCanvas::kRight, 0);
    c.drawText(QStringLiteral("MMMM"), font, Qt::black, Qt::AlignHCenter, ReportPdfCanvas::kCentre, 30);
    c.drawText(QStringLiteral("\tMM"), font, Qt::black, Qt::AlignLeft, 100, 60);
    c.drawText(QString(), font, Qt::black, Qt::AlignLeft, 0, 60);
    p.end();
    const auto [rFirst, rLast] = inkColumns(0, 30);
    EXPECT_NEAR(rLast, 544, 3);
    const auto [cFirst, cLast] = inkColumns(30, 60);
    EXPECT_NEAR((cFirst + cLast) / 2.0, 297.6, 2);
    // The tab became a blank: the M starts one blank to the right of x 100.
    const auto [tFirst, tLast] = inkColumns(60, 100);
    EXPECT_GT(tFirst, 102);
    EXPECT_LT(tFirst, 100 + c.textWidth(QStringLiteral(" "), font) + 4);
    (void)rFirst;
    (void)tLast;
}

TEST(ReportPdfCanvas, PageFlowAndLimit)
{
    Device d;
    auto c = layoutCanvas(d);
    EXPECT_EQ(c->pageCount, 1);
    // A header with no branding starts its title at 45.
    c->drawHeader();
    EXPECT_DOUBLE_EQ(c->y, 45 + 20 + 6 + 12);
    EXPECT_DOUBLE_EQ(c->contentTop, c->y);

    // A block at the top of a page stays there, even when taller than a page.
    c->drawFooter();
    c->newPage();
    EXPECT_DOUBLE_EQ(c->y, 72); // no open section
    c->reserve(2000);
    EXPECT_EQ(c->pageCount, 2);
    c->sectionTitle = QStringLiteral("Achados");
    c->y = 700;
    c->reserve(80); // 780 > 769.89: next page, under the continuation heading
    EXPECT_EQ(c->pageCount, 3);
    EXPECT_DOUBLE_EQ(c->y, 90);
    c->bottomReserve = 100;
    c->y = 600;
    c->reserve(70);
    EXPECT_EQ(c->pageCount, 4);

    while (c->pageCount < ReportPdfCanvas::kMaxPages)
        c->newPage();
    EXPECT_THROW(c->newPage(), ReportPdfTooLong);
    EXPECT_EQ(c->pageCount, 60);
}

TEST(ReportPdfCanvas, FooterTagFits)
{
    Device d;
    ReportPdfFrame f = plainFrame();
    f.branding.physician = QStringLiteral("Dra. Helena Prado");
    f.branding.registration = QStringLiteral("CRM-SP 123456 · RQE 55");
    f.footerTag = QStringLiteral("Gerado pelo Orvane Pro");
    EXPECT_TRUE(layoutCanvas(d, f)->footerTagFits);
    f.footerTag = QString(120, QLatin1Char('x'));
    EXPECT_FALSE(layoutCanvas(d, f)->footerTagFits);
    f.branding.physician.clear();
    f.branding.registration.clear();
    f.footerTag = QString(90, QLatin1Char('x')); // fits the whole line, not beside a name
    EXPECT_TRUE(layoutCanvas(d, f)->footerTagFits);
}

TEST(ReportPdfCanvas, IdentificationFields)
{
    Device d;
    auto c = layoutCanvas(d);
    // Spans 2, 2, 1 in three columns: the first field alone, then the others.
    c->y = 100;
    c->drawFields({{QStringLiteral("Paciente"), QStringLiteral("Ana"), 2},
                   {QStringLiteral("Exame"), QStringLiteral("TC de tórax"), 2},
                   {QStringLiteral("Data"), QStringLiteral("05/03/2026"), 1}},
                  3);
    EXPECT_DOUBLE_EQ(c->y, 100 + (18 + 27 + 27 + 5) + 12);

    // Four wrapped lines of a value print three: the row is 12 + 3 × 15.
    c->y = 100;
    c->drawFields(
        {{QStringLiteral("Indicação"), QString(60, QLatin1Char('m')).split(QString()).join(' '), 1}}, 3);
    EXPECT_DOUBLE_EQ(c->y, 100 + (18 + 57) + 12);

    // Empty values and no fields move nothing.
    c->y = 100;
    c->drawFields({{QStringLiteral("Prontuário"), QStringLiteral("  "), 1}}, 3);
    c->drawInfoBox({QStringLiteral(" "), QString()});
    EXPECT_DOUBLE_EQ(c->y, 100);
}

TEST(ReportPdfCanvas, HiddenNameVariantsAndFields)
{
    Device d;
    ReportPdfFrame f = plainFrame();
    f.choices.includePatientName = false;
    f.patientName = QStringLiteral("SOUZA^MARIA");
    EXPECT_EQ(layoutCanvas(d, f)->patientNameVariants,
              (QStringList{QStringLiteral("SOUZA^MARIA"), QStringLiteral("SOUZA MARIA"),
                           QStringLiteral("MARIA SOUZA")}));
    f.patientName = QStringLiteral("Maria Souza");
    EXPECT_EQ(layoutCanvas(d, f)->patientNameVariants, QStringList{QStringLiteral("Maria Souza")});
    f.patientName.clear();
    EXPECT_TRUE(layoutCanvas(d, f)->patientNameVariants.isEmpty());

    // The "Paciente" field goes entirely; a value made only of the name too.
    f.patientName = QStringLiteral("SOUZA^MARIA");
    auto c = layoutCanvas(d, f);
    c->y = 100;
    c->drawFields({{QStringLiteral("Paciente"), QStringLiteral("Maria Souza"), 3},
                   {QStringLiteral("Acompanhante"), QStringLiteral("MARIA SOUZA"), 3}},
                  3);
    EXPECT_DOUBLE_EQ(c->y, 100);
}

TEST(ReportPdfScrub, PatientNameRemoval)
{
    const QStringList silva = patientNameVariantsOf(QStringLiteral("SILVA^JOAO CARLOS"));
    const QStringList ana = patientNameVariantsOf(QStringLiteral("Ana"));
    const QStringList initials = patientNameVariantsOf(QStringLiteral("J^S"));
    const struct
    {
        const char* text;
        const QStringList& variants;
        const char* expected;
    } rows[] = {
        {"Paciente: João Carlos Silva · 61 anos", silva, "61 anos"},
        {"Paciente: SILVA^JOAO CARLOS · Prontuário 7788", silva, "Prontuário 7788"},
        {"Exame de Joa\u0303o Carlos Silva realizado hoje", silva, "Exame de  realizado hoje"},
        {"SILVA, JOÃO CARLOS", silva, ""},
        {"Silvana Joaozinho Carlos", silva, "Silvana Joaozinho Carlos"},
        {"Carlos Silva Junior", silva, "Carlos Silva Junior"},
        // Short names only as a whole piece between "·".
        {"Ana · 34 anos · Banana", ana, "34 anos · Banana"},
        {"Ana Maria compareceu", ana, "Ana Maria compareceu"},
        {"J S · TC de crânio", initials, "TC de crânio"},
        {"Paciente: Jos · TC", initials, "Paciente: Jos · TC"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(scrubPatientName(QString::fromUtf8(r.text), r.variants), QString::fromUtf8(r.expected))
            << r.text;
    }
    // Nothing matched: the very same text, blanks and all.
    const QString untouched = QStringLiteral("  sem nome  ·  ");
    EXPECT_EQ(scrubPatientName(untouched, silva), untouched);
}

} // namespace
