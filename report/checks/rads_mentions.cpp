// Reader of RADS categories in folded text.
#include "report/checks/rads_mentions.h"

#include "dicom/text/ascii_text.h"
#include "report/checks/check_input.h"

#include <algorithm>
#include <set>
#include <utility>

namespace qd::report::verificador {

namespace {

const std::vector<std::pair<std::string_view, std::string_view>>& systems()
{
    static const std::vector<std::pair<std::string_view, std::string_view>> t = {
        {"li", "LI-RADS"}, {"lung", "Lung-RADS"}, {"cad", "CAD-RADS"}, {"ti", "TI-RADS"},
        {"bi", "BI-RADS"}, {"o", "O-RADS"},       {"ni", "NI-RADS"},   {"vi", "VI-RADS"},
        {"c", "C-RADS"},   {"pe", "PE-RADS"},     {"pi", "PI-RADS"}};
    return t;
}

bool letter(char c)
{
    return c >= 'a' && c <= 'z';
}
bool digit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t skip(std::string_view f, std::size_t p, std::string_view set)
{
    while (p < f.size() && (set.find(f[p]) != std::string_view::npos || f[p] == '\x01')) {
        ++p;
    }
    return p;
}

// Category words after the name; returns the new position.
std::size_t categoryWords(std::string_view f, std::size_t pos)
{
    for (std::string_view w :
         {std::string_view("categoria"), std::string_view("category"), std::string_view("cat")}) {
        if (f.compare(pos, w.size(), w) != 0) {
            continue;
        }
        const std::size_t e = pos + w.size();
        if (e >= f.size()) {
            return f.size();
        }
        if (letter(f[e])) {
            continue;
        }
        return skip(f, e, " .:-");
    }
    return pos;
}

} // namespace

std::string radsDisplayName(std::string_view sistema)
{
    for (const auto& [k, nome] : systems()) {
        if (k == sistema) {
            return std::string(nome);
        }
    }
    return {};
}

CategoriaLida readRadsCategory(std::string_view f, std::string_view k, std::size_t pos)
{
    CategoriaLida r;
    r.inicio = pos;
    auto at = [&](std::size_t p) { return p < f.size() ? f[p] : '\0'; };
    if (k == "c") {
        if (at(pos) == 'c' && digit(at(pos + 1))) {
            ++pos;
        }
    } else if (k == "li") {
        if (f.compare(pos, 2, "lr") == 0) {
            std::size_t off = pos + 2;
            while (off < f.size() && (f[off] == '-' || f[off] == ' ')) {
                ++off;
            }
            for (std::string_view s :
                 {std::string_view("tiv"), std::string_view("nc"), std::string_view("m")}) {
                const std::size_t e = off + s.size();
                if (f.compare(off, s.size(), s) == 0 && (e >= f.size() || !(letter(f[e]) || digit(f[e])))) {
                    r.categoria = qd::dicom::toAsciiUpper(s);
                    r.fim = e;
                    return r;
                }
            }
            pos = off;
        }
    } else if (k == "ti") {
        if (f.compare(pos, 2, "tr") == 0) {
            pos += 2;
            while (pos < f.size() && f[pos] == ' ') {
                ++pos;
            }
        }
    }
    if (digit(at(pos))) {
        std::size_t h = pos + 1;
        if (letter(at(h))) {
            h = pos + 2;
            if (letter(at(h))) {
                h = pos + 3;
            }
        }
        const bool fimOk = h >= f.size() || !(letter(f[h]) || digit(f[h]));
        const bool decimal = h + 1 < f.size() && (f[h] == '.' || f[h] == ',') && digit(f[h + 1]);
        if (fimOk && !decimal) {
            r.categoria = qd::dicom::toAsciiUpper(f.substr(pos, h - pos));
            r.fim = h;
        }
        return r;
    }
    if (k == "cad" && at(pos) == 'n' && (pos + 1 >= f.size() || !(letter(f[pos + 1]) || digit(f[pos + 1])))) {
        r.categoria.assign(1, 'N');
        r.fim = pos + 1;
    }
    return r;
}

std::vector<MencaoRads> findRadsMentions(std::string_view texto)
{
    std::vector<MencaoRads> out;
    const TextoDobrado t = foldText(texto);
    const std::string_view f = t.texto;
    std::set<std::size_t> inicios;
    auto guarda = [&](std::string_view sistema, const CategoriaLida& c, std::size_t s) {
        if (c.categoria.empty() || inicios.count(c.inicio)) {
            return false;
        }
        inicios.insert(c.inicio);
        out.push_back(MencaoRads{std::string(sistema), c.categoria, t.posicoes[s], t.posicoes[c.fim]});
        return true;
    };
    for (std::size_t p = f.find("rads"); p != std::string_view::npos; p = f.find("rads", p + 4)) {
        if (p + 4 < f.size() && letter(f[p + 4])) {
            continue;
        }
        std::size_t q = p;
        if (q > 0 && (f[q - 1] == '-' || f[q - 1] == ' ')) {
            --q;
        }
        std::size_t s = q;
        while (s > 0 && letter(f[s - 1])) {
            --s;
        }
        const std::string_view nome = f.substr(s, q - s);
        if (nome.empty() || radsDisplayName(nome).empty()) {
            continue;
        }
        std::size_t pos = skip(f, p + 4, " :-");
        pos = categoryWords(f, pos);
        if (pos + 1 < f.size() && f[pos] == 'v' && digit(f[pos + 1])) {
            ++pos;
            while (pos < f.size() && (digit(f[pos]) || f[pos] == '.')) {
                ++pos;
            }
            pos = skip(f, pos, " :-,");
            pos = categoryWords(f, pos);
        }
        guarda(nome, readRadsCategory(f, nome, pos), s);
    }
    for (std::size_t i = 0; i + 2 < f.size(); ++i) {
        if (i > 0 && (letter(f[i - 1]) || digit(f[i - 1]))) {
            continue;
        }
        if (f.compare(i, 2, "lr") == 0) {
            const char c = f[i + 2];
            if (c == ' ' || c == '-' || digit(c)) {
                guarda("li", readRadsCategory(f, "li", i), i);
            }
            continue;
        }
        if (f.compare(i, 2, "tr") == 0 && digit(f[i + 2])) {
            const CategoriaLida c = readRadsCategory(f, "ti", i);
            if (c.categoria.size() == 1 && c.categoria[0] >= '1' && c.categoria[0] <= '5') {
                guarda("ti", c, i);
            }
        }
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const MencaoRads& a, const MencaoRads& b) { return a.inicio < b.inicio; });
    return out;
}

} // namespace qd::report::verificador
