// The window's side of the pane context menu and of the images that go to
// the report: the rooms that hold them, wired to the panes.
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/main_window_p.h"
#include "app/panemenu/pane_context_menu.h"
#include "app/panemenu/report_image_actions.h"
#include "app/report/measure_bridge.h" // report room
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
        return d_->viewerGrid_->mprMode() || d_->viewerGrid_->volumePaneInUse() || d_->viewerGrid_->cinematicMode();
    };
    ReportImageHost reportHost;
    reportHost.grid = [this] { return d_->viewerGrid_; };
    reportHost.status = [this] { return d_->statusLabel_; };
    reportHost.paneSeries = [this](int pane) -> const qd::dicom::SeriesInfo* {
        if (pane < 0 || pane >= kPanes)
            return nullptr;
        const int s = d_->paneSeries_[static_cast<std::size_t>(pane)];
        return s >= 0 && s < static_cast<int>(d_->seriesList_.size()) ? &d_->seriesList_[static_cast<std::size_t>(s)]
                                                                  : nullptr;
    };
    reportHost.reconstructionLayout = reconstruction;
    reportHost.imageArea = [this] { return static_cast<QWidget*>(d_->viewerGrid_); };
    reportHost.sayNotAvailable = [this] { sayNotAvailable(); };
    d_->reportImages_ = new ReportImageActions(std::move(reportHost), this);
    d_->reportImages_->createReportButtons();
    d_->reportImages_->buildStructuredReportsMenu(d_->toolsMenu_);

    PaneMenuHost host;
    host.grid = [this] { return d_->viewerGrid_; };
    host.status = [this] { return d_->statusLabel_; };
    host.seriesList = [this]() -> const std::vector<qd::dicom::SeriesInfo>& { return d_->seriesList_; };
    host.paneSeries = [this](int pane) {
        return pane >= 0 && pane < kPanes ? d_->paneSeries_[static_cast<std::size_t>(pane)] : -1;
    };
    host.toolGroup = [this] { return d_->mouseTools_; };
    host.action = [this](const QString& name) { return findChild<QAction*>(name); };
    host.menu = [this](const QString& name) { return menuBar()->findChild<QMenu*>(name); };
    host.gridSizeActions = [this] {
        std::vector<QAction*> sizes;
        if (d_->layoutGroup_)
            for (QAction* a : d_->layoutGroup_->actions())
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
    host.addPaneImageToReportPdf = [this](int pane) { d_->reportImages_->addPaneImageToReportPdf(pane); };
    host.sendMeasurementToReport = [this](qd::view::SliceView* view, int index) {
        MeasureBridge::of(this)->sendMeasureToReport(view, index); // report room: the measurement's card
    };
    host.window = this;
    d_->paneMenu_ = new PaneContextMenu(std::move(host), this);
    for (int i = 0; i < kPanes; ++i)
        if (qd::view::SliceView* view = d_->viewerGrid_->pane(i))
            connect(view, &qd::view::SliceView::contextMenuRequested, this,
                    [this, i](QPoint global) { d_->paneMenu_->showPaneContextMenu(i, global); });
}

PaneContextMenu* MainWindow::paneContextMenu() const
{
    return d_->paneMenu_;
}

ReportImageActions* MainWindow::reportImages() const
{
    return d_->reportImages_;
}

} // namespace qd::app
