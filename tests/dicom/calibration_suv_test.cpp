// SUV factors and their Portuguese refusals and notes.
#include "dicom/calibration/suv.h"

#include <gtest/gtest.h>

#include <cmath>

using qd::dicom::computeSuv;
using qd::dicom::PetHeader;

namespace {

PetHeader fdg()
{
    PetHeader h;
    h.units = "BQML";
    h.decayCorrection = "START";
    h.correctedImage = "DECY\\ATTN";
    h.weightKg = 70;
    h.heightM = 1.75;
    h.sex = "M";
    h.injectedDose = 370000000;
    h.halfLife = 6586.2;
    h.seriesDate = "20240301";
    h.seriesTime = "110000";
    h.acquisitions = {{"20240301", "110000"}, {"20240301", "110000.4"}};
    h.injectionTime = "100000";
    return h;
}

double expectedStart(double uptake)
{
    return 70000.0 / (370000000.0 * std::exp(-std::log(2.0) * uptake / 6586.2));
}

bool hasNoteStarting(const qd::dicom::PetQuantities& q, const std::string& start)
{
    for (const auto& n : q.notes)
        if (n.rfind(start, 0) == 0)
            return true;
    return false;
}

} // namespace

TEST(CalibrationSuv, StartDecayOneHourUptake)
{
    const auto q = computeSuv(fdg());
    EXPECT_EQ(q.error, "");
    EXPECT_DOUBLE_EQ(q.uptakeSeconds, 3600);
    EXPECT_NEAR(q.suvFactor, expectedStart(3600), 1e-15);
    EXPECT_EQ(q.timeBasis, "SeriesTime");
    EXPECT_TRUE(q.notes.empty());
    const double bmi = 70 / (1.75 * 1.75);
    const double lbm = 9270 * 70 / (6680 + 216 * bmi);
    EXPECT_NEAR(q.leanBodyMassKg, lbm, 1e-9);
    EXPECT_NEAR(q.sulFactor, q.suvFactor * lbm / 70, 1e-15);
}

TEST(CalibrationSuv, ReferenceTimeChoices)
{
    PetHeader late = fdg();
    late.seriesTime = "120000";
    late.acquisitions = {{"20240301", "120000"}};
    auto q = computeSuv(late);
    EXPECT_TRUE(hasNoteStarting(q, "Tempo de captação de 120 min, fora do habitual para FDG"));

    PetHeader reprocessed = fdg();
    reprocessed.seriesTime = "120000";
    q = computeSuv(reprocessed);
    EXPECT_DOUBLE_EQ(q.uptakeSeconds, 3600);
    EXPECT_EQ(q.timeBasis, "menor AcquisitionTime das imagens");
    EXPECT_TRUE(hasNoteStarting(q, "O horário da série é posterior ao da aquisição"));

    PetHeader ge = reprocessed;
    ge.geScanDateTime = "20240301103000";
    q = computeSuv(ge);
    EXPECT_DOUBLE_EQ(q.uptakeSeconds, 1800);
    EXPECT_EQ(q.timeBasis, "horário da aquisição gravado pela GE");

    PetHeader midnight = fdg();
    midnight.seriesDate.clear();
    midnight.seriesTime = "003000";
    midnight.acquisitions = {{"", "003000"}};
    midnight.injectionTime = "233000";
    q = computeSuv(midnight);
    EXPECT_EQ(q.error, "");
    EXPECT_DOUBLE_EQ(q.uptakeSeconds, 3600);
    EXPECT_TRUE(hasNoteStarting(q, "O cabeçalho não traz as datas"));
}

TEST(CalibrationSuv, UnitsAndVendorFactors)
{
    PetHeader h = fdg();
    h.units = " bqml ";
    EXPECT_EQ(computeSuv(h).error, "");

    h.units = "CNTS";
    h.philipsSuvFactor = 0.0012;
    h.weightKg = 0;
    auto q = computeSuv(h);
    EXPECT_DOUBLE_EQ(q.suvFactor, 0.0012);
    EXPECT_EQ(q.error, "");

    h = fdg();
    h.units = "CNTS";
    h.philipsActivityFactor = 2.5;
    EXPECT_NEAR(computeSuv(h).suvFactor, 2.5 * expectedStart(3600), 1e-12);

    h.units = "GML";
    q = computeSuv(h);
    EXPECT_DOUBLE_EQ(q.suvFactor, 1.0);
    EXPECT_EQ(q.notes.size(), 1u);
}

TEST(CalibrationSuv, RefusalsInPortuguese)
{
    struct Case
    {
        const char* name;
        void (*change)(PetHeader&);
        const char* error;
    } cases[] = {
        {"no unit", [](PetHeader& h) { h.units = ""; }, "o cabeçalho não diz a unidade da imagem"},
        {"bad unit", [](PetHeader& h) { h.units = "PROPCPS"; }, "a unidade da imagem (PROPCPS) não é Bq/ml"},
        {"counts", [](PetHeader& h) { h.units = "CNTS"; },
         "a imagem está em contagens (CNTS) sem o fator de conversão do fabricante"},
        {"weight", [](PetHeader& h) { h.weightKg = 0; }, "falta o peso do paciente no cabeçalho"},
        {"dose", [](PetHeader& h) { h.injectedDose = 0; }, "falta a dose injetada no cabeçalho"},
        {"decay", [](PetHeader& h) { h.decayCorrection = "x"; }, "correção de decaimento desconhecida (X)"},
        {"no attn", [](PetHeader& h) { h.correctedImage = "DECY"; },
         "a imagem não tem correção de atenuação (CorrectedImage sem ATTN)"},
        {"no decy", [](PetHeader& h) { h.correctedImage = "ATTN"; },
         "o cabeçalho se contradiz: DecayCorrection START, mas CorrectedImage sem DECY"},
        {"half-life", [](PetHeader& h) { h.halfLife = 0; },
         "falta a meia-vida do radionuclídeo no cabeçalho"},
        {"no time",
         [](PetHeader& h) {
             h.seriesTime.clear();
             h.acquisitions.clear();
         },
         "falta o horário da aquisição no cabeçalho"},
        {"no injection", [](PetHeader& h) { h.injectionTime.clear(); },
         "falta o horário da injeção no cabeçalho"},
        {"injection later", [](PetHeader& h) { h.injectionDateTime = "20240301111000"; },
         "o horário da injeção (10 min depois do início da aquisição) não bate com o da "
         "aquisição; o SUV dependeria de um tempo de captação que não se sabe"},
        {"table positions",
         [](PetHeader& h) {
             h.decayCorrection = "NONE";
             h.acquisitions = {{"20240301", "110000"}, {"20240301", "110002"}};
         },
         "imagem sem correção de decaimento, com posições de mesa em horários diferentes (cada "
         "uma precisaria de um fator próprio)"},
    };
    for (const Case& c : cases) {
        PetHeader h = fdg();
        c.change(h);
        const auto q = computeSuv(h);
        EXPECT_EQ(q.error, c.error) << c.name;
        EXPECT_EQ(q.suvFactor, 0.0) << c.name;
    }
}

TEST(CalibrationSuv, NoDecayCorrectionUsesImageTimes)
{
    PetHeader h = fdg();
    h.decayCorrection = "NONE";
    h.frameDurationMs = 120000;
    const auto q = computeSuv(h);
    EXPECT_EQ(q.error, "");
    EXPECT_EQ(q.timeBasis, "AcquisitionTime das imagens");
    const double lambda = std::log(2.0) / 6586.2;
    const double x = lambda * 120;
    const double dose = 370000000 * std::exp(-lambda * 3600) * (1 - std::exp(-x)) / x;
    EXPECT_NEAR(q.doseAtReference, dose, 1e-3);
}

TEST(CalibrationSuv, LeanBodyMassNeedsPlausibleSizeAndSex)
{
    for (auto change : {+[](PetHeader& h) { h.sex = "O"; }, +[](PetHeader& h) { h.heightM = 0; },
                        +[](PetHeader& h) { h.heightM = 180; }}) {
        PetHeader h = fdg();
        change(h);
        const auto q = computeSuv(h);
        EXPECT_GT(q.suvFactor, 0);
        EXPECT_EQ(q.leanBodyMassKg, 0);
        EXPECT_EQ(q.sulFactor, 0);
    }
}
