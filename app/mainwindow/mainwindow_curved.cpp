// The window's side of the curved layout: the "Curvo" entry, the room's host
// functions and the forwarding of its operations.
#include "app/curved/curved_layout.h"
#include "app/database/database_panel.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/main_window_p.h"
#include "app/volume3d/volume3d_actions.h"
#include "db/study_database.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMessageBox>

namespace qd::app {

void MainWindow::buildCurvedLayout()
{
    CurvedLayoutHost host;
    host.grid = [this] { return d_->viewerGrid_; };
    host.showText = [this](const QString& text) { showStatusText(text); };
    host.checkTool = [this](int tool) {
        for (QAction* a : d_->mouseTools_->actions())
            if (a->data().toInt() == tool && a->isEnabled()) {
                a->setChecked(true);
                return;
            }
    };
    host.cancelPaneLoad = [this](int pane) { cancelPaneLoad(pane); };
    host.paneSeries = [this](int pane) { return pane >= 0 && pane < kPanes ? d_->paneSeries_[pane] : -1; };
    host.setPaneSeries = [this](int pane, int series) {
        if (pane >= 0 && pane < kPanes)
            d_->paneSeries_[pane] = series;
    };
    host.seriesList = [this]() -> const std::vector<qd::dicom::SeriesInfo>& { return d_->seriesList_; };
    host.modeOn = [this] { return modeOn(); };
    host.leaveMode = [this] {
        if (d_->layout1x1_) {
            d_->layout1x1_->setChecked(true);
            d_->layout1x1_->trigger();
        }
    };
    host.chooseSinglePane = [this] { setGridLayout(1, 1); };
    host.refreshViewBar = [this] {
        if (d_->volume3d_)
            d_->volume3d_->refreshViewBar();
    };
    host.confirm = [this](const QString& question) {
        return QMessageBox::question(this, tr("MPR curvo"), question) == QMessageBox::Yes;
    };
    host.submitTask = [this](const QString& name, BackgroundTask::Job job,
                             std::function<void(const QString&)> done,
                             int kind) { submitTask(name, std::move(job), std::move(done), kind); };
    host.importFiles = [this](const std::vector<std::filesystem::path>& files, const QString& label) {
        if (d_->databasePanel_)
            d_->databasePanel_->importFiles(files, label, QString());
    };
    host.dataFolder = [] { return QString::fromStdString(qd::db::dataFolder().string()); };
    d_->curved_ = new CurvedLayout(std::move(host), this);
    d_->curved_->wirePanes();

    // The entry sits with the layouts: another layout checked ends it.
    QAction* curvo =
        new QAction(tr("Curvo: MPR curvo com cortes A·B·C (clique quantos pontos quiser)"), this);
    curvo->setObjectName(QStringLiteral("layoutCurvo"));
    curvo->setCheckable(true);
    if (d_->viewMenu_) {
        QAction* before = findChild<QAction*>(QStringLiteral("planosOrtogonais"));
        d_->viewMenu_->insertAction(before, curvo);
    }
    if (d_->layoutGroup_)
        d_->layoutGroup_->addAction(curvo);
    addAction(curvo);
    connect(d_->curved_, &CurvedLayout::entered, this, [this, curvo] {
        curvo->setChecked(true);
        d_->currentLayoutAction_ = curvo;
    });
    connect(curvo, &QAction::triggered, this, [this, curvo] {
        QAction* previous = d_->currentLayoutAction_;
        openCurvedLayout();
        if (d_->curved_->active())
            return;
        // Refused: the layout in force stays checked.
        if (previous && previous != curvo)
            previous->setChecked(true);
        else if (d_->layout1x1_)
            d_->layout1x1_->setChecked(true);
    });
}

void MainWindow::openCurvedLayout()
{
    if (d_->curved_)
        d_->curved_->openCurvedLayout();
}

void MainWindow::leaveCurvedLayout()
{
    if (d_->curved_)
        d_->curved_->leaveCurvedLayout();
}

void MainWindow::saveCurvoSeries()
{
    if (d_->curved_)
        d_->curved_->saveCurvoSeries();
}

CurvedLayout* MainWindow::curvedLayout() const
{
    return d_->curved_;
}

} // namespace qd::app
