// Report version names, retention, the sharp-shrink test, and the word
// tokens, previews and differences of the report history.
#include "report/text/versions.h"
#include "report/text/word_diff.h"

#include <gtest/gtest.h>

using namespace qd::report;

TEST(VersionNames, WriteAndParse)
{
    const VersionStamp s{2025, 3, 14, 9, 30, 5, 42};
    EXPECT_EQ(versionFileName(s, Lote), "20250314-093005-042_lote.html");
    EXPECT_EQ(versionFileName(s, 9), "20250314-093005-042_anterior.html");
    EXPECT_EQ(versionFileName(VersionStamp{12025, 1, 1, 0, 0, 0, 0}, Medico).substr(0, 5), "12025");
    for (std::int32_t k = 0; k <= 6; ++k) {
        VersionStamp lido;
        VersionKind tipo = Anterior;
        ASSERT_TRUE(parseVersionName(versionFileName(s, k), lido, tipo));
        EXPECT_EQ(tipo, k);
        EXPECT_EQ(lido.millisecond, 42);
        EXPECT_EQ(lido.day, 14);
    }
    struct Caso
    {
        const char* nome;
        bool ok;
        VersionKind tipo;
    };
    const Caso casos[] = {
        {"20250314-093005-042.html", true, Anterior},
        {"20250314-093005-042_medico-2.html", true, Medico},
        {"20250314-093005-042_sovra.html", true, Sovra},
        {"20250314-093005-042_outra.html", true, Anterior},
        {"20250314-093005-042_.html", false, Anterior},
        {"20250314-093005-042_-3.html", false, Anterior},
        {"20250314-093005-042-medico.html", false, Anterior},
        {"20250314-093005-042_medico.HTML", false, Anterior},
        {"20250314-093005-04.html", false, Anterior},
        {"20250014-093005-042.html", false, Anterior},
        {"20251314-093005-042.html", false, Anterior},
        {"20250300-093005-042.html", false, Anterior},
        {"20250332-093005-042.html", false, Anterior},
        {"20250314-243005-042.html", false, Anterior},
        {"20250314-096005-042.html", false, Anterior},
        {"20250314-093061-042.html", false, Anterior},
        {"20250314-093060-042.html", true, Anterior},
        {"20250231-093005-042_novo.html", true, Novo},
    };
    for (const Caso& c : casos) {
        VersionStamp lido{1, 1, 1, 1, 1, 1, 1};
        VersionKind tipo = Restaurar;
        EXPECT_EQ(parseVersionName(c.nome, lido, tipo), c.ok) << c.nome;
        if (c.ok) {
            EXPECT_EQ(tipo, c.tipo) << c.nome;
        } else {
            EXPECT_EQ(tipo, Restaurar) << c.nome;
            EXPECT_EQ(lido.year, 1) << c.nome;
        }
    }
    EXPECT_STREQ(versionKindLabel(-1), "Versão anterior");
    EXPECT_STREQ(versionKindLabel(7), "Versão anterior");
    EXPECT_STREQ(versionKindLabel(Auto), "Salvamento automático (não salvo)");
    EXPECT_EQ(versionKindFromSuffix(""), Anterior);
}

TEST(VersionNames, Retention)
{
    const std::int64_t agora = 2'000'000'000;
    const RetentionPolicy politica{50, 90, 1000};
    EXPECT_TRUE(selectVersionsToPrune({}, agora, politica).empty());

    std::vector<VersionFile> sessenta;
    for (int k = 0; k < 60; ++k) {
        sessenta.push_back({"v" + std::to_string(k), agora - k * 86400, -1});
    }
    EXPECT_TRUE(selectVersionsToPrune(sessenta, agora, politica).empty());

    // 1,200 versions of the last 90 days: the 200 oldest go, oldest first.
    std::vector<VersionFile> muitas;
    for (int k = 0; k < 1200; ++k) {
        muitas.push_back({"n" + std::to_string(10000 + k), agora - 60 * (k + 1), -1});
    }
    const std::vector<std::string> fora = selectVersionsToPrune(muitas, agora, politica);
    ASSERT_EQ(fora.size(), 200u);
    EXPECT_EQ(fora.front(), "n11199");
    EXPECT_EQ(fora.back(), "n11000");

    // Old versions go beyond the 50 newest, but the longest of the last day stays.
    std::vector<VersionFile> dia;
    for (int k = 0; k < 50; ++k) {
        dia.push_back({"recente" + std::to_string(k), agora - 100 - k, 10});
    }
    dia.push_back({"longa", agora - 80000, 900});
    dia.push_back({"velha", agora - 100 * 86400, 5000});
    EXPECT_EQ(selectVersionsToPrune(dia, agora, RetentionPolicy{50, 0, 1000}),
              std::vector<std::string>{"velha"});

    // Same second: the name decides which counts as newer.
    std::vector<VersionFile> mesmo = {{"20250314-093005-042_medico.html", agora, -1},
                                      {"20250314-093005-042_sovra.html", agora, -1}};
    EXPECT_EQ(selectVersionsToPrune(mesmo, agora + 200 * 86400, RetentionPolicy{1, 90, 1000}),
              std::vector<std::string>{"20250314-093005-042_medico.html"});
}

TEST(VersionNames, LargeShrink)
{
    EXPECT_FALSE(isLargeShrink(9, 0));
    EXPECT_TRUE(isLargeShrink(10, 2));
    EXPECT_FALSE(isLargeShrink(10, 3));
    EXPECT_TRUE(isLargeShrink(100, 29));
    EXPECT_FALSE(isLargeShrink(100, 30));
    EXPECT_TRUE(isLargeShrink(100, -5));
}

TEST(WordDiff, TokensCountsAndPreviews)
{
    using V = std::vector<std::string>;
    EXPECT_TRUE(splitWords("").empty());
    EXPECT_TRUE(splitWords(" \n\n\t ").empty());
    EXPECT_EQ(splitWords("a\n\n\nb"), (V{"a", "\n", "b"}));
    EXPECT_EQ(splitWords("\n\na b\n"), (V{"a", "b"}));
    EXPECT_EQ(splitWords("a\xE2\x80\xA8"
                         "b"),
              (V{"a", "\n", "b"}));
    EXPECT_EQ(splitWords("a\xC2\xA0"
                         "b\tc\vd\fe\rf"),
              (V{"a", "b", "c", "d", "e", "f"}));
    EXPECT_EQ(splitWords("a\x01"
                         "b \xC2"),
              (V{"a\x01"
                 "b",
                 "\xC2"}));
    EXPECT_EQ(countWords("Fígado normal.\nBaço normal."), 4);

    std::string doze;
    for (int k = 1; k <= 12; ++k) {
        doze += "p" + std::to_string(k) + " ";
    }
    EXPECT_EQ(wordPreview(doze, 12), "p1 p2 p3 p4 p5 p6 p7 p8 p9 p10 p11 p12");
    EXPECT_EQ(wordPreview(doze + "p13", 12), "p1 p2 p3 p4 p5 p6 p7 p8 p9 p10 p11 p12…");
    EXPECT_EQ(wordPreview("um dois", 0), "…");
}

TEST(WordDiff, Segments)
{
    auto render = [](const std::vector<DiffSegment>& segs) {
        std::string r;
        for (const DiffSegment& s : segs) {
            r += std::string(s.kind == Same ? "=" : s.kind == Inserted ? "+" : "-") + "[" + s.text + "]";
        }
        return r;
    };
    EXPECT_EQ(render(diffWords("o fígado é normal", "o fígado está normal")),
              "=[o fígado]-[é]+[está]=[normal]");
    EXPECT_EQ(render(diffWords("Fígado normal.\nBaço normal.", "Fígado normal.\nBaço normal.")),
              "=[Fígado normal.\nBaço normal.]");
    EXPECT_EQ(render(diffWords("", "novo texto")), "+[novo texto]");
    EXPECT_EQ(render(diffWords("texto antigo", "")), "-[texto antigo]");

    // The segments rebuild both texts, word for word.
    const std::string velho =
        "ACHADOS:\nRim direito com cisto de 12 mm.\nBaço normal.\nIMPRESSÃO:\nCisto renal.";
    const std::string novo = "ACHADOS:\nRim esquerdo com cisto simples de 12 mm.\nBaço e pâncreas "
                             "normais.\nIMPRESSÃO:\nCisto renal.";
    std::string a;
    std::string b;
    std::string anterior;
    for (const DiffSegment& s : diffWords(velho, novo)) {
        const std::string sep = segmentSeparator(anterior, s.text);
        if (s.kind != Inserted) {
            a += (a.empty() ? "" : sep) + s.text;
        }
        if (s.kind != Removed) {
            b += (b.empty() ? "" : sep) + s.text;
        }
        anterior = s.text;
    }
    EXPECT_EQ(splitWords(a), splitWords(velho));
    EXPECT_EQ(splitWords(b), splitWords(novo));

    // Beyond 6,000,000 cells: all old middle words out, then all new ones in.
    std::string x;
    std::string y;
    for (int k = 0; k < 3000; ++k) {
        x += "a" + std::to_string(k) + " ";
        y += "b" + std::to_string(k) + " ";
    }
    const std::vector<DiffSegment> grande = diffWords(x, y);
    ASSERT_EQ(grande.size(), 2u);
    EXPECT_EQ(grande[0].kind, Removed);
    EXPECT_EQ(grande[1].kind, Inserted);
    EXPECT_EQ(segmentSeparator("a\n", "b"), "");
    EXPECT_EQ(segmentSeparator("a", "\nb"), "");
    EXPECT_EQ(segmentSeparator("a", "b"), " ");
}
