// The report sentence of a measurement card in Portuguese, English or
// Spanish, and the centimetre texts the card editor shows beside it.
#pragma once

#include "report/text/card.h"
#include "report/text/card_vocabulary.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qd::report::medidalaudo {

struct CamposFrase
{
    std::string tipo;
    std::string chaveDoLocal;
    std::string local;
    std::string medida;
    std::string volume;
    std::int32_t serie = 0;
    std::int32_t imagem = 0;
    std::int32_t plano = -1;
    std::string observacao;
    bool comReferencia = true;
};

std::string formatCentimetres(double mm, Lingua lingua);
std::string dimensionsText(const std::vector<double>& mm, Lingua lingua);
std::string volumeText(const std::vector<double>& mm, Lingua lingua, bool prostata);
std::vector<double> dimensionsFromText(std::string_view texto);
bool textDiffersFromMeasured(std::string_view texto, const std::vector<double>& mm, Lingua lingua);
CamposFrase sentenceFields(const Cartao& cartao, Lingua lingua, bool comReferencia);
std::string composeSentence(const CamposFrase& campos, Lingua lingua);
std::string cardSentence(const Cartao& cartao, Lingua lingua, bool comReferencia);

} // namespace qd::report::medidalaudo
