// Calibrated lengths and areas: units, unit texts and the notes, word for
// word, for every calibration kind and the ultrasound region cases.
#include "measure/engine/calibrated_value.h"
#include "measure/engine/measure_math.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace qd::measure;
using qd::dicom::SizeCalibration;
using qd::dicom::UltrasoundRegion;

namespace {

SizeCalibration ofKind(int kind)
{
    SizeCalibration c;
    c.kind = kind;
    return c;
}

UltrasoundRegion region(std::uint32_t x0, std::uint32_t x1, double dx, double dy, std::uint32_t units = 3)
{
    UltrasoundRegion r;
    r.minX = x0;
    r.maxX = x1;
    r.minY = 0;
    r.maxY = 100;
    r.unitsX = r.unitsY = units;
    r.deltaX = dx;
    r.deltaY = dy;
    return r;
}

} // namespace

TEST(MeasureCalibratedValue, UnitsAndNotesOfEachKind)
{
    SizeCalibration magnified = ofKind(4);
    magnified.magnification = 1.15;
    SizeCalibration nonSquare = ofKind(6);
    nonSquare.aspectCorrected = true;
    nonSquare.aspectRatio = {2, 1};
    struct Case
    {
        SizeCalibration calibration;
        int unit;
        const char* note;
    };
    const Case cases[] = {
        {ofKind(0), 0, ""},
        {ofKind(1), 0, "Escala calibrada pelo aparelho no plano do objeto (PixelSpacingCalibrationType)."},
        {ofKind(2), 1,
         "* Escala corrigida pelo aparelho para magnificação conhecida ou assumida, sem dizer o método: "
         "tamanho "
         "aproximado."},
        {ofKind(3), 1,
         "* Medida no plano do detector, sem correção de magnificação: o tamanho real no paciente é menor."},
        {magnified, 1,
         "* Tamanho estimado no plano do objeto: espaçamento do detector ÷ fator de magnificação estimado "
         "(1,15); "
         "vale para estruturas perto do raio central."},
        {nonSquare, 2,
         "Imagem sem calibração de tamanho, com pixel não quadrado (proporção 2:1): medida em pixels "
         "ajustados à "
         "proporção, não em mm."},
        {ofKind(6), 2,
         "Imagem sem calibração de tamanho (sem PixelSpacing, ImagerPixelSpacing ou região calibrada): "
         "medida em "
         "pixels, não em mm."},
    };
    for (const Case& c : cases) {
        const CalibratedValue length = calibratedLength(c.calibration, {0, 0}, {3, 4}, true, 12.5);
        EXPECT_EQ(length.value, 12.5);
        EXPECT_EQ(length.unit, c.unit) << c.calibration.kind;
        EXPECT_EQ(length.note, c.note);
        const CalibratedValue area = calibratedArea(c.calibration, {{0, 0}, {1, 0}, {1, 1}}, false, 7.0);
        EXPECT_EQ(area.value, 7.0);
        EXPECT_EQ(area.unit, c.unit);
        EXPECT_EQ(area.note, c.note);
    }
    EXPECT_EQ(lengthUnitText(0), "mm");
    EXPECT_EQ(lengthUnitText(1), "mm*");
    EXPECT_EQ(lengthUnitText(2), "px");
    EXPECT_EQ(areaUnitText(0), "mm²");
    EXPECT_EQ(areaUnitText(1), "mm²*");
    EXPECT_EQ(areaUnitText(7), "px²");
}

TEST(MeasureCalibratedValue, UltrasoundRegions)
{
    SizeCalibration us = ofKind(5);
    us.regions = {region(0, 99, 0.03, 0.03), region(100, 199, 0.0302, 0.0302),
                  region(200, 299, 0.01, 0.02, 4)};
    us.rowSpacing = us.columnSpacing = 0.3;

    struct Case
    {
        const char* name;
        Point2 a, b;
        bool acquired;
        double value;
        int unit;
        const char* note;
    };
    const Case cases[] = {
        {"inside the first region", {10, 10}, {40, 50}, true, 15.0, 0, ""},
        {"inside the second region",
         {110, 10},
         {140, 50},
         true,
         10 * std::hypot(30 * 0.0302, 40 * 0.0302),
         0,
         ""},
        {"half a pixel outside still counts", {-0.5, 0}, {29.5, 40}, true, 15.0, 0, ""},
        {"one end in each region",
         {50, 10},
         {150, 10},
         true,
         100.0,
         2,
         "Ultrassom: os dois pontos não estão dentro da mesma região calibrada; medida em pixels."},
        {"off the acquisition plane",
         {10, 10},
         {40, 50},
         false,
         50.0,
         2,
         "Ultrassom: fora do plano da imagem original não há escala; medida em pixels."},
        {"Doppler region",
         {210, 10},
         {240, 50},
         true,
         50.0,
         2,
         "Ultrassom: região de Doppler/modo M (eixos de tempo ou velocidade); não vira mm, medida em "
         "pixels."},
    };
    for (const Case& c : cases) {
        const CalibratedValue v = calibratedLength(us, c.a, c.b, c.acquired, 999.0);
        EXPECT_NEAR(v.value, c.value, 1e-9) << c.name;
        EXPECT_EQ(v.unit, c.unit) << c.name;
        EXPECT_EQ(v.note, c.note) << c.name;
    }

    // A 30 × 30 pixel square measured as 81 mm² on the 0.3 mm grid.
    const std::vector<Point2> square{{10, 10}, {40, 10}, {40, 40}, {10, 40}};
    CalibratedValue a = calibratedArea(us, square, true, 81.0);
    EXPECT_EQ(a.unit, 0);
    EXPECT_NEAR(a.value, 900.0 * 0.3 * 0.3, 1e-9);
    a = calibratedArea(us, square, false, 81.0);
    EXPECT_EQ(a.unit, 2);
    EXPECT_NEAR(a.value, 900.0, 1e-9);
    EXPECT_EQ(a.note, "Ultrassom: fora do plano da imagem original não há escala; área em pixels.");
    a = calibratedArea(us, {{90, 10}, {110, 10}, {100, 30}}, true, 9.0);
    EXPECT_EQ(a.note,
              "Ultrassom: a forma não está toda dentro de uma mesma região calibrada; área em pixels.");
    a = calibratedArea(us, {}, true, 9.0);
    EXPECT_EQ(a.note,
              "Ultrassom: a forma não está toda dentro de uma mesma região calibrada; área em pixels.");
    a = calibratedArea(us, {{210, 10}, {220, 10}, {215, 20}}, true, 9.0);
    EXPECT_EQ(a.note, "Ultrassom: região de Doppler/modo M; não vira mm², área em pixels.");
    EXPECT_EQ(a.unit, 2);
}
