// Rules of the report document: landmarks, body font, heading colons, marks,
// the output copy and its anonymisation, image names that may be read, and
// the image work of a copy with images.
#include "report/document/output_copy.h"
#include "report/document/report_landmarks.h"
#include "report/document/safe_document.h"
#include "report/document/suggestion_marks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

using namespace qd::app;
namespace report = qd::report;

QString newReport()
{
    ReportContext c;
    c.patientName = QStringLiteral("Fulano <Tal>");
    c.examDescription = QStringLiteral(" tc de abdome ");
    c.examDate = QStringLiteral("15/03/2025");
    return headerHtml(c, defaultHeaderLabels());
}

TEST(ReportDocument, LandmarksOfANewReport)
{
    QTextDocument d;
    d.setHtml(newReport());
    EXPECT_TRUE(newReport().contains(QStringLiteral("Fulano &lt;Tal&gt;")));
    const QTextBlock title = reportTitleBlock(&d, QStringLiteral("TC de abdome"), {});
    ASSERT_TRUE(title.isValid());
    EXPECT_EQ(title.text(), QStringLiteral("TC DE ABDOME"));
    const QTextBlock body = bodyStartBlock(&d, title);
    EXPECT_EQ(body.position(), title.next().position());
    EXPECT_EQ(firstTextPosition(body), body.position());
    // An edited title that matches nothing: the centred heading after the rule.
    EXPECT_EQ(reportTitleBlock(&d, QStringLiteral("outro"), {}).text(), QStringLiteral("TC DE ABDOME"));
    QTextDocument plain;
    plain.setHtml(QStringLiteral("<p>a</p><p>b</p>"));
    EXPECT_FALSE(reportTitleBlock(&plain, {}, {}).isValid());
    EXPECT_EQ(bodyStartBlock(&plain, {}).text(), QStringLiteral("a"));
    EXPECT_EQ(displayExamDate(QStringLiteral("20250315")), QStringLiteral("15/03/2025"));
    EXPECT_EQ(displayBirthDate(QStringLiteral("1980")), QString());
}

TEST(ReportDocument, BodyFontAndHeadingColons)
{
    const struct
    {
        const char* body;
        const char* family;
        double size;
    } fonts[] = {
        {"<body style=\"font-family:&quot;Calibri&quot;, sans; font-size:14pt\">", "Calibri", 14},
        {"<body style=\"font-family:Calibri; font-size:3pt\">", "Arial", 12},
        {"<body style=\"font-family:Calibri; font-size:120pt\">", "Arial", 12},
        {"<p>sem corpo</p>", "Arial", 12},
    };
    for (const auto& f : fonts) {
        const QFont font = bodyFontFromHtml(QString::fromUtf8(f.body));
        EXPECT_EQ(font.family(), QString::fromUtf8(f.family)) << f.body;
        EXPECT_EQ(font.pointSizeF(), f.size) << f.body;
    }
    QTextDocument d;
    d.setHtml(
        QStringLiteral("<h2>Achados</h2><p>x</p><h2>Impressão：</h2><p align=center><b>RELATÓRIO</b></p>"
                       "<table><tr><td><h2>Técnica</h2></td></tr></table><h2>LAUDO ANTERIOR</h2>"
                       "<h2>Conclusão</h2>"));
    EXPECT_EQ(addHeadingColons(&d), 1);
    EXPECT_EQ(d.begin().text(), QStringLiteral("Achados:"));
    EXPECT_TRUE(d.toPlainText().contains(QStringLiteral("\nConclusão")));
}

TEST(ReportDocument, MarksArePassagesOfTheTwoColours)
{
    QTextDocument d;
    QTextCursor c(&d);
    c.insertText(QStringLiteral("a"), report::suggestionFormat());
    c.insertText(QStringLiteral("b"), report::amberFormat());
    c.insertText(QStringLiteral(" plain "), QTextCharFormat());
    QTextCharFormat almost;
    almost.setBackground(QColor(0x1e, 0x3a, 0x41));
    c.insertText(QStringLiteral("quase"), almost);
    c.insertBlock();
    c.insertText(QStringLiteral("segundo"), report::suggestionFormat());
    EXPECT_EQ(report::suggestionRanges(&d), (std::vector<report::Range>{{0, 2}, {15, 22}}));
    EXPECT_EQ(report::rangesAtCursor(report::suggestionRanges(&d), 2, 2),
              (std::vector<report::Range>{{0, 2}}));
    EXPECT_TRUE(report::rangesAtCursor(report::suggestionRanges(&d), 3, 3).empty());
    EXPECT_EQ(report::nextRangeIndex(report::suggestionRanges(&d), 20), 0);
    EXPECT_TRUE(selectionCoversSpans({{2, 4}, {6, 8}}, 1, 9));
    EXPECT_FALSE(selectionCoversSpans({{2, 4}}, 3, 9));
    EXPECT_EQ(report::acceptSuggestions(&d, {{1, 2}}), 1);
    EXPECT_EQ(report::countSuggestions(&d), 2);
    EXPECT_EQ(report::rejectSuggestions(&d, {{15, 22}}), 7);
    EXPECT_EQ(d.blockCount(), 1); // a rejected whole paragraph leaves no empty line
    EXPECT_EQ(report::clearSuggestions(&d), 1);
    EXPECT_EQ(report::countSuggestions(&d), 0);
}

TEST(ReportDocument, TheOutputCopyAndItsAnonymisation)
{
    QTextDocument d;
    d.setHtml(QStringLiteral(
        "<h2>Hospital Central</h2><p><b>Paciente:</b> Fulano de Tal</p><p>Nome: Fulano de Tal Data: "
        "01/01/2000</p>"
        "<table><tr><td>ID do paciente:</td><td>PID-77</td></tr></table><hr><h2 align=center>TC DE "
        "ABDOME</h2>"
        "<p>Fulano de Tal tem fígado normal; fulano^de^tal também.</p><p>Rascunho gerado por IA.</p>"
        "<h2>Imagens-chave</h2><p>legenda</p><h2>Impressão</h2><p>Sem nada.</p><p></p><h2>LAUDO ANTERIOR</h2>"
        "<p>velho</p>"));
    std::unique_ptr<QTextDocument> copy = report::outputCopy(d, false);
    const QString text = copy->toPlainText();
    EXPECT_FALSE(text.contains(QStringLiteral("velho")));
    EXPECT_FALSE(text.contains(QStringLiteral("Rascunho")));
    EXPECT_FALSE(text.contains(QStringLiteral("legenda")));
    EXPECT_TRUE(text.trimmed().endsWith(QStringLiteral("Sem nada.")));
    EXPECT_TRUE(report::outputCopy(d, true)->toPlainText().contains(QStringLiteral("legenda")));
    EXPECT_EQ(copy->findBlock(report::reportBodyStart(copy.get(), QStringLiteral("tc de abdome"))).text(),
              QStringLiteral("TC DE ABDOME"));

    AnonymousReplacements r;
    r.patientName = QStringLiteral("PACIENTE DEMO 07");
    r.institution = QStringLiteral("CLÍNICA DEMONSTRAÇÃO");
    int limit = report::reportBodyStart(copy.get(), QStringLiteral("tc de abdome"));
    EXPECT_EQ(anonymizeHeaderLines(copy.get(), r, limit), 2); // the name row and the ID cell
    EXPECT_EQ(replaceNameInDocument(copy.get(), QStringLiteral("FULANO^DE^TAL"), r.patientName), 3);
    EXPECT_EQ(replaceNameInDocument(copy.get(), QStringLiteral("Hospital Central"), r.institution), 1);
    const QString anonymous = copy->toPlainText();
    EXPECT_FALSE(anonymous.contains(QStringLiteral("Fulano"), Qt::CaseInsensitive))
        << anonymous.toStdString();
    EXPECT_FALSE(anonymous.contains(QStringLiteral("PID-77")));
    EXPECT_TRUE(anonymous.contains(QStringLiteral("Paciente: PACIENTE DEMO 07")));
    EXPECT_TRUE(anonymous.contains(
        QStringLiteral("Data: 01/01/2000"))); // two fields on a line: left for the name search
    // A one-word name is replaced in the header only.
    QTextDocument one;
    one.setHtml(QStringLiteral("<p>Paciente: Ana</p><hr><p>Ana</p>"));
    int oneLimit = report::reportBodyStart(&one, {});
    EXPECT_EQ(replaceNameInDocument(&one, QStringLiteral("Ana"), r.patientName, &oneLimit), 1);
    EXPECT_TRUE(one.toPlainText().endsWith(QStringLiteral("\nAna")));
    EXPECT_EQ(nameWordCount(QStringLiteral("FULANO^DE, TAL")), 3);
    EXPECT_EQ(reportPdfFileName(QString(), QStringLiteral("15/03/2025")),
              QStringLiteral("Laudo - - 15 03 2025.pdf"));
}

TEST(ReportDocument, ImagesLeaveOnlyWhenTheyMay)
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    QDir().mkpath(dir.filePath(QStringLiteral("k_imagens")));
    QImage png(20, 10, QImage::Format_RGB32);
    png.fill(Qt::green);
    ASSERT_TRUE(png.save(dir.filePath(QStringLiteral("k_imagens/chave001.png"))));
    for (const char* bad :
         {"../segredo.png", "/etc/x.png", "k_imagens/../../x.png", "c:/x.png", "a\\b.png", ""})
        EXPECT_TRUE(reportImageFile(folder, QString::fromUtf8(bad)).isEmpty()) << bad;
    EXPECT_FALSE(reportImageFile(folder, QStringLiteral("k_imagens/chave001.png")).isEmpty());
    // A link inside the folder pointing outside it is refused too.
    QFile::link(QStringLiteral("/etc/hostname"), dir.filePath(QStringLiteral("fora.png")));
    EXPECT_TRUE(reportImageFile(folder, QStringLiteral("fora.png")).isEmpty());

    SafeReportDocument safe(folder);
    safe.setHtml(QStringLiteral(
        "<img src=\"k_imagens/chave001.png\"><img src=\"/etc/passwd\"><img src=\"../x.png\">"));
    EXPECT_EQ(safe.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("k_imagens/chave001.png")))
                  .value<QImage>()
                  .size(),
              QSize(20, 10));
    EXPECT_FALSE(safe.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("/etc/passwd"))).isValid());
    EXPECT_EQ(documentImageNames(&safe, 0).size(), 3);

    // In anonymous mode an image is kept, replaced by its twin, or by the placeholder.
    QImage tagged(50, 50, QImage::Format_RGB32);
    tagged.setText(QStringLiteral("qd-anonimo"), QStringLiteral("0"));
    tagged.setText(QStringLiteral("qd-chave"), QStringLiteral("k1"));
    QImage twin(40, 40, QImage::Format_RGB32);
    twin.setText(QStringLiteral("qd-anonimo"), QStringLiteral("1"));
    const ImageLookup resolver = [&](const QString& key) {
        return key == QLatin1String("k1") ? twin : QImage();
    };
    QImage a = tagged;
    EXPECT_EQ(keyImageAnonymousState(a, resolver), 1);
    EXPECT_EQ(a.size(), QSize(40, 40));
    QImage b = tagged;
    EXPECT_EQ(keyImageAnonymousState(b, {}), 3);
    QImage c(10, 10, QImage::Format_RGB32);
    EXPECT_EQ(keyImageAnonymousState(c, resolver), 2);
    EXPECT_EQ(imageIdentityKey(tagged), QStringLiteral("k:k1"));
    EXPECT_EQ(omittedImagePlaceholder({}, QStringLiteral("x")).pixelColor(5, 5), QColor(0xee, 0xee, 0xee));
}

TEST(ReportDocument, ImagesOfACopy)
{
    const std::vector<QSize> shown = copiatudo::displaySizes({{800, 600}, {600, 600}}, 560);
    EXPECT_EQ(shown, (std::vector<QSize>{{316, 237}, {237, 237}}));
    QImage alpha(100, 100, QImage::Format_ARGB32);
    alpha.fill(Qt::transparent);
    EXPECT_TRUE(copiatudo::dataUri(alpha).startsWith(QStringLiteral("data:image/png;base64,")));
    QImage big(400, 300, QImage::Format_RGB32);
    big.fill(Qt::gray);
    EXPECT_TRUE(copiatudo::dataUri(big).startsWith(QStringLiteral("data:image/jpeg;base64,")));
    const QImage wide = copiatudo::compositeImage({big, QImage(5000, 300, QImage::Format_RGB32)});
    EXPECT_EQ(wide.size(), QSize(4092, 227)); // row height cut so the row fits 4096 pixels
    const QString html = copiatudo::imagesHtml({big, alpha}, 560);
    EXPECT_EQ(html.count(QStringLiteral("<img ")), 2);
    EXPECT_EQ(copiatudo::mergeImagesHtml(QStringLiteral("a<!--EndFragment-->b"), html).indexOf(html),
              2); // "\n" then the images, before the marker
}

} // namespace
