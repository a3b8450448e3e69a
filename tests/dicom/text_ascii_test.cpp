// ASCII trimming and letter case of byte strings (theme words, report lines,
// DICOM values): by their ASCII bytes, whatever the process locale.
#include "dicom/text/ascii_text.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

using qd::dicom::trimAscii;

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
        EXPECT_EQ(trimAscii(c.in), c.out) << "input: [" << c.in << "]";
}

TEST(TrimSpace, DoesNotFollowTheProcessLocale)
{
    const char* previous = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = previous ? previous : "C";
    // Under a Latin-1 locale 0xA0 and 0x85 are white space for isspace.
    if (std::setlocale(LC_CTYPE, "pt_BR.ISO-8859-1") || std::setlocale(LC_CTYPE, "en_US.ISO-8859-1")) {
        EXPECT_EQ(trimAscii("\xA0q\x85"), "\xA0q\x85");
        EXPECT_EQ(qd::dicom::toAsciiUpper("\xE9q"), "\xE9Q");
    }
    std::setlocale(LC_CTYPE, saved.c_str());
}

TEST(TrimSpace, OwnSetsAndLetterCase)
{
    using qd::dicom::kDicomPadding;
    EXPECT_EQ(trimAscii(std::string_view("\0 CT \0", 6), kDicomPadding), "CT");
    EXPECT_EQ(trimAscii(" \vx\f ", " "), "\vx\f");
    EXPECT_EQ(qd::dicom::trimAsciiRight(std::string_view("  PT\0 ", 6), kDicomPadding), "  PT");
    EXPECT_EQ(qd::dicom::toAsciiUpper("Crânio t1-Gd"), "CRâNIO T1-GD");
    EXPECT_EQ(qd::dicom::toAsciiLower("DICOMDIR Ção"), "dicomdir Ção");
}

} // namespace
