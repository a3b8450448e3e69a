// Language of measurement text, organ table, lesion types per organ, and the
// translation of segmentation labels and typed words into keys.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qd::report::medidalaudo {

// 0 Portuguese, 1 English, 2 Spanish; any other value reads as Portuguese.
using Lingua = std::int32_t;

struct Orgao
{
    std::string chave;
    std::int32_t posicao = 0;
    std::string nome;
    std::string locativo;
    std::string nomeEn;
    std::string nomeEs;
    std::string locativoEs;
    std::string grupo;
};

struct TipoLesao
{
    std::string chave;
    std::string nome;
    std::string nomeEn;
    std::string nomeEs;
};

const std::vector<Orgao>& organTable();
const Orgao* findOrgan(std::string_view chave);
std::string organName(std::string_view chave, Lingua lingua);
std::string organKeyForSegment(std::string_view rotulo);
std::string organKeyForWord(std::string_view palavra, std::int32_t lado);
std::string lesionTypeWord(std::string_view chave, Lingua lingua);
std::vector<std::string> lesionTypesForOrgan(std::string_view chave);
std::string lesionTypeKey(std::string_view texto);
std::string trimField(std::string_view texto);

} // namespace qd::report::medidalaudo

namespace qd::report {

std::int32_t textLanguage(std::string_view codigo);

} // namespace qd::report
