// Trimming of theme words, declaration names and selector keys.
#include "ai/context/trim_space.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

TEST(TrimSpace, StripsTheCLocaleSpaceSetFromBothEndsOnly)
{
    struct Case
    {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {" \t\n\v\f\rclaro \t\n\v\f\r", "claro"},
        {"  tema  claro ", "tema  claro"},
        {"", ""},
        {" \t\r\n", ""},
        {"x", "x"},
        // Bytes of UTF-8 sequences (and the no-break space) are text.
        {"\xC2\xA0"
         "aparência\xC2\xA0",
         "\xC2\xA0"
         "aparência\xC2\xA0"},
        {std::string("\0a\0", 3), std::string("\0a\0", 3)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qd::app::trimSpace(c.in), c.out) << "input: [" << c.in << "]";
}

TEST(TrimSpace, DoesNotFollowTheProcessLocale)
{
    const char* previous = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = previous ? previous : "C";
    // Under a Latin-1 locale 0xA0 and 0x85 are white space for isspace.
    if (std::setlocale(LC_CTYPE, "pt_BR.ISO-8859-1") || std::setlocale(LC_CTYPE, "en_US.ISO-8859-1")) {
        EXPECT_EQ(qd::app::trimSpace("\xA0q\x85"), "\xA0q\x85");
    }
    std::setlocale(LC_CTYPE, saved.c_str());
}

} // namespace
