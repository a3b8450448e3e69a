// Measurement outlines, label texts, per-slice visibility and region
// statistics read from a small volume of known voxel values.
#include "measure/engine/measure_math.h"
#include "view/measure/label_text.h"
#include "view/measure/outline.h"
#include "view/measure/region_sampling.h"

#include <gtest/gtest.h>
#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <cmath>

namespace {

using qd::measure::Measurement;
using qd::view::MeasurementLabelContext;

Measurement make(int type, std::vector<qd::measure::Point2> points, const char* label = "")
{
    Measurement m;
    m.type = type;
    m.points = std::move(points);
    m.label = label;
    return m;
}

QString labelOf(const Measurement& m, const MeasurementLabelContext& ctx = {})
{
    return qd::view::measurementLabelText(m, ctx);
}

// 10 × 10 × 3 voxels, 0.5 × 0.5 × 2 mm from (−2, −2, 10); value 100k + 10j + i.
vtkSmartPointer<vtkImageData> knownVolume()
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(10, 10, 3);
    image->SetSpacing(0.5, 0.5, 2.0);
    image->SetOrigin(-2.0, -2.0, 10.0);
    image->AllocateScalars(VTK_SHORT, 1);
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 10; ++j)
            for (int i = 0; i < 10; ++i)
                *static_cast<short*>(image->GetScalarPointer(i, j, k)) =
                    static_cast<short>(100 * k + 10 * j + i);
    return image;
}

TEST(MeasureOutline, ShapesByType)
{
    using qd::view::measurementOutline;
    EXPECT_TRUE(measurementOutline(make(7, {{1, 1}}), false).empty());
    EXPECT_EQ(measurementOutline(make(0, {{1, 1}}), false).size(), 1u);

    const auto rect = measurementOutline(make(2, {{0, 0}, {4, 2}}), false);
    ASSERT_EQ(rect.size(), 5u);
    EXPECT_EQ(rect[1], (qd::measure::Point2{4, 0}));
    EXPECT_EQ(rect[4], rect[0]);

    const auto ellipse = measurementOutline(make(3, {{0, 0}, {4, 2}}), false);
    ASSERT_EQ(ellipse.size(), 73u);
    EXPECT_NEAR(ellipse[0][0], 4.0, 1e-12);
    EXPECT_NEAR(ellipse[18][1], 2.0, 1e-12);

    EXPECT_EQ(measurementOutline(make(4, {{0, 0}, {1, 0}, {1, 1}}), true).size(), 4u);
    EXPECT_EQ(measurementOutline(make(5, {{0, 0}, {1, 0}, {1, 1}}), false).size(), 3u);

    // Arrow heads: L/4 between 2 and 12 world units.
    struct Arrow
    {
        double length;
        double head;
    };
    for (const Arrow a : {Arrow{40, 10}, Arrow{4, 2}, Arrow{100, 12}}) {
        const auto o = measurementOutline(make(6, {{0, 0}, {a.length, 0}}), false);
        ASSERT_EQ(o.size(), 5u);
        EXPECT_EQ(o[1], (qd::measure::Point2{0, 0}));
        EXPECT_NEAR(std::hypot(o[2][0], o[2][1]), a.head, 1e-9) << a.length;
        EXPECT_NEAR(std::atan2(o[2][1], o[2][0]), M_PI / 7, 1e-9);
        EXPECT_NEAR(std::atan2(o[4][1], o[4][0]), -M_PI / 7, 1e-9);
    }

    const auto circle = measurementOutline(make(9, {{0, 0}, {3, 0}}), false);
    ASSERT_EQ(circle.size(), 66u);
    EXPECT_NEAR(circle[64][0], 3.0, 1e-12);
    EXPECT_EQ(circle.back(), (qd::measure::Point2{-3, 0}));

    const auto ea = measurementOutline(make(10, {{-2, -1}, {2, 1}, {0, 5}, {3, 0}}), false);
    ASSERT_EQ(ea.size(), 67u);
    EXPECT_NEAR(ea[0][0], 0.0, 1e-12); // starts on the ray towards p2
    EXPECT_NEAR(ea[0][1], 1.0, 1e-12);
    EXPECT_EQ(ea[65], (qd::measure::Point2{0, 0}));
    EXPECT_EQ(ea[66], (qd::measure::Point2{3, 0}));

    const auto lw = measurementOutline(make(13, {{0, 0}, {10, 0}, {4, 3}, {4, -3}}), false);
    ASSERT_EQ(lw.size(), 5u);
    EXPECT_EQ(lw[2], (qd::measure::Point2{4, 0}));
    const auto knee = measurementOutline(make(8, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}), false);
    EXPECT_EQ(knee,
              (std::vector<qd::measure::Point2>{{0, 0}, {1, 0}, {4, 0}, {5, 0}, {4, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(measurementOutline(make(12, {{0, 0}, {2, 0}, {0, 2}, {2, 2}}), false)[2],
              (qd::measure::Point2{1, 0}));

    const auto lifted = qd::view::planePointsTo3d({{1, 2}}, 1, 2, 0, 7.5);
    EXPECT_EQ(lifted[0], (qd::view::Point3{7.5, 1, 2}));
}

TEST(MeasureLabel, LengthsByMagnitudeAndUnits)
{
    EXPECT_EQ(labelOf(make(0, {{0, 0}, {123.4, 0}})), QStringLiteral("123 mm"));
    EXPECT_EQ(labelOf(make(0, {{0, 0}, {12.34, 0}})), QStringLiteral("12,3 mm"));
    EXPECT_EQ(labelOf(make(0, {{0, 0}, {0.05, 0}})), QStringLiteral("0,0500 mm"));
    MeasurementLabelContext approx;
    approx.unitKind = 1;
    EXPECT_EQ(labelOf(make(0, {{0, 0}, {3, 4}}), approx), QStringLiteral("5,00 mm*"));
    MeasurementLabelContext pixels;
    pixels.unitKind = 6;
    EXPECT_EQ(labelOf(make(14, {{0, 0}, {3, 4}, {3, 10}}), pixels), QStringLiteral("11,0 px"));
    EXPECT_EQ(labelOf(make(9, {{0, 0}, {3, 4}})), QStringLiteral("D: 10,0 mm"));
    EXPECT_EQ(labelOf(make(13, {{0, 0}, {10, 0}, {4, 3}, {4, -3}})),
              QStringLiteral("L: 10,00 mm\nW: 6,00 mm"));
    EXPECT_EQ(labelOf(make(13, {{0, 0}, {10, 0}})), QStringLiteral("10,00 mm"));
    EXPECT_EQ(labelOf(make(8, {{0, 0}, {1, 0}, {0, 0}, {0, 2}, {3, 0}, {3, 3}})),
              QStringLiteral("A: 1,00 mm\nB: 2,00 mm\nC: 3,00 mm\nB-C: 3,00 mm"));
    EXPECT_EQ(labelOf(make(1, {{1, 0}, {0, 0}, {0, 1}})), QStringLiteral("90,0°"));
    EXPECT_EQ(labelOf(make(1, {{1, 0}, {0, 0}})), QStringLiteral("1,00 mm"));
    EXPECT_EQ(labelOf(make(12, {{0, 0}, {1, 0}, {0, 0}, {1, 1}})), QStringLiteral("45,0°"));
    EXPECT_EQ(labelOf(make(11, {}, "c2, c3;L1")), QStringLiteral("C2 - L1"));
    EXPECT_EQ(labelOf(make(11, {}, " ; ")), QString());
    EXPECT_EQ(labelOf(make(7, {{0, 0}}, "Nota")), QStringLiteral("Nota"));
    EXPECT_EQ(labelOf(make(6, {{0, 0}, {5, 5}})), QString());
    EXPECT_EQ(labelOf(make(42, {{0, 0}, {5, 5}})), QString());
}

TEST(MeasureLabel, UnlabelledDistancesPairUp)
{
    const std::vector<Measurement> list{make(0, {{0, 0}, {10, 0}}), make(0, {{0, 0}, {0, 5}}),
                                        make(0, {{0, 0}, {4, 0}})};
    MeasurementLabelContext ctx;
    ctx.before = std::span(list.data(), 1);
    EXPECT_EQ(labelOf(list[1], ctx),
              QStringLiteral("5,00 mm\n90,0 graus\nrazoes de comprimentos: 2,00 | 0,500"));
    ctx.before = std::span(list.data(), 2);
    EXPECT_EQ(labelOf(list[2], ctx), QStringLiteral("4,00 mm"));
}

TEST(MeasureLabel, LabelledDistanceWithNoteHook)
{
    const Measurement liver = make(0, {{0, 0}, {152.3, 0}}, "Fígado");
    EXPECT_EQ(labelOf(liver), QStringLiteral("Fígado: 152 mm"));
    qd::view::setDistanceNoteHook([](const qd::view::SliceView*, const Measurement&, double length, bool mm) {
        return mm ? QStringLiteral("ref %1").arg(length) : QString();
    });
    EXPECT_EQ(labelOf(liver), QStringLiteral("Fígado: 152 mm\nref 152.3"));
    qd::view::setDistanceNoteHook({});
    EXPECT_EQ(labelOf(liver), QStringLiteral("Fígado: 152 mm"));
}

TEST(MeasureRegion, StatisticsComeFromTheVoxels)
{
    const auto image = knownVolume();
    Measurement rect = make(2, {{-0.1, -0.1}, {1.1, 1.1}}); // voxels i, j in 4..6
    rect.axis = 2;
    rect.slice = 1;
    auto s = qd::view::regionStatistics(image, rect);
    EXPECT_EQ(s.count, 9);
    EXPECT_DOUBLE_EQ(s.mean, 155.0);
    EXPECT_DOUBLE_EQ(s.minimum, 144.0);
    EXPECT_DOUBLE_EQ(s.maximum, 166.0);
    EXPECT_NEAR(s.deviation, std::sqrt(200.0 / 3.0 + 2.0 / 3.0), 1e-9);

    qd::view::RegionSampling slab;
    slab.slabMode = 1;
    slab.slabThickness = 4.0; // one slice either side
    EXPECT_DOUBLE_EQ(qd::view::regionStatistics(image, rect, slab).mean, 255.0);
    slab.slabMode = 2;
    EXPECT_DOUBLE_EQ(qd::view::regionStatistics(image, rect, slab).mean, 55.0);
    slab.slabMode = 3;
    EXPECT_DOUBLE_EQ(qd::view::regionStatistics(image, rect, slab).mean, 155.0);

    // An oblique view shifted half a millimetre along x reads one voxel back.
    qd::view::RegionSampling shifted;
    shifted.sliceToWorld = {1, 0, 0, 0.5, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_NEAR(qd::view::regionStatistics(image, rect, shifted).mean, 154.0, 1e-9);

    // Sagittal (axis 0): u = y, v = z; slice 3 is x = −0.5.
    Measurement sag = make(3, {{-2.1, 9.0}, {2.6, 13.0}});
    sag.axis = 0;
    sag.slice = 3;
    s = qd::view::regionStatistics(image, sag);
    EXPECT_GT(s.count, 0);
    EXPECT_DOUBLE_EQ(std::fmod(s.minimum, 10.0), 3.0);

    // Outside the volume or too few points: nothing sampled.
    Measurement away = make(2, {{50, 50}, {60, 60}});
    EXPECT_EQ(qd::view::regionStatistics(image, away).count, 0);
    EXPECT_EQ(qd::view::regionStatistics(nullptr, rect).count, 0);
}

TEST(MeasureRegion, RoiStatisticsOnTheSameVoxels)
{
    const auto image = knownVolume();
    const std::vector<qd::measure::Point2> rect{{-0.1, -0.1}, {1.1, 1.1}}; // voxels i, j in 4..6
    auto s = qd::measure::roiStatistics(image, 1, 2, rect, 2);
    EXPECT_EQ(s.count, 9);
    EXPECT_DOUBLE_EQ(s.mean, 155.0);
    EXPECT_DOUBLE_EQ(s.minimum, 144.0);
    EXPECT_DOUBLE_EQ(s.maximum, 166.0);
    EXPECT_NEAR(s.deviation, std::sqrt(200.0 / 3.0 + 2.0 / 3.0), 1e-9);

    // A 4 mm slab around slice 1 takes 8 samples from 10.25 to 13.75 mm.
    const qd::measure::AffineTransform identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    EXPECT_DOUBLE_EQ(qd::measure::roiSlabStatistics(image, image, identity, 1, 2, 4.0, rect, 2, 0).mean,
                     242.5);
    EXPECT_DOUBLE_EQ(qd::measure::roiSlabStatistics(image, image, identity, 1, 2, 4.0, rect, 2, 1).mean,
                     67.5);
    EXPECT_NEAR(qd::measure::roiSlabStatistics(image, image, identity, 1, 2, 4.0, rect, 2, 2).mean, 155.0,
                1e-9);

    // A second image reached half a millimetre back along x reads one voxel back.
    const qd::measure::AffineTransform shifted{1, 0, 0, -0.5, 0, 1, 0, 0, 0, 0, 1, 0};
    EXPECT_NEAR(qd::measure::roiStatisticsOn(image, image, shifted, 1, 2, rect, 2).mean, 154.0, 1e-9);

    // Sagittal (axis 0): u = y, v = z; slice 3 is x = −0.5.
    s = qd::measure::roiStatistics(image, 3, 3, {{-2.1, 9.0}, {2.6, 13.0}}, 0);
    EXPECT_GT(s.count, 0);
    EXPECT_DOUBLE_EQ(std::fmod(s.minimum, 10.0), 3.0);

    // Outside the volume or no image: nothing sampled.
    EXPECT_EQ(qd::measure::roiStatistics(image, 1, 2, {{50, 50}, {60, 60}}, 2).count, 0);
    EXPECT_EQ(qd::measure::roiStatistics(nullptr, 1, 2, rect, 2).count, 0);
}

TEST(MeasureRegion, LabelsWithHuAndSuv)
{
    const auto image = knownVolume();
    Measurement rect = make(2, {{-0.1, -0.1}, {1.1, 1.1}});
    rect.axis = 2;
    rect.slice = 1;
    MeasurementLabelContext ct;
    ct.modality = QStringLiteral("CT");
    ct.regionStats = [&](const Measurement& m) {
        return qd::measure::roiStatistics(image, m.slice, m.type, m.points, m.axis);
    };
    EXPECT_EQ(labelOf(rect, ct), QStringLiteral("Área: 1,4 mm²\nMédia: 155,0 ± 8,2 HU\nMín: 144  Máx: 166"));
    MeasurementLabelContext mr = ct;
    mr.modality = QStringLiteral("MR");
    EXPECT_EQ(labelOf(rect, mr), QStringLiteral("Área: 1,4 mm²\nMédia: 155,0 ± 8,2\nMín: 144  Máx: 166"));

    MeasurementLabelContext pet = ct;
    pet.modality = QStringLiteral("PT");
    pet.suvFactor = 0.01;
    EXPECT_EQ(labelOf(rect, pet), QStringLiteral("Área: 1,4 mm²\nSUV médio: 1,55 ± 0,08\nSUV máx: 1,66"));
    pet.slabMode = 1;
    pet.slabThickness = 4.0;
    pet.regionStats = [&](const Measurement& m) {
        // 6 mm: the samples reach both neighbouring slices' centres.
        const qd::measure::AffineTransform identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
        return qd::measure::roiSlabStatistics(image, image, identity, m.slice, m.type, 6.0, m.points, m.axis,
                                              0);
    };
    EXPECT_TRUE(labelOf(rect, pet).startsWith(QStringLiteral("SUV máx (MIP): 2,66\nSUV médio: 2,55\nÁrea:")));

    // Fusion line, or else the PET companion line.
    MeasurementLabelContext fused = mr;
    fused.fusionStats = ct.regionStats;
    fused.fusionSuvFactor = 0.1;
    EXPECT_TRUE(labelOf(rect, fused).endsWith(QStringLiteral("\nFusão SUV médio: 15,50  máx: 16,60")));
    MeasurementLabelContext companion = mr;
    companion.petStats = fused.fusionStats;
    companion.petSuvFactor = 0.1;
    EXPECT_TRUE(labelOf(rect, companion).endsWith(QStringLiteral("\nPET SUV médio: 15,50  máx: 16,60")));

    // Ellipse with rays at right angles.
    Measurement ea = make(10, {{-2, -2}, {2, 2}, {0, 2}, {2, 0}});
    EXPECT_TRUE(labelOf(ea, mr).endsWith(QStringLiteral("\nMenor: 90,0°  Maior: 270,0°")));
    // Too few points: no region text.
    EXPECT_EQ(labelOf(make(4, {{0, 0}, {1, 1}}), ct), QString());
}

TEST(MeasureVisibility, OwnSliceOrEverySliceForKneeAndSpine)
{
    Measurement d = make(0, {{0, 0}, {1, 1}});
    d.axis = 2;
    d.slice = 5;
    EXPECT_TRUE(qd::view::measurementVisibleOn(d, 2, 5));
    EXPECT_FALSE(qd::view::measurementVisibleOn(d, 2, 6));
    EXPECT_FALSE(qd::view::measurementVisibleOn(d, 1, 5));
    for (int type : {8, 11}) {
        d.type = type;
        EXPECT_TRUE(qd::view::measurementVisibleOn(d, 2, 99));
        EXPECT_FALSE(qd::view::measurementVisibleOn(d, 0, 5));
    }
    EXPECT_FALSE(qd::view::curveVisibleOn(0, 2, {}, 0, true, false, 2, 0));
    EXPECT_TRUE(
        qd::view::curveVisibleOn(2, 2, {3}, 7, false, false, 2, 7)); // second point uses the curve's slice
    EXPECT_FALSE(qd::view::curveVisibleOn(2, 2, {3}, 7, false, false, 2, 5));
    EXPECT_TRUE(qd::view::curveVisibleOn(2, 2, {3}, 7, false, true, 2, 5));
}

} // namespace
