// The window's side of the DICOM tag browser: the image files of the active
// pane's series, starting at the image shown.
#include "app/audit/audit.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/main_window_p.h"
#include "app/tags/tag_browser_dialog.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

namespace qd::app {

void MainWindow::openTagBrowser()
{
    qd::view::SliceView* view = activeView();
    QStringList paths;
    int start = 0;
    if (view && view->hasVolume()) {
        for (const auto& p : view->volume().slicePaths)
            paths << QString::fromStdString(p);
        // The image shown, when the pane shows the stored images.
        start = view->axis() == 2 && !view->isOblique() ? view->sliceIndex() : 0;
    }
    if (paths.isEmpty()) {
        const int pane = d_->viewerGrid_->activePane();
        const int series = pane >= 0 && pane < kPanes ? d_->paneSeries_[pane] : -1;
        if (series >= 0 && series < static_cast<int>(d_->seriesList_.size()))
            for (const auto& image : d_->seriesList_[static_cast<std::size_t>(series)].images)
                paths << QString::fromStdString(image.path);
        start = 0;
    }
    if (paths.isEmpty()) {
        showStatusPlain(tr("Abra uma série no quadro ativo para ver as tags DICOM."));
        return;
    }
    auto* dialog = new TagBrowserDialog(paths, start, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAuditObject(audit::objectForActiveView(this));
    dialog->show();
}

} // namespace qd::app
