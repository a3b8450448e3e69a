// Putting a series into a slice view and taking it out again.
#include "dicom/geometry/volume_geometry.h"
#include "view/overlay/tag_cache.h"
#include "view/render/render_batch.h"
#include "view/slice_view.h"
#include "view/slice_view_p.h"

#include <QDebug>
#include <QScrollBar>
#include <QToolButton>

#include <vtkActor.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkImageStack.h>
#include <vtkMatrix4x4.h>
#include <vtkRenderer.h>
#include <vtkTextActor.h>

#include <cmath>

namespace qd::view {
namespace {

// Patient axis along which a direction points most; −1 for a zero vector.
int dominantPatientAxis(const std::array<double, 3>& d)
{
    const double x = std::abs(d[0]), y = std::abs(d[1]), z = std::abs(d[2]);
    if (z > std::max(y, x))
        return 2;
    if (y > x)
        return 1;
    if (d[0] != 0.0)
        return 0;
    return -1;
}

} // namespace

void SliceView::setLayerInStack(vtkImageSlice* slice, bool present)
{
    const bool has = d_->stack_->HasImage(slice) != 0;
    if (present && !has)
        d_->stack_->AddImage(slice);
    else if (!present && has)
        d_->stack_->RemoveImage(slice);
}

vtkImageData* SliceView::displayImage() const
{
    // The Zura filter would return a filtered copy here; measurements never
    // read this image, they read the volume's own voxels.
    if (d_->phase_ >= 0 && d_->phase_ < static_cast<int>(d_->volume_.phaseImages.size()) &&
        d_->volume_.phaseImages[d_->phase_])
        return d_->volume_.phaseImages[d_->phase_];
    return d_->volume_.image;
}

void SliceView::setVolume(const qd::dicom::Volume& volume, const QString& label)
{
    // The hand-over draws once: the window, the camera and the first slice
    // below would otherwise each draw the whole new series in turn.
    std::optional<RenderBatchScope> batch;
    if (!legacyPerformanceMode())
        batch.emplace();
    hideMagnifier();
    if (d_->rotatingMip_ || d_->whiteBackground_) {
        d_->rotatingMip_ = false;
        d_->whiteBackground_ = false;
        d_->renderer_->SetBackground(0, 0, 0);
        requestRender();
    }

    // 3. which image axis shows the same anatomical plane
    const int previous = d_->axis_;
    int chosen = previous;
    if (!hasVolume() || !volume.image) {
        chosen = 2;
    } else if (previous == 2) {
        chosen = 2;
    } else {
        int p = -1;
        if (previous >= 0 && previous <= 2 && d_->volume_.hasGeometry)
            p = dominantPatientAxis(qd::dicom::axisDirection(d_->volume_, previous));
        if (p < 0) {
            chosen = volume.hasGeometry ? 2 : previous;
        } else if (volume.hasGeometry) {
            int best = 0;
            double bestValue = -1.0;
            for (int a = 0; a < 3; ++a) {
                const double v = std::abs(qd::dicom::axisDirection(volume, a)[p]);
                if (v > bestValue) {
                    bestValue = v;
                    best = a;
                }
            }
            chosen = best;
        } else {
            chosen = 2;
        }
    }
    if (chosen != previous) {
        qInfo().noquote() << QStringLiteral("Quadro: série nova \"%1\" no eixo %2 (antes %3, %4)")
                                 .arg(QString::fromStdString(volume.description))
                                 .arg(chosen)
                                 .arg(previous)
                                 .arg(hasVolume() ? QStringLiteral("plano anatômico mantido")
                                                  : QStringLiteral("quadro vazio, plano nativo"));
    }
    d_->axis_ = std::clamp(chosen, 0, 2);

    // 4. same series keeps its slab
    bool same = false;
    if (hasVolume()) {
        if (!volume.seriesUid.empty())
            same = volume.seriesUid == d_->volume_.seriesUid;
        else
            same = volume.image == d_->volume_.image;
    }
    if (!same) {
        setSlab(0, 0.0);
        // The history belongs to the series it was made on: undoing after a
        // series change would put that series' measurements, mask and
        // centre line over this one's images.
        d_->undo_.clear();
        d_->redo_.clear();
    }

    clearMeasurements();
    d_->curvePoints_.clear();
    d_->curvePending_ = false;
    d_->curveActor_->VisibilityOff();
    clearFusion();
    setLayerInStack(d_->slices_[2], false);

    bool glowOff = false;
    if (d_->glow_.on && !volume.studyUid.empty() && volume.studyUid != d_->glowStudyKey_) {
        d_->glow_.on = false;
        d_->glowPanelOpen_ = false;
        d_->glowStudyKey_.clear();
        glowOff = true;
    }

    d_->volume_ = volume;
    d_->modality_ = QString::fromStdString(volume.modality);
    if (d_->tagCache_)
        d_->tagCache_->cancel.exchange(true);
    d_->tagCache_ = std::make_shared<TagCache>();
    if (d_->headerCache_)
        d_->headerCache_->cancel();
    d_->headerCache_.reset();
    hideReferenceLine();
    d_->referenceShown_ = false;
    d_->label_ = label;
    if (glowOff)
        emit glowChanged();
    if (!d_->volume_.image) {
        d_->sliced_->Initialize();
        return;
    }

    // 15. phase of the given image
    d_->phase_ = 0;
    for (std::size_t i = 0; i < d_->volume_.phaseImages.size(); ++i) {
        if (d_->volume_.phaseImages[i] == d_->volume_.image)
            d_->phase_ = static_cast<int>(i);
    }
    if (d_->volume_.phaseColourImages.size() == d_->volume_.phaseImages.size() &&
        !d_->volume_.phaseColourImages.empty() && d_->volume_.phaseColourImages[d_->phase_])
        d_->volume_.colourImage = d_->volume_.phaseColourImages[d_->phase_];
    d_->mappers_[0]->SetInputData(d_->volume_.colourImage ? d_->volume_.colourImage.Get() : displayImage());

    d_->oblique4_->Identity();
    d_->oblique_ = false;
    updateOverlayPlaneLayer();
    if (!same) {
        endMaskBrush();
        resetRegionOverlays();
    } else {
        d_->highlightImage_ = nullptr;
        d_->previewImage_ = nullptr;
        setLayerInStack(d_->slices_[4], false);
        setLayerInStack(d_->slices_[5], false);
        d_->mappers_[5]->SetInputData(nullptr);
    }
    d_->slices_[0]->SetUserMatrix(nullptr);
    d_->slices_[2]->SetUserMatrix(nullptr);

    d_->slice_ = -1;
    updateReslicedGrid();
    d_->invert_ = false;
    d_->colorMap_ = -1;
    applyLookupTable();

    const bool reset = d_->windowReset_;
    d_->windowReset_ = true;
    if (d_->volume_.colourImage)
        setWindowLevel(255.0, 127.5);
    else
        setWindowLevel(d_->volume_.windowWidth, d_->volume_.windowCenter);
    d_->windowReset_ = reset;

    if (!d_->renderer_->HasViewProp(d_->stack_))
        d_->renderer_->AddViewProp(d_->stack_);
    d_->slice_ = -1;
    resetView();
    setSlice(d_->axis_ != 2 ? sliceCount() / 2 : 0);
}

void SliceView::clear()
{
    // An empty pane is black: the white of a projection shown before it
    // would glare.
    if (d_->rotatingMip_ || d_->whiteBackground_) {
        d_->rotatingMip_ = false;
        d_->whiteBackground_ = false;
        d_->renderer_->SetBackground(0, 0, 0);
    }
    if (d_->scrollBar_)
        d_->scrollBar_->hide();
    if (d_->prevSeries_)
        d_->prevSeries_->hide();
    if (d_->nextSeries_)
        d_->nextSeries_->hide();
    d_->badge_.clear();
    d_->badgeShown_ = false;
    d_->badgeText_->SetInput("");
    hideMagnifier();
    endMaskBrush();
    clearMeasurements();
    d_->curvePoints_.clear();
    d_->curvePending_ = false;
    d_->curveActor_->VisibilityOff();
    d_->oblique4_->Identity();
    d_->oblique_ = false;
    d_->slices_[0]->SetUserMatrix(nullptr);
    d_->slices_[2]->SetUserMatrix(nullptr);
    resetRegionOverlays();
    d_->volume_ = qd::dicom::Volume{};
    d_->sliced_->Initialize();
    setPaneHeaderDetail(d_->headerDetail_); // pane services: no header buttons without a volume
    updateOverlayPlaneLayer();
    d_->label_.clear();
    d_->modality_.clear();
    d_->slice_ = 0;
    d_->crosshairShown_ = false;
    updatePlaneLines();
    clearFusion();
    d_->renderer_->RemoveViewProp(d_->stack_);
    d_->mappers_[0]->SetInputData(nullptr);
    for (auto& t : d_->cornerTexts_)
        t->SetInput("");
    for (auto& t : d_->edgeLabels_)
        t->SetInput("");
    d_->flippedH_ = false;
    d_->flippedV_ = false;
    d_->referenceShown_ = false;
    d_->referenceLine_->VisibilityOff();
    d_->contours_.clear();
    if (d_->contourActor_)
        d_->contourActor_->VisibilityOff();
    layoutOverlay();
    requestRender();
}

void SliceView::clearFusion()
{
    setLayerInStack(d_->slices_[1], false);
    d_->fusion_ = qd::dicom::Volume{};
    d_->mappers_[1]->SetInputData(nullptr);
    d_->fusionName_.clear(); // fusion layer: the drag windows the image again
    d_->windowFrontLayer_ = false;
    applyLookupTable();
    rebuildMeasurementActors();
    updateOverlayText();
    requestRender();
}

void SliceView::endMaskBrush()
{
    releaseMaskBrush();
}

void SliceView::resetRegionOverlays()
{
    setLayerInStack(d_->slices_[2], false);
    d_->regionMask_ = vtkSmartPointer<vtkImageData>::New();
    d_->mappers_[2]->SetInputData(d_->regionMask_);
    setLayerInStack(d_->slices_[4], false);
    d_->highlightImage_ = nullptr;
    setLayerInStack(d_->slices_[5], false);
    d_->previewImage_ = nullptr;
    d_->mappers_[5]->SetInputData(nullptr);
}

void SliceView::hideMagnifier()
{
    if (d_->lensRenderer_->GetDraw()) {
        d_->lensRenderer_->DrawOff();
        d_->lensRenderer_->RemoveAllViewProps();
        requestRender();
    }
}

void SliceView::resetWindowLevel()
{
    if (d_->volume_.colourImage)
        setWindowLevel(255.0, 127.5);
    else
        setWindowLevel(d_->volume_.windowWidth, d_->volume_.windowCenter);
}

void SliceView::setGlow(const GlowSettings& settings)
{
    const bool wasOn = d_->glow_.on;
    d_->glow_ = settings;
    if (settings.on) {
        if (wasOn && !d_->glowStudyKey_.empty()) {
            lastGlowSettings() = settings;
        } else {
            d_->glowStudyKey_ = d_->volume_.studyUid;
            lastGlowSettings() = settings;
            if (!wasOn)
                d_->glowPanelOpen_ = true;
        }
    }
    if (hasVolume()) {
        if (!d_->volume_.colourImage && d_->mappers_[0]->GetInput() != displayImage())
            d_->mappers_[0]->SetInputData(displayImage());
        updateOverlayText();
        requestRender();
    } else {
        layoutOverlay();
    }
    emit glowChanged();
}

} // namespace qd::view
