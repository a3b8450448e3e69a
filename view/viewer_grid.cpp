// The viewer grid: panes are made once and only moved between arrangements,
// because each slice view owns a costly render window and keeps its volume.
#include "view/viewer_grid.h"

#include "view/slice_view.h"
#include "view/volume_view.h"

#include <QFrame>
#include <QGridLayout>
#include <QVBoxLayout>
#include <QVariant>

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
    gridLayout_ = new QGridLayout(this);
    gridLayout_->setContentsMargins(0, 0, 0, 0);
    gridLayout_->setSpacing(2);
    lastPlaneOffsets_.fill(std::numeric_limits<double>::quiet_NaN());

    for (int i = 0; i < kPaneCount; ++i) {
        auto* view = new SliceView;
        view->setObjectName(QStringLiteral("painel%1").arg(i));
        paneFrames_[i] = framedPane(this, view);
        paneFrames_[i]->hide();
        paneViews_[i] = view;
        connect(view, &SliceView::activated, this, [this, i] { setActivePane(i); });
        connect(view, &SliceView::maximizeRequested, this, [this, i] { toggleMaximized(i); });
        // settings propagation
        connect(view, &SliceView::cameraMoved, this, [this, i] { propagateCamera(i); });
        connect(view, &SliceView::windowLevelChanged, this, [this, i] { propagateWindowLevel(i); });
    }

    volumeView_ = new VolumeView;
    volumeFrame_ = framedPane(this, volumeView_);
    volumeFrame_->setStyleSheet(kTransparentFrame);
    volumeFrame_->hide();

    setGrid(1, 1);
}

SliceView* ViewerGrid::pane(int index) const
{
    return (index >= 0 && index < kPaneCount) ? paneViews_[index] : nullptr;
}

QFrame* ViewerGrid::paneFrame(int index) const
{
    return (index >= 0 && index < kPaneCount) ? paneFrames_[index] : nullptr;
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
    if (paneCount_ > 0 && activeIndex_ >= paneCount_) {
        activeIndex_ = 0;
        updatePaneHighlight();
        updateReferenceLines(0);
        emit activeChanged(0);
    }
}

void ViewerGrid::setGrid(int rows, int columns)
{
    leaveModes();
    gridRows_ = rows <= 0 ? 1 : std::min(rows, kMaxRows);
    gridColumns_ = columns <= 0 ? 1 : std::min(columns, kMaxColumns);
    paneCount_ = gridRows_ * gridColumns_;
    presetName_.clear();
    std::vector<GridPlacement> cells;
    for (int i = 0; i < paneCount_; ++i)
        cells.push_back({paneFrames_[i], i / gridColumns_, i % gridColumns_, 1, 1});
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
    gridRows_ = it->rows;
    gridColumns_ = it->columns;
    paneCount_ = static_cast<int>(it->cells.size());
    std::vector<GridPlacement> cells;
    for (std::size_t i = 0; i < it->cells.size(); ++i) {
        const auto& c = it->cells[i];
        cells.push_back({paneFrames_[i], c[0], c[1], c[2], c[3]});
    }
    applyPlacements(cells, it->rowStretches, it->columnStretches);
    presetName_ = name;
    keepActiveBelowCount();
    updatePaneHighlight();
    return true;
}

void ViewerGrid::takeOutOfLayout(QWidget* w)
{
    if (!w)
        return;
    gridLayout_->removeWidget(w);
    w->hide();
}

void ViewerGrid::clearStretches()
{
    const int n = std::max({8, gridLayout_->rowCount(), gridLayout_->columnCount()});
    for (int i = 0; i < n; ++i) {
        gridLayout_->setRowStretch(i, 0);
        gridLayout_->setColumnStretch(i, 0);
    }
}

void ViewerGrid::applyPlacements(const std::vector<GridPlacement>& newPlacements,
                                 const std::vector<int>& newRowStretches,
                                 const std::vector<int>& newColumnStretches)
{
    // The lists may be our own (the way back from a maximized pane).
    if (&newPlacements != &placements_)
        placements_ = newPlacements;
    if (&newRowStretches != &rowStretches_)
        rowStretches_ = newRowStretches;
    if (&newColumnStretches != &columnStretches_)
        columnStretches_ = newColumnStretches;
    maximizedPane_ = -1;

    for (QFrame* f : paneFrames_)
        takeOutOfLayout(f);
    takeOutOfLayout(volumeFrame_);
    takeOutOfLayout(secondVolumeFrame_);
    for (QFrame* f : stationFramePool_)
        takeOutOfLayout(f);
    for (QWidget* w : {static_cast<QWidget*>(sidePanel_.data()), minimizeStrip_,
                       static_cast<QWidget*>(alternativeSideWidget_.data())})
        if (w && w->parentWidget() == this)
            takeOutOfLayout(w);
    takeOutOfLayout(cinematicFrame_);

    clearStretches();
    for (const GridPlacement& p : placements_) {
        if (!p.widget)
            continue;
        gridLayout_->addWidget(p.widget, p.row, p.column, p.rowSpan, p.columnSpan);
        for (int r = p.row; r < p.row + p.rowSpan; ++r)
            gridLayout_->setRowStretch(r, 1);
        for (int c = p.column; c < p.column + p.columnSpan; ++c)
            gridLayout_->setColumnStretch(c, 1);
        p.widget->show();
    }
    for (std::size_t r = 0; r < rowStretches_.size(); ++r)
        gridLayout_->setRowStretch(static_cast<int>(r), rowStretches_[r]);
    for (std::size_t c = 0; c < columnStretches_.size(); ++c)
        gridLayout_->setColumnStretch(static_cast<int>(c), columnStretches_[c]);
}

void ViewerGrid::setActivePane(int index)
{
    if (index < 0 || index >= paneCount_)
        return;
    const int previous = activeIndex_;
    activeIndex_ = index;
    updatePaneHighlight();
    updateReferenceLines(index);
    if (index != previous)
        emit activeChanged(index);
}

void ViewerGrid::updatePaneHighlight()
{
    const bool framed = paneCount_ > 1 && maximizedPane_ < 0;
    for (int i = 0; i < kPaneCount; ++i) {
        const bool active = !framed || i == activeIndex_;
        // A new sheet re-polishes the whole pane with its controls, some
        // milliseconds each: only frames whose look changes get one.
        const QString sheet = framed ? borderStyle(i == activeIndex_ ? kActiveColour : kOtherColour)
                                     : QString(kTransparentFrame);
        if (paneFrames_[i]->styleSheet() != sheet)
            paneFrames_[i]->setStyleSheet(sheet);
        // Read by the slice view's own controls (only the active pane shows
        // its mini-localizer).
        if (paneViews_[i]->property("qdPainelAtivo") != QVariant(active))
            paneViews_[i]->setProperty("qdPainelAtivo", active);
    }
}

void ViewerGrid::updateReferenceLines(int active)
{
    for (int i = 0; i < kPaneCount; ++i) {
        SliceView* v = paneViews_[i];
        if (active >= 0 && !mprMode_ && i != active && referenceLines_ && active < paneCount_ &&
            i < paneCount_)
            v->updateReferenceLine(paneViews_[active]);
        else
            v->hideReferenceLine();
    }
}

void ViewerGrid::setReferenceLinesEnabled(bool on)
{
    referenceLines_ = on;
    updateReferenceLines(activeIndex_);
}

void ViewerGrid::syncFromPane(int index, bool zoom)
{
    if (busy_ || index < 0 || index >= kPaneCount)
        return;
    SliceView* source = paneViews_[static_cast<std::size_t>(index)];
    if (mprMode_) {
        // The shared cursor takes the pane's slice position along its axis.
        if (index > 2 || !source->hasVolume() || source->isOblique())
            return;
        mprCrosshair_[static_cast<std::size_t>(source->axis())] = source->sliceCoordinate();
        for (int i = 0; i < 3; ++i)
            if (paneViews_[static_cast<std::size_t>(i)]->hasVolume())
                paneViews_[static_cast<std::size_t>(i)]->setCrosshair(true, mprCrosshair_);
        return;
    }
    updateReferenceLines(index);
    if (!source->hasVolume() || index >= paneCount_)
        return;
    busy_ = true;
    for (int j = 0; j < paneCount_; ++j) {
        SliceView* target = paneViews_[static_cast<std::size_t>(j)];
        if (j == index || !target->hasVolume())
            continue;
        if (linkedScrolling_ && !source->isOblique() && !target->isOblique() && target->samePlaneAs(source) &&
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
        if (zoom && linkedViews_)
            target->matchViewTo(source, !samePlaneOnly_);
    }
    busy_ = false;
}

namespace {

// A propagation replayed into other windows never comes back: one guard for
// the whole process, since grids of several windows take part.
bool& replayingElsewhere()
{
    static bool replaying = false;
    return replaying;
}

QString paneModality(const SliceView* view)
{
    return QString::fromStdString(view->volume().modality).trimmed().toUpper();
}

} // namespace

void ViewerGrid::setPropagation(bool on, bool windowLevel, bool samePlane)
{
    linkedViews_ = on;
    linkedWindowLevel_ = windowLevel;
    samePlaneOnly_ = samePlane;
}

void ViewerGrid::setExcludedModalities(const QStringList& modalities)
{
    excludedModalities_.clear();
    for (const QString& m : modalities)
        if (!m.trimmed().isEmpty())
            excludedModalities_.append(m.trimmed().toUpper());
}

void ViewerGrid::propagateCamera(int index)
{
    SliceView* source = pane(index);
    if (busy_ || mprMode_ || !linkedViews_ || !source || !source->hasVolume() || index >= paneCount_ ||
        excludedModalities_.contains(paneModality(source)))
        return;
    receiveCamera(source);
    if (propagateToOtherWindows_ && !replayingElsewhere()) {
        QPointer<SliceView> guarded(source);
        emit propagated([guarded](ViewerGrid* other) {
            if (!guarded || !other)
                return;
            replayingElsewhere() = true;
            other->receiveCamera(guarded);
            replayingElsewhere() = false;
        });
    }
}

void ViewerGrid::receiveCamera(const SliceView* source)
{
    if (busy_ || mprMode_ || !linkedViews_ || !source || !source->hasVolume())
        return;
    busy_ = true;
    for (int j = 0; j < paneCount_; ++j) {
        SliceView* target = paneViews_[static_cast<std::size_t>(j)];
        if (target == source || !target->hasVolume() || excludedModalities_.contains(paneModality(target)))
            continue;
        // Same plane: zoom and place; another plane only in "all panes"
        // mode, and then the zoom alone.
        if (target->samePlaneAs(source))
            target->matchViewTo(source);
        else if (!samePlaneOnly_)
            target->matchViewTo(source, true);
    }
    busy_ = false;
}

void ViewerGrid::propagateWindowLevel(int index)
{
    SliceView* source = pane(index);
    if (busy_ || mprMode_ || volumePaneInUse_ || !linkedViews_ || !linkedWindowLevel_ || !source ||
        !source->hasVolume() || index >= paneCount_ || source->applyingDefaultWindow() ||
        excludedModalities_.contains(paneModality(source)))
        return;
    receiveWindowLevel(source);
    if (propagateToOtherWindows_ && !replayingElsewhere()) {
        QPointer<SliceView> guarded(source);
        emit propagated([guarded](ViewerGrid* other) {
            if (!guarded || !other)
                return;
            replayingElsewhere() = true;
            other->receiveWindowLevel(guarded);
            replayingElsewhere() = false;
        });
    }
}

void ViewerGrid::receiveWindowLevel(const SliceView* source)
{
    if (busy_ || mprMode_ || volumePaneInUse_ || !linkedViews_ || !linkedWindowLevel_ || !source ||
        !source->hasVolume())
        return;
    const QString modality = paneModality(source);
    busy_ = true;
    for (int j = 0; j < paneCount_; ++j) {
        SliceView* target = paneViews_[static_cast<std::size_t>(j)];
        if (target == source || !target->hasVolume() || excludedModalities_.contains(paneModality(target)) ||
            paneModality(target) != modality ||
            static_cast<bool>(target->volume().colourImage) !=
                static_cast<bool>(source->volume().colourImage))
            continue;
        if (samePlaneOnly_ && !target->samePlaneAs(source))
            continue;
        target->setWindowLevel(source->windowWidth(), source->windowLevel());
    }
    busy_ = false;
}

void ViewerGrid::propagatePhase(int index)
{
    SliceView* source = pane(index);
    if (busy_ || mprMode_ || !linkedViews_ || !source || !source->hasVolume() || source->phaseCount() < 2)
        return;
    busy_ = true;
    for (int j = 0; j < paneCount_; ++j) {
        SliceView* target = paneViews_[static_cast<std::size_t>(j)];
        if (target != source && target->hasVolume() && target->phaseCount() == source->phaseCount())
            target->setPhase(source->phase());
    }
    busy_ = false;
}

void ViewerGrid::alignPanesTo(int index)
{
    if (busy_ || mprMode_ || !linkedViews_ || index < 0 || index >= paneCount_)
        return;
    SliceView* source = paneViews_[static_cast<std::size_t>(index)];
    if (!source->hasVolume())
        return;
    busy_ = true;
    for (int j = 0; j < paneCount_; ++j)
        if (j != index && paneViews_[static_cast<std::size_t>(j)]->hasVolume())
            paneViews_[static_cast<std::size_t>(j)]->matchViewTo(source);
    busy_ = false;
}

void ViewerGrid::resetToOrthogonalPlanes()
{
    if (!mprMode_) {
        if (SliceView* v = activeView(); v && v->hasVolume())
            v->resetOblique();
        return;
    }
    // The cursor in the volume's own frame: Rᵀ (c − t) of pane 0's matrix.
    const auto m = paneViews_[0]->resliceMatrix();
    const std::array<double, 3> d{mprCrosshair_[0] - m[3], mprCrosshair_[1] - m[7], mprCrosshair_[2] - m[11]};
    std::array<double, 3> c{0, 0, 0};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            c[static_cast<std::size_t>(r)] +=
                m[static_cast<std::size_t>(4 * k + r)] * d[static_cast<std::size_t>(k)];
    busy_ = true;
    for (int i = 0; i < 3; ++i)
        paneViews_[static_cast<std::size_t>(i)]->resetOblique();
    busy_ = false;
    mprCrosshair_ = c;
    for (int i = 0; i < 3; ++i) {
        SliceView* v = paneViews_[static_cast<std::size_t>(i)];
        if (!v->hasVolume())
            continue;
        v->setSlice(v->sliceIndexAt(c[static_cast<std::size_t>(v->axis())]));
        v->setCrosshair(true, c);
    }
}

void ViewerGrid::setMprCrosshair(const std::array<double, 3>& point)
{
    if (!mprMode_)
        return;
    mprCrosshair_ = point;
    for (int i = 0; i < 3; ++i) {
        SliceView* v = paneViews_[static_cast<std::size_t>(i)];
        if (!v->hasVolume())
            continue;
        v->setSlice(v->sliceIndexAt(point[static_cast<std::size_t>(v->axis())]));
        v->setCrosshair(true, point);
    }
}

void ViewerGrid::showReferenceLinesOf(const SliceView* source)
{
    for (int i = 0; i < kPaneCount; ++i) {
        SliceView* v = paneViews_[i];
        if (source && !mprMode_ && referenceLines_ && i < paneCount_ && v != source && source->hasVolume())
            v->updateReferenceLine(source);
        else
            v->hideReferenceLine();
    }
}

void ViewerGrid::toggleMaximized(int index)
{
    if (maximizedPane_ >= 0) {
        applyPlacements(placements_, rowStretches_, columnStretches_);
        updatePaneHighlight();
        updateReferenceLines(activeIndex_);
        return;
    }
    if (index < 0 || index >= kPaneCount || placements_.size() < 2)
        return;
    for (QFrame* f : paneFrames_)
        takeOutOfLayout(f);
    takeOutOfLayout(volumeFrame_);
    takeOutOfLayout(cinematicFrame_);
    clearStretches();
    gridLayout_->addWidget(paneFrames_[index], 0, 0, 1, 1);
    gridLayout_->setRowStretch(0, 1);
    gridLayout_->setColumnStretch(0, 1);
    paneFrames_[index]->show();
    maximizedPane_ = index;
    if (index < paneCount_ && index != activeIndex_) {
        activeIndex_ = index;
        updatePaneHighlight();
        updateReferenceLines(index);
        emit activeChanged(index);
    }
    updatePaneHighlight();
}

bool ViewerGrid::putVolumeInPane(const qd::dicom::Volume& volume, const QString& seriesName)
{
    // 3D volume view: the pane's view keeps the volume itself.
    return volumeView_->setVolume(volume, seriesName);
}

void ViewerGrid::emptyVolumePane()
{
    // 3D volume view: the pane's view drops the volume itself.
    volumeView_->clear();
}

void ViewerGrid::leaveModes()
{
    if (cinematicFrame_) {
        takeOutOfLayout(cinematicFrame_);
        cinematicFrame_->deleteLater();
        cinematicFrame_ = nullptr;
        cinematicView_ = nullptr;
    }
    cinematicMode_ = false;
    // Station panes end with their own subsystem; the name is all this grid
    // keeps of them so far.
    if (!stationName_.isEmpty()) {
        const QString name = stationName_;
        stationName_.clear();
        emit stationExited(name, sidePanel_.data(), {});
    }
    if (volumePaneInUse_) {
        emptyVolumePane();
        volumePaneInUse_ = false;
    }
    if (mprMode_) {
        mprMode_ = false;
        emit mprExited();
        SliceView* v0 = paneViews_[0];
        v0->setCrosshair(false, {0, 0, 0});
        v0->resetOblique();
        v0->setSlab(0, 0.0);
        v0->setOrientation(2);
        for (int i = 1; i <= 2; ++i) {
            paneViews_[i]->clear();
            paneViews_[i]->setOrientation(2);
        }
    }
}

void ViewerGrid::enterMpr(const qd::dicom::Volume& volume, const QString& seriesName, bool withVolumePane)
{
    setGrid(1, 3);
    mprMode_ = true;
    if (withVolumePane) {
        volumePaneInUse_ = true;
        gridRows_ = 2;
        gridColumns_ = 2;
        applyPlacements({{paneFrames_[0], 0, 0, 1, 1},
                         {paneFrames_[1], 0, 1, 1, 1},
                         {paneFrames_[2], 1, 0, 1, 1},
                         {volumeFrame_, 1, 1, 1, 1}},
                        {}, {});
        putVolumeInPane(volume, seriesName);
    }
    paneCount_ = 3;
    static constexpr int kAxes[3] = {2, 1, 0};
    for (int i = 0; i < 3; ++i) {
        SliceView* v = paneViews_[i];
        v->resetOblique();
        if (!v->hasVolume() || v->volume().image.Get() != volume.image.Get())
            v->setVolume(volume, seriesName);
        v->setOrientation(kAxes[i]);
    }
    // The shared cursor starts at the centre of the volume; all three panes
    // show the same image, so one point serves every pane.
    mprCrosshair_ = {0, 0, 0};
    if (paneViews_[0]->hasVolume()) {
        double b[6];
        paneViews_[0]->volume().image->GetBounds(b);
        mprCrosshair_ = {(b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2};
    }
    for (int i = 0; i < 3; ++i) {
        SliceView* v = paneViews_[i];
        if (!v->hasVolume())
            continue;
        v->setSlice(v->sliceIndexAt(mprCrosshair_[static_cast<std::size_t>(v->axis())]));
        v->setCrosshair(true, mprCrosshair_);
    }
    updatePaneHighlight();
    updateReferenceLines(activeIndex_);
}

bool ViewerGrid::showVolumeOnly(const qd::dicom::Volume& volume, const QString& seriesName)
{
    setGrid(1, 1);
    volumePaneInUse_ = true;
    paneCount_ = 0;
    applyPlacements({{volumeFrame_, 0, 0, 1, 1}}, {}, {});
    return putVolumeInPane(volume, seriesName);
}

CineView* ViewerGrid::enterCinematic()
{
    setGrid(1, 1);
    cinematicView_ = new CineView;
    cinematicFrame_ = framedPane(this, cinematicView_);
    cinematicFrame_->setStyleSheet(kTransparentFrame);
    cinematicMode_ = true;
    paneCount_ = 0;
    applyPlacements({{cinematicFrame_, 0, 0, 1, 1}}, {}, {});
    cinematicView_->setFocus(Qt::OtherFocusReason);
    return cinematicView_;
}

void ViewerGrid::ensureSecondVolumePane()
{
    if (secondVolumeFrame_)
        return;
    secondVolumeView_ = new VolumeView;
    secondVolumeFrame_ = framedPane(this, secondVolumeView_, 0);
    secondVolumeFrame_->setStyleSheet(kTransparentFrame);
    secondVolumeFrame_->hide();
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
