// Cutting the report body into sections.
#include "report/checks/sections.h"

#include "dicom/text/ascii_text.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace qd::report::verificador {

namespace {

std::string titleText(std::string_view t)
{
    t = qd::dicom::trimAscii(t);
    while (!t.empty() && (t.back() == ':' || t.front() == '#')) {
        if (t.back() == ':') {
            t.remove_suffix(1);
        } else {
            t.remove_prefix(1);
        }
        t = qd::dicom::trimAscii(t);
    }
    return std::string(t);
}

} // namespace

const std::vector<TituloSecao>& sectionTitles()
{
    static const std::vector<TituloSecao> t = {
        {"impressao diagnostica", 1},
        {"impressao", 1},
        {"conclusoes", 1},
        {"conclusao", 1},
        {"opiniao", 1},
        {"hipotese diagnostica", 1},
        {"hipoteses diagnosticas", 1},
        {"achados", 0},
        {"relatorio", 0},
        {"analise", 0},
        {"descricao", 0},
        {"tecnica", 0},
        {"metodo", 0},
        {"comparacao", 0},
        {"indicacao clinica", 0},
        {"indicacao", 0},
        {"informacoes clinicas", 0},
        {"dados clinicos", 0},
        {"imagens-chave", 0},
        {"imagens chave", 0},
        {"observacoes", 0},
        {"observacao", 0},
        {"recomendacoes", 0},
        {"recomendacao", 0},
        {"nota", 0},
        {"notas", 0},
        {"referencias", 0},
        {"exame anterior", 0},
        {"exames anteriores", 0},
        {"laudo anterior", 0},
        {"impression", 1},
        {"conclusion", 1},
        {"conclusions", 1},
        {"impresion diagnostica", 1},
        {"impresion", 1},
        {"conclusiones", 1},
        {"findings", 0},
        {"technique", 0},
        {"comparison", 0},
        {"indication", 0},
        {"clinical history", 0},
        {"history", 0},
        {"hallazgos", 0},
        {"comparacion", 0},
        {"indicacion", 0},
        {"antecedentes", 0},
        {"datos clinicos", 0},
        {"recommendation", 0},
        {"recommendations", 0},
        {"recomendaciones", 0},
    };
    return t;
}

std::vector<Secao> splitSections(const Entrada& e)
{
    std::vector<Secao> out;
    const std::string_view texto = e.texto;
    const std::set<std::uint64_t> cabecalhos(e.inicioTitulos.begin(), e.inicioTitulos.end());
    const std::uint64_t inicio = std::min<std::uint64_t>(e.inicioCorpo, texto.size());
    for (const auto& [ls, le] : splitLines(texto, inicio)) {
        std::string_view linha = texto.substr(ls, le - ls);
        while (!linha.empty() && linha.back() == '\r') {
            linha.remove_suffix(1);
        }
        const TextoDobrado f = foldText(linha);
        const std::string_view d = f.texto;
        std::size_t p = 0;
        while (p < d.size() && (d[p] == ' ' || d[p] == '\t' || d[p] == '#')) {
            ++p;
        }
        bool eTitulo = false;
        std::int32_t tipo = 0;
        std::size_t fimTitulo = d.size();
        bool vazio = true;
        for (const TituloSecao& t : sectionTitles()) {
            const std::string_view w = t.titulo;
            if (d.compare(p, w.size(), w) != 0 || w.size() > d.size() - p) {
                continue;
            }
            const std::size_t q = p + w.size();
            if (q < d.size() && ((d[q] >= 'a' && d[q] <= 'z') || (d[q] >= '0' && d[q] <= '9'))) {
                continue;
            }
            std::size_t k = q;
            while (k < d.size() && d[k] == ' ') {
                ++k;
            }
            if (k >= d.size()) {
                eTitulo = true;
                tipo = t.tipo;
                fimTitulo = d.size();
            } else if (d[k] == ':') {
                eTitulo = true;
                tipo = t.tipo;
                fimTitulo = k + 1;
                std::size_t r = k + 1;
                while (r < d.size() && d[r] == ' ') {
                    ++r;
                }
                vazio = r >= d.size();
            }
            break;
        }
        if (!eTitulo && cabecalhos.count(ls)) {
            eTitulo = true;
            tipo = 0;
            fimTitulo = d.size();
            vazio = true;
        }
        if (!eTitulo) {
            continue;
        }
        if (!out.empty()) {
            out.back().fim = ls;
        }
        Secao s;
        s.inicio = ls;
        s.fimTitulo = ls + f.posicoes[fimTitulo];
        s.inicioTexto = vazio ? std::min<std::uint64_t>(le + 1, texto.size()) : s.fimTitulo;
        s.fim = texto.size();
        s.tipo = tipo;
        s.titulo = titleText(texto.substr(ls, s.fimTitulo - ls));
        out.push_back(std::move(s));
    }
    return out;
}

} // namespace qd::report::verificador
