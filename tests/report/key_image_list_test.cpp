// Which marked key images go with a report: the same-patient rule, the report
// exam of a window with several exams, the list with its limit and sent marks,
// the RIS exam of a prior study and the display of dates.
#include "report/text/key_image_list.h"

#include <gtest/gtest.h>

namespace {

using namespace qd::report::chave;

Exame exam(const std::string& uid, const std::string& id, const std::string& date,
           const std::string& name = {}, const std::string& birth = {})
{
    return {uid, id, date, name, birth};
}

TEST(KeyImageList, SamePatientNeedsTheIdAndAgreeingNameAndBirth)
{
    struct Case
    {
        Exame a, b;
        bool same;
    };
    const Case cases[] = {
        // name order, accents and DICOM separators do not matter
        {exam("1", "P1", "", "SILVA^JOSE"), exam("2", "P1", "", "Jos\xC3\xA9 Silva"), true},
        {exam("1", "P1", "", "", "19600101"), exam("2", "P1", "", "", "19600102"), false},
        {exam("1", "P1", "", "", "19600101"), exam("2", "P1", "", "", ""), true},
        {exam("1", "P1", "", "SILVA^JOSE"), exam("2", "P1", "", "SOUZA^JOSE"), false},
        // an empty patient ID groups with nothing, even with equal name and birth
        {exam("1", "", "", "SILVA^JOSE", "19600101"), exam("2", "", "", "SILVA^JOSE", "19600101"), false},
        {exam("1", "P1", ""), exam("2", "P2", ""), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(samePatient(c.a, c.b), c.same) << c.a.nome << " / " << c.b.nome;
}

TEST(KeyImageList, ReportExamIsTheNewestOfThePatientOrTheLaunchStudy)
{
    const std::vector<Exame> exams = {exam("old", "P1", "20200101"), exam("new", "P1", "20240301"),
                                      exam("twin", "P1", "20240301"), exam("other", "P2", "20250101"),
                                      exam("nodate", "P1", "2024-03-09")};
    struct Case
    {
        std::string active, launch;
        bool others;
        std::string exame;
        std::vector<std::string> estudos;
    };
    const Case cases[] = {
        // the active older exam: the report follows the newest of the patient
        {"old", "", false, "new", {"new"}},
        // a tie on the newest date keeps the active exam when it is one of them
        {"twin", "", false, "twin", {"twin"}},
        // the RIS link's study wins over the newest
        {"old", "old", false, "old", {"old"}},
        // another patient's exam is never the report exam of this one
        {"other", "", false, "other", {"other"}},
        // a date that is not 8 characters is never replaced
        {"nodate", "", false, "nodate", {"nodate"}},
        // with the prior exams in the report, every exam of the patient joins
        {"old", "", true, "new", {"new", "old", "twin", "nodate"}},
        {"", "", true, "", {}},
        {"absent", "", false, "", {}},
    };
    for (const Case& c : cases) {
        const Escopo s = chooseReportExam(exams, c.active, c.launch, c.others);
        EXPECT_EQ(s.exame, c.exame) << c.active;
        EXPECT_EQ(s.estudos, c.estudos) << c.active;
    }
}

TEST(KeyImageList, ListKeepsMarkingOrderLimitAndSentMarks)
{
    const std::vector<Marca> marks = {{"A", "s1", "k1"}, {"B", "s9", "k9"}, {"A", "s1", "k2"},
                                      {"A", "s1", "k1"}, {"A", "s2", ""},   {"A", "s2", "k3"},
                                      {"A", "s2", "k4"}, {"A", "s2", "k5"}};
    const std::vector<Item> items = buildList(marks, {"A"}, 3, {"k2"});
    ASSERT_EQ(items.size(), 5u); // prior study, repeated key and empty key left out
    const char* keys[] = {"k1", "k2", "k3", "k4", "k5"};
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].chave, keys[i]);
        EXPECT_EQ(items[i].posicao, static_cast<int>(i) + 1);
        EXPECT_EQ(items[i].noLimite, i < 3);
    }
    EXPECT_EQ(keysWithinLimit(items), (std::vector<std::string>{"k1", "k2", "k3"}));
    EXPECT_EQ(keysToSend(items), (std::vector<std::string>{"k1", "k3"}));
    // the prior study's image counts against the same limit when it joins
    const std::vector<Item> both = buildList(marks, {"A", "B"}, 3, {});
    EXPECT_EQ(keysWithinLimit(both), (std::vector<std::string>{"k1", "k9", "k2"}));
    EXPECT_TRUE(buildList(marks, {}, 3, {}).empty());
    EXPECT_EQ(sentMark("RIS7", "k1"), "RIS7|k1");
}

TEST(KeyImageList, LimitIsClampedAndDatesShownDayFirst)
{
    const std::pair<int, int> limits[] = {{0, 3}, {-5, 3}, {7, 7}, {12, 12}, {40, 12}};
    for (const auto& [in, out] : limits)
        EXPECT_EQ(qd::app::clampKeyImageLimit(in), out) << in;
    EXPECT_EQ(displayDate("20240309"), "09/03/2024");
    EXPECT_EQ(displayDate("2024-03-09"), "2024-03-09");
    EXPECT_EQ(displayDate("2024030a"), "2024030a");
}

TEST(KeyImageList, RisExamOfAPriorStudyComesThroughThePatient)
{
    const std::vector<Exame> exams = {exam("cur", "P1", "20240301"), exam("prior", "P1", "20200101"),
                                      exam("stranger", "P2", "20200101")};
    const std::vector<std::pair<std::string, std::string>> table = {{"cur", "RIS9"}};
    AlvoRis r = risTarget("cur", exams, table, "RIS9", {}, "cur");
    EXPECT_EQ(r.exame, "RIS9");
    EXPECT_FALSE(r.peloPaciente);
    r = risTarget("prior", exams, table, "RIS9", {}, "cur");
    EXPECT_EQ(r.exame, "RIS9");
    EXPECT_TRUE(r.peloPaciente);
    EXPECT_TRUE(risTarget("stranger", exams, table, "RIS9", {}, "cur").exame.empty());
    EXPECT_TRUE(risTarget("prior", exams, table, "", {}, "cur").exame.empty());
    EXPECT_TRUE(risTarget("", exams, table, "RIS9", {}, "cur").exame.empty());
}

} // namespace
