// The verdict of a report from its critical-finding mentions.
#include "report/critical/critical_summary.h"

#include <algorithm>

namespace qd::report::critico {

Resumo summarize(const Config& config, const std::string& texto)
{
    Resumo r;
    for (const Ocorrencia& o : findMatches(config, texto)) {
        int level = 0;
        if (o.estado == Afirmado)
            level = 3;
        else if (o.estado == Hesitacao)
            level = config.hesitacaoCritico ? 3 : 2;
        else if (o.estado == Conhecido)
            level = 1;
        if (level == 0 || o.achado >= config.achados.size())
            continue;
        const Achado& row = config.achados[o.achado];
        Resumo::Item* item = nullptr;
        for (Resumo::Item& it : r.itens)
            if (it.id == row.id)
                item = &it;
        if (!item) {
            r.itens.push_back({row.id, row.nome, row.regiao, row.urgencia, level, o.trecho});
        } else if (level > item->nivel) {
            item->nivel = level;
            item->trecho = o.trecho;
        }
    }
    for (const Resumo::Item& it : r.itens) {
        if (it.urgencia == 2)
            continue;
        if (it.nivel > r.nivel) {
            r.nivel = it.nivel;
            r.urgencia = it.urgencia;
        } else if (it.nivel == r.nivel && it.urgencia == 0) {
            r.urgencia = 0;
        }
    }
    return r;
}

Resumo summarizeSections(const Config& config,
                         const std::vector<std::pair<std::string, std::string>>& sections)
{
    std::string joined;
    for (const auto& [title, text] : sections) {
        if (!title.empty() && isIgnoredSectionTitle(config, title))
            continue;
        joined += text;
        joined += "\n\n";
    }
    return summarize(config, joined);
}

std::string namesAtTopLevel(const Resumo& resumo)
{
    std::string out;
    if (resumo.nivel == 0)
        return out;
    for (const Resumo::Item& it : resumo.itens) {
        if (it.urgencia == 2 || it.nivel != resumo.nivel)
            continue;
        if (!out.empty())
            out += "; ";
        out += it.nome;
    }
    return out;
}

std::int32_t effectiveCriticalLevel(std::int32_t autoLevel, std::int32_t manual)
{
    if (manual == 1) {
        return 3;
    }
    if (manual == 0) {
        return 0;
    }
    return std::clamp(autoLevel, 0, 3);
}

std::int32_t communicationStatus(std::int32_t autoLevel, std::int32_t manual, std::int32_t communications)
{
    if (communications > 0) {
        return 3;
    }
    if (manual == 1) {
        return 2;
    }
    const std::int32_t level = effectiveCriticalLevel(autoLevel, manual);
    return level == 2 || level == 3 ? 1 : 0;
}

} // namespace qd::report::critico
