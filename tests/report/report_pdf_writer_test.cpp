// The report PDF writer on real files, read back with poppler: a branded
// multi-page report page by page, its pixels, the 60-page limit, failures
// that must never pass for success, and a hidden patient name.
#include "report/pdf/report_pdf_writer.h"
#include "tests/report/report_pdf_support.h"
#include "tests/support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace qd::app;
using namespace qd::test::pdf;

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A red logo three times as wide as high, so its box is 126 × 42 pt.
QString writeLogo(const QTemporaryDir& dir)
{
    QImage logo(300, 100, QImage::Format_RGB32);
    logo.fill(QColor(220, 0, 0));
    const QString path = dir.filePath(QStringLiteral("logo.png"));
    logo.save(path);
    return path;
}

ReportPdfFrame brandedFrame(const QString& logoPath)
{
    ReportPdfFrame f;
    f.title = QStringLiteral("Laudo de tomografia computadorizada do abdome");
    f.subtitle = QStringLiteral("Laudo estruturado · fígado");
    f.patientLine = QStringLiteral("Paciente: Maria Aparecida Souza · 54 anos");
    f.patientName = QStringLiteral("SOUZA^MARIA APARECIDA");
    f.footerTag = QStringLiteral("Gerado pelo Orvane Pro");
    f.documentTitle = QStringLiteral("Laudo TC abdome - Orvane");
    f.generatedAt = QDateTime(QDate(2026, 3, 5), QTime(14, 7));
    f.branding.clinic = QStringLiteral("Clínica Imagem São Lucas");
    f.branding.address = QStringLiteral("Rua das Acácias, 120 · Campinas-SP · (19) 3232-0000");
    f.branding.physician = QStringLiteral("Dra. Helena Prado");
    f.branding.registration = composeRegistrationLine(QStringLiteral("CRM-SP 123456"), QStringLiteral("55"));
    f.branding.footer = QStringLiteral("www.saolucas.example");
    f.branding.logoPath = logoPath;
    f.choices.includePatientName = true;
    return f;
}

// Header, identification, a box of plain lines and `lines` findings.
ReportPdfBody reportBody(int lines)
{
    return [lines](ReportPdfCanvas& c, QString*) {
        c.drawHeader();
        c.drawFields({{QStringLiteral("Paciente"), QStringLiteral("Maria Aparecida Souza"), 2},
                      {QStringLiteral("Data do exame"), QStringLiteral("05/03/2026"), 1},
                      {QStringLiteral("Prontuário"), QStringLiteral("778812"), 1},
                      {QStringLiteral("Solicitante"), QStringLiteral("Dr. Paulo Reis"), 2}},
                     3);
        c.sectionTitle = QStringLiteral("Achados");
        drawLines(c, lines);
        return true;
    };
}

TEST(ReportPdfWriter, BrandedReportPageByPage)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("laudo.pdf"));
    QString error;
    ASSERT_TRUE(writeReportPdf(pdf, brandedFrame(writeLogo(dir)), reportBody(130), &error))
        << error.toStdString();

    EXPECT_EQ(info(pdf, QStringLiteral("Title")), QStringLiteral("Laudo TC abdome - Orvane"));
    EXPECT_EQ(info(pdf, QStringLiteral("Creator")), QStringLiteral("Orvane Pro"));
    EXPECT_TRUE(info(pdf, QStringLiteral("Page size")).contains(QLatin1String("(A4)")));
    const int pages = info(pdf, QStringLiteral("Pages")).toInt();
    ASSERT_EQ(pages, 3);
    // The fonts travel inside the file, with their Unicode maps.
    const QString fontList = fonts(pdf);
    EXPECT_TRUE(fontList.contains(QLatin1String("NotoSans-Regular"))) << fontList.toStdString();
    EXPECT_TRUE(fontList.contains(QLatin1String("NotoSans-Bold"))) << fontList.toStdString();
    for (const QString& line : fontList.split(QLatin1Char('\n')).mid(2)) {
        if (!line.trimmed().isEmpty()) {
            // embedded, and with its Unicode map
            EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("\\byes\\s+(yes|no)\\s+yes\\b"))))
                << line.toStdString();
        }
    }

    int seen = 0;
    for (int k = 1; k <= pages; ++k) {
        const QString text = pageText(pdf, k);
        SCOPED_TRACE(k);
        EXPECT_TRUE(text.contains(QStringLiteral("Página %1 de %2").arg(k).arg(pages))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Gerado em 05/03/2026 14:07")));
        EXPECT_TRUE(text.contains(QStringLiteral("Dra. Helena Prado · CRM-SP 123456 · RQE 55")));
        EXPECT_TRUE(text.contains(QStringLiteral("Gerado pelo Orvane Pro")));
        EXPECT_TRUE(text.contains(QStringLiteral("Clínica Imagem São Lucas")));
        if (k == 1) {
            EXPECT_TRUE(text.contains(QStringLiteral("Laudo de tomografia computadorizada do abdome")));
            EXPECT_TRUE(text.contains(QStringLiteral("Rua das Acácias, 120")));
            EXPECT_TRUE(text.contains(QStringLiteral("PACIENTE")));
            EXPECT_TRUE(text.contains(QStringLiteral("Maria Aparecida Souza")));
            EXPECT_FALSE(text.contains(QStringLiteral("(continuação)")));
        } else {
            // Continuation header: title, patient line and the open section.
            EXPECT_TRUE(text.contains(QStringLiteral("Laudo de tomografia computadorizada do abdome")));
            EXPECT_TRUE(text.contains(QStringLiteral("Paciente: Maria Aparecida Souza · 54 anos")));
            EXPECT_TRUE(text.contains(QStringLiteral("Achados (continuação)")));
        }
        for (int i = seen + 1; text.contains(QStringLiteral("Achado %1:").arg(i)); ++i)
            seen = i;
    }
    EXPECT_EQ(seen, 130); // every line, in order, across the pages
}

TEST(ReportPdfWriter, FirstPagePixels)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("laudo.pdf"));
    ASSERT_TRUE(writeReportPdf(pdf, brandedFrame(writeLogo(dir)), reportBody(10), nullptr));
    const QImage page = renderedPage(pdf, 1);
    ASSERT_EQ(page.size(), QSize(595, 842));
    // The logo fills its 126 × 42 pt box at (51, 45).
    for (const QPoint p : {QPoint(53, 47), QPoint(114, 66), QPoint(175, 85)}) {
        const QColor c = page.pixelColor(p);
        EXPECT_GT(c.red(), 180) << p.x() << "," << p.y();
        EXPECT_LT(c.green(), 60) << p.x() << "," << p.y();
    }
    EXPECT_FALSE(inked(page, QRect(0, 0, 49, 842)));       // left margin
    EXPECT_FALSE(inked(page, QRect(547, 0, 48, 842)));     // right margin
    EXPECT_FALSE(inked(page, QRect(0, 0, 595, 43)));       // top margin
    EXPECT_TRUE(inked(page, QRect(193, 47, 200, 20)));     // clinic name beside the logo
    EXPECT_TRUE(inked(page, QRect(51, 781, 493, 2), 245)); // footer rule, light grey
    EXPECT_TRUE(inked(page, QRect(51, 787, 60, 9)));       // "Página 1 de 1"
    EXPECT_FALSE(inked(page, QRect(0, 815, 595, 27)));     // below the footer
}

TEST(ReportPdfWriter, RenderedPagesMatchThePdf)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("laudo.pdf"));
    const ReportPdfFrame frame = brandedFrame(writeLogo(dir));
    ASSERT_TRUE(writeReportPdf(pdf, frame, reportBody(70), nullptr));
    const std::vector<QImage> pages = renderReportPdfPages(frame, reportBody(70), 150);
    ASSERT_EQ(static_cast<int>(pages.size()), info(pdf, QStringLiteral("Pages")).toInt());
    for (const QImage& p : pages) {
        EXPECT_EQ(p.size(), QSize(1240, 1754));
        EXPECT_EQ(p.format(), QImage::Format_RGB888);
        EXPECT_EQ(p.dotsPerMeterX(), 5906);
        EXPECT_EQ(p.dotsPerMeterY(), 5906);
        EXPECT_EQ(p.pixelColor(5, 5), QColor(Qt::white));
    }
    // The logo lands in the same place as in the PDF, scaled to 150 dpi.
    const QColor logo = pages[0].pixelColor(qRound(114 * 150 / 72.0), qRound(66 * 150 / 72.0));
    EXPECT_GT(logo.red(), 180);
    EXPECT_LT(logo.green(), 60);
}

TEST(ReportPdfWriter, SixtyPagesAndNoMore)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("laudo.pdf"));
    ReportPdfFrame frame;
    frame.title = QStringLiteral("Laudo longo");
    // Exactly 60 pages: every page ends with a break to the next one.
    const auto pagesBody = [](int pages) {
        return [pages](ReportPdfCanvas& c, QString*) {
            for (int p = 1; p < pages; ++p) {
                c.drawFooter();
                c.newPage();
            }
            return true;
        };
    };
    ASSERT_TRUE(writeReportPdf(pdf, frame, pagesBody(60), nullptr));
    EXPECT_EQ(info(pdf, QStringLiteral("Pages")).toInt(), 60);
    EXPECT_TRUE(pageText(pdf, 60).contains(QStringLiteral("Página 60 de 60")));

    const QByteArray before = contentOf(pdf);
    QString error;
    EXPECT_FALSE(writeReportPdf(pdf, frame, pagesBody(61), &error));
    EXPECT_EQ(error, QStringLiteral("O laudo passou de 60 páginas; o PDF não foi gerado."));
    EXPECT_EQ(contentOf(pdf), before); // the earlier file, byte for byte
    EXPECT_TRUE(renderReportPdfPages(frame, pagesBody(61), 72).empty());
    // Also without an error pointer, and never a new file.
    const QString other = dir.filePath(QStringLiteral("outro.pdf"));
    EXPECT_FALSE(writeReportPdf(other, frame, pagesBody(61), nullptr));
    EXPECT_FALSE(QFileInfo::exists(other));
}

TEST(ReportPdfWriter, EmptyBodyIsOnePage)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("vazio.pdf"));
    ReportPdfFrame frame;
    ASSERT_TRUE(writeReportPdf(
        pdf, frame, [](ReportPdfCanvas&, QString*) { return true; }, nullptr));
    EXPECT_EQ(info(pdf, QStringLiteral("Pages")).toInt(), 1);
    EXPECT_TRUE(pageText(pdf).contains(QStringLiteral("Página 1 de 1")));
}

// Runs `f` with the file-system rights of an ordinary user, also for root
// (the file-system uid of the calling thread only).
template <typename F> auto asOrdinaryUser(F f)
{
    const bool root = ::geteuid() == 0;
    if (root)
        ::setfsuid(65534);
    auto result = f();
    if (root)
        ::setfsuid(0);
    return result;
}

TEST(ReportPdfWriter, FailuresAreNeverSuccess)
{
    QTemporaryDir dir;
    ReportPdfFrame frame;
    frame.title = QStringLiteral("Laudo");
    const ReportPdfBody body = reportBody(5);

    // A device that swallows nothing: no success, and it stays a device.
    QString error;
    EXPECT_FALSE(writeReportPdf(QStringLiteral("/dev/full"), frame, body, &error));
    EXPECT_EQ(error, QStringLiteral("Não foi possível gravar /dev/full."));
    struct stat st = {};
    ASSERT_EQ(::stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));

    // A folder that does not exist.
    const QString missing = dir.filePath(QStringLiteral("nao-existe/laudo.pdf"));
    error.clear();
    EXPECT_FALSE(writeReportPdf(missing, frame, body, &error));
    EXPECT_EQ(error, QStringLiteral("Não foi possível gravar %1.").arg(missing));

    // A read-only folder keeps its earlier file.
    const QString folder = dir.filePath(QStringLiteral("somente-leitura"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString old = folder + QStringLiteral("/laudo.pdf");
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("laudo anterior");
    }
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    ::chmod(QFile::encodeName(folder).constData(), 0555);
    error.clear();
    EXPECT_FALSE(asOrdinaryUser([&] { return writeReportPdf(old, frame, body, &error); }));
    EXPECT_EQ(error, QStringLiteral("Não foi possível gravar %1.").arg(old));
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_EQ(contentOf(old), QByteArray("laudo anterior"));

    // A full disc, here as the file-size limit: the earlier file stays whole.
    const QString full = dir.filePath(QStringLiteral("cheio.pdf"));
    ASSERT_TRUE(writeReportPdf(full, frame, body, nullptr));
    const QByteArray before = contentOf(full);
    {
        qd::test::FileSizeLimit limit(1024);
        ASSERT_TRUE(limit.active());
        EXPECT_FALSE(writeReportPdf(full, frame, reportBody(40), nullptr));
    }
    EXPECT_EQ(contentOf(full), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1); // no temporary left
}

TEST(ReportPdfWriter, BodyThatRefuses)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("laudo.pdf"));
    ReportPdfFrame frame;
    QString error = QStringLiteral("anterior");
    EXPECT_FALSE(writeReportPdf(
        pdf, frame,
        [](ReportPdfCanvas&, QString* e) {
            if (e)
                *e = QStringLiteral("Sem medidas para o laudo.");
            return false;
        },
        &error));
    EXPECT_EQ(error, QStringLiteral("Sem medidas para o laudo."));
    EXPECT_FALSE(QFileInfo::exists(pdf));

    // Refusing only while painting leaves no half document behind either.
    ASSERT_TRUE(writeReportPdf(pdf, frame, reportBody(3), nullptr));
    const QByteArray before = contentOf(pdf);
    int calls = 0;
    EXPECT_FALSE(writeReportPdf(
        pdf, frame,
        [&calls](ReportPdfCanvas& c, QString*) {
            drawLines(c, 80);
            return ++calls == 1;
        },
        nullptr));
    EXPECT_EQ(contentOf(pdf), before);
}

TEST(ReportPdfWriter, HiddenPatientNameNeverInThePdf)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("anonimo.pdf"));
    ReportPdfFrame frame = brandedFrame(QString());
    frame.patientName = QStringLiteral("SILVA^JOAO CARLOS");
    frame.patientLine = QStringLiteral("Paciente: João Carlos Silva · 61 anos");
    frame.title = QStringLiteral("Laudo de João Carlos Silva");
    frame.documentTitle = QStringLiteral("Laudo - SILVA^JOAO CARLOS");
    frame.choices.includePatientName = false;
    const ReportPdfBody body = [](ReportPdfCanvas& c, QString*) {
        c.drawHeader();
        c.drawFields({{QStringLiteral("Paciente"), QStringLiteral("João Carlos Silva"), 2},
                      {QStringLiteral("Nome social"), QStringLiteral("SILVA, JOÃO CARLOS"), 1},
                      {QStringLiteral("Prontuário"), QStringLiteral("778812"), 1}},
                     3);
        c.drawInfoBox(
            {QStringLiteral("Exame de João Carlos Silva"), QStringLiteral("Silva Joao Carlos · 61 anos")});
        c.sectionTitle = QStringLiteral("Achados");
        // Body text with the name in its stored form and decomposed accents,
        // long enough that the name may fall across two lines.
        const QFont font = reportPdfFont(false, 10);
        const QString sentence = QStringLiteral("Comparado ao exame anterior do paciente Joa\u0303o Carlos "
                                                "Silva, e com o pedido de SILVA^JOAO CARLOS, "
                                                "sem alterações significativas nos segmentos hepáticos.");
        for (int i = 0; i < 60; ++i) {
            for (const QString& line : c.wrapText(sentence, font, 200 + i * 4)) {
                c.reserve(14);
                c.drawText(line, font, reportPdfInk(), Qt::AlignLeft, ReportPdfCanvas::kLeft, c.y);
                c.y += 14;
            }
        }
        return true;
    };
    ASSERT_TRUE(writeReportPdf(pdf, frame, body, nullptr));
    const int pages = info(pdf, QStringLiteral("Pages")).toInt();
    ASSERT_GT(pages, 1);
    EXPECT_FALSE(folded(info(pdf, QStringLiteral("Title"))).contains(QLatin1String("silva")));
    for (int k = 1; k <= pages; ++k) {
        const QString text = folded(pageText(pdf, k));
        EXPECT_FALSE(text.contains(QLatin1String("silva"))) << k << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1String("joao"))) << k;
        EXPECT_TRUE(text.contains(QStringLiteral("pagina %1 de").arg(k)));
    }
    EXPECT_FALSE(pageText(pdf, 1).contains(QLatin1String("PACIENTE"))); // the field goes with its label
    const QString first = folded(pageText(pdf, 1));
    EXPECT_TRUE(first.contains(QLatin1String("778812")));
    EXPECT_TRUE(first.contains(QLatin1String("61 anos")));
    EXPECT_TRUE(
        folded(pageText(pdf, 2)).contains(QLatin1String("61 anos"))); // what is left of the patient line

    // The same document with the name allowed prints it.
    frame.choices.includePatientName = true;
    ASSERT_TRUE(writeReportPdf(pdf, frame, body, nullptr));
    EXPECT_TRUE(folded(pageText(pdf, 1)).contains(QLatin1String("joao carlos silva")));
}

TEST(ReportPdfWriter, LongBlocksStayAboveTheFooter)
{
    ReportPdfFrame frame;
    frame.title = QStringLiteral("Laudo com caixas longas");
    QStringList lines{QStringLiteral("Histórico")};
    for (int i = 1; i <= 120; ++i)
        lines << QStringLiteral("Linha %1 do histórico clínico informado pelo solicitante.").arg(i);
    QList<ReportPdfField> fields;
    for (int i = 1; i <= 90; ++i)
        fields.append({QStringLiteral("Campo %1").arg(i), QStringLiteral("Valor %1").arg(i), 1});
    for (int i = 0; i < 400; ++i)
        frame.title += QStringLiteral(" Título");
    const ReportPdfBody body = [&](ReportPdfCanvas& c, QString*) {
        c.drawHeader();
        c.drawInfoBox(lines);
        c.drawFields(fields, 3);
        return true;
    };
    const std::vector<QImage> pages = renderReportPdfPages(frame, body, 72);
    ASSERT_GE(pages.size(), 5u);
    for (std::size_t k = 0; k < pages.size(); ++k) {
        // Between the content bottom and the footer rule nothing is drawn.
        EXPECT_FALSE(inked(pages[k], QRect(0, 771, 595, 9))) << "página " << k + 1;
    }

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("caixas.pdf"));
    ASSERT_TRUE(writeReportPdf(pdf, frame, body, nullptr));
    const QString text = pageText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Linha 120 do histórico")));
    EXPECT_TRUE(text.contains(QStringLiteral("Valor 90")));
}

} // namespace
