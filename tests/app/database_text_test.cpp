// Cell texts of the study list: DICOM names and dates, stored times, ages and
// study moments, checked against worked values.
#include "app/database/study_list_text.h"

#include <gtest/gtest.h>

namespace {

using namespace qd::app;

TEST(PanelText, NamesDecodeUtf8OrFallBackToLatin1)
{
    EXPECT_EQ(dicomDisplayText("SILVA^JOAO^^"), QStringLiteral("SILVA JOAO"));
    EXPECT_EQ(dicomDisplayText("JOS\xC3\x89^DA  SILVA"),
              QStringLiteral("JOSÉ DA  SILVA"));                    // inner spaces stay
    EXPECT_EQ(dicomDisplayText("JOS\xC9"), QStringLiteral("JOSÉ")); // Latin-1 byte
    EXPECT_EQ(dicomDisplayText("A\xC3"), QStringLiteral("AÃ"));     // cut sequence
    EXPECT_EQ(dicomDisplayText(""), QString());
}

TEST(PanelText, DicomDatesOnlyWhenEightCharacters)
{
    EXPECT_EQ(dicomDateText("19800315"), QStringLiteral("15/03/1980"));
    EXPECT_EQ(dicomDateText("ABCDEFGH"), QStringLiteral("GH/EF/ABCD")); // digits are not checked
    EXPECT_EQ(dicomDateText("1980-03-15"), QStringLiteral("1980-03-15"));
    EXPECT_EQ(dicomDateText(""), QString());
}

TEST(PanelText, AgeAtTheStudy)
{
    // Shown as the panes show ages, never as the raw three-digit DICOM form;
    // the sort text keeps the list in age order.
    struct Case
    {
        const char* birth;
        const char* study;
        const char* age;
        const char* key;
    };
    const Case cases[] = {
        {"19700101", "20240115", "54a", "019737"},
        {"20000315", "20240314", "23a", "008765"},
        {"20000315", "20240315", "24a", "008766"},
        {"20000229", "20010228", "11m", "000365"},
        {"20240101", "20240113", "12d", "000012"},
        {"20000315", "19990101", "-", "-"},
        {"", "20240101", "-", "-"},
        {"2000031", "20240315", "-", "-"},
        {"19200101", "20240101", "104a", "037986"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ageText(c.birth, c.study), QString::fromLatin1(c.age)) << c.birth << " " << c.study;
        EXPECT_EQ(ageSortKey(c.birth, c.study), QString::fromLatin1(c.key)) << c.birth << " " << c.study;
    }
}

TEST(PanelText, StoredTimesAreUtcShownInLocalTime)
{
    const QDateTime utc = parseStoredTime("2024-05-15 13:30:00");
    ASSERT_TRUE(utc.isValid());
    EXPECT_EQ(utc.timeSpec(), Qt::UTC);
    EXPECT_EQ(storedTimeText("2024-05-15 13:30:00"), QDateTime(QDate(2024, 5, 15), QTime(13, 30), Qt::UTC)
                                                         .toLocalTime()
                                                         .toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    EXPECT_FALSE(parseStoredTime("2024-05-15").isValid());
    EXPECT_EQ(storedTimeText("ontem"), QString());
}

TEST(PanelText, StudyMomentPadsTheTimeAndFallsBackToMidnight)
{
    EXPECT_EQ(studyMoment("20240315", "1230"), QDateTime(QDate(2024, 3, 15), QTime(12, 30), Qt::LocalTime));
    EXPECT_EQ(studyMoment("20240315", "101500.123"),
              QDateTime(QDate(2024, 3, 15), QTime(10, 15), Qt::LocalTime));
    EXPECT_EQ(studyMoment("20240315", ""), QDateTime(QDate(2024, 3, 15), QTime(0, 0), Qt::LocalTime));
    EXPECT_EQ(studyMoment("20240315", "xx"), QDateTime(QDate(2024, 3, 15), QTime(0, 0), Qt::LocalTime));
    EXPECT_FALSE(studyMoment("", "101500").isValid());
}

} // namespace
