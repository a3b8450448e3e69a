// A measurement card: one image measurement on its way into the report, as
// the measurement-cards panel holds it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qd::report::medidalaudo {

struct Cartao
{
    std::vector<std::string> uids; // ids of the image measurements of the card
    std::int32_t serie = 0;
    std::int32_t imagem = 0;
    std::int32_t plano = -1;      // 0 sagittal, 1 coronal, 2 axial, other none
    std::vector<double> medidoMm; // lengths measured, largest first
    std::string medida;           // the measurement as it goes into the report
    bool medidaEditada = false;
    std::string tipo; // lesion word
    bool tipoSugerido = false;
    std::string chaveDoLocal; // organ key of the card vocabulary, or empty
    std::string local;        // place as shown and edited
    std::string observacao;
    std::int64_t ordem = 0;
};

} // namespace qd::report::medidalaudo
