// Speed of the report PDF writer: a branded report of 1, 10 and 60 pages laid
// out twice, painted in memory and written atomically; and the same pages
// rendered at 150 dpi, with the memory the page images hold.

#include "report/pdf/report_pdf_writer.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace qd::app;

ReportPdfFrame frame()
{
    ReportPdfFrame f;
    f.branding = ReportPdfBranding();
    f.title = QStringLiteral("Tomografia computadorizada de tórax, abdome e pelve");
    f.subtitle = QStringLiteral("Laudo estruturado");
    f.patientLine = QStringLiteral("Paciente: Maria Aparecida Souza · 54 anos");
    f.patientName = QStringLiteral("SOUZA^MARIA APARECIDA");
    f.branding.clinic = QStringLiteral("Clínica Imagem São Lucas");
    f.branding.address = QStringLiteral("Rua das Acácias, 120 · Campinas-SP");
    f.branding.physician = QStringLiteral("Dra. Helena Prado");
    f.choices.includePatientName = false; // the name is searched in every text
    return f;
}

// About 50 wrapped lines per page.
ReportPdfBody body(int pages)
{
    return [pages](ReportPdfCanvas& c, QString*) {
        c.drawHeader();
        c.drawFields({{QStringLiteral("Paciente"), QStringLiteral("Maria Aparecida Souza"), 2},
                      {QStringLiteral("Data"), QStringLiteral("05/03/2026"), 1}},
                     3);
        c.sectionTitle = QStringLiteral("Achados");
        const QFont font = reportPdfFont(false, 10);
        const QString text = QStringLiteral("Nódulo sólido no lobo superior direito medindo 1,2 × 0,8 cm "
                                            "(série 3, imagem 45), que media 0,9 cm "
                                            "no exame anterior, sem outras alterações significativas.");
        while (c.pageCount < pages || c.y < 600) {
            for (const QString& line : c.wrapText(text, font, ReportPdfCanvas::kContentWidth)) {
                c.reserve(14);
                if (c.pageCount > pages)
                    return true;
                c.drawText(line, font, reportPdfInk(), Qt::AlignLeft, ReportPdfCanvas::kLeft, c.y);
                c.y += 14;
            }
        }
        return true;
    };
}

void BM_WriteReportPdf(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("laudo.pdf"));
    const ReportPdfFrame f = frame();
    const ReportPdfBody b = body(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!writeReportPdf(path, f, b, nullptr))
            state.SkipWithError("the PDF was not written");
    }
}
BENCHMARK(BM_WriteReportPdf)->Arg(1)->Arg(10)->Arg(60)->Unit(benchmark::kMillisecond);

void BM_RenderPages150(benchmark::State& state)
{
    const ReportPdfFrame f = frame();
    const ReportPdfBody b = body(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<QImage> pages = renderReportPdfPages(f, b, 150);
        bytes = 0;
        for (const QImage& p : pages)
            bytes += static_cast<std::size_t>(p.sizeInBytes());
    }
    state.counters["MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_RenderPages150)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
