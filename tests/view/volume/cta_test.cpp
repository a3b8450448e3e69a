// The CT-angiography separation on a small synthetic CT: vessels apart from
// bone, the widened bone taking a vessel that touches it, piece sizes, the
// parameter key, the statistics and the failures.
#include "view/volume/engine/cta.h"

#include <gtest/gtest.h>
#include <vtkImageData.h>

#include <cmath>

namespace {

using qd::view::CtaParams;
using qd::view::CtaResult;

// 40 × 40 × 30, 1 mm voxels: air, a soft-tissue block, a bone rod along z,
// a contrast tube (r 2) apart from it, a thin contrast tube (r 1) beside the
// bone, and a detached contrast speck.
vtkSmartPointer<vtkImageData> angioPhantom()
{
    auto img = vtkSmartPointer<vtkImageData>::New();
    img->SetDimensions(40, 40, 30);
    img->SetSpacing(1, 1, 1);
    img->AllocateScalars(VTK_SHORT, 1);
    auto* p = static_cast<short*>(img->GetScalarPointer());
    for (int k = 0; k < 30; ++k)
        for (int j = 0; j < 40; ++j)
            for (int i = 0; i < 40; ++i) {
                short v = -1000;
                if (i >= 4 && i < 36 && j >= 4 && j < 36)
                    v = 40;
                if (std::hypot(i - 12, j - 20) <= 3)
                    v = 1000;
                if (std::hypot(i - 27, j - 20) <= 2)
                    v = 300;
                if (std::hypot(i - 16, j - 20) <= 0.6)
                    v = 280; // 1 mm from the bone's surface
                if (i == 30 && j == 30 && k == 15)
                    v = 300; // 0.001 ml
                *p++ = v;
            }
    return img;
}

double at(vtkImageData* m, int i, int j, int k)
{
    return m->GetScalarComponentAsDouble(i, j, k, 0);
}

TEST(Cta, SeparatesVesselsBoneAndBody)
{
    auto img = angioPhantom();
    const CtaResult r = qd::view::extractContrastVessels(img, CtaParams{});
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    ASSERT_TRUE(r.vessel_mask && r.bone_mask && r.no_bone_mask);
    EXPECT_EQ(at(r.vessel_mask, 27, 20, 15), 1.0);
    EXPECT_EQ(at(r.vessel_mask, 12, 20, 15), 0.0); // bone
    EXPECT_EQ(at(r.vessel_mask, 16, 20, 15), 0.0); // inside the widened bone
    EXPECT_EQ(at(r.vessel_mask, 30, 30, 15), 0.0); // a speck under min_ml
    EXPECT_EQ(at(r.bone_mask, 12, 20, 15), 1.0);
    EXPECT_EQ(at(r.bone_mask, 16, 20, 15), 1.0); // widened by 1.6 mm → 2 voxels
    EXPECT_EQ(at(r.no_bone_mask, 20, 10, 15), 1.0);
    EXPECT_EQ(at(r.no_bone_mask, 12, 20, 15), 0.0);
    EXPECT_EQ(at(r.no_bone_mask, 1, 1, 1), 0.0); // air is not body
    EXPECT_EQ(r.vessel_pieces, 1);
    // 13 voxels per slice of radius 2, 30 slices.
    EXPECT_NEAR(r.vessels_ml, 13 * 30 / 1000.0, 1e-9);
    EXPECT_NEAR(r.mean_vessel_hu, 300.0, 1e-9);

    const QJsonObject stats = qd::view::ctaStatistics(CtaParams{}, r);
    EXPECT_DOUBLE_EQ(stats.value(QStringLiteral("vasos_ml")).toDouble(), 0.4);
    EXPECT_EQ(stats.value(QStringLiteral("pecas_de_vaso")).toInt(), 1);
    EXPECT_DOUBLE_EQ(stats.value(QStringLiteral("hu_medio_no_lumen")).toDouble(), 300.0);
    EXPECT_EQ(
        stats.value(QStringLiteral("parametros")).toObject().value(QStringLiteral("keep_largest")).toInt(),
        0);
}

TEST(Cta, KeyPiecesAndFailures)
{
    EXPECT_EQ(qd::view::ctaParamsKey(CtaParams{}), QStringLiteral("600|1.6|0.05|150|0.08|0"));
    CtaParams p;
    p.min_ml = 0.1;
    p.keep_largest = 1;
    p.margin_mm = 0.30000000000000004;
    EXPECT_EQ(qd::view::ctaParamsKey(p), QStringLiteral("600|0.30000000000000004|0.05|150|0.1|1"));

    // Without widening the thin tube survives as a second piece; keeping the
    // largest drops it again.
    auto img = angioPhantom();
    CtaParams noMargin;
    noMargin.margin_mm = 0;
    noMargin.min_ml = 0.01;
    const CtaResult two = qd::view::extractContrastVessels(img, noMargin);
    EXPECT_EQ(two.vessel_pieces, 2);
    noMargin.keep_largest = 1;
    const CtaResult one = qd::view::extractContrastVessels(img, noMargin);
    EXPECT_EQ(one.vessel_pieces, 1);
    EXPECT_EQ(at(one.vessel_mask, 16, 20, 15), 0.0);

    CtaParams none;
    none.vessel_lo = 2000;
    const CtaResult empty = qd::view::extractContrastVessels(img, none);
    EXPECT_FALSE(empty.vessel_mask);
    EXPECT_EQ(
        empty.error,
        QStringLiteral(
            "Nenhum vaso contrastado encontrado com esses limiares (vessel_lo 2000 HU, bone_hu 600 HU)."));
    EXPECT_EQ(qd::view::extractContrastVessels(nullptr, CtaParams{}).error,
              QStringLiteral("Volume inválido para angio-TC."));
}

} // namespace
