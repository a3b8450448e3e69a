// Learning how the physician rewrites the assistant's draft: the sentences of
// a draft paired with the sentences that replaced them, the body region of an
// exam, the learned items with their ids, and the preferences block that goes
// back to the assistant. Pure text work on UTF-8 byte strings.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace qd::app {

struct RewritePair
{
    std::string draft;
    std::string final;
};

struct LearnedItem
{
    std::string id;
    std::string modalidade;
    std::string regiao;
    std::string sovra;
    std::string medico;
    std::int32_t vezes = 1;
    std::string primeira;
    std::string ultima;
};

inline constexpr std::size_t kLearnedItemsMax = 150;

std::string trimWhitespace(const std::string& text);
std::vector<std::string> reportSentences(const std::vector<std::string>& paragraphs);
std::vector<std::string> textWords(const std::string& text);
bool isNegationOrNormalWord(const std::string& word);
// Counts the numbers of the text; `masked` (may be null) receives the text
// with every counted number written as "X".
int scanNumbers(const std::string& text, std::string* masked = nullptr);
std::string maskNumbers(const std::string& text);
double wordDice(const std::vector<std::string>& a, const std::vector<std::string>& b);
bool isRewritePair(const std::string& draft, const std::string& final);
std::vector<RewritePair> alignRewrites(const std::vector<std::string>& draftParagraphs,
                                       const std::vector<std::string>& finalParagraphs);

// Exam regions: 17 keys by fixed word lists ("cranio", "torax"...), empty
// for any region.
std::string examRegion(const std::string& description);
bool anyWordMatches(const std::vector<std::string>& words, const std::vector<std::string>& beginnings,
                    const std::vector<std::string>& wholeWords);
std::string regionLabel(const std::string& key);

bool isUnlearnable(const std::string& sentence);
std::string learnedItemId(const std::string& modality, const std::string& region, const std::string& draft);
int learnCorrections(std::vector<LearnedItem>& items, const std::vector<RewritePair>& pairs,
                     const std::string& modality, const std::string& region, const std::string& now,
                     std::set<std::string>* learnedIds = nullptr);
bool removeLearnedItem(std::vector<LearnedItem>& items, const std::string& id);

std::vector<LearnedItem> selectPreferences(const std::vector<LearnedItem>& items, const std::string& modality,
                                           const std::string& region, std::size_t maxCount,
                                           std::size_t maxBytes);
std::string quoteForPreference(const std::string& sentence);
std::string preferencesBlock(const std::vector<LearnedItem>& chosen);

} // namespace qd::app
