// Putting a series into a slice view and taking it out again.
#include "dicom/geometry/volume_geometry.h"
#include "view/overlay/tag_cache.h"
#include "view/render/render_batch.h"
#include "view/slice_view.h"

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
    const bool has = stack_->HasImage(slice) != 0;
    if (present && !has)
        stack_->AddImage(slice);
    else if (!present && has)
        stack_->RemoveImage(slice);
}

vtkImageData* SliceView::displayImage() const
{
    // The Zura filter would return a filtered copy here; measurements never
    // read this image, they read the volume's own voxels.
    if (phase_ >= 0 && phase_ < static_cast<int>(volume_.phaseImages.size()) && volume_.phaseImages[phase_])
        return volume_.phaseImages[phase_];
    return volume_.image;
}

void SliceView::setVolume(const qd::dicom::Volume& volume, const QString& label)
{
    // The hand-over draws once: the window, the camera and the first slice
    // below would otherwise each draw the whole new series in turn.
    std::optional<RenderBatchScope> batch;
    if (!legacyPerformanceMode())
        batch.emplace();
    hideMagnifier();
    if (rotatingMip_ || whiteBackground_) {
        rotatingMip_ = false;
        whiteBackground_ = false;
        renderer_->SetBackground(0, 0, 0);
        requestRender();
    }

    // 3. which image axis shows the same anatomical plane
    const int previous = axis_;
    int chosen = previous;
    if (!hasVolume() || !volume.image) {
        chosen = 2;
    } else if (previous == 2) {
        chosen = 2;
    } else {
        int p = -1;
        if (previous >= 0 && previous <= 2 && volume_.hasGeometry)
            p = dominantPatientAxis(qd::dicom::axisDirection(volume_, previous));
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
    axis_ = std::clamp(chosen, 0, 2);

    // 4. same series keeps its slab
    bool same = false;
    if (hasVolume()) {
        if (!volume.seriesUid.empty())
            same = volume.seriesUid == volume_.seriesUid;
        else
            same = volume.image == volume_.image;
    }
    if (!same) {
        setSlab(0, 0.0);
        // The history belongs to the series it was made on: undoing after a
        // series change would put that series' measurements, mask and
        // centre line over this one's images.
        undo_.clear();
        redo_.clear();
    }

    clearMeasurements();
    curvePoints_.clear();
    curvePending_ = false;
    curveActor_->VisibilityOff();
    clearFusion();
    setLayerInStack(slices_[2], false);

    bool glowOff = false;
    if (glow_.on && !volume.studyUid.empty() && volume.studyUid != glowStudyKey_) {
        glow_.on = false;
        glowPanelOpen_ = false;
        glowStudyKey_.clear();
        glowOff = true;
    }

    volume_ = volume;
    modality_ = QString::fromStdString(volume.modality);
    if (tagCache_)
        tagCache_->cancel.exchange(true);
    tagCache_ = std::make_shared<TagCache>();
    if (headerCache_)
        headerCache_->cancel();
    headerCache_.reset();
    hideReferenceLine();
    referenceShown_ = false;
    label_ = label;
    if (glowOff)
        emit glowChanged();
    if (!volume_.image) {
        sliced_->Initialize();
        return;
    }

    // 15. phase of the given image
    phase_ = 0;
    for (std::size_t i = 0; i < volume_.phaseImages.size(); ++i) {
        if (volume_.phaseImages[i] == volume_.image)
            phase_ = static_cast<int>(i);
    }
    if (volume_.phaseColourImages.size() == volume_.phaseImages.size() &&
        !volume_.phaseColourImages.empty() && volume_.phaseColourImages[phase_])
        volume_.colourImage = volume_.phaseColourImages[phase_];
    mappers_[0]->SetInputData(volume_.colourImage ? volume_.colourImage.Get() : displayImage());

    oblique4_->Identity();
    oblique_ = false;
    updateOverlayPlaneLayer();
    if (!same) {
        endMaskBrush();
        resetRegionOverlays();
    } else {
        highlightImage_ = nullptr;
        previewImage_ = nullptr;
        setLayerInStack(slices_[4], false);
        setLayerInStack(slices_[5], false);
        mappers_[5]->SetInputData(nullptr);
    }
    slices_[0]->SetUserMatrix(nullptr);
    slices_[2]->SetUserMatrix(nullptr);

    slice_ = -1;
    updateReslicedGrid();
    invert_ = false;
    colorMap_ = -1;
    applyLookupTable();

    const bool reset = windowReset_;
    windowReset_ = true;
    if (volume_.colourImage)
        setWindowLevel(255.0, 127.5);
    else
        setWindowLevel(volume_.windowWidth, volume_.windowCenter);
    windowReset_ = reset;

    if (!renderer_->HasViewProp(stack_))
        renderer_->AddViewProp(stack_);
    slice_ = -1;
    resetView();
    setSlice(axis_ != 2 ? sliceCount() / 2 : 0);
}

void SliceView::clear()
{
    if (scrollBar_)
        scrollBar_->hide();
    if (prevSeries_)
        prevSeries_->hide();
    if (nextSeries_)
        nextSeries_->hide();
    badge_.clear();
    badgeShown_ = false;
    badgeText_->SetInput("");
    hideMagnifier();
    endMaskBrush();
    clearMeasurements();
    curvePoints_.clear();
    curvePending_ = false;
    curveActor_->VisibilityOff();
    oblique4_->Identity();
    oblique_ = false;
    slices_[0]->SetUserMatrix(nullptr);
    slices_[2]->SetUserMatrix(nullptr);
    resetRegionOverlays();
    volume_ = qd::dicom::Volume{};
    sliced_->Initialize();
    setPaneHeaderDetail(headerDetail_); // pane services: no header buttons without a volume
    updateOverlayPlaneLayer();
    label_.clear();
    modality_.clear();
    slice_ = 0;
    crosshairShown_ = false;
    updatePlaneLines();
    clearFusion();
    renderer_->RemoveViewProp(stack_);
    mappers_[0]->SetInputData(nullptr);
    for (auto& t : cornerTexts_)
        t->SetInput("");
    for (auto& t : edgeLabels_)
        t->SetInput("");
    flippedH_ = false;
    flippedV_ = false;
    referenceShown_ = false;
    referenceLine_->VisibilityOff();
    contours_.clear();
    if (contourActor_)
        contourActor_->VisibilityOff();
    layoutOverlay();
    requestRender();
}

void SliceView::clearFusion()
{
    setLayerInStack(slices_[1], false);
    fusion_ = qd::dicom::Volume{};
    mappers_[1]->SetInputData(nullptr);
    fusionName_.clear(); // fusion layer: the drag windows the image again
    windowFrontLayer_ = false;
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
    setLayerInStack(slices_[2], false);
    regionMask_ = vtkSmartPointer<vtkImageData>::New();
    mappers_[2]->SetInputData(regionMask_);
    setLayerInStack(slices_[4], false);
    highlightImage_ = nullptr;
    setLayerInStack(slices_[5], false);
    previewImage_ = nullptr;
    mappers_[5]->SetInputData(nullptr);
}

void SliceView::hideMagnifier()
{
    if (lensRenderer_->GetDraw()) {
        lensRenderer_->DrawOff();
        lensRenderer_->RemoveAllViewProps();
        requestRender();
    }
}

void SliceView::resetWindowLevel()
{
    if (volume_.colourImage)
        setWindowLevel(255.0, 127.5);
    else
        setWindowLevel(volume_.windowWidth, volume_.windowCenter);
}

void SliceView::setGlow(const GlowSettings& settings)
{
    const bool wasOn = glow_.on;
    glow_ = settings;
    if (settings.on) {
        if (wasOn && !glowStudyKey_.empty()) {
            lastGlowSettings() = settings;
        } else {
            glowStudyKey_ = volume_.studyUid;
            lastGlowSettings() = settings;
            if (!wasOn)
                glowPanelOpen_ = true;
        }
    }
    if (hasVolume()) {
        if (!volume_.colourImage && mappers_[0]->GetInput() != displayImage())
            mappers_[0]->SetInputData(displayImage());
        updateOverlayText();
        requestRender();
    } else {
        layoutOverlay();
    }
    emit glowChanged();
}

} // namespace qd::view
