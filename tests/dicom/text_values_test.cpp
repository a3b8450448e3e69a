// DICOM dates and person names as the lists and overlays show them.
#include "dicom/text/dicom_date.h"
#include "dicom/text/person_name.h"

#include <gtest/gtest.h>

namespace {

TEST(DicomDates, OnlyEightDigitsOfARealDay)
{
    const std::pair<const char*, const char*> cases[] = {
        {"20240315", "15/03/2024"}, {"20240229", "29/02/2024"},
        {"20230229", ""},           {"20241315", ""},
        {"2024.03.15", ""},         {"2024031", ""},
        {"19A00315", ""},           {"ABCDEFGH", ""},
        {"00000101", ""},           {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(qd::dicom::dicomDateText(in), QString::fromUtf8(out)) << in;
    EXPECT_EQ(qd::dicom::dicomDate("19800315"), QDate(1980, 3, 15));
}

TEST(DicomDates, DayFirstKeepsWhatIsNotADate)
{
    EXPECT_EQ(qd::dicom::dayFirstDate("19800315", true), QStringLiteral("15/03/1980"));
    EXPECT_EQ(qd::dicom::dayFirstDate("ABCDEFGH", false), QStringLiteral("GH/EF/ABCD"));
    EXPECT_EQ(qd::dicom::dayFirstDate("ABCDEFGH", true), QStringLiteral("ABCDEFGH"));
    EXPECT_EQ(qd::dicom::dayFirstDate("1980-03-15", false), QStringLiteral("1980-03-15"));
}

TEST(PersonNames, FirstGroupWithBlanksForCarets)
{
    const std::pair<const char*, const char*> cases[] = {
        {"SILVA^JOAO^^", "SILVA JOAO"},
        {"SILVA^JOAO=^^", "SILVA JOAO"},
        {"  SILVA ^ JOAO ", "SILVA JOAO"},
        {"^^", ""},
        {"JOS\xC3\x89^DA  SILVA", "JOS\xC3\x89 DA SILVA"},
        {"A\tB\r\n", "A\tB"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(qd::dicom::personNameText(in), out) << in;
}

} // namespace
