// What surrounds the body of every report PDF: titles, identification,
// generation time, the clinic's branding and the user's PDF choices.
#pragma once

#include "report/pdf/report_pdf_branding.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>

namespace qd::app {

// An image appended to a PDF's images section.
struct ReportPdfImage
{
    QString caption;
    QImage image;
};

// What the user chose for one PDF.
struct ReportPdfChoices
{
    // Reads whether the name is printed from "laudoPdf/nomePaciente" (default true).
    ReportPdfChoices();

    bool includePatientName = true;
    QList<ReportPdfImage> images;
};

// Keeps the patient-name choice as the default of the next PDFs.
void saveReportPdfPatientName(const ReportPdfChoices& choices);

struct ReportPdfFrame
{
    // Empty texts, the current local time, the branding and the choices read
    // from the settings.
    ReportPdfFrame();

    QString title;
    QString subtitle;
    QString patientLine;
    QString footerTag;
    QString documentTitle; // the PDF's metadata title; `title` when empty
    QDateTime generatedAt;
    ReportPdfBranding branding;
    QString patientName; // as stored, DICOM person-name form ("^" separators)
    ReportPdfChoices choices;
};

} // namespace qd::app
