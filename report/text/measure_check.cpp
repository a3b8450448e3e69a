// Cited-measure comparison: agreement, misplaced and place candidates.
#include "report/text/measure_check.h"

#include "report/text/image_measure_text.h"

#include <algorithm>
#include <cmath>

namespace qd::report {

using medidas::MedidaImagem;
using medidas::MedidaTexto;

namespace {

double largest(const std::vector<double>& v)
{
    return *std::max_element(v.begin(), v.end());
}

bool sideConflict(const MedidaTexto& c, const MedidaImagem& m)
{
    const bool cl = c.lado == 1 || c.lado == 2;
    const bool ml = m.lado == 1 || m.lado == 2;
    return cl && ml && c.lado != m.lado;
}

bool organCompatible(const MedidaTexto& c, const MedidaImagem& m)
{
    return c.orgao.empty() || m.orgao.empty() || c.orgao == m.orgao;
}

bool imageCompatible(const MedidaTexto& c, const MedidaImagem& m)
{
    if (c.imagem == 0 || m.imagem == 0) {
        return true;
    }
    return c.imagem == m.imagem && (c.serie == 0 || m.serie == 0 || c.serie == m.serie);
}

bool tiedToPlace(const MedidaTexto& c, const MedidaImagem& m)
{
    if ((c.lado == 1 || c.lado == 2) && c.lado == m.lado) {
        return true;
    }
    if (!c.orgao.empty() && c.orgao == m.orgao) {
        return true;
    }
    return c.imagem > 0 && c.imagem == m.imagem && (c.serie == 0 || c.serie == m.serie);
}

double distance(const MedidaTexto& c, const MedidaImagem& m)
{
    return std::fabs(largest(c.valoresMm) - largest(m.valoresMm));
}

std::string sideWords(std::int32_t lado)
{
    return lado == 1 ? "à direita" : lado == 2 ? "à esquerda" : "";
}

// The agreeing measurement of a citation: tied to the place first, then the
// nearest; earlier wins on equal distance. -1 when none.
std::int32_t agreeing(const MedidaTexto& c, const std::vector<MedidaImagem>& ms)
{
    std::int32_t tied = -1;
    std::int32_t any = -1;
    double tiedDist = 0;
    double anyDist = 0;
    for (std::size_t k = 0; k < ms.size(); ++k) {
        const MedidaImagem& m = ms[k];
        if (m.valoresMm.empty() || !valuesMatch(c, m) || sideConflict(c, m) || !organCompatible(c, m)) {
            continue;
        }
        const double d = distance(c, m);
        if (any < 0 || d < anyDist) {
            any = static_cast<std::int32_t>(k);
            anyDist = d;
        }
        if (tiedToPlace(c, m) && (tied < 0 || d < tiedDist)) {
            tied = static_cast<std::int32_t>(k);
            tiedDist = d;
        }
    }
    return tied >= 0 ? tied : any;
}

} // namespace

bool valuesAgree(double a, double b)
{
    return std::fabs(a - b) <= std::max(1.0, 0.1 * std::max(std::fabs(a), std::fabs(b))) + 1e-9;
}

bool valuesMatch(const MedidaTexto& c, const MedidaImagem& m)
{
    const std::vector<double>& cv = c.valoresMm;
    const std::vector<double>& mv = m.valoresMm;
    if (cv.empty() || mv.empty()) {
        return false;
    }
    if (cv.size() == 2 && c.intervalo) {
        const double lo = cv[0];
        const double hi = cv[1];
        for (double v : mv) {
            if (valuesAgree(v, lo) || valuesAgree(v, hi) || (lo <= v && v <= hi)) {
                return true;
            }
        }
        return false;
    }
    if (cv.size() == 1 || mv.size() == 1) {
        // A single size stands for the largest axis of the other side: "nódulo
        // de 8 mm" does not confirm a 30 x 8 mm measurement.
        if (cv.size() == 1 && mv.size() == 1) {
            return valuesAgree(cv[0], mv[0]);
        }
        if (cv.size() == 1) {
            return valuesAgree(cv[0], largest(mv));
        }
        return valuesAgree(largest(cv), mv[0]);
    }
    std::vector<double> sorted = mv;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    for (std::size_t j = 0; j < cv.size(); ++j) {
        if (!valuesAgree(cv[j], sorted[0])) {
            continue;
        }
        for (std::size_t k = 0; k < cv.size(); ++k) {
            if (k != j && valuesAgree(cv[k], sorted[1])) {
                return true;
            }
        }
    }
    return false;
}

ConferenciaMedidas compareCitedMeasures(std::string_view texto, const std::vector<MedidaImagem>& ms)
{
    ConferenciaMedidas r;
    r.citadas = medidas::extractMeasures(texto);
    if (ms.empty()) {
        return r;
    }
    auto compared = [](const MedidaTexto& c) {
        return !c.anterior && !c.limiar && !c.tecnico && !c.valoresMm.empty();
    };
    std::vector<char> inU(ms.size(), 0);
    for (const MedidaTexto& c : r.citadas) {
        if (compared(c)) {
            const std::int32_t a = agreeing(c, ms);
            if (a >= 0) {
                inU[static_cast<std::size_t>(a)] = 1;
            }
        }
    }
    for (std::size_t ci = 0; ci < r.citadas.size(); ++ci) {
        const MedidaTexto& c = r.citadas[ci];
        if (!compared(c)) {
            continue;
        }
        ItemConferencia item;
        item.citada = static_cast<std::int32_t>(ci);
        const std::int32_t a = agreeing(c, ms);
        std::int32_t misplaced = -1;
        std::int32_t places = 0;
        std::int32_t nearest = -1;
        std::int32_t nearestTied = -1;
        double nearestDist = 0;
        double nearestTiedDist = 0;
        for (std::size_t k = 0; k < ms.size(); ++k) {
            const MedidaImagem& m = ms[k];
            if (m.valoresMm.empty() || inU[k]) {
                continue;
            }
            const bool match = valuesMatch(c, m);
            const bool conflict = sideConflict(c, m);
            const bool organ = organCompatible(c, m);
            if (match && (conflict || !organ)) {
                const auto idx = static_cast<std::int32_t>(k);
                if (misplaced < 0) {
                    misplaced = idx;
                } else if (conflict) {
                    const std::int32_t held = ms[static_cast<std::size_t>(misplaced)].lado;
                    if (held == c.lado || held == 3 || held == 0) {
                        misplaced = idx;
                    }
                }
            } else if (!match && !conflict && organ && imageCompatible(c, m)) {
                ++places;
                const double d = distance(c, m);
                if (nearest < 0 || d < nearestDist) {
                    nearest = static_cast<std::int32_t>(k);
                    nearestDist = d;
                }
                if (tiedToPlace(c, m) && (nearestTied < 0 || d < nearestTiedDist)) {
                    nearestTied = static_cast<std::int32_t>(k);
                    nearestTiedDist = d;
                }
            }
        }
        auto valueSentence = [&](const MedidaImagem& m) {
            return c.texto + " no texto; " + medidas::imageMeasureLabel(m) + " mede " +
                   medidas::formatImageMeasureValues(m);
        };
        if (a >= 0) {
            item.veredito = confere;
            item.medida = a;
        } else if (nearestTied >= 0) {
            item.veredito = valorDiferente;
            item.mesmoLocal = true;
            item.medida = nearestTied;
            item.texto = valueSentence(ms[static_cast<std::size_t>(nearestTied)]);
        } else if (misplaced >= 0) {
            const MedidaImagem& m = ms[static_cast<std::size_t>(misplaced)];
            item.medida = misplaced;
            if (sideConflict(c, m)) {
                item.veredito = ladoDiferente;
                item.texto = c.texto + " " + sideWords(c.lado) + " no texto; " +
                             medidas::imageMeasureLabel(m) + " de " + medidas::formatImageMeasureValues(m) +
                             (!m.ladoInferido && m.origemLado != 4 ? " está " : " parece estar ") +
                             sideWords(m.lado);
            } else {
                item.veredito = localDiferente;
                item.texto = c.texto + " (" + c.orgaoRotulo + ") no texto; " + medidas::imageMeasureLabel(m) +
                             " de " + medidas::formatImageMeasureValues(m) + ": " + m.orgaoRotulo;
            }
        } else if (places == 1) {
            item.veredito = valorDiferente;
            item.medida = nearest;
            item.texto = valueSentence(ms[static_cast<std::size_t>(nearest)]);
        } else if (places >= 2) {
            item.veredito = valorDiferente;
            item.varias = true;
            item.medida = nearest;
            item.texto = c.texto + " no texto; mais próxima na imagem: " +
                         medidas::imageMeasureText(ms[static_cast<std::size_t>(nearest)]);
        } else {
            item.veredito = semMedida;
            item.medida = -1;
            item.texto = c.texto + " no texto; nenhuma medida na imagem deste local";
        }
        r.itens.push_back(std::move(item));
    }
    for (std::size_t k = 0; k < ms.size(); ++k) {
        if (ms[k].exigeCitacao && !ms[k].valoresMm.empty() && !inU[k]) {
            r.naoCitadas.push_back(static_cast<std::int32_t>(k));
        }
    }
    return r;
}

} // namespace qd::report
