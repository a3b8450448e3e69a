// The window's side of the image-to-report bridges: the host through which
// the key-image and measurement rooms and the report checks read the window.
#include "app/launch/launch_opener.h"
#include "app/mainwindow/main_window.h"
#include "app/report/bridge_host.h"

namespace qd::app {

namespace {

class WindowBridgeHost final : public BridgeHost
{
public:
    explicit WindowBridgeHost(MainWindow* window) : BridgeHost(window), w_(window)
    {
        setObjectName(QStringLiteral("pontesLaudo"));
    }

    MainWindow* window() const override { return w_; }
    QWidget* windowWidget() const override { return w_; }
    const std::vector<qd::dicom::SeriesInfo>& seriesList() const override { return w_->seriesList(); }
    qd::view::ViewerGrid* viewerGrid() const override { return w_->viewerGrid(); }
    QString activeStudyUid() const override { return w_->activeStudyUid(); }
    qd::view::SliceView* activeView() const override { return w_->activeView(); }
    int paneSeries(int pane) const override
    {
        return pane >= 0 && pane < MainWindow::kPanes ? w_->paneSeries()[static_cast<std::size_t>(pane)] : -1;
    }
    StatusLabel* statusLabel() const override { return w_->statusLabel(); }
    bool workspaceShown() const override { return w_->workspaceShown(); }
    void swapWorkspaceGrid() override { w_->swapWorkspaceGrid(); }
    bool isReportWorkerWindow() const override { return w_->isReportWorkerWindow(); }
    bool hasDatabasePanel() const override { return w_->databasePanel() != nullptr; }
    RisLaunch risLaunch() const override
    {
        const LaunchOpener::Context& ris = w_->launchOpener()->context();
        return {ris.lastExamId, ris.lastStudyUid, ris.lastStudyUids, ris.examIdByUid};
    }

private:
    MainWindow* w_;
};

} // namespace

BridgeHost* BridgeHost::of(MainWindow* window)
{
    if (!window)
        return nullptr;
    if (auto* host =
            window->findChild<BridgeHost*>(QStringLiteral("pontesLaudo"), Qt::FindDirectChildrenOnly))
        return host;
    return new WindowBridgeHost(window);
}

} // namespace qd::app
