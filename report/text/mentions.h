// Organ and side words found in folded report text (Portuguese, English and
// Spanish), for the measurement readers and the evidence links.
#pragma once

#include "report/text/text_fold.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qd::report::medidas {

// 0 none, 1 right, 2 left, 3 bilateral.
using Lado = std::int32_t;

struct OrgaoTermo
{
    std::string termo;  // folded
    std::string chave;  // organ key
    std::string rotulo; // display label, UTF-8
    Lado lado = 0;      // side implied by the term itself
};

struct Mencao
{
    std::uint64_t inicio = 0; // folded positions
    std::uint64_t fim = 0;
    bool ehLado = false;
    Lado lado = 0;
    const OrgaoTermo* termo = nullptr;
};

struct OrgaoLado
{
    Lado lado = 0;
    std::string orgao;
    std::string orgaoRotulo;
};

// The fixed organ vocabulary (built once, shared, never changed).
const std::vector<OrgaoTermo>& organVocabulary();

std::vector<Mencao> findMentions(const TextoDobrado& texto);
OrgaoLado textOrganSide(std::string_view texto);
std::string sideName(Lado lado);
std::string wordAfter(std::string_view s, std::size_t pos);

} // namespace qd::report::medidas
