// Laterality check: sides that contradict each other between the impression,
// the findings, the request, the title and the exam description.
#include "dicom/text/ascii_text.h"
#include "report/checks/check_messages.h"
#include "report/checks/laterality_vocabulary.h"
#include "report/checks/report_checks.h"
#include "report/checks/sections.h"

#include <map>
#include <set>

namespace qd::report::verificador {

namespace {

using lateralidade::Mencao;

struct Resumo
{
    bool direito = false;
    bool esquerdo = false;
    bool ambos = false;

    void add(std::int32_t lado)
    {
        direito = direito || lado == 1;
        esquerdo = esquerdo || lado == 2;
        ambos = ambos || lado == 3;
    }
    bool has(std::int32_t lado) const { return lado == 1 ? direito : lado == 2 ? esquerdo : ambos; }
};

std::int32_t opposite(std::int32_t lado)
{
    return lado == 1 ? 2 : 1;
}

std::string sideWord(std::int32_t lado)
{
    return translateText(lado == 1 ? "direito" : "esquerdo");
}

std::string span(std::string_view texto, const Mencao& m)
{
    return std::string(qd::dicom::trimAscii(texto.substr(m.inicio, m.fim - m.inicio)));
}

std::string fill(const char* modelo, std::initializer_list<std::string> valores)
{
    std::string r = translateText(modelo);
    for (const std::string& v : valores) {
        r = fillPlaceholder(r, v);
    }
    return r;
}

Aviso item(std::string titulo, std::string detalhe, std::uint64_t inicio, std::uint64_t fim)
{
    Aviso a;
    a.tipo = 1;
    a.titulo = std::move(titulo);
    a.detalhe = std::move(detalhe);
    a.inicio = inicio;
    a.fim = fim;
    return a;
}

} // namespace

std::vector<Aviso> checkLaterality(const Entrada& e)
{
    std::vector<Aviso> out;
    const std::string& texto = e.texto;
    const std::uint64_t corpo = std::min<std::uint64_t>(e.inicioCorpo, texto.size());
    const std::vector<Mencao> corpoM = lateralidade::findMentions(texto, corpo, texto.size(), false);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> conclusoes;
    for (const Secao& s : splitSections(e)) {
        if (s.tipo == 1) {
            conclusoes.emplace_back(s.fimTitulo, s.fim);
        }
    }
    auto naImpressao = [&](const Mencao& m) {
        for (const auto& [b, f] : conclusoes) {
            if (m.inicio >= b && m.inicio < f) {
                return true;
            }
        }
        return false;
    };
    std::map<std::string, Resumo> todo;
    std::map<std::string, Resumo> achados;
    for (const Mencao& m : corpoM) {
        todo[m.orgao].add(m.lado);
        if (!naImpressao(m)) {
            achados[m.orgao].add(m.lado);
        }
    }
    std::set<std::uint64_t> relatadas;

    // 1. Impression against findings.
    for (const Mencao& m : corpoM) {
        if (!naImpressao(m) || (m.lado != 1 && m.lado != 2)) {
            continue;
        }
        const auto it = achados.find(m.orgao);
        if (it == achados.end() || it->second.ambos || it->second.has(m.lado) ||
            !it->second.has(opposite(m.lado))) {
            continue;
        }
        relatadas.insert(m.inicio);
        out.push_back(
            item(fill("Impressão: %1; achados: %2", {lateralidade::sideLabel(m.orgao, m.lado),
                                                     lateralidade::sideLabel(m.orgao, opposite(m.lado))}),
                 fill("Na impressão o lado é %1, mas no resto do laudo este órgão (%2) só aparece do lado "
                      "%3. Confira o lado; o texto não muda sozinho.",
                      {sideWord(m.lado), translateText(m.orgao.c_str()), sideWord(opposite(m.lado))}),
                 m.inicio, m.fim));
    }

    const std::string& descricao =
        !e.exameAberto.descricao.empty() ? e.exameAberto.descricao : e.exameLaudo.descricao;
    std::vector<std::pair<std::string, std::vector<Mencao>>> fontes;
    std::vector<Mencao> tituloM;
    if (!e.titulo.empty()) {
        tituloM = lateralidade::findMentions(e.titulo, 0, e.titulo.size(), false);
        fontes.emplace_back("Título", tituloM);
    }
    if (!descricao.empty()) {
        fontes.emplace_back("Exame", lateralidade::findMentions(descricao, 0, descricao.size(), true));
    }
    const std::vector<Mencao> pedidoM = lateralidade::findMentions(e.pedido, 0, e.pedido.size(), true);

    // 2. Request against title.
    if (!e.titulo.empty()) {
        bool feito = false;
        for (const Mencao& r : pedidoM) {
            if (feito || (r.lado != 1 && r.lado != 2)) {
                continue;
            }
            for (const Mencao& t : tituloM) {
                if (t.orgao != r.orgao || t.lado != opposite(r.lado)) {
                    continue;
                }
                std::uint64_t b = kNoPosition;
                std::uint64_t f = kNoPosition;
                const std::size_t k = texto.find(e.titulo);
                if (k != std::string::npos) {
                    b = t.inicio + k;
                    f = t.fim + k;
                }
                out.push_back(
                    item(fill("Pedido: %1; título: %2", {span(e.pedido, r), span(e.titulo, t)}),
                         translateText("O pedido do exame e o título do laudo dizem lados diferentes do "
                                       "mesmo órgão. Confira qual lado foi examinado; o texto não muda "
                                       "sozinho."),
                         b, f));
                feito = true;
                break;
            }
        }
    }

    // 3. Request against text.
    for (const Mencao& r : pedidoM) {
        if (r.lado != 1 && r.lado != 2) {
            continue;
        }
        const auto it = todo.find(r.orgao);
        if (it == todo.end() || it->second.ambos || it->second.has(r.lado)) {
            continue;
        }
        int feitos = 0;
        for (const Mencao& b : corpoM) {
            if (b.orgao != r.orgao || b.lado != opposite(r.lado) || relatadas.count(b.inicio)) {
                continue;
            }
            if (feitos == 3) {
                break;
            }
            relatadas.insert(b.inicio);
            ++feitos;
            out.push_back(
                item(fill("Pedido: %1; texto: %2", {span(e.pedido, r), span(texto, b)}),
                     translateText("O pedido do exame diz um lado, mas o texto só fala do outro lado deste "
                                   "órgão. Confira o lado; o texto não muda sozinho."),
                     b.inicio, b.fim));
        }
    }

    // 4 and 5. Title and exam description against text.
    std::set<std::string> orgaosRelatados;
    for (const auto& [rotulo, mencoes] : fontes) {
        const bool eTitulo = rotulo == "Título";
        for (const Mencao& s : mencoes) {
            if ((s.lado != 1 && s.lado != 2) || orgaosRelatados.count(s.orgao)) {
                continue;
            }
            const auto it = todo.find(s.orgao);
            if (it == todo.end() || it->second.ambos || it->second.has(s.lado)) {
                continue;
            }
            int feitos = 0;
            for (const Mencao& b : corpoM) {
                if (b.orgao != s.orgao || b.lado != opposite(s.lado) || relatadas.count(b.inicio)) {
                    continue;
                }
                if (feitos == 3) {
                    break;
                }
                orgaosRelatados.insert(s.orgao);
                relatadas.insert(b.inicio);
                ++feitos;
                const std::string rs = lateralidade::sideLabel(s.orgao, s.lado);
                out.push_back(item(
                    fill(eTitulo ? "Título: %1; texto: %2" : "Exame: %1; texto: %2",
                         {rs, lateralidade::sideLabel(b.orgao, b.lado)}),
                    fill(eTitulo
                             ? "O título do laudo diz %1, mas o texto só fala do lado %2. Confira o lado."
                             : "A descrição do exame diz %1, mas o texto só fala do lado %2. Confira o lado.",
                         {rs, sideWord(b.lado)}),
                    b.inicio, b.fim));
            }
        }
    }
    return out;
}

} // namespace qd::report::verificador
