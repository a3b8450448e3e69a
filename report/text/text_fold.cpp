// Folding of report text and the reading of numbers in digits and in words.
#include "report/text/text_fold.h"

#include <cmath>

namespace qd::report::medidas {

namespace {

bool isContinuation(unsigned char c)
{
    return c >= 0x80 && c <= 0xBF;
}

// Decodes one code point at i; sets len. Returns -1 for an invalid one.
// A lead byte whose continuation bytes are missing or are not continuation
// bytes counts as one invalid byte, so a stray Latin-1 "é" never swallows the
// digits that follow it.
std::int32_t decode(std::string_view t, std::size_t i, std::size_t& len)
{
    const auto b = static_cast<unsigned char>(t[i]);
    const std::size_t left = t.size() - i - 1;
    len = 1;
    if (b < 0x80) {
        return b;
    }
    if (b < 0xC0 || left == 0) {
        return -1;
    }
    std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    if (n - 1 > left) {
        n = left + 1;
    }
    for (std::size_t k = 1; k < n; ++k) {
        if (!isContinuation(static_cast<unsigned char>(t[i + k]))) {
            return -1;
        }
    }
    std::int32_t cp = n == 4 ? (b & 0x07) : n == 3 ? (b & 0x0F) : (b & 0x1F);
    for (std::size_t k = 1; k < n; ++k) {
        cp = (cp << 6) | (static_cast<unsigned char>(t[i + k]) & 0x3F);
    }
    len = n;
    return cp;
}

bool isCombiningMark(std::int32_t cp)
{
    return cp >= 0x0300 && cp <= 0x036F;
}

char foldCodePoint(std::int32_t cp)
{
    static const char latin[] = "aaaaaaaceeeeiiiidnoooooxouuuuyts";
    if (cp < 0) {
        return '#';
    }
    if (cp < 0x80) {
        if (cp >= 'A' && cp <= 'Z') {
            return static_cast<char>(cp - 'A' + 'a');
        }
        if (cp == '\t' || cp == '\r') {
            return ' ';
        }
        return static_cast<char>(cp);
    }
    if (cp >= 0xC0 && cp <= 0xFF) {
        if (cp == 0xF7) {
            return '#';
        }
        if (cp == 0xFF) {
            return 'y';
        }
        return latin[cp % 32];
    }
    switch (cp) {
    case 0xA0:
    case 0x2007:
    case 0x2009:
    case 0x202F:
    case 0xFFFC:
        return ' ';
    case 0xAA:
        return 'a';
    case 0xBA:
        return 'o';
    case 0xB2:
        return '2';
    case 0xB3:
        return '3';
    case 0x2013:
    case 0x2014:
    case 0x2212:
        return '-';
    case 0x2264:
        return '<';
    case 0x2265:
        return '>';
    case 0x2028:
    case 0x2029:
        return '\n';
    default:
        return '#';
    }
}

std::size_t skipBlanks(std::string_view s, std::size_t p)
{
    while (p < s.size() && s[p] == ' ') {
        ++p;
    }
    return p;
}

} // namespace

TextoDobrado foldText(std::string_view texto)
{
    TextoDobrado r;
    r.texto = texto;
    r.dobrado.reserve(texto.size());
    r.origem.reserve(texto.size() + 1);
    std::size_t i = 0;
    while (i < texto.size()) {
        std::size_t len = 1;
        const std::int32_t cp = decode(texto, i, len);
        if (!isCombiningMark(cp)) {
            r.dobrado.push_back(foldCodePoint(cp));
            r.origem.push_back(i);
        }
        i += len;
    }
    r.origem.push_back(texto.size());
    return r;
}

bool wordAt(std::string_view s, std::size_t pos, std::string_view word)
{
    if (pos > s.size() || word.size() > s.size() - pos) {
        return false;
    }
    if (word.empty() || s[pos] != word[0] || s.compare(pos, word.size(), word) != 0) {
        return false;
    }
    if (pos > 0 && isAlnum(s[pos - 1])) {
        return false;
    }
    const std::size_t end = pos + word.size();
    return end >= s.size() || !isAlnum(s[end]);
}

bool endsWithWord(std::string_view s, std::string_view word)
{
    if (word.empty() || s.size() < word.size()) {
        return false;
    }
    if (s.compare(s.size() - word.size(), word.size(), word) != 0) {
        return false;
    }
    if (s.size() == word.size() || !isAlnum(word.front())) {
        return true;
    }
    return !isAlnum(s[s.size() - word.size() - 1]);
}

bool readNumber(std::string_view s, std::size_t p, NumeroLido& out)
{
    if (p >= s.size()) {
        return false;
    }
    if (isDigit(s[p])) {
        if (p > 0 && isAlnum(s[p - 1])) {
            // Only a lone "x" may stand right before: "12x8".
            if (s[p - 1] != 'x' || (p >= 2 && isLower(s[p - 2]))) {
                return false;
            }
        } else if (p > 1 && (s[p - 1] == ',' || s[p - 1] == '.') && isDigit(s[p - 2])) {
            return false; // inside the fraction of a number
        }
        std::int64_t acc = 0;
        int significant = 0;
        int exponent = 0;
        std::size_t q = p;
        std::int32_t intDigits = 0;
        while (q < s.size() && isDigit(s[q])) {
            const int d = s[q] - '0';
            if (significant < 15) {
                acc = acc * 10 + d;
                if (acc != 0) {
                    ++significant;
                }
            } else {
                ++exponent;
            }
            ++intDigits;
            ++q;
        }
        std::int32_t decimals = 0;
        if (q + 1 < s.size() && (s[q] == ',' || s[q] == '.') && isDigit(s[q + 1])) {
            ++q;
            while (q < s.size() && isDigit(s[q])) {
                if (significant < 15) {
                    acc = acc * 10 + (s[q] - '0');
                    if (acc != 0) {
                        ++significant;
                    }
                    --exponent;
                }
                ++decimals;
                ++q;
            }
        }
        double v = static_cast<double>(acc);
        for (int k = 0; k < exponent; ++k) {
            v *= 10.0;
        }
        for (int k = 0; k > exponent; --k) {
            v /= 10.0;
        }
        out = NumeroLido{v, p, q, decimals, intDigits, false};
        return true;
    }
    if (isLower(s[p])) {
        if (p > 0 && isAlnum(s[p - 1])) {
            return false;
        }
        return readNumberWords(s, p, out);
    }
    return false;
}

bool readNumberWords(std::string_view s, std::size_t p, NumeroLido& out)
{
    struct Palavra
    {
        std::string_view w;
        int v;
    };
    static const Palavra dezenas[] = {{"vinte", 20},    {"trinta", 30},  {"quarenta", 40}, {"cinquenta", 50},
                                      {"sessenta", 60}, {"setenta", 70}, {"oitenta", 80},  {"noventa", 90}};
    static const Palavra unidades[] = {{"um", 1},   {"uma", 1},    {"dois", 2},  {"duas", 2},
                                       {"tres", 3}, {"quatro", 4}, {"cinco", 5}, {"seis", 6},
                                       {"sete", 7}, {"oito", 8},   {"nove", 9}};
    static const Palavra simples[] = {
        {"zero", 0},       {"um", 1},         {"uma", 1},       {"dois", 2},      {"duas", 2},
        {"tres", 3},       {"quatro", 4},     {"cinco", 5},     {"seis", 6},      {"sete", 7},
        {"oito", 8},       {"nove", 9},       {"dez", 10},      {"onze", 11},     {"doze", 12},
        {"treze", 13},     {"catorze", 14},   {"quatorze", 14}, {"quinze", 15},   {"dezesseis", 16},
        {"dezasseis", 16}, {"dezessete", 17}, {"dezoito", 18},  {"dezenove", 19}, {"cem", 100}};
    for (const Palavra& d : dezenas) {
        if (!wordAt(s, p, d.w)) {
            continue;
        }
        int valor = d.v;
        std::size_t fim = p + d.w.size();
        std::size_t q = skipBlanks(s, fim);
        if (wordAt(s, q, "e")) {
            const std::size_t u = skipBlanks(s, q + 1);
            for (const Palavra& un : unidades) {
                if (wordAt(s, u, un.w)) {
                    valor += un.v;
                    fim = u + un.w.size();
                    break;
                }
            }
        }
        out = NumeroLido{static_cast<double>(valor), p, fim, 0, 2, true};
        return true;
    }
    for (const Palavra& w : simples) {
        if (wordAt(s, p, w.w)) {
            const std::int32_t digitos = w.v < 10 ? 1 : w.v < 100 ? 2 : 3;
            out = NumeroLido{static_cast<double>(w.v), p, p + w.w.size(), 0, digitos, true};
            return true;
        }
    }
    return false;
}

std::string formatDecimal(double x)
{
    if (!std::isfinite(x)) {
        return "0";
    }
    const long long n = std::llround(std::fabs(x) * 10.0);
    std::string r;
    if (x < 0 && n != 0) {
        r = "-";
    }
    r += std::to_string(n / 10);
    if (n % 10 != 0) {
        r += ',';
        r += static_cast<char>('0' + n % 10);
    }
    return r;
}

} // namespace qd::report::medidas
