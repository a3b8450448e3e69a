// The window's side of the pane context menu and of the images that go to
// the report: the rooms that hold them, wired to the panes.
#include "app/mainwindow/main_window.h"
#include "app/panemenu/pane_context_menu.h"
#include "app/panemenu/report_image_actions.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace qd::app {

void MainWindow::buildPaneMenus()
{
    // MPR, a layout with the 3D view or the cinematic view.
    const auto reconstruction = [this] {
        return viewerGrid_->mprMode() || viewerGrid_->volumePaneInUse() || viewerGrid_->cinematicMode();
    };
    ReportImageHost reportHost;
    reportHost.grid = [this] { return viewerGrid_; };
    reportHost.status = [this] { return statusLabel_; };
    reportHost.paneSeries = [this](int pane) -> const qd::dicom::SeriesInfo* {
        if (pane < 0 || pane >= kPanes)
            return nullptr;
        const int s = paneSeries_[static_cast<std::size_t>(pane)];
        return s >= 0 && s < static_cast<int>(seriesList_.size()) ? &seriesList_[static_cast<std::size_t>(s)]
                                                                  : nullptr;
    };
    reportHost.reconstructionLayout = reconstruction;
    reportHost.imageArea = [this] { return static_cast<QWidget*>(viewerGrid_); };
    reportHost.sayNotAvailable = [this] { sayNotAvailable(); };
    reportImages_ = new ReportImageActions(std::move(reportHost), this);
    reportImages_->createReportButtons();
    reportImages_->buildStructuredReportsMenu(toolsMenu_);

    PaneMenuHost host;
    host.grid = [this] { return viewerGrid_; };
    host.status = [this] { return statusLabel_; };
    host.seriesList = [this]() -> const std::vector<qd::dicom::SeriesInfo>& { return seriesList_; };
    host.paneSeries = [this](int pane) {
        return pane >= 0 && pane < kPanes ? paneSeries_[static_cast<std::size_t>(pane)] : -1;
    };
    host.toolGroup = [this] { return mouseTools_; };
    host.action = [this](const QString& name) { return findChild<QAction*>(name); };
    host.menu = [this](const QString& name) { return menuBar()->findChild<QMenu*>(name); };
    host.gridSizeActions = [this] {
        std::vector<QAction*> sizes;
        if (layoutGroup_)
            for (QAction* a : layoutGroup_->actions())
                if (a->data().userType() == QMetaType::QPoint)
                    sizes.push_back(a);
        return sizes;
    };
    host.loadSeries = [this](int series, int pane) { loadSeries(series, {}, pane); };
    host.closeView = [this](int pane) { closePane(pane); };
    host.reconstructionLayout = reconstruction;
    host.curvedLayout = [] { return false; };
    host.reportAcceptsPane = [](qd::view::SliceView* view) {
        ReportImageList* list = currentReportImageList();
        return list && view && view->hasVolume() &&
               QString::fromStdString(view->volume().studyUid) == list->studyUid();
    };
    host.addPaneImageToReportPdf = [this](int pane) { reportImages_->addPaneImageToReportPdf(pane); };
    host.sendMeasurementToReport = [this](qd::view::SliceView*, int) { sayNotAvailable(); };
    host.window = this;
    paneMenu_ = new PaneContextMenu(std::move(host), this);
    for (int i = 0; i < kPanes; ++i)
        if (qd::view::SliceView* view = viewerGrid_->pane(i))
            connect(view, &qd::view::SliceView::contextMenuRequested, this,
                    [this, i](QPoint global) { paneMenu_->showPaneContextMenu(i, global); });
}

} // namespace qd::app
