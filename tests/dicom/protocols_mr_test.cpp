// MR series tags and ready MR terms on real scanner descriptions.
#include "dicom/protocols/mr_tags.h"
#include "dicom/protocols/mr_terms.h"
#include "dicom/protocols/mr_words.h"

#include <gtest/gtest.h>

namespace {

using namespace qd::dicom::mrready;

TEST(ProtocolsMr, TagsFromDescriptions)
{
    struct Case
    {
        const char* description;
        Plane plane;
        Sequence sequence;
        bool fatSat, post;
    };
    const Case cases[] = {
        {"AX T2 FLAIR", Plane::Axial, Sequence::Flair, false, false},
        {"SAG T1 FLAIR", Plane::Sagittal, Sequence::T1, false, false},
        {"T2FS AX", Plane::Axial, Sequence::T2, true, false},
        {"AX T2* GRE", Plane::Axial, Sequence::T2Star, false, false},
        {"T1 GRE", Plane::None, Sequence::T1, false, false},
        {"COR STIR", Plane::Coronal, Sequence::Stir, true, false},
        {"T1 FS POS GADO", Plane::None, Sequence::T1, true, true},
        {"T1 SEM CONTRASTE", Plane::None, Sequence::T1, false, false},
        {"T1 C/ GADO", Plane::None, Sequence::T1, false, true},
        {"Ax T1 pós-contraste", Plane::Axial, Sequence::T1, false, true},
        {"Ax T1 pré-contraste", Plane::Axial, Sequence::T1, false, false},
        {"EP2D DIFF ADC", Plane::None, Sequence::Adc, false, false},
        {"t2_tse_tra", Plane::Axial, Sequence::T2, false, false},
        {"cor pd fs", Plane::Coronal, Sequence::PD, true, false},
        {"COR DP SEM FS", Plane::Coronal, Sequence::PD, false, false},
        {"AX SWI", Plane::Axial, Sequence::Swi, false, false},
        {"HASTE COR", Plane::Coronal, Sequence::T2, false, false},
    };
    for (const Case& c : cases) {
        const SeriesTags t = tagSeries(c.description, "");
        EXPECT_EQ(t.plane, c.plane) << c.description;
        EXPECT_EQ(t.sequence, c.sequence) << c.description;
        EXPECT_EQ(t.fatSat, c.fatSat) << c.description;
        EXPECT_EQ(t.postContrast, c.post) << c.description;
    }
}

TEST(ProtocolsMr, BValuesLocalizersAndDerived)
{
    EXPECT_EQ(tagSeries("DWI (B1000)", "").bValue, 1000);
    EXPECT_EQ(tagSeries("DWI (B1000)", "").sequence, Sequence::Dwi);
    EXPECT_EQ(tagSeries("B800", "").sequence, Sequence::Dwi);
    EXPECT_NE(tagSeries("B800 MAP", "").sequence, Sequence::Dwi);
    EXPECT_EQ(tagSeries("B250000", "").bValue, 100000);
    const SeriesTags computed = tagSeries("DWI B1000 CALC BVAL", "");
    EXPECT_TRUE(computed.bValueComputed);
    EXPECT_EQ(computed.bValue, -1);
    const SeriesTags water = tagSeries("T1 VIBE DIXON W", "");
    EXPECT_EQ(water.sequence, Sequence::T1);
    EXPECT_TRUE(water.volume3d);
    EXPECT_TRUE(water.fatSat);
    EXPECT_TRUE(tagSeries("T1 VIBE DIXON F", "").derived);
    EXPECT_TRUE(tagSeries("3 PLANE LOC", "").localizer);
    EXPECT_TRUE(tagSeries("REF", "").localizer);
    EXPECT_FALSE(tagSeries("REF AX T2", "").localizer);
    EXPECT_TRUE(tagSeries("", "ORIGINAL\\PRIMARY\\LOCALIZER").localizer);
    EXPECT_TRUE(tagSeries("TOF 3D MRA", "").derived);
    EXPECT_FALSE(tagSeries("ADC MAP", "").derived);
}

TEST(ProtocolsMr, PlaneFromOrientation)
{
    using O = std::array<double, 6>;
    EXPECT_EQ(tagSeries("T2", "", O{1, 0, 0, 0, 1, 0}).plane, Plane::Axial);
    EXPECT_EQ(tagSeries("T2", "", O{0, 1, 0, 0, 0, -1}).plane, Plane::Sagittal);
    EXPECT_EQ(tagSeries("T2", "", O{1, 0, 0, 0, 0.7071, 0.7071}).plane, Plane::Coronal);
    EXPECT_EQ(tagSeries("T2", "", O{0, 0, 0, 0, 0, 0}).plane, Plane::None);
    EXPECT_EQ(tagSeries("SAG T2", "", O{1, 0, 0, 0, 1, 0}).plane, Plane::Sagittal); // the words decide first
}

TEST(ProtocolsMr, TagsOfSeriesTakeTheHeaderBValueForDiffusionOnly)
{
    qd::dicom::SeriesInfo dwi;
    dwi.description = "AX DWI";
    dwi.images.resize(1);
    dwi.images[0].bValue = 999.6;
    EXPECT_EQ(tagsOf(dwi).bValue, 1000);
    qd::dicom::SeriesInfo t2 = dwi;
    t2.description = "AX T2";
    EXPECT_EQ(tagsOf(t2).bValue, -1);
    t2.images[0].hasPosition = true;
    t2.images[0].orientation = {0, 1, 0, 0, 0, -1};
    t2.description = "T2";
    EXPECT_EQ(tagsOf(t2).plane, Plane::Sagittal);
}

TEST(ProtocolsMr, TermsParseAndFit)
{
    const Term t = parseTerm("ax t2 fs");
    EXPECT_TRUE(t.valid);
    EXPECT_EQ(t.plane, Plane::Axial);
    EXPECT_EQ(t.sequence, Sequence::T2);
    EXPECT_TRUE(t.fatSat);
    EXPECT_FALSE(parseTerm("ax t2 fatsat").valid);
    EXPECT_FALSE(parseTerm("").valid);
    EXPECT_TRUE(parseTerm("ax dwi balto").highB);
    EXPECT_EQ(parseTerm("ax t2e").sequence, Sequence::T2Star);
    EXPECT_EQ(parseTerm("AX T2 FS").plane, parseTerm("ax t2 fs").plane);

    SeriesTags post;
    post.plane = Plane::Axial;
    post.sequence = Sequence::T1;
    post.postContrast = true;
    EXPECT_TRUE(fitsTerm(post, "ax t1 pos"));
    EXPECT_FALSE(fitsTerm(post, "ax t1"));
    EXPECT_FALSE(fitsTerm(post, "ax dce"));
    post.dynamic = true;
    EXPECT_TRUE(fitsTerm(post, "ax dce"));
    EXPECT_FALSE(fitsTerm(post, "ax sub"));
    post.subtraction = true;
    EXPECT_TRUE(fitsTerm(post, "ax sub"));

    SeriesTags pd;
    pd.plane = Plane::Coronal;
    pd.sequence = Sequence::PD;
    pd.fatSat = true;
    EXPECT_TRUE(fitsTerm(pd, "cor dp fs"));
    EXPECT_FALSE(fitsTerm(pd, "cor dp semfs"));
    pd.fatSat = false;
    EXPECT_FALSE(fitsTerm(pd, "cor dp fs"));
    EXPECT_TRUE(fitsTerm(pd, "cor dp semfs"));
    pd.localizer = true;
    EXPECT_FALSE(fitsTerm(pd, "cor dp semfs"));
    EXPECT_FALSE(fitsTerm(pd, ""));

    EXPECT_TRUE(nameFitsTerm("Ax T1 pós-contraste", "ax t1 pos"));
    EXPECT_FALSE(nameFitsTerm("Ax T1 pré-contraste", "ax t1 pos"));
    EXPECT_TRUE(nameFitsTerm("Ax T1 pré-contraste", "ax t1 pre"));
}

TEST(ProtocolsMr, PickSeriesPrefersTheHighestB)
{
    const auto dwi = [](std::int32_t b, bool computed = false) {
        SeriesTags t;
        t.plane = Plane::Axial;
        t.sequence = Sequence::Dwi;
        t.bValue = b;
        t.bValueComputed = computed;
        return t;
    };
    const auto all = [](std::int32_t) { return true; };
    EXPECT_EQ(pickSeries({dwi(0), dwi(1000), dwi(800), dwi(-1, true)}, "ax dwi balto", all), 3);
    EXPECT_EQ(pickSeries({dwi(0), dwi(1000), dwi(800)}, "ax dwi balto", all), 1);
    EXPECT_EQ(pickSeries({dwi(0)}, "ax dwi balto", all), -1);
    EXPECT_EQ(pickSeries({dwi(1000), dwi(1000)}, "ax dwi balto", all), 0);
    EXPECT_EQ(pickSeries({dwi(0), dwi(1000)}, "ax dwi balto", [](std::int32_t i) { return i != 1; }), -1);
    EXPECT_EQ(pickSeries({dwi(0), dwi(1000)}, "ax dwi", all), 0);
    EXPECT_EQ(pickSeries({}, "ax dwi", all), -1);
    EXPECT_EQ(pickSeries({dwi(0)}, "ax nada", all), -1);
}

TEST(ProtocolsMr, RuleTextAlternativesAndStudyFilterText)
{
    std::string rule;
    EXPECT_TRUE(readyRuleText("@RM:ax t2", &rule));
    EXPECT_EQ(rule, "ax t2");
    EXPECT_FALSE(readyRuleText("rm:ax t2", &rule));
    EXPECT_TRUE(hasReadyRule("SAG|@rm:sag t1"));
    EXPECT_EQ(splitAlternatives("a||b|"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(splitAlternatives("").empty());
    EXPECT_EQ(describeStudyWords("@rm:cranio|TORAX"), "região: crânio ou TORAX");
    EXPECT_EQ(describeStudyWords("@rm:xyz"), "região: xyz");
    EXPECT_EQ(describeStudyWords("||"), "");
    EXPECT_EQ(describeStudyWords("A|B|C"), "A ou B ou C");
    setTextHook([](const std::string& s) { return s == "%1 ou %2" ? std::string("%1 or %2") : s; });
    EXPECT_EQ(describeStudyWords("A|B"), "A or B");
    setTextHook([](const std::string& s) { return s == "%1 ou %2" ? std::string("%2 / %1") : s; });
    EXPECT_EQ(describeStudyWords("%2|B"), "B / %2");
    setTextHook(nullptr);
}

} // namespace
