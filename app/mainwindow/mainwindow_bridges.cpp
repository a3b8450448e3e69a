// The window's side of the image-to-report bridges: what the key-image and
// measurement rooms read from the window's private state.
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/main_window_p.h"

namespace qd::app {

QString MainWindow::launchRisExam() const
{
    return d_->risExamId_;
}

} // namespace qd::app
