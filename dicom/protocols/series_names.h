// The one way study and series names are compared: accent folding, words,
// series keys, frame terms and the mammography-view and contrast-phase roles.
#pragma once

#include <string>
#include <vector>

namespace qd::dicom {

// Upper-case ASCII with accented Latin letters reduced to their base letter
// (UTF-8 characters and stray Latin-1 bytes alike), one character at a time:
// any other UTF-8 character (a middle dot, a dash) is kept as it is, so it
// still separates words. Never fails.
std::string foldForMatching(const std::string& text);

// Runs of ASCII letters and digits, letters upper-cased.
std::vector<std::string> seriesWords(const std::string& text);

// The words of the folded description joined by single blanks.
std::string seriesKey(const std::string& description);

// True when some "|" alternative of the term fits the description: a ready MR
// or CT rule, an "@role" or plain words each beginning a description word.
bool termMatches(const std::string& description, const std::string& term);

// Mammography views ("rcc", "lcc", "rmlo", "lmlo") and contrast phases ("sem",
// "arterial", "portal", "tardia", "pos"); any other role fits nothing.
bool roleMatches(const std::string& description, const std::string& role);

// Upper-cased role word of an "@role" alternative: the letters right after the
// first "@", lower-cased.
std::string roleWord(const std::string& alternative);

} // namespace qd::dicom
