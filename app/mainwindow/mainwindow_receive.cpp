// Taking over a study's series list: the series-list opening, the series
// column, clearing the panes and choosing the layout (saved workspace,
// hanging screen, modality layout, another window's grid, 1 × 1).
#include "app/log/program_log.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/status_label.h"
#include "app/opening/open_progress_session.h"
#include "app/opening/open_timing.h"
#include "app/report/measure_bridge.h"
#include "db/panel/database_panel.h"
#include "view/protocols/hanging_protocol.h"
#include "view/protocols/protocol_choice.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QAction>
#include <QActionGroup>
#include <QDockWidget>
#include <QListWidget>
#include <QPointer>
#include <QSettings>

#include <algorithm>
#include <array>
#include <optional>

namespace qd::app {
namespace {

constexpr int kSeriesRole = 256;

// "rows x columns", both whole numbers from 1 up.
std::optional<std::pair<int, int>> strictLayout(const QString& value)
{
    const QStringList parts = value.split(QLatin1Char('x'), Qt::KeepEmptyParts);
    if (parts.size() != 2)
        return std::nullopt;
    bool okRows = false;
    bool okColumns = false;
    const int rows = parts[0].trimmed().toInt(&okRows);
    const int columns = parts[1].trimmed().toInt(&okColumns);
    if (!okRows || !okColumns || rows < 1 || columns < 1)
        return std::nullopt;
    return std::make_pair(rows, columns);
}

} // namespace

void MainWindow::openSeriesList(const std::vector<qd::dicom::SeriesInfo>& series,
                                std::function<void(bool)> done)
{
    if (deferWhileAiWorkspace([this, series, done] { openSeriesList(series, done); }))
        return;
    // Any other opening in flight is now stale.
    quickOpenRequest_.cancelCurrent();
    pathOpenRequest_.cancelCurrent();
    markOpenTimingSeries();
    saveCurrentWorkspace();
    MeasureBridge::of(this)->flushMeasureCards();
    clearPanes();
    if (series.empty()) {
        installStudySeries(series);
        endOpenProgress();
        if (done)
            done(false);
        return;
    }
    studiesMarkedViewed_.clear();
    markShownStudyViewed(series.front().studyUid);
    openProgressStudy(series.front().studyUid);
    beginStaggeredOpening();
    installStudySeries(series);
    if (databasePanel_)
        databasePanel_->setCurrentStudy(QString::fromStdString(seriesList_.front().studyUid),
                                        QString::fromStdString(seriesList_.front().patientId));
    showViewerPage();
    // screen protocols (app/screen/screen_window.cpp)
    if (applyScreenProtocol(done))
        return;
    if (applyStoredHangingProtocol(done))
        return;
    if (!applyModalityLayout(done)) {
        applyGridLayout(1, 1);
        viewerGrid_->setActivePane(0);
        loadSeries(firstStudySeries(), done, 0);
    }
}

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

bool MainWindow::applyStoredHangingProtocol(std::function<void(bool)>& done)
{
    // A study that opens by itself uses the stored protocols alone; the
    // built-in ones join only when the user applies protocols on request.
    const QByteArray stored = QSettings().value(QStringLiteral("hanging/protocols")).toByteArray();
    if (stored.isEmpty())
        return false;
    const auto text = qd::dicom::readHangingProtocolText(stored.toStdString());
    if (!text.unreadLines.empty())
        logLine(QString::fromStdString(qd::dicom::unreadLinesMessage(text)));
    const auto layout = qd::dicom::hangingLayoutForStudy(
        text.protocols, seriesList_, qd::view::ViewerGrid::kMaxRows, qd::view::ViewerGrid::kMaxColumns);
    if (layout.protocol < 0)
        return false;
    applyGridLayout(layout.rows, layout.cols);
    viewerGrid_->setActivePane(0);
    bool first = true;
    for (std::size_t pane = 0; pane < layout.paneSeries.size(); ++pane) {
        const int index = layout.paneSeries[pane];
        if (index < 0 || index >= static_cast<int>(seriesList_.size()))
            continue;
        std::function<void(bool)> loaded = first ? std::move(done) : std::function<void(bool)>();
        if (pane < layout.paneMirrored.size() && layout.paneMirrored[pane]) {
            QPointer<qd::view::SliceView> view = viewerGrid_->pane(static_cast<int>(pane));
            loaded = [view, next = std::move(loaded)](bool ok) {
                if (ok && view)
                    view->flipHorizontal();
                if (next)
                    next(ok);
            };
        }
        loadSeries(index, std::move(loaded), static_cast<int>(pane));
        first = false;
    }
    if (first) {
        // Every frame stayed empty: fall back to the modality layout.
        return false;
    }
    return true;
}

bool MainWindow::applyHangingScreen(int screenNumber)
{
    // Hanging protocols arrive with the protocol engine.
    Q_UNUSED(screenNumber);
    return false;
}

QString MainWindow::layoutModalityKey(const std::vector<qd::dicom::SeriesInfo>& series)
{
    static const QStringList skipped = {
        QStringLiteral("PR"),     QStringLiteral("SR"),     QStringLiteral("SEG"), QStringLiteral("RTSTRUCT"),
        QStringLiteral("RTPLAN"), QStringLiteral("RTDOSE"), QStringLiteral("ECG"), QStringLiteral("KO")};
    for (const auto& s : series) {
        const QString modality = QString::fromStdString(s.modality).trimmed().toUpper();
        if (!modality.isEmpty() && !skipped.contains(modality))
            return modality;
    }
    return {};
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

bool MainWindow::applyModalityLayout(std::function<void(bool)> done)
{
    const QString key = layoutModalityKey(seriesList_);
    if (key.isEmpty())
        return false;
    // Malformed values (an empty, zero or non-numeric part, more than two
    // parts) are ignored rather than turned into a 1 × 1 grid.
    const auto layout =
        strictLayout(QSettings().value(QStringLiteral("layout/modalidade/") + key).toString());
    if (!layout)
        return false;
    applyGridLayout(layout->first, layout->second);
    viewerGrid_->setActivePane(0);
    const int first = firstStudySeries();
    loadSeries(first, std::move(done), 0);
    const auto candidates = currentStudySeries();
    int pane = 1;
    const int panes = viewerGrid_->rows() * viewerGrid_->columns();
    for (int index : candidates) {
        if (pane >= panes)
            break;
        if (index == first)
            continue;
        loadSeries(index, {}, pane++);
    }
    return true;
}

void MainWindow::receiveStudy(const std::vector<qd::dicom::SeriesInfo>& series,
                              const QList<QString>& excludedSeriesUids, int startOffset, int screenNumber)
{
    if (deferWhileAiWorkspace(
            [=, this] { receiveStudy(series, excludedSeriesUids, startOffset, screenNumber); }))
        return;
    saveCurrentWorkspace();
    clearPanes();
    installStudySeries(series);
    if (seriesList_.empty())
        return;
    openProgressStudy(seriesList_.front().studyUid);
    monitorWindow_ = true;
    showViewerPage();
    std::vector<int> candidates;
    for (int i : currentStudySeries())
        if (!excludedSeriesUids.contains(QString::fromStdString(seriesList_[i].seriesUid)))
            candidates.push_back(i);
    if (candidates.empty())
        for (std::size_t i = 0; i < seriesList_.size(); ++i)
            candidates.push_back(static_cast<int>(i));
    if (applyHangingScreen(screenNumber))
        return;
    int rows = 1;
    int columns = 1;
    if (const auto stored =
            strictLayout(QSettings()
                             .value(QStringLiteral("layout/modalidade/") + layoutModalityKey(seriesList_))
                             .toString())) {
        rows = stored->first;
        columns = stored->second;
    } else {
        for (MainWindow* other : windowGroup()) {
            if (other->monitorWindow_ || other->seriesList_.empty() || other->modeOn() ||
                other->seriesList_.front().studyUid != seriesList_.front().studyUid)
                continue;
            rows = other->viewerGrid_->rows();
            columns = other->viewerGrid_->columns();
            break;
        }
    }
    applyGridLayout(rows, columns);
    const int start = startOffset < static_cast<int>(candidates.size()) ? std::max(startOffset, 0) : 0;
    const int panes = viewerGrid_->rows() * viewerGrid_->columns();
    for (int k = start, pane = 0; k < static_cast<int>(candidates.size()) && pane < panes; ++k, ++pane)
        loadSeries(candidates[k], {}, pane);
    viewerGrid_->setActivePane(0);
}

} // namespace qd::app
