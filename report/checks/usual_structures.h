// The usual structures of an exam type: the anatomical structures a
// physician cites in every report of that type, matched in the report's
// findings text whatever the accents, capitals and plurals. Words, language,
// findings text, exam-type keys, the built-in catalogue and the check.
#pragma once

#include "report/checks/check_input.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qd::report::habituais {

// Words a-z0-9 of the folded text; "" marks a sentence break.
std::vector<std::string> tokenize(const std::string& text);
std::string joinedWords(const std::string& text);
bool isHeadingLine(const std::string& line);
// 0 not recognised, 1 Portuguese, 2 English, 3 Spanish.
std::int32_t detectLanguage(const std::string& text);
std::string languageTag(std::int32_t language);

std::string findingsText(const std::string& text, std::size_t start,
                         const std::vector<std::uint64_t>& headings);
std::string reportFindingsText(const verificador::Entrada& input);
bool isOtherSectionLabel(const std::string& label);
bool isComparisonLabel(const std::string& label);
bool isPriorExamReference(const std::string& line);

std::vector<std::string> examKeys(const std::string& description, const std::string& modality);
bool isAbdomenWord(const std::string& word);
bool matchesWordList(const std::string& word, const std::vector<std::string>& whole,
                     const std::vector<std::string>& prefixes);

struct Estrutura
{
    std::string nome;
    std::vector<std::string> termos;
    std::vector<std::string> exclusoes;
};

Estrutura parseStructure(const std::string& line);
std::vector<Estrutura> parseList(const std::string& text, std::int32_t language);
std::string listText(const std::vector<Estrutura>& list);
Estrutura catalogStructure(int index, std::int32_t language);
std::vector<int> structureIndices(const std::vector<std::string>& keys, bool withExtra);
std::vector<Estrutura> defaultList(const std::vector<std::string>& keys, std::int32_t language);

struct Palavras
{
    std::vector<std::string> formas;
    std::vector<std::string> radicais;
};

struct Padrao
{
    std::vector<std::string> radicais;
    bool prefixo = false;
};

std::string stem(const std::string& word, std::int32_t language);
Palavras analyzeText(const std::string& text, std::int32_t language);
Padrao termPattern(const std::string& term, std::int32_t language);
std::vector<std::size_t> findPattern(const Palavras& text, const Padrao& pattern);
std::vector<bool> excludedPositions(const Palavras& text, const Estrutura& structure, std::int32_t language);
bool isMentioned(const Palavras& text, const Estrutura& structure, std::int32_t language);

struct Resultado
{
    // 0 nothing to report, 1 language not recognised, 2 empty list, 3 all
    // cited, 4 some not cited (their names in naoCitadas, in list order).
    std::int32_t situacao = 0;
    std::vector<std::string> naoCitadas;
};

Resultado check(const std::string& findings, std::int32_t language, const std::vector<Estrutura>& list);
std::vector<Estrutura> listFromTemplate(const std::string& templateText, const std::vector<std::string>& keys,
                                        std::int32_t language);

} // namespace qd::report::habituais
