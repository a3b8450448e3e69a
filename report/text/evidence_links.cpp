// Evidence link set: adding, choosing at a position, following edits, and
// the stored text (all or nothing when read back).
#include "report/text/evidence_links.h"

#include <algorithm>
#include <charconv>

namespace qd::report::vinculos {

namespace {

bool overlaps(const Vinculo& a, const Vinculo& b)
{
    return a.inicio < b.fim && b.inicio < a.fim;
}

std::int32_t moveOpening(std::int32_t x, std::int32_t a, std::int32_t e, std::int32_t delta)
{
    if (x < a) {
        return x;
    }
    if (x < e) {
        return a;
    }
    return x + delta;
}

std::int32_t moveClosing(std::int32_t x, std::int32_t a, std::int32_t e, std::int32_t c, std::int32_t delta)
{
    if (x <= a) {
        return x;
    }
    if (x <= e) {
        return a + c;
    }
    return x + delta;
}

bool readInt(std::string_view f, std::int32_t& out)
{
    std::size_t k = 0;
    bool neg = false;
    if (k < f.size() && f[k] == '-') {
        neg = true;
        ++k;
    }
    const std::size_t digits = f.size() - k;
    if (digits < 1 || digits > 9) {
        return false;
    }
    std::int32_t v = 0;
    for (; k < f.size(); ++k) {
        if (f[k] < '0' || f[k] > '9') {
            return false;
        }
        v = v * 10 + (f[k] - '0');
    }
    out = neg ? -v : v;
    return true;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

bool mesmaEvidencia(const Evidencia& a, const Evidencia& b)
{
    if (a.tipo != b.tipo || a.serie != b.serie || a.medida != b.medida) {
        return false;
    }
    return !a.medida.empty() || (a.plano == b.plano && a.imagem == b.imagem);
}

bool adicionar(ConjuntoVinculos& conjunto, Vinculo v)
{
    if (v.inicio < 0 || v.inicio >= v.fim || conjunto.size() >= kMaxVinculos) {
        return false;
    }
    if (v.trechoFim > v.fim || v.trechoFim <= v.trechoInicio || v.trechoInicio < v.inicio) {
        v.trechoInicio = v.trechoFim = v.inicio;
    }
    for (const Vinculo& o : conjunto) {
        if (mesmaEvidencia(o.evidencia, v.evidencia) && overlaps(o, v)) {
            return false;
        }
    }
    conjunto.push_back(std::move(v));
    return true;
}

std::int32_t vinculoNaPosicao(const ConjuntoVinculos& conjunto, std::int32_t p)
{
    std::int32_t melhor = -1;
    int melhorNota = 0;
    for (std::size_t k = 0; k < conjunto.size(); ++k) {
        const Vinculo& v = conjunto[k];
        if (p < v.inicio || p >= v.fim) {
            continue;
        }
        int nota = v.evidencia.tipo == 0 ? 2 : 1;
        if (v.trechoFim > v.trechoInicio && v.trechoInicio <= p && p < v.trechoFim) {
            nota = 3;
        }
        if (nota > melhorNota) {
            melhorNota = nota;
            melhor = static_cast<std::int32_t>(k);
        }
    }
    return melhor;
}

bool acompanharTexto(ConjuntoVinculos& conjunto, const QString& antigo, const QString& novo)
{
    const int menor = std::min(antigo.size(), novo.size());
    int p = 0;
    while (p < menor && antigo[p] == novo[p]) {
        ++p;
    }
    int s = 0;
    while (s < menor - p && antigo[antigo.size() - 1 - s] == novo[novo.size() - 1 - s]) {
        ++s;
    }
    const auto removidos = static_cast<std::int32_t>(antigo.size() - p - s);
    const auto inseridos = static_cast<std::int32_t>(novo.size() - p - s);
    if (removidos == 0 && inseridos == 0) {
        return false;
    }
    ajustarEdicao(conjunto, static_cast<std::int32_t>(p), removidos, inseridos);
    return true;
}

void ajustarEdicao(ConjuntoVinculos& conjunto, std::int32_t a, std::int32_t b, std::int32_t c)
{
    if (a < 0 || (b < 1 && c < 1)) {
        return;
    }
    b = std::max(b, 0);
    c = std::max(c, 0);
    const std::int32_t e = a + b;
    const std::int32_t delta = c - b;
    for (Vinculo& v : conjunto) {
        const bool tinhaTrecho = v.trechoFim > v.trechoInicio;
        const bool trechoNoTrecho = b > 0 && a <= v.trechoInicio && v.trechoFim <= e;
        if (b > 0 && a <= v.inicio && v.fim <= e) {
            v.inicio = v.fim = a;
        } else {
            v.inicio = moveOpening(v.inicio, a, e, delta);
            v.fim = moveClosing(v.fim, a, e, c, delta);
        }
        if (!tinhaTrecho || trechoNoTrecho) {
            v.trechoInicio = v.trechoFim = v.inicio;
        } else {
            v.trechoInicio = moveOpening(v.trechoInicio, a, e, delta);
            v.trechoFim = moveClosing(v.trechoFim, a, e, c, delta);
            if (v.trechoFim <= v.trechoInicio || v.trechoInicio < v.inicio || v.trechoFim > v.fim) {
                v.trechoInicio = v.trechoFim = v.inicio;
            }
        }
    }
    conjunto.erase(
        std::remove_if(conjunto.begin(), conjunto.end(), [](const Vinculo& v) { return v.inicio >= v.fim; }),
        conjunto.end());
}

std::string impressaoDoTexto(const QString& texto)
{
    std::uint64_t h = 1469598103934665603ULL;
    const std::uint64_t primo = 1099511628211ULL;
    for (const QChar ch : texto) {
        const char16_t u = ch.unicode();
        h ^= static_cast<std::uint64_t>(u & 0xFF);
        h *= primo;
        h ^= static_cast<std::uint64_t>(u >> 8);
        h *= primo;
    }
    static const char hex[] = "0123456789abcdef";
    std::string r(16, '0');
    for (int k = 15; k >= 0; --k) {
        r[static_cast<std::size_t>(k)] = hex[h & 0xF];
        h >>= 4;
    }
    return r;
}

std::string codificarCampo(std::string_view campo)
{
    if (campo.empty()) {
        return "-";
    }
    static const char hex[] = "0123456789ABCDEF";
    std::string r;
    for (const char ch : campo) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_') {
            r += ch;
        } else {
            r += '%';
            r += hex[c >> 4];
            r += hex[c & 0xF];
        }
    }
    return r;
}

bool decodificarCampo(std::string_view campo, std::string& saida)
{
    saida.clear();
    if (campo.empty() || campo == "-") {
        return true;
    }
    for (std::size_t k = 0; k < campo.size(); ++k) {
        if (campo[k] != '%') {
            saida += campo[k];
            continue;
        }
        if (k + 2 >= campo.size()) {
            return false;
        }
        const int hi = hexValue(campo[k + 1]);
        const int lo = hexValue(campo[k + 2]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        saida += static_cast<char>(hi * 16 + lo);
        k += 2;
    }
    return true;
}

std::vector<std::string_view> separarCampos(std::string_view linha)
{
    std::vector<std::string_view> r;
    std::size_t k = 0;
    while (k < linha.size()) {
        while (k < linha.size() && linha[k] == ' ') {
            ++k;
        }
        const std::size_t b = k;
        while (k < linha.size() && linha[k] != ' ') {
            ++k;
        }
        if (k > b) {
            r.push_back(linha.substr(b, k - b));
        }
    }
    return r;
}

std::string serializar(const ConjuntoVinculos& conjunto, const QString& texto)
{
    std::string r = "vinculos1 " + impressaoDoTexto(texto) + " " + std::to_string(conjunto.size()) + "\n";
    for (const Vinculo& v : conjunto) {
        r += std::to_string(v.inicio) + " " + std::to_string(v.fim) + " " + std::to_string(v.trechoInicio) +
             " " + std::to_string(v.trechoFim) + " " + (v.evidencia.tipo == 0 ? "M" : "A") + " " +
             std::to_string(v.evidencia.plano) + " " + std::to_string(v.evidencia.imagem) + " " +
             codificarCampo(v.evidencia.serie) + " " + codificarCampo(v.evidencia.medida) + "\n";
    }
    return r;
}

bool ler(ConjuntoVinculos& saida, std::string_view armazenado, const QString& textoAtual)
{
    std::vector<std::string_view> linhas;
    std::size_t b = 0;
    while (b < armazenado.size()) {
        const std::size_t e = armazenado.find('\n', b);
        if (e == std::string_view::npos) {
            linhas.push_back(armazenado.substr(b));
            break;
        }
        linhas.push_back(armazenado.substr(b, e - b));
        b = e + 1;
    }
    if (linhas.empty()) {
        return false;
    }
    const std::vector<std::string_view> cab = separarCampos(linhas[0]);
    std::int32_t n = 0;
    if (cab.size() != 3 || cab[0] != "vinculos1" || cab[1] != impressaoDoTexto(textoAtual) ||
        !readInt(cab[2], n) || n < 0 || static_cast<std::size_t>(n) != linhas.size() - 1) {
        return false;
    }
    const auto comprimento = static_cast<std::int32_t>(textoAtual.size());
    ConjuntoVinculos lidos;
    for (std::size_t k = 1; k < linhas.size() && lidos.size() < kMaxVinculos; ++k) {
        const std::vector<std::string_view> f = separarCampos(linhas[k]);
        if (f.size() != 9) {
            return false;
        }
        Vinculo v;
        if (!readInt(f[0], v.inicio) || !readInt(f[1], v.fim) || !readInt(f[2], v.trechoInicio) ||
            !readInt(f[3], v.trechoFim) || !readInt(f[5], v.evidencia.plano) ||
            !readInt(f[6], v.evidencia.imagem)) {
            return false;
        }
        if (f[4] == "M") {
            v.evidencia.tipo = 0;
        } else if (f[4] == "A") {
            v.evidencia.tipo = 1;
        } else {
            return false;
        }
        if (!decodificarCampo(f[7], v.evidencia.serie) || !decodificarCampo(f[8], v.evidencia.medida)) {
            return false;
        }
        // An image index below -1 names no image of the series.
        if (v.inicio < 0 || v.inicio >= v.fim || v.fim > comprimento || v.evidencia.serie.empty() ||
            v.evidencia.plano < 0 || v.evidencia.plano > 2 || v.evidencia.imagem < -1) {
            return false;
        }
        lidos.push_back(std::move(v));
    }
    saida.clear();
    for (Vinculo& v : lidos) {
        adicionar(saida, std::move(v));
    }
    return true;
}

} // namespace qd::report::vinculos
