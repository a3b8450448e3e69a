// Measurement label texts.
#include "view/measure/label_text.h"

#include "measure/engine/measure_math.h"
#include "view/measure/outline.h"
#include "view/overlay/number_text.h"

#include <QObject>

#include <cmath>

namespace qd::view {

using qd::measure::Measurement;
using qd::measure::Point2;

namespace {

DistanceNoteHook& noteHook()
{
    static DistanceNoteHook hook;
    return hook;
}

MeasureLabelServices& services()
{
    static MeasureLabelServices s;
    return s;
}

double worldLength(const Measurement& m, std::size_t a, std::size_t b)
{
    return qd::measure::distance2d(m.points[a], m.points[b]);
}

QString fallbackText(const Measurement& m, const MeasurementLabelContext& ctx)
{
    return segmentText(m, 0, 1, 2, 1.0, ctx);
}

QString distanceText(const Measurement& m, const MeasurementLabelContext& ctx)
{
    if (m.points.size() < 2)
        return {};
    const double length = worldLength(m, 0, 1) * ctx.lengthScale;
    const QString text = formatNumber(decimalsByMagnitude(length), length) + QLatin1Char(' ') +
                         qd::measure::lengthUnitText(ctx.unitKind);
    if (!m.label.empty()) {
        QString result = QString::fromStdString(m.label) + QStringLiteral(": ") + text;
        if (const DistanceNoteHook& hook = noteHook()) {
            const QString note = hook(ctx.view, m, length, ctx.unitKind == 0);
            if (!note.isEmpty())
                result += QLatin1Char('\n') + note;
        }
        return result;
    }

    // Unlabelled distances pair up in list order: the second of a pair also
    // shows the angle and the length ratios against the first.
    int count = 0;
    const Measurement* first = nullptr;
    for (const Measurement& other : ctx.before) {
        if (other.type == qd::measure::kDistance && other.points.size() >= 2 && other.label.empty()) {
            ++count;
            first = &other;
        }
    }
    if (count % 2 == 0 || !first)
        return text;
    const double l1 = worldLength(*first, 0, 1);
    const double l2 = worldLength(m, 0, 1);
    if (!(l1 > 0.0) || !(l2 > 0.0))
        return text;
    const double angle = qd::measure::lineAngle(first->points[0], first->points[1], m.points[0], m.points[1]);
    const double r12 = l1 / l2;
    const double r21 = l2 / l1;
    return text + QObject::tr("\n%1 graus\nrazoes de comprimentos: %2 | %3")
                      .arg(formatNumber(decimalsByMagnitude(angle), angle),
                           formatNumber(decimalsByMagnitude(r12), r12),
                           formatNumber(decimalsByMagnitude(r21), r21));
}

QString angleText(const Measurement& m, const MeasurementLabelContext& ctx)
{
    if (m.points.size() < 3)
        return fallbackText(m, ctx);
    const MeasureLabelServices& s = services();
    const QString label = QString::fromStdString(m.label);
    if (s.spineMeasureKind && s.listhesisText && s.spineMeasureKind(label) == 5) {
        const double world = worldLength(m, 1, 2);
        const double ratio = world > 0.0 ? (world * ctx.lengthScale) / world : 1.0;
        const std::vector<Point2> three(m.points.begin(), m.points.begin() + 3);
        return s.listhesisText(ratio, three, qd::measure::lengthUnitText(ctx.unitKind));
    }
    const double angle = qd::measure::vertexAngle(m.points[0], m.points[1], m.points[2]);
    return formatNumber(1, angle) + QStringLiteral("°");
}

QString regionText(const Measurement& m, const MeasurementLabelContext& ctx)
{
    const std::size_t need = (m.type == qd::measure::kPolygon || m.type == qd::measure::kFreehand) ? 3 : 2;
    if (m.points.size() < need)
        return {};
    const RegionStats s = ctx.regionStats ? ctx.regionStats(m) : RegionStats{};
    const double area = measurementRegionArea(m) * ctx.lengthScale * ctx.lengthScale;
    const QString areaText =
        formatNumber(1, area) + QLatin1Char(' ') + qd::measure::areaUnitText(ctx.unitKind);
    const double f = ctx.suvFactor;
    const bool mipSlab = ctx.slabMode == 1 && ctx.slabThickness > 0.0;

    QString text;
    if (f > 0.0 && mipSlab) {
        text = QObject::tr("SUV máx (MIP): %1\nSUV médio: %2\nÁrea: %3")
                   .arg(formatNumber(2, s.maximum * f), formatNumber(2, s.mean * f), areaText);
    } else if (f > 0.0) {
        text = QObject::tr("Área: %1\nSUV médio: %2 ± %3\nSUV máx: %4")
                   .arg(areaText, formatNumber(2, s.mean * f), formatNumber(2, s.deviation * f),
                        formatNumber(2, s.maximum * f));
    } else {
        const QString hu = ctx.modality == QLatin1String("CT") ? QStringLiteral(" HU") : QString();
        text = QObject::tr("Área: %1\nMédia: %2 ± %3%4\nMín: %5  Máx: %6")
                   .arg(areaText, formatNumber(1, s.mean), formatNumber(1, s.deviation), hu,
                        formatNumber(0, s.minimum), formatNumber(0, s.maximum));
    }

    if (m.type == qd::measure::kEllipseAngle && m.points.size() >= 4) {
        const double a = qd::measure::ellipseRimAngle(m.points);
        text += QObject::tr("\nMenor: %1°  Maior: %2°").arg(formatNumber(1, a), formatNumber(1, 360.0 - a));
    }

    if (ctx.fusionStats) {
        const RegionStats fs = ctx.fusionStats(m);
        if (fs.count > 0) {
            const double g = ctx.fusionSuvFactor;
            if (g > 0.0)
                text += QObject::tr("\nFusão SUV médio: %1  máx: %2")
                            .arg(formatNumber(2, fs.mean * g), formatNumber(2, fs.maximum * g));
            else
                text += QObject::tr("\nFusão média: %1  máx: %2")
                            .arg(formatNumber(1, fs.mean), formatNumber(0, fs.maximum));
        }
    } else if (ctx.petStats && f <= 0.0) {
        const RegionStats ps = ctx.petStats(m);
        if (ps.count > 0)
            text += QObject::tr("\nPET SUV médio: %1  máx: %2")
                        .arg(formatNumber(2, ps.mean * ctx.petSuvFactor),
                             formatNumber(2, ps.maximum * ctx.petSuvFactor));
    }
    return text;
}

} // namespace

void setDistanceNoteHook(DistanceNoteHook hook)
{
    noteHook() = std::move(hook);
}

void setMeasureLabelServices(MeasureLabelServices s)
{
    services() = std::move(s);
}

QString segmentText(const Measurement& m, int a, int b, int decimals, double factor,
                    const MeasurementLabelContext& ctx)
{
    const int n = static_cast<int>(m.points.size());
    if (a < 0 || b < 0 || a >= n || b >= n)
        return {};
    const double length =
        worldLength(m, static_cast<std::size_t>(a), static_cast<std::size_t>(b)) * ctx.lengthScale * factor;
    return formatNumber(decimals, length) + QLatin1Char(' ') + qd::measure::lengthUnitText(ctx.unitKind);
}

QString measurementLabelText(const Measurement& m, const MeasurementLabelContext& ctx)
{
    switch (m.type) {
    case qd::measure::kDistance:
        return distanceText(m, ctx);
    case qd::measure::kAngle:
        return angleText(m, ctx);
    case qd::measure::kRectangle:
    case qd::measure::kEllipse:
    case qd::measure::kPolygon:
    case qd::measure::kFreehand:
    case qd::measure::kEllipseAngle:
        return regionText(m, ctx);
    case qd::measure::kArrow:
        return {};
    case qd::measure::kTextArrow:
        return QString::fromStdString(m.label);
    case qd::measure::kKnee: {
        if (m.points.size() < 6)
            return fallbackText(m, ctx);
        QString text = QStringLiteral("A: %1\nB: %2\nC: %3\nB-C: %4")
                           .arg(segmentText(m, 0, 1, 2, 1.0, ctx), segmentText(m, 2, 3, 2, 1.0, ctx),
                                segmentText(m, 4, 5, 2, 1.0, ctx), segmentText(m, 2, 4, 2, 1.0, ctx));
        const QString label = QString::fromStdString(m.label);
        if (services().kneeLines && label.startsWith(QLatin1String("TA-GT|")))
            for (const QString& line : services().kneeLines(m.points, label))
                text += QLatin1Char('\n') + line;
        return text;
    }
    case qd::measure::kCircle:
        if (m.points.size() < 2)
            return {};
        return QStringLiteral("D: %1").arg(segmentText(m, 0, 1, 1, 2.0, ctx));
    case qd::measure::kSpineLevels: {
        const QStringList codes = qd::measure::splitCodeList(QString::fromStdString(m.label));
        if (codes.isEmpty())
            return {};
        return QStringLiteral("%1 - %2").arg(codes.first(), codes.last());
    }
    case qd::measure::kTwoLineAngle:
        if (m.points.size() < 4)
            return fallbackText(m, ctx);
        return formatNumber(1, qd::measure::lineAngle(m.points[0], m.points[1], m.points[2], m.points[3])) +
               QStringLiteral("°");
    case qd::measure::kLengthWidth:
        if (m.points.size() < 4)
            return fallbackText(m, ctx);
        return QStringLiteral("L: %1\nW: %2")
            .arg(segmentText(m, 0, 1, 2, 1.0, ctx), segmentText(m, 2, 3, 2, 1.0, ctx));
    case qd::measure::kOpenPolyline: {
        if (m.points.size() < 2)
            return {};
        double total = 0.0;
        for (std::size_t i = 1; i < m.points.size(); ++i)
            total += worldLength(m, i - 1, i);
        total *= ctx.lengthScale;
        return formatNumber(1, total) + QLatin1Char(' ') + qd::measure::lengthUnitText(ctx.unitKind);
    }
    default:
        return {};
    }
}

} // namespace qd::view
