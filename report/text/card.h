// A measurement card: one image measurement on its way into the report, as
// the measurement-cards panel holds it and its cards file stores it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qd::report::medidalaudo {

struct Cartao
{
    std::string id;                // id of the card's first measurement
    std::vector<std::string> uids; // ids of the image measurements of the card
    std::string serieUid;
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
    bool localSugerido = false;
    std::string observacao;
    std::string anterior; // the same lesion in the prior exam
    std::string frase;
    bool fraseEditada = false;
    bool marcado = true;
    bool daIa = false; // drawn by the assistant: enters the report as a suggestion
    std::int64_t ordem = 0;
    std::int32_t forma = -1; // 0 ruler, 1 two axes, 2 circle, 3 region, 4 free length
    std::optional<std::array<double, 3>> centro; // patient coordinates, mm
};

} // namespace qd::report::medidalaudo
