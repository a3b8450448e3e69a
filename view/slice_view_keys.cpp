// The slice view's own keyboard, double click, press and focus handling, the
// short hint, contour vertex edits and the magnifier lens.
#include "measure/engine/contour_edit.h"
#include "view/slice_view.h"
#include "view/slice_view_p.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QSettings>
#include <QStringList>
#include <QStyleHints>
#include <QTimer>

#include <vtkActor2D.h>
#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkCoordinate.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageStack.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkProp3D.h>
#include <vtkPropCollection.h>
#include <vtkProperty2D.h>
#include <vtkRenderer.h>
#include <vtkTextActor.h>
#include <vtkTextProperty.h>

#include <algorithm>
#include <cmath>

namespace qd::view {

using qd::measure::Measurement;
using qd::measure::Point2;

namespace {

bool contourType(int type)
{
    return type == qd::measure::kPolygon || type == qd::measure::kFreehand;
}

const char* const kContourMinimum = QT_TRANSLATE_NOOP(
    "qd::view::SliceView",
    "O contorno precisa de pelo menos 3 pontos; para apagar o contorno inteiro, Esc e depois Delete");

} // namespace

// ------------------------------------------------------------------ hint

void SliceView::showHint(const QString& text)
{
    d_->hint_ = text;
    d_->hintShown_ = !text.isEmpty();
    emit smartHint(text);
    if (!d_->hintShown_)
        return;
    // Each hint clears itself 4 s later, whatever was shown in between.
    QPointer<SliceView> self(this);
    QTimer::singleShot(4000, Qt::CoarseTimer, this, [self] {
        if (!self || !self->d_->hintShown_)
            return;
        self->d_->hintShown_ = false;
        self->d_->hint_.clear();
        emit self->smartHint(QString());
    });
}

// ------------------------------------------------------------- contours

int SliceView::contourInsertPosition(int index, const Point2& p) const
{
    if (index < 0 || index >= static_cast<int>(d_->measurements_.size()) ||
        !contourType(d_->measurements_[index].type))
        return -1;
    const auto& points = d_->measurements_[index].points;
    const int side = qd::measure::nearestSegment(points, p, true);
    return side < 0 ? static_cast<int>(points.size()) : side + 1;
}

bool SliceView::insertContourPoint(int index, const Point2& p)
{
    if (d_->drawing_ || index < 0 || index >= static_cast<int>(d_->measurements_.size()) ||
        !contourType(d_->measurements_[index].type) || !std::isfinite(p[0]) || !std::isfinite(p[1]))
        return false;
    pushMeasurementUndo();
    Measurement& m = d_->measurements_[index];
    if (m.type == qd::measure::kFreehand && !m.polygon) {
        m.points = qd::measure::simplifyContour(m.points, displayPixelSize(), 0.005);
        m.polygon = true;
    }
    const int vertex = qd::measure::insertVertex(m.points, p, true);
    d_->selectedVertex_ = {index, vertex};
    rebuildMeasurementActors();
    requestRender();
    emit measurementsChanged();
    return true;
}

bool SliceView::removeContourPoint(int index, int vertex)
{
    if (d_->drawing_ || index < 0 || index >= static_cast<int>(d_->measurements_.size()))
        return false;
    Measurement& m = d_->measurements_[index];
    if (!(m.type == qd::measure::kPolygon || (m.type == qd::measure::kFreehand && m.polygon)))
        return false;
    if (vertex < 0 || vertex >= static_cast<int>(m.points.size()))
        return false;
    if (m.points.size() <= 3) {
        showHint(tr(kContourMinimum));
        return true; // handled: the key does not go on to delete the contour
    }
    pushMeasurementUndo();
    qd::measure::removeVertex(m.points, vertex, 3);
    d_->selectedVertex_ = {-1, -1};
    rebuildMeasurementActors();
    requestRender();
    emit measurementsChanged();
    return true;
}

bool SliceView::removeLastCurvePoint()
{
    if (d_->curvePoints_.empty())
        return false;
    d_->curvePoints_.pop_back();
    d_->curvePending_ = !d_->curvePoints_.empty();
    // curved path: per-point slices and the rubber band follow the points
    if (d_->curveSlices_.size() > d_->curvePoints_.size())
        d_->curveSlices_.resize(d_->curvePoints_.size());
    if (!d_->curvePoints_.empty())
        d_->curveFloating_ = d_->curvePoints_.back();
    updateCurvePoints();
    requestRender();
    emit curveChanged();
    return true;
}

// ----------------------------------------------------------------- keys

void SliceView::keyPressEvent(QKeyEvent* event)
{
    const bool lens = magnifierShown();
    auto storeLens = [this] {
        QSettings settings;
        settings.setValue(QStringLiteral("lupa/zoom"), d_->magnifierZoom_);
        settings.setValue(QStringLiteral("lupa/tamanho"), d_->magnifierSize_);
        showMagnifierAt(d_->lensLast_[0], d_->lensLast_[1]);
    };
    // mask brush: "[" and "]" step its radius; Escape ends it
    if (hasActiveBrush() && (event->key() == Qt::Key_BracketLeft || event->key() == Qt::Key_BracketRight)) {
        setMaskBrushRadius(maskBrushEditor()->stepRadius(event->key() == Qt::Key_BracketLeft ? -1 : 1));
        event->accept();
        return;
    }
    if (hasActiveBrush() && event->key() == Qt::Key_Escape) {
        releaseMaskBrush();
        event->accept();
        return;
    }
    if (event->text() == QStringLiteral("?")) {
        if (QWidget* top = window()) {
            for (QAction* action : top->findChildren<QAction*>()) {
                if (action->objectName() == QStringLiteral("atalhos-teclado-mouse")) {
                    action->trigger();
                    event->accept();
                    return;
                }
            }
        }
        QVTKOpenGLNativeWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        if (d_->drawing_ || d_->curvePending_ || d_->active_ < 0) {
            // vessel centre line: ends its editing, or clears it (undoable)
            if (d_->tool_ == 22 && centerlineEscape()) {
                event->accept();
                return;
            }
            if (d_->drawing_)
                cancelDrawing();
            if (d_->curvePending_) {
                d_->curveSlices_.clear(); // curved path
                d_->curvePoints_.clear();
                d_->curvePending_ = false;
                updateCurvePoints();
                requestRender();
            }
        } else {
            d_->active_ = -1;
            showHint(QString());
            updateMeasurementOverlay();
            requestRender();
        }
        event->accept();
        return;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        if (d_->tool_ == 22 && centerlineDeleteKey()) { // vessel centre line
            event->accept();
            return;
        }
        if (d_->tool_ == 9 && !d_->curvePoints_.empty()) {
            removeLastCurvePoint();
        } else if (d_->active_ >= 0 && d_->active_ == d_->selected_ && !d_->drawing_ &&
                   d_->active_ < static_cast<int>(d_->measurements_.size()) &&
                   d_->measurements_[d_->active_].axis == d_->axis_) {
            const Measurement& m = d_->measurements_[d_->active_];
            const bool everySlice = m.type == qd::measure::kKnee || m.type == qd::measure::kSpineLevels;
            if (m.slice != d_->slice_ && !everySlice)
                deleteSelectedMeasurement();
            else if (!(d_->selectedVertex_[0] == d_->active_ &&
                       removeContourPoint(d_->active_, d_->selectedVertex_[1])))
                deleteSelectedMeasurement();
        } else {
            deleteSelectedMeasurement();
        }
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (d_->drawing_ && d_->polygonPlacing_) {
            closePolygon();
        } else if (d_->curvePending_) {
            d_->curvePending_ = false;
            updateCurvePoints();
            if (d_->curvePoints_.size() > 1)
                emit curveFinished();
        } else if (d_->tool_ == 22) {
            centerlineEnterKey(); // vessel centre line
        }
        event->accept();
        return;
    case Qt::Key_Home:
        setSlice(0);
        event->accept();
        return;
    case Qt::Key_End:
        setSlice(hasVolume() ? sliceCount() - 1 : -1);
        event->accept();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (!lens)
            break;
        d_->magnifierSize_ =
            std::clamp(d_->magnifierSize_ + (event->key() == Qt::Key_Left ? -16 : 16), 180, 340);
        storeLens();
        event->accept();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (lens) {
            d_->magnifierZoom_ =
                std::clamp(d_->magnifierZoom_ + (event->key() == Qt::Key_Up ? 0.3 : -0.3), 2.25, 12.0);
            storeLens();
        } else {
            stepSlices(event->key() == Qt::Key_Up ? -1 : 1);
        }
        event->accept();
        return;
    default:
        break;
    }
    QVTKOpenGLNativeWidget::keyPressEvent(event);
}

void SliceView::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Shift)
        hideMagnifier();
    QVTKOpenGLNativeWidget::keyReleaseEvent(event);
}

void SliceView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        d_->lastLeftPressMs_ = QDateTime::currentMSecsSinceEpoch();
        d_->brushTool_.forgetStillStroke(); // mask brush: only a dot of this press may be taken back
        int handle = -1;
        const double r = devicePixelRatioValue();
        const auto q = displayToPlanePoint(event->pos().x() * r, height() * r - 1 - event->pos().y() * r);
        d_->lastPressOnSelected_ = q && d_->selected_ >= 0 && pickMeasurement(*q, handle) == d_->selected_;
    }
    emit activated();
    QVTKOpenGLNativeWidget::mousePressEvent(event);
}

void SliceView::focusInEvent(QFocusEvent* event)
{
    emit activated();
    QVTKOpenGLNativeWidget::focusInEvent(event);
}

void SliceView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (d_->drawing_ && d_->polygonPlacing_) {
        closePolygon();
        event->accept();
        return;
    }
    // mask brush: a quick second click takes back the stroke of the first,
    // and no contour point is inserted under it
    if (hasActiveBrush() && event->button() == Qt::LeftButton && d_->lastLeftPressMs_ >= 0 &&
        QDateTime::currentMSecsSinceEpoch() - d_->lastLeftPressMs_ <=
            QApplication::styleHints()->mouseDoubleClickInterval() + 100)
        brushDoubleClick();
    static const std::array<int, 8> noInsertTools{7, 8, 9, 14, 20, 22, 25, 26};
    if (!hasActiveBrush() && event->button() == Qt::LeftButton && !d_->drawing_ && d_->lastPressOnSelected_ &&
        std::find(noInsertTools.begin(), noInsertTools.end(), d_->tool_) == noInsertTools.end()) {
        const double r = devicePixelRatioValue();
        const auto q = displayToPlanePoint(event->pos().x() * r, height() * r - 1 - event->pos().y() * r);
        if (q && insertContourPoint(d_->selected_, *q)) {
            d_->active_ = -1;
            event->accept();
            return;
        }
    }
    if (d_->tool_ == 9) {
        if (d_->curvePending_ && !d_->curveLocked_) { // curved path: locked paths take no clicks
            const std::size_t n = d_->curvePoints_.size();
            const bool sameSlice =
                n < 2 || d_->curveSlices_.size() < n || d_->curveSlices_[n - 1] == d_->curveSlices_[n - 2];
            if (n >= 2 && sameSlice &&
                std::hypot(d_->curvePoints_.back()[0] - d_->curvePoints_[d_->curvePoints_.size() - 2][0],
                           d_->curvePoints_.back()[1] - d_->curvePoints_[d_->curvePoints_.size() - 2][1]) <
                    1e-6)
                d_->curvePoints_.pop_back();
            if (d_->curveSlices_.size() > d_->curvePoints_.size())
                d_->curveSlices_.resize(d_->curvePoints_.size());
            d_->curvePending_ = false;
            updateCurvePoints();
            if (d_->curvePoints_.size() > 1)
                emit curveFinished();
        }
        event->accept();
        return;
    }
    if (d_->tool_ == 22) { // vessel centre line: finishes, or ends editing
        centerlineDoubleClick();
        event->accept();
        return;
    }
    bool smartTook = false;
    if (d_->tool_ == 28) {
        const double r = devicePixelRatioValue();
        smartTook = smartWantsClick(static_cast<int>(event->pos().x() * r),
                                    static_cast<int>(height() * r - 1 - event->pos().y() * r));
    }
    if (event->button() == Qt::LeftButton && !d_->drawing_ && !smartTook) {
        if (d_->tool_ == 28) {
            cancelSmartStroke();
            d_->smartState_.clearAfterDoubleClick();
        }
        emit maximizeRequested();
    }
    QVTKOpenGLNativeWidget::mouseDoubleClickEvent(event);
}

// ------------------------------------------------------------------ lens

bool SliceView::magnifierShown() const
{
    return d_->lensRenderer_ && d_->lensRenderer_->GetDraw();
}

void SliceView::scheduleMagnifierAt(int x, int y)
{
    d_->lensPending_ = {x, y};
    if (!d_->lensTimer_) {
        d_->lensTimer_ = new QTimer(this);
        d_->lensTimer_->setSingleShot(true);
        d_->lensTimer_->setInterval(8);
        connect(d_->lensTimer_, &QTimer::timeout, this,
                [this] { showMagnifierAt(d_->lensPending_[0], d_->lensPending_[1]); });
    }
    if (!d_->lensTimer_->isActive())
        d_->lensTimer_->start();
}

void SliceView::showMagnifierAt(int x, int y)
{
    const int* size = d_->window_->GetSize();
    const double w = size[0];
    const double h = size[1];
    if (!hasVolume() || w < 1 || h < 1)
        return;
    d_->lensLast_ = {x, y};
    const double r = std::min(devicePixelRatioValue(), 2.0);
    const double a = d_->magnifierSize_ * r * 0.5;
    const double x0 = std::max(x - a, 0.0), x1 = std::min(x + a, w);
    const double y0 = std::max(y - a, 0.0), y1 = std::min(y + a, h);
    if (x1 - x0 < 2 || y1 - y0 < 2)
        return;
    // The lens renderer is made with the view but must sit on the window's
    // top layer to be drawn at all.
    if (!d_->window_->HasRenderer(d_->lensRenderer_))
        d_->window_->AddRenderer(d_->lensRenderer_);
    d_->lensRenderer_->SetViewport(x0 / w, y0 / h, x1 / w, y1 / h);

    // The image layers and the 3D lines of the view; texts stay out.
    d_->lensRenderer_->RemoveAllViewProps();
    if (!d_->lensFrame_) {
        // A closed square on the lens viewport's edge, in normalised
        // viewport coordinates so it follows the lens's size and clipping.
        auto points = vtkSmartPointer<vtkPoints>::New();
        const double e = 0.002;
        points->InsertNextPoint(e, e, 0);
        points->InsertNextPoint(1 - e, e, 0);
        points->InsertNextPoint(1 - e, 1 - e, 0);
        points->InsertNextPoint(e, 1 - e, 0);
        auto lines = vtkSmartPointer<vtkCellArray>::New();
        const vtkIdType ids[5] = {0, 1, 2, 3, 0};
        lines->InsertNextCell(5, ids);
        auto poly = vtkSmartPointer<vtkPolyData>::New();
        poly->SetPoints(points);
        poly->SetLines(lines);
        auto coordinate = vtkSmartPointer<vtkCoordinate>::New();
        coordinate->SetCoordinateSystemToNormalizedViewport();
        auto mapper = vtkSmartPointer<vtkPolyDataMapper2D>::New();
        mapper->SetInputData(poly);
        mapper->SetTransformCoordinate(coordinate);
        d_->lensFrame_ = vtkSmartPointer<vtkActor2D>::New();
        d_->lensFrame_->SetMapper(mapper);
        d_->lensFrame_->GetProperty()->SetColor(1.0, 0.85, 0.2);
        d_->lensFrame_->PickableOff();
    }
    d_->lensFrame_->GetProperty()->SetLineWidth(static_cast<float>(2.0 * r));
    d_->lensRenderer_->AddViewProp(d_->lensFrame_);
    vtkPropCollection* props = d_->renderer_->GetViewProps();
    props->InitTraversal();
    while (vtkProp* prop = props->GetNextProp())
        if (prop == d_->stack_.Get() || vtkProp3D::SafeDownCast(prop))
            d_->lensRenderer_->AddViewProp(prop);

    // The label of the measurement being drawn or dragged, so its value can
    // be read while the pointer covers it: the first two non-empty lines.
    int textOf = -1;
    if (d_->drawing_ && !d_->measurements_.empty())
        textOf = static_cast<int>(d_->measurements_.size()) - 1;
    else if (d_->grabbedHandle_ >= 0)
        textOf = d_->selected_;
    QStringList lines;
    if (textOf >= 0 && textOf < static_cast<int>(d_->records_.size()) && d_->records_[textOf].label) {
        const char* input = d_->records_[textOf].label->GetInput();
        if (input)
            lines = QString::fromUtf8(input).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    if (!lines.isEmpty()) {
        if (!d_->lensText_) {
            d_->lensText_ = vtkSmartPointer<vtkTextActor>::New();
            auto* tp = d_->lensText_->GetTextProperty();
            tp->SetColor(1, 1, 1);
            tp->SetBackgroundColor(0, 0, 0);
            tp->SetBackgroundOpacity(0.6);
            tp->SetJustificationToLeft();
            tp->SetVerticalJustificationToTop();
            d_->lensText_->PickableOff();
        }
        d_->lensText_->GetTextProperty()->SetFontSize(static_cast<int>(std::lround(r * 13)));
        d_->lensText_->SetInput(lines.mid(0, 2).join(QLatin1Char('\n')).toUtf8().constData());
        // Top left inside the frame, in the lens viewport's own pixels.
        d_->lensText_->GetPositionCoordinate()->SetCoordinateSystemToViewport();
        d_->lensText_->SetPosition(6 * r, (y1 - y0) - 6 * r);
        d_->lensRenderer_->AddViewProp(d_->lensText_);
    }

    vtkCamera* main = d_->renderer_->GetActiveCamera();
    vtkCamera* lens = d_->lensRenderer_->GetActiveCamera();
    lens->DeepCopy(main);
    d_->renderer_->SetDisplayPoint(x, y, 0.0);
    d_->renderer_->DisplayToWorld();
    double worldPoint[4];
    d_->renderer_->GetWorldPoint(worldPoint);
    if (worldPoint[3] != 0.0)
        for (int i = 0; i < 3; ++i)
            worldPoint[i] /= worldPoint[3];
    double focal[3], position[3], viewNormal[3], viewUp[3];
    main->GetFocalPoint(focal);
    main->GetPosition(position);
    main->GetViewPlaneNormal(viewNormal);
    main->GetViewUp(viewUp);
    const double g = (2.0 * main->GetParallelScale() / h) / d_->magnifierZoom_;
    const double d = (worldPoint[0] - focal[0]) * viewNormal[0] + (worldPoint[1] - focal[1]) * viewNormal[1] +
                     (worldPoint[2] - focal[2]) * viewNormal[2];
    const double dx = ((x0 + x1) / 2.0 - x) * g;
    const double dy = ((y0 + y1) / 2.0 - y) * g;
    const double viewRight[3] = {viewNormal[1] * viewUp[2] - viewNormal[2] * viewUp[1],
                                 viewNormal[2] * viewUp[0] - viewNormal[0] * viewUp[2],
                                 viewNormal[0] * viewUp[1] - viewNormal[1] * viewUp[0]};
    double f[3], p[3];
    for (int i = 0; i < 3; ++i) {
        const double offset =
            (worldPoint[i] - focal[i] - d * viewNormal[i]) + dy * viewUp[i] + dx * viewRight[i];
        f[i] = focal[i] + offset;
        p[i] = position[i] + offset;
    }
    lens->SetFocalPoint(f);
    lens->SetPosition(p);
    lens->SetParallelScale((y1 - y0) * g * 0.5);
    d_->lensRenderer_->ResetCameraClippingRange();
    d_->lensRenderer_->DrawOn();
    requestRender();
}

} // namespace qd::view
