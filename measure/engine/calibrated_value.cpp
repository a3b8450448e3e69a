// Calibrated lengths and areas with their units and notes.
#include "measure/engine/calibrated_value.h"

#include "measure/engine/measure_math.h"
#include "platform/number_text.h"

#include <QObject>

#include <cmath>

namespace qd::measure {
namespace {

bool inside(const qd::dicom::UltrasoundRegion& r, const Point2& p)
{
    return r.minX - 0.5 <= p[0] && p[0] <= r.maxX + 0.5 && r.minY - 0.5 <= p[1] && p[1] <= r.maxY + 0.5;
}

bool centimetres(const qd::dicom::UltrasoundRegion& r)
{
    return r.unitsX == 3 && r.unitsY == 3 && r.deltaX > 0.0 && r.deltaY > 0.0;
}

int unitOf(int kind)
{
    switch (kind) {
    case 0:
    case 1:
        return kMillimetres;
    case 2:
    case 3:
    case 4:
        return kApproximateMillimetres;
    default:
        return kPixels;
    }
}

} // namespace

std::string calibrationNote(const qd::dicom::SizeCalibration& c)
{
    switch (c.kind) {
    case 1:
        return QObject::tr("Escala calibrada pelo aparelho no plano do objeto (PixelSpacingCalibrationType).")
            .toStdString();
    case 2:
        return QObject::tr("* Escala corrigida pelo aparelho para magnificação conhecida ou assumida, sem "
                           "dizer o método: tamanho aproximado.")
            .toStdString();
    case 3:
        return QObject::tr("* Medida no plano do detector, sem correção de magnificação: o tamanho real no "
                           "paciente é menor.")
            .toStdString();
    case 4:
        return QObject::tr("* Tamanho estimado no plano do objeto: espaçamento do detector ÷ fator de "
                           "magnificação estimado (%1); vale para estruturas perto do raio central.")
            .arg(qd::platform::formatNumber(2, c.magnification))
            .toStdString();
    case 6:
        if (c.aspectCorrected)
            return QObject::tr("Imagem sem calibração de tamanho, com pixel não quadrado (proporção %1:%2): "
                               "medida em pixels ajustados à proporção, não em mm.")
                .arg(c.aspectRatio[0])
                .arg(c.aspectRatio[1])
                .toStdString();
        return QObject::tr("Imagem sem calibração de tamanho (sem PixelSpacing, ImagerPixelSpacing ou região "
                           "calibrada): medida em pixels, não em mm.")
            .toStdString();
    default:
        return {};
    }
}

CalibratedValue calibratedLength(const qd::dicom::SizeCalibration& c, const Point2& a, const Point2& b,
                                 bool inAcquiredPlane, double worldLength)
{
    if (c.kind != qd::dicom::kUltrasoundRegions)
        return {worldLength, unitOf(c.kind), calibrationNote(c)};
    CalibratedValue v{distance2d(a, b), kPixels, {}};
    if (!inAcquiredPlane) {
        v.note = QObject::tr("Ultrassom: fora do plano da imagem original não há escala; medida em pixels.")
                     .toStdString();
        return v;
    }
    for (const qd::dicom::UltrasoundRegion& r : c.regions) {
        if (!inside(r, a) || !inside(r, b))
            continue;
        if (!centimetres(r)) {
            v.note =
                QObject::tr("Ultrassom: região de Doppler/modo M (eixos de tempo ou velocidade); não vira "
                            "mm, medida em pixels.")
                    .toStdString();
            return v;
        }
        v.value = std::hypot((b[0] - a[0]) * r.deltaX * 10.0, (b[1] - a[1]) * r.deltaY * 10.0);
        v.unit = kMillimetres;
        return v;
    }
    v.note = QObject::tr("Ultrassom: os dois pontos não estão dentro da mesma região calibrada; medida em "
                         "pixels.")
                 .toStdString();
    return v;
}

CalibratedValue calibratedArea(const qd::dicom::SizeCalibration& c, const std::vector<Point2>& pixels,
                               bool inAcquiredPlane, double worldArea)
{
    if (c.kind != qd::dicom::kUltrasoundRegions)
        return {worldArea, unitOf(c.kind), calibrationNote(c)};
    const double cell = c.rowSpacing * c.columnSpacing;
    CalibratedValue v{cell > 0.0 ? worldArea / cell : worldArea, kPixels, {}};
    if (!inAcquiredPlane) {
        v.note = QObject::tr("Ultrassom: fora do plano da imagem original não há escala; área em pixels.")
                     .toStdString();
        return v;
    }
    if (!pixels.empty()) {
        for (const qd::dicom::UltrasoundRegion& r : c.regions) {
            bool all = true;
            for (const Point2& p : pixels)
                all = all && inside(r, p);
            if (!all)
                continue;
            if (!centimetres(r)) {
                v.note = QObject::tr("Ultrassom: região de Doppler/modo M; não vira mm², área em pixels.")
                             .toStdString();
                return v;
            }
            v.value *= (r.deltaX * 10.0) * (r.deltaY * 10.0);
            v.unit = kMillimetres;
            return v;
        }
    }
    v.note = QObject::tr("Ultrassom: a forma não está toda dentro de uma mesma região calibrada; área em "
                         "pixels.")
                 .toStdString();
    return v;
}

} // namespace qd::measure
