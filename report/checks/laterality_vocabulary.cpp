// Laterality vocabulary and the organ-with-side mentions of a text.
#include "report/checks/laterality_vocabulary.h"

#include "report/checks/check_input.h"
#include "report/checks/check_messages.h"

#include <algorithm>
#include <map>

namespace qd::report::lateralidade {

namespace {

using verificador::Palavra;

std::vector<std::string> wordsOf(const std::string& forma)
{
    std::vector<std::string> r;
    for (const Palavra& p : verificador::splitWords(forma)) {
        r.push_back(p.texto);
    }
    return r;
}

const std::map<std::string, std::vector<const Forma*>, std::less<>>& formsByFirstWord()
{
    static const std::map<std::string, std::vector<const Forma*>, std::less<>> m = [] {
        std::map<std::string, std::vector<const Forma*>, std::less<>> r;
        for (const Forma& f : organForms()) {
            r[f.palavras.front()].push_back(&f);
        }
        return r;
    }();
    return m;
}

bool inSet(std::string_view w, std::initializer_list<std::string_view> set)
{
    return std::find(set.begin(), set.end(), w) != set.end();
}

std::int32_t sideOfWord(std::string_view w)
{
    if (inSet(w, {"direito", "direita", "direitos", "direitas", "dir", "dto", "dta", "derecho", "derecha",
                  "derechos", "derechas", "right"})) {
        return 1;
    }
    if (inSet(w, {"esquerdo", "esquerda", "esquerdos", "esquerdas", "esq", "esqdo", "esqda", "izquierdo",
                  "izquierda", "izquierdos", "izquierdas", "izq", "left"})) {
        return 2;
    }
    if (inSet(w, {"bilateral", "bilaterais", "bilateralmente", "ambos", "ambas", "bilaterales", "bilaterally",
                  "both"})) {
        return 3;
    }
    return 0;
}

} // namespace

const std::vector<Orgao>& organTable()
{
    static const std::vector<Orgao> t = {
        {"rim",
         {"rim", "renal", "loja renal", "pelve renal", "seio renal", "rinon", "kidney"},
         {"rins", "renais", "rinones", "kidneys", "renales"}},
        {"ureter",
         {"ureter", "ureteral", "juncao ureteropielica", "jup", "juncao ureterovesical", "juv"},
         {"ureteres", "ureterais"}},
        {"pulmão",
         {"pulmao",           "pulmonar",          "hemitorax",       "lobo superior",
          "lobo inferior",    "lobo medio",        "base pulmonar",   "apice pulmonar",
          "campo pulmonar",   "seio costofrenico", "hilo pulmonar",   "hilo",
          "cavidade pleural", "derrame pleural",   "pulmon",          "lung",
          "upper lobe",       "lower lobe",        "lobulo superior", "lobulo inferior",
          "hemithorax",       "pleural effusion"},
         {"pulmoes", "pulmonares", "hemitoraces", "bases pulmonares", "campos pulmonares",
          "seios costofrenicos", "hilos", "derrames pleurais", "pulmones", "lungs"}},
        {"hemidiafragma",
         {"hemidiafragma", "cupula diafragmatica"},
         {"hemidiafragmas", "cupulas diafragmaticas"}},
        {"mama",
         {"mama", "mamaria", "mamario", "mamilo", "breast"},
         {"mamas", "mamarias", "mamarios", "mamilos", "breasts"}},
        {"axila", {"axila", "axilar", "regiao axilar", "axilla"}, {"axilas", "axilares", "axillae"}},
        {"ovário",
         {"ovario", "ovariana", "ovariano", "anexo", "anexial", "tuba uterina", "trompa", "ovary"},
         {"ovaries", "ovarios", "anexos", "anexiais", "tubas", "trompas"}},
        {"testículo",
         {"testiculo", "testicular", "epididimo", "hemibolsa", "bolsa testicular", "testis", "testicle"},
         {"testicles", "testiculos", "testiculares", "epididimos"}},
        {"adrenal",
         {"adrenal", "suprarrenal", "glandula adrenal", "glandula suprarrenal"},
         {"adrenais", "suprarrenais"}},
        {"seio maxilar", {"seio maxilar", "maxilar"}, {"seios maxilares", "maxilares"}},
        {"seio frontal", {"seio frontal"}, {"seios frontais"}},
        {"órbita",
         {"orbita", "orbitaria", "globo ocular", "nervo optico", "cristalino", "orbit"},
         {"orbitas", "globos oculares", "nervos opticos"}},
        {"orelha",
         {"orelha", "ouvido", "mastoide", "conduto auditivo", "osso temporal", "coclea", "oido", "ear"},
         {"orelhas", "ouvidos", "mastoides", "ossos temporais"}},
        {"hemisfério cerebral",
         {"hemisferio cerebral", "hemisferio"},
         {"hemisferios cerebrais", "hemisferios"}},
        {"hemisfério cerebelar", {"hemisferio cerebelar"}, {"hemisferios cerebelares"}},
        {"lobo frontal", {"lobo frontal"}, {"lobos frontais"}},
        {"lobo temporal", {"lobo temporal"}, {"lobos temporais"}},
        {"lobo parietal", {"lobo parietal"}, {"lobos parietais"}},
        {"lobo occipital", {"lobo occipital"}, {"lobos occipitais"}},
        {"ventrículo lateral", {"ventriculo lateral"}, {"ventriculos laterais"}},
        {"tálamo", {"talamo", "talamica"}, {"talamos"}},
        {"hipocampo", {"hipocampo", "hipocampal"}, {"hipocampos"}},
        {"parótida", {"parotida", "parotidea", "parotid"}, {"parotidas"}},
        {"submandibular", {"glandula submandibular", "submandibular"}, {"submandibulares"}},
        {"carótida",
         {"carotida", "carotidea", "carotideo", "bulbo carotideo", "carotida interna", "carotida comum",
          "carotida externa", "carotid"},
         {"carotidas", "carotideas", "carotideos"}},
        {"artéria vertebral", {"arteria vertebral"}, {"arterias vertebrais"}},
        {"artéria ilíaca",
         {"arteria iliaca", "iliaca comum", "iliaca externa", "iliaca interna"},
         {"arterias iliacas", "iliacas"}},
        {"fossa ilíaca", {"fossa iliaca"}, {"fossas iliacas"}},
        {"femoral",
         {"arteria femoral", "veia femoral", "femoral comum", "femoral superficial"},
         {"femorais"}},
        {"jugular", {"jugular", "veia jugular"}, {"jugulares"}},
        {"região inguinal",
         {"regiao inguinal", "inguinal", "canal inguinal"},
         {"regioes inguinais", "inguinais"}},
        {"hipocôndrio", {"hipocondrio"}, {"hipocondrios"}},
        {"flanco", {"flanco"}, {"flancos"}},
        {"joelho", {"joelho", "rodilla", "knee"}, {"joelhos", "rodillas", "knees"}},
        {"ombro", {"ombro", "glenoumeral", "hombro", "shoulder"}, {"ombros", "hombros", "shoulders"}},
        {"quadril",
         {"quadril", "coxofemoral", "acetabulo", "cadera", "hip"},
         {"quadris", "coxofemorais", "caderas", "hips"}},
        {"tornozelo", {"tornozelo", "tobillo", "ankle"}, {"tornozelos", "tobillos", "ankles"}},
        {"punho", {"punho", "muneca", "wrist"}, {"punhos", "munecas", "wrists"}},
        {"cotovelo", {"cotovelo", "codo", "elbow"}, {"cotovelos", "codos", "elbows"}},
        {"mão", {"mao", "mano", "hand"}, {"maos", "manos", "hands"}},
        {"pé", {"pe", "pie", "foot"}, {"pes", "pies", "feet"}},
        {"fêmur", {"femur"}, {"femures", "femurs"}},
        {"tíbia", {"tibia"}, {"tibias"}},
        {"fíbula", {"fibula", "perone"}, {"fibulas", "perones"}},
        {"úmero", {"umero", "humero", "humerus"}, {"umeros", "humeros"}},
        {"clavícula", {"clavicula", "clavicle"}, {"claviculas", "clavicles"}},
        {"escápula", {"escapula", "scapula"}, {"escapulas"}},
        {"calcâneo", {"calcaneo", "calcaneus"}, {"calcaneos"}},
        {"patela", {"patela", "rotula", "patella"}, {"patelas", "rotulas"}},
    };
    return t;
}

const std::vector<Forma>& organForms()
{
    static const std::vector<Forma> f = [] {
        std::vector<Forma> r;
        for (const Orgao& o : organTable()) {
            for (const std::string& s : o.formas) {
                r.push_back(Forma{&o, false, wordsOf(s)});
            }
            for (const std::string& s : o.formasPlural) {
                r.push_back(Forma{&o, true, wordsOf(s)});
            }
        }
        return r;
    }();
    return f;
}

const std::set<std::string, std::less<>>& organFirstWords()
{
    static const std::set<std::string, std::less<>> s = [] {
        std::set<std::string, std::less<>> r = {"lsd", "lid", "lse", "lie"};
        for (const Forma& f : organForms()) {
            r.insert(f.palavras.front());
        }
        return r;
    }();
    return s;
}

const std::set<std::string, std::less<>>& feminineOrgans()
{
    static const std::set<std::string, std::less<>> s = {"mama",
                                                         "axila",
                                                         "órbita",
                                                         "orelha",
                                                         "parótida",
                                                         "carótida",
                                                         "artéria vertebral",
                                                         "artéria ilíaca",
                                                         "fossa ilíaca",
                                                         "região inguinal",
                                                         "mão",
                                                         "tíbia",
                                                         "fíbula",
                                                         "clavícula",
                                                         "escápula",
                                                         "patela",
                                                         "jugular"};
    return s;
}

std::vector<Mencao> findMentions(std::string_view texto, std::uint64_t from, std::uint64_t to,
                                 bool allowLetters)
{
    std::vector<Mencao> out;
    const std::uint64_t end = std::min<std::uint64_t>(to, texto.size());
    if (from >= end) {
        return out;
    }
    const verificador::TextoDobrado f = verificador::foldText(texto.substr(from, end - from));
    const std::vector<Palavra> w = verificador::splitWords(f.texto);
    const std::size_t n = w.size();
    auto at = [&](std::uint64_t folded) { return from + f.posicoes[folded]; };
    auto letterSide = [&](std::size_t k) -> std::int32_t {
        if (!allowLetters || (k + 1 < n && !w[k + 1].inicioOracao)) {
            return 0;
        }
        return w[k].texto == "d" ? 1 : w[k].texto == "e" ? 2 : 0;
    };
    const auto& first = organFirstWords();
    const auto& porPrimeira = formsByFirstWord();

    std::vector<Mencao> brutas;
    std::size_t i = 0;
    while (i < n) {
        const std::string& wi = w[i].texto;
        if (wi == "lsd" || wi == "lid" || wi == "lse" || wi == "lie") {
            const std::int32_t lado = (wi == "lsd" || wi == "lid") ? 1 : 2;
            brutas.push_back(Mencao{"pulmão", lado, at(w[i].inicio), at(w[i].fim), at(w[i].inicio)});
            ++i;
            continue;
        }
        const auto candidatas = porPrimeira.find(wi);
        if (first.find(wi) == first.end() || candidatas == porPrimeira.end()) {
            ++i;
            continue;
        }
        const Forma* melhor = nullptr;
        for (const Forma* fm : candidatas->second) {
            const std::size_t k = fm->palavras.size();
            if (k > n - i || (melhor && k <= melhor->palavras.size())) {
                continue;
            }
            bool ok = true;
            for (std::size_t j = 1; j < k && ok; ++j) {
                ok = !w[i + j].inicioOracao && w[i + j].texto == fm->palavras[j];
            }
            if (ok) {
                melhor = fm;
            }
        }
        if (!melhor) {
            ++i;
            continue;
        }
        const std::size_t k = melhor->palavras.size();
        const Palavra& ultima = w[i + k - 1];
        if (melhor->plural) {
            brutas.push_back(
                Mencao{melhor->orgao->nome, 3, at(w[i].inicio), at(ultima.fim), at(w[i].inicio)});
            i += k;
            continue;
        }
        std::int32_t lado = 0;
        std::uint64_t posLado = 0;
        std::uint64_t fim = ultima.fim;
        for (std::size_t j = i + k; j < n && j < i + k + 4; ++j) {
            if (w[j].inicioOracao) {
                break;
            }
            std::int32_t s = sideOfWord(w[j].texto);
            if (s == 0) {
                s = letterSide(j);
            }
            if (s == 1 || s == 2) {
                const bool relativa =
                    j != 0 && j + 2 < n && !w[j + 1].inicioOracao && !w[j + 2].inicioOracao &&
                    inSet(w[j - 1].texto, {"a", "the", "la", "para", "hacia"}) &&
                    (inSet(w[j + 1].texto, {"do", "da", "dos", "das", "del"}) ||
                     (w[j + 1].texto == "of" && w[j + 2].texto == "the") ||
                     (w[j + 1].texto == "de" && inSet(w[j + 2].texto, {"la", "los", "las"})));
                if (relativa) {
                    break;
                }
            }
            if (s != 0) {
                if (lado == 0) {
                    lado = s;
                    posLado = w[j].inicio;
                } else if (s != lado) {
                    lado = 3;
                }
                fim = w[j].fim;
                continue;
            }
            if (lado != 0) {
                if (w[j].texto != "e") {
                    break;
                }
            } else if (first.count(w[j].texto)) {
                break;
            }
        }
        std::uint64_t inicio = w[i].inicio;
        if (lado == 0 && i > 0 && !w[i].inicioOracao) {
            const std::size_t j = w[i - 1].texto == "sided" ? i - 1 : i;
            if (j > 0 && !w[j].inicioOracao && (w[j - 1].texto == "left" || w[j - 1].texto == "right")) {
                lado = w[j - 1].texto == "left" ? 2 : 1;
                inicio = w[j - 1].inicio;
                posLado = inicio;
                fim = ultima.fim;
            }
        }
        if (lado != 0) {
            brutas.push_back(Mencao{melhor->orgao->nome, lado, at(inicio), at(fim), at(posLado)});
        }
        i += k;
    }
    for (Mencao& m : brutas) {
        const bool repetida = m.lado != 3 && std::any_of(out.begin(), out.end(), [&](const Mencao& k) {
                                  return k.orgao == m.orgao && k.inicioLado == m.inicioLado;
                              });
        if (!repetida) {
            out.push_back(std::move(m));
        }
    }
    return out;
}

std::string sideLabel(std::string_view orgao, std::int32_t lado)
{
    const std::string nome(orgao);
    const std::string traduzido = verificador::translateText(nome.c_str());
    const char* modelo = "%1 (bilateral)";
    if (lado != 3) {
        const bool feminino = feminineOrgans().count(nome) > 0;
        if (lado == 1) {
            modelo = feminino ? "%1 direita" : "%1 direito";
        } else {
            modelo = feminino ? "%1 esquerda" : "%1 esquerdo";
        }
    }
    return verificador::fillPlaceholder(verificador::translateText(modelo), traduzido);
}

std::vector<MencaoLetra> sideLetters(std::string_view texto, std::uint64_t from, std::uint64_t to,
                                     bool allowLetters)
{
    std::vector<MencaoLetra> r;
    for (const Mencao& m : findMentions(texto, from, to, allowLetters)) {
        const std::int32_t letra = m.lado == 1 ? 'D' : m.lado == 2 ? 'E' : m.lado == 3 ? 'A' : 0;
        r.push_back(MencaoLetra{m.orgao, letra, m.inicio, m.fim});
    }
    return r;
}

} // namespace qd::report::lateralidade
