// Handing a loaded series to a pane: the new series is drawn once, not once
// per step of the hand-over (window, camera, first slice).
#include "view/render/render_batch.h"
#include "view/slice_view.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vtkImageData.h>

namespace {

qd::dicom::Volume series(const char* uid, int slices)
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(16, 16, slices);
    image->SetSpacing(1.0, 1.0, 1.0);
    image->AllocateScalars(VTK_SHORT, 1);
    qd::dicom::Volume v;
    v.image = image;
    v.windowWidth = 400;
    v.windowCenter = 40;
    v.studyUid = "1.2";
    v.seriesUid = uid;
    v.rowDirection = {1, 0, 0};
    v.columnDirection = {0, 1, 0};
    v.normal = {0, 0, 1};
    v.hasGeometry = true;
    return v;
}

TEST(OpeningHandOver, EachSeriesIsDrawnOnceAndAnOuterBatchStillDrawsOnce)
{
    QTemporaryDir data;
    qputenv("QD_DATA_DIR", data.path().toUtf8());
    qd::view::SliceView view;
    for (const char* uid : {"1.2.1", "1.2.2", "1.2.2"}) { // empty pane, another series, the same again
        const auto before = qd::view::sliceDrawCounters().draws;
        view.setVolume(series(uid, 40), QStringLiteral("S"));
        EXPECT_EQ(qd::view::sliceDrawCounters().draws, before + 1) << uid;
        EXPECT_TRUE(view.hasVolume());
    }
    // The pane's hand-over: the series and the slice the cover showed.
    const auto before = qd::view::sliceDrawCounters().draws;
    {
        qd::view::RenderBatchScope batch;
        view.setVolume(series("1.2.3", 40), QStringLiteral("S"));
        view.setSlice(25);
        EXPECT_EQ(qd::view::sliceDrawCounters().draws, before);
    }
    EXPECT_EQ(qd::view::sliceDrawCounters().draws, before + 1);
    EXPECT_EQ(view.sliceIndex(), 25);
}

} // namespace
