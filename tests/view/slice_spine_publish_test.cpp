// Spine labellings published by one slice view name the level that the slice
// of another view cuts: through patient space for series of one study, by the
// very volume without geometry, and never after the publishing view is gone.
#include "measure/engine/spine_levels.h"
#include "view/interaction/spine_publish.h"
#include "view/slice_view.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vtkImageData.h>

#include <memory>

namespace {

using qd::measure::Measurement;
using qd::view::SliceView;

// 40 × 40 × 40 voxels of 1 mm; patient = (x, −y, z) with axial geometry.
qd::dicom::Volume volume(const std::string& study, bool geometry, const std::string& frame = "9.8")
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(40, 40, 40);
    image->SetSpacing(1.0, 1.0, 1.0);
    image->AllocateScalars(VTK_SHORT, 1);
    qd::dicom::Volume v;
    v.image = image;
    v.windowWidth = 400;
    v.windowCenter = 40;
    v.modality = "MR";
    v.studyUid = study;
    v.seriesUid = study + ".1";
    v.frameOfReferenceUid = frame;
    if (geometry) {
        v.rowDirection = {1, 0, 0};
        v.columnDirection = {0, 1, 0};
        v.normal = {0, 0, 1};
        v.hasGeometry = true;
    }
    return v;
}

// L4 at z = 5 and L5 at z = 35 on sagittal slice 20 (plane points are (y, z)).
Measurement labelling(const std::string& names = "L4,L5")
{
    Measurement m;
    m.type = qd::measure::kSpineLevels;
    m.axis = 0;
    m.slice = 20;
    m.points = {{20.0, 5.0}, {20.0, 35.0}};
    m.label = names;
    m.ownerTag = "spine";
    return m;
}

class SpinePublish : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("QD_DATA_DIR", dir_.path().toUtf8());
        qd::view::publishedSpineLabellings().clear();
    }

    std::unique_ptr<SliceView> view(const qd::dicom::Volume& v, int axis)
    {
        auto out = std::make_unique<SliceView>();
        out->resize(200, 200);
        out->setVolume(v, QStringLiteral("S"));
        out->setOrientation(axis);
        return out;
    }

    QTemporaryDir dir_;
};

TEST_F(SpinePublish, EntriesCarryPatientPointsAndTheLevelNames)
{
    const auto v = volume("1.1", true);
    auto entries = qd::view::spineLabellingsOf(nullptr, v, {labelling(" l4; l5 ")}, false);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].names, (QStringList{"L4", "L5"}));
    EXPECT_TRUE(entries[0].byIdentifiers);
    ASSERT_EQ(entries[0].points.size(), 2u);
    // sagittal slice 20 is x = 20; volume y 20 is patient −20
    EXPECT_DOUBLE_EQ(entries[0].points[0][0], 20.0);
    EXPECT_DOUBLE_EQ(entries[0].points[0][1], -20.0);
    EXPECT_DOUBLE_EQ(entries[0].points[1][2], 35.0);

    // Labellings being drawn, of one point, or other types publish nothing.
    Measurement single = labelling();
    single.points.resize(1);
    Measurement distance = labelling();
    distance.type = qd::measure::kDistance;
    EXPECT_TRUE(qd::view::spineLabellingsOf(nullptr, v, {single, distance}, false).empty());
    EXPECT_TRUE(qd::view::spineLabellingsOf(nullptr, v, {labelling()}, true).empty());
}

TEST_F(SpinePublish, AnAxialSeriesOfTheStudyNamesItsLevel)
{
    auto sagittal = view(volume("1.1", true), 0);
    auto axial = view(volume("1.1", true), 2);
    auto otherStudy = view(volume("2.2", true), 2);
    auto otherFrame = view(volume("1.1", true, "7.7"), 2);
    sagittal->replaceMeasurements({labelling()});
    ASSERT_EQ(qd::view::publishedSpineLabellings().size(), 1u);

    const struct
    {
        int slice;
        QString level;
    } cases[] = {
        {10, QStringLiteral("L4")},    // 5 mm from L4 towards L5
        {20, QStringLiteral("L4-L5")}, // the disc between them
        {36, QStringLiteral("L5")},
        {39, QStringLiteral("L5")},
    };
    for (const auto& c : cases) {
        axial->setSlice(c.slice);
        EXPECT_EQ(axial->spineLevelText(), c.level) << c.slice;
    }
    otherStudy->setSlice(10);
    EXPECT_EQ(otherStudy->spineLevelText(), QString());
    otherFrame->setSlice(10);
    EXPECT_EQ(otherFrame->spineLevelText(), QString());
    // The sagittal view cuts along the spine: no level.
    EXPECT_EQ(sagittal->spineLevelText(), QString());

    // Undoing the labelling withdraws it; destroying the view as well.
    sagittal->undoMask();
    EXPECT_TRUE(qd::view::publishedSpineLabellings().empty());
    sagittal->redoMask();
    EXPECT_EQ(qd::view::publishedSpineLabellings().size(), 1u);
    sagittal.reset();
    EXPECT_TRUE(qd::view::publishedSpineLabellings().empty());
    axial->setSlice(10);
    EXPECT_EQ(axial->spineLevelText(), QString());
}

TEST_F(SpinePublish, WithoutGeometryOnlyTheSameVolumeIsNamed)
{
    const auto v = volume("1.1", false);
    auto sagittal = view(v, 0);
    auto axialSame = view(v, 2);
    auto axialOther = view(volume("1.1", false), 2);
    sagittal->replaceMeasurements({labelling("L4??,L5")});
    axialSame->setSlice(20);
    EXPECT_EQ(axialSame->spineLevelText(), QStringLiteral("L4-L5?"));
    axialSame->setSlice(6);
    EXPECT_EQ(axialSame->spineLevelText(), QStringLiteral("L4?"));
    axialOther->setSlice(6);
    EXPECT_EQ(axialOther->spineLevelText(), QString());
}

TEST_F(SpinePublish, AClearedListWithdrawsTheEntriesOfItsViewOnly)
{
    auto first = view(volume("1.1", true), 0);
    auto second = view(volume("1.1", true), 0);
    first->replaceMeasurements({labelling()});
    second->replaceMeasurements({labelling("L3,L4")});
    ASSERT_EQ(qd::view::publishedSpineLabellings().size(), 2u);
    first->replaceMeasurements({});
    ASSERT_EQ(qd::view::publishedSpineLabellings().size(), 1u);
    EXPECT_EQ(qd::view::publishedSpineLabellings()[0].names, (QStringList{"L3", "L4"}));
    // Emptying the view or showing another series withdraws too.
    second->clear();
    EXPECT_TRUE(qd::view::publishedSpineLabellings().empty());
    first->replaceMeasurements({labelling()});
    first->setVolume(volume("3.3", true), QStringLiteral("T"));
    EXPECT_TRUE(qd::view::publishedSpineLabellings().empty());
}

} // namespace
