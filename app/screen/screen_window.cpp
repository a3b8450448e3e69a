// The main window's side of the screen protocols: choosing the row at an
// opening, laying out its grid or opening (or offering) its station, and the
// timed status texts they show.
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/status_label.h"
#include "app/screen/screen_protocols.h"
#include "dicom/header/read_tags.h"
#include "dicom/text/latin1.h"
#include "view/protocols/protocol_choice.h"
#include "view/viewer_grid.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace qd::app {
namespace {

// BodyPartExamined and ProtocolName of the first image of the open study's
// first series that has images, each after one blank.
std::string headerText(const std::vector<qd::dicom::SeriesInfo>& list)
{
    if (list.empty())
        return {};
    const std::string& study = list.front().studyUid;
    for (const auto& s : list) {
        if (s.studyUid != study || s.images.empty())
            continue;
        const auto tags = qd::dicom::readTags(s.images.front().path, {"BodyPartExamined", "ProtocolName"});
        std::string text;
        for (const char* name : {"BodyPartExamined", "ProtocolName"}) {
            const auto it = tags.find(name);
            if (it != tags.end() && !it->second.empty())
                text += " " + qd::dicom::toUtf8(it->second);
        }
        return text;
    }
    return {};
}

// Loads the open study's series not shown yet into the empty frames, in order.
void fillEmptyFrames(MainWindow& window)
{
    qd::view::ViewerGrid* grid = window.viewerGrid();
    const int panes = std::min(grid->rows() * grid->columns(), MainWindow::kPanes);
    std::vector<int> waiting;
    for (int index : window.currentStudySeries())
        if (std::find(window.paneSeries().begin(), window.paneSeries().end(), index) ==
            window.paneSeries().end())
            waiting.push_back(index);
    std::size_t next = 0;
    for (int pane = 0; pane < panes && next < waiting.size(); ++pane)
        if (window.paneSeries()[std::size_t(pane)] < 0)
            window.loadSeries(waiting[next++], {}, pane);
}

} // namespace

bool MainWindow::applyScreenProtocol(std::function<void(bool)> done)
{
    if (seriesList_.empty() || primaryWindow_ || autoReportWindow_ || aiWorkspaceActive_)
        return false;
    const std::vector<qd::dicom::HangingProtocol> rows = loadScreenProtocols();
    if (!anyProtocolEnabled(rows))
        return false;
    const std::int32_t chosen =
        qd::dicom::pickHangingProtocol(rows, seriesList_, headerText(seriesList_), {});
    if (chosen < 0)
        return false;
    const qd::dicom::HangingProtocol& row = rows[std::size_t(chosen)];
    if (row.opensIn == "nada")
        return false;
    qd::view::ViewerGrid* grid = viewerGrid();

    if (row.opensIn.empty()) {
        const std::vector<std::int32_t> frames = qd::dicom::assignHangingProtocol(row, seriesList_);
        grid->leaveModes();
        applyGridLayout(std::clamp(row.rows, 1, 3), std::clamp(row.cols, 1, 4));
        grid->setActivePane(0);
        const int panes = std::min<int>(grid->rows() * grid->columns(), kPanes);
        bool loaded = false;
        for (int f = 0; f < std::min<int>(static_cast<int>(frames.size()), panes); ++f) {
            const int index = frames[std::size_t(f)];
            if (index < 0 || index >= static_cast<int>(seriesList_.size()))
                continue;
            loadSeries(index, loaded ? std::function<void(bool)>() : std::move(done), f);
            loaded = true;
        }
        if (!loaded)
            loadSeries(firstStudySeries(), std::move(done), grid->activePane());
        fillEmptyFrames(*this);
        showTimedStatus(
            tr("Abrindo no layout %1×%2 (%3)").arg(row.rows).arg(row.cols).arg(screenProtocolLink()), 6000);
        return true;
    }

    const QString stationId = QString::fromStdString(row.opensIn);
    const ScreenStation* station = findScreenStation(stationId);
    if (!station || !screenStationOpener(stationId))
        return false;
    int series = pickStationSeries(station->seriesTerms, seriesList_);
    if (series < 0)
        series = firstStudySeries();
    const bool compute = row.computeOnOpen && station->computesOnOpen;
    const QString examType = QString::fromStdString(row.name);
    const std::string study = seriesList_.front().studyUid;
    QPointer<MainWindow> self(this);
    loadSeries(
        series,
        [self, done = std::move(done), examType, stationId, compute, study](bool ok) {
            if (done)
                done(ok);
            if (!self || !ok)
                return;
            QTimer::singleShot(0, self, [self, examType, stationId, compute, study] {
                if (!self || self->seriesList().empty() || self->seriesList().front().studyUid != study)
                    return;
                const qd::view::ViewerGrid* g = self->viewerGrid();
                if (g->mprMode() || g->volumePaneInUse() || g->cinematicMode())
                    return;
                self->runScreenStation(examType, stationId, compute);
            });
        },
        grid->activePane());
    fillEmptyFrames(*this);
    return true;
}

std::function<void(bool)> MainWindow::screenStationOpener(const QString& stationId)
{
    static const QStringList known = {QStringLiteral("vascular"), QStringLiteral("coronarias"),
                                      QStringLiteral("pirads"), QStringLiteral("colonografia"),
                                      QStringLiteral("pulmao")};
    if (!known.contains(stationId))
        return {};
    // The stations arrive with their own subsystems; until then each opener
    // says so in the one shared sentence.
    QPointer<MainWindow> self(this);
    return [self](bool compute) {
        Q_UNUSED(compute);
        if (self)
            self->sayNotAvailable();
    };
}

void MainWindow::runScreenStation(const QString& examType, const QString& stationId, bool compute)
{
    const ScreenStation* station = findScreenStation(stationId);
    const std::function<void(bool)> opener = screenStationOpener(stationId);
    if (!station || !opener)
        return;
    const QString name = station->displayName.toHtmlEscaped();
    if (compute || !station->screenAfterComputation) {
        const QString message = tr("Abrindo na estação %1 (%2)").arg(name, screenProtocolLink());
        if (station->screenAfterComputation) {
            showTimedStatus(message, 6000);
            opener(compute);
        } else {
            opener(compute);
            showTimedStatus(message, 6000);
        }
        return;
    }
    pendingStationAction = [opener] { opener(true); };
    showTimedStatus(tr("%1: <a href=\"estacao-pronta\">abrir na estação %2</a> (%3)")
                        .arg(examType.toHtmlEscaped(), name, screenProtocolLink()),
                    15000);
}

void MainWindow::showTimedStatus(const QString& text, int milliseconds)
{
    if (!statusLabel_ || statusLabel_->held)
        return;
    statusLabel_->showText(text);
    const QString shown = statusLabel_->text();
    QPointer<StatusLabel> label(statusLabel_);
    QTimer::singleShot(milliseconds, this, [label, shown] {
        if (label && !label->held && label->text() == shown)
            label->showText(QString());
    });
}

} // namespace qd::app
