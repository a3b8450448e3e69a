// Usual structures: language, findings text, exam-type keys, stemming and
// the check of a report against its list; the critical verdict of a report.
#include "report/checks/usual_structures.h"
#include "report/critical/critical_summary.h"
#include "report/critical/critical_table.h"

#include <gtest/gtest.h>

namespace {

using namespace qd::report::habituais;

TEST(UsualStructures, LanguageAndHeadings)
{
    EXPECT_EQ(detectLanguage("Sem alterações."), 0);
    EXPECT_EQ(detectLanguage("Fígado de dimensões normais, sem lesões."), 1);
    EXPECT_EQ(detectLanguage("The liver and the spleen are unremarkable."), 2);
    EXPECT_EQ(detectLanguage("ABDOME TOTAL\nDO DA DOS DAS NAO COM:\nEl higado y el bazo con lesiones."), 3);
    EXPECT_TRUE(isHeadingLine("IMPRESSÃO:"));
    EXPECT_TRUE(isHeadingLine("Impressão:"));
    EXPECT_FALSE(isHeadingLine("Achados"));
    EXPECT_FALSE(isHeadingLine("12/03/2024"));
    EXPECT_EQ(tokenize("a..b"), std::vector<std::string>({"a", "", "b"}));
}

TEST(UsualStructures, FindingsTextLeavesOutOtherSections)
{
    EXPECT_EQ(findingsText("INDICAÇÃO:\nDor abdominal.\n\nFígado normal.", 0, {}), "Fígado normal.\n");
    EXPECT_EQ(findingsText("COMPARAÇÃO:\nTC de 10/05/2023.\nNódulo hepático estável.", 0, {}),
              "Nódulo hepático estável.\n");
    EXPECT_EQ(
        findingsText("Comparação: redução do nódulo hepático.\nIndicação: controle.\nBaço normal.", 0, {}),
        "redução do nódulo hepático.\nBaço normal.\n");
    EXPECT_EQ(findingsText("abc", 10, {}), "");
}

TEST(UsualStructures, ExamKeys)
{
    using K = std::vector<std::string>;
    const struct
    {
        const char* description;
        const char* modality;
        K keys;
    } cases[] = {
        {"TC DE TÓRAX, ABDOME E PELVE", "TC", {"tc-torax", "tc-abdome"}},
        {"US ABDOME SUPERIOR", "", {"us-abdome-superior"}},
        {"US DE ABDOME SUPERIOR E PELVE", "", {"us-abdome"}},
        {"US ABDOME INFERIOR COMPLETO", "", {}},
        {"US ABDOME - RINS", "", {}},
        {"US DE PAREDE ABDOMINAL", "", {}},
        {"ANGIOTOMOGRAFIA DE TÓRAX", "CT", {}},
        {"TC DE CABEÇA E PESCOÇO", "", {}},
        {"TC DE CRÂNIO E PESCOÇO", "", {"tc-cranio"}},
        {"RM DO CRÂNIO", "", {"rm-cranio"}},
        {"TC ABDOME", "US", {"us-abdome"}},
        {"TC ABDOME", "MG", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(examKeys(c.description, c.modality), c.keys) << c.description;
}

TEST(UsualStructures, StemsListsAndTheCheck)
{
    const struct
    {
        const char* word;
        int language;
        const char* stem;
    } stems[] = {{"rins", 1, "rim"},        {"pulmoes", 1, "pulmao"}, {"renais", 1, "renal"},
                 {"pulmones", 3, "pulmon"}, {"kidneys", 2, "kidney"}, {"ovaries", 2, "ovary"},
                 {"massa", 1, "massa"},     {"ties", 2, "tie"}};
    for (const auto& s : stems)
        EXPECT_EQ(stem(s.word, s.language), s.stem) << s.word;

    const Estrutura gall = parseStructure("vesícula biliar; vesícula; colecist*; !vesícula seminal");
    EXPECT_EQ(gall.nome, "vesícula biliar");
    EXPECT_FALSE(isMentioned(analyzeText("Vesículas seminais sem alterações.", 1), gall, 1));
    EXPECT_TRUE(isMentioned(analyzeText("Vesícula biliar e vesículas seminais normais.", 1), gall, 1));
    EXPECT_EQ(listText({parseStructure("pancreát*; pâncreas")}), "pancreát; pancreát*; pâncreas");
    EXPECT_EQ(parseList("vesícula biliar; colecisto", 1).at(0).exclusoes,
              std::vector<std::string>({"vesícula seminal"}));
    EXPECT_EQ(defaultList({"tc-torax", "tc-abdome"}, 1).size(), 18u);

    const std::vector<Estrutura> us = defaultList({"us-abdome"}, 1);
    const Resultado all = check("Fígado, vesícula biliar, vias biliares, pâncreas, baço, rins e bexiga sem "
                                "alterações. Sem líquido livre.",
                                1, us);
    EXPECT_EQ(all.situacao, 3);
    const Resultado missing = check(
        "Fígado, vesícula biliar, vias biliares, pâncreas, rins e bexiga sem alterações. Sem líquido livre.",
        1, us);
    EXPECT_EQ(missing.situacao, 4);
    EXPECT_EQ(missing.naoCitadas, std::vector<std::string>({"baço"}));
    EXPECT_EQ(check("Exame normal.", 1, us).situacao, 0);
    EXPECT_EQ(check("Fígado de dimensões normais, sem lesões.", 1, {}).situacao, 2);
    // A template citing the lungs only as "bases pulmonares" gives that structure, not "pulmões".
    std::vector<std::string> names;
    for (const Estrutura& e :
         listFromTemplate("ACHADOS:\nBases pulmonares livres. Fígado normal. Aorta de calibre normal.",
                          {"tc-torax", "tc-abdome"}, 1))
        names.push_back(e.nome);
    EXPECT_EQ(names, std::vector<std::string>({"aorta", "fígado", "bases pulmonares"})); // candidate order
}

TEST(CriticalVerdict, LevelsUrgencyAndNames)
{
    using namespace qd::report::critico;
    const Config config = shippedConfig();
    Resumo r = summarize(config, "Possível pneumotórax. Pneumotórax.");
    EXPECT_EQ(r.nivel, 3);
    ASSERT_FALSE(r.itens.empty());
    EXPECT_EQ(r.itens[0].nivel, 3);
    r = summarize(config, "Sem pneumotórax.");
    EXPECT_EQ(r.nivel, 0);
    EXPECT_EQ(namesAtTopLevel(r), "");
    // A section under an ignored title does not count.
    r = summarizeSections(config,
                          {{"Indicação clínica:", "Pneumotórax."}, {"Achados", "Pulmões expandidos."}});
    EXPECT_EQ(r.nivel, 0);
    r = summarizeSections(config, {{"", "Pneumotórax."}});
    EXPECT_EQ(r.nivel, 3);
    EXPECT_FALSE(namesAtTopLevel(r).empty());
}

} // namespace
