// Shared pieces of the slice view tests that draw: small CT volumes in axial
// geometry, the VTK surface format, showing a view until its first frame is
// drawn, and letting queued events run.
#pragma once

#include "dicom/volume.h"
#include "tests/support/wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSurfaceFormat>
#include <QVTKOpenGLNativeWidget.h>

#include <vtkImageData.h>
#include <vtkSmartPointer.h>

namespace qd::test {

// A CT volume of `image` with axial geometry, W 400 / L 40 and fixed UIDs.
inline qd::dicom::Volume axialCtVolume(vtkSmartPointer<vtkImageData> image)
{
    qd::dicom::Volume v;
    v.image = image;
    v.windowWidth = 400;
    v.windowCenter = 40;
    v.modality = "CT";
    v.studyUid = "1.2.3";
    v.seriesUid = "1.2.3.9";
    v.frameOfReferenceUid = "1.2.3.4";
    v.rowDirection = {1, 0, 0};
    v.columnDirection = {0, 1, 0};
    v.normal = {0, 0, 1};
    v.hasGeometry = true;
    return v;
}

// The CT most drawing tests read: 64 × 64 × 8 voxels of 0.5 × 0.5 × 2 mm, the
// left half of every row 40 HU and the right half -1000 HU.
inline qd::dicom::Volume ctVolume()
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(64, 64, 8);
    image->SetSpacing(0.5, 0.5, 2.0);
    image->AllocateScalars(VTK_SHORT, 1);
    auto* p = static_cast<short*>(image->GetScalarPointer());
    for (int i = 0; i < 64 * 64 * 8; ++i)
        p[i] = static_cast<short>((i % 64) < 32 ? 40 : -1000);
    return axialCtVolume(image);
}

// VTK's Qt widget needs its surface format before the first view is made.
inline void useVtkSurfaceFormat()
{
    QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
}

// Lets queued events, timers and paints run for `ms` milliseconds.
inline void settleEvents(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents();
}

} // namespace qd::test
