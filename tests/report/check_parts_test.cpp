// The pieces the report checks stand on: folding, words, lines, message
// templates, the laterality vocabulary, sections and RADS mentions.
#include "report/checks/check_input.h"
#include "report/checks/check_messages.h"
#include "report/checks/laterality_vocabulary.h"
#include "report/checks/rads_mentions.h"
#include "report/checks/sections.h"

#include <gtest/gtest.h>

using namespace qd::report;
using namespace qd::report::verificador;

TEST(CheckText, FoldWordsLines)
{
    const TextoDobrado f = foldText("Ação — Ü");
    EXPECT_EQ(f.texto, "acao - u");
    EXPECT_EQ(f.posicoes, (std::vector<std::uint64_t>{0, 1, 3, 5, 6, 7, 10, 11, 13}));
    EXPECT_EQ(foldText("1½").texto, "1\x01");
    EXPECT_EQ(foldText("“×”").texto, "\"x\"");
    EXPECT_EQ(foldText("fi\xCC\x81gado").texto, "figado");
    EXPECT_EQ(foldText("\xE9"
                       "12")
                  .texto,
              "\x01"
              "12");

    const std::vector<Palavra> w = splitWords(foldText("Rim direito: cisto (12 mm)\nbaço-normal").texto);
    std::string r;
    for (const Palavra& p : w) {
        r += (p.inicioOracao ? "|" : " ") + p.texto;
    }
    EXPECT_EQ(r, "|rim direito|cisto|12 mm|baco normal");

    using L = std::vector<std::pair<std::uint64_t, std::uint64_t>>;
    EXPECT_EQ(splitLines("", 0), (L{{0, 0}}));
    EXPECT_EQ(splitLines("ab\ncd\n", 0), (L{{0, 2}, {3, 5}, {6, 6}}));
    EXPECT_EQ(splitLines("ab\ncd", 3), (L{{3, 5}}));
}

TEST(CheckText, Templates)
{
    EXPECT_EQ(fillPlaceholder("Pedido: %1; título: %2", "rim direito"), "Pedido: rim direito; título: %2");
    EXPECT_EQ(fillPlaceholder(fillPlaceholder("Pedido: %1; título: %2", "rim direito"), "rim esquerdo"),
              "Pedido: rim direito; título: rim esquerdo");
    EXPECT_EQ(fillPlaceholder("%3 e %2", "x"), "%3 e x");
    EXPECT_EQ(fillPlaceholder("%1 ou %1", "a"), "a ou a");
    EXPECT_EQ(fillPlaceholder("100% e %0", "a"), "100% e %0");
    EXPECT_EQ(fillPlaceholder("%1!", "%1"), "%1!");
    EXPECT_EQ(translateText("rim direito"), "rim direito");
    setTranslationHook(
        [](const char* t) { return std::string(t) == "%1 direito" ? std::string("right %1") : t; });
    EXPECT_EQ(lateralidade::sideLabel("rim", 1), "right rim");
    setTranslationHook(nullptr);
}

TEST(Laterality, Mentions)
{
    struct Caso
    {
        const char* texto;
        bool letras;
        const char* esperado; // "orgao:lado[trecho]"
    };
    const Caso casos[] = {
        {"Rim direito com cisto.", false, "rim:1[Rim direito]"},
        {"Rins de dimensões normais.", false, "rim:3[Rins]"},
        {"Rim esquerdo e direito", false, "rim:3[Rim esquerdo e direito]"},
        {"Pulmão: direito", false, ""},
        {"Rim com pequeno cisto simples direito", false, ""},
        {"Mama e axila direitas", false, "axila:1[axila direitas]"},
        {"Rim à direita da aorta", false, ""},
        {"Lobo superior direito", false, "pulmão:1[Lobo superior direito]"},
        {"hemisfério cerebelar esquerdo", false, "hemisfério cerebelar:2[hemisfério cerebelar esquerdo]"},
        {"LSD", false, "pulmão:1[LSD]"},
        {"left kidney", false, "rim:2[left kidney]"},
        {"right-sided kidney", false, "rim:1[right-sided kidney]"},
        {"RX JOELHO D", true, "joelho:1[JOELHO D]"},
        {"RX JOELHO D", false, ""},
        {"JOELHO E TORNOZELO", true, ""},
        {"USG MAMA E.", true, "mama:2[MAMA E]"},
        {"Derrame pleural à esquerda, sem pneumotórax.", false, "pulmão:2[Derrame pleural à esquerda]"},
        {"Testículo dir. com microlitíase; epidídimo esq. normal.", false,
         "testículo:1[Testículo dir] testículo:2[epidídimo esq]"},
    };
    for (const Caso& c : casos) {
        const std::string t = c.texto;
        std::string r;
        for (const lateralidade::Mencao& m : lateralidade::findMentions(t, 0, t.size(), c.letras)) {
            r += (r.empty() ? "" : " ") + m.orgao + ":" + std::to_string(m.lado) + "[" +
                 t.substr(m.inicio, m.fim - m.inicio) + "]";
        }
        EXPECT_EQ(r, c.esperado) << c.texto;
    }
    const std::string t = "Título. Rim direito.";
    const auto m = lateralidade::findMentions(t, 8, 100, false);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].inicio, t.find("Rim"));
    EXPECT_EQ(m[0].inicioLado, t.find("direito"));
    EXPECT_TRUE(lateralidade::findMentions(t, 30, 10, false).empty());
    EXPECT_EQ(lateralidade::sideLabel("mama", 2), "mama esquerda");
    EXPECT_EQ(lateralidade::sideLabel("rim", 1), "rim direito");
    EXPECT_EQ(lateralidade::sideLabel("pulmão", 3), "pulmão (bilateral)");
    const auto letras = lateralidade::sideLetters("Rins e mama direita", 0, 100, false);
    ASSERT_EQ(letras.size(), 2u);
    EXPECT_EQ(letras[0].letra, 'A');
    EXPECT_EQ(letras[1].letra, 'D');
}

TEST(Sections, Titles)
{
    Entrada e;
    e.texto = "TC DE ABDOME\n"
              "Técnica: helicoidal.\n"
              "ACHADOS:\r\n"
              "Fígado normal.\n"
              "Rim direito\n" // formatted as a heading in the editor
              "Cisto.\n"
              "Impressão de que há gás.\n"
              "## Conclusões\n"
              "Cisto renal.\n"
              "Notas:\n";
    const std::string& t = e.texto;
    e.inicioCorpo = t.find("Técnica");
    e.inicioTitulos = {t.find("Rim direito")};
    const std::vector<Secao> s = splitSections(e);
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0].titulo, "Técnica");
    EXPECT_EQ(s[0].tipo, 0);
    EXPECT_EQ(s[0].fimTitulo, t.find(" helicoidal"));
    EXPECT_EQ(s[0].inicioTexto, s[0].fimTitulo);
    EXPECT_EQ(s[0].fim, t.find("ACHADOS"));
    EXPECT_EQ(s[1].titulo, "ACHADOS");
    EXPECT_EQ(s[1].fimTitulo, t.find("\r\n"));
    EXPECT_EQ(s[1].inicioTexto, t.find("Fígado"));
    EXPECT_EQ(s[2].titulo, "Rim direito");
    EXPECT_EQ(s[2].inicioTexto, t.find("Cisto."));
    EXPECT_EQ(s[2].fim, t.find("## Conclusões"));
    EXPECT_EQ(s[3].titulo, "Conclusões");
    EXPECT_EQ(s[3].tipo, 1);
    EXPECT_EQ(s[4].titulo, "Notas");
    EXPECT_EQ(s[4].fim, t.size());

    auto um = [](const char* linha) {
        Entrada x;
        x.texto = linha;
        const auto r = splitSections(x);
        return r.empty() ? -1 : r[0].tipo;
    };
    EXPECT_EQ(um("Impressão : nódulo"), 1);
    EXPECT_EQ(um("Impressão - nódulo"), -1);
    EXPECT_EQ(um("Conclusion"), 1);
    EXPECT_EQ(um("Conclusions:"), 1);
    EXPECT_EQ(um("Conclusiones"), 1);
    EXPECT_EQ(um("Observação:"), 0);
    EXPECT_EQ(um("Comparação com exame de 2020:"), -1);
    EXPECT_EQ(um("Sem títulos aqui."), -1);
}

TEST(RadsMentions, Table)
{
    struct Caso
    {
        const char* texto;
        const char* esperado; // "sistema:categoria[trecho]"
    };
    const Caso casos[] = {
        {"BI-RADS 4A", "bi:4A[BI-RADS 4A]"},
        {"birads: categoria 3", "bi:3[birads: categoria 3]"},
        {"BI RADS cat. 3", "bi:3[BI RADS cat. 3]"},
        {"PI-RADS v2.1 categoria 4", "pi:4[PI-RADS v2.1 categoria 4]"},
        {"Lung-RADS categoria 4X", "lung:4X[Lung-RADS categoria 4X]"},
        {"TI-RADS TR4", "ti:4[TI-RADS TR4]"},
        {"nódulo TR4 no lobo", "ti:4[TR4]"},
        {"TR6", ""},
        {"LI-RADS LR-TIV", "li:TIV[LI-RADS LR-TIV]"},
        {"LR-M", "li:M[LR-M]"},
        {"LR-NC", "li:NC[LR-NC]"},
        {"CAD-RADS N", "cad:N[CAD-RADS N]"},
        {"CAD-RADS 4A", "cad:4A[CAD-RADS 4A]"},
        {"C-RADS C2", "c:2[C-RADS C2]"},
        {"O-RADS 3", "o:3[O-RADS 3]"},
        {"BI-RADS 4,5 cm", ""},
        {"BI-RADS 10", ""},
        {"biradsx 4", ""},
        {"rads 4", ""},
        {"XLR-5", ""},
        {"Nódulo LI-RADS LR-4 e LR-3.", "li:4[LI-RADS LR-4] li:3[LR-3]"},
    };
    for (const Caso& c : casos) {
        const std::string t = c.texto;
        std::string r;
        for (const MencaoRads& m : findRadsMentions(t)) {
            r += (r.empty() ? "" : " ") + m.sistema + ":" + m.categoria + "[" +
                 t.substr(m.inicio, m.fim - m.inicio) + "]";
        }
        EXPECT_EQ(r, c.esperado) << c.texto;
    }
    EXPECT_EQ(radsDisplayName("lung"), "Lung-RADS");
    EXPECT_EQ(radsDisplayName("x"), "");
}
