// The 3D volume view and the cinematic view.
#pragma once

#include <QVTKOpenGLNativeWidget.h>
#include <QtGlobal>

namespace qd::view {

// Renders of 3D volume views so far (GUI thread, never reset).
quint64& volumeDrawCounter();

class VolumeView : public QVTKOpenGLNativeWidget
{
    Q_OBJECT
public:
    explicit VolumeView(QWidget* parent = nullptr);

protected:
    void paintGL() override;
};

class CineView : public QVTKOpenGLNativeWidget
{
    Q_OBJECT
public:
    explicit CineView(QWidget* parent = nullptr);
};

} // namespace qd::view
