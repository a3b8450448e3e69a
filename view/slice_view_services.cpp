// What the main window asks of a slice view as a pane: header and slider
// controls, a capture with its measurements, lining a pane up with another,
// the curved reformat as a volume and the list of running cine players.
#include "dicom/geometry/vec3.h"
#include "dicom/geometry/volume_geometry.h"
#include "view/render/render_batch.h"
#include "view/slice_view.h"
#include "view/slice_view_p.h"

#include <QImage>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>

#include <vtkActor.h>
#include <vtkActor2D.h>
#include <vtkActor2DCollection.h>
#include <vtkCamera.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkRenderer.h>
#include <vtkTextActor.h>
#include <vtkWindowToImageFilter.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace qd::view {
namespace {

std::vector<QPointer<QObject>>& playingCines()
{
    static std::vector<QPointer<QObject>> list;
    return list;
}

using qd::dicom::axisDirection;
using qd::dicom::unit;

} // namespace

qd::dicom::Volume makeCurvedMpr(const CurvedMprState& state, double slabThickness)
{
    const double slab = std::isfinite(slabThickness) ? std::max(0.0, slabThickness) : 0.0;
    return curvedReformat(state, slab);
}

void setCinePlaying(QObject* cine, bool playing)
{
    auto& list = playingCines();
    list.erase(
        std::remove_if(list.begin(), list.end(), [](const QPointer<QObject>& p) { return p.isNull(); }),
        list.end());
    if (!cine)
        return;
    const auto at = std::find(list.begin(), list.end(), cine);
    if (playing && at == list.end())
        list.emplace_back(cine);
    else if (!playing && at != list.end())
        list.erase(at);
}

bool cinePlaying()
{
    const auto& list = playingCines();
    return std::any_of(list.begin(), list.end(), [](const QPointer<QObject>& p) { return !p.isNull(); });
}

void SliceView::setPaneHeaderDetail(bool on)
{
    d_->headerDetail_ = on;
    const bool shown = on && hasVolume();
    for (QToolButton* b : {d_->layersButton_, d_->closeButton_})
        if (b)
            b->setVisible(shown);
    placePaneControls();
}

void SliceView::setSliceSliderMode(bool on)
{
    d_->sliceSliderMode_ = on;
    updateSliceSlider();
}

void SliceView::updateSliceSlider()
{
    // The bar as it stands now, not as it was last laid out: clear() hides it
    // between two studies, and a bar shown again must be drawn again.
    const bool wasShown = d_->scrollBar_ && !d_->scrollBar_->isHidden();
    const bool buttons = d_->sliceSliderMode_ && hasVolume();
    for (QToolButton* b : {d_->prevSeries_, d_->nextSeries_})
        if (b)
            b->setVisible(buttons);
    if (d_->scrollBar_) {
        const int count = hasVolume() ? sliceCount() : 0;
        if (count <= 1) {
            d_->scrollBar_->hide();
        } else {
            {
                const QSignalBlocker block(d_->scrollBar_);
                d_->scrollBar_->setRange(0, count - 1);
                d_->scrollBar_->setPageStep(std::max(1, count / 10));
                d_->scrollBar_->setValue(std::clamp(d_->slice_, 0, count - 1));
            }
            d_->scrollBar_->show();
        }
    }
    // The letters are placed once the bar stands where it will be drawn.
    const bool shown = d_->scrollBar_ && !d_->scrollBar_->isHidden();
    layoutOverlay();
    if (wasShown != shown)
        requestRender();
}

void SliceView::placePaneControls()
{
    const int w = width();
    const int h = height();
    if (d_->scrollBar_ && !d_->scrollBar_->isHidden())
        d_->scrollBar_->setGeometry(QRect(QPoint(w - 12, 40), QPoint(w - 3, h >= 121 ? h - 41 : 79)));
    if (d_->closeButton_ && !d_->closeButton_->isHidden())
        d_->closeButton_->move(w - d_->closeButton_->width() - 4, 4);
    if (d_->layersButton_ && !d_->layersButton_->isHidden() && d_->infoButton_)
        d_->layersButton_->move(d_->infoButton_->x() + d_->infoButton_->width() + 4, 4);
}

void SliceView::refresh()
{
    updateOverlayText();
    requestRender();
}

QImage SliceView::renderToQImage()
{
    if (!hasVolume() || !d_->window_)
        return {};
    // Only the measurements' own texts stay among the flat overlays: corner
    // texts carry patient data, and handles, lens and crosshair are tools.
    std::set<vtkActor2D*> keep{d_->labelFrames_.Get(), d_->leaderLines_.Get()};
    for (const MeasureRecord& rec : d_->records_) {
        keep.insert(rec.label.Get());
        for (const auto& l : rec.levelLabels)
            keep.insert(l.Get());
    }
    std::vector<vtkProp*> hidden;
    vtkActor2DCollection* flat = d_->renderer_->GetActors2D();
    flat->InitTraversal();
    while (vtkActor2D* a = flat->GetNextActor2D())
        if (a->GetVisibility() && !keep.count(a)) {
            a->VisibilityOff();
            hidden.push_back(a);
        }
    for (vtkProp* a :
         {static_cast<vtkProp*>(d_->referenceLine_.Get()), static_cast<vtkProp*>(d_->measureHandles_.Get())})
        if (a && a->GetVisibility()) {
            a->VisibilityOff();
            hidden.push_back(a);
        }
    std::vector<vtkRenderer*> switchedOff;
    for (vtkRenderer* r : {d_->lineRenderer_.Get(), d_->lensRenderer_.Get()})
        if (r && r->GetDraw()) {
            r->DrawOff();
            switchedOff.push_back(r);
        }

    // The window's own capture: a fresh frame, uncalibrated grey values (a
    // calibrated view then schedules its own repaint).
    const bool recalibrated = d_->calibrated_ && !d_->capturing_;
    const vtkSmartPointer<vtkImageData> grabbed = grabImage();
    QImage image;
    int dims[3] = {0, 0, 0};
    grabbed->GetDimensions(dims);
    const int comps = grabbed->GetNumberOfScalarComponents();
    if (dims[0] > 0 && dims[1] > 0 && comps >= 3) {
        image = QImage(dims[0], dims[1], QImage::Format_RGB888);
        const auto* src = static_cast<const unsigned char*>(grabbed->GetScalarPointer());
        for (int y = 0; y < dims[1]; ++y) {
            uchar* line = image.scanLine(dims[1] - 1 - y);
            const unsigned char* row = src + static_cast<std::size_t>(y) * dims[0] * comps;
            for (int x = 0; x < dims[0]; ++x) {
                line[3 * x] = row[comps * x];
                line[3 * x + 1] = row[comps * x + 1];
                line[3 * x + 2] = row[comps * x + 2];
            }
        }
    }

    for (vtkProp* a : hidden)
        a->VisibilityOn();
    for (vtkRenderer* r : switchedOff)
        r->DrawOn();
    if (!recalibrated) {
        // The screen gets its overlays back at once.
        ++sliceDrawCounters().draws;
        d_->window_->Render();
    }
    return image;
}

int SliceView::anatomicalPlane() const
{
    if (!hasVolume() || !d_->volume_.hasGeometry || d_->axis_ < 0 || d_->axis_ > 2)
        return -1;
    const auto d = axisDirection(d_->volume_, d_->axis_);
    const double x = std::abs(d[0]), y = std::abs(d[1]), z = std::abs(d[2]);
    if (z > std::max(x, y))
        return 2;
    if (y > x)
        return 1;
    if (d[0] != 0.0)
        return 0;
    return -1;
}

bool SliceView::samePlaneAs(const SliceView* other) const
{
    if (!other || other == this || !hasVolume() || !other->hasVolume())
        return false;
    return anatomicalPlane() == other->anatomicalPlane();
}

void SliceView::setCameraFocus(const std::optional<Point3>& point, double scale)
{
    if (!hasVolume())
        return;
    vtkCamera* camera = d_->renderer_->GetActiveCamera();
    if (point) {
        double f[3], p[3];
        camera->GetFocalPoint(f);
        camera->GetPosition(p);
        const int a = d_->axis_ == 0 ? 1 : 0;
        const int b = d_->axis_ == 2 ? 1 : 2;
        for (int i : {a, b}) {
            const double d = (*point)[static_cast<std::size_t>(i)] - f[i];
            if (!std::isfinite(d))
                return;
            f[i] += d;
            p[i] += d;
        }
        camera->SetFocalPoint(f);
        camera->SetPosition(p);
    }
    if (scale > 0.0 && std::isfinite(scale))
        camera->SetParallelScale(scale);
    d_->fit_ = false;
    d_->renderer_->ResetCameraClippingRange();
    updateOverlayText();
    requestRender();
}

void SliceView::matchViewTo(const SliceView* other, bool force)
{
    if (!other || other == this || !hasVolume() || !other->hasVolume())
        return;
    const double scale = other->d_->renderer_->GetActiveCamera()->GetParallelScale();
    const int mine = anatomicalPlane();
    const int theirs = other->anatomicalPlane();
    if (d_->oblique_ || other->d_->oblique_) {
        if (force || mine == theirs)
            setCameraFocus(std::nullopt, scale);
        return;
    }
    if (mine != theirs) {
        if (force)
            setCameraFocus(std::nullopt, scale);
        return;
    }
    const qd::dicom::Volume& a = d_->volume_;
    const qd::dicom::Volume& b = other->d_->volume_;
    bool place = a.hasGeometry && b.hasGeometry && sameFrameOfReference(a, b);
    if (place) {
        const auto n1 = unit(axisDirection(a, d_->axis_));
        const auto n2 = unit(axisDirection(b, other->d_->axis_));
        place = std::abs(n1[0] * n2[0] + n1[1] * n2[1] + n1[2] * n2[2]) >= 0.92;
    }
    if (!place) {
        setCameraFocus(std::nullopt, scale);
        return;
    }
    // Their focal point carried into our volume's coordinates.
    const auto m = qd::dicom::volumeToVolume(b, a);
    double f[3];
    other->d_->renderer_->GetActiveCamera()->GetFocalPoint(f);
    Point3 q{};
    for (int r = 0; r < 3; ++r)
        q[static_cast<std::size_t>(r)] =
            m[4 * r] * f[0] + m[4 * r + 1] * f[1] + m[4 * r + 2] * f[2] + m[4 * r + 3];
    setCameraFocus(q, scale);
}

} // namespace qd::view
