// Trimming and letter case of byte strings by their ASCII bytes alone: never
// by the process locale, so UTF-8 and Latin-1 bytes always stay text.
#pragma once

#include <string>
#include <string_view>

namespace qd::dicom {

// The C locale's white space: blank, tab, line feed, vertical tab, form feed
// and carriage return.
inline constexpr std::string_view kAsciiSpace = " \t\n\v\f\r";
// Blanks and line breaks: blank, tab, carriage return and line feed.
inline constexpr std::string_view kBlanksAndBreaks = " \t\r\n";
// The padding of DICOM values: blanks and NULs.
inline constexpr std::string_view kDicomPadding{" \0", 2};

constexpr bool isAsciiSpace(char c)
{
    return kAsciiSpace.find(c) != std::string_view::npos;
}

// `text` without the leading and trailing bytes that are in `set`.
constexpr std::string_view trimAscii(std::string_view text, std::string_view set = kAsciiSpace)
{
    while (!text.empty() && set.find(text.front()) != std::string_view::npos)
        text.remove_prefix(1);
    while (!text.empty() && set.find(text.back()) != std::string_view::npos)
        text.remove_suffix(1);
    return text;
}

// `text` without the trailing bytes that are in `set`.
constexpr std::string_view trimAsciiRight(std::string_view text, std::string_view set = kAsciiSpace)
{
    while (!text.empty() && set.find(text.back()) != std::string_view::npos)
        text.remove_suffix(1);
    return text;
}

constexpr char asciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only a-z and A-Z change case; every other byte is copied.
inline std::string toAsciiUpper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = asciiUpper(c);
    return out;
}

inline std::string toAsciiLower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = asciiLower(c);
    return out;
}

} // namespace qd::dicom
