// Helpers of the report PDF tests: poppler's tools on a written PDF (text,
// info, fonts, rendered pages) and a body that fills pages with lines.
#pragma once

#include "report/pdf/report_pdf_writer.h"
#include "tests/support/test_env.h"

#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace qd::test::pdf {

namespace detail {

inline QByteArray run(const QString& program, const QStringList& args)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("saida"));
    const ProcessResult r = runProcess(program, QStringList(args) << out);
    if (r.exitCode != 0)
        return {};
    QFile f(out);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace detail

// pdftotext -layout of one page (1-based), or of every page with 0.
inline QString pageText(const QString& pdf, int page = 0)
{
    QStringList args{QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
             << QString::number(page);
    args << pdf;
    // Compatibility form: the "fi" ligature the fonts use comes back as "fi".
    return QString::fromUtf8(detail::run(QStringLiteral("pdftotext"), args))
        .normalized(QString::NormalizationForm_KC);
}

// The value of one "Key: value" line of pdfinfo.
inline QString info(const QString& pdf, const QString& key)
{
    const ProcessResult r =
        runProcess(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf});
    for (const QString& line : r.out.split(QLatin1Char('\n'))) {
        if (line.startsWith(key + QLatin1Char(':')))
            return line.mid(key.size() + 1).trimmed();
    }
    return {};
}

inline QString fonts(const QString& pdf)
{
    return runProcess(QStringLiteral("pdffonts"), {pdf}).out;
}

// One page rendered by pdftoppm at `dpi`.
inline QImage renderedPage(const QString& pdf, int page, int dpi = 72)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("pagina"));
    const ProcessResult r = runProcess(QStringLiteral("pdftoppm"),
                                       {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                        QString::number(page), QStringLiteral("-l"), QString::number(page),
                                        QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base});
    if (r.exitCode != 0)
        return {};
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// Whether a pixel of the area has a channel darker than `below`.
inline bool inked(const QImage& image, const QRect& area, int below = 200)
{
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() < below || c.green() < below || c.blue() < below)
                return true;
        }
    }
    return false;
}

// Lower case without accents, for searches that ignore both.
inline QString folded(const QString& text)
{
    QString out;
    for (const QChar ch : text.normalized(QString::NormalizationForm_D)) {
        if (ch.category() != QChar::Mark_NonSpacing)
            out += ch.toLower();
    }
    return out;
}

// `count` numbered finding lines, breaking pages by the canvas's rule.
inline void drawLines(qd::app::ReportPdfCanvas& c, int count,
                      const QString& prefix = QStringLiteral("Achado"))
{
    const QFont font = qd::app::reportPdfFont(false, 10);
    for (int i = 1; i <= count; ++i) {
        c.reserve(14);
        c.drawText(QStringLiteral("%1 %2: nódulo sólido de 8 mm no segmento VII.").arg(prefix).arg(i), font,
                   qd::app::reportPdfInk(), Qt::AlignLeft, qd::app::ReportPdfCanvas::kLeft, c.y);
        c.y += 14;
    }
}

} // namespace qd::test::pdf
