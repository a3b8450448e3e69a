// The volume record: defaults, shared images, plane names and direction letters.
#include "dicom/volume.h"

#include <gtest/gtest.h>
#include <vtkImageData.h>

using qd::dicom::orientationLetters;
using qd::dicom::planeName;
using qd::dicom::Volume;

TEST(VolumeRecord, DefaultsAndCopiesShareVoxels)
{
    Volume v;
    EXPECT_EQ(v.petUptakeSeconds, -1.0);
    EXPECT_EQ(v.calibration.rowSpacing, 1.0);
    EXPECT_EQ(v.calibration.columnSpacing, 1.0);
    EXPECT_EQ(v.windowWidth, 0.0);
    EXPECT_TRUE(v.error.empty());
    EXPECT_EQ(v.rowDirection[0], 0.0);

    v.image = vtkSmartPointer<vtkImageData>::New();
    v.image->SetDimensions(2, 2, 1);
    v.image->AllocateScalars(VTK_SHORT, 1);
    auto* p = static_cast<short*>(v.image->GetScalarPointer());
    p[0] = 5;
    Volume copy = v;
    static_cast<short*>(copy.image->GetScalarPointer())[0] = 42;
    EXPECT_EQ(p[0], 42);
}

TEST(VolumeRecord, PartialVolumeStartsEmpty)
{
    qd::dicom::PartialVolume partial(7);
    EXPECT_EQ(partial.sliceCount, 7u);
    EXPECT_EQ(partial.sliceStates.size(), 7u);
    EXPECT_EQ(partial.requestedSlice.load(), 7u);
    for (const auto& s : partial.sliceStates)
        EXPECT_EQ(s.load(), qd::dicom::SliceNotDecoded);
}

struct PlaneCase
{
    std::array<double, 3> row, column;
    std::string description;
    const char* axis0;
    const char* axis1;
    const char* axis2;
};

TEST(VolumeRecord, PlaneNames)
{
    const PlaneCase cases[] = {
        {{1, 0, 0}, {0, 1, 0}, "", "Sagital", "Coronal", "Axial"},
        // A y normal named SAG by its description.
        {{1, 0, 0}, {0, 0, -1}, "T2 SAG FSE", "Coronal", "Axial", "Sagital"},
        {{1, 0, 0}, {0, 0, -1}, "RM CORONAL T1", "Sagital", "Axial", "Coronal"},
        {{0, 1, 0}, {0, 0, -1}, "", "Coronal", "Axial", "Sagital"},
        // A plane word inside another word does not count.
        {{1, 0, 0}, {0, 1, 0}, "CORAX", "Sagital", "Coronal", "Axial"},
        {{1, 0, 0}, {0, 1, 0}, "tra_3d", "Sagital", "Coronal", "Axial"},
    };
    for (const auto& c : cases) {
        Volume v;
        v.rowDirection = c.row;
        v.columnDirection = c.column;
        v.normal = {c.row[1] * c.column[2] - c.row[2] * c.column[1],
                    c.row[2] * c.column[0] - c.row[0] * c.column[2],
                    c.row[0] * c.column[1] - c.row[1] * c.column[0]};
        v.description = c.description;
        SCOPED_TRACE(c.description);
        EXPECT_EQ(planeName(v, 0), c.axis0);
        EXPECT_EQ(planeName(v, 1), c.axis1);
        EXPECT_EQ(planeName(v, 2), c.axis2);
        EXPECT_EQ(planeName(v, -3), c.axis0);
        EXPECT_EQ(planeName(v, 9), c.axis2);
    }
}

TEST(VolumeRecord, ObliqueAndZeroDirections)
{
    Volume v;
    v.normal = {0.7, 0, 0.714};
    EXPECT_EQ(planeName(v, 2), "Axial oblíquo");
    v.description = "SAG";
    EXPECT_EQ(planeName(v, 2), "Sagital oblíquo");
    Volume zero;
    EXPECT_EQ(planeName(zero, 0), "Sagital");
    EXPECT_EQ(planeName(zero, 1), "Coronal");
    EXPECT_EQ(planeName(zero, 2), "Axial");
}

TEST(VolumeRecord, OrientationLetters)
{
    EXPECT_EQ(orientationLetters({0.6, -0.8, 0}), "AL");
    EXPECT_EQ(orientationLetters({0.1, 0.05, 0}), "L");
    EXPECT_EQ(orientationLetters({0, 0, 0}), "");
    EXPECT_EQ(orientationLetters({-1, 0, 0}), "R");
    EXPECT_EQ(orientationLetters({0, 0, -1}), "I");
    EXPECT_EQ(orientationLetters({0.5, 0.5, 0.7}), "SLP");
    EXPECT_EQ(orientationLetters({0, 1e-7, 0}), "");
}
