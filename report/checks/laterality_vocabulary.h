// Organs of paired structures with their side, as report text, titles, exam
// descriptions and requests name them (Portuguese, Spanish, English).
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qd::report::lateralidade {

struct Mencao
{
    std::string orgao;     // display name, as in the organ table
    std::int32_t lado = 0; // 1 right, 2 left, 3 both sides
    std::uint64_t inicio = 0;
    std::uint64_t fim = 0;
    std::uint64_t inicioLado = 0;
};

struct MencaoLetra
{
    std::string orgao;
    std::int32_t letra = 0; // 'D', 'E', 'A' or 0
    std::uint64_t inicio = 0;
    std::uint64_t fim = 0;
};

struct Orgao
{
    std::string nome;
    std::vector<std::string> formas;
    std::vector<std::string> formasPlural;
};

struct Forma
{
    const Orgao* orgao = nullptr;
    bool plural = false;
    std::vector<std::string> palavras;
};

const std::vector<Orgao>& organTable();
const std::vector<Forma>& organForms();
const std::set<std::string, std::less<>>& organFirstWords();
const std::set<std::string, std::less<>>& feminineOrgans();

std::vector<Mencao> findMentions(std::string_view texto, std::uint64_t from, std::uint64_t to,
                                 bool allowLetters);
std::string sideLabel(std::string_view orgao, std::int32_t lado);
std::vector<MencaoLetra> sideLetters(std::string_view texto, std::uint64_t from, std::uint64_t to,
                                     bool allowLetters);

} // namespace qd::report::lateralidade
