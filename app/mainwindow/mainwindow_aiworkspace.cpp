// The AI workspace: a second viewer grid of the window, in a host window that
// renders but never shows on screen. The assistant's tools act on it by
// swapping it in as the window's current grid for one call, and always
// swapping it back.
#include "app/aiworkspace/ai_screen_guard.h"
#include "app/launch/launch_opener.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/main_window_p.h"
#include "app/mainwindow/status_label.h"
#include "app/opening/study_opener.h"
#include "app/series/series_thumb_list.h"
#include "app/theme/theme_mode.h"
#include "view/viewer_grid.h"

#include <QAction>
#include <QActionGroup>
#include <QListWidget>
#include <QVBoxLayout>

#include <utility>

namespace qd::app {

QWidget* MainWindow::aiHost() const
{
    return d_->aiHost_;
}

void MainWindow::ensureAiWorkspace()
{
    if (d_->aiHost_)
        return;
    // A top-level window owned by the main window: it renders (grabs are
    // real images) but the window system never maps it.
    d_->aiHost_ = new QWidget(this, Qt::Window);
    d_->aiHost_->setObjectName(QStringLiteral("areaSovra"));
    d_->aiHost_->setWindowTitle(tr("Área de trabalho do Sovra"));
    d_->aiHost_->setAttribute(Qt::WA_DontShowOnScreen);
    d_->aiHost_->setStyleSheet(qd::ui::themedStyleSheet(this));
    auto* layout = new QVBoxLayout(d_->aiHost_);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* grid = new qd::view::ViewerGrid(d_->aiHost_);
    grid->setObjectName(QStringLiteral("gradeSovra"));
    layout->addWidget(grid);
    // The pointer that is not current: the main grid while the workspace is out.
    if (d_->aiWorkspaceActive_)
        d_->viewerGrid_ = grid;
    else
        d_->aiGrid_ = grid;
    d_->aiPaneSeries_.fill(-1);
}

void MainWindow::swapWorkspaceGrid()
{
    ensureAiWorkspace();
    std::swap(d_->viewerGrid_, d_->aiGrid_);
    std::swap(d_->paneSeries_, d_->aiPaneSeries_);
    d_->opener_->swapPaneCancel(d_->aiPaneCancel_);
    if (d_->keptRequestSeriesActive_)
        std::swap(d_->seriesList_, d_->keptRequestSeries_);
    d_->aiWorkspaceActive_ = !d_->aiWorkspaceActive_;
    if (d_->statusLabel_)
        d_->statusLabel_->setHeld(d_->aiWorkspaceActive_);
    if (!d_->aiWorkspaceActive_) {
        if (d_->screenGuard_)
            d_->screenGuard_->releaseWindows();
        if (d_->seriesThumbs_) {
            const int active = d_->viewerGrid_->activePane();
            selectSeriesInList(active >= 0 && active < kPanes ? d_->paneSeries_[std::size_t(active)] : -1);
        }
    }
    if (!d_->screenGuard_)
        d_->screenGuard_ =
            new AiScreenGuard(this, d_->statusProgress_, [this] { return d_->aiWorkspaceActive_; });
}

void MainWindow::runInAiWorkspace(const std::function<void()>& fn)
{
    if (!d_->aiHost_ || d_->aiWorkspaceActive_) {
        fn();
        return;
    }
    QPointer<QAction> tool = d_->mouseTools_ ? d_->mouseTools_->checkedAction() : nullptr;
    QPointer<QAction> layout = d_->currentLayoutAction_;
    const auto restore = [this, tool, layout] {
        if (d_->mouseTools_ && d_->mouseTools_->checkedAction() != tool.data()) {
            if (tool)
                tool->setChecked(true);
            else if (QAction* current = d_->mouseTools_->checkedAction())
                current->setChecked(false);
        }
        if (layout && !layout->isChecked())
            layout->setChecked(true);
        markSeriesInView();
    };
    try {
        // The scope swaps back on every way out of fn, an exception included.
        AiSwapScope scope([this] { swapWorkspaceGrid(); });
        fn();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void MainWindow::markSeriesInView()
{
    if (d_->aiWorkspaceActive_ || !d_->seriesThumbs_)
        return;
    qd::view::ViewerGrid* grid = d_->viewerGrid_;
    const int n = modeOn() ? 1 : grid->rows() * grid->columns();
    const std::vector<int> panes(d_->paneSeries_.begin(), d_->paneSeries_.end());
    for (int row = 0; row < d_->seriesThumbs_->count(); ++row) {
        QListWidgetItem* item = d_->seriesThumbs_->item(row);
        bool ok = false;
        const int e = item->data(seriesrole::kIndex).toInt(&ok);
        if (!ok || e < 0)
            continue;
        const SeriesMark mark = seriesMark(e, panes, n, grid->activePane());
        item->setData(seriesrole::kFrames, mark.frames);
        item->setData(seriesrole::kActiveFrame, mark.active);
    }
}

QString MainWindow::examKey(const std::string& studyUid) const
{
    if (studyUid.empty())
        return {};
    const QString uid = QString::fromStdString(studyUid);
    if (const QString exam = const_cast<MainWindow*>(this)->launchOpener()->examIdFor(uid); !exam.isEmpty())
        return QStringLiteral("ris:") + exam;
    return QStringLiteral("uid:") + uid;
}

} // namespace qd::app
