// Taking over a study's series list: the series column, the panes that
// follow their series, clearing the panes and the grid layout. Choosing the
// layout of an opening is the StudyOpener's.
#include "app/log/program_log.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/main_window_p.h"
#include "app/report/measure_bridge.h"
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
    const std::string previous = d_->seriesList_.empty() ? std::string() : d_->seriesList_.front().studyUid;
    // Each pane's series by identity, so that panes still loading follow
    // their series into the new list as well as panes already showing one.
    std::array<std::string, kPanes> paneUids;
    for (int i = 0; i < kPanes; ++i) {
        const int k = d_->paneSeries_[i];
        if (k >= 0 && k < static_cast<int>(d_->seriesList_.size()))
            paneUids[i] = d_->seriesList_[k].seriesUid;
    }
    d_->seriesList_ = series;
    if (!d_->seriesList_.empty() && d_->seriesList_.front().studyUid != previous)
        logLine(QStringLiteral("exame-abrir"));
    std::stable_partition(d_->seriesList_.begin(), d_->seriesList_.end(), [](const qd::dicom::SeriesInfo& s) {
        const QString d = QString::fromUtf8(s.description.c_str());
        for (const QChar c : d) {
            if (c.isSpace())
                continue;
            return c == QLatin1Char('*');
        }
        return false;
    });
    for (int i = 0; i < kPanes; ++i) {
        qd::view::SliceView* view = d_->viewerGrid_->pane(i);
        const bool shown = view && view->hasVolume();
        const std::string uid = shown ? view->volume().seriesUid : paneUids[i];
        if (!shown && uid.empty())
            continue;
        d_->paneSeries_[i] = -1;
        for (std::size_t k = 0; k < d_->seriesList_.size(); ++k)
            if (d_->seriesList_[k].seriesUid == uid)
                d_->paneSeries_[i] = static_cast<int>(k);
    }
    fillSeriesColumn();
    if (d_->seriesList_.empty())
        return;
    d_->seriesDock_->show();
    if (d_->seriesColumn_->isVisible() || !d_->collapsedStrip_->isVisible())
        resizeDocks({d_->seriesDock_}, {140}, Qt::Horizontal);
}

void MainWindow::clearPanes()
{
    // report room: the cards of the exam leaving the screen are saved first
    MeasureBridge::of(this)->flushMeasureCards();
    leaveCurvedLayout();
    for (int i = 0; i < kPanes; ++i) {
        cancelPaneLoad(i);
        d_->paneSeries_[i] = -1;
        if (auto* v = d_->viewerGrid_->pane(i))
            v->clear();
    }
    if (d_->aiGrid_ && !d_->aiWorkspaceActive_)
        for (int i = 0; i < kPanes; ++i)
            if (auto* v = d_->aiGrid_->pane(i))
                v->clear();
}

std::vector<int> MainWindow::currentStudySeries() const
{
    std::vector<int> out;
    if (d_->seriesList_.empty())
        return out;
    const std::string& study = d_->seriesList_.front().studyUid;
    for (int row = 0; row < d_->seriesThumbs_->count(); ++row) {
        bool ok = false;
        const int index = d_->seriesThumbs_->item(row)->data(kSeriesRole).toInt(&ok);
        if (ok && index >= 0 && index < static_cast<int>(d_->seriesList_.size()) &&
            d_->seriesList_[index].studyUid == study && !d_->seriesList_[index].images.empty())
            out.push_back(index);
    }
    if (out.empty())
        for (std::size_t i = 0; i < d_->seriesList_.size(); ++i)
            if (d_->seriesList_[i].studyUid == study)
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
    leaveCurvedLayout();
    d_->viewerGrid_->setGridSize(rows, columns);
    if (!d_->layoutGroup_)
        return;
    for (QAction* a : d_->layoutGroup_->actions()) {
        const QPoint data = a->data().toPoint();
        if (a->data().isValid() && data.y() == d_->viewerGrid_->rows() &&
            data.x() == d_->viewerGrid_->columns()) {
            a->setChecked(true);
            d_->currentLayoutAction_ = a;
        }
    }
}

} // namespace qd::app
