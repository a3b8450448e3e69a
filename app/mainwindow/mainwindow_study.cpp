// Taking over a study's series list: the series column, the panes that
// follow their series, clearing the panes and the grid layout. Choosing the
// layout of an opening is the StudyOpener's.
#include "app/log/program_log.h"
#include "app/mainwindow/main_window.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QAction>
#include <QActionGroup>
#include <QDockWidget>
#include <QListWidget>

#include <algorithm>
#include <array>

namespace qd::app {
namespace {

constexpr int kSeriesRole = 256;

} // namespace

void MainWindow::installStudySeries(const std::vector<qd::dicom::SeriesInfo>& series)
{
    const std::string previous = seriesList_.empty() ? std::string() : seriesList_.front().studyUid;
    // Each pane's series by identity, so that panes still loading follow
    // their series into the new list as well as panes already showing one.
    std::array<std::string, kPanes> paneUids;
    for (int i = 0; i < kPanes; ++i) {
        const int k = paneSeries_[i];
        if (k >= 0 && k < static_cast<int>(seriesList_.size()))
            paneUids[i] = seriesList_[k].seriesUid;
    }
    seriesList_ = series;
    if (!seriesList_.empty() && seriesList_.front().studyUid != previous)
        logLine(QStringLiteral("exame-abrir"));
    std::stable_partition(seriesList_.begin(), seriesList_.end(), [](const qd::dicom::SeriesInfo& s) {
        const QString d = QString::fromUtf8(s.description.c_str());
        for (const QChar c : d) {
            if (c.isSpace())
                continue;
            return c == QLatin1Char('*');
        }
        return false;
    });
    for (int i = 0; i < kPanes; ++i) {
        qd::view::SliceView* view = viewerGrid_->pane(i);
        const bool shown = view && view->hasVolume();
        const std::string uid = shown ? view->volume().seriesUid : paneUids[i];
        if (!shown && uid.empty())
            continue;
        paneSeries_[i] = -1;
        for (std::size_t k = 0; k < seriesList_.size(); ++k)
            if (seriesList_[k].seriesUid == uid)
                paneSeries_[i] = static_cast<int>(k);
    }
    fillSeriesColumn();
    if (seriesList_.empty())
        return;
    seriesDock_->show();
    if (seriesColumn_->isVisible() || !collapsedStrip_->isVisible())
        resizeDocks({seriesDock_}, {140}, Qt::Horizontal);
}

void MainWindow::clearPanes()
{
    for (int i = 0; i < kPanes; ++i) {
        cancelPaneLoad(i);
        paneSeries_[i] = -1;
        if (auto* v = viewerGrid_->pane(i))
            v->clear();
    }
    if (aiGrid_ && !aiWorkspaceActive_)
        for (int i = 0; i < kPanes; ++i)
            if (auto* v = aiGrid_->pane(i))
                v->clear();
}

void MainWindow::saveCurrentWorkspace()
{
    // The workspace snapshots arrive with the workspace restore.
}

std::vector<int> MainWindow::currentStudySeries() const
{
    std::vector<int> out;
    if (seriesList_.empty())
        return out;
    const std::string& study = seriesList_.front().studyUid;
    for (int row = 0; row < seriesThumbs_->count(); ++row) {
        bool ok = false;
        const int index = seriesThumbs_->item(row)->data(kSeriesRole).toInt(&ok);
        if (ok && index >= 0 && index < static_cast<int>(seriesList_.size()) &&
            seriesList_[index].studyUid == study && !seriesList_[index].images.empty())
            out.push_back(index);
    }
    if (out.empty())
        for (std::size_t i = 0; i < seriesList_.size(); ++i)
            if (seriesList_[i].studyUid == study)
                out.push_back(static_cast<int>(i));
    return out;
}

int MainWindow::firstStudySeries() const
{
    const auto all = currentStudySeries();
    return all.empty() ? 0 : all.front();
}

void MainWindow::applyGridLayout(int rows, int columns)
{
    viewerGrid_->setGridSize(rows, columns);
    if (!layoutGroup_)
        return;
    for (QAction* a : layoutGroup_->actions()) {
        const QPoint data = a->data().toPoint();
        if (a->data().isValid() && data.y() == viewerGrid_->rows() && data.x() == viewerGrid_->columns()) {
            a->setChecked(true);
            currentLayoutAction_ = a;
        }
    }
}

} // namespace qd::app
