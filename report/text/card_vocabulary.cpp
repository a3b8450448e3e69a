// Constant tables of the measurement cards and their lookups.
#include "report/text/card_vocabulary.h"

#include "dicom/text/ascii_text.h"

#include <map>
#include <utility>

namespace qd::report::medidalaudo {

namespace {

const std::vector<TipoLesao>& lesionTable()
{
    static const std::vector<TipoLesao> t = {
        {"cisto", "cisto", "cyst", "quiste"},
        {"nodulo", "nódulo", "nodule", "nódulo"},
        {"lesao", "lesão", "lesion", "lesión"},
        {"massa", "massa", "mass", "masa"},
        {"linfonodo", "linfonodo", "lymph node", "ganglio linfático"},
        {"calcificacao", "calcificação", "calcification", "calcificación"},
        {"calculo", "cálculo", "stone", "cálculo"},
        {"polipo", "pólipo", "polyp", "pólipo"},
    };
    return t;
}

const std::map<std::string, std::vector<std::string>, std::less<>>& groups()
{
    static const std::map<std::string, std::vector<std::string>, std::less<>> g = {
        {"geral", {"nodulo", "lesao", "cisto", "massa", "linfonodo", "calcificacao"}},
        {"neuro", {"lesao", "nodulo", "cisto"}},
        {"tireoide", {"nodulo", "cisto"}},
        {"pulmao", {"nodulo", "massa", "cisto"}},
        {"mama", {"nodulo", "cisto"}},
        {"figado", {"cisto", "nodulo", "lesao", "calcificacao"}},
        {"vesicula", {"calculo", "polipo", "lesao"}},
        {"baco", {"cisto", "nodulo", "lesao"}},
        {"pancreas", {"cisto", "nodulo", "lesao"}},
        {"adrenal", {"nodulo", "lesao"}},
        {"rim", {"cisto", "nodulo", "calculo", "lesao"}},
        {"bexiga", {"lesao", "calculo"}},
        {"prostata", {"nodulo", "lesao"}},
        {"utero", {"nodulo", "lesao"}},
        {"ovario", {"cisto", "lesao"}},
    };
    return g;
}

} // namespace

const std::vector<Orgao>& organTable()
{
    static const std::vector<Orgao> t = {
        {"encefalo", 0, "encéfalo", "no encéfalo", "brain", "encéfalo", "en el encéfalo", "neuro"},
        {"tireoide", 10, "tireoide", "na tireoide", "thyroid gland", "tiroides", "en la tiroides",
         "tireoide"},
        {"pulmao_d", 20, "pulmão direito", "no pulmão direito", "right lung", "pulmón derecho",
         "en el pulmón derecho", "pulmao"},
        {"pulmao_e", 20, "pulmão esquerdo", "no pulmão esquerdo", "left lung", "pulmón izquierdo",
         "en el pulmón izquierdo", "pulmao"},
        {"lsd", 21, "lobo superior direito", "no lobo superior direito", "right upper lobe",
         "lóbulo superior derecho", "en el lóbulo superior derecho", "pulmao"},
        {"lse", 21, "lobo superior esquerdo", "no lobo superior esquerdo", "left upper lobe",
         "lóbulo superior izquierdo", "en el lóbulo superior izquierdo", "pulmao"},
        {"lm", 22, "lobo médio", "no lobo médio", "right middle lobe", "lóbulo medio", "en el lóbulo medio",
         "pulmao"},
        {"lid", 23, "lobo inferior direito", "no lobo inferior direito", "right lower lobe",
         "lóbulo inferior derecho", "en el lóbulo inferior derecho", "pulmao"},
        {"lie", 23, "lobo inferior esquerdo", "no lobo inferior esquerdo", "left lower lobe",
         "lóbulo inferior izquierdo", "en el lóbulo inferior izquierdo", "pulmao"},
        {"mediastino", 24, "mediastino", "no mediastino", "mediastinum", "mediastino", "en el mediastino",
         "geral"},
        {"mama_d", 25, "mama direita", "na mama direita", "right breast", "mama derecha",
         "en la mama derecha", "mama"},
        {"mama_e", 25, "mama esquerda", "na mama esquerda", "left breast", "mama izquierda",
         "en la mama izquierda", "mama"},
        {"figado", 30, "fígado", "no fígado", "liver", "hígado", "en el hígado", "figado"},
        {"vesicula", 31, "vesícula biliar", "na vesícula biliar", "gallbladder", "vesícula biliar",
         "en la vesícula biliar", "vesicula"},
        {"baco", 32, "baço", "no baço", "spleen", "bazo", "en el bazo", "baco"},
        {"pancreas", 33, "pâncreas", "no pâncreas", "pancreas", "páncreas", "en el páncreas", "pancreas"},
        {"adrenal_d", 34, "adrenal direita", "na adrenal direita", "right adrenal gland",
         "suprarrenal derecha", "en la suprarrenal derecha", "adrenal"},
        {"adrenal_e", 34, "adrenal esquerda", "na adrenal esquerda", "left adrenal gland",
         "suprarrenal izquierda", "en la suprarrenal izquierda", "adrenal"},
        {"rim_d", 35, "rim direito", "no rim direito", "right kidney", "riñón derecho", "en el riñón derecho",
         "rim"},
        {"rim_e", 35, "rim esquerdo", "no rim esquerdo", "left kidney", "riñón izquierdo",
         "en el riñón izquierdo", "rim"},
        {"bexiga", 40, "bexiga", "na bexiga", "urinary bladder", "vejiga", "en la vejiga", "bexiga"},
        {"prostata", 41, "próstata", "na próstata", "prostate", "próstata", "en la próstata", "prostata"},
        {"utero", 42, "útero", "no útero", "uterus", "útero", "en el útero", "utero"},
        {"ovario_d", 43, "ovário direito", "no ovário direito", "right ovary", "ovario derecho",
         "en el ovario derecho", "ovario"},
        {"ovario_e", 43, "ovário esquerdo", "no ovário esquerdo", "left ovary", "ovario izquierdo",
         "en el ovario izquierdo", "ovario"},
    };
    return t;
}

const Orgao* findOrgan(std::string_view chave)
{
    if (chave.empty()) {
        return nullptr;
    }
    for (const Orgao& o : organTable()) {
        if (o.chave == chave) {
            return &o;
        }
    }
    return nullptr;
}

std::string organName(std::string_view chave, Lingua lingua)
{
    const Orgao* o = findOrgan(chave);
    if (!o) {
        return {};
    }
    return lingua == 1 ? o->nomeEn : lingua == 2 ? o->nomeEs : o->nome;
}

std::string organKeyForSegment(std::string_view rotulo)
{
    static const std::map<std::string, std::string, std::less<>> m = {
        {"brain", "encefalo"},
        {"thyroid_gland", "tireoide"},
        {"lung_upper_lobe_right", "lsd"},
        {"lung_middle_lobe_right", "lm"},
        {"lung_lower_lobe_right", "lid"},
        {"lung_upper_lobe_left", "lse"},
        {"lung_lower_lobe_left", "lie"},
        {"lung_right", "pulmao_d"},
        {"lung_left", "pulmao_e"},
        {"liver", "figado"},
        {"gallbladder", "vesicula"},
        {"spleen", "baco"},
        {"pancreas", "pancreas"},
        {"adrenal_gland_right", "adrenal_d"},
        {"adrenal_gland_left", "adrenal_e"},
        {"kidney_right", "rim_d"},
        {"kidney_left", "rim_e"},
        {"urinary_bladder", "bexiga"},
        {"prostate", "prostata"},
    };
    const auto it = m.find(rotulo);
    return it == m.end() ? std::string() : it->second;
}

std::string organKeyForWord(std::string_view palavra, std::int32_t lado)
{
    static const std::vector<std::string_view> unpaired = {
        "figado", "vesicula", "baco", "pancreas", "bexiga", "prostata", "utero", "tireoide", "encefalo"};
    static const std::vector<std::string_view> paired = {"pulmao", "rim", "adrenal", "ovario", "mama"};
    for (std::string_view w : unpaired) {
        if (w == palavra) {
            return std::string(w);
        }
    }
    if (lado != 1 && lado != 2) {
        return {};
    }
    for (std::string_view w : paired) {
        if (w == palavra) {
            return std::string(w) + (lado == 1 ? "_d" : "_e");
        }
    }
    return {};
}

std::string lesionTypeWord(std::string_view chave, Lingua lingua)
{
    for (const TipoLesao& t : lesionTable()) {
        if (t.chave == chave) {
            return lingua == 1 ? t.nomeEn : lingua == 2 ? t.nomeEs : t.nome;
        }
    }
    return {};
}

std::vector<std::string> lesionTypesForOrgan(std::string_view chave)
{
    const Orgao* o = findOrgan(chave);
    const auto& g = groups();
    const auto it = g.find(o ? std::string_view(o->grupo) : std::string_view("geral"));
    return it != g.end() ? it->second : g.at("geral");
}

std::string trimField(std::string_view t)
{
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    std::size_t b = 0;
    while (b < t.size() && space(t[b])) {
        ++b;
    }
    std::size_t e = t.size();
    while (e > b && (space(t[e - 1]) || t[e - 1] == '.')) {
        --e;
    }
    return std::string(t.substr(b, e - b));
}

std::string lesionTypeKey(std::string_view texto)
{
    const std::string t = qd::dicom::toAsciiLower(trimField(texto));
    for (const TipoLesao& row : lesionTable()) {
        if (t == qd::dicom::toAsciiLower(row.nome) || t == qd::dicom::toAsciiLower(row.nomeEn) ||
            t == qd::dicom::toAsciiLower(row.nomeEs)) {
            return row.chave;
        }
    }
    return {};
}

} // namespace qd::report::medidalaudo

namespace qd::report {

std::int32_t textLanguage(std::string_view codigo)
{
    const std::string two = qd::dicom::toAsciiLower(codigo.substr(0, 2));
    return two == "en" ? 1 : two == "es" ? 2 : 0;
}

} // namespace qd::report
