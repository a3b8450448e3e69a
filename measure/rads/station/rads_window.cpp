// The generic RADS classification report window.
#include "measure/rads/station/rads_window.h"

namespace qd::app {

RadsWindow::RadsWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{}

} // namespace qd::app
