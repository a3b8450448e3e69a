// Rewritten sentences, exam regions, learned items and the preferences block.
#include "report/learn/rewrites.h"

#include "report/templates/template_text.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace qd::app {

namespace {

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string lowerAscii(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool isUnit(const std::string& letters)
{
    static const std::vector<std::string> units = {"g",  "m",  "s",  "t",  "x",  "mm", "cm",  "ml",
                                                   "cc", "mg", "kg", "hu", "uh", "ms", "mhz", "mmhg"};
    const std::string l = lowerAscii(letters);
    return std::find(units.begin(), units.end(), l) != units.end();
}

bool isStopWord(const std::string& w)
{
    static const std::vector<std::string> stop = {
        "para",           "pelo",      "pela",        "pelos",         "pelas",          "entre",
        "sobre",          "como",      "mais",        "menos",         "este",           "esta",
        "estes",          "estas",     "isto",        "desta",         "deste",          "apresenta",
        "apresentando",   "observa",   "observase",   "notase",        "nota",           "sinais",
        "aspecto",        "dentro",    "limites",     "significativa", "significativas", "significativo",
        "significativos", "alteracao", "alteracoes",  "achados",       "achado",         "evidencia",
        "evidencias",     "demonstra", "identificase"};
    return std::find(stop.begin(), stop.end(), w) != stop.end();
}

bool hasNegationOrNormal(const std::vector<std::string>& words)
{
    return std::any_of(words.begin(), words.end(), isNegationOrNormalWord);
}

std::uint64_t fnv1a(const std::string& bytes)
{
    std::uint64_t h = 0x14650fb0739d0383ULL;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

struct Rule
{
    const char* key;
    const char* label;
    std::vector<std::string> beginnings;
    std::vector<std::string> whole;
};

const std::vector<Rule>& regionRules()
{
    static const std::vector<Rule> rules = {
        {"coluna", "Coluna", {"coluna", "lombar", "lombossacr", "dorsal", "sacrococcig"}, {"cervical"}},
        {"mama", "Mama", {"mama", "mamari", "mamograf"}, {}},
        {"coracao", "Coração", {"coraca", "cardi", "coronar"}, {}},
        {"cranio",
         "Crânio",
         {"cranio", "cranian", "encefal", "cerebr", "cabeca", "hipofis", "neuro"},
         {"sela"}},
        {"face", "Face", {"face", "seios", "mandibul", "orbita", "temporais", "mastoid"}, {"atm"}},
        {"pescoco", "Pescoço", {"pescoco", "tireoid", "tiroid", "laring", "cervicais"}, {}},
        {"torax", "Tórax", {"torax", "torac", "pulm", "mediastin", "chest"}, {}},
        {"prostata", "Próstata", {"prostat"}, {}},
        {"abdome",
         "Abdome",
         {"abdom", "pelv", "figado", "hepat", "renal", "rins", "urotomograf", "urograf", "enterograf",
          "pancrea", "biliar", "colangio", "utero", "ovario", "abdomen"},
         {"rim"}},
        {"joelho", "Joelho", {"joelho"}, {}},
        {"ombro", "Ombro", {"ombro"}, {}},
        {"quadril", "Quadril", {"quadril", "coxofemoral", "bacia"}, {}},
        {"tornozelo", "Tornozelo", {"tornozelo"}, {}},
        {"punho", "Punho", {"punho"}, {}},
        {"cotovelo", "Cotovelo", {"cotovelo"}, {}},
        {"mao", "Mão", {}, {"mao", "maos"}},
        {"pe", "Pé", {}, {"pe", "pes"}},
    };
    return rules;
}

void pairGap(const std::vector<std::string>& a, const std::vector<std::string>& b, std::size_t a0,
             std::size_t a1, std::size_t b0, std::size_t b1, std::vector<RewritePair>& out)
{
    if (a0 >= a1 || b0 >= b1)
        return;
    struct Candidate
    {
        double score;
        std::size_t i;
        std::size_t j;
    };
    std::vector<Candidate> candidates;
    for (std::size_t i = a0; i < a1; ++i)
        for (std::size_t j = b0; j < b1; ++j)
            if (isRewritePair(a[i], b[j]))
                candidates.push_back({wordDice(textWords(a[i]), textWords(b[j])), i, j});
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& x, const Candidate& y) {
        if (x.score != y.score)
            return x.score > y.score;
        if (x.i != y.i)
            return x.i < y.i;
        return x.j < y.j;
    });
    std::vector<char> usedA(a1 - a0, 0), usedB(b1 - b0, 0);
    std::vector<std::pair<std::size_t, std::size_t>> accepted;
    for (const Candidate& c : candidates) {
        if (usedA[c.i - a0] || usedB[c.j - b0])
            continue;
        usedA[c.i - a0] = usedB[c.j - b0] = 1;
        accepted.emplace_back(c.i, c.j);
    }
    std::sort(accepted.begin(), accepted.end());
    for (const auto& [i, j] : accepted)
        out.push_back({a[i], b[j]});
}

} // namespace

std::string trimWhitespace(const std::string& text)
{
    std::size_t a = 0, b = text.size();
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (a < b && blank(text[a]))
        ++a;
    while (b > a && blank(text[b - 1]))
        --b;
    return text.substr(a, b - a);
}

std::vector<std::string> reportSentences(const std::vector<std::string>& paragraphs)
{
    std::vector<std::string> out;
    for (const std::string& p : paragraphs)
        for (const std::string& piece : modelo::splitSentences(p)) {
            const std::string t = trimWhitespace(piece);
            if (!modelo::normalizeText(t).empty())
                out.push_back(t);
        }
    return out;
}

std::vector<std::string> textWords(const std::string& text)
{
    return modelo::splitWords(modelo::normalizeText(text));
}

bool isNegationOrNormalWord(const std::string& word)
{
    static const std::vector<std::string> exact = {"sem",    "nao",     "nada",     "livre",
                                                   "livres", "ausente", "ausentes", "ausencia"};
    static const std::vector<std::string> prefixes = {"normal",    "preservad", "habitua", "usua",
                                                      "inalterad", "conservad", "integr"};
    if (std::find(exact.begin(), exact.end(), word) != exact.end())
        return true;
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](const std::string& p) { return word.rfind(p, 0) == 0; });
}

int scanNumbers(const std::string& text, std::string* masked)
{
    int count = 0;
    std::size_t i = 0;
    const auto copy = [&](std::size_t from, std::size_t to) {
        if (masked)
            masked->append(text, from, to - from);
    };
    while (i < text.size()) {
        const char c = text[i];
        if (!isAsciiDigit(c)) {
            copy(i, i + 1);
            ++i;
            continue;
        }
        if (i > 0 && isAsciiLetter(text[i - 1])) {
            std::size_t j = i;
            while (j < text.size() && (isAsciiLetter(text[j]) || isAsciiDigit(text[j])))
                ++j;
            copy(i, j);
            i = j;
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && isAsciiDigit(text[j]))
            ++j;
        while (j + 1 < text.size() && (text[j] == ',' || text[j] == '.') && isAsciiDigit(text[j + 1])) {
            ++j;
            while (j < text.size() && isAsciiDigit(text[j]))
                ++j;
        }
        std::size_t k = j;
        while (k < text.size() && isAsciiLetter(text[k]))
            ++k;
        if (k > j && !isUnit(text.substr(j, k - j))) {
            copy(i, k);
            i = k;
            continue;
        }
        ++count;
        if (masked)
            *masked += 'X';
        i = j;
    }
    return count;
}

std::string maskNumbers(const std::string& text)
{
    std::string out;
    scanNumbers(text, &out);
    return out;
}

double wordDice(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    if (a.empty() || b.empty())
        return 0;
    std::multiset<std::string> pool(b.begin(), b.end());
    int common = 0;
    for (const std::string& w : a) {
        const auto it = pool.find(w);
        if (it != pool.end()) {
            pool.erase(it);
            ++common;
        }
    }
    return 2.0 * common / static_cast<double>(a.size() + b.size());
}

bool isRewritePair(const std::string& draft, const std::string& final)
{
    if (draft.size() > 300 || final.size() > 300)
        return false;
    const std::vector<std::string> a = textWords(draft);
    const std::vector<std::string> b = textWords(final);
    if (a.size() < 2 || a.size() > 40 || b.size() < 2 || b.size() > 40)
        return false;
    if (hasNegationOrNormal(a) != hasNegationOrNormal(b))
        return false;
    if (scanNumbers(draft) != scanNumbers(final))
        return false;
    for (const std::string& w : a) {
        if (w.size() < 4 || isNegationOrNormalWord(w) || isStopWord(w))
            continue;
        if (std::find(b.begin(), b.end(), w) != b.end())
            return wordDice(a, b) >= 0.2;
    }
    return false;
}

std::vector<RewritePair> alignRewrites(const std::vector<std::string>& draftParagraphs,
                                       const std::vector<std::string>& finalParagraphs)
{
    std::vector<std::string> a = reportSentences(draftParagraphs);
    std::vector<std::string> b = reportSentences(finalParagraphs);
    if (a.size() > 400)
        a.resize(400);
    if (b.size() > 400)
        b.resize(400);
    std::vector<RewritePair> out;
    if (a.empty() || b.empty())
        return out;
    std::vector<std::string> na, nb;
    for (const std::string& s : a)
        na.push_back(modelo::normalizeText(s));
    for (const std::string& s : b)
        nb.push_back(modelo::normalizeText(s));
    const std::size_t n = a.size(), m = b.size();
    std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            common[i][j] =
                na[i] == nb[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    std::size_t i = 0, j = 0, gA = 0, gB = 0;
    while (i < n && j < m) {
        if (na[i] == nb[j]) {
            pairGap(a, b, gA, i, gB, j, out);
            ++i;
            ++j;
            gA = i;
            gB = j;
        } else if (common[i + 1][j] >= common[i][j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    pairGap(a, b, gA, n, gB, m, out);
    return out;
}

bool anyWordMatches(const std::vector<std::string>& words, const std::vector<std::string>& beginnings,
                    const std::vector<std::string>& wholeWords)
{
    for (const std::string& w : words) {
        for (const std::string& b : beginnings)
            if (w.rfind(b, 0) == 0)
                return true;
        for (const std::string& h : wholeWords)
            if (w == h)
                return true;
    }
    return false;
}

std::string examRegion(const std::string& description)
{
    const std::vector<std::string> words = textWords(description);
    for (const Rule& r : regionRules())
        if (anyWordMatches(words, r.beginnings, r.whole))
            return r.key;
    return {};
}

std::string regionLabel(const std::string& key)
{
    if (key.empty())
        return "Qualquer região";
    for (const Rule& r : regionRules())
        if (key == r.key)
            return r.label;
    return key;
}

bool isUnlearnable(const std::string& sentence)
{
    return modelo::normalizeText(sentence).empty() || sentence.find("[removido]") != std::string::npos ||
           sentence.find("[data]") != std::string::npos || sentence.find('<') != std::string::npos ||
           sentence.find('>') != std::string::npos || scanNumbers(sentence) > 0;
}

std::string learnedItemId(const std::string& modality, const std::string& region, const std::string& draft)
{
    const std::uint64_t h = fnv1a(modality + "|" + region + "|" + modelo::normalizeText(draft));
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(h));
    return buffer;
}

int learnCorrections(std::vector<LearnedItem>& items, const std::vector<RewritePair>& pairs,
                     const std::string& modality, const std::string& region, const std::string& now,
                     std::set<std::string>* learnedIds)
{
    const std::string code = modelo::normalizeModality(modality);
    int count = 0;
    for (const RewritePair& pair : pairs) {
        const std::string d = trimWhitespace(pair.draft);
        const std::string f = trimWhitespace(pair.final);
        if (isUnlearnable(d) || isUnlearnable(f))
            continue;
        const std::string nd = modelo::normalizeText(d);
        const std::string nf = modelo::normalizeText(f);
        if (nd == nf || !isRewritePair(d, f))
            continue;
        const std::string id = learnedItemId(code, region, d);
        if (learnedIds && learnedIds->count(id))
            continue;
        items.erase(std::remove_if(items.begin(), items.end(),
                                   [&](const LearnedItem& it) {
                                       return it.modalidade == code && it.regiao == region &&
                                              modelo::normalizeText(it.sovra) == nf &&
                                              modelo::normalizeText(it.medico) == nd;
                                   }),
                    items.end());
        auto found =
            std::find_if(items.begin(), items.end(), [&](const LearnedItem& it) { return it.id == id; });
        if (found == items.end()) {
            items.push_back({id, code, region, d, f, 1, now, now});
        } else {
            found->vezes = modelo::normalizeText(found->medico) == nf ? found->vezes + 1 : 1;
            found->sovra = d;
            found->medico = f;
            found->ultima = now;
        }
        if (learnedIds)
            learnedIds->insert(id);
        ++count;
    }
    while (items.size() > kLearnedItemsMax) {
        auto victim = items.begin();
        for (auto it = items.begin(); it != items.end(); ++it)
            if (it->vezes < victim->vezes || (it->vezes == victim->vezes && it->ultima < victim->ultima))
                victim = it;
        items.erase(victim);
    }
    return count;
}

bool removeLearnedItem(std::vector<LearnedItem>& items, const std::string& id)
{
    const auto it =
        std::find_if(items.begin(), items.end(), [&](const LearnedItem& i) { return i.id == id; });
    if (it == items.end())
        return false;
    items.erase(it);
    return true;
}

std::vector<LearnedItem> selectPreferences(const std::vector<LearnedItem>& items, const std::string& modality,
                                           const std::string& region, std::size_t maxCount,
                                           std::size_t maxBytes)
{
    const std::string code = modelo::normalizeModality(modality);
    std::vector<LearnedItem> kept;
    for (const LearnedItem& it : items)
        if ((it.modalidade.empty() || (!code.empty() && code == it.modalidade)) &&
            (it.regiao.empty() || it.regiao == region))
            kept.push_back(it);
    std::stable_sort(kept.begin(), kept.end(), [](const LearnedItem& a, const LearnedItem& b) {
        if (a.regiao.empty() != b.regiao.empty())
            return !a.regiao.empty();
        if (a.vezes != b.vezes)
            return a.vezes > b.vezes;
        return a.ultima > b.ultima;
    });
    std::vector<LearnedItem> chosen;
    std::size_t used = 0;
    for (const LearnedItem& it : kept) {
        if (chosen.size() >= maxCount)
            break;
        const std::size_t size = it.sovra.size() + it.medico.size();
        if (used + size > maxBytes)
            continue;
        used += size;
        chosen.push_back(it);
    }
    return chosen;
}

std::string quoteForPreference(const std::string& sentence)
{
    std::string s = sentence;
    for (char& c : s) {
        if (c == '"')
            c = '\'';
        else if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    }
    return "\"" + trimWhitespace(s) + "\"";
}

std::string preferencesBlock(const std::vector<LearnedItem>& chosen)
{
    if (chosen.empty())
        return {};
    std::string out = "<preferencias_redacao>\n";
    for (const LearnedItem& it : chosen)
        out += "- prefira " + quoteForPreference(it.medico) + " a " + quoteForPreference(it.sovra) + "\n";
    out += "</preferencias_redacao>";
    return out;
}

} // namespace qd::app
