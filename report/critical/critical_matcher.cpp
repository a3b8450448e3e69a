// Critical-findings matcher: section blanking, one pass of every expression
// over the normalised text, then the reading of each mention in its sentence.
#include "report/critical/critical_matcher.h"

#include "dicom/text/ascii_text.h"

#include <QString>

#include <algorithm>
#include <array>

namespace qd::report::critico {

namespace {

struct Span
{
    std::size_t b;
    std::size_t e;
};

bool overlaps(const Span& a, const Span& b)
{
    return a.b < b.e && b.b < a.e;
}

bool alnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

std::string_view trimmed(std::string_view t)
{
    return qd::dicom::trimAscii(t, qd::dicom::kBlanksAndBreaks);
}

// The byte a multi-byte character becomes; 0 for no byte at all (a
// combining accent of decomposed text belongs to the letter before it).
char foldSequence(const unsigned char* p, std::size_t len)
{
    if (len == 2 && p[0] == 0xC3) {
        const unsigned char s = p[1];
        if ((s >= 0x80 && s <= 0x85) || (s >= 0xA0 && s <= 0xA5)) {
            return 'a';
        }
        if (s == 0x87 || s == 0xA7) {
            return 'c';
        }
        if ((s >= 0x88 && s <= 0x8B) || (s >= 0xA8 && s <= 0xAB)) {
            return 'e';
        }
        if ((s >= 0x8C && s <= 0x8F) || (s >= 0xAC && s <= 0xAF)) {
            return 'i';
        }
        if (s == 0x91 || s == 0xB1) {
            return 'n';
        }
        if ((s >= 0x92 && s <= 0x96) || (s >= 0xB2 && s <= 0xB6)) {
            return 'o';
        }
        if ((s >= 0x99 && s <= 0x9C) || (s >= 0xB9 && s <= 0xBC)) {
            return 'u';
        }
        if (s == 0x9D || s == 0xBD || s == 0xBF) {
            return 'y';
        }
        return ' ';
    }
    if (len == 2 && p[0] == 0xC2) {
        switch (p[1]) {
        case 0xAA:
            return 'a';
        case 0xBA:
            return 'o';
        case 0xB2:
            return '2';
        case 0xB3:
            return '3';
        default:
            return ' ';
        }
    }
    if (len == 2 && ((p[0] == 0xCC) || (p[0] == 0xCD && p[1] <= 0xAF))) {
        return 0;
    }
    if (len == 3 && p[0] == 0xE2 && p[1] == 0x80) {
        if (p[2] == 0x90 || p[2] == 0x91 || p[2] == 0x93 || p[2] == 0x94) {
            return '-';
        }
    }
    return ' ';
}

std::size_t countWords(std::string_view n, std::size_t x, std::size_t y)
{
    std::size_t c = 0;
    for (std::size_t k = x; k < y && k < n.size(); ++k) {
        if (alnum(n[k]) && (k == x || !alnum(n[k - 1]))) {
            ++c;
        }
    }
    return c;
}

std::vector<Span> spansOf(const QRegularExpression& re, const QString& s)
{
    std::vector<Span> r;
    QRegularExpressionMatchIterator it = re.globalMatch(s);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const int b = m.capturedStart(1);
        const int e = m.capturedEnd(1);
        if (b >= 0 && e > b) {
            r.push_back({static_cast<std::size_t>(b), static_cast<std::size_t>(e)});
        }
    }
    return r;
}

bool matches(const QRegularExpression& re, const std::string& s)
{
    return re.match(QString::fromLatin1(s.data(), static_cast<int>(s.size()))).hasMatch();
}

// A title followed by a colon and some text on the same line.
bool labelWithText(const QRegularExpression& re, const std::string& n)
{
    const QString q = QString::fromLatin1(n.data(), static_cast<int>(n.size()));
    const QRegularExpressionMatch m = re.match(q);
    if (!m.hasMatch()) {
        return false;
    }
    for (int k = m.capturedEnd(0); k < q.size(); ++k) {
        if (q[k] != u' ' && q[k] != u'\n') {
            return true;
        }
    }
    return false;
}

bool isHeadingInCapitals(std::string_view r)
{
    int letras = 0;
    for (std::size_t k = 0; k < r.size(); ++k) {
        const auto c = static_cast<unsigned char>(r[k]);
        if (c >= 'a' && c <= 'z') {
            return false;
        }
        if (c == 0xC3 && k + 1 < r.size() && static_cast<unsigned char>(r[k + 1]) >= 0xA0) {
            return false;
        }
        letras += c >= 'A' && c <= 'Z';
    }
    return letras >= 3 && r.back() != '.';
}

// Blanks the lines of ignored sections (indication, history, technique...),
// keeping every offset.
std::string blankIgnoredSections(const Config::Regras& rg, std::string_view texto)
{
    std::string w(texto);
    bool dentro = false;
    std::size_t b = 0;
    while (b <= w.size()) {
        std::size_t e = w.find('\n', b);
        if (e == std::string::npos) {
            e = w.size();
        }
        const std::string_view r = trimmed(std::string_view(w).substr(b, e - b));
        if (!r.empty()) {
            const std::string n = normalizeText(r);
            std::string np = n;
            while (!np.empty() && (np.back() == ':' || np.back() == ' ')) {
                np.pop_back();
            }
            bool apaga = false;
            if (labelWithText(rg.secaoIgnoradaRotulo, n)) {
                // "Indicação: dispneia súbita" is a label of its own line: the
                // lines after it still count.
                apaga = true;
            } else if (labelWithText(rg.secaoContaRotulo, n)) {
                dentro = false;
            } else {
                const bool titulo = (matches(rg.secaoIgnorada, np) || matches(rg.secaoConta, np)) &&
                                    countWords(np, 0, np.size()) <= 3 && r.back() != '.';
                const bool cabecalho =
                    r.size() <= 60 && (r.back() == ':' || isHeadingInCapitals(r) || titulo);
                if (cabecalho) {
                    dentro = matches(rg.secaoIgnorada, np);
                    apaga = dentro;
                } else {
                    apaga = dentro || matches(rg.secaoIgnoradaRotulo, n);
                }
            }
            if (apaga) {
                std::fill(w.begin() + static_cast<std::ptrdiff_t>(b),
                          w.begin() + static_cast<std::ptrdiff_t>(e), ' ');
            }
        }
        b = e + 1;
    }
    return w;
}

struct Frase
{
    std::size_t b;
    std::size_t e;
    bool pergunta;
};

std::vector<Frase> sentencesOf(std::string_view n)
{
    std::vector<Frase> r;
    std::size_t b = 0;
    for (std::size_t k = 0; k <= n.size(); ++k) {
        bool corta = k == n.size();
        if (!corta) {
            const char c = n[k];
            corta = c == '\n' || c == ';' || c == '!' || c == '?' ||
                    (c == '.' && !(k > 0 && k + 1 < n.size() && (n[k - 1] >= '0' && n[k - 1] <= '9') &&
                                   (n[k + 1] >= '0' && n[k + 1] <= '9')));
        }
        if (corta) {
            if (k > b) {
                r.push_back({b, k, k < n.size() && n[k] == '?'});
            }
            b = k + 1;
        }
    }
    return r;
}

// A verb of finding ends the scope of a request phrase: in "estudo para
// pesquisa de TEP evidencia embolia pulmonar" the embolism was seen.
bool findingVerbIn(std::string_view n, std::size_t x, std::size_t y)
{
    static constexpr std::array<std::string_view, 10> kVerbos = {
        "evidenci",   "demonstr", "mostr",    "revel",  "identific",
        "caracteriz", "observ",   "visualiz", "detect", "confirm"};
    for (std::size_t k = x; k < y; ++k) {
        if (n[k] == ':') {
            return true;
        }
        if (!alnum(n[k]) || (k > 0 && alnum(n[k - 1]))) {
            continue;
        }
        for (std::string_view v : kVerbos) {
            if (n.compare(k, v.size(), v) == 0) {
                return true;
            }
        }
    }
    return false;
}

bool standingWord(std::string_view t, std::string_view w)
{
    for (std::size_t p = t.find(w); p != std::string_view::npos; p = t.find(w, p + 1)) {
        const bool antes = p == 0 || !alnum(t[p - 1]);
        const bool depois = p + w.size() >= t.size() || !alnum(t[p + w.size()]);
        if (antes && depois) {
            return true;
        }
    }
    return false;
}

// A negation reaches past a comma only over a list that closes with "ou",
// "e" or "nem": "sem derrame pleural, pneumotórax ou consolidação" negates
// all three, "sem derrame pleural, pneumotórax à direita" states the
// pneumothorax.
bool negationCrossesComma(std::string_view n, std::size_t negFim, std::size_t mInicio, std::size_t fraseFim)
{
    std::size_t virgula = std::string_view::npos;
    for (std::size_t k = negFim; k < mInicio; ++k) {
        if (n[k] == ',') {
            virgula = k;
        }
    }
    if (virgula == std::string_view::npos) {
        return true;
    }
    const std::string_view resto = n.substr(virgula, fraseFim - virgula);
    return standingWord(resto, "ou") || standingWord(resto, "e") || standingWord(resto, "nem");
}

std::string excerpt(std::string_view w, const std::vector<std::uint64_t>& off, const Frase& s,
                    std::size_t nlen)
{
    const std::size_t b = off[s.b];
    const std::size_t e = s.e < nlen ? off[s.e] : w.size();
    std::string_view t = trimmed(w.substr(b, e > b ? e - b : 0));
    if (t.size() <= 160) {
        return std::string(t);
    }
    std::size_t corte = 160;
    while (corte > 0 && (static_cast<unsigned char>(t[corte]) & 0xC0) == 0x80) {
        --corte;
    }
    return std::string(t.substr(0, corte)) + "…";
}

} // namespace

std::string normalizeText(std::string_view t, std::vector<std::uint64_t>* offsets)
{
    std::string out;
    out.reserve(t.size());
    if (offsets) {
        offsets->clear();
        offsets->reserve(t.size());
    }
    auto append = [&](char c, std::size_t at) {
        if (c == ' ') {
            if (out.empty() || out.back() == ' ' || out.back() == '\n') {
                return;
            }
        } else if (c == '\n' && !out.empty() && out.back() == ' ') {
            out.back() = '\n';
            return;
        }
        out += c;
        if (offsets) {
            offsets->push_back(at);
        }
    };
    std::size_t i = 0;
    while (i < t.size()) {
        const auto b = static_cast<unsigned char>(t[i]);
        if (b < 0x80) {
            char c = static_cast<char>(b);
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c + 32);
            } else if (c == '\t' || c == '\r') {
                c = ' ';
            }
            append(c, i);
            ++i;
            continue;
        }
        std::size_t len = b >= 0xC0 && b <= 0xDF   ? 2
                          : b >= 0xE0 && b <= 0xEF ? 3
                          : b >= 0xF0 && b <= 0xF7 ? 4
                                                   : 1;
        len = std::min(len, t.size() - i);
        // Continuation bytes only: a stray Latin-1 byte never swallows the
        // letters after it.
        for (std::size_t k = 1; k < len; ++k) {
            if ((static_cast<unsigned char>(t[i + k]) & 0xC0) != 0x80) {
                len = 1;
                break;
            }
        }
        const char c = foldSequence(reinterpret_cast<const unsigned char*>(t.data() + i), len);
        if (c != 0) {
            append(c, i);
        }
        i += len;
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '\n')) {
        out.pop_back();
        if (offsets) {
            offsets->pop_back();
        }
    }
    return out;
}

bool isIgnoredSectionTitle(const Config& config, std::string_view titulo)
{
    if (!config.regras) {
        return false;
    }
    std::string n = normalizeText(trimmed(titulo));
    while (!n.empty() && (n.back() == ':' || n.back() == ' ')) {
        n.pop_back();
    }
    return !n.empty() && matches(config.regras->secaoIgnorada, n);
}

std::vector<Ocorrencia> findMatches(const Config& config, std::string_view texto)
{
    std::vector<Ocorrencia> out;
    if (!config.regras || config.achados.empty()) {
        return out;
    }
    const Config::Regras& rg = *config.regras;
    const std::string w = blankIgnoredSections(rg, texto);
    std::vector<std::uint64_t> off;
    const std::string n = normalizeText(w, &off);
    if (n.empty()) {
        return out;
    }
    const QString q = QString::fromLatin1(n.data(), static_cast<int>(n.size()));
    const std::vector<Frase> frases = sentencesOf(n);

    // Term spans bucketed by the sentence that wholly holds them.
    enum { NegAntes, NegDepois, Pseudo, Termin, Ped, Conh, Elev, Hesit, NKinds };
    const std::array<const QRegularExpression*, NKinds> termos = {
        &rg.negacaoAntes, &rg.negacaoDepois, &rg.pseudonegacao, &rg.terminador,
        &rg.pedido,       &rg.conhecido,     &rg.eleva,         &rg.hesitacao};
    auto fraseDe = [&](std::size_t pos) -> std::ptrdiff_t {
        auto it = std::upper_bound(frases.begin(), frases.end(), pos,
                                   [](std::size_t p, const Frase& f) { return p < f.b; });
        if (it == frases.begin()) {
            return -1;
        }
        --it;
        return pos < it->e ? it - frases.begin() : -1;
    };
    std::vector<std::array<std::vector<Span>, NKinds>> porFrase(frases.size());
    for (int k = 0; k < NKinds; ++k) {
        for (const Span& s : spansOf(*termos[static_cast<std::size_t>(k)], q)) {
            const std::ptrdiff_t f = fraseDe(s.b);
            if (f >= 0 && s.e <= frases[static_cast<std::size_t>(f)].e) {
                porFrase[static_cast<std::size_t>(f)][static_cast<std::size_t>(k)].push_back(s);
            }
        }
    }

    for (std::size_t row = 0; row < config.achados.size(); ++row) {
        const Achado& achado = config.achados[row];
        for (const Span& m : spansOf(rg.padroes[row], q)) {
            const std::ptrdiff_t fi = fraseDe(m.b);
            if (fi < 0) {
                continue;
            }
            const Frase& s = frases[static_cast<std::size_t>(fi)];
            const auto& sp = porFrase[static_cast<std::size_t>(fi)];
            const std::vector<Span>& p = sp[Pseudo];
            std::vector<Span> t;
            for (const Span& x : sp[Termin]) {
                if (!overlaps(x, m)) {
                    t.push_back(x);
                }
            }
            auto cut = [&](std::size_t x, std::size_t y) {
                return std::any_of(t.begin(), t.end(), [&](const Span& c) { return c.b >= x && c.b < y; });
            };
            auto freeOfPseudo = [&](const Span& x) {
                return std::none_of(p.begin(), p.end(), [&](const Span& ps) { return overlaps(ps, x); });
            };
            auto near = [&](const Span& x) {
                if (overlaps(x, m)) {
                    return true;
                }
                if (x.b >= m.e) {
                    return countWords(n, m.e, x.b) <= 8 && !cut(m.e, x.b);
                }
                return x.e <= m.b && countWords(n, x.e, m.b) <= 8 && !cut(x.e, m.b);
            };
            Estado e = Afirmado;
            const std::string frase = n.substr(s.b, s.e - s.b);
            if (rg.temExclusao[row] && matches(rg.exclusoes[row], frase)) {
                e = Excluido;
            } else if (std::any_of(sp[Ped].begin(), sp[Ped].end(), [&](const Span& x) {
                           return x.e <= m.b && !cut(x.e, m.b) && freeOfPseudo(x) &&
                                  !findingVerbIn(n, x.e, m.b);
                       })) {
                e = Pedido;
            } else if (std::any_of(sp[NegAntes].begin(), sp[NegAntes].end(), [&](const Span& x) {
                           if (!freeOfPseudo(x)) {
                               return false;
                           }
                           if (x.b >= m.b && x.e <= m.e) {
                               return true;
                           }
                           return x.e <= m.b && !cut(x.e, m.b) && negationCrossesComma(n, x.e, m.b, s.e);
                       })) {
                e = Negado;
            } else if (std::any_of(sp[NegDepois].begin(), sp[NegDepois].end(), [&](const Span& x) {
                           if (x.b < m.e || !freeOfPseudo(x) || countWords(n, m.e, x.b) > 6 ||
                               cut(m.e, x.b)) {
                               return false;
                           }
                           const std::string gap = " " + n.substr(m.e, x.b - m.e) + " ";
                           return gap.find(',') == std::string::npos && gap.find(" e ") == std::string::npos;
                       })) {
                e = Negado;
            } else if (std::any_of(sp[Conh].begin(), sp[Conh].end(), near) &&
                       std::none_of(sp[Elev].begin(), sp[Elev].end(), [&](const Span& x) {
                           if (!near(x) || !freeOfPseudo(x)) {
                               return false;
                           }
                           const bool cancelada =
                               std::any_of(sp[NegAntes].begin(), sp[NegAntes].end(), [&](const Span& ng) {
                                   return freeOfPseudo(ng) && ng.e <= x.b && !cut(ng.e, x.b);
                               });
                           return !cancelada;
                       })) {
                e = Conhecido;
            } else if (!achado.suspeitaDispara &&
                       (s.pergunta || std::any_of(sp[Hesit].begin(), sp[Hesit].end(), [&](const Span& x) {
                            return (x.e <= m.b && !cut(x.e, m.b)) || overlaps(x, m) ||
                                   (x.b >= m.e && countWords(n, m.e, x.b) <= 6 && !cut(m.e, x.b));
                        }))) {
                e = Hesitacao;
            }
            if (!achado.ligado) {
                e = Desligado;
            }
            out.push_back(Ocorrencia{row, e, m.b, m.e, excerpt(w, off, s, n.size())});
        }
    }

    std::vector<char> remove(out.size(), 0);
    for (std::size_t r = 0; r < out.size(); ++r) {
        for (std::size_t k = 0; k < out.size(); ++k) {
            const Ocorrencia& qo = out[k];
            if (k == r || (qo.estado != Afirmado && qo.estado != Hesitacao && qo.estado != Conhecido)) {
                continue;
            }
            const bool contem = qo.inicio <= out[r].inicio && out[r].fim <= qo.fim;
            const bool difere = qo.inicio != out[r].inicio || qo.fim != out[r].fim;
            if (contem && (difere || k < r)) {
                remove[r] = 1;
                break;
            }
        }
    }
    std::vector<Ocorrencia> kept;
    for (std::size_t k = 0; k < out.size(); ++k) {
        if (!remove[k]) {
            kept.push_back(std::move(out[k]));
        }
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Ocorrencia& a, const Ocorrencia& b) { return a.inicio < b.inicio; });
    return kept;
}

} // namespace qd::report::critico
