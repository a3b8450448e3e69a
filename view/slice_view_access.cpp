// The slice view's small accessors, kept out of its header so that they read
// the private state behind the d-pointer.
#include "view/slice_view.h"
#include "view/slice_view_p.h"

namespace qd::view {

void SliceView::setMeasurementDeleteGuard(std::function<QString(const qd::measure::Measurement&)> guard)
{
    d_->measurementDeleteGuard = std::move(guard);
}

int SliceView::sliceIndex() const
{
    return d_->slice_;
}

int SliceView::axis() const
{
    return d_->axis_;
}

int SliceView::phase() const
{
    return d_->phase_;
}

const qd::dicom::Volume& SliceView::volume() const
{
    return d_->volume_;
}

bool SliceView::hasVolume() const
{
    return d_->volume_.image != nullptr;
}

QString SliceView::seriesLabel() const
{
    return d_->label_;
}

const GlowSettings& SliceView::glow() const
{
    return d_->glow_;
}

bool SliceView::calibratedTable() const
{
    return d_->calibrated_;
}

bool SliceView::dirtyInBatch() const
{
    return d_->dirtyInBatch_;
}

bool SliceView::deferredToPaint() const
{
    return d_->deferredToPaint_;
}

void SliceView::setDeferredToPaint(bool on)
{
    d_->deferredToPaint_ = on;
}

void SliceView::clearDirtyInBatch()
{
    d_->dirtyInBatch_ = false;
}

bool SliceView::applyingDefaultWindow() const
{
    return d_->windowReset_;
}

int SliceView::tool() const
{
    return d_->tool_;
}

bool SliceView::fitFlag() const
{
    return d_->fit_;
}

void SliceView::leaveFitToWindow()
{
    d_->fit_ = false;
}

int SliceView::colorMap() const
{
    return d_->colorMap_;
}

bool SliceView::inverted() const
{
    return d_->invert_;
}

bool SliceView::isOblique() const
{
    return d_->oblique_;
}

int SliceView::slabMode() const
{
    return d_->slabMode_;
}

double SliceView::slabThickness() const
{
    return d_->slabThickness_;
}

bool SliceView::crosshairShown() const
{
    return d_->crosshairShown_;
}

Point3 SliceView::crosshairPoint() const
{
    return d_->crosshair_;
}

bool SliceView::referenceLineShown() const
{
    return d_->referenceShown_;
}

const std::vector<qd::measure::Measurement>& SliceView::measurements() const
{
    return d_->measurements_;
}

int SliceView::undoDepth() const
{
    return static_cast<int>(d_->undo_.size());
}

void SliceView::clearUndoHistory()
{
    d_->undo_.clear();
    d_->redo_.clear();
}

int SliceView::redoDepth() const
{
    return static_cast<int>(d_->redo_.size());
}

int SliceView::activeMeasurement() const
{
    return d_->active_;
}

QString SliceView::hintText() const
{
    return d_->hint_;
}

const qd::measure::smart::State& SliceView::smartState() const
{
    return d_->smartState_;
}

bool SliceView::contextHitsMeasurement() const
{
    return d_->contextHit_;
}

int SliceView::contextVertexIndex() const
{
    return d_->contextVertex_[1];
}

int SliceView::contextInsertIndex() const
{
    return d_->contextInsert_;
}

int SliceView::grabbedHandle() const
{
    return d_->grabbedHandle_;
}

bool SliceView::curvePlacing() const
{
    return d_->curvePending_;
}

const std::vector<std::array<double, 2>>& SliceView::curvePoints() const
{
    return d_->curvePoints_;
}

bool SliceView::curveLocked() const
{
    return d_->curveLocked_;
}

bool SliceView::curveMode() const
{
    return d_->curveMode_;
}

void SliceView::setCurveMode(bool on)
{
    d_->curveMode_ = on;
}

double SliceView::magnifierZoom() const
{
    return d_->magnifierZoom_;
}

int SliceView::magnifierSize() const
{
    return d_->magnifierSize_;
}

Qt::KeyboardModifiers SliceView::pointerModifiers() const
{
    return d_->pointerModifiers_;
}

Qt::MouseButtons SliceView::heldButtons() const
{
    return d_->heldButtons_;
}

QString SliceView::modalityText() const
{
    return d_->modality_;
}

int SliceView::selectedMeasurement() const
{
    return d_->selected_;
}

bool SliceView::measurementBeingDrawn() const
{
    return d_->drawing_;
}

const std::vector<std::array<double, 4>>& SliceView::labelRects() const
{
    return d_->labelRects_;
}

const std::vector<std::array<Point3, 2>>& SliceView::projectionDashes() const
{
    return d_->dashWorld_;
}

bool SliceView::hasActiveBrush() const
{
    return d_->brushTool_.hasActiveBrush();
}

bool SliceView::regionBrushActive() const
{
    return d_->brushTool_.regionBrushActive();
}

const std::shared_ptr<qd::measure::MaskEditor>& SliceView::maskBrushEditor() const
{
    return d_->brushTool_.maskBrushEditor();
}

const MaskOverlayStyle& SliceView::maskStyle() const
{
    return d_->maskStyle_;
}

double SliceView::overlayLinePitch() const
{
    return d_->linePitch_;
}

bool SliceView::comparisonBadgeShown() const
{
    return d_->badgeShown_;
}

std::array<double, 4> SliceView::slicePositionTrack() const
{
    return d_->barTrack_;
}

QScrollBar* SliceView::sliceScrollBar() const
{
    return d_->scrollBar_;
}

QToolButton* SliceView::previousSeriesButton() const
{
    return d_->prevSeries_;
}

QToolButton* SliceView::nextSeriesButton() const
{
    return d_->nextSeries_;
}

QLabel* SliceView::metalZBadge() const
{
    return d_->metalZBadge_;
}

QToolButton* SliceView::glowBadge() const
{
    return d_->glowBadge_;
}

QToolButton* SliceView::glowOffButton() const
{
    return d_->glowOff_;
}

QFrame* SliceView::glowPanel() const
{
    return d_->glowPanel_;
}

bool SliceView::glowPanelOpen() const
{
    return d_->glowPanelOpen_;
}

MiniLocalizer* SliceView::miniLocalizer() const
{
    return d_->miniLocalizer_;
}

QToolButton* SliceView::planeButton(int i) const
{
    return d_->planeButtons_[static_cast<std::size_t>(i)];
}

QToolButton* SliceView::curveButton() const
{
    return d_->curveButton_;
}

QToolButton* SliceView::infoButton() const
{
    return d_->infoButton_;
}

QToolButton* SliceView::layersButton() const
{
    return d_->layersButton_;
}

QToolButton* SliceView::lutButton() const
{
    return d_->lutButton_;
}

QToolButton* SliceView::closeButton() const
{
    return d_->closeButton_;
}

const std::vector<QToolButton*>& SliceView::glowLevelButtons(int row) const
{
    return d_->glowLevelButtons_[static_cast<std::size_t>(row)];
}

const SlicePlayer& SliceView::slicePlayer() const
{
    return d_->player_;
}

bool SliceView::rotatingProjection() const
{
    return d_->rotatingMip_;
}

double SliceView::projectionTurn() const
{
    return d_->projectionTurn_;
}

int SliceView::projectionTurnCount() const
{
    return d_->projectionTurns_;
}

vtkImageData* SliceView::frontLayerImage() const
{
    return d_->fusion_.image;
}

const qd::dicom::Volume& SliceView::frontLayer() const
{
    return d_->fusion_;
}

bool SliceView::windowsFrontLayer() const
{
    return d_->windowFrontLayer_;
}

void SliceView::setWindowsFrontLayer(bool on)
{
    d_->windowFrontLayer_ = on;
}

LayerWindow SliceView::frontLayerWindow() const
{
    return d_->frontWindow_;
}

QString SliceView::fusionName() const
{
    return d_->fusionName_;
}

const std::array<double, 16>& SliceView::fusionMatrix() const
{
    return d_->fusionMatrix_;
}

int SliceView::fusionLutMode() const
{
    return d_->fusionMode_;
}

int SliceView::fusionColorTable() const
{
    return d_->fusionTable_;
}

bool SliceView::fusionGrayInverted() const
{
    return d_->fusionInverted_;
}

double SliceView::fusionOpacity() const
{
    return d_->fusionOpacity_;
}

int SliceView::windowingLayer() const
{
    return d_->windowFrontLayer_ ? 1 : 0;
}

bool SliceView::paneHeaderDetail() const
{
    return d_->headerDetail_;
}

bool SliceView::sliceSliderMode() const
{
    return d_->sliceSliderMode_;
}

} // namespace qd::view
