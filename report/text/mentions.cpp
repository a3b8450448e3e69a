// Organ and side mentions: vocabulary, relative positions ("à direita do"),
// lung-lobe abbreviations in capitals and a capital D or E after an organ.
#include "report/text/mentions.h"

#include <array>

namespace qd::report::medidas {

namespace {

struct Orgao
{
    const char* chave;
    const char* rotulo;
    std::vector<std::pair<const char*, Lado>> termos;
};

std::vector<OrgaoTermo> buildVocabulary()
{
    const std::vector<Orgao> orgaos = {
        {"pulmao",
         "pulmão",
         {{"pulmao", 0},
          {"pulmoes", 0},
          {"pulmonar", 0},
          {"pulmonares", 0},
          {"lobo superior", 0},
          {"lobo inferior", 0},
          {"lobos superior", 0},
          {"lobos inferior", 0},
          {"lobos inferiores", 0},
          {"lobos superiores", 0},
          {"lobo medio", 1},
          {"lingula", 2},
          {"lingular", 2},
          {"hemitorax", 0},
          {"lung", 0},
          {"lungs", 0},
          {"pulmon", 0},
          {"pulmones", 0},
          {"upper lobe", 0},
          {"lower lobe", 0},
          {"middle lobe", 1},
          {"lobulo superior", 0},
          {"lobulo inferior", 0},
          {"lobulo medio", 1}}},
        {"figado",
         "fígado",
         {{"figado", 0},
          {"hepatico", 0},
          {"hepatica", 0},
          {"hepaticos", 0},
          {"hepaticas", 0},
          {"liver", 0},
          {"higado", 0}}},
        {"vesicula", "vesícula biliar", {{"vesicula biliar", 0}, {"vesicula", 0}}},
        {"baco", "baço", {{"baco", 0}, {"esplenico", 0}, {"esplenica", 0}, {"spleen", 0}, {"bazo", 0}}},
        {"pancreas", "pâncreas", {{"pancreas", 0}, {"pancreatico", 0}, {"pancreatica", 0}}},
        {"rim",
         "rim",
         {{"rim", 0},
          {"rins", 0},
          {"renal", 0},
          {"renais", 0},
          {"kidney", 0},
          {"kidneys", 0},
          {"rinon", 0},
          {"rinones", 0}}},
        {"adrenal",
         "adrenal",
         {{"adrenal", 0},
          {"adrenais", 0},
          {"suprarrenal", 0},
          {"suprarrenais", 0},
          {"supra-renal", 0},
          {"adrenal gland", 0}}},
        {"bexiga", "bexiga", {{"bexiga", 0}, {"vesical", 0}}},
        {"prostata", "próstata", {{"prostata", 0}, {"prostatico", 0}, {"prostatica", 0}}},
        {"utero",
         "útero",
         {{"utero", 0},
          {"uterino", 0},
          {"uterina", 0},
          {"miometrio", 0},
          {"miometrial", 0},
          {"endometrio", 0},
          {"endometrial", 0}}},
        {"ovario",
         "ovário",
         {{"ovario", 0},
          {"ovarios", 0},
          {"ovariano", 0},
          {"ovariana", 0},
          {"anexial", 0},
          {"ovary", 0},
          {"ovaries", 0}}},
        {"testiculo",
         "testículo",
         {{"testiculo", 0}, {"testiculos", 0}, {"testicular", 0}, {"testis", 0}, {"testicle", 0}}},
        {"mama",
         "mama",
         {{"mama", 0}, {"mamas", 0}, {"mamario", 0}, {"mamaria", 0}, {"breast", 0}, {"breasts", 0}}},
        {"axila", "axila", {{"axila", 0}, {"axilar", 0}, {"axilares", 0}}},
        {"tireoide",
         "tireoide",
         {{"tireoide", 0},
          {"tiroide", 0},
          {"tireoidiano", 0},
          {"tireoidiana", 0},
          {"tireoideo", 0},
          {"thyroid", 0},
          {"tiroides", 0}}},
        {"parotida", "parótida", {{"parotida", 0}, {"parotidas", 0}}},
        {"submandibular", "submandibular", {{"submandibular", 0}}},
        {"orbita", "órbita", {{"orbita", 0}, {"orbitaria", 0}}},
        {"encefalo",
         "encéfalo",
         {{"cerebro", 0},
          {"cerebral", 0},
          {"encefalo", 0},
          {"encefalico", 0},
          {"lobo frontal", 0},
          {"lobo parietal", 0},
          {"lobo temporal", 0},
          {"lobo occipital", 0}}},
        {"cerebelo", "cerebelo", {{"cerebelo", 0}, {"cerebelar", 0}}},
        {"aorta", "aorta", {{"aorta", 0}, {"aortico", 0}, {"aortica", 0}}},
        {"joelho",
         "joelho",
         {{"joelho", 0}, {"joelhos", 0}, {"knee", 0}, {"knees", 0}, {"rodilla", 0}, {"rodillas", 0}}},
        {"ombro",
         "ombro",
         {{"ombro", 0}, {"ombros", 0}, {"shoulder", 0}, {"shoulders", 0}, {"hombro", 0}, {"hombros", 0}}},
        {"quadril",
         "quadril",
         {{"quadril", 0}, {"quadris", 0}, {"hip", 0}, {"hips", 0}, {"cadera", 0}, {"caderas", 0}}},
        {"tornozelo",
         "tornozelo",
         {{"tornozelo", 0}, {"tornozelos", 0}, {"ankle", 0}, {"ankles", 0}, {"tobillo", 0}, {"tobillos", 0}}},
        {"punho",
         "punho",
         {{"punho", 0}, {"punhos", 0}, {"wrist", 0}, {"wrists", 0}, {"muneca", 0}, {"munecas", 0}}},
        {"cotovelo",
         "cotovelo",
         {{"cotovelo", 0}, {"cotovelos", 0}, {"elbow", 0}, {"elbows", 0}, {"codo", 0}, {"codos", 0}}},
        {"mao", "mão", {{"mao", 0}, {"maos", 0}, {"hand", 0}, {"hands", 0}, {"mano", 0}, {"manos", 0}}},
        {"pe", "pé", {{"pe", 0}, {"pes", 0}, {"foot", 0}, {"feet", 0}, {"pie", 0}, {"pies", 0}}},
        {"coxa",
         "coxa",
         {{"coxa", 0}, {"coxas", 0}, {"thigh", 0}, {"thighs", 0}, {"muslo", 0}, {"muslos", 0}}},
        {"perna",
         "perna",
         {{"perna", 0}, {"pernas", 0}, {"leg", 0}, {"legs", 0}, {"pierna", 0}, {"piernas", 0}}},
        {"braco",
         "braço",
         {{"braco", 0}, {"bracos", 0}, {"arm", 0}, {"arms", 0}, {"brazo", 0}, {"brazos", 0}}},
    };
    std::vector<OrgaoTermo> v;
    for (const Orgao& o : orgaos) {
        for (const auto& [termo, lado] : o.termos) {
            v.push_back(OrgaoTermo{termo, o.chave, o.rotulo, lado});
        }
    }
    // The lung-lobe abbreviations point here.
    v.push_back(OrgaoTermo{"", "pulmao", "pulmão", 0});
    return v;
}

const OrgaoTermo& lobeEntry()
{
    return organVocabulary().back();
}

struct PalavraLado
{
    std::string_view w;
    Lado lado;
};

constexpr std::array<PalavraLado, 24> kSideWords = {{
    {"direito", 1},        {"direita", 1},    {"direitos", 1},   {"direitas", 1},    {"esquerdo", 2},
    {"esquerda", 2},       {"esquerdos", 2},  {"esquerdas", 2},  {"bilateral", 3},   {"bilaterais", 3},
    {"bilateralmente", 3}, {"ambos", 3},      {"ambas", 3},      {"right", 1},       {"left", 2},
    {"derecho", 1},        {"derecha", 1},    {"derechos", 1},   {"derechas", 1},    {"izquierdo", 2},
    {"izquierda", 2},      {"izquierdos", 2}, {"izquierdas", 2}, {"bilaterales", 3},
}};

constexpr std::array<PalavraLado, 5> kLobes = {{{"lsd", 1}, {"lid", 1}, {"lm", 1}, {"lse", 2}, {"lie", 2}}};

bool isUpperInput(const TextoDobrado& t, std::size_t folded)
{
    const std::uint64_t o = t.origem[folded];
    return o < t.texto.size() && t.texto[o] >= 'A' && t.texto[o] <= 'Z';
}

bool hasLowerInput(const TextoDobrado& t, std::size_t from, std::size_t to)
{
    for (std::size_t k = from; k < to; ++k) {
        const std::uint64_t o = t.origem[k];
        if (o < t.texto.size() && t.texto[o] >= 'a' && t.texto[o] <= 'z') {
            return true;
        }
    }
    return false;
}

bool isLetterRun(std::string_view run, const std::vector<OrgaoTermo>& voc)
{
    if (run == "hemitorax" || run == "lobo") {
        return true;
    }
    for (const OrgaoTermo& e : voc) {
        if (!e.termo.empty() && e.termo == run) {
            return true;
        }
    }
    return false;
}

// A side word that only places something beside another structure.
bool isRelativePosition(std::string_view s, std::size_t p, std::size_t end)
{
    std::size_t k = p;
    while (k > 0 && s[k - 1] == ' ') {
        --k;
    }
    std::size_t b = k;
    while (b > 0 && isLower(s[b - 1])) {
        --b;
    }
    const std::string_view w0 = s.substr(b, k - b);
    const std::string w1 = wordAfter(s, end);
    std::size_t after1 = end;
    while (after1 < s.size() && s[after1] == ' ') {
        ++after1;
    }
    after1 += w1.size();
    const std::string w2 = wordAfter(s, after1);
    if (w2.empty()) {
        return false;
    }
    if (w0 != "a" && w0 != "la" && w0 != "the" && w0 != "para" && w0 != "hacia") {
        return false;
    }
    if (w1 == "do" || w1 == "da" || w1 == "dos" || w1 == "das" || w1 == "del") {
        return true;
    }
    if (w1 == "of" && w2 == "the") {
        return true;
    }
    return w1 == "de" && (w2 == "los" || w2 == "las" || w2 == "la");
}

// The organ terms by their first letter, in vocabulary order.
const std::array<std::vector<const OrgaoTermo*>, 26>& byFirstLetter()
{
    static const std::array<std::vector<const OrgaoTermo*>, 26> idx = [] {
        std::array<std::vector<const OrgaoTermo*>, 26> r;
        const std::vector<OrgaoTermo>& voc = organVocabulary();
        for (std::size_t k = 0; k + 1 < voc.size(); ++k) {
            r[static_cast<std::size_t>(voc[k].termo[0] - 'a')].push_back(&voc[k]);
        }
        return r;
    }();
    return idx;
}

} // namespace

const std::vector<OrgaoTermo>& organVocabulary()
{
    static const std::vector<OrgaoTermo> v = buildVocabulary();
    return v;
}

std::string wordAfter(std::string_view s, std::size_t pos)
{
    while (pos < s.size() && s[pos] == ' ') {
        ++pos;
    }
    std::size_t e = pos;
    while (e < s.size() && isLower(s[e])) {
        ++e;
    }
    return std::string(s.substr(pos, e - pos));
}

std::vector<Mencao> findMentions(const TextoDobrado& t)
{
    const std::vector<OrgaoTermo>& voc = organVocabulary();
    const std::string_view s = t.dobrado;
    std::vector<Mencao> out;
    std::size_t p = 0;
    while (p < s.size()) {
        if (!isLower(s[p]) || (p > 0 && isAlnum(s[p - 1]))) {
            ++p;
            continue;
        }
        // 1. Organ term, the longest that stands as whole words.
        const OrgaoTermo* best = nullptr;
        for (const OrgaoTermo* e : byFirstLetter()[static_cast<std::size_t>(s[p] - 'a')]) {
            if (e->termo.size() > s.size() - p || s.compare(p, e->termo.size(), e->termo) != 0) {
                continue;
            }
            const std::size_t end = p + e->termo.size();
            if (end < s.size() && isAlnum(s[end])) {
                continue;
            }
            if (!best || e->termo.size() > best->termo.size()) {
                best = e;
            }
        }
        if (best) {
            const std::size_t end = p + best->termo.size();
            out.push_back(Mencao{p, end, false, 0, best});
            if (best->lado != 0) {
                out.push_back(Mencao{p, end, true, best->lado, nullptr});
            }
            p = end;
            continue;
        }
        // 2. Side word, unless it only tells a relative position.
        bool done = false;
        for (const PalavraLado& w : kSideWords) {
            if (w.w[0] == s[p] && wordAt(s, p, w.w)) {
                const std::size_t end = p + w.w.size();
                if (!isRelativePosition(s, p, end)) {
                    out.push_back(Mencao{p, end, true, w.lado, nullptr});
                }
                p = end;
                done = true;
                break;
            }
        }
        if (done) {
            continue;
        }
        // 3. Lung-lobe abbreviation, only in capitals.
        for (const PalavraLado& w : kLobes) {
            if (!wordAt(s, p, w.w)) {
                continue;
            }
            bool capitals = true;
            for (std::size_t k = p; k < p + w.w.size(); ++k) {
                capitals = capitals && isUpperInput(t, k);
            }
            if (capitals) {
                const std::size_t end = p + w.w.size();
                out.push_back(Mencao{p, end, false, 0, &lobeEntry()});
                out.push_back(Mencao{p, end, true, w.lado, nullptr});
                p = end;
                done = true;
            }
            break;
        }
        if (done) {
            continue;
        }
        // 4. A capital D or E right after an organ word ("rim E", "lobo D").
        if ((s[p] == 'd' || s[p] == 'e') && (p + 1 >= s.size() || !isAlnum(s[p + 1])) && isUpperInput(t, p) &&
            p >= 2 && s[p - 1] == ' ') {
            std::size_t b = p - 1;
            while (b > 0 && isLower(s[b - 1])) {
                --b;
            }
            const std::string_view run = s.substr(b, p - 1 - b);
            bool side = !run.empty() && isLetterRun(run, voc);
            // In a report written in capitals "RIM E OUTRO" is "and": the
            // letter is a side there only when it closes its clause.
            if (side && s[p] == 'e' && !hasLowerInput(t, b, p - 1)) {
                std::size_t q = p + 1;
                while (q < s.size() && s[q] == ' ') {
                    ++q;
                }
                side = q >= s.size() || std::string_view(".,;:!?)]\n").find(s[q]) != std::string_view::npos;
            }
            if (side) {
                out.push_back(Mencao{p, p + 1, true, s[p] == 'd' ? 1 : 2, nullptr});
            }
        }
        ++p;
    }
    return out;
}

OrgaoLado textOrganSide(std::string_view texto)
{
    const TextoDobrado t = foldText(texto);
    OrgaoLado r;
    bool haveSide = false;
    bool haveOrgan = false;
    for (const Mencao& m : findMentions(t)) {
        if (m.ehLado && !haveSide) {
            r.lado = m.lado;
            haveSide = true;
        } else if (!m.ehLado && !haveOrgan && m.termo) {
            r.orgao = m.termo->chave;
            r.orgaoRotulo = m.termo->rotulo;
            haveOrgan = true;
        }
    }
    return r;
}

std::string sideName(Lado lado)
{
    switch (lado) {
    case 1:
        return "direito";
    case 2:
        return "esquerdo";
    case 3:
        return "bilateral";
    default:
        return {};
    }
}

} // namespace qd::report::medidas
