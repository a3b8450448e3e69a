// Folding of report text and the reading of numbers in digits and words.
#include "report/text/text_fold.h"

#include <gtest/gtest.h>

using namespace qd::report::medidas;

TEST(TextFold, FoldsToAsciiWithOffsets)
{
    const TextoDobrado t = foldText("Ação × ≤5\tcm²—😀\r");
    EXPECT_EQ(t.dobrado, "acao x <5 cm2-# ");
    // "ç" and "ã" take two bytes, "×" two, "≤" three, the emoji four.
    const std::vector<std::uint64_t> origem = {0, 1, 3, 5, 6, 7, 9, 10, 13, 14, 15, 16, 17, 19, 22, 26, 27};
    EXPECT_EQ(t.origem, origem);

    // Decomposed accents fold like composed ones and map back to the letter.
    const TextoDobrado nfd = foldText("mili\xCC\x81metros");
    EXPECT_EQ(nfd.dobrado, "milimetros");
    EXPECT_EQ(nfd.origem[4], 6u);
    // A stray Latin-1 byte is one "#" and never swallows what follows.
    EXPECT_EQ(foldText("\xE9"
                       "12 mm")
                  .dobrado,
              "#12 mm");
    EXPECT_EQ(foldText("x\xC3").dobrado, "x#");
    EXPECT_EQ(foldText("").origem, std::vector<std::uint64_t>{0});
}

TEST(TextFold, ReadsNumbers)
{
    struct Caso
    {
        const char* s;
        std::size_t pos;
        bool ok;
        double valor;
        std::uint64_t fim;
        int casas;
        int inteiros;
        bool extenso;
    };
    const Caso casos[] = {
        {"1.250", 0, true, 1.25, 5, 3, 1, false},
        {"3,5 cm", 0, true, 3.5, 3, 1, 1, false},
        {"3,5", 2, false, 0, 0, 0, 0, false},
        {"12x8", 3, true, 8, 4, 0, 1, false},
        {"t2", 1, false, 0, 0, 0, 0, false},
        {"ax8", 2, false, 0, 0, 0, 0, false},
        {"0,05", 0, true, 0.05, 4, 2, 1, false},
        {"vinte e dois mm", 0, true, 22, 12, 0, 2, true},
        {"vinte e tantos", 0, true, 20, 5, 0, 2, true},
        {"noventa", 0, true, 90, 7, 0, 2, true},
        {"dezesseis", 0, true, 16, 9, 0, 2, true},
        {"cem", 0, true, 100, 3, 0, 3, true},
        {"uma", 0, true, 1, 3, 0, 1, true},
        {"cento", 0, false, 0, 0, 0, 0, false},
        {"mil", 0, false, 0, 0, 0, 0, false},
        {"terceiro", 0, false, 0, 0, 0, 0, false},
        {"12", 5, false, 0, 0, 0, 0, false},
    };
    for (const Caso& c : casos) {
        NumeroLido n;
        ASSERT_EQ(readNumber(c.s, c.pos, n), c.ok) << c.s;
        if (!c.ok) {
            continue;
        }
        EXPECT_DOUBLE_EQ(n.valor, c.valor) << c.s;
        EXPECT_EQ(n.inicio, c.pos) << c.s;
        EXPECT_EQ(n.fim, c.fim) << c.s;
        EXPECT_EQ(n.casasDecimais, c.casas) << c.s;
        EXPECT_EQ(n.digitosInteiros, c.inteiros) << c.s;
        EXPECT_EQ(n.porExtenso, c.extenso) << c.s;
    }
    NumeroLido longo;
    ASSERT_TRUE(readNumber("12345678901234567890", 0, longo));
    EXPECT_DOUBLE_EQ(longo.valor, 1.23456789012345e19); // 15 significant digits kept
}

TEST(TextFold, WordTestsAndDecimalFormat)
{
    EXPECT_TRUE(wordAt("ate 10", 0, "ate"));
    EXPECT_FALSE(wordAt("cate 10", 1, "ate"));
    EXPECT_FALSE(wordAt("ate", 1, "atex"));
    EXPECT_TRUE(endsWithWord("medindo ate", "ate"));
    EXPECT_FALSE(endsWithWord("abacate", "ate"));
    EXPECT_TRUE(endsWithWord("x<", "<"));

    EXPECT_EQ(formatDecimal(12), "12");
    EXPECT_EQ(formatDecimal(12.25), "12,3");
    EXPECT_EQ(formatDecimal(0.04), "0");
    EXPECT_EQ(formatDecimal(-1.5), "-1,5");
    EXPECT_EQ(formatDecimal(-0.01), "0");
    EXPECT_EQ(formatDecimal(1234.5), "1234,5");
}
