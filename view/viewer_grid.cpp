// The viewer grid: panes are made once and only moved between arrangements,
// because each slice view owns a costly render window and keeps its volume.
#include "view/viewer_grid.h"

#include "view/slice_view.h"
#include "view/volume_view.h"

#include <QFrame>
#include <QGridLayout>
#include <QVBoxLayout>

#include <vtkImageData.h>

#include <algorithm>
#include <cmath>

namespace qd::view {
namespace {

const QString kActiveColour = QStringLiteral("#33807d");
const QString kOtherColour = QStringLiteral("#2a2a2a");
const QString kTransparentFrame = QStringLiteral("QFrame { border: 1px solid transparent; }");

std::function<void(QWidget*)>& finisher()
{
    static std::function<void(QWidget*)> fn;
    return fn;
}

QString borderStyle(const QString& colour)
{
    return QStringLiteral("QFrame { border: 1px solid %1; }").arg(colour);
}

QFrame* framedPane(QWidget* parent, QWidget* content, int spacing = -1)
{
    auto* frame = new QFrame(parent);
    auto* box = new QVBoxLayout(frame);
    box->setContentsMargins(2, 2, 2, 2);
    if (spacing >= 0)
        box->setSpacing(spacing);
    content->setParent(frame);
    box->addWidget(content);
    return frame;
}

struct Preset
{
    const char* name;
    int rows;
    int columns;
    std::vector<std::array<int, 4>> cells; // row, column, row span, column span of panes 0, 1, ...
    std::vector<int> rowStretches;
    std::vector<int> columnStretches;
};

const std::vector<Preset>& presets()
{
    static const std::vector<Preset> table = {
        {"1+2", 2, 2, {{0, 0, 2, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}}, {}, {2, 1}},
        {"2+1", 2, 2, {{0, 1, 2, 1}, {0, 0, 1, 1}, {1, 0, 1, 1}}, {}, {1, 2}},
        {"1+3", 2, 3, {{0, 0, 1, 3}, {1, 0, 1, 1}, {1, 1, 1, 1}, {1, 2, 1, 1}}, {2, 1}, {}},
        {"1+3v", 3, 2, {{0, 0, 3, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}, {2, 1, 1, 1}}, {}, {3, 1}},
        {"1/2", 2, 2, {{0, 0, 1, 2}, {1, 0, 1, 1}, {1, 1, 1, 1}}, {62, 38}, {}},
        {"2/1", 2, 2, {{1, 0, 1, 2}, {0, 0, 1, 1}, {0, 1, 1, 1}}, {38, 62}, {}},
        {"2x2+", 2, 2, {{0, 0, 1, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 1, 1}}, {}, {76, 24}},
        {"2x2r", 2, 2, {{0, 0, 1, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 1, 1}}, {}, {24, 76}},
        {"abc", 3, 3, {{0, 0, 3, 1}, {0, 1, 3, 1}, {0, 2, 1, 1}, {1, 2, 1, 1}, {2, 2, 1, 1}}, {}, {2, 2, 1}},
    };
    return table;
}

} // namespace

void setStationPaneFinisher(std::function<void(QWidget*)> fn)
{
    finisher() = std::move(fn);
}

ViewerGrid::ViewerGrid(QWidget* parent) : QWidget(parent)
{
    setStyleSheet(QStringLiteral("qd--view--ViewerGrid { background: %1; }").arg(QStringLiteral("#000000")));
    gridLayout = new QGridLayout(this);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(2);
    lastPlaneOffsets.fill(std::numeric_limits<double>::quiet_NaN());

    for (int i = 0; i < kPaneCount; ++i) {
        auto* view = new SliceView;
        view->setObjectName(QStringLiteral("painel%1").arg(i));
        paneFrames[i] = framedPane(this, view);
        paneFrames[i]->hide();
        paneViews[i] = view;
        connect(view, &SliceView::activated, this, [this, i] { setActivePane(i); });
        connect(view, &SliceView::maximizeRequested, this, [this, i] { toggleMaximized(i); });
    }

    volumeView = new VolumeView;
    volumeFrame = framedPane(this, volumeView);
    volumeFrame->setStyleSheet(kTransparentFrame);
    volumeFrame->hide();

    setGrid(1, 1);
}

SliceView* ViewerGrid::pane(int index) const
{
    return (index >= 0 && index < kPaneCount) ? paneViews[index] : nullptr;
}

QFrame* ViewerGrid::paneFrame(int index) const
{
    return (index >= 0 && index < kPaneCount) ? paneFrames[index] : nullptr;
}

QStringList ViewerGrid::layoutPresetNames()
{
    QStringList names;
    for (const Preset& p : presets())
        names << QString::fromLatin1(p.name);
    return names;
}

void ViewerGrid::keepActiveBelowCount()
{
    if (paneCount > 0 && activeIndex >= paneCount) {
        activeIndex = 0;
        updatePaneHighlight();
        updateReferenceLines(0);
        emit activeChanged(0);
    }
}

void ViewerGrid::setGrid(int rows, int columns)
{
    leaveModes();
    gridRows = rows <= 0 ? 1 : std::min(rows, kMaxRows);
    gridColumns = columns <= 0 ? 1 : std::min(columns, kMaxColumns);
    paneCount = gridRows * gridColumns;
    presetName.clear();
    std::vector<GridPlacement> cells;
    for (int i = 0; i < paneCount; ++i)
        cells.push_back({paneFrames[i], i / gridColumns, i % gridColumns, 1, 1});
    applyPlacements(cells, {}, {});
    keepActiveBelowCount();
    updatePaneHighlight();
}

bool ViewerGrid::applyLayoutPreset(const QString& name)
{
    const auto& table = presets();
    const auto it = std::find_if(table.begin(), table.end(),
                                 [&](const Preset& p) { return name == QLatin1String(p.name); });
    if (it == table.end())
        return false;
    leaveModes();
    gridRows = it->rows;
    gridColumns = it->columns;
    paneCount = static_cast<int>(it->cells.size());
    std::vector<GridPlacement> cells;
    for (std::size_t i = 0; i < it->cells.size(); ++i) {
        const auto& c = it->cells[i];
        cells.push_back({paneFrames[i], c[0], c[1], c[2], c[3]});
    }
    applyPlacements(cells, it->rowStretches, it->columnStretches);
    presetName = name;
    keepActiveBelowCount();
    updatePaneHighlight();
    return true;
}

void ViewerGrid::takeOutOfLayout(QWidget* w)
{
    if (!w)
        return;
    gridLayout->removeWidget(w);
    w->hide();
}

void ViewerGrid::clearStretches()
{
    const int n = std::max({8, gridLayout->rowCount(), gridLayout->columnCount()});
    for (int i = 0; i < n; ++i) {
        gridLayout->setRowStretch(i, 0);
        gridLayout->setColumnStretch(i, 0);
    }
}

void ViewerGrid::applyPlacements(const std::vector<GridPlacement>& newPlacements,
                                 const std::vector<int>& newRowStretches,
                                 const std::vector<int>& newColumnStretches)
{
    // The lists may be our own (the way back from a maximized pane).
    if (&newPlacements != &placements)
        placements = newPlacements;
    if (&newRowStretches != &rowStretches)
        rowStretches = newRowStretches;
    if (&newColumnStretches != &columnStretches)
        columnStretches = newColumnStretches;
    maximizedPane = -1;

    for (QFrame* f : paneFrames)
        takeOutOfLayout(f);
    takeOutOfLayout(volumeFrame);
    takeOutOfLayout(secondVolumeFrame);
    for (QFrame* f : stationFramePool)
        takeOutOfLayout(f);
    for (QWidget* w : {static_cast<QWidget*>(sidePanel.data()), minimizeStrip,
                       static_cast<QWidget*>(alternativeSideWidget.data())})
        if (w && w->parentWidget() == this)
            takeOutOfLayout(w);
    takeOutOfLayout(cinematicFrame);

    clearStretches();
    for (const GridPlacement& p : placements) {
        if (!p.widget)
            continue;
        gridLayout->addWidget(p.widget, p.row, p.column, p.rowSpan, p.columnSpan);
        for (int r = p.row; r < p.row + p.rowSpan; ++r)
            gridLayout->setRowStretch(r, 1);
        for (int c = p.column; c < p.column + p.columnSpan; ++c)
            gridLayout->setColumnStretch(c, 1);
        p.widget->show();
    }
    for (std::size_t r = 0; r < rowStretches.size(); ++r)
        gridLayout->setRowStretch(static_cast<int>(r), rowStretches[r]);
    for (std::size_t c = 0; c < columnStretches.size(); ++c)
        gridLayout->setColumnStretch(static_cast<int>(c), columnStretches[c]);
}

void ViewerGrid::setActivePane(int index)
{
    if (index < 0 || index >= paneCount)
        return;
    const int previous = activeIndex;
    activeIndex = index;
    updatePaneHighlight();
    updateReferenceLines(index);
    if (index != previous)
        emit activeChanged(index);
}

void ViewerGrid::updatePaneHighlight()
{
    const bool framed = paneCount > 1 && maximizedPane < 0;
    for (int i = 0; i < kPaneCount; ++i) {
        const bool active = !framed || i == activeIndex;
        // A new sheet re-polishes the whole pane with its controls, some
        // milliseconds each: only frames whose look changes get one.
        const QString sheet = framed ? borderStyle(i == activeIndex ? kActiveColour : kOtherColour)
                                     : QString(kTransparentFrame);
        if (paneFrames[i]->styleSheet() != sheet)
            paneFrames[i]->setStyleSheet(sheet);
        // Read by the slice view's own controls (only the active pane shows
        // its mini-localizer).
        if (paneViews[i]->property("qdPainelAtivo") != QVariant(active))
            paneViews[i]->setProperty("qdPainelAtivo", active);
    }
}

void ViewerGrid::updateReferenceLines(int active)
{
    for (int i = 0; i < kPaneCount; ++i) {
        SliceView* v = paneViews[i];
        if (active >= 0 && !mprMode && i != active && referenceLines && active < paneCount && i < paneCount)
            v->updateReferenceLine(paneViews[active]);
        else
            v->hideReferenceLine();
    }
}

void ViewerGrid::setReferenceLinesEnabled(bool on)
{
    referenceLines = on;
    updateReferenceLines(activeIndex);
}

void ViewerGrid::syncFromPane(int index, bool zoom)
{
    if (busy || index < 0 || index >= kPaneCount)
        return;
    SliceView* source = paneViews[static_cast<std::size_t>(index)];
    if (mprMode) {
        // The shared cursor takes the pane's slice position along its axis.
        if (index > 2 || !source->hasVolume() || source->isOblique())
            return;
        mprCrosshair[static_cast<std::size_t>(source->axis())] = source->sliceCoordinate();
        for (int i = 0; i < 3; ++i)
            if (paneViews[static_cast<std::size_t>(i)]->hasVolume())
                paneViews[static_cast<std::size_t>(i)]->setCrosshair(true, mprCrosshair);
        return;
    }
    updateReferenceLines(index);
    if (!source->hasVolume() || index >= paneCount)
        return;
    busy = true;
    for (int j = 0; j < paneCount; ++j) {
        SliceView* target = paneViews[static_cast<std::size_t>(j)];
        if (j == index || !target->hasVolume())
            continue;
        if (linkedScrolling && !source->isOblique() && !target->isOblique() && target->samePlaneAs(source) &&
            sameFrameOfReference(source->volume(), target->volume())) {
            // The middle of the source's slice, carried into the target.
            double b[6];
            source->volume().image->GetBounds(b);
            Point3 p{(b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2};
            p[static_cast<std::size_t>(source->axis())] = source->sliceCoordinate();
            const auto m = viewToViewMatrix(source->volume(), source->axis(), source->sliceIndex(),
                                            target->volume(), target->axis(), target->sliceIndex());
            const std::size_t a = static_cast<std::size_t>(target->axis());
            const double wanted = m[4 * a] * p[0] + m[4 * a + 1] * p[1] + m[4 * a + 2] * p[2] + m[4 * a + 3];
            if (std::isfinite(wanted)) {
                const int previous = target->sliceIndex();
                target->setSlice(target->sliceIndexAt(wanted));
                const double spacing = std::abs(target->signedSliceSpacing());
                if (std::abs(target->sliceCoordinate() - wanted) > std::clamp(spacing / 2, 2.0, 5.0))
                    target->setSlice(previous); // no slice of this pane lies there
            }
        }
        if (zoom && linkedViews)
            target->matchViewTo(source, !samePlaneOnly);
    }
    busy = false;
}

void ViewerGrid::alignPanesTo(int index)
{
    if (busy || mprMode || !linkedViews || index < 0 || index >= paneCount)
        return;
    SliceView* source = paneViews[static_cast<std::size_t>(index)];
    if (!source->hasVolume())
        return;
    busy = true;
    for (int j = 0; j < paneCount; ++j)
        if (j != index && paneViews[static_cast<std::size_t>(j)]->hasVolume())
            paneViews[static_cast<std::size_t>(j)]->matchViewTo(source);
    busy = false;
}

void ViewerGrid::resetToOrthogonalPlanes()
{
    if (!mprMode) {
        if (SliceView* v = activeView(); v && v->hasVolume())
            v->resetOblique();
        return;
    }
    // The cursor in the volume's own frame: Rᵀ (c − t) of pane 0's matrix.
    const auto m = paneViews[0]->resliceMatrix();
    const std::array<double, 3> d{mprCrosshair[0] - m[3], mprCrosshair[1] - m[7], mprCrosshair[2] - m[11]};
    std::array<double, 3> c{0, 0, 0};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            c[static_cast<std::size_t>(r)] +=
                m[static_cast<std::size_t>(4 * k + r)] * d[static_cast<std::size_t>(k)];
    busy = true;
    for (int i = 0; i < 3; ++i)
        paneViews[static_cast<std::size_t>(i)]->resetOblique();
    busy = false;
    mprCrosshair = c;
    for (int i = 0; i < 3; ++i) {
        SliceView* v = paneViews[static_cast<std::size_t>(i)];
        if (!v->hasVolume())
            continue;
        v->setSlice(v->sliceIndexAt(c[static_cast<std::size_t>(v->axis())]));
        v->setCrosshair(true, c);
    }
}

void ViewerGrid::showReferenceLinesOf(const SliceView* source)
{
    for (int i = 0; i < kPaneCount; ++i) {
        SliceView* v = paneViews[i];
        if (source && !mprMode && referenceLines && i < paneCount && v != source && source->hasVolume())
            v->updateReferenceLine(source);
        else
            v->hideReferenceLine();
    }
}

void ViewerGrid::toggleMaximized(int index)
{
    if (maximizedPane >= 0) {
        applyPlacements(placements, rowStretches, columnStretches);
        updatePaneHighlight();
        updateReferenceLines(activeIndex);
        return;
    }
    if (index < 0 || index >= kPaneCount || placements.size() < 2)
        return;
    for (QFrame* f : paneFrames)
        takeOutOfLayout(f);
    takeOutOfLayout(volumeFrame);
    takeOutOfLayout(cinematicFrame);
    clearStretches();
    gridLayout->addWidget(paneFrames[index], 0, 0, 1, 1);
    gridLayout->setRowStretch(0, 1);
    gridLayout->setColumnStretch(0, 1);
    paneFrames[index]->show();
    maximizedPane = index;
    if (index < paneCount && index != activeIndex) {
        activeIndex = index;
        updatePaneHighlight();
        updateReferenceLines(index);
        emit activeChanged(index);
    }
    updatePaneHighlight();
}

bool ViewerGrid::putVolumeInPane(const qd::dicom::Volume& volume, const QString& seriesName)
{
    // 3D volume view: the pane's view keeps the volume itself.
    return volumeView->setVolume(volume, seriesName);
}

void ViewerGrid::emptyVolumePane()
{
    // 3D volume view: the pane's view drops the volume itself.
    volumeView->clear();
}

void ViewerGrid::leaveModes()
{
    if (cinematicFrame) {
        takeOutOfLayout(cinematicFrame);
        cinematicFrame->deleteLater();
        cinematicFrame = nullptr;
        cinematicView = nullptr;
    }
    cinematicMode = false;
    // Station panes end with their own subsystem; the name is all this grid
    // keeps of them so far.
    if (!stationName.isEmpty()) {
        const QString name = stationName;
        stationName.clear();
        emit stationExited(name, sidePanel.data(), {});
    }
    if (volumePaneInUse) {
        emptyVolumePane();
        volumePaneInUse = false;
    }
    if (mprMode) {
        mprMode = false;
        emit mprExited();
        SliceView* v0 = paneViews[0];
        v0->setCrosshair(false, {0, 0, 0});
        v0->resetOblique();
        v0->setSlab(0, 0.0);
        v0->setOrientation(2);
        for (int i = 1; i <= 2; ++i) {
            paneViews[i]->clear();
            paneViews[i]->setOrientation(2);
        }
    }
}

void ViewerGrid::enterMpr(const qd::dicom::Volume& volume, const QString& seriesName, bool withVolumePane)
{
    setGrid(1, 3);
    mprMode = true;
    if (withVolumePane) {
        volumePaneInUse = true;
        gridRows = 2;
        gridColumns = 2;
        applyPlacements({{paneFrames[0], 0, 0, 1, 1},
                         {paneFrames[1], 0, 1, 1, 1},
                         {paneFrames[2], 1, 0, 1, 1},
                         {volumeFrame, 1, 1, 1, 1}},
                        {}, {});
        putVolumeInPane(volume, seriesName);
    }
    paneCount = 3;
    static constexpr int kAxes[3] = {2, 1, 0};
    for (int i = 0; i < 3; ++i) {
        SliceView* v = paneViews[i];
        v->resetOblique();
        if (!v->hasVolume() || v->volume().image.Get() != volume.image.Get())
            v->setVolume(volume, seriesName);
        v->setOrientation(kAxes[i]);
    }
    // The shared cursor starts at the centre of the volume; all three panes
    // show the same image, so one point serves every pane.
    mprCrosshair = {0, 0, 0};
    if (paneViews[0]->hasVolume()) {
        double b[6];
        paneViews[0]->volume().image->GetBounds(b);
        mprCrosshair = {(b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2};
    }
    for (int i = 0; i < 3; ++i) {
        SliceView* v = paneViews[i];
        if (!v->hasVolume())
            continue;
        v->setSlice(v->sliceIndexAt(mprCrosshair[static_cast<std::size_t>(v->axis())]));
        v->setCrosshair(true, mprCrosshair);
    }
    updatePaneHighlight();
    updateReferenceLines(activeIndex);
}

bool ViewerGrid::showVolumeOnly(const qd::dicom::Volume& volume, const QString& seriesName)
{
    setGrid(1, 1);
    volumePaneInUse = true;
    paneCount = 0;
    applyPlacements({{volumeFrame, 0, 0, 1, 1}}, {}, {});
    return putVolumeInPane(volume, seriesName);
}

CineView* ViewerGrid::enterCinematic()
{
    setGrid(1, 1);
    cinematicView = new CineView;
    cinematicFrame = framedPane(this, cinematicView);
    cinematicFrame->setStyleSheet(kTransparentFrame);
    cinematicMode = true;
    paneCount = 0;
    applyPlacements({{cinematicFrame, 0, 0, 1, 1}}, {}, {});
    cinematicView->setFocus(Qt::OtherFocusReason);
    return cinematicView;
}

void ViewerGrid::ensureSecondVolumePane()
{
    if (secondVolumeFrame)
        return;
    secondVolumeView = new VolumeView;
    secondVolumeFrame = framedPane(this, secondVolumeView, 0);
    secondVolumeFrame->setStyleSheet(kTransparentFrame);
    secondVolumeFrame->hide();
}

QWidget* ViewerGrid::buildStationPane(QWidget* stationPanel)
{
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("molduraEstacao"));
    auto* box = new QVBoxLayout(frame);
    box->setContentsMargins(0, 0, 0, 0);
    if (stationPanel) {
        stationPanel->setProperty("qdPainelEstacao", true);
        box->addWidget(stationPanel);
        if (finisher())
            finisher()(stationPanel);
    }
    return frame;
}

} // namespace qd::view
