// Version names, kinds and retention.
#include "report/text/versions.h"

#include <algorithm>
#include <numeric>

namespace qd::report {

namespace {

std::string padded(std::int32_t v, std::size_t width)
{
    std::string d = std::to_string(std::max(v, 0));
    if (d.size() < width) {
        d.insert(0, width - d.size(), '0');
    }
    return d;
}

bool digits(const std::string& s, std::size_t from, std::size_t n, std::int32_t& out)
{
    std::int32_t v = 0;
    for (std::size_t k = from; k < from + n; ++k) {
        if (s[k] < '0' || s[k] > '9') {
            return false;
        }
        v = v * 10 + (s[k] - '0');
    }
    out = v;
    return true;
}

} // namespace

const std::vector<VersionKindInfo>& versionKinds()
{
    static const std::vector<VersionKindInfo> t = {
        {Medico, "medico", "Médico"},
        {Auto, "auto", "Salvamento automático (não salvo)"},
        {Sovra, "sovra", "Sovra"},
        {Lote, "lote", "Médico (rascunho do lote)"},
        {Restaurar, "restaurar", "Antes de restaurar"},
        {Novo, "novo", "Laudo novo"},
        {Anterior, "anterior", "Versão anterior"},
    };
    return t;
}

VersionKind versionKindFromSuffix(const std::string& suffix)
{
    for (const VersionKindInfo& k : versionKinds()) {
        if (suffix == k.suffix) {
            return k.kind;
        }
    }
    return Anterior;
}

const char* versionKindLabel(std::int32_t kind)
{
    if (kind < 0 || kind > 6) {
        kind = Anterior;
    }
    return versionKinds()[static_cast<std::size_t>(kind)].label;
}

std::string versionFileName(const VersionStamp& s, std::int32_t kind)
{
    if (kind < 0 || kind > 6) {
        kind = Anterior;
    }
    return padded(s.year, 4) + padded(s.month, 2) + padded(s.day, 2) + "-" + padded(s.hour, 2) +
           padded(s.minute, 2) + padded(s.second, 2) + "-" + padded(s.millisecond, 3) + "_" +
           versionKinds()[static_cast<std::size_t>(kind)].suffix + ".html";
}

bool parseVersionName(const std::string& name, VersionStamp& stamp, VersionKind& kind)
{
    if (name.size() < 24 || name.compare(name.size() - 5, 5, ".html") != 0) {
        return false;
    }
    VersionStamp s;
    if (!digits(name, 0, 4, s.year) || !digits(name, 4, 2, s.month) || !digits(name, 6, 2, s.day) ||
        name[8] != '-' || !digits(name, 9, 2, s.hour) || !digits(name, 11, 2, s.minute) ||
        !digits(name, 13, 2, s.second) || name[15] != '-' || !digits(name, 16, 3, s.millisecond)) {
        return false;
    }
    if (s.month < 1 || s.month > 12 || s.day < 1 || s.day > 31 || s.hour > 23 || s.minute > 59 ||
        s.second > 60) {
        return false;
    }
    const std::string meio = name.substr(19, name.size() - 24);
    VersionKind k = Anterior;
    if (!meio.empty()) {
        if (meio[0] != '_') {
            return false;
        }
        std::string resto = meio.substr(1);
        const std::size_t traco = resto.find('-');
        if (traco != std::string::npos) {
            resto.erase(traco);
        }
        if (resto.empty()) {
            return false;
        }
        k = versionKindFromSuffix(resto);
    }
    stamp = s;
    kind = k;
    return true;
}

std::vector<std::string> selectVersionsToPrune(const std::vector<VersionFile>& versions, std::int64_t now,
                                               const RetentionPolicy& policy)
{
    std::vector<std::size_t> ordem(versions.size());
    std::iota(ordem.begin(), ordem.end(), 0);
    std::sort(ordem.begin(), ordem.end(), [&](std::size_t a, std::size_t b) {
        if (versions[a].time != versions[b].time) {
            return versions[a].time > versions[b].time;
        }
        return versions[a].name > versions[b].name;
    });
    const std::size_t n = ordem.size();
    std::vector<char> retido(n, 0);
    std::vector<char> protegido(n, 0);
    for (std::size_t k = 0; k < n && static_cast<std::int64_t>(k) < policy.keepNewest; ++k) {
        retido[k] = protegido[k] = 1;
    }
    std::int64_t candidato = -1;
    std::int32_t palavras = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const VersionFile& v = versions[ordem[k]];
        const std::int64_t idade = now - v.time;
        if (idade <= policy.keepDays * 86400) {
            retido[k] = 1;
        }
        if (idade <= 86400 && (candidato < 0 || v.words > std::max(palavras, 0))) {
            candidato = static_cast<std::int64_t>(k);
            palavras = v.words;
        }
    }
    if (candidato >= 0) {
        retido[static_cast<std::size_t>(candidato)] = protegido[static_cast<std::size_t>(candidato)] = 1;
    }
    if (policy.maxTotal > 0) {
        std::int64_t total = std::count(retido.begin(), retido.end(), 1);
        for (std::size_t k = n; k-- > 0 && total > policy.maxTotal;) {
            if (retido[k] && !protegido[k]) {
                retido[k] = 0;
                --total;
            }
        }
    }
    std::vector<std::string> out;
    for (std::size_t k = n; k-- > 0;) {
        if (!retido[k]) {
            out.push_back(versions[ordem[k]].name);
        }
    }
    return out;
}

bool isLargeShrink(std::int32_t oldWords, std::int32_t newWords)
{
    const std::int64_t o = oldWords;
    const std::int64_t n = std::max<std::int32_t>(newWords, 0);
    return o >= 10 && 10 * n < 3 * o;
}

} // namespace qd::report
