// Name folding, frame terms, mammography-view and contrast-phase roles,
// contrast slash marks and the ready regions, on real series descriptions.
#include "dicom/protocols/mr_words.h"
#include "dicom/protocols/series_names.h"

#include <gtest/gtest.h>

namespace {

using namespace qd::dicom;

TEST(ProtocolsNames, FoldingWordsAndKeys)
{
    EXPECT_EQ(foldForMatching("T1 pós Gd (3D)"), "T1 POS GD (3D)");
    EXPECT_EQ(foldForMatching("crânio"), "CRANIO");
    EXPECT_EQ(foldForMatching("PRÉ-CONTRASTE"), "PRE-CONTRASTE");
    EXPECT_EQ(foldForMatching("\xE9"), "E");     // Latin-1 é
    EXPECT_EQ(foldForMatching("\xC3\xA9"), "E"); // UTF-8 é
    EXPECT_EQ(foldForMatching("Stra\xC3\x9F"
                              "e"),
              "STRASE");                       // ß
    EXPECT_EQ(foldForMatching("a\xC3"), "AA"); // lone lead byte
    // Other UTF-8 characters fold whole: punctuation stays and splits words,
    // accented letters beyond Latin-1 lose their accent.
    EXPECT_EQ(foldForMatching("R\xC2\xB7"
                              "cc"),
              "R\xC2\xB7"
              "CC"); // R·CC
    EXPECT_EQ(seriesWords(foldForMatching("CC\xE2\x80\x93"
                                          "D")),
              (std::vector<std::string>{"CC", "D"})); // CC–D
    EXPECT_EQ(foldForMatching("\xC4\x8C"
                              "esk\xC3\xBD"),
              "CESKY"); // Český
    EXPECT_EQ(foldForMatching("2\xC3\x97"
                              "3"),
              "2 3"); // × is a blank
    EXPECT_EQ(seriesWords("SAG_T1"), (std::vector<std::string>{"SAG", "T1"}));
    EXPECT_EQ(seriesKey("Ax T2 - FS"), "AX T2 FS");
    EXPECT_EQ(seriesKey("AX  T2 FS"), "AX T2 FS");
    EXPECT_EQ(seriesKey("Difusão (b=1000)"), "DIFUSAO B 1000");
    EXPECT_EQ(seriesKey(" - "), "");
}

TEST(ProtocolsNames, TermMatching)
{
    struct Case
    {
        const char* description;
        const char* term;
        bool matches;
    };
    const Case cases[] = {
        {"SAGITTAL T1", "SAG", true},
        {"t2_tse_tra", "TRA", true},
        {"TRANSVERSE T2", "AX|TRA", true},
        {"FLAIRT2", "T2", false},
        {"SAG T2 FS", "T2 SAG", true},
        {"SAG T1", "T2 SAG", false},
        {"Cor T1 Pós", "COR T1 POS", true}, // accents folded on the description
        {"COR T1 POS", "cor t1 pós", true}, // and on the term
        {"AX T2", "", false},
        {"AX T2", "|", false},  // an empty alternative never matches
        {"L CC", "@LCC", true}, // upper-case role word
        {"MAMA DIREITA CC", "@rcc|@lcc", true},
        {"AX T2 FS", "@rm:ax t2 fs", true},
        {"AX T2", "@rm:ax t2 fs", false},
        {"AX PULMAO", "@tc:ax pulmao", true},
        {"AX MEDIASTINO", "@tc:ax pulmao", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(termMatches(c.description, c.term), c.matches) << c.description << " / " << c.term;
}

TEST(ProtocolsNames, MammographyViews)
{
    struct Case
    {
        const char* description;
        const char* fits; // the one view it fits, or "" for none
    };
    const Case cases[] = {
        {"R CC", "rcc"},
        {"CC D", "rcc"},
        {"RCC", "rcc"},
        {"CC", ""},
        {"R L CC", ""},
        {"MLO D CC", "rmlo"},
        {"L MLO", "lmlo"},
        {"MLOE", "lmlo"},
        {"Mama esquerda CC", "lcc"},
        {"Right craniocaudal", "rcc"},
        {"LEFT OBLIQUE", "lmlo"},
        {"R\xC2\xB7"
         "CC",
         "rcc"}, // R·CC
        {"CC\xE2\x80\x93"
         "D",
         "rcc"}, // CC–D
        {"MLO\xE2\x80\x94"
         "E",
         "lmlo"}, // MLO—E
        {"Mama esquerda obl\xC3\xADqua", "lmlo"},
        {"AX T2", ""},
    };
    for (const Case& c : cases)
        for (const char* role : {"rcc", "lcc", "rmlo", "lmlo"})
            EXPECT_EQ(roleMatches(c.description, role), std::string(role) == c.fits)
                << c.description << " " << role;
}

TEST(ProtocolsNames, ContrastPhasesWithAccents)
{
    struct Case
    {
        const char* description;
        bool sem, arterial, portal, tardia, pos;
    };
    const Case cases[] = {
        {"T1 SEM CONTRASTE", true, false, false, false, false},
        {"T1 POS", false, false, false, false, true},
        {"FASE PORTAL", false, false, true, false, true},
        // The accented forms must never read as the opposite phase.
        {"AX T1 PRÉ-CONTRASTE", true, false, false, false, false},
        {"Pré contraste", true, false, false, false, false},
        {"AX T1 PÓS", false, false, false, false, true},
        {"T1 pós-contraste", false, false, false, false, true},
        {"Fase arterial pós", false, true, false, false, true},
        {"T1 sem contraste venoso", true, false, false, false, false},
        {"ABDOME NÃO CONTRASTADO", true, false, false, false, false},
        {"Fase tardia (equilíbrio)", false, false, false, true, true},
        {"AX T2", false, false, false, false, false},
        {"T1 GD", false, false, false, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(roleMatches(c.description, "sem"), c.sem) << c.description;
        EXPECT_EQ(roleMatches(c.description, "arterial"), c.arterial) << c.description;
        EXPECT_EQ(roleMatches(c.description, "portal"), c.portal) << c.description;
        EXPECT_EQ(roleMatches(c.description, "tardia"), c.tardia) << c.description;
        EXPECT_EQ(roleMatches(c.description, "pos"), c.pos) << c.description;
        EXPECT_FALSE(roleMatches(c.description, "venosa")) << c.description;
    }
    EXPECT_TRUE(termMatches("AX T1 PRÉ-CONTRASTE", "@sem"));
    EXPECT_FALSE(termMatches("AX T1 PRÉ-CONTRASTE", "@pos"));
    EXPECT_TRUE(termMatches("AX T1 PÓS", "@pos"));
    EXPECT_FALSE(termMatches("AX T1 PÓS", "@sem"));
}

TEST(ProtocolsNames, ContrastMarks)
{
    using mrready::normalizeContrastMarks;
    using mrready::splitWords;
    struct Case
    {
        const char* text;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"T1 C/ GADO", {"T1", "COMCONTR", "GADO"}},
        {"T1 S/C", {"T1", "SEMCONTR"}},
        {"T2 S/ FS", {"T2", "SEM", "FS"}},
        {"AX W/O FS", {"AX", "SEM", "FS"}},
        {"T1 W/O", {"T1", "SEMCONTR"}},
        {"t1 c/ contraste", {"T1", "COMCONTR", "CONTRASTE"}},
        {"ABC/ D", {"ABC", "D"}},
        {"C/ IV GADO", {"COMCONTR", "IV", "GADO"}},
        {"T1 c/contraste", {"T1", "COMCONTR", "CONTRASTE"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitWords(normalizeContrastMarks(c.text)), c.words) << c.text;
    EXPECT_EQ(normalizeContrastMarks("ABC/"), "ABC/");
    EXPECT_EQ(splitWords("COR-T2-TSE"), (std::vector<std::string>{"COR", "T2", "TSE"}));
    EXPECT_TRUE(splitWords("").empty());
    std::size_t end = 0;
    EXPECT_EQ(mrready::wordAt("  GADO X", 0, end), "GADO");
    EXPECT_EQ(end, 6u);
    EXPECT_EQ(mrready::wordAt(" /X", 0, end), "");
    EXPECT_TRUE(mrready::isContrastWord("GADOLINIO"));
    EXPECT_FALSE(mrready::isContrastWord(""));
}

TEST(ProtocolsNames, PhrasesAndRegions)
{
    using mrready::phraseMatches;
    using mrready::regionMatches;
    const std::vector<std::string> spine{"RM", "COLUNA", "VERTEBRAL", "TORACICA"};
    EXPECT_TRUE(phraseMatches(spine, "COLUNA VERTEBRAL TORACICA"));
    EXPECT_FALSE(phraseMatches({"COLUNA", "TORACICA", "VERTEBRAL"}, "COLUNA VERTEBRAL TORACICA"));
    EXPECT_TRUE(phraseMatches({"LOMBO", "SACRA"}, "LOMBO SACR*"));
    EXPECT_TRUE(phraseMatches({"X"}, "*"));
    EXPECT_FALSE(phraseMatches({"X"}, "   "));
    EXPECT_FALSE(phraseMatches({}, "X"));

    struct Case
    {
        const char* key;
        const char* study;
        const char* sex;
        bool matches;
    };
    const Case cases[] = {
        {"Coluna Lombar", "RM DA COLUNA LOMBO-SACRA", "", false},
        {"coluna-lombar", "RM DA COLUNA LOMBO-SACRA", "", true},
        {"pelve", "RM PELVE", "F", true},
        {"pelve", "RM PELVE", "M", false},
        {"pelve", "RM PELVE", "", false},
        {"pelve", "RM PELVE PROSTATA", "F", false},
        {"cranio", "RM CRANIO E ORBITAS", "", false},
        {"cranio", "RM ENCEFALO", "", true},
        {"cranio", "RM do Crânio", "", true},
        {"torax", "RM COLUNA TORACICA", "", false},
        {"coluna-toracica", "RM COLUNA TORÁCICA", "", true},
        {"tornozelo", "RM do pé direito", "", true},
        {"xyz", "RM ENCEFALO", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(regionMatches(c.key, c.study, c.sex), c.matches) << c.key << " / " << c.study;
    EXPECT_EQ(mrready::regions().size(), 17u);
}

} // namespace
