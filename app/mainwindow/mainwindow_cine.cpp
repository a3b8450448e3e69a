// The main window's side of the cinematic 3D layout: preparing the scene of
// the main pane's series for the cinematic view.
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/status_label.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

namespace qd::app {

void MainWindow::loadCineScene()
{
    qd::view::ViewerGrid* grid = viewerGrid();
    if (!grid || !grid->cinematicMode() || !grid->cinematicView())
        return;
    qd::view::SliceView* main = grid->pane(0);
    if (!main || !main->hasVolume() || !main->volume().image)
        return;
    if (main->volume().modality != "CT") {
        if (StatusLabel* label = statusLabel())
            label->showText(tr("O 3D cinematográfico só mostra TC; esta série fica nos quadros comuns."));
        return;
    }
    // The scene itself is prepared once the cinematic view can take one.
}

} // namespace qd::app
