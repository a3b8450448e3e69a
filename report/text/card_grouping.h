// The rules that turn image measurements into measurement cards: which
// measurements describe one lesion, the density summary and contrast state
// of a measured spot, and the finding type they suggest.
#pragma once

#include "report/text/card_vocabulary.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace qd::report::medidalaudo {

using Ponto3 = std::array<double, 3>;

// One usable measurement, in volume coordinates (mm).
struct Candidato
{
    std::string id;
    std::string serieUid;
    std::int32_t forma = 0; // 0 ruler, 1 two axes, 2 circle, 3 region, 4 free length
    std::int32_t eixo = 2;
    std::int32_t corte = 0;
    std::vector<double> valores;
    // The measured segments, one per value for rulers and two-axis ones.
    std::vector<std::array<Ponto3, 2>> segmentos;
    Ponto3 centro{0.0, 0.0, 0.0};
};

struct Densidade
{
    std::int64_t n = 0;
    double media = 0.0;
    double desvio = 0.0; // population
    double minimo = 0.0;
};

Densidade densitySummary(const std::vector<double>& samples);

// 0 without contrast, 1 with, 2 undecided, from the contrast tags
// ("ContrastBolusAgent", "ContrastBolusVolume", "ContrastBolusRoute",
// "ContrastBolusStartTime", "ContrastBolusTotalDose") and the words of
// "SeriesDescription" and "ProtocolName".
std::int32_t contrastStatus(const std::map<std::string, std::string>& tags);

// segmentationNote: 0 without contrast, 1 with, any other value undecided.
bool withoutContrast(bool agentAbsent, std::int32_t tagClass, bool textSaysContrast,
                     std::int32_t segmentationNote);

// "cisto", "calculo", "calcificacao" or empty: only on CT without contrast,
// more than 7 samples and a known place outside the gallbladder and bladder.
std::string suggestType(const std::string& modality, bool semContraste, const Densidade& d,
                        const std::string& placeKey);

// The indices of the candidates that form one card, `start` first: a ruler
// takes a crossing ruler of its image, then, holding two values, a ruler of
// another plane or slice; a lone ruler takes a two-axis measurement of
// another plane or slice, and a two-axis measurement a ruler. Partners share
// the series, are unused, cross every segment of the group at |cos| <= 0.26
// and pass within 2 mm of one of them; the nearest to the group's centre wins.
std::vector<std::size_t> groupSameLesion(const std::vector<Candidato>& candidates, std::size_t start,
                                         const std::set<std::string>& used);
// All the group's values, largest first.
std::vector<double> groupValues(const std::vector<Candidato>& candidates, const std::vector<std::size_t>& group);

} // namespace qd::report::medidalaudo
