// The window's side of the 3D: entering the 3D layout from the active pane,
// and the room that holds the menu "3D", the 3D bar and the cut bar.
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/main_window_p.h"
#include "app/mainwindow/status_label.h"
#include "app/series/series_items.h"
#include "app/volume3d/volume3d_actions.h"
#include "dicom/geometry/volume_geometry.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"
#include "view/volume_view.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace qd::app {

bool MainWindow::enter3d()
{
    qd::view::ViewerGrid* grid = d_->viewerGrid_;
    const int pane = grid->activePane();
    qd::view::SliceView* view = grid->activeView();
    if (!view || !view->hasVolume() || view->sliceCount() < 2) {
        showStatusText(tr("O 3D precisa de uma série com várias imagens no viewport ativo."));
        return false;
    }
    const qd::dicom::Volume volume = view->volume();
    if (const int blocks = qd::dicom::inclinationBlockCount(volume); blocks > 0) {
        showStatusText(
            tr("%1 indisponível nesta série: %2 blocos com inclinações diferentes (o volume sairia "
               "distorcido).")
                .arg(QStringLiteral("3D"))
                .arg(blocks));
        return false;
    }
    const int series = pane >= 0 && pane < kPanes ? d_->paneSeries_[static_cast<std::size_t>(pane)] : -1;
    QString label;
    if (series >= 0 && series < static_cast<int>(d_->seriesList_.size()))
        label = fromDicomText(d_->seriesList_[static_cast<std::size_t>(series)].patientName) + QLatin1Char('\n') +
                fromDicomText(d_->seriesList_[static_cast<std::size_t>(series)].description);
    else
        label = QString::fromStdString(volume.description);
    if (grid->mprMode())
        for (int i = 1; i < kPanes; ++i)
            d_->paneSeries_[static_cast<std::size_t>(i)] = -1;
    if (!grid->showVolumeOnly(volume, label))
        return false;
    if (pane != 0 && grid->pane(0))
        grid->pane(0)->setVolume(volume, label);
    grid->setActivePane(0);
    d_->paneSeries_[0] = series;
    refreshViewBar();
    return true;
}

void MainWindow::buildVolume3d()
{
    Volume3dHost host;
    host.grid = [this] { return d_->viewerGrid_; };
    host.status = [this] { return d_->statusLabel_; };
    host.volumeRenderingAction = [this] { return findChild<QAction*>(QStringLiteral("modoVolume3d")); };
    host.cinematicAction = [this] { return findChild<QAction*>(QStringLiteral("modoCinematico3d")); };
    host.activeSliceView = [this] { return activeView(); };
    host.leaveReconstruction = [this] {
        if (d_->layout1x1_) {
            d_->layout1x1_->setChecked(true);
            d_->layout1x1_->trigger();
        }
    };
    host.sayNotAvailable = [this] { sayNotAvailable(); };
    host.window = this;
    d_->volume3d_ = new Volume3dActions(std::move(host), this);
    if (QMenu* menu = menuBar()->findChild<QMenu*>(QStringLiteral("menu3d")))
        d_->volume3d_->buildMenu(menu);
    d_->volume3d_->buildBars();
}

Volume3dActions* MainWindow::volume3d() const
{
    return d_->volume3d_;
}

} // namespace qd::app
