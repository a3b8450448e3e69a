// Report text folded to lower-case ASCII with a map back to the UTF-8 input,
// the word tests and number readers that the measurement readers share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qd::report::medidas {

// One folded byte per code point of the input; combining accents (decomposed
// text) add no byte of their own, so "i" followed by U+0301 folds like "í".
struct TextoDobrado
{
    std::string dobrado;
    // origem[i]: byte offset in the input of the code point that became
    // dobrado[i]; one last entry holds the input length.
    std::vector<std::uint64_t> origem;
    // The input, which must outlive this record.
    std::string_view texto;
};

struct NumeroLido
{
    double valor = 0.0;
    std::uint64_t inicio = 0;
    std::uint64_t fim = 0;
    std::int32_t casasDecimais = 0;
    std::int32_t digitosInteiros = 0;
    bool porExtenso = false;
};

TextoDobrado foldText(std::string_view texto);

inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
inline bool isLower(char c)
{
    return c >= 'a' && c <= 'z';
}
inline bool isAlnum(char c)
{
    return isDigit(c) || isLower(c);
}

// The word stands at pos with no digit or lower-case letter on either side.
bool wordAt(std::string_view s, std::size_t pos, std::string_view word);
// s ends with word, standing alone (a word that starts with a symbol such as
// "<" needs no boundary).
bool endsWithWord(std::string_view s, std::string_view word);

bool readNumber(std::string_view s, std::size_t pos, NumeroLido& out);
bool readNumberWords(std::string_view s, std::size_t pos, NumeroLido& out);

// One decimal with a decimal comma, ",0" left out: 12.25 -> "12,3".
std::string formatDecimal(double x);

} // namespace qd::report::medidas
