// Critical findings in a report: every mention of a rule-table row with its
// reading in its sentence (stated, hesitant, known, negated, requested...).
#pragma once

#include "report/critical/critical_config.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qd::report::critico {

enum Estado : std::int32_t {
    Afirmado = 0,
    Hesitacao = 1,
    Conhecido = 2,
    Negado = 3,
    Pedido = 4,
    Excluido = 5,
    Desligado = 6,
};

struct Ocorrencia
{
    std::uint64_t achado = 0; // row index in Config::achados
    Estado estado = Afirmado;
    std::uint64_t inicio = 0; // offsets in the normalised text
    std::uint64_t fim = 0;
    std::string trecho; // the sentence as written, at most 160 bytes and "…"
};

// Lower-case ASCII, accents folded, blanks collapsed; offsets receives the
// input offset of every output byte.
std::string normalizeText(std::string_view texto, std::vector<std::uint64_t>* offsets = nullptr);
bool isIgnoredSectionTitle(const Config& config, std::string_view titulo);
std::vector<Ocorrencia> findMatches(const Config& config, std::string_view texto);

} // namespace qd::report::critico
