// The clinic's branding shared by every report PDF, kept in the settings
// group "laudoPdf/": clinic, address, logo, physician with CRM and RQE, footer.
#pragma once

#include <QImage>
#include <QString>

namespace qd::app {

struct ReportPdfBranding
{
    QString clinic;
    QString address;
    QString physician;
    QString crm;
    QString rqe;
    QString registration; // composed from crm and rqe when loaded
    QString footer;
    QString logoPath;
    bool signatureLine = true;
};

// Reads the branding from the application's settings; a legacy single
// registration line is split into CRM and RQE while both are still empty.
ReportPdfBranding loadReportPdfHeader();
// Writes the branding (CRM and RQE trimmed, the composed line alongside).
void saveReportPdfBranding(const ReportPdfBranding& branding);

// "CRM-SP 123456 · RQE 55": the parts present, joined by " · ".
QString composeRegistrationLine(const QString& crm, const QString& rqe);
// Splits a legacy registration line at its "RQE" marker; either output may be null.
void splitRegistrationLine(const QString& line, QString* crm, QString* rqe);

// The logo file scaled to `height` pixels, or a null image when there is no
// logo or it does not load.
QImage loadReportPdfLogo(const ReportPdfBranding& branding, int height);

} // namespace qd::app
