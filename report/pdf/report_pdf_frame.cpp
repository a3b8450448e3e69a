// Defaults of the report PDF frame and choices, read from the settings.
#include "report/pdf/report_pdf_frame.h"

#include <QSettings>

namespace qd::app {

ReportPdfChoices::ReportPdfChoices()
    : includePatientName(QSettings().value(QStringLiteral("laudoPdf/nomePaciente"), true).toBool())
{}

void saveReportPdfPatientName(const ReportPdfChoices& choices)
{
    QSettings().setValue(QStringLiteral("laudoPdf/nomePaciente"), choices.includePatientName);
}

ReportPdfFrame::ReportPdfFrame() : generatedAt(QDateTime::currentDateTime()), branding(loadReportPdfHeader())
{}

} // namespace qd::app
