// The critical-finding verdict of one report: its level (none, known,
// possible, critical), its urgency and the findings at that level, from the
// mentions the matcher found in the report's sections.
#pragma once

#include "report/critical/critical_matcher.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qd::report::critico {

struct Resumo
{
    struct Item
    {
        std::string id;
        std::string nome;
        std::string regiao;
        std::int32_t urgencia = 1;
        std::int32_t nivel = 0;
        std::string trecho;
    };
    std::int32_t nivel = 0;
    std::int32_t urgencia = 1;
    std::vector<Item> itens;
};

Resumo summarize(const Config& config, const std::string& texto);
// Sections are (title, text); a section under an ignored title is left out,
// one with an empty title always counts.
Resumo summarizeSections(const Config& config,
                         const std::vector<std::pair<std::string, std::string>>& sections);
// The names of the items at the verdict's level, other than "DIAS" ones,
// joined by "; ".
std::string namesAtTopLevel(const Resumo& resumo);

// How far the communication of a study's critical finding stands: 3 when a
// communication is recorded; else 2 when the physician marked it critical
// (manual 1); else 1 when the effective level (0 when dismissed, manual 0;
// else the automatic level within 0..3) is 2 or 3; else 0.
std::int32_t communicationStatus(std::int32_t autoLevel, std::int32_t manual, std::int32_t communications);
// The effective level of the same record.
std::int32_t effectiveCriticalLevel(std::int32_t autoLevel, std::int32_t manual);

} // namespace qd::report::critico
