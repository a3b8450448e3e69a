// The prostate PI-RADS window.
#include "measure/prostate/station/pirads_window.h"

namespace qd::app {

PiradsWindow::PiradsWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{}

} // namespace qd::app
