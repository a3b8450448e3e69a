// The measurements cited in a report checked against those made on the
// images: one verdict and sentence per citation, and the image measurements
// that no citation confirms.
#pragma once

#include "report/text/image_measure.h"
#include "report/text/measures.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qd::report {

enum Veredito : std::int32_t {
    confere = 0,
    valorDiferente = 1,
    ladoDiferente = 2,
    localDiferente = 3,
    semMedida = 4,
};

struct ItemConferencia
{
    std::int32_t citada = 0;
    std::int32_t veredito = confere;
    std::int32_t medida = -1;
    std::string texto;
    bool varias = false;
    bool mesmoLocal = false;
};

struct ConferenciaMedidas
{
    std::vector<medidas::MedidaTexto> citadas;
    std::vector<ItemConferencia> itens;
    std::vector<std::int32_t> naoCitadas;
};

// Two sizes agree within 1 mm up to 10 mm and 10 % above.
bool valuesAgree(double a, double b);
// Whether the values of a citation and of an image measurement match.
bool valuesMatch(const medidas::MedidaTexto& c, const medidas::MedidaImagem& m);

ConferenciaMedidas compareCitedMeasures(std::string_view texto,
                                        const std::vector<medidas::MedidaImagem>& medidas);

} // namespace qd::report
