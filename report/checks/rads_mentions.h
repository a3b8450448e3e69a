// RADS categories cited in a text: "BI-RADS 4A", "PI-RADS v2.1: 4", "LR-TIV",
// "TR3", "CAD-RADS N"...
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qd::report::verificador {

struct MencaoRads
{
    std::string sistema;   // "bi", "li", "lung", ...
    std::string categoria; // "4A", "TIV", "N"...
    std::uint64_t inicio = 0;
    std::uint64_t fim = 0;
};

struct CategoriaLida
{
    std::string categoria;
    std::size_t inicio = 0;
    std::size_t fim = 0;
};

std::vector<MencaoRads> findRadsMentions(std::string_view texto);
std::string radsDisplayName(std::string_view sistema);
CategoriaLida readRadsCategory(std::string_view dobrado, std::string_view sistema, std::size_t pos);

} // namespace qd::report::verificador
