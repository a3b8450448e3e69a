// Voxel-to-patient transforms against the phantom generator's own slice
// geometry and pixels, per-slice block matrices, plane picking and the
// gantry-tilt test.
#include "dicom/geometry/matrix4.h"
#include "dicom/geometry/volume_geometry.h"
#include "dicom/open_image.h"
#include "tools/samplegen/sample_generator.h"

#include <QTemporaryDir>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmimgle/dcmimage.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace qd::dicom;
namespace sg = qd::tools::samplegen;
using Vec3 = std::array<double, 3>;

Vec3 transformPoint(const Matrix4& m, const Vec3& p)
{
    Vec3 out;
    for (int r = 0; r < 3; ++r)
        out[std::size_t(r)] = m[std::size_t(4 * r)] * p[0] + m[std::size_t(4 * r + 1)] * p[1] +
                              m[std::size_t(4 * r + 2)] * p[2] + m[std::size_t(4 * r + 3)];
    return out;
}

void expectNear(const Vec3& a, const Vec3& b, double tolerance = 1e-9)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[std::size_t(i)], b[std::size_t(i)], tolerance) << "component " << i;
}

void expectIdentity(const Matrix4& m)
{
    const Matrix4 id = identityMatrix4();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m[std::size_t(i)], id[std::size_t(i)], 1e-12) << i;
}

Vec3 v3(const sg::Vec3& v)
{
    return {v.x, v.y, v.z};
}

Volume volumeWith(const Vec3& row, const Vec3& column, const Vec3& origin, const Vec3& spacing, int slices)
{
    Volume v;
    v.image = vtkSmartPointer<vtkImageData>::New();
    v.image->SetDimensions(4, 4, slices);
    v.image->SetSpacing(spacing[0], spacing[1], spacing[2]);
    v.rowDirection = row;
    v.columnDirection = column;
    v.normal = {row[1] * column[2] - row[2] * column[1], row[2] * column[0] - row[0] * column[2],
                row[0] * column[1] - row[1] * column[0]};
    v.origin = origin;
    v.hasGeometry = true;
    v.modality = "CT";
    return v;
}

TEST(GeometryTransforms, AxialVolumeAndIdentities)
{
    Volume v = volumeWith({1, 0, 0}, {0, 1, 0}, {-100, 50, 20}, {0.5, 0.5, 2}, 10);
    const Matrix4 m = volumeToPatient(v);
    expectNear(transformPoint(m, {0, 0, 0}), {-100, 50, 20});
    expectNear(transformPoint(m, {10, 10, 4}), {-90, 40, 24});
    expectIdentity(volumeToVolume(v, v));

    Volume none;
    none.image = v.image;
    expectIdentity(volumeToPatient(none));
    expectIdentity(sliceToPatient(none, 2, 3));
    expectIdentity(volumeToVolume(v, none));
    expectIdentity(volumeToVolume(none, v));

    // An oblique rigid frame: its inverse undoes it, and the relative
    // transform of two frames carries points between them.
    const double c = std::cos(0.3), s = std::sin(0.3);
    Volume oblique = volumeWith({c, s, 0}, {0, c * 0.6, -0.8 * s}, {5, -7, 12}, {1, 1, 1}, 3);
    oblique.columnDirection = {-s * 0.8, c * 0.8, 0.6};
    oblique.normal = {s * 0.6, -c * 0.6, 0.8}; // row × column for this column
    const Matrix4 a = volumeToPatient(oblique);
    Matrix4 product{};
    qd::dicom::multiplyMatrices(product, invertRigid(a), a);
    expectIdentity(product);
    const Matrix4 rel = relativeTransform(volumeToPatient(v), a);
    const Vec3 p{3, -2, 7};
    expectNear(transformPoint(a, transformPoint(rel, p)), transformPoint(volumeToPatient(v), p));
    // volumeToVolume agrees with the relative transform for orthonormal frames.
    const Matrix4 vv = volumeToVolume(v, oblique);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(vv[std::size_t(i)], rel[std::size_t(i)], 1e-12);
}

TEST(GeometryTransforms, MatrixProduct)
{
    std::array<double, 16> a{}, b{}, out{};
    for (int i = 0; i < 16; ++i) {
        a[std::size_t(i)] = i + 1;
        b[std::size_t(i)] = 16 - i;
    }
    qd::dicom::multiplyMatrices(out, a, b);
    EXPECT_EQ(out[0], 1 * 16 + 2 * 12 + 3 * 8 + 4 * 4);
    EXPECT_EQ(out[15], 13 * 13 + 14 * 9 + 15 * 5 + 16 * 1);
    EXPECT_EQ(out[7], 5 * 13 + 6 * 9 + 7 * 5 + 8 * 1);
}

// For every acquisition plane, the transforms put each voxel where the
// generator put the pixel, and the phantom's marker (patient left, anterior,
// head) is found in the file at the voxel the inverse transform names.
TEST(GeometryTransforms, PhantomPlanesLandOnTheMarker)
{
    QTemporaryDir dir;
    const sg::Marker marker = sg::marker();
    for (sg::Plane plane :
         {sg::Plane::Axial, sg::Plane::Coronal, sg::Plane::Sagittal, sg::Plane::Oblique, sg::Plane::Tilt}) {
        SCOPED_TRACE(std::string(sg::planeName(plane)));
        sg::CtOptions o;
        o.columns = o.rows = 96;
        o.slices = 48;
        o.sliceSpacing = 4;
        o.fieldOfView = 400;
        o.plane = plane;
        const auto written =
            sg::writeCt(o, dir.filePath(QString::fromUtf8(sg::planeName(plane).data())).toStdString());
        ASSERT_EQ(written.error, "");
        const auto ps = sg::ctPixelSpacing(o);
        const double sx = ps[1], sy = ps[0];
        const int rows = o.rows;

        // The record loading makes: origin at voxel (0,0,0), i.e. the last
        // stored row of the first slice; z spacing along the normal.
        const sg::SliceGeometry g0 = sg::ctSliceGeometry(o, 0);
        const sg::SliceGeometry gLast = sg::ctSliceGeometry(o, o.slices - 1);
        Volume v;
        v.image = vtkSmartPointer<vtkImageData>::New();
        v.image->SetDimensions(o.columns, o.rows, o.slices);
        v.rowDirection = v3(g0.row);
        v.columnDirection = v3(g0.column);
        v.normal = v3(g0.normal);
        v.hasGeometry = true;
        v.modality = "CT";
        std::vector<ImageEntry> entries(std::size_t(o.slices));
        for (int k = 0; k < o.slices; ++k) {
            const auto g = sg::ctSliceGeometry(o, k);
            ImageEntry& e = entries[std::size_t(k)];
            e.position = v3(g.position);
            e.orientation = {g.row.x, g.row.y, g.row.z, g.column.x, g.column.y, g.column.z};
            e.hasPosition = true;
            e.path = written.files[std::size_t(k)].string();
        }
        const Matrix4 first = sliceMatrix(entries[0], rows, 0, sx, sy);
        v.origin = {first[3], first[7], first[11]};
        const Vec3 travel = {gLast.position.x - g0.position.x, gLast.position.y - g0.position.y,
                             gLast.position.z - g0.position.z};
        const double sz =
            (travel[0] * v.normal[0] + travel[1] * v.normal[1] + travel[2] * v.normal[2]) / (o.slices - 1);
        v.image->SetSpacing(sx, sy, sz);
        v.sliceStep = {travel[0] / (o.slices - 1), travel[1] / (o.slices - 1), travel[2] / (o.slices - 1)};

        // Only the gantry-tilted stack is tilted against a plain axial one.
        const bool tilt = plane == sg::Plane::Tilt;
        Volume untilted = volumeWith({1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {1, 1, 1}, 2);
        untilted.sliceStep = {0, 0, 1};
        EXPECT_EQ(anyGantryTilt(v, untilted), tilt);
        // Straight stacks map through the volume matrix; the tilted one only
        // slice by slice (per-slice matrices, as loading keeps for blocks).
        if (tilt) {
            for (const ImageEntry& e : entries)
                v.sliceMatrices.push_back(sliceMatrix(e, rows, 0, sx, sy));
            v.inclinationBlocks = 2;
        }

        for (int k : {0, 17, o.slices - 1}) {
            const auto g = sg::ctSliceGeometry(o, k);
            const Matrix4 m = sliceToPatient(v, 2, k);
            for (auto [i, j] : {std::pair{0, 0}, std::pair{13, 70}, std::pair{95, 95}}) {
                // DICOM pixel (column i, stored row R-1-j) of slice k.
                const int storedRow = rows - 1 - j;
                const Vec3 expected{g.position.x + i * sx * g.row.x + storedRow * sy * g.column.x,
                                    g.position.y + i * sx * g.row.y + storedRow * sy * g.column.y,
                                    g.position.z + i * sx * g.row.z + storedRow * sy * g.column.z};
                expectNear(transformPoint(m, {i * sx, j * sy, k * sz}), expected, 1e-6);
            }
        }

        // Find the marker centre's voxel, then read that pixel from the file.
        const Vec3 centre = v3(marker.centre);
        int bestK = -1;
        Vec3 local{};
        double bestDistance = 1e9;
        for (int k = 0; k < o.slices; ++k) {
            const Vec3 p = transformPoint(invertRigid(sliceToPatient(v, 2, k)), centre);
            const double d = std::fabs(p[2] - k * sz);
            if (d < bestDistance) {
                bestDistance = d;
                bestK = k;
                local = p;
            }
        }
        ASSERT_GE(bestK, 0);
        ASSERT_LT(bestDistance, std::fabs(sz));
        const int i = int(std::lround(local[0] / sx));
        const int j = int(std::lround(local[1] / sy));
        ASSERT_TRUE(i >= 0 && i < o.columns && j >= 0 && j < rows) << i << " " << j;
        auto image = openImage(entries[std::size_t(bestK)], 0, 0);
        ASSERT_EQ(image->getStatus(), EIS_Normal);
        const DiPixel* inter = image->getInterData();
        ASSERT_NE(inter, nullptr);
        const std::size_t at = std::size_t(rows - 1 - j) * std::size_t(o.columns) + std::size_t(i);
        double value = 0;
        if (inter->getRepresentation() == EPR_Sint16)
            value = static_cast<const Sint16*>(inter->getData())[at];
        else if (inter->getRepresentation() == EPR_Uint16)
            value = static_cast<const Uint16*>(inter->getData())[at];
        else
            value = static_cast<const Sint32*>(inter->getData())[at];
        EXPECT_EQ(value, marker.hu);
        // The marker is on the patient's left, anterior and head side.
        const Vec3 where = transformPoint(sliceToPatient(v, 2, bestK), {i * sx, j * sy, bestK * sz});
        EXPECT_GT(where[0], 0);
        EXPECT_LT(where[1], 0);
    }
}

TEST(GeometryTransforms, InclinedBlocksGoSliceBySlice)
{
    Volume v = volumeWith({1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {1, 1, 2.5}, 60);
    v.image->SetOrigin(0, 0, 0);
    v.inclinationBlocks = 3;
    for (int k = 0; k < 60; ++k) {
        ImageEntry e;
        const double a = (k / 20) * 0.2;
        e.orientation = {1, 0, 0, 0, std::cos(a), std::sin(a)};
        e.position = {-10, -20, k * 2.5};
        v.sliceMatrices.push_back(sliceMatrix(e, 4, 1, 1, 1));
    }
    EXPECT_EQ(inclinationBlockCount(v), 3);
    const Matrix4 m17 = sliceToPatient(v, 2, 17);
    expectNear(transformPoint(m17, {3, 2, 17 * 2.5}), transformPoint(v.sliceMatrices[17], {3, 2, 0}));
    for (auto [axis, slice] : {std::pair{0, 17L}, std::pair{1, 17L}, std::pair{2, -1L}, std::pair{2, 60L}}) {
        const Matrix4 m = sliceToPatient(v, axis, slice);
        EXPECT_EQ(m, volumeToPatient(v)) << axis << " " << slice;
    }
    v.sliceMatrices.pop_back();
    EXPECT_EQ(inclinationBlockCount(v), 0);
    EXPECT_EQ(sliceToPatient(v, 2, 17), volumeToPatient(v));

    // The slice matrix: voxel (0,0) is the last stored row, shifted columns.
    ImageEntry e;
    e.orientation = {0, 1, 0, 0, 0, -1};
    e.position = {5, 6, 7};
    const Matrix4 s = sliceMatrix(e, 10, 2, 0.5, 0.25);
    expectNear({s[3], s[7], s[11]}, {5, 6 - 2 * 0.5, 7 - 9 * 0.25});
    expectNear({s[2], s[6], s[10]}, {-1, 0, 0});
    e.orientation = {1, 0, 0, 1, 0, 0};
    const Matrix4 flat = sliceMatrix(e, 10, 0, 1, 1);
    expectNear({flat[2], flat[6], flat[10]}, {0, 0, 0});
}

TEST(GeometryTransforms, NearestSlicePlane)
{
    std::vector<SlicePlane> planes(4);
    for (int k = 0; k < 4; ++k)
        planes[std::size_t(k)].point = {0, 0, 10.0 * k};
    planes[2].normal = {1, 0, 0}; // perpendicular to the direction below
    double distance = -1;
    EXPECT_EQ(nearestSlicePlane(planes, {0, 0, 14}, {0, 0, 1}, 0.5, &distance), 1);
    EXPECT_DOUBLE_EQ(distance, 4);
    EXPECT_EQ(nearestSlicePlane(planes, {0, 0, 25}, {0, 0, 1}, 0.5, &distance), 3); // plane 2 skipped
    EXPECT_EQ(nearestSlicePlane(planes, {0, 0, 5}, {0, 0, 1}, 0.5, &distance), 0);  // tie: first
    EXPECT_EQ(nearestSlicePlane(planes, {0, 0, 5}, {0, 1, 0}, 0.5, &distance), -1);
    EXPECT_EQ(distance, 0);
    EXPECT_EQ(nearestSlicePlane(planes, {0, 0, 20}, {0, 1, 0}, 0.0), 2); // 0: none skipped
}

TEST(GeometryTransforms, GantryTilt)
{
    // 15° gantry tilt: the slices lean, the table moves straight along z.
    const double t = 15 * M_PI / 180;
    const Vec3 row{1, 0, 0}, column{0, std::cos(t), -std::sin(t)};
    Volume tilted = volumeWith(row, column, {0, 0, 0}, {1, 1, 2.5 * std::cos(t)}, 40);
    tilted.sliceStep = {0, 0, 2.5};
    Volume straight = volumeWith({1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {1, 1, 2.5}, 40);
    straight.sliceStep = {0, 0, 2.5};
    EXPECT_TRUE(tiltProbe(tilted).uniform);
    EXPECT_FALSE(anyGantryTilt(tilted, tilted));
    EXPECT_TRUE(anyGantryTilt(tilted, straight));
    EXPECT_TRUE(anyGantryTilt(straight, tilted));
    EXPECT_FALSE(anyGantryTilt(straight, straight));

    // Sideways step per 1 mm: tangent 0.004 is straight, 0.01 tilted.
    Volume side = straight;
    side.image = vtkSmartPointer<vtkImageData>::New();
    side.image->SetDimensions(4, 4, 40);
    side.image->SetSpacing(1, 1, 1);
    side.sliceStep = {0.004, 0, 1};
    EXPECT_FALSE(anyGantryTilt(side, straight));
    side.sliceStep = {0.01, 0, 1};
    EXPECT_TRUE(anyGantryTilt(side, straight));

    // No usable step: CT decides by the normal's lean, MR never tilts.
    Volume noStep = tilted;
    noStep.sliceStep = {0, 0, 0};
    EXPECT_TRUE(anyGantryTilt(noStep, straight));
    noStep.sliceStep = {0, 0, 10}; // disagrees with the spacing by more than 2×
    EXPECT_TRUE(anyGantryTilt(noStep, straight));
    noStep.modality = "MR";
    EXPECT_FALSE(anyGantryTilt(noStep, straight));
    Volume empty;
    EXPECT_FALSE(anyGantryTilt(tilted, empty));

    // Same stacking: first slices in one plane, anywhere inside it.
    TiltProbe a = tiltProbe(tilted);
    TiltProbe b = a;
    b.origin = {30 + 0.0005 * tilted.normal[0], 0.0005 * tilted.normal[1], 0.0005 * tilted.normal[2]};
    EXPECT_TRUE(sameStacking(a, b));
    EXPECT_FALSE(compareTiltProbes(a, b));
    b.origin[2] += 0.01;
    EXPECT_FALSE(sameStacking(a, b));
    b = a;
    b.step[0] = std::nan("");
    EXPECT_FALSE(sameStacking(a, b));
}

} // namespace
