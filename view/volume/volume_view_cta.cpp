// 3D view: the CT-angiography separation kept with its volume and the angio
// reconstruction command.
#include "view/volume/volume_view_p.h"

#include <QApplication>

namespace qd::view {
namespace {

enum class AngioRule { Reset, VesselsSkull, Vessels, Mip, NoBone, Bone, Unknown };

AngioRule angioRule(const QString& m)
{
    if (m == QLatin1String("reset"))
        return AngioRule::Reset;
    if (m.startsWith(QLatin1String("vasos_c")) || m == QLatin1String("vessels_skull"))
        return AngioRule::VesselsSkull;
    if (m.startsWith(QLatin1String("vas")) || m == QLatin1String("vessels"))
        return AngioRule::Vessels;
    if (m == QLatin1String("mip"))
        return AngioRule::Mip;
    if (m.startsWith(QLatin1String("sem_osso")) || m == QLatin1String("no_bone"))
        return AngioRule::NoBone;
    if (m.startsWith(QLatin1String("oss")) || m == QLatin1String("bone"))
        return AngioRule::Bone;
    return AngioRule::Unknown;
}

bool sameDimensions(vtkImageData* a, vtkImageData* b)
{
    if (!a || !b)
        return false;
    int x[3];
    int y[3];
    a->GetDimensions(x);
    b->GetDimensions(y);
    return x[0] == y[0] && x[1] == y[1] && x[2] == y[2];
}

} // namespace

void VolumeView::setCtaResult(vtkImageData* volume, const CtaParams& params, const CtaResult& result)
{
    // A separation belongs to the very volume shown, with its grid.
    if (!volume || volume != d->volume.image.Get() || !result.error.isEmpty() || !result.vessel_mask ||
        !sameDimensions(volume, result.vessel_mask) || !sameDimensions(volume, result.bone_mask) ||
        !sameDimensions(volume, result.no_bone_mask))
        return;
    d->ctaVolume = volume;
    d->ctaVolumeTime = volume->GetMTime();
    volume->GetDimensions(d->ctaDims.data());
    d->ctaKey = ctaParamsKey(params);
    d->ctaVesselMask = result.vessel_mask;
    d->ctaBoneMask = result.bone_mask;
    d->ctaNoBoneMask = result.no_bone_mask;
    d->ctaStats = ctaStatistics(params, result);
}

QJsonObject VolumeView::angioReconstruction(const QString& mode, const CtaParams& params,
                                            const QJsonObject& options, QString* error)
{
    const auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return QJsonObject();
    };
    if (!hasVolume() || d->volume.modality != "CT")
        return fail(tr("A reconstrução de angio-TC precisa de uma série de TC aberta no 3D."));
    QString m = mode.trimmed().toLower();
    if (m.isEmpty())
        m = QStringLiteral("vasos");
    // An unknown mode is refused before anything is removed or computed.
    const AngioRule rule = angioRule(m);
    if (rule == AngioRule::Unknown)
        return fail(tr("Modo deve ser vasos, vasos_cranio, mip, sem_osso, osso ou reset."));
    d->aiScene->removeObject(QStringLiteral("arterias"));
    if (rule == AngioRule::Reset) {
        setMask(nullptr);
        d->aiScene->setVolumeOpacity(1.0, true);
        setPreset(0);
        return QJsonObject{{QStringLiteral("modo"), QStringLiteral("reset")}};
    }

    vtkImageData* image = d->volume.image;
    int dims[3];
    image->GetDimensions(dims);
    const bool stored = d->ctaVolume.Get() == image && d->ctaVolumeTime == image->GetMTime() &&
                        d->ctaDims == std::array<int, 3>{dims[0], dims[1], dims[2]} &&
                        d->ctaKey == ctaParamsKey(params) && d->ctaVesselMask;
    if (!stored) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const CtaResult result = extractContrastVessels(image, params);
        QApplication::restoreOverrideCursor();
        if (!result.error.isEmpty())
            return fail(result.error);
        setCtaResult(image, params, result);
        if (!d->ctaVesselMask)
            return fail(tr("A separação de vasos e osso não combina com o volume do 3D."));
    }
    QJsonObject reply = d->ctaStats;
    reply.insert(QStringLiteral("modo"), m);

    switch (rule) {
    case AngioRule::VesselsSkull: {
        setMask(d->ctaBoneMask);
        setPreset(5);
        d->aiScene->setVolumeOpacity(
            std::clamp(options.value(QStringLiteral("skull_opacity")).toDouble(0.22), 0.0, 1.0), true);
        QJsonObject style{{QStringLiteral("color"), QStringLiteral("#c8261d")},
                          {QStringLiteral("glow"), false}};
        for (const char* key : {"color", "opacity", "glow"})
            if (options.contains(QLatin1String(key)))
                style.insert(QLatin1String(key), options.value(QLatin1String(key)));
        QString surfaceError;
        const QJsonObject surface =
            d->aiScene->addMaskSurface(QStringLiteral("arterias"), d->ctaVesselMask, style, &surfaceError);
        if (surface.isEmpty())
            return fail(surfaceError);
        reply.insert(QStringLiteral("superficie"), surface);
        return reply;
    }
    case AngioRule::Vessels:
        d->aiScene->setVolumeOpacity(1.0, true);
        setMask(d->ctaVesselMask);
        setPreset(6);
        return reply;
    case AngioRule::Mip:
        d->aiScene->setVolumeOpacity(1.0, true);
        setMask(d->ctaNoBoneMask);
        setPreset(4);
        return reply;
    case AngioRule::NoBone:
        d->aiScene->setVolumeOpacity(1.0, true);
        setMask(d->ctaNoBoneMask);
        setPreset(10);
        return reply;
    case AngioRule::Bone:
        d->aiScene->setVolumeOpacity(1.0, true);
        setMask(d->ctaBoneMask);
        setPreset(5);
        return reply;
    default:
        return fail(tr("Modo deve ser vasos, vasos_cranio, mip, sem_osso, osso ou reset."));
    }
}

} // namespace qd::view
