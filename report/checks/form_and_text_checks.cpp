// Saved RADS forms against the report, template leftovers, unreviewed
// assistant text and an uncommunicated critical finding.
#include "dicom/text/ascii_text.h"
#include "report/checks/check_messages.h"
#include "report/checks/rads_mentions.h"
#include "report/checks/report_checks.h"
#include "report/checks/sections.h"

#include <cctype>

namespace qd::report {

std::string unreviewedCountText(std::int64_t n)
{
    if (n <= 0) {
        return {};
    }
    if (n == 1) {
        return "1 trecho do Sovra não conferido";
    }
    return std::to_string(n) + " trechos do Sovra não conferidos";
}

} // namespace qd::report

namespace qd::report::verificador {

namespace {

std::string cradsRule(const std::string& sistema, std::string categoria)
{
    if (sistema == "c" && categoria.size() >= 2 && categoria[0] == 'C') {
        categoria.erase(0, 1);
    }
    return categoria;
}

bool agrees(const std::string& citada, const std::vector<std::string>& aceitas)
{
    bool soDigitos = !citada.empty();
    for (char c : citada) {
        soDigitos = soDigitos && c >= '0' && c <= '9';
    }
    for (const std::string& a : aceitas) {
        if (a == citada) {
            return true;
        }
        if (soDigitos && a.size() > citada.size() && a.compare(0, citada.size(), citada) == 0 &&
            !(a[citada.size()] >= '0' && a[citada.size()] <= '9')) {
            return true;
        }
    }
    return false;
}

} // namespace

std::vector<Aviso> checkSavedForms(const Entrada& e)
{
    std::vector<Aviso> out;
    if (e.radsSalvos.empty()) {
        return out;
    }
    const std::uint64_t b = std::min<std::uint64_t>(e.inicioCorpo, e.texto.size());
    std::vector<MencaoRads> corpo = findRadsMentions(std::string_view(e.texto).substr(b));
    for (MencaoRads& m : corpo) {
        m.inicio += b;
        m.fim += b;
    }
    std::vector<ResumoFormulario> resumos;
    for (const RadsSalvo& f : e.radsSalvos) {
        const std::vector<MencaoRads> ms = findRadsMentions(f.classificacao);
        if (ms.empty()) {
            continue;
        }
        ResumoFormulario r;
        r.sistema = ms[0].sistema;
        r.categoria = cradsRule(r.sistema, ms[0].categoria);
        r.trecho = f.classificacao.substr(ms[0].inicio, ms[0].fim - ms[0].inicio);
        r.aceitas.push_back(r.categoria);
        for (const std::string& l : f.lesoes) {
            const std::vector<MencaoRads> ml = findRadsMentions(l);
            if (!ml.empty() && ml[0].sistema == r.sistema) {
                r.aceitas.push_back(cradsRule(r.sistema, ml[0].categoria));
                r.trechosLesoes.push_back(l.substr(ml[0].inicio, ml[0].fim - ml[0].inicio));
            }
        }
        resumos.push_back(std::move(r));
    }
    for (const ResumoFormulario& r : resumos) {
        const std::string nome = radsDisplayName(r.sistema);
        bool citado = false;
        for (const MencaoRads& m : corpo) {
            if (m.sistema != r.sistema) {
                continue;
            }
            citado = true;
            if (agrees(cradsRule(m.sistema, m.categoria), r.aceitas)) {
                continue;
            }
            Aviso a;
            a.tipo = 2;
            a.titulo = std::string(qd::dicom::trimAscii(
                           std::string_view(e.texto).substr(m.inicio, m.fim - m.inicio))) +
                       " no laudo; formulário: " + r.trecho;
            a.detalhe = "O formulário " + nome + " salvo deste exame dá " + r.trecho;
            if (!r.trechosLesoes.empty()) {
                a.detalhe += " (lesões: ";
                for (std::size_t k = 0; k < r.trechosLesoes.size(); ++k) {
                    a.detalhe += (k > 0 ? ", " : "") + r.trechosLesoes[k];
                }
                a.detalhe += ")";
            }
            a.detalhe += ". Confira qual categoria vale; o texto não muda sozinho.";
            a.inicio = m.inicio;
            a.fim = m.fim;
            out.push_back(std::move(a));
        }
        if (!citado) {
            Aviso a;
            a.tipo = 2;
            a.titulo = nome + " do formulário (" + r.trecho + ") não está no laudo";
            a.detalhe = "Há um formulário " + nome +
                        " salvo deste exame, mas o laudo não cita a categoria. Se ela deve ir ao laudo, use "
                        "\"Enviar ao laudo\" na janela do " +
                        nome + ".";
            out.push_back(std::move(a));
        }
    }
    return out;
}

std::vector<Aviso> checkTemplateLeftovers(const Entrada& e)
{
    std::vector<Aviso> out;
    const std::uint64_t b = std::min<std::uint64_t>(e.inicioCorpo, e.texto.size());
    const std::string_view corpo = std::string_view(e.texto).substr(b);
    const TextoDobrado f = foldText(corpo);
    const std::string_view d = f.texto;
    auto mapped = [&](std::size_t p) { return b + f.posicoes[std::min(p, d.size())]; };
    auto written = [&](std::size_t x, std::size_t y) {
        return std::string(e.texto.substr(mapped(x), mapped(y) - mapped(x)));
    };
    const std::string detalhe = translateText("Parece texto de rascunho ou de modelo que ficou no laudo. "
                                              "Clique para ir ao trecho; o texto não muda sozinho.");
    auto over = [&](std::size_t x, std::size_t y, std::string titulo) {
        Aviso a;
        a.tipo = 5;
        a.titulo = std::move(titulo);
        a.detalhe = detalhe;
        a.inicio = mapped(x);
        a.fim = mapped(y);
        out.push_back(std::move(a));
    };
    auto sobrou = [&](const std::string& v) { return fillPlaceholder(translateText("Sobrou \"%1\""), v); };
    auto xRunEnd = [&](std::size_t fim) {
        if (fim + 1 < d.size() && (d[fim] == ',' || d[fim] == '.') && d[fim + 1] == 'x') {
            std::size_t k = fim + 1;
            while (k < d.size() && d[k] == 'x') {
                ++k;
            }
            return k;
        }
        return fim;
    };

    std::size_t coberto = 0; // "x,xx" is one leftover, not "x,xx" and "xx"
    for (const Palavra& w : splitWords(d)) {
        if (w.inicio < coberto) {
            continue;
        }
        if (w.texto == "sugestoes" || w.texto == "sugestao" || w.texto == "conferir") {
            over(w.inicio, w.fim, sobrou(written(w.inicio, w.fim)));
            continue;
        }
        const bool soX = w.texto.find_first_not_of('x') == std::string::npos;
        if (soX && w.texto.size() >= 2) {
            const std::size_t fim = xRunEnd(w.fim);
            over(w.inicio, fim, sobrou(written(w.inicio, fim)));
            coberto = fim;
        } else if (w.texto == "x") {
            const std::size_t fim = xRunEnd(w.fim);
            if (fim != w.fim) {
                over(w.inicio, fim, sobrou(written(w.inicio, fim)));
                coberto = fim;
            }
        }
    }

    for (std::size_t p = 0; p < d.size();) {
        std::size_t k = p;
        while (k < d.size() && d[k] == '?') {
            ++k;
        }
        if (k - p >= 2) {
            over(p, k, sobrou(std::string(k - p, '?')));
            p = k;
            continue;
        }
        k = p;
        while (k < d.size() && d[k] == '_') {
            ++k;
        }
        if (k - p >= 3) {
            over(p, k, translateText("Campo do modelo vazio (\"___\")"));
            p = k;
            continue;
        }
        if (d[p] == '[' || d[p] == '{') {
            const char fecha = d[p] == '[' ? ']' : '}';
            std::size_t q = std::string_view::npos;
            for (std::size_t j = p + 1; j < d.size() && j <= p + 41; ++j) {
                if (d[j] == '\n') {
                    break;
                }
                if (d[j] == fecha) {
                    q = j;
                    break;
                }
            }
            if (q != std::string_view::npos) {
                over(p, q + 1, fillPlaceholder(translateText("Campo do modelo: %1"), written(p, q + 1)));
                p = q + 1;
                continue;
            }
        }
        ++p;
    }

    for (const Secao& s : splitSections(e)) {
        bool vazia = s.inicioTexto >= s.fim;
        if (!vazia) {
            vazia = true;
            for (std::uint64_t k = s.inicioTexto; k < s.fim && vazia; ++k) {
                vazia = std::string_view("\t\n\r -:").find(e.texto[k]) != std::string_view::npos;
            }
        }
        if (vazia) {
            Aviso a;
            a.tipo = 5;
            a.titulo = fillPlaceholder(translateText("Seção \"%1\" vazia"), s.titulo);
            a.detalhe =
                translateText("Este título do laudo não tem texto embaixo. Escreva ou apague o título.");
            a.inicio = s.inicio;
            a.fim = s.fimTitulo;
            out.push_back(std::move(a));
        }
    }
    return out;
}

std::vector<Aviso> checkUnreviewedAssistantText(const Entrada& e)
{
    std::vector<Aviso> out;
    if (e.sugestoes.empty()) {
        return out;
    }
    Aviso a;
    a.tipo = 6;
    for (const auto& [b, f] : e.sugestoes) {
        if (b != kNoPosition && f != kNoPosition && f >= b && f <= e.texto.size()) {
            a.inicio = b;
            a.fim = f;
            break;
        }
    }
    a.titulo = "Há " + unreviewedCountText(static_cast<std::int64_t>(e.sugestoes.size()));
    a.detalhe =
        std::string("Texto do Sovra com o fundo \"sugestão — conferir\" que você ainda não aceitou. ") +
        // The editor's shortcuts as this platform writes them (Ctrl where macOS shows ⌘).
        "Ctrl+Shift+B aceita o trecho, Ctrl+Shift+D rejeita, Ctrl+Shift+H vai à próxima, Ctrl+Shift+T aceita "
        "tudo" +
        ". É só aviso: dá para seguir mesmo assim, e a marca nunca vai para o PDF nem para a cópia.";
    out.push_back(std::move(a));
    return out;
}

std::vector<Aviso> checkCriticalCommunication(const Entrada& e)
{
    std::vector<Aviso> out;
    if (e.critico.estado < 1) {
        return out;
    }
    Aviso a;
    a.tipo = 7;
    a.abreComunicacao = true;
    if (e.critico.estado == 1) {
        a.titulo = translateText("Possível achado crítico; comunicação não registrada");
        a.detalhe = fillPlaceholder(
            translateText(
                "A leitura do laudo salvo sugere achado crítico (%1) e não há comunicação registrada. "
                "\"Ir para\" abre o registro. Sugestão — conferir."),
            e.critico.achados.empty() ? std::string("-") : e.critico.achados);
    } else {
        a.titulo = translateText("Achado crítico marcado; comunicação não registrada");
        a.detalhe =
            translateText("Você marcou achado crítico neste exame e ainda não há registro de com quem falou. "
                          "\"Ir para\" abre o registro da comunicação. Sugestão — conferir.");
    }
    out.push_back(std::move(a));
    return out;
}

} // namespace qd::report::verificador
