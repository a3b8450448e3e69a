// 3D volume and cinematic views.
#include "view/volume_view.h"

#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkNew.h>
#include <vtkRenderer.h>

namespace qd::view {
namespace {
void attachRenderer(QVTKOpenGLNativeWidget* w)
{
    vtkNew<vtkGenericOpenGLRenderWindow> window;
    vtkNew<vtkRenderer> renderer;
    window->AddRenderer(renderer);
    w->setRenderWindow(window);
}
} // namespace

quint64& volumeDrawCounter()
{
    static quint64 counter = 0;
    return counter;
}

VolumeView::VolumeView(QWidget* parent) : QVTKOpenGLNativeWidget(parent)
{
    attachRenderer(this);
}

void VolumeView::paintGL()
{
    QVTKOpenGLNativeWidget::paintGL();
    ++volumeDrawCounter();
}

CineView::CineView(QWidget* parent) : QVTKOpenGLNativeWidget(parent)
{
    attachRenderer(this);
}

} // namespace qd::view
