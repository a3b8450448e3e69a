// Sections of the report body by their titles ("Achados:", "IMPRESSÃO",
// "## Conclusões", "Findings"...), with the conclusion sections marked.
#pragma once

#include "report/checks/check_input.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qd::report::verificador {

struct Secao
{
    std::uint64_t inicio = 0;
    std::uint64_t fimTitulo = 0;
    std::uint64_t inicioTexto = 0;
    std::uint64_t fim = 0;
    std::int32_t tipo = 0; // 1 conclusion
    std::string titulo;
};

struct TituloSecao
{
    const char* titulo; // folded
    std::int32_t tipo;
};

const std::vector<TituloSecao>& sectionTitles();
std::vector<Secao> splitSections(const Entrada& entrada);

} // namespace qd::report::verificador
