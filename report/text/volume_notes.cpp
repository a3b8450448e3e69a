// Volume notes: which three-axis measurements get one, where, and its text.
#include "report/text/volume_notes.h"
#include "dicom/text/ascii_text.h"

#include "report/text/measures.h"

#include <cmath>

namespace qd::report::medidas {

namespace {

bool asciiLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool asciiDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

std::string grouped(std::int64_t n)
{
    std::string d = std::to_string(n);
    std::string r;
    for (std::size_t k = 0; k < d.size(); ++k) {
        if (k > 0 && (d.size() - k) % 3 == 0) {
            r += '.';
        }
        r += d[k];
    }
    return r;
}

bool isLineSeparator(std::string_view t, std::size_t i)
{
    return i + 2 < t.size() && static_cast<unsigned char>(t[i]) == 0xE2 &&
           static_cast<unsigned char>(t[i + 1]) == 0x80 &&
           (static_cast<unsigned char>(t[i + 2]) == 0xA8 || static_cast<unsigned char>(t[i + 2]) == 0xA9);
}

// "vol." or "aprox." standing as an abbreviation right before the point.
bool abbreviationBefore(std::string_view t, std::size_t i, std::string_view abbr)
{
    if (i < abbr.size()) {
        return false;
    }
    const std::size_t s = i - abbr.size();
    for (std::size_t k = 0; k < abbr.size(); ++k) {
        if (qd::dicom::asciiLower(t[s + k]) != abbr[k]) {
            return false;
        }
    }
    return s == 0 || (static_cast<unsigned char>(t[s - 1]) < 0x80 && !asciiLetter(t[s - 1]));
}

bool containsWholeWord(std::string_view t, std::string_view w)
{
    for (std::size_t p = t.find(w); p != std::string_view::npos; p = t.find(w, p + 1)) {
        if (wholeWordAt(t, p, w)) {
            return true;
        }
    }
    return false;
}

std::int64_t hundredths(double v)
{
    if (!std::isfinite(v) || v <= 0) {
        return 0;
    }
    return std::llround(v * 100.0);
}

} // namespace

std::string formatTenths(std::int64_t decimos)
{
    if (decimos < 0) {
        decimos = 0;
    }
    return grouped(decimos / 10) + "," + std::to_string(decimos % 10);
}

std::string ellipsoidVolumeText(std::int64_t a, std::int64_t b, std::int64_t c, bool prostata)
{
    for (std::int64_t e : {a, b, c}) {
        if (e <= 0 || e > 50000) {
            return {};
        }
    }
    // Literals without digit separators: the translation scanner (lupdate)
    // reads every source file and takes a separator for a character literal.
    const std::int64_t v = a * b * c * (prostata ? 520 : 523);
    const std::int64_t decimos = (v + 50000000000LL) / 100000000000LL;
    if (prostata) {
        if (v < 50000000000LL) {
            return "< 0,1";
        }
        if (v < 9950000000000LL) {
            return formatTenths(decimos);
        }
        return grouped((decimos + 5) / 10);
    }
    if (v < 100000000000LL) {
        return "< 0,1";
    }
    if (v < 99950000000000LL) {
        return formatTenths(decimos);
    }
    return grouped((v + 500000000000LL) / 1000000000000LL);
}

std::string volumeRemark(const std::string& volume)
{
    const bool menor = !volume.empty() && volume[0] == '<';
    return std::string(" (volume estimado ") + (menor ? "" : "de ") + volume + " cm³)";
}

std::string volumeRemarkInside(const std::string& volume)
{
    const bool menor = !volume.empty() && volume[0] == '<';
    return std::string("; volume estimado ") + (menor ? "" : "de ") + volume + " cm³";
}

bool isSentenceBreak(std::string_view t, std::size_t i)
{
    if (i >= t.size()) {
        return false;
    }
    const char c = t[i];
    if (c == '\n' || c == '\r' || c == '!' || c == '?' || isLineSeparator(t, i)) {
        return true;
    }
    if (c != '.') {
        return false;
    }
    if (i > 0 && i + 1 < t.size() && asciiDigit(t[i - 1]) && asciiDigit(t[i + 1])) {
        return false;
    }
    return !abbreviationBefore(t, i, "vol") && !abbreviationBefore(t, i, "aprox");
}

bool wholeWordAt(std::string_view t, std::size_t i, std::string_view word)
{
    if (i > t.size() || word.size() > t.size() - i || t.compare(i, word.size(), word) != 0) {
        return false;
    }
    if (i > 0) {
        const auto b = static_cast<unsigned char>(t[i - 1]);
        if (asciiLetter(b) || asciiDigit(b) || b >= 0x80) {
            return false;
        }
    }
    const std::size_t e = i + word.size();
    if (e < t.size()) {
        const auto a = static_cast<unsigned char>(t[e]);
        if (a >= 0x80 || asciiLetter(a) || asciiDigit(a)) {
            return false;
        }
    }
    return true;
}

bool hasVolumeUnit(std::string_view t)
{
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (!asciiDigit(t[i]) || (i + 1 < t.size() && asciiDigit(t[i + 1]))) {
            continue;
        }
        const std::size_t k = skipBlanks(t, i + 1);
        if (t.compare(k, 4, "cm\xC2\xB3") == 0) {
            return true;
        }
        if (wholeWordAt(t, k, "cm3") || wholeWordAt(t, k, "cc") || wholeWordAt(t, k, "ml")) {
            return true;
        }
    }
    return false;
}

bool mentionsVolumeValue(std::string_view t)
{
    for (std::string_view w : {std::string_view("volume"), std::string_view("vol")}) {
        for (std::size_t p = t.find(w); p != std::string_view::npos; p = t.find(w, p + 1)) {
            if (!wholeWordAt(t, p, w)) {
                continue;
            }
            const std::size_t e = std::min(t.size(), p + w.size() + 30);
            for (std::size_t k = p + w.size(); k < e; ++k) {
                if (asciiDigit(t[k])) {
                    return true;
                }
            }
        }
    }
    return false;
}

bool hasNumberSlashNumber(std::string_view t)
{
    for (std::size_t i = 0; i + 2 < t.size(); ++i) {
        if (asciiDigit(t[i]) && t[i + 1] == '/' && asciiDigit(t[i + 2])) {
            return true;
        }
    }
    return false;
}

std::size_t skipBlanks(std::string_view t, std::size_t i)
{
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) {
        ++i;
    }
    return i;
}

std::vector<SugestaoVolume> volumeSuggestions(std::string_view texto)
{
    const std::string lower = qd::dicom::toAsciiLower(texto);
    const std::string_view t = lower;
    std::vector<SugestaoVolume> out;
    for (const MedidaTexto& m : extractMeasures(texto)) {
        if (m.valoresMm.size() != 3 || m.intervalo || m.anterior || m.limiar || m.tecnico ||
            m.inicio >= m.fim || m.fim > t.size()) {
            continue;
        }
        SugestaoVolume s;
        s.inicio = m.inicio;
        s.fim = m.fim;
        for (int k = 0; k < 3; ++k) {
            s.eixos[k] = hundredths(m.valoresMm[static_cast<std::size_t>(k)]);
        }
        s.prostata = m.orgao == "prostata";
        s.volume = ellipsoidVolumeText(s.eixos[0], s.eixos[1], s.eixos[2], s.prostata);
        if (s.volume.empty()) {
            continue;
        }
        std::size_t inicioFrase = 0;
        for (std::size_t k = m.inicio; k > 0; --k) {
            if (isSentenceBreak(t, k - 1)) {
                inicioFrase = isLineSeparator(t, k - 1) ? k + 2 : k;
                break;
            }
            if (k >= 3 && isLineSeparator(t, k - 3)) {
                inicioFrase = k;
                break;
            }
        }
        inicioFrase = std::min<std::size_t>(inicioFrase, m.inicio);
        std::size_t fimFrase = t.size();
        for (std::size_t k = m.fim; k < t.size(); ++k) {
            if (isSentenceBreak(t, k)) {
                fimFrase = k;
                break;
            }
        }
        const std::string_view prefixo = t.substr(inicioFrase, m.inicio - inicioFrase);
        const std::string_view sufixo = t.substr(m.fim, fimFrase - m.fim);
        if (hasVolumeUnit(sufixo) || mentionsVolumeValue(sufixo) ||
            (mentionsVolumeValue(prefixo) && hasVolumeUnit(prefixo))) {
            continue;
        }
        std::size_t q = fimFrase;
        while (q < t.size()) {
            if (t[q] == ' ' || t[q] == '\t') {
                ++q;
            } else if (isLineSeparator(t, q)) {
                q += 3;
            } else if (isSentenceBreak(t, q)) {
                ++q;
            } else {
                break;
            }
        }
        if ((wholeWordAt(t, q, "volume") || wholeWordAt(t, q, "vol")) &&
            mentionsVolumeValue(t.substr(q, 40))) {
            continue;
        }
        const std::string_view fim30 = prefixo.size() > 30 ? prefixo.substr(prefixo.size() - 30) : prefixo;
        bool descarta = hasNumberSlashNumber(fim30) || fim30.find("campo de vis") != std::string_view::npos;
        for (std::string_view w : {"anterior:", "antes:", "previo:", "prévio:", "anterior -", "anterior ="}) {
            descarta = descarta || fim30.find(w) != std::string_view::npos;
        }
        for (std::string_view w :
             {"voxel", "voxels", "matriz", "fov", "espessura", "resolucao", "resolução"}) {
            descarta = descarta || containsWholeWord(fim30, w);
        }
        if (descarta) {
            continue;
        }
        s.posicao = m.fim;
        s.insercao = volumeRemark(s.volume);
        const std::size_t nb = skipBlanks(texto, m.fim);
        if (nb < texto.size() && texto[nb] == '(') {
            const std::size_t fecha = texto.find(')', nb + 1);
            if (fecha != std::string_view::npos && fecha - nb < 41) {
                bool limpo = true;
                for (std::size_t k = nb + 1; k < fecha; ++k) {
                    limpo = limpo && !asciiDigit(texto[k]) && texto[k] != '(' && !isSentenceBreak(texto, k);
                }
                if (limpo) {
                    s.posicao = fecha + 1;
                }
            }
        } else if (nb < texto.size() && texto[nb] == ')') {
            const std::size_t abre = prefixo.rfind('(');
            if (abre != std::string_view::npos && prefixo.find(')', abre) == std::string_view::npos) {
                s.insercao = volumeRemarkInside(s.volume);
            }
        }
        out.push_back(std::move(s));
    }
    return out;
}

std::string insertVolumes(std::string_view texto, std::int32_t* contagem)
{
    const std::vector<SugestaoVolume> sugestoes = volumeSuggestions(texto);
    if (contagem) {
        *contagem = static_cast<std::int32_t>(sugestoes.size());
    }
    if (sugestoes.empty()) {
        return std::string(texto);
    }
    std::string r;
    r.reserve(texto.size() + 48 * sugestoes.size());
    std::size_t feito = 0;
    for (const SugestaoVolume& s : sugestoes) {
        if (s.posicao < feito || s.posicao > texto.size()) {
            continue;
        }
        r.append(texto.substr(feito, s.posicao - feito));
        r += s.insercao;
        feito = s.posicao;
    }
    r.append(texto.substr(feito));
    return r;
}

} // namespace qd::report::medidas
