// The 2D slice view and the process-wide counters the smoothness probe reads.
#include "view/slice_view.h"

#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkNew.h>
#include <vtkRenderer.h>

#include <atomic>

namespace qd::view {
namespace {
std::atomic<bool> gPresentation{false};
}

SliceDrawCounters& sliceDrawCounters()
{
    static SliceDrawCounters counters;
    return counters;
}

bool presentationMode()
{
    return gPresentation.load();
}

void setPresentationMode(bool on)
{
    gPresentation.store(on);
}

SliceView::SliceView(QWidget* parent) : QVTKOpenGLNativeWidget(parent)
{
    vtkNew<vtkGenericOpenGLRenderWindow> window;
    vtkNew<vtkRenderer> renderer;
    renderer->SetBackground(0.0, 0.0, 0.0);
    window->AddRenderer(renderer);
    setRenderWindow(window);
}

void SliceView::stepSlices(int count)
{
    slice_ += count;
    ++sliceDrawCounters().scrollSteps;
}

void SliceView::paintGL()
{
    QVTKOpenGLNativeWidget::paintGL();
    ++sliceDrawCounters().draws;
}

} // namespace qd::view
