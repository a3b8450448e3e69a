// Report exam, scope and key-image list.
#include "report/text/key_image_list.h"

#include <algorithm>

namespace qd::report::chave {

namespace {

bool isSeparator(char c)
{
    return c == ' ' || c == ',' || c == '-' || c == '.' || c == '^' || c == '\t';
}

// The plain upper-case letter of a two-byte UTF-8 Latin-1 letter, or 0.
char plainLetter(unsigned char second)
{
    const unsigned char c = second >= 0xA0 ? static_cast<unsigned char>(second - 0x20) : second;
    if (c >= 0x80 && c <= 0x85) {
        return 'A';
    }
    if (c == 0x87) {
        return 'C';
    }
    if (c >= 0x88 && c <= 0x8B) {
        return 'E';
    }
    if (c >= 0x8C && c <= 0x8F) {
        return 'I';
    }
    if (c == 0x91) {
        return 'N';
    }
    if (c >= 0x92 && c <= 0x96) {
        return 'O';
    }
    if (c >= 0x99 && c <= 0x9C) {
        return 'U';
    }
    if (c == 0x9D || second == 0xBF) {
        return 'Y';
    }
    return 0;
}

bool contains(const std::vector<std::string>& list, const std::string& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

std::string normalizedName(const std::string& name)
{
    std::vector<std::string> words;
    std::string word;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (isSeparator(c)) {
            if (!word.empty()) {
                words.push_back(word);
            }
            word.clear();
            continue;
        }
        const auto u = static_cast<unsigned char>(c);
        if (u == 0xC3 && i + 1 < name.size()) {
            if (const char plain = plainLetter(static_cast<unsigned char>(name[i + 1]))) {
                word += plain;
                ++i;
                continue;
            }
        }
        word += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    }
    if (!word.empty()) {
        words.push_back(word);
    }
    std::sort(words.begin(), words.end());
    std::string joined;
    for (const std::string& w : words) {
        joined += (joined.empty() ? "" : " ") + w;
    }
    return joined;
}

bool samePatient(const Exame& a, const Exame& b)
{
    if (a.paciente.empty() || a.paciente != b.paciente) {
        return false;
    }
    if (!a.nome.empty() && !b.nome.empty() && normalizedName(a.nome) != normalizedName(b.nome)) {
        return false;
    }
    return a.nascimento.empty() || b.nascimento.empty() || a.nascimento == b.nascimento;
}

Escopo chooseReportExam(const std::vector<Exame>& exams, const std::string& activeStudy,
                        const std::string& launchStudy, bool addOthers)
{
    Escopo scope;
    const auto active = std::find_if(exams.begin(), exams.end(),
                                     [&](const Exame& e) { return !activeStudy.empty() && e.estudo == activeStudy; });
    if (active == exams.end()) {
        return scope;
    }
    std::vector<const Exame*> group;
    for (const Exame& e : exams) {
        if (e.estudo == activeStudy || samePatient(*active, e)) {
            group.push_back(&e);
        }
    }
    const Exame* chosen = nullptr;
    for (const Exame* e : group) {
        if (!launchStudy.empty() && e->estudo == launchStudy) {
            chosen = e;
            break;
        }
    }
    if (!chosen) {
        chosen = &*active;
        for (const Exame* e : group) {
            if (chosen->data.size() == 8 && e->data.size() == 8 && e->data > chosen->data) {
                chosen = e;
            }
        }
    }
    scope.exame = chosen->estudo;
    scope.estudos.push_back(scope.exame);
    if (addOthers) {
        for (const Exame* e : group) {
            if (!contains(scope.estudos, e->estudo)) {
                scope.estudos.push_back(e->estudo);
            }
        }
    }
    return scope;
}

AlvoRis risTarget(const std::string& study, const std::vector<Exame>& exams,
                  const std::vector<std::pair<std::string, std::string>>& table, const std::string& launchExam,
                  const std::vector<std::string>& linkStudies, const std::string& launchStudy)
{
    AlvoRis r;
    if (study.empty()) {
        return r;
    }
    for (const auto& [uid, exam] : table) {
        if (uid == study && !exam.empty()) {
            r.exame = exam;
            return r;
        }
    }
    if (launchExam.empty()) {
        return r;
    }
    std::vector<std::string> linked = linkStudies;
    if (!launchStudy.empty() && !contains(linked, launchStudy)) {
        linked.push_back(launchStudy);
    }
    const auto find = [&](const std::string& uid) -> const Exame* {
        for (const Exame& e : exams) {
            if (e.estudo == uid) {
                return &e;
            }
        }
        return nullptr;
    };
    const Exame* own = find(study);
    if (!own) {
        return r;
    }
    for (const std::string& uid : linked) {
        const Exame* other = find(uid);
        if (other && samePatient(*own, *other)) {
            r.exame = launchExam;
            r.peloPaciente = true;
            return r;
        }
    }
    return r;
}

std::string displayDate(const std::string& d)
{
    if (d.size() != 8 || !std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return d;
    }
    return d.substr(6, 2) + "/" + d.substr(4, 2) + "/" + d.substr(0, 4);
}

std::vector<Item> buildList(const std::vector<Marca>& marks, const std::vector<std::string>& studies,
                            std::int32_t limit, const std::set<std::string>& sentKeys)
{
    std::vector<Item> items;
    std::set<std::string> kept;
    for (const Marca& m : marks) {
        if (m.chave.empty() || !contains(studies, m.estudo) || !kept.insert(m.chave).second) {
            continue;
        }
        Item item;
        item.estudo = m.estudo;
        item.serie = m.serie;
        item.chave = m.chave;
        item.posicao = static_cast<std::int32_t>(items.size()) + 1;
        item.noLimite = static_cast<std::int32_t>(items.size()) < limit;
        item.enviada = sentKeys.count(m.chave) > 0;
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<std::string> keysWithinLimit(const std::vector<Item>& items)
{
    std::vector<std::string> keys;
    for (const Item& i : items) {
        if (i.noLimite) {
            keys.push_back(i.chave);
        }
    }
    return keys;
}

std::vector<std::string> keysToSend(const std::vector<Item>& items)
{
    std::vector<std::string> keys;
    for (const Item& i : items) {
        if (i.noLimite && !i.enviada) {
            keys.push_back(i.chave);
        }
    }
    return keys;
}

std::string sentMark(const std::string& risExam, const std::string& key)
{
    return risExam + "|" + key;
}

} // namespace qd::report::chave

namespace qd::app {

int clampKeyImageLimit(int limit)
{
    return limit <= 0 ? 3 : std::min(limit, 12);
}

} // namespace qd::app
