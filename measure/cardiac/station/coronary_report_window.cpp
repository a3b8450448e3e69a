// The coronary CT angiography report window.
#include "measure/cardiac/station/coronary_report_window.h"

namespace qd::app {

CoronaryReportWindow::CoronaryReportWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{}

} // namespace qd::app
