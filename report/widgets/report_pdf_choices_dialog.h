// The shared "Gerar PDF" dialog: which images go into a report PDF, whether
// the patient's name is printed, and the physician's name, CRM and RQE.
#pragma once

#include "report/pdf/report_pdf_frame.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace qd::app {

// Breast status of the mammography report, edited in the same dialog.
struct MammoBreastStatus
{
    bool mastectomyRight = false;
    bool mastectomyLeft = false;
    std::int32_t axillaRight = 0; // 0 não informado, 1 ausente, 2 presente
    std::int32_t axillaLeft = 0;
};

// Runs the dialog modally. `current.images` are listed ticked, `offered`
// unticked after them; `grabFrame` (may be empty) gives the active viewer
// frame of this exam or a null image; `breast` (may be null) adds the breast
// status rows. On "Gerar PDF" the patient-name choice and the physician's
// data are kept in the settings and the choices returned; nothing on cancel.
std::optional<ReportPdfChoices> askReportPdfChoices(QWidget* parent, const ReportPdfChoices& current,
                                                    const std::function<QImage()>& grabFrame,
                                                    const std::vector<ReportPdfImage>& offered,
                                                    MammoBreastStatus* breast);

} // namespace qd::app
