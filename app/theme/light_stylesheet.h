// Light rewriting of dark style sheets: finds the colours that declarations
// write (fills, lines, text, selection) and replaces each by its light form;
// every other byte of the sheet is copied as written.
#pragma once

#include "app/theme/light_colours.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qd::ui {

// The light form of a dark style sheet (UTF-8). Pure; never fails.
std::string lightenStyleSheet(const std::string& sheet);

// Building blocks of the rewrite. Offsets are byte offsets.

struct CssRule
{
    std::string selector; // from after the previous '}' up to '{', untrimmed
    std::string body;     // strictly between '{' and '}'
    std::size_t open = 0;
    std::size_t close = 0;
};

struct CssDeclaration
{
    std::string name;           // trimmed, lower case
    std::size_t valueBegin = 0; // just after the ':'
    std::size_t valueEnd = 0;   // the ending ';' or the end of the body
};

struct ColourToken
{
    std::size_t begin = 0; // offsets into the value; end is one past
    std::size_t end = 0;
    Rgb rgb;
    bool functional = false;   // written rgb(...) or rgba(...)
    bool hasAlphaByte = false; // written with eight hex digits
    std::uint8_t alphaByte = 255;
    double alpha = 1.0;
    std::string alphaText; // fourth rgb()/rgba() argument as written, or "255"
};

std::vector<CssRule> splitRules(const std::string& sheet);
std::vector<CssDeclaration> parseDeclarations(const std::string& body);
bool isBackgroundProperty(const std::string& name);
std::vector<std::string> selectorKeys(const std::string& selector);
bool protectsToolGradient(const CssRule& rule);
std::vector<ColourToken> findColourTokens(const std::string& value);
std::string formatColour(const ColourToken& token, Rgb colour);
std::string rewriteDeclarations(const std::string& selector, const std::string& body, bool keep);

} // namespace qd::ui
