// Grouping of measurements into lesions, density, contrast and type rules.
#include "report/text/card_grouping.h"

#include "report/text/text_fold.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace qd::report::medidalaudo {

namespace {

constexpr double kMaxCosine = 0.26;
constexpr double kMaxGapMm = 2.0;

Ponto3 minus(const Ponto3& a, const Ponto3& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

double dot(const Ponto3& a, const Ponto3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

double length(const Ponto3& a)
{
    return std::sqrt(dot(a, a));
}

// Closest distance between two segments (clamped parameters).
double segmentDistance(const std::array<Ponto3, 2>& s, const std::array<Ponto3, 2>& t)
{
    const Ponto3 d1 = minus(s[1], s[0]), d2 = minus(t[1], t[0]), r = minus(s[0], t[0]);
    const double a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
    double u = 0.0, v = 0.0;
    if (a <= 1e-12 && e <= 1e-12) {
        return length(r);
    }
    if (a <= 1e-12) {
        v = std::clamp(f / e, 0.0, 1.0);
    } else {
        const double c = dot(d1, r);
        if (e <= 1e-12) {
            u = std::clamp(-c / a, 0.0, 1.0);
        } else {
            const double b = dot(d1, d2), den = a * e - b * b;
            u = den > 1e-12 ? std::clamp((b * f - c * e) / den, 0.0, 1.0) : 0.0;
            v = (b * u + f) / e;
            if (v < 0.0) {
                v = 0.0;
                u = std::clamp(-c / a, 0.0, 1.0);
            } else if (v > 1.0) {
                v = 1.0;
                u = std::clamp((b - c) / a, 0.0, 1.0);
            }
        }
    }
    Ponto3 p{}, q{};
    for (int k = 0; k < 3; ++k) {
        p[k] = s[0][k] + d1[k] * u;
        q[k] = t[0][k] + d2[k] * v;
    }
    return length(minus(p, q));
}

double absCosine(const std::array<Ponto3, 2>& s, const std::array<Ponto3, 2>& t)
{
    const Ponto3 a = minus(s[1], s[0]), b = minus(t[1], t[0]);
    const double la = length(a), lb = length(b);
    if (la <= 1e-9 || lb <= 1e-9) {
        return 1.0;
    }
    return std::fabs(dot(a, b)) / (la * lb);
}

bool wellFormed(const Candidato& c)
{
    return (c.forma == 0 || c.forma == 1) && !c.segmentos.empty() && c.segmentos.size() == c.valores.size();
}

enum class Lugar { MesmaImagem, OutraImagem };

// The best partner of the wanted shape, or the list size when none fits.
std::size_t findPartner(const std::vector<Candidato>& all, const std::vector<std::size_t>& group,
                        const std::set<std::string>& used, std::int32_t forma, Lugar lugar)
{
    const Candidato& first = all[group.front()];
    Ponto3 mean{0.0, 0.0, 0.0};
    for (std::size_t g : group) {
        for (int k = 0; k < 3; ++k) {
            mean[k] += all[g].centro[k] / static_cast<double>(group.size());
        }
    }
    std::size_t best = all.size();
    double bestDistance = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Candidato& c = all[i];
        if (c.forma != forma || !wellFormed(c) || c.serieUid != first.serieUid || used.count(c.id) > 0 ||
            std::find(group.begin(), group.end(), i) != group.end()) {
            continue;
        }
        const bool sameImage = c.eixo == first.eixo && c.corte == first.corte;
        if (sameImage != (lugar == Lugar::MesmaImagem)) {
            continue;
        }
        // The partner's first (long) segment must cross every segment of the
        // group, and some segment of it must pass near one of them.
        bool crosses = true, near = false;
        for (std::size_t g : group) {
            for (const auto& seg : all[g].segmentos) {
                crosses = crosses && absCosine(c.segmentos.front(), seg) <= kMaxCosine;
                for (const auto& own : c.segmentos) {
                    near = near || segmentDistance(own, seg) <= kMaxGapMm;
                }
            }
        }
        if (!crosses || !near) {
            continue;
        }
        const double d = length(minus(c.centro, mean));
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

std::string folded(const std::string& t)
{
    return medidas::foldText(t).dobrado;
}

bool containsAny(const std::string& text, std::initializer_list<const char*> words)
{
    for (const char* w : words) {
        if (text.find(w) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string tag(const std::map<std::string, std::string>& tags, const char* key)
{
    const auto it = tags.find(key);
    return it == tags.end() ? std::string() : it->second;
}

} // namespace

Densidade densitySummary(const std::vector<double>& samples)
{
    Densidade d;
    double sum = 0.0;
    double lowest = std::numeric_limits<double>::infinity();
    for (double v : samples) {
        if (std::isfinite(v)) {
            ++d.n;
            sum += v;
            lowest = std::min(lowest, v);
        }
    }
    if (d.n == 0) {
        return d;
    }
    d.media = sum / static_cast<double>(d.n);
    double squares = 0.0;
    for (double v : samples) {
        if (std::isfinite(v)) {
            squares += (v - d.media) * (v - d.media);
        }
    }
    d.desvio = std::sqrt(squares / static_cast<double>(d.n));
    d.minimo = lowest;
    return d;
}

std::int32_t contrastStatus(const std::map<std::string, std::string>& tags)
{
    // Phase words and explicit phrases win over "sem contraste" written
    // beside them: a portal phase is a contrast series whatever else it says.
    const std::string text = " " + folded(tag(tags, "SeriesDescription")) + " " +
                             folded(tag(tags, "ProtocolName")) + " ";
    if (containsAny(text, {"com contraste", "c/ contraste", "c/contraste", " c/c ", "contrastad", "pos contraste",
                           "pos-contraste", "with contrast", "post contrast", "con contraste", "arterial",
                           "portal", "venos", "tardi", "nefrograf", "excretor", "angio"})) {
        return 1;
    }
    std::string agent;
    for (char c : tag(tags, "ContrastBolusAgent")) {
        if (c != ' ' && c != '\\') {
            agent += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        }
    }
    if (!agent.empty() && agent != "NO" && agent != "NONE" && agent != "NENHUM") {
        return 1;
    }
    for (const char* key : {"ContrastBolusVolume", "ContrastBolusTotalDose"}) {
        const std::string v = tag(tags, key);
        char* end = nullptr;
        const double amount = v.empty() ? 0.0 : std::strtod(v.c_str(), &end);
        if (amount > 0.0) {
            return 1;
        }
    }
    if (containsAny(text, {"sem contraste", "s/ contraste", "s/contraste", " s/c ", "without contrast",
                           "non contrast", "noncontrast", "non-contrast", "sin contraste", "pre contraste",
                           "pre-contraste"})) {
        return 0;
    }
    return 2;
}

bool withoutContrast(bool agentAbsent, std::int32_t tagClass, bool textSaysContrast, std::int32_t segmentationNote)
{
    return segmentationNote != 1 && !textSaysContrast && tagClass != 1 && agentAbsent &&
           (segmentationNote == 0 || tagClass == 0);
}

std::string suggestType(const std::string& modality, bool semContraste, const Densidade& d,
                        const std::string& placeKey)
{
    const Orgao* place = findOrgan(placeKey);
    if (modality != "CT" || !semContraste || d.n <= 7 || !place || place->grupo == "vesicula" ||
        place->grupo == "bexiga") {
        return {};
    }
    std::string key;
    if (d.media >= -9.0 && d.media <= 20.0 && d.desvio <= 20.0) {
        key = "cisto";
    } else if (d.media >= 200.0 && d.minimo >= 200.0) {
        key = place->grupo == "rim" ? "calculo" : "calcificacao";
    }
    const std::vector<std::string> offered = lesionTypesForOrgan(placeKey);
    return std::find(offered.begin(), offered.end(), key) != offered.end() ? key : std::string();
}

std::vector<std::size_t> groupSameLesion(const std::vector<Candidato>& all, std::size_t start,
                                         const std::set<std::string>& used)
{
    if (start >= all.size()) {
        return {};
    }
    std::vector<std::size_t> group{start};
    const Candidato& first = all[start];
    if (!wellFormed(first)) {
        return group;
    }
    const auto take = [&](std::int32_t forma, Lugar lugar) {
        const std::size_t p = findPartner(all, group, used, forma, lugar);
        if (p < all.size()) {
            group.push_back(p);
            return true;
        }
        return false;
    };
    if (first.forma == 1) {
        take(0, Lugar::OutraImagem);
        return group;
    }
    if (take(0, Lugar::MesmaImagem)) {
        take(0, Lugar::OutraImagem);
    } else {
        take(1, Lugar::OutraImagem);
    }
    return group;
}

std::vector<double> groupValues(const std::vector<Candidato>& all, const std::vector<std::size_t>& group)
{
    std::vector<double> values;
    for (std::size_t g : group) {
        if (g < all.size()) {
            values.insert(values.end(), all[g].valores.begin(), all[g].valores.end());
        }
    }
    std::sort(values.begin(), values.end(), std::greater<>());
    return values;
}

} // namespace qd::report::medidalaudo
