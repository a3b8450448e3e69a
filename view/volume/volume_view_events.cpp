// 3D view: Qt events around VTK's interactor (renders coalesced into paints,
// the wheel turns the volume, keys, lost releases), the turntable and the
// camera state.
#include "view/volume/volume_view_p.h"

#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLWidget>
#include <QWheelEvent>

#include <vtkCamera.h>
#include <vtkRenderWindowInteractor.h>

#include <algorithm>

namespace qd::view {

bool VolumeView::metaDown() const
{
    return d->metaDown;
}

bool VolumeView::shiftDown() const
{
    return d->shiftDown;
}

bool VolumeView::controlDown() const
{
    return d->controlDown;
}

bool VolumeView::altDown() const
{
    return d->altDown;
}

bool VolumeView::draggingNow() const
{
    return d->dragging;
}

bool VolumeView::turntableRunning() const
{
    return d->spinTimer && d->spinTimer->isActive();
}

void VolumeView::mousePressEvent(QMouseEvent* event)
{
    emit activated();
    QVTKOpenGLNativeWidget::mousePressEvent(event);
}

void VolumeView::focusInEvent(QFocusEvent* event)
{
    emit activated();
    QVTKOpenGLNativeWidget::focusInEvent(event);
}

bool VolumeView::keyDelete(int key)
{
    if (key == Qt::Key_D) {
        if (d->pins.empty() && d->measures.empty() && d->measurePending.points.empty())
            return false;
        confirmDeleteAll();
        return true;
    }
    if (key == Qt::Key_X) {
        const QPoint local = mapFromGlobal(QCursor::pos());
        if (!rect().contains(local))
            return false;
        const double dpr = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0;
        const double x = local.x() * dpr;
        const double y = (height() - 1 - local.y()) * dpr;
        return removePinAt(x, y) || removeMeasureAt(x, y);
    }
    return false;
}

bool VolumeView::event(QEvent* e)
{
    vtkRenderWindowInteractor* interactor = d->window->GetInteractor();
    const auto lostReleaseCheck = [this] {
        if (d->style->mode == VolumeInteractorStyle::Lasso) {
            d->style->mode = VolumeInteractorStyle::Idle;
            abandonLasso();
        } else if (d->style->mode != VolumeInteractorStyle::Idle || d->style->GetState() != VTKIS_NONE) {
            d->style->release();
        }
    };
    const auto deferred = [this, interactor](QEvent* event) {
        d->dragging = true;
        if (interactor)
            interactor->EnableRenderOff();
        const bool handled = QVTKOpenGLNativeWidget::event(event);
        if (interactor)
            interactor->EnableRenderOn();
        d->renderRequested = true;
        update();
        return handled;
    };
    const auto deleteCombination = [](const QKeyEvent* k) {
        const Qt::KeyboardModifiers m = k->modifiers();
        return (m & (Qt::ControlModifier | Qt::MetaModifier)) &&
               !(m & (Qt::ShiftModifier | Qt::AltModifier)) &&
               (k->key() == Qt::Key_D || k->key() == Qt::Key_X);
    };

    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const Qt::KeyboardModifiers m = static_cast<QMouseEvent*>(e)->modifiers();
        d->metaDown = m & Qt::MetaModifier;
        d->shiftDown = m & Qt::ShiftModifier;
        d->controlDown = m & Qt::ControlModifier;
        d->altDown = m & Qt::AltModifier;
        if (d->spinTimer && d->spinTimer->isActive())
            d->spinTimer->stop();
        return QVTKOpenGLNativeWidget::event(e);
    }
    case QEvent::MouseMove:
        if (static_cast<QMouseEvent*>(e)->buttons() != Qt::NoButton)
            return deferred(e);
        d->dragging = false;
        lostReleaseCheck();
        return QVTKOpenGLNativeWidget::event(e);
    case QEvent::HoverMove:
        if (d->dragging)
            return QOpenGLWidget::event(e);
        if (QGuiApplication::mouseButtons() == Qt::NoButton)
            lostReleaseCheck();
        return QVTKOpenGLNativeWidget::event(e);
    case QEvent::MouseButtonRelease: {
        d->dragging = false;
        const bool handled = QVTKOpenGLNativeWidget::event(e);
        d->renderRequested = false;
        return handled;
    }
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Space && k->modifiers() == Qt::NoModifier) {
            toggleTurntable();
            e->accept();
            return true;
        }
        if (deleteCombination(k)) {
            if (keyDelete(k->key())) {
                e->accept();
                return true;
            }
            return QVTKOpenGLNativeWidget::event(e);
        }
        return deferred(e);
    }
    case QEvent::ShortcutOverride: {
        auto* k = static_cast<QKeyEvent*>(e);
        bool take = k->key() == Qt::Key_Space && k->modifiers() == Qt::NoModifier;
        if (deleteCombination(k)) {
            if (k->key() == Qt::Key_D) {
                take = !d->pins.empty() || !d->measures.empty() || !d->measurePending.points.empty();
            } else {
                const QPoint local = mapFromGlobal(QCursor::pos());
                const double dpr = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0;
                take = rect().contains(local) &&
                       (hitPin(local.x() * dpr, (height() - 1 - local.y()) * dpr) >= 0 ||
                        hitMeasure(local.x() * dpr, (height() - 1 - local.y()) * dpr) >= 0);
            }
        }
        if (take) {
            e->accept();
            return true;
        }
        return QVTKOpenGLNativeWidget::event(e);
    }
    case QEvent::Wheel: {
        auto* w = static_cast<QWheelEvent*>(e);
        e->accept();
        if (w->phase() == Qt::ScrollMomentum)
            return true;
        double step = 0.0;
        const QPoint pixels = w->pixelDelta();
        if (!pixels.isNull()) {
            const int v = std::abs(pixels.x()) > std::abs(pixels.y()) ? -pixels.x() : pixels.y();
            step = std::clamp(v * 0.25, -5.0, 5.0);
        } else {
            const QPoint angle = w->angleDelta();
            const int v = std::abs(angle.x()) > std::abs(angle.y()) ? -angle.x() : angle.y();
            step = std::clamp(2.0 * v / 120.0, -6.0, 6.0);
        }
        if (step == 0.0 || !hasVolume())
            return true;
        vtkCamera* camera = d->renderer->GetActiveCamera();
        camera->Azimuth(step);
        camera->OrthogonalizeViewUp();
        d->renderer->ResetCameraClippingRange();
        if (interactor)
            d->window->SetDesiredUpdateRate(interactor->GetDesiredUpdateRate());
        setInteracting(true);
        d->renderRequested = true;
        update();
        if (!d->settleTimer) {
            d->settleTimer = new QTimer(this);
            d->settleTimer->setSingleShot(true);
            d->settleTimer->setInterval(250);
            connect(d->settleTimer, &QTimer::timeout, this, [this] {
                if (d->dragging)
                    return;
                setInteracting(false);
                if (vtkRenderWindowInteractor* i = d->window->GetInteractor())
                    d->window->SetDesiredUpdateRate(i->GetStillUpdateRate());
                d->renderRequested = false;
                render();
            });
        }
        d->settleTimer->start();
        return true;
    }
    case QEvent::NativeGesture:
        return QOpenGLWidget::event(e);
    default:
        return QVTKOpenGLNativeWidget::event(e);
    }
}

void VolumeView::toggleTurntable()
{
    if (!d->spinTimer) {
        d->spinTimer = new QTimer(this);
        d->spinTimer->setInterval(150);
        connect(d->spinTimer, &QTimer::timeout, this, [this] {
            if (!hasVolume() || !isVisible()) {
                d->spinTimer->stop();
                return;
            }
            vtkCamera* camera = d->renderer->GetActiveCamera();
            camera->Azimuth(4.0);
            camera->OrthogonalizeViewUp();
            d->renderer->ResetCameraClippingRange();
            d->renderRequested = true;
            update();
        });
    }
    if (d->spinTimer->isActive())
        d->spinTimer->stop();
    else
        d->spinTimer->start();
}

CameraState VolumeView::cameraState() const
{
    CameraState s;
    vtkCamera* c = d->renderer->GetActiveCamera();
    c->GetPosition(s.position.data());
    c->GetFocalPoint(s.focalPoint.data());
    c->GetViewUp(s.viewUp.data());
    s.viewAngle = c->GetViewAngle();
    s.parallelScale = c->GetParallelScale();
    s.parallelProjection = c->GetParallelProjection() != 0;
    return s;
}

void VolumeView::setCameraState(const CameraState& s)
{
    if (!hasVolume())
        return;
    vtkCamera* c = d->renderer->GetActiveCamera();
    c->SetPosition(s.position.data());
    c->SetFocalPoint(s.focalPoint.data());
    c->SetViewUp(s.viewUp.data());
    c->SetViewAngle(s.viewAngle);
    c->SetParallelScale(s.parallelScale);
    c->SetParallelProjection(s.parallelProjection ? 1 : 0);
    c->OrthogonalizeViewUp();
    d->renderer->ResetCameraClippingRange();
    render();
}

Point3 VolumeView::volumeCenter() const
{
    double b[6];
    d->volumeProp->GetBounds(b);
    return {(b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2};
}

} // namespace qd::view
