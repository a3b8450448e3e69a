// The 2D slice view: one VTK render window in a Qt OpenGL widget.
#pragma once

#include <QVTKOpenGLNativeWidget.h>
#include <QtGlobal>

namespace qd::view {

// Process-wide draw counters of the slice views (GUI thread, never reset).
struct SliceDrawCounters
{
    quint64 draws = 0;         // renders carried out
    quint64 deferredDraws = 0; // render requests put off while the window is hidden
    quint64 scrollSteps = 0;   // stepSlices calls
};
SliceDrawCounters& sliceDrawCounters();

// Presentation (anonymous) mode: patient data hidden on every view.
bool presentationMode();
void setPresentationMode(bool on);

class SliceView : public QVTKOpenGLNativeWidget
{
    Q_OBJECT
public:
    explicit SliceView(QWidget* parent = nullptr);

    // Scrolls by a number of slices (negative goes back).
    void stepSlices(int count);
    int sliceIndex() const { return slice_; }

signals:
    // The user finished a measurement with the current mouse tool.
    void measurementFinished();

protected:
    void paintGL() override;

private:
    int slice_ = 0;
};

} // namespace qd::view
