// Measurement extraction: one linear pass for the chains of numbers, then the
// context of each chain (sentence, clause, flags, labels, organ and side).
#include "report/text/measures.h"

#include <algorithm>
#include <array>

namespace qd::report::medidas {

namespace {

struct Unidade
{
    std::string_view palavra;
    std::int32_t codigo;
};

constexpr std::array<Unidade, 6> kUnidades = {
    {{"milimetros", 1}, {"milimetro", 1}, {"centimetros", 2}, {"centimetro", 2}, {"mm", 1}, {"cm", 2}}};

double factor(std::int32_t unidade)
{
    return unidade == 2 ? 10.0 : 1.0;
}

std::size_t skipBlanks(std::string_view s, std::size_t p)
{
    while (p < s.size() && s[p] == ' ') {
        ++p;
    }
    return p;
}

bool isDecimalPoint(std::string_view s, std::size_t k)
{
    return k > 0 && k + 1 < s.size() && isDigit(s[k - 1]) && isDigit(s[k + 1]);
}

bool endsSentence(std::string_view s, std::size_t k)
{
    const char c = s[k];
    if (c == '\n' || c == '!' || c == '?') {
        return true;
    }
    return c == '.' && !isDecimalPoint(s, k);
}

bool endsClause(std::string_view s, std::size_t k)
{
    if (endsSentence(s, k)) {
        return true;
    }
    const char c = s[k];
    if (c == '(' || c == ')' || c == ':' || c == ';' || c == '[' || c == ']') {
        return true;
    }
    return c == ',' && !isDecimalPoint(s, k);
}

// The conjunction "e" with a blank before it.
bool isClauseE(std::string_view s, std::size_t k)
{
    return k > 0 && s[k - 1] == ' ' && wordAt(s, k, "e");
}

std::size_t sentenceStart(std::string_view s, std::size_t a)
{
    for (std::size_t k = a; k > 0; --k) {
        if (endsSentence(s, k - 1)) {
            return k;
        }
    }
    return 0;
}

std::size_t sentenceEnd(std::string_view s, std::size_t b)
{
    for (std::size_t k = b; k < s.size(); ++k) {
        if (endsSentence(s, k)) {
            return k;
        }
    }
    return s.size();
}

std::size_t clauseStart(std::string_view s, std::size_t a)
{
    for (std::size_t k = a; k > 0; --k) {
        if (endsClause(s, k - 1) || isClauseE(s, k - 1)) {
            return k;
        }
    }
    return 0;
}

std::size_t clauseEnd(std::string_view s, std::size_t b)
{
    for (std::size_t k = b; k < s.size(); ++k) {
        if (endsClause(s, k) || isClauseE(s, k)) {
            return k;
        }
    }
    return s.size();
}

bool containsWord(std::string_view s, std::string_view w)
{
    for (std::size_t p = s.find(w); p != std::string_view::npos; p = s.find(w, p + 1)) {
        if (wordAt(s, p, w)) {
            return true;
        }
    }
    return false;
}

bool isThreshold(std::string_view antes)
{
    static constexpr std::array<std::string_view, 25> kLimiar = {"ate",
                                                                 "<",
                                                                 ">",
                                                                 "<=",
                                                                 ">=",
                                                                 "menor que",
                                                                 "menores que",
                                                                 "menor do que",
                                                                 "menores do que",
                                                                 "maior que",
                                                                 "maiores que",
                                                                 "maior do que",
                                                                 "maiores do que",
                                                                 "inferior a",
                                                                 "inferiores a",
                                                                 "superior a",
                                                                 "superiores a",
                                                                 "acima de",
                                                                 "abaixo de",
                                                                 "mais de",
                                                                 "menos de",
                                                                 "alem de",
                                                                 "excedendo",
                                                                 "limite de",
                                                                 "ultrapassando"};
    for (std::string_view w : kLimiar) {
        if (!endsWithWord(antes, w)) {
            continue;
        }
        if (w == "ate") {
            // "linfonodos medindo até 1,5 cm" gives the largest size found,
            // not a limit: the value is a finding.
            std::string_view resto = antes.substr(0, antes.size() - 3);
            while (!resto.empty() && resto.back() == ' ') {
                resto.remove_suffix(1);
            }
            if (endsWithWord(resto, "medindo") || endsWithWord(resto, "mede") ||
                endsWithWord(resto, "medem")) {
                continue;
            }
        }
        return true;
    }
    return false;
}

bool isTechnical(std::string_view antes)
{
    const std::size_t c = antes.rfind("corte");
    if (c != std::string_view::npos && (c == 0 || !isAlnum(antes[c - 1]))) {
        int palavras = 0;
        bool digito = false;
        for (std::size_t k = c + 5; k < antes.size(); ++k) {
            digito = digito || isDigit(antes[k]);
            if (isAlnum(antes[k]) && !isAlnum(antes[k - 1])) {
                ++palavras;
            }
        }
        if (palavras <= 3 && !digito && (endsWithWord(antes, "de") || endsWithWord(antes, "com"))) {
            return true;
        }
    }
    static constexpr std::array<std::string_view, 8> kTecnicos = {
        "reconstru",    "colima",    "incremento",         "espacamento",
        "intervalo de", "fatias de", "espessura de corte", "pitch"};
    // A verb of finding after the technical word starts a new statement:
    // "reconstruções MPR evidenciam nódulo de 8 mm" cites a finding.
    static constexpr std::array<std::string_view, 8> kAchado = {
        "evidenci", "demonstr", "mostr", "revel", "identific", "caracteriz", "observ", "visualiz"};
    std::size_t ultimo = std::string_view::npos;
    for (std::string_view w : kTecnicos) {
        const std::size_t k = antes.rfind(w);
        if (k != std::string_view::npos && (ultimo == std::string_view::npos || k > ultimo)) {
            ultimo = k;
        }
    }
    if (ultimo == std::string_view::npos) {
        return false;
    }
    for (std::size_t k = ultimo + 1; k < antes.size(); ++k) {
        if (!isLower(antes[k]) || (k > 0 && isAlnum(antes[k - 1]))) {
            continue;
        }
        for (std::string_view v : kAchado) {
            if (antes.compare(k, v.size(), v) == 0) {
                return false;
            }
        }
    }
    return true;
}

bool isPrior(std::string_view s, std::string_view oracaoAntes, std::string_view antes, std::size_t b,
             std::size_t depoisFim)
{
    static constexpr std::array<std::string_view, 10> kOracao = {
        "anteriormente",     "previamente",  "antes",         "exame anterior", "estudo anterior",
        "controle anterior", "exame previo", "estudo previo", "no anterior",    "do anterior"};
    for (std::string_view w : kOracao) {
        if (containsWord(oracaoAntes, w)) {
            return true;
        }
    }
    static constexpr std::array<std::string_view, 6> kAntes = {"media",  "mediam",  "media cerca de",
                                                               "era de", "eram de", "media aproximadamente"};
    for (std::string_view w : kAntes) {
        if (antes.size() >= w.size() && antes.compare(antes.size() - w.size(), w.size(), w) == 0 &&
            (antes.size() == w.size() || !isAlnum(antes[antes.size() - w.size() - 1]))) {
            return true;
        }
    }
    const std::size_t q = skipBlanks(s.substr(0, depoisFim), b);
    if (q < depoisFim && wordAt(s, q, "para")) {
        NumeroLido n;
        if (readNumber(s, skipBlanks(s, q + 4), n)) {
            return true;
        }
    }
    static constexpr std::array<std::string_view, 8> kDepois = {
        "anteriormente",        "previamente",     "no exame anterior", "no estudo anterior",
        "no controle anterior", "no exame previo", "no estudo previo",  "em exame anterior"};
    const std::string_view depois = s.substr(q, depoisFim > q ? depoisFim - q : 0);
    for (std::string_view w : kDepois) {
        if (depois.compare(0, w.size(), w) == 0 &&
            (depois.size() == w.size() || !isAlnum(depois[w.size()]))) {
            return true;
        }
    }
    return false;
}

struct CadeiaBruta
{
    std::vector<ItemCadeia> itens;
};

// Step 1: reads one chain at p; returns where the scan goes on. An
// abandoned chain (mmHg, cm H2O, cm³, mm/s) leaves `itens` empty.
std::size_t readChain(std::string_view s, const NumeroLido& primeiro, CadeiaBruta& cadeia)
{
    ItemCadeia cur;
    cur.numero = primeiro;
    for (;;) {
        std::size_t pos = cur.numero.fim;
        const std::size_t q = skipBlanks(s, pos);
        for (const Unidade& u : kUnidades) {
            if (s.compare(q, u.palavra.size(), u.palavra) != 0) {
                continue;
            }
            const std::size_t after = q + u.palavra.size();
            bool abandona = false;
            if (after < s.size()) {
                const char c = s[after];
                if (isLower(c) || c == '/' || isDigit(c) || c == '#') {
                    abandona = true;
                } else if (c == ' ') {
                    const std::size_t w = skipBlanks(s, after);
                    abandona = wordAt(s, w, "hg") || wordAt(s, w, "h2o");
                }
            }
            if (abandona) {
                cadeia.itens.clear();
                return std::max<std::size_t>(cur.numero.fim, q);
            }
            cur.unidade = u.codigo;
            cur.fimUnidade = after;
            pos = after;
            break;
        }
        cadeia.itens.push_back(cur);
        const std::size_t resume = std::max<std::size_t>(cur.numero.fim, cur.fimUnidade);
        pos = skipBlanks(s, pos);
        if (pos >= s.size()) {
            return resume;
        }
        std::int32_t sep = 0;
        const std::size_t colado = cur.fimUnidade ? cur.fimUnidade : cur.numero.fim;
        if (s[pos] == 'x' && !(pos + 1 < s.size() && isLower(s[pos + 1]))) {
            sep = 1;
            pos += 1;
        } else if (wordAt(s, pos, "por")) {
            sep = 1;
            pos += 3;
        } else if (s[pos] == '-' || wordAt(s, pos, "a")) {
            sep = 3;
            pos += 1;
        } else if (wordAt(s, pos, "ate")) {
            sep = 3;
            pos += 3;
        } else if (s[pos] == ',' && pos == colado) {
            sep = 2;
            pos += 1;
        } else if (wordAt(s, pos, "e")) {
            sep = 2;
            pos += 1;
        } else {
            return resume;
        }
        pos = skipBlanks(s, pos);
        if (pos >= s.size() || (sep == 3 && cur.unidade != 0)) {
            return resume;
        }
        NumeroLido proximo;
        if (!readNumber(s, pos, proximo)) {
            return resume;
        }
        cur = ItemCadeia{};
        cur.numero = proximo;
        cur.separador = sep;
    }
}

std::size_t ceiling(const ItemCadeia& it)
{
    return std::max<std::size_t>(it.numero.fim, it.fimUnidade);
}

// Step 2: units flow backwards, unitless tails go, "3, 5 cm" is merged.
bool settle(std::string_view s, std::vector<ItemCadeia>& itens, bool& entre)
{
    for (std::size_t k = itens.size(); k-- > 1;) {
        if (itens[k - 1].unidade == 0) {
            itens[k - 1].unidade = itens[k].unidade;
        }
    }
    while (!itens.empty() && itens.back().unidade == 0) {
        itens.pop_back();
    }
    if (itens.empty()) {
        return false;
    }
    if (itens.size() >= 2) {
        bool todasVirgula = true;
        for (std::size_t k = 1; k < itens.size(); ++k) {
            if (itens[k].separador != 2) {
                continue;
            }
            const std::size_t q = skipBlanks(s, itens[k - 1].numero.fim);
            todasVirgula = todasVirgula && q < s.size() && s[q] == ',';
        }
        if (todasVirgula) {
            for (std::size_t i = 1; i < itens.size();) {
                ItemCadeia& a = itens[i - 1];
                ItemCadeia& b = itens[i];
                // A run of three or more comma-joined numbers is a list
                // ("10, 12, 14 mm"), never decimals written with a blank.
                const bool emLista =
                    (i + 1 < itens.size() && itens[i + 1].separador == 2) || a.separador == 2;
                if (b.separador == 2 && !emLista && a.numero.casasDecimais == 0 &&
                    b.numero.casasDecimais == 0 && b.numero.digitosInteiros <= 2 && a.unidade == b.unidade &&
                    a.fimUnidade == 0) {
                    const int casas = b.numero.digitosInteiros <= 1 ? 1 : 2;
                    a.numero.valor += b.numero.valor / (casas == 1 ? 10.0 : 100.0);
                    a.numero.casasDecimais = casas;
                    a.numero.fim = b.numero.fim;
                    a.fimUnidade = b.fimUnidade;
                    itens.erase(itens.begin() + static_cast<std::ptrdiff_t>(i));
                    continue;
                }
                ++i;
            }
        }
    }
    entre = false;
    if (itens.size() == 2) {
        std::size_t k = itens[0].numero.inicio;
        while (k > 0 && s[k - 1] == ' ') {
            --k;
        }
        std::size_t b = k;
        while (b > 0 && isLower(s[b - 1])) {
            --b;
        }
        entre = s.substr(b, k - b) == "entre";
    }
    return true;
}

MedidaTexto buildRecord(const TextoDobrado& t, const std::vector<ItemCadeia>& g, bool entre)
{
    MedidaTexto m;
    bool faixa = entre;
    for (std::size_t k = 1; k < g.size(); ++k) {
        faixa = faixa || g[k].separador == 3;
    }
    faixa = faixa && g.size() == 2;
    m.intervalo = faixa;
    const std::int32_t unidadeFinal = g.back().unidade;
    bool misturada = false;
    for (const ItemCadeia& it : g) {
        m.valoresMm.push_back(it.numero.valor * factor(it.unidade));
        misturada = misturada || it.unidade != unidadeFinal;
    }
    if (faixa && m.valoresMm[0] > m.valoresMm[1]) {
        std::swap(m.valoresMm[0], m.valoresMm[1]);
    }
    std::string texto;
    for (std::size_t k = 0; k < g.size(); ++k) {
        if (k > 0) {
            texto += faixa ? " a " : " x ";
        }
        texto += formatDecimal(misturada ? g[k].numero.valor * factor(g[k].unidade) : g[k].numero.valor);
    }
    texto += (!misturada && unidadeFinal == 2) ? " cm" : " mm";
    m.texto = std::move(texto);
    m.inicio = t.origem[g.front().numero.inicio];
    m.fim = t.origem[ceiling(g.back())];
    return m;
}

} // namespace

std::int32_t readLabelledNumber(std::string_view s, std::size_t inicio, std::size_t fim,
                                const std::vector<std::string_view>& rotulos)
{
    fim = std::min(fim, s.size());
    for (std::size_t q = inicio; q < fim; ++q) {
        if (!isLower(s[q]) || (q > 0 && isAlnum(s[q - 1]))) {
            continue; // labels start words
        }
        for (std::string_view r : rotulos) {
            if (!wordAt(s, q, r)) {
                continue;
            }
            std::size_t k = q + r.size();
            while (k < s.size() && std::string_view(" :.#no").find(s[k]) != std::string_view::npos) {
                ++k;
            }
            std::size_t d = k;
            std::int32_t valor = 0;
            while (d < s.size() && d - k < 5 && isDigit(s[d])) {
                valor = valor * 10 + (s[d] - '0');
                ++d;
            }
            if (d == k || (d < s.size() && isAlnum(s[d]))) {
                continue;
            }
            const std::size_t w = skipBlanks(s, d);
            if (s.compare(w, 2, "mm") == 0 || s.compare(w, 2, "cm") == 0) {
                continue;
            }
            if (valor != 0) {
                return valor;
            }
        }
    }
    return 0;
}

namespace {

// The four passes over the mentions in [first, last).
const Mencao* nearestIn(const Mencao* first, const Mencao* last, TipoMencao tipo, std::size_t a,
                        std::size_t b, std::size_t oracaoInicio, std::size_t oracaoFim,
                        std::size_t janelaInicio, std::size_t janelaFim, std::size_t fraseInicio)
{
    const bool querLado = tipo == TipoMencao::Lado;
    for (int passo = 1; passo <= 4; ++passo) {
        const Mencao* melhor = nullptr;
        std::size_t melhorDist = 0;
        for (const Mencao* it = first; it != last; ++it) {
            const Mencao& m = *it;
            if (m.ehLado != querLado) {
                continue;
            }
            std::size_t dist = 0;
            bool ok = false;
            switch (passo) {
            case 1:
                ok = m.inicio >= oracaoInicio && m.fim <= oracaoFim;
                dist = m.inicio >= b ? m.inicio - b : m.fim <= a ? a - m.fim : 0;
                break;
            case 2:
                ok = m.inicio >= janelaInicio && m.fim <= janelaFim && m.fim <= a;
                dist = ok ? a - m.fim : 0;
                break;
            case 3:
                ok = m.inicio >= janelaInicio && m.fim <= janelaFim && m.inicio >= b;
                dist = ok ? m.inicio - b : 0;
                break;
            default:
                ok = m.inicio >= fraseInicio && m.fim <= a;
                dist = ok ? a - m.fim : 0;
                break;
            }
            if (ok && (!melhor || dist < melhorDist)) {
                melhor = &m;
                melhorDist = dist;
            }
        }
        if (melhor) {
            return melhor;
        }
    }
    return nullptr;
}

} // namespace

const Mencao* nearestMention(const std::vector<Mencao>& mencoes, TipoMencao tipo, std::size_t a,
                             std::size_t b, std::size_t oracaoInicio, std::size_t oracaoFim,
                             std::size_t janelaInicio, std::size_t janelaFim, std::size_t fraseInicio)
{
    return nearestIn(mencoes.data(), mencoes.data() + mencoes.size(), tipo, a, b, oracaoInicio, oracaoFim,
                     janelaInicio, janelaFim, fraseInicio);
}

std::vector<MedidaTexto> extractMeasures(std::string_view texto)
{
    const TextoDobrado t = foldText(texto);
    const std::string_view s = t.dobrado;
    std::vector<Cadeia> cadeias;

    std::size_t p = 0;
    while (p < s.size()) {
        const bool inicioPalavra = isLower(s[p]) && (p == 0 || !isAlnum(s[p - 1]));
        NumeroLido n;
        if (!(isDigit(s[p]) || inicioPalavra) || !readNumber(s, p, n)) {
            ++p;
            continue;
        }
        CadeiaBruta bruta;
        const std::size_t proximo = readChain(s, n, bruta);
        p = std::max(proximo, p + 1);
        bool entre = false;
        if (bruta.itens.empty() || !settle(s, bruta.itens, entre)) {
            continue;
        }
        Cadeia c;
        c.inicio = bruta.itens.front().numero.inicio;
        c.fim = ceiling(bruta.itens.back());
        std::vector<ItemCadeia> grupo;
        for (std::size_t k = 0; k < bruta.itens.size(); ++k) {
            if (k > 0 && bruta.itens[k].separador == 2 && !entre) {
                c.medidas.push_back(buildRecord(t, grupo, entre));
                grupo.clear();
            }
            grupo.push_back(bruta.itens[k]);
        }
        c.medidas.push_back(buildRecord(t, grupo, entre));
        cadeias.push_back(std::move(c));
    }
    if (cadeias.empty()) {
        return {};
    }

    const std::vector<Mencao> mencoes = findMentions(t);
    static const std::vector<std::string_view> kImagem = {"imagem", "imagen", "image", "img", "im", "slice"};
    static const std::vector<std::string_view> kSerie = {"serie", "series", "se", "ser"};
    std::vector<MedidaTexto> out;
    for (std::size_t i = 0; i < cadeias.size(); ++i) {
        Cadeia& c = cadeias[i];
        const std::size_t a = c.inicio;
        const std::size_t b = c.fim;
        const std::size_t fraseIni = sentenceStart(s, a);
        const std::size_t fraseFim = sentenceEnd(s, b);
        const std::size_t oracaoIni = clauseStart(s, a);
        const std::size_t oracaoFim = clauseEnd(s, b);
        const std::size_t janelaIni = std::max<std::size_t>(fraseIni, i > 0 ? cadeias[i - 1].fim : 0);
        const std::size_t janelaFim =
            std::min<std::size_t>(fraseFim, i + 1 < cadeias.size() ? cadeias[i + 1].inicio : s.size());

        const std::size_t antesIni = std::max<std::size_t>(a >= 40 ? a - 40 : 0, oracaoIni);
        std::string_view antes = s.substr(antesIni, a - antesIni);
        while (!antes.empty() && antes.back() == ' ') {
            antes.remove_suffix(1);
        }
        const std::string_view oracaoAntes = s.substr(oracaoIni, a - oracaoIni);
        const std::size_t depoisFim = std::min<std::size_t>(b + 40, oracaoFim);

        const bool limiar = isThreshold(antes);
        const bool tecnico = isTechnical(antes);
        const bool anterior = isPrior(s, oracaoAntes, antes, b, depoisFim);

        std::int32_t imagem = readLabelledNumber(s, b, janelaFim, kImagem);
        std::int32_t serie = readLabelledNumber(s, b, janelaFim, kSerie);
        if (imagem == 0) {
            imagem = readLabelledNumber(s, janelaIni, a, kImagem);
            if (serie == 0) {
                serie = readLabelledNumber(s, janelaIni, a, kSerie);
            }
        }
        // Every candidate of the four passes lies inside the chain's sentence
        // (clause and window included), so only that stretch is walked.
        auto porInicio = [](const Mencao& m, std::size_t pos) { return m.inicio < pos; };
        const auto de =
            std::lower_bound(mencoes.begin(), mencoes.end(), fraseIni, porInicio) - mencoes.begin();
        const auto ate =
            std::lower_bound(mencoes.begin(), mencoes.end(), fraseFim + 1, porInicio) - mencoes.begin();
        const Mencao* primeira = mencoes.data() + de;
        const Mencao* ultima = mencoes.data() + ate;
        const Mencao* lado = nearestIn(primeira, ultima, TipoMencao::Lado, a, b, oracaoIni, oracaoFim,
                                       janelaIni, janelaFim, fraseIni);
        const Mencao* orgao = nearestIn(primeira, ultima, TipoMencao::Orgao, a, b, oracaoIni, oracaoFim,
                                        janelaIni, janelaFim, fraseIni);

        for (MedidaTexto& m : c.medidas) {
            m.limiar = limiar;
            m.tecnico = tecnico;
            m.anterior = anterior;
            m.imagem = imagem;
            m.serie = serie;
            m.lado = lado ? lado->lado : 0;
            if (orgao && orgao->termo) {
                m.orgao = orgao->termo->chave;
                m.orgaoRotulo = orgao->termo->rotulo;
            }
            out.push_back(std::move(m));
        }
    }
    return out;
}

} // namespace qd::report::medidas
