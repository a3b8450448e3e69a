// Matching report sentences to evidence: cited values that agree, and
// sentences that repeat the words of a finding's title.
#include "report/text/evidence_match.h"

#include "report/text/measure_check.h"
#include "report/text/mentions.h"

#include <algorithm>
#include <unordered_set>

namespace qd::report::vinculos {

namespace {

bool isHardBreak(char16_t c)
{
    return c == u'\n' || c == u'\v' || c == u'\f' || c == 0x2028 || c == 0x2029 || c == 0xFFFC;
}

bool isHorizontalBlank(char16_t c)
{
    return c == u'\t' || c == u'\r' || c == u' ' || c == 0xA0 || c == 0x2007 || c == 0x202F;
}

bool followsSentenceEnd(char16_t c)
{
    return c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' || c == u' ' || c == 0xA0 ||
           c == 0x2007 || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0xFFFC;
}

const std::unordered_set<std::string>& stopWords()
{
    static const std::unordered_set<std::string> s = {
        "para",       "pelo",      "pela",   "pelos",     "pelas",    "como",      "entre",   "sobre",
        "cerca",      "medindo",   "mede",   "medida",    "medidas",  "imagem",    "imagens", "serie",
        "series",     "fatia",     "fatias", "achado",    "achados",  "este",      "esta",    "estes",
        "estas",      "esse",      "essa",   "nota",      "seus",     "suas",      "outro",   "outra",
        "sinais",     "aspecto",   "padrao", "presenca",  "ausencia", "nesta",     "neste",   "desta",
        "deste",      "pode",      "podem",  "apresenta", "observa",  "observase", "exame",   "estudo",
        "compativel", "sugestivo", "sugere", "provavel",  "possivel"};
    return s;
}

// Sides named in a stretch of report text, as a bit set (1 right, 2 left).
int sidesNamed(const std::string& utf8)
{
    const medidas::TextoDobrado t = medidas::foldText(utf8);
    int lados = 0;
    for (const medidas::Mencao& m : medidas::findMentions(t)) {
        if (m.ehLado && (m.lado == 1 || m.lado == 2)) {
            lados |= m.lado;
        }
    }
    return lados;
}

} // namespace

bool fimDeFrase(const QString& t, std::int32_t i)
{
    if (i < 0 || i >= t.size()) {
        return false;
    }
    const char16_t c = t[i].unicode();
    if (c != u'.' && c != u'!' && c != u'?' && c != 0x2026) {
        return false;
    }
    if (i + 1 < t.size() && !followsSentenceEnd(t[i + 1].unicode())) {
        return false;
    }
    if (c == u'.' && i > 0 && t[i - 1].unicode() >= u'0' && t[i - 1].unicode() <= u'9') {
        std::int32_t k = i - 1;
        while (k >= 0 && t[k].unicode() >= u'0' && t[k].unicode() <= u'9') {
            --k;
        }
        while (k >= 0 && isHorizontalBlank(t[k].unicode())) {
            --k;
        }
        // An item number at the start of the text or of a line: "2. Baço".
        if (k < 0 || isHardBreak(t[k].unicode())) {
            return false;
        }
    }
    return true;
}

std::pair<std::int32_t, std::int32_t> limitesDaFrase(const QString& t, std::int32_t p)
{
    const std::int32_t n = t.size();
    p = std::clamp(p, 0, n);
    std::int32_t s = 0;
    for (std::int32_t k = p - 1; k >= 0; --k) {
        if (isHardBreak(t[k].unicode()) || fimDeFrase(t, k)) {
            s = k + 1;
            break;
        }
    }
    while (s < n && isHorizontalBlank(t[s].unicode())) {
        ++s;
    }
    std::int32_t e = n;
    for (std::int32_t k = std::max(p, s); k < n; ++k) {
        if (isHardBreak(t[k].unicode())) {
            e = k;
            break;
        }
        if (fimDeFrase(t, k)) {
            e = k + 1;
            break;
        }
    }
    while (e > s && isHorizontalBlank(t[e - 1].unicode())) {
        --e;
    }
    return {s, e};
}

std::string paraUtf8ComMapa(const QString& t, std::vector<std::int32_t>* mapa)
{
    std::string r;
    r.reserve(static_cast<std::size_t>(t.size()) * 5 / 4);
    if (mapa) {
        mapa->clear();
    }
    auto put = [&](char c, std::int32_t pos) {
        r += c;
        if (mapa) {
            mapa->push_back(pos);
        }
    };
    for (std::int32_t i = 0; i < t.size(); ++i) {
        std::uint32_t cp = t[i].unicode();
        const std::int32_t pos = i;
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < t.size() && t[i + 1].unicode() >= 0xDC00 &&
            t[i + 1].unicode() <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (t[i + 1].unicode() - 0xDC00u);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            put(static_cast<char>(cp), pos);
        } else if (cp < 0x800) {
            put(static_cast<char>(0xC0 | (cp >> 6)), pos);
            put(static_cast<char>(0x80 | (cp & 0x3F)), pos);
        } else if (cp < 0x10000) {
            put(static_cast<char>(0xE0 | (cp >> 12)), pos);
            put(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), pos);
            put(static_cast<char>(0x80 | (cp & 0x3F)), pos);
        } else {
            put(static_cast<char>(0xF0 | (cp >> 18)), pos);
            put(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)), pos);
            put(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), pos);
            put(static_cast<char>(0x80 | (cp & 0x3F)), pos);
        }
    }
    if (mapa) {
        mapa->push_back(t.size());
    }
    return r;
}

void vinculoDoTrecho(const std::vector<std::int32_t>& mapa, const QString& texto, std::vector<Vinculo>& saida,
                     std::uint64_t bs, std::uint64_t be, const Evidencia& evidencia)
{
    if (mapa.empty()) {
        return;
    }
    const std::uint64_t l = mapa.size() - 1;
    Vinculo v;
    v.trechoInicio = mapa[static_cast<std::size_t>(std::min(bs, l))];
    v.trechoFim = mapa[static_cast<std::size_t>(std::min(be, l))];
    const auto [s, e] = limitesDaFrase(texto, v.trechoInicio);
    v.inicio = std::min(v.trechoInicio, s);
    v.fim = std::max(e, v.trechoFim);
    v.evidencia = evidencia;
    saida.push_back(std::move(v));
}

void guardarPalavra(std::string& palavra, Radicais& r)
{
    if (palavra.size() >= 4 && !stopWords().count(palavra)) {
        r.insert(palavra.substr(0, 5));
    }
    palavra.clear();
}

Radicais radicais(const QString& t, std::int32_t inicio, std::int32_t fim)
{
    static const char tabela[] = "aaaaaaaceeeeiiiidnoooooxouuuuyts";
    Radicais r;
    std::string palavra;
    const std::int32_t e = std::min<std::int32_t>(fim, t.size());
    for (std::int32_t i = std::max(inicio, 0); i < e; ++i) {
        const char16_t c = t[i].unicode();
        if (c >= u'A' && c <= u'Z') {
            palavra += static_cast<char>(c - u'A' + u'a');
        } else if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) {
            palavra += static_cast<char>(c);
        } else if (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7) {
            palavra += tabela[(c - 192) % 32];
        } else if (c >= 0x0300 && c <= 0x036F) {
            // a combining accent of decomposed text belongs to its letter
        } else {
            guardarPalavra(palavra, r);
        }
    }
    guardarPalavra(palavra, r);
    return r;
}

std::vector<Vinculo> ligar(const QString& texto, const Fontes& fontes)
{
    std::vector<Vinculo> out;
    if (texto.isEmpty() || (fontes.medidas.empty() && fontes.achados.empty())) {
        return out;
    }
    std::vector<std::int32_t> mapa;
    const std::string utf8 = paraUtf8ComMapa(texto, &mapa);

    std::vector<char> ligada;
    if (!fontes.medidas.empty()) {
        std::vector<medidas::MedidaImagem> lista;
        lista.reserve(fontes.medidas.size());
        for (const FonteMedida& f : fontes.medidas) {
            lista.push_back(f.medida);
        }
        const ConferenciaMedidas c = compareCitedMeasures(utf8, lista);
        ligada.assign(c.citadas.size(), 0);
        for (const ItemConferencia& it : c.itens) {
            if (it.veredito != confere || it.citada < 0 || it.medida < 0) {
                continue;
            }
            const medidas::MedidaTexto& m = c.citadas[static_cast<std::size_t>(it.citada)];
            vinculoDoTrecho(mapa, texto, out, m.inicio, m.fim,
                            fontes.medidas[static_cast<std::size_t>(it.medida)].evidencia);
            ligada[static_cast<std::size_t>(it.citada)] = 1;
        }
    }

    std::vector<medidas::MedidaImagem> escritas;
    std::vector<std::size_t> deQual;
    for (std::size_t a = 0; a < fontes.achados.size(); ++a) {
        const Achado& ac = fontes.achados[a];
        const medidas::OrgaoLado titulo = medidas::textOrganSide(ac.titulo);
        for (const medidas::MedidaTexto& m : medidas::extractMeasures(ac.titulo + ". " + ac.texto)) {
            if (m.anterior || m.limiar || m.tecnico || m.intervalo || m.valoresMm.empty()) {
                continue;
            }
            medidas::MedidaImagem mi;
            mi.tipo = "achado";
            mi.valoresMm = m.valoresMm;
            mi.lado = m.lado != 0 ? m.lado : titulo.lado;
            if (!m.orgao.empty()) {
                mi.orgao = m.orgao;
                mi.orgaoRotulo = m.orgaoRotulo;
            } else {
                mi.orgao = titulo.orgao;
                mi.orgaoRotulo = titulo.orgaoRotulo;
            }
            escritas.push_back(std::move(mi));
            deQual.push_back(a);
        }
    }
    if (!escritas.empty()) {
        const ConferenciaMedidas c = compareCitedMeasures(utf8, escritas);
        if (ligada.size() < c.citadas.size()) {
            ligada.resize(c.citadas.size(), 0);
        }
        for (const ItemConferencia& it : c.itens) {
            if (it.veredito != confere || it.citada < 0 || it.medida < 0 ||
                ligada[static_cast<std::size_t>(it.citada)]) {
                continue;
            }
            const medidas::MedidaTexto& m = c.citadas[static_cast<std::size_t>(it.citada)];
            vinculoDoTrecho(mapa, texto, out, m.inicio, m.fim,
                            fontes.achados[deQual[static_cast<std::size_t>(it.medida)]].evidencia);
        }
    }

    if (fontes.achados.empty()) {
        return out;
    }
    std::vector<Radicais> titulos;
    std::vector<int> ladosTitulo;
    for (const Achado& ac : fontes.achados) {
        const QString t = QString::fromStdString(ac.titulo);
        titulos.push_back(radicais(t, 0, t.size()));
        ladosTitulo.push_back(sidesNamed(ac.titulo));
    }
    std::int32_t p = 0;
    while (p < texto.size()) {
        const auto [s, e] = limitesDaFrase(texto, p);
        if (p >= e) {
            ++p;
            continue;
        }
        if (s < e) {
            const Radicais frase = radicais(texto, s, e);
            int ladosFrase = -1;
            for (std::size_t a = 0; a < fontes.achados.size(); ++a) {
                const Radicais& rt = titulos[a];
                if (rt.size() < 2) {
                    continue;
                }
                std::size_t n = 0;
                for (const std::string& w : rt) {
                    n += frase.count(w);
                }
                if (n < 2 || 3 * n < 2 * rt.size()) {
                    continue;
                }
                // A sentence about the other side does not repeat the finding:
                // "Cisto renal direito." is not "Cisto renal esquerdo".
                const int lt = ladosTitulo[a];
                if (lt == 1 || lt == 2) {
                    if (ladosFrase < 0) {
                        ladosFrase = sidesNamed(texto.mid(s, e - s).toStdString());
                    }
                    if (ladosFrase != 0 && !(ladosFrase & lt)) {
                        continue;
                    }
                }
                Vinculo v;
                v.inicio = s;
                v.fim = e;
                v.trechoInicio = v.trechoFim = s;
                v.evidencia = fontes.achados[a].evidencia;
                out.push_back(std::move(v));
            }
        }
        p = e;
    }
    return out;
}

} // namespace qd::report::vinculos
