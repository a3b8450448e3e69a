// Corner block texts of a slice view.
#include "view/overlay/corner_text.h"

#include "view/overlay/composed_series.h"
#include "view/overlay/number_text.h"

#include <QCoreApplication>
#include <QObject>

#include <algorithm>
#include <cmath>

namespace qd::view {

QString slabLine(int mode, double thickness)
{
    static const char* const names[] = {"MIP", "MinIP", QT_TRANSLATE_NOOP("QObject", "Média")};
    if (mode < 1 || mode > 3 || !(thickness > 0.0))
        return {};
    return QStringLiteral("%1 %2 mm").arg(QObject::tr(names[mode - 1]), formatNumber(0, thickness));
}

QString fusionLayerLine(const FusionLineInput& fusion)
{
    if (!fusion.shown)
        return {};
    const QString subtraction = QCoreApplication::translate("SliceView", "Subtração");
    const QString name =
        fusion.name.startsWith(subtraction) ? fusion.name : QObject::tr("Fusão: %1").arg(fusion.name);
    const bool suv = fusion.suvFactor > 0.0;
    const double scale = suv ? fusion.suvFactor : 1.0;
    const int decimals = suv ? 1 : 0;
    QString line =
        QStringLiteral("%1  %2 %3–%4  %5%")
            .arg(name, suv ? QStringLiteral("SUV") : QString(), formatNumber(decimals, fusion.low * scale),
                 formatNumber(decimals, fusion.high * scale))
            .arg(static_cast<qint64>(std::llround(fusion.opacity * 100.0)));
    if (fusion.windowingFront)
        line += QObject::tr("  · janelando a frente");
    return line;
}

QString registrationLine(const std::array<double, 16>& m)
{
    const double trace = m[0] + m[5] + m[10];
    const double cosine = std::clamp((trace - 1.0) / 2.0, -1.0, 1.0);
    const double angle = std::acos(cosine) * 180.0 / M_PI;
    const double shift = std::fabs(m[3]) + std::fabs(m[7]) + std::fabs(m[11]);
    if (!(shift > 1e-6) && !(angle > 0.001))
        return {};
    QString line = QObject::tr("Registro ajustado: %1, %2, %3 mm")
                       .arg(formatNumber(1, m[3]), formatNumber(1, m[7]), formatNumber(1, m[11]));
    if (angle > 0.001)
        line += QStringLiteral(", %1°").arg(formatNumber(1, angle));
    return line;
}

QString thickSliceLine(int axis, bool oblique, int sliceCount, const std::array<double, 3>& spacing)
{
    const bool reformat = axis != 2 || oblique;
    if (!reformat || sliceCount < 2)
        return {};
    const double thick = std::fabs(spacing[2]);
    const double inPlane = std::max(std::min(std::fabs(spacing[0]), std::fabs(spacing[1])), 1e-6);
    if (!(thick > 4.0 * inPlane))
        return {};
    return QObject::tr("Cortes de %1 mm").arg(formatNumber(1, thick));
}

CornerTexts cornerTexts(const CornerTextInput& in)
{
    static const TagMap kNoTags;
    const OverlayLayout& layout = in.layout ? *in.layout : processOverlayLayout();
    const TagMap& tags = in.tags ? *in.tags : kNoTags;
    CornerTexts out;

    // Field lines, remembering where the exam duration and the exam date fell.
    QStringList fields[4];
    int durationIndex = -1;
    int dateList = -1;
    int dateLines = 0;
    if (layout.visible) {
        for (int list = 0; list < 4; ++list) {
            for (const QString& key : layout.corners[list]) {
                const QString text = overlayFieldText(key, tags, in.frame);
                if (text.isEmpty())
                    continue;
                fields[list].append(text);
                if (list == 3 && key == QLatin1String("ExamDuration"))
                    durationIndex = static_cast<int>(fields[list].size()) - 1;
                if (list <= 1 && key == QLatin1String("StudyDateTime")) {
                    dateList = list;
                    dateLines = static_cast<int>(fields[list].size());
                }
            }
        }
    }

    // Top-right state lines.
    QStringList topRight;
    if (in.oblique)
        topRight.append(QObject::tr("Oblíquo"));
    const bool slabOn = in.slabMode >= 1 && in.slabMode <= 3 && in.slabThickness > 0.0;
    if (in.axis == 2 && !in.oblique && !slabOn && in.keyImage)
        topRight.append(QObject::tr("Imagem-chave"));
    const QString thick = thickSliceLine(in.axis, in.oblique, in.sliceCount, in.spacing);
    if (!thick.isEmpty())
        topRight.append(thick);

    // Bottom-left state lines.
    QStringList bottomLeft;
    if (slabOn)
        bottomLeft.append(slabLine(in.slabMode, in.slabThickness));
    if (in.zuraActive)
        bottomLeft.append(in.zuraLabel + QObject::tr(" (realce visual)"));
    if (in.phaseCount > 1)
        bottomLeft.append(QObject::tr("Fase %1 / %2").arg(in.phase + 1).arg(in.phaseCount));
    if (!in.regionLine.isEmpty())
        bottomLeft.append(in.regionLine);
    if (in.fusion.shown) {
        bottomLeft.append(fusionLayerLine(in.fusion));
        if (in.fusion.registrationAdjusted) {
            const QString reg = registrationLine(in.fusion.registration);
            if (!reg.isEmpty())
                bottomLeft.append(reg);
        }
    }
    if (isComposedRxSeries(in.seriesDescription))
        bottomLeft.prepend(QObject::tr("Junção estimada — validar"));

    out.blocks[0] = fields[0];
    out.blocks[1] = fields[1] + topRight;
    out.blocks[2] = bottomLeft + fields[2];
    out.blocks[3] = fields[3];
    if (!layout.corners[3].contains(QStringLiteral("InstanceNumber")))
        out.blocks[2].append(QObject::tr("Imagem %1 / %2").arg(in.slice + 1).arg(in.sliceCount));

    // Comparison badge under the exam date: the lines after the date move to
    // a block of their own below the badge.
    if (!in.badgeText.isEmpty() && dateList >= 0) {
        QStringList& block = out.blocks[dateList];
        out.detached = block.mid(dateLines);
        block = block.mid(0, dateLines);
        out.badgeVisible = true;
        out.badgeOnRight = dateList == 1;
    }

    // The exam duration, when it closes the bottom-right list, gets a line of
    // its own that can be shortened and marked.
    if (durationIndex >= 0 && durationIndex == static_cast<int>(out.blocks[3].size()) - 1) {
        out.durationLine = out.blocks[3].takeLast();
        out.durationStudyUid = overlayTagText(tags, "StudyInstanceUID").toStdString();
        const ExamDurationSource& source = examDurationSource();
        if (!out.durationStudyUid.empty() && source.line)
            out.durationShortLine = source.line(out.durationStudyUid, false);
        if (out.durationShortLine.isEmpty())
            out.durationShortLine = out.durationLine;
        out.durationAmber =
            !out.durationStudyUid.empty() && source.overLimit && source.overLimit(out.durationStudyUid);
    }
    return out;
}

} // namespace qd::view
