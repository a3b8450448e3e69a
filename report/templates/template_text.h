// The text side of report templates: the matching form of texts and
// modalities, the ranking of templates for an exam, the template text format
// ("# " titles, blank lines between blocks) with its tidying, sections and
// the block that carries a template to the assistant.
#pragma once

#include "report/templates/template_library.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qd::app::modelo {

// ASCII letters lower-cased, Latin-1 letters folded to their base letter,
// digits and characters beyond Latin-1 kept, one space between words.
// Bytes that do not form UTF-8 are read as Latin-1.
std::string normalizeText(const std::string& text);
// "TC", "RM", "US", "RX", "MG", "PET", "MN", or the text upper-cased.
std::string normalizeModality(const std::string& modality);
std::vector<std::string> parseKeywords(const std::string& field);
std::vector<std::string> splitWords(const std::string& normalized);
bool containsPhrase(const std::vector<std::string>& words, const std::vector<std::string>& pattern);
const std::vector<std::string>& nameStopWords();

struct Choice
{
    std::string id;
    std::string nome;
    std::string texto;
    std::int32_t pontos = 0;
};

std::int32_t scoreTemplate(const Template& t, const std::string& descricao, const std::string& modalidade);
bool choiceBefore(const Choice& a, const Choice& b);
std::vector<Choice> matchTemplates(const std::vector<Template>& templates, const std::string& descricao,
                                   const std::string& modalidade);
const Choice* bestChoice(const std::vector<Choice>& choices);

struct Section
{
    bool titulo = false;
    std::string texto;
};

struct TextRun
{
    std::string texto;
    bool alterado = false;
};

std::string tidyTemplateText(const std::string& text);
std::vector<Section> parseSections(const std::string& text);
std::string joinSections(const std::vector<Section>& sections);
std::string promptBlock(const Choice& choice, const std::string& request);
std::vector<std::string> splitSentences(const std::string& text);
std::vector<std::string> splitLines(const std::string& text);
std::vector<TextRun> markChangedSentences(const std::string& templateText, const std::string& reportText);

} // namespace qd::app::modelo
