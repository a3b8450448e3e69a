// CT-angiography separation.
#include "view/volume/engine/cta.h"

#include "view/volume/engine/mask_pieces.h"
#include "view/volume/engine/parallel_rows.h"

#include <QCoreApplication>

#include <vtkImageData.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>

namespace qd::view {
namespace {

QString shortest(double v)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QString::fromLatin1(buf, static_cast<int>(r.ptr - buf));
}

double round1(double v)
{
    return std::round(v * 10.0) / 10.0; // halves away from zero
}

template <typename T>
void thresholds(const T* in, std::size_t n, double boneHu, double bodyHu, double vesselLo,
                std::vector<std::uint8_t>& bone, std::vector<std::uint8_t>& body,
                std::vector<std::uint8_t>& vessel)
{
    parallelRanges(n, n, [&](std::size_t a, std::size_t b) {
        for (std::size_t i = a; i < b; ++i) {
            const double v = static_cast<double>(in[i]);
            bone[i] = v >= boneHu ? 1 : 0;
            body[i] = v >= bodyHu ? 1 : 0;
            vessel[i] = v >= vesselLo ? 1 : 0;
        }
    });
}

vtkSmartPointer<vtkImageData> maskImage(vtkImageData* like, const std::vector<std::uint8_t>& values)
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetExtent(like->GetExtent());
    image->SetOrigin(like->GetOrigin());
    image->SetSpacing(like->GetSpacing());
    image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    if (!image->GetScalarPointer())
        return nullptr;
    std::memcpy(image->GetScalarPointer(), values.data(), values.size());
    return image;
}

} // namespace

QString ctaParamsKey(const CtaParams& p)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(shortest(p.bone_hu), shortest(p.margin_mm), shortest(p.bone_min_ml), shortest(p.vessel_lo),
             shortest(p.min_ml), QString::number(p.keep_largest));
}

CtaResult extractContrastVessels(vtkImageData* volume, const CtaParams& params)
{
    const auto start = std::chrono::steady_clock::now();
    CtaResult r;
    if (!volume || volume->GetNumberOfScalarComponents() != 1 || !volume->GetScalarPointer() ||
        volume->GetNumberOfPoints() <= 0) {
        r.error = QCoreApplication::translate("VolumeCta", "Volume inválido para angio-TC.");
        return r;
    }
    int dims[3];
    double spacing[3];
    volume->GetDimensions(dims);
    volume->GetSpacing(spacing);
    const std::size_t n = static_cast<std::size_t>(volume->GetNumberOfPoints());
    const double voxelMl = std::abs(spacing[0] * spacing[1] * spacing[2]) / 1000.0;
    const double boneHu = std::clamp(params.bone_hu, -1000.0, 3000.0);

    MaskGrid bone{{dims[0], dims[1], dims[2]}, std::vector<std::uint8_t>(n)};
    MaskGrid body{{dims[0], dims[1], dims[2]}, std::vector<std::uint8_t>(n)};
    MaskGrid vessel{{dims[0], dims[1], dims[2]}, std::vector<std::uint8_t>(n)};
    switch (volume->GetScalarType()) {
        vtkTemplateMacro(thresholds(static_cast<const VTK_TT*>(volume->GetScalarPointer()), n, boneHu, -399.0,
                                    params.vessel_lo, bone.values, body.values, vessel.values));
    default:
        r.error = QCoreApplication::translate("VolumeCta", "Tipo de voxel não suportado.");
        return r;
    }

    // Bone without its specks, widened so the vessels next to it go with it.
    const std::int64_t minBone = static_cast<std::int64_t>(std::ceil(params.bone_min_ml / voxelMl));
    filterPieces(bone, [&](std::int64_t size) { return size >= minBone; });
    std::array<int, 3> radius{};
    for (int a = 0; a < 3; ++a)
        radius[static_cast<std::size_t>(a)] = std::clamp(
            static_cast<int>(std::lround(params.margin_mm / std::max(0.05, std::abs(spacing[a])))), 0, 12);
    widenMask(bone, radius);

    keepLargestPiece(body);
    std::vector<std::uint8_t> noBone(n);
    std::int64_t boneCount = 0;
    for (std::size_t i = 0; i < n; ++i) {
        noBone[i] = body.values[i] && !bone.values[i] ? 1 : 0;
        vessel.values[i] = vessel.values[i] && noBone[i] ? 1 : 0;
        boneCount += bone.values[i];
    }
    const std::int64_t minVessel = static_cast<std::int64_t>(std::ceil(params.min_ml / voxelMl));
    r.vessel_pieces = filterPieces(vessel, [&](std::int64_t size) { return size >= minVessel; });
    if (params.keep_largest != 0 && r.vessel_pieces > 1) {
        keepLargestPiece(vessel);
        r.vessel_pieces = 1;
    }

    std::int64_t vesselCount = 0;
    double huSum = 0.0;
    switch (volume->GetScalarType()) {
        vtkTemplateMacro({
            const auto* in = static_cast<const VTK_TT*>(volume->GetScalarPointer());
            for (std::size_t i = 0; i < n; ++i)
                if (vessel.values[i]) {
                    ++vesselCount;
                    huSum += static_cast<double>(in[i]);
                }
        });
    default:
        break;
    }
    if (vesselCount == 0) {
        r.vessel_pieces = 0;
        r.error =
            QCoreApplication::translate(
                "VolumeCta",
                "Nenhum vaso contrastado encontrado com esses limiares (vessel_lo %1 HU, bone_hu %2 HU).")
                .arg(shortest(params.vessel_lo), shortest(params.bone_hu));
        return r;
    }
    r.vessel_mask = maskImage(volume, vessel.values);
    r.bone_mask = maskImage(volume, bone.values);
    r.no_bone_mask = maskImage(volume, noBone);
    r.vessels_ml = static_cast<double>(vesselCount) * voxelMl;
    r.bone_ml = static_cast<double>(boneCount) * voxelMl;
    r.mean_vessel_hu = huSum / static_cast<double>(vesselCount);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!r.vessel_mask || !r.bone_mask || !r.no_bone_mask) {
        r = CtaResult{};
        r.error = QCoreApplication::translate("VolumeCta", "Faltou memória para separar vasos e osso.");
    }
    return r;
}

QJsonObject ctaStatistics(const CtaParams& p, const CtaResult& r)
{
    QJsonObject parameters{{QStringLiteral("bone_hu"), p.bone_hu},
                           {QStringLiteral("margin_mm"), p.margin_mm},
                           {QStringLiteral("vessel_lo"), p.vessel_lo},
                           {QStringLiteral("min_ml"), p.min_ml},
                           {QStringLiteral("keep_largest"), p.keep_largest}};
    return QJsonObject{{QStringLiteral("vasos_ml"), round1(r.vessels_ml)},
                       {QStringLiteral("osso_ml"), round1(r.bone_ml)},
                       {QStringLiteral("pecas_de_vaso"), r.vessel_pieces},
                       {QStringLiteral("hu_medio_no_lumen"), std::round(r.mean_vessel_hu)},
                       {QStringLiteral("segundos"), round1(r.seconds)},
                       {QStringLiteral("parametros"), parameters}};
}

} // namespace qd::view
