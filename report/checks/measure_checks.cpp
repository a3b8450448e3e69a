// Text-versus-image measurement check, and the runner of the seven checks.
#include "report/checks/check_messages.h"
#include "report/checks/report_checks.h"
#include "report/text/image_measure_text.h"
#include "report/text/measure_check.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace qd::report::verificador {

namespace {

using medidas::MedidaImagem;

bool inList(std::string_view w, std::initializer_list<std::string_view> l)
{
    return std::find(l.begin(), l.end(), w) != l.end();
}

bool isLimb(std::string_view k)
{
    return inList(k, {"joelho", "ombro", "quadril", "tornozelo", "punho", "cotovelo", "mao", "pe", "coxa",
                      "perna", "braco"});
}

const std::vector<std::string>& sideExemptPhrases()
{
    static const std::vector<std::string> v = [] {
        const char* frases[] = {"veia renal",
                                "veias renais",
                                "renal vein",
                                "vena renal",
                                "lobo hepatico",
                                "lobos hepaticos",
                                "segmento hepatico",
                                "segmentos hepaticos",
                                "hepatic segment",
                                "figado",
                                "hepatico",
                                "hepatica",
                                "hepaticos",
                                "hepaticas",
                                "liver",
                                "hepatic",
                                "higado",
                                "tireoide",
                                "tireoidiano",
                                "tireoidiana",
                                "tiroide",
                                "tiroides",
                                "thyroid",
                                "istmo",
                                "isthmus",
                                "aorta",
                                "aortico",
                                "aortica",
                                "aortic",
                                "cava",
                                "pancreas",
                                "pancreatico",
                                "pancreatica",
                                "pancreatic",
                                "linha media",
                                "midline",
                                "linea media",
                                "mediastino",
                                "mediastinal",
                                "mediastinum",
                                "traqueia",
                                "traquea",
                                "trachea",
                                "esofago",
                                "esophagus",
                                "esophageal",
                                "bexiga",
                                "bladder",
                                "vejiga",
                                "vesical",
                                "utero",
                                "uterino",
                                "uterina",
                                "uterus",
                                "uterine",
                                "prostata",
                                "prostatico",
                                "prostatica",
                                "prostate",
                                "vertebra",
                                "vertebras",
                                "vertebrae",
                                "vertebral body",
                                "corpo vertebral",
                                "sacro",
                                "sacrum",
                                "sacral",
                                "coluna",
                                "spine",
                                "columna",
                                "baco",
                                "spleen",
                                "bazo",
                                "esplenico",
                                "esplenica",
                                "splenic",
                                "estomago",
                                "stomach",
                                "duodeno",
                                "duodenal",
                                "colon",
                                "sigmoide",
                                "sigmoid",
                                "reto",
                                "rectum",
                                "recto",
                                "corpo caloso",
                                "corpus callosum",
                                "cuerpo calloso"};
        std::vector<std::string> r;
        for (const char* f : frases) {
            r.push_back(" " + std::string(f) + " ");
        }
        return r;
    }();
    return v;
}

std::string fill(const char* modelo, std::initializer_list<std::string> valores)
{
    std::string r = translateText(modelo);
    for (const std::string& v : valores) {
        r = fillPlaceholder(r, v);
    }
    return r;
}

std::uint64_t positionKey(const Aviso& a)
{
    if (a.inicio == kNoPosition || a.fim == kNoPosition || a.fim < a.inicio) {
        return 0;
    }
    return a.inicio + 1;
}

} // namespace

bool isPairedOrgan(std::string_view chave)
{
    return inList(chave, {"pulmao", "rim", "adrenal", "ovario", "testiculo", "mama", "axila", "parotida",
                          "submandibular", "orbita"});
}

bool namesSideExemptStructure(std::string_view texto, std::uint64_t p)
{
    p = std::min<std::uint64_t>(p, texto.size());
    std::size_t b = 0;
    for (std::size_t k = p; k > 0; --k) {
        const char c = texto[k - 1];
        if (c == '\n' || c == '.' || c == ';') {
            b = k;
            break;
        }
    }
    std::size_t e = texto.size();
    for (std::size_t k = p; k < texto.size(); ++k) {
        const char c = texto[k];
        if (c == '\n' || c == '.' || c == ';') {
            e = k;
            break;
        }
    }
    std::string junta = " ";
    for (const Palavra& w : splitWords(foldText(texto.substr(b, e - b)).texto)) {
        junta += w.texto + " ";
    }
    for (const std::string& f : sideExemptPhrases()) {
        if (junta.find(f) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string measureLabel(const MedidaImagem& m)
{
    std::string r = inList(m.tipo, {"régua", "bidirecional", "círculo", "comprimento livre", "ROI elipse",
                                    "ROI retângulo"})
                        ? translateText(m.tipo.c_str())
                        : m.tipo;
    if (!m.rotulo.empty()) {
        r += " " + m.rotulo;
    }
    return r;
}

std::string measureDescription(const MedidaImagem& m)
{
    return measureLabel(m) + " " + measureValueText(m);
}

std::string organDisplayName(const std::string& nome)
{
    return translateText(nome.c_str());
}

std::vector<Aviso> checkImageMeasures(const Entrada& e)
{
    std::vector<Aviso> out;
    if (e.medidas.empty()) {
        return out;
    }
    const std::uint64_t b = std::min<std::uint64_t>(e.inicioCorpo, e.texto.size());
    const ConferenciaMedidas c = compareCitedMeasures(std::string_view(e.texto).substr(b), e.medidas);
    std::set<std::int32_t> relatadas;
    for (const ItemConferencia& it : c.itens) {
        // Verdicts map to the pair kinds of the check: 0 agrees, 1 size,
        // 2 side, 3 organ, 4 no candidate; "varias" is an ambiguous pair and
        // "mesmoLocal" a pair tied to the cited place.
        if (it.veredito == confere || it.veredito == semMedida || it.citada < 0 ||
            static_cast<std::size_t>(it.citada) >= c.citadas.size() || it.varias ||
            (it.veredito == valorDiferente && !it.mesmoLocal) || it.medida < 0 ||
            static_cast<std::size_t>(it.medida) >= e.medidas.size()) {
            continue;
        }
        const medidas::MedidaTexto& ci = c.citadas[static_cast<std::size_t>(it.citada)];
        const MedidaImagem& m = e.medidas[static_cast<std::size_t>(it.medida)];
        Aviso a;
        a.inicio = b + ci.inicio;
        a.fim = b + ci.fim;
        a.medida = m.id;
        if (it.veredito == valorDiferente || it.veredito == localDiferente) {
            a.tipo = 3;
            a.titulo =
                it.veredito == valorDiferente
                    ? fill("%1 no texto; %2 mede %3", {ci.texto, measureLabel(m), measureValueText(m)})
                    : fill("%1 (%2) no texto; a medida da imagem é de: %3",
                           {ci.texto, organDisplayName(ci.orgaoRotulo), organDisplayName(m.orgaoRotulo)});
            a.detalhe =
                translateText("Medida do laudo que não bate com a feita na imagem ligada a ela (lado, órgão "
                              "ou imagem citada; tolerância de arredondamento). Clique para ir ao trecho e "
                              "abrir a medida. O texto não muda: você decide.");
        } else {
            if (ci.lado != 1 && ci.lado != 2) {
                continue;
            }
            const bool membro =
                isLimb(ci.orgao) && m.origemLado == 1 && (m.orgao.empty() || m.orgao == ci.orgao);
            const bool par = isPairedOrgan(ci.orgao) && (m.orgao.empty() || isPairedOrgan(m.orgao));
            if (!(membro || par) || namesSideExemptStructure(e.texto, a.inicio)) {
                continue;
            }
            a.tipo = 8;
            const bool certo = m.origemLado == 1 && !m.ladoInferido;
            const char* modelo =
                certo
                    ? (ci.lado == 1 ? "%1 à direita no texto; a medida está à esquerda do paciente"
                                    : "%1 à esquerda no texto; a medida está à direita do paciente")
                    : (ci.lado == 1 ? "%1 à direita no texto; a medida parece estar à esquerda do paciente"
                                    : "%1 à esquerda no texto; a medida parece estar à direita do paciente");
            a.titulo = fill(modelo, {ci.texto});
            a.detalhe =
                fill("A medida da imagem com este valor (%1; %2) fica do outro lado do paciente, nunca pelo "
                     "lado da tela. Confira o lado; o texto não muda sozinho.",
                     {measureDescription(m), m.local.empty() ? std::string("-") : m.local});
            const char* fonte = nullptr;
            const char* estimado =
                " Lado estimado pela posição no corpo, pela orientação do paciente no DICOM (campo "
                "largo, longe da linha média).";
            if (m.ladoInferido) {
                fonte = estimado;
            } else if (m.origemLado == 1) {
                fonte = " Lado pelo nome dado à medida.";
            } else if (m.origemLado == 2) {
                fonte = " Lado pelo órgão contornado no ponto da medida.";
            } else if (m.origemLado == 3) {
                fonte = estimado;
            } else if (m.origemLado == 4) {
                fonte = " Lado pela lateralidade gravada na imagem (DICOM).";
            }
            if (fonte) {
                a.detalhe += translateText(fonte);
            }
        }
        relatadas.insert(it.medida);
        out.push_back(std::move(a));
    }
    for (const std::int32_t k : c.naoCitadas) {
        if (k < 0 || static_cast<std::size_t>(k) >= e.medidas.size() || relatadas.count(k)) {
            continue;
        }
        const MedidaImagem& m = e.medidas[static_cast<std::size_t>(k)];
        Aviso a;
        a.tipo = 4;
        a.titulo = fill("Na imagem, fora do laudo: %1", {measureDescription(m)});
        a.detalhe =
            m.local.empty()
                ? translateText("Medida feita na imagem que o laudo não cita. Clique para abrir a medida.")
                : fill("Medida feita na imagem (%1) que o laudo não cita. Clique para abrir a medida.",
                       {m.local});
        a.medida = m.id;
        out.push_back(std::move(a));
    }
    return out;
}

std::vector<Aviso> runChecks(const Entrada& e)
{
    using Check = std::vector<Aviso> (*)(const Entrada&);
    static constexpr Check kChecks[] = {
        checkPatient,    checkCriticalCommunication, checkUnreviewedAssistantText, checkLaterality,
        checkSavedForms, checkImageMeasures,         checkTemplateLeftovers};
    std::vector<Aviso> todos;
    for (Check check : kChecks) {
        std::vector<Aviso> itens = check(e);
        std::stable_sort(itens.begin(), itens.end(),
                         [](const Aviso& a, const Aviso& b) { return positionKey(a) < positionKey(b); });
        for (Aviso& a : itens) {
            todos.push_back(std::move(a));
        }
    }
    std::set<std::tuple<std::uint32_t, std::uint64_t, std::uint64_t, std::string>> vistos;
    std::vector<Aviso> out;
    for (Aviso& a : todos) {
        if (vistos.emplace(a.tipo, a.inicio, a.fim, a.titulo).second) {
            out.push_back(std::move(a));
        }
    }
    return out;
}

} // namespace qd::report::verificador
