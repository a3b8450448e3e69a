// Ready MR vocabulary, text side: contrast slash marks, words, phrase
// patterns, the 17 ready regions and the display-text hook.
#pragma once

#include <string>
#include <vector>

namespace qd::dicom::mrready {

// Translation hook for display texts (Qt context "MrReadyProtocols"); null
// means texts are shown as written.
using TextHook = std::string (*)(const std::string&);
extern TextHook textHook;
void setTextHook(TextHook hook);
// The text through the hook, or unchanged without one.
std::string hookText(const std::string& source);

// The word starting at `start` after blanks; `end` gets the index after it.
std::string wordAt(const std::string& text, std::size_t start, std::size_t& end);

// "C", "GD", "MDC", "GADO", "KM", or a word beginning "CONTR" or "GAD".
bool isContrastWord(const std::string& word);

// A pattern ending in "*" is a prefix ("*" alone takes any word); any other
// pattern must equal a word.
bool wordMatches(const std::vector<std::string>& words, const std::string& pattern);

// Folded text with "C/", "S/", "W/" and "W/O" rewritten into explicit words
// (" COMCONTR ", " SEMCONTR ", " COM ", " SEM ").
std::string normalizeContrastMarks(const std::string& text);

// Runs of letters and digits, in order.
std::vector<std::string> splitWords(const std::string& text);

// True when the blank-separated pattern words occur as consecutive words.
bool phraseMatches(const std::vector<std::string>& words, const std::string& phrase);

struct Region
{
    std::string key;
    std::vector<std::string> words;
    std::vector<std::string> excludedWords;
    std::vector<std::string> femaleWords;
    std::string label;
};

// The ready regions, in table order (built once, read-only).
const std::vector<Region>& regions();
// The region with that key, or null.
const Region* findRegion(const std::string& key);

// Whether the study text belongs to the region (key lower-cased, blanks
// removed); `sex` is the DICOM PatientSex text.
bool regionMatches(const std::string& key, const std::string& studyText, const std::string& sex);

} // namespace qd::dicom::mrready
