// Measurements cited in report text ("nódulo de 12 x 8 mm", "entre 10 e 12 mm",
// "dois centímetros") with their context: organ, side, image and series,
// and whether they are past values, thresholds or acquisition parameters.
#pragma once

#include "report/text/mentions.h"
#include "report/text/text_fold.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qd::report::medidas {

struct MedidaTexto
{
    std::uint64_t inicio = 0; // byte offsets in the UTF-8 input
    std::uint64_t fim = 0;
    std::vector<double> valoresMm;
    bool intervalo = false;
    std::string texto;
    Lado lado = 0;
    std::string orgao;
    std::string orgaoRotulo;
    std::int32_t imagem = 0;
    std::int32_t serie = 0;
    bool anterior = false;
    bool limiar = false;
    bool tecnico = false;
};

// One number of a chain (working record of the extraction).
struct ItemCadeia
{
    NumeroLido numero;
    std::int32_t unidade = 0; // 0 none, 1 mm, 2 cm
    std::uint64_t fimUnidade = 0;
    std::int32_t separador = 0; // 0 first, 1 dimension, 2 list, 3 range
};

struct Cadeia
{
    std::uint64_t inicio = 0;
    std::uint64_t fim = 0;
    std::vector<MedidaTexto> medidas;
};

enum class TipoMencao { Lado, Orgao };

std::int32_t readLabelledNumber(std::string_view dobrado, std::size_t inicio, std::size_t fim,
                                const std::vector<std::string_view>& rotulos);

const Mencao* nearestMention(const std::vector<Mencao>& mencoes, TipoMencao tipo, std::size_t a,
                             std::size_t b, std::size_t oracaoInicio, std::size_t oracaoFim,
                             std::size_t janelaInicio, std::size_t janelaFim, std::size_t fraseInicio);

std::vector<MedidaTexto> extractMeasures(std::string_view texto);

} // namespace qd::report::medidas
