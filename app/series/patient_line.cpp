// The patient line of a series for station windows and the main window.
#include "app/series/patient_line.h"

#include "app/series/series_items.h"
#include "view/overlay/presentation.h"

#include <QCoreApplication>
#include <QStringList>

namespace qd::app {

QString patientDisplayName(const qd::dicom::SeriesInfo& series)
{
    // Name components are joined by "^" in DICOM; the line shows blanks.
    const QString stored =
        fromDicomText(series.patientName).replace(QLatin1Char('^'), QLatin1Char(' ')).trimmed();
    const QString name = qd::view::presentationMode() ? qd::view::demoPatientName(stored) : stored;
    QStringList parts{name.isEmpty() ? QCoreApplication::translate("qd::app::MainWindow", "Paciente sem nome")
                                     : name};
    if (!series.studyDate.empty())
        parts << formatDicomDate(QString::fromUtf8(series.studyDate.c_str()));
    return parts.join(QStringLiteral(" · "));
}

} // namespace qd::app
