// Branding settings of the report PDFs and the registration line.
#include "report/pdf/report_pdf_branding.h"

#include <QImageReader>
#include <QRegularExpression>
#include <QSettings>

namespace qd::app {

namespace {

QString text(const QSettings& s, const char* key)
{
    return s.value(QLatin1String(key)).toString();
}

} // namespace

ReportPdfBranding loadReportPdfHeader()
{
    const QSettings s;
    ReportPdfBranding b;
    b.clinic = text(s, "laudoPdf/clinica");
    b.address = text(s, "laudoPdf/endereco");
    b.physician = text(s, "laudoPdf/medico");
    b.crm = text(s, "laudoPdf/crm");
    b.rqe = text(s, "laudoPdf/rqe");
    const QString legacy = text(s, "laudoPdf/registro");
    if (b.crm.isEmpty() && b.rqe.isEmpty() && !legacy.isEmpty())
        splitRegistrationLine(legacy, &b.crm, &b.rqe);
    b.registration = composeRegistrationLine(b.crm, b.rqe);
    b.footer = text(s, "laudoPdf/rodape");
    b.logoPath = text(s, "laudoPdf/logo");
    b.signatureLine = s.value(QStringLiteral("laudoPdf/assinatura"), true).toBool();
    return b;
}

void saveReportPdfBranding(const ReportPdfBranding& b)
{
    QSettings s;
    s.setValue(QStringLiteral("laudoPdf/clinica"), b.clinic);
    s.setValue(QStringLiteral("laudoPdf/endereco"), b.address);
    s.setValue(QStringLiteral("laudoPdf/medico"), b.physician);
    s.setValue(QStringLiteral("laudoPdf/crm"), b.crm.trimmed());
    s.setValue(QStringLiteral("laudoPdf/rqe"), b.rqe.trimmed());
    s.setValue(QStringLiteral("laudoPdf/registro"), composeRegistrationLine(b.crm, b.rqe));
    s.setValue(QStringLiteral("laudoPdf/rodape"), b.footer);
    s.setValue(QStringLiteral("laudoPdf/logo"), b.logoPath);
    s.setValue(QStringLiteral("laudoPdf/assinatura"), b.signatureLine);
}

QString composeRegistrationLine(const QString& crm, const QString& rqe)
{
    QString r = rqe.trimmed();
    if (r.startsWith(QLatin1String("RQE"), Qt::CaseInsensitive))
        r = r.mid(3).trimmed();
    QStringList parts;
    if (const QString c = crm.trimmed(); !c.isEmpty())
        parts << c;
    if (!r.isEmpty())
        parts << QStringLiteral("RQE ") + r;
    return parts.join(QStringLiteral(" · "));
}

void splitRegistrationLine(const QString& line, QString* crm, QString* rqe)
{
    static const QRegularExpression marker(QStringLiteral("(?<!\\w)RQE(?!\\w)[\\s:.nº°]*"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression trimmer(QStringLiteral("^[\\s·/|,;\\-–—]+|[\\s·/|,;\\-–—]+$"));
    QString crmPart = line;
    QString rqePart;
    if (const QRegularExpressionMatch m = marker.match(line); m.hasMatch()) {
        crmPart = line.left(m.capturedStart());
        rqePart = line.mid(m.capturedEnd());
    }
    const auto tidy = [](QString s) { return s.remove(trimmer).trimmed(); };
    if (crm)
        *crm = tidy(crmPart);
    if (rqe)
        *rqe = tidy(rqePart);
}

QImage loadReportPdfLogo(const ReportPdfBranding& branding, int height)
{
    if (branding.logoPath.isEmpty() || height <= 0)
        return {};
    QImageReader reader(branding.logoPath);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    return image.scaledToHeight(height, Qt::SmoothTransformation);
}

} // namespace qd::app
