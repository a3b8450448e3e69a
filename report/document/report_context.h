// What a report window is opened with: the exam and patient data of one
// study, read once when the window opens and never changed afterwards.
#pragma once

#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace qd::app {

struct ReportContext
{
    QString studyUid;
    QString patientName;
    QString patientId;
    QString examDate;
    QString examDescription;
    QString modality;
    QString protocolModality;
    QString institution;
    QString birthDate;
    QString accessionNumber;
    QString requestingPhysician;
    QStringList measurementLines;
    QList<QPair<QString, QImage>> keyImages;
    QStringList keyImageLinks;
};

// A DICOM date of exactly 8 characters as "dd/MM/yyyy"; other texts unchanged.
QString displayExamDate(const QString& dicomDate);
// A birth date of exactly 8 characters as "dd/MM/yyyy"; anything else empty.
QString displayBirthDate(const QString& dicomDate);

} // namespace qd::app
