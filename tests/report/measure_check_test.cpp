// Cited measurements against image measurements: agreement rules, verdicts
// with their sentences, and the measurements the text never confirms.
#include "report/text/image_measure_text.h"
#include "report/text/measure_check.h"

#include <gtest/gtest.h>

using namespace qd::report;
using medidas::MedidaImagem;

namespace {

MedidaImagem medida(std::vector<double> v, std::string tipo = "régua", std::int32_t lado = 0,
                    std::string orgao = {}, std::string rotuloOrgao = {})
{
    MedidaImagem m;
    m.id = "v0|1.2.3|m" + std::to_string(v.size()) + "|0";
    m.tipo = std::move(tipo);
    m.valoresMm = std::move(v);
    m.lado = lado;
    m.orgao = std::move(orgao);
    m.orgaoRotulo = std::move(rotuloOrgao);
    m.exigeCitacao = m.tipo != "ROI elipse";
    m.local = "Axial, imagem 45";
    return m;
}

} // namespace

TEST(ImageMeasureText, ValuesLabelsAndText)
{
    MedidaImagem m = medida({10.25, 7.95}, "bidirecional");
    m.rotulo = "Nódulo 1";
    EXPECT_EQ(medidas::formatImageMeasureValues(m), "10,3 x 8 mm");
    EXPECT_EQ(medidas::imageMeasureLabel(m), "bidirecional Nódulo 1");
    EXPECT_EQ(medidas::imageMeasureText(m), "bidirecional Nódulo 1 10,3 x 8 mm");
    MedidaImagem vazia;
    vazia.tipo = "régua";
    vazia.aproximada = true;
    EXPECT_EQ(medidas::imageMeasureText(vazia), "régua  mm*");
    EXPECT_EQ(measureValueText(medida({0.04})), "0 mm");
}

TEST(MeasureCheck, ValueAgreement)
{
    struct Caso
    {
        const char* texto;
        std::vector<double> imagem;
        bool confere;
    };
    const Caso casos[] = {
        {"Nódulo de 5 mm.", {6}, true},
        {"Nódulo de 5 mm.", {6.1}, false},
        {"Nódulo de 30 mm.", {33}, true},
        {"Nódulo de 30 mm.", {34}, false},
        {"Linfonodos de 10 a 12 mm.", {11}, true},
        {"Linfonodos de 10 a 12 mm.", {13}, true},
        {"Linfonodos de 10 a 12 mm.", {14}, false},
        {"Nódulo de 12 x 8 mm.", {8, 12}, true},
        {"Nódulo de 12 x 12 mm.", {12, 3}, false},
        {"Nódulo de 12 x 8 x 5 mm.", {12, 8}, true},
        {"Nódulo de 12 x 8 mm.", {12}, true},
        // One size stands for the largest axis: 8 mm does not confirm 30 x 8 mm.
        {"Nódulo de 8 mm.", {30, 8}, false},
        {"Nódulo de 30 mm.", {30, 8}, true},
        {"Nódulo de 30 x 8 mm.", {8}, false},
    };
    for (const Caso& c : casos) {
        const ConferenciaMedidas r = compareCitedMeasures(c.texto, {medida(c.imagem, "bidirecional")});
        ASSERT_EQ(r.itens.size(), 1u) << c.texto;
        EXPECT_EQ(r.itens[0].veredito == confere, c.confere) << c.texto;
    }
}

TEST(MeasureCheck, VerdictsAndSentences)
{
    const std::vector<MedidaImagem> imagem = {
        medida({15}, "régua", 2, "rim", "rim"),                // 0: left kidney, 15 mm
        medida({12}, "régua", 2, "rim", "rim"),                // 1: left kidney, 12 mm
        medida({20}, "régua", 0, "baco", "baço"),              // 2: spleen, 20 mm
        medida({40, 30}, "ROI elipse", 0, "pulmao", "pulmão"), // 3: region, not to cite
        medida({7}, "régua"),                                  // 4: nowhere, 7 mm
    };
    const std::string texto = "ACHADOS:\n"
                              "Cisto no rim direito de 12 mm.\n"
                              "Cisto no rim esquerdo de 15 mm.\n"
                              "Nódulo hepático de 20 mm.\n"
                              "Linfonodo medindo 35 mm.\n"
                              "Espessura de corte de 1 mm.\n";
    const ConferenciaMedidas r = compareCitedMeasures(texto, imagem);
    ASSERT_EQ(r.citadas.size(), 5u);
    ASSERT_EQ(r.itens.size(), 4u); // the slice thickness is not compared
    // 15 mm on the left kidney agrees and is taken: the 12 mm cited on the
    // right kidney then only matches the left 12 mm, which is the other side.
    EXPECT_EQ(r.itens[0].veredito, ladoDiferente);
    EXPECT_EQ(r.itens[0].medida, 1);
    EXPECT_EQ(r.itens[0].texto, "12 mm à direita no texto; régua de 12 mm está à esquerda");
    EXPECT_EQ(r.itens[1].veredito, confere);
    EXPECT_EQ(r.itens[1].medida, 0);
    EXPECT_TRUE(r.itens[1].texto.empty());
    EXPECT_EQ(r.itens[2].veredito, localDiferente);
    EXPECT_EQ(r.itens[2].texto, "20 mm (fígado) no texto; régua de 20 mm: baço");
    // 35 mm, no side or organ: every measurement not taken is a place
    // candidate, and the nearest by largest value is named.
    EXPECT_EQ(r.itens[3].veredito, valorDiferente);
    EXPECT_TRUE(r.itens[3].varias);
    EXPECT_EQ(r.itens[3].texto, "35 mm no texto; mais próxima na imagem: ROI elipse 40 x 30 mm");
    // Not confirmed: 12 mm (named in a disagreement), 20 mm and 7 mm; never the region.
    EXPECT_EQ(r.naoCitadas, (std::vector<std::int32_t>{1, 2, 4}));
}

TEST(MeasureCheck, PlaceAndEmptyCases)
{
    const std::vector<MedidaImagem> imagem = {medida({18}, "régua", 1, "rim", "rim"),
                                              medida({9}, "régua", 0, "figado", "fígado")};
    ConferenciaMedidas r = compareCitedMeasures("Cisto no rim direito de 12 mm.", imagem);
    ASSERT_EQ(r.itens.size(), 1u);
    EXPECT_EQ(r.itens[0].veredito, valorDiferente);
    EXPECT_TRUE(r.itens[0].mesmoLocal);
    EXPECT_EQ(r.itens[0].texto, "12 mm no texto; régua mede 18 mm");

    r = compareCitedMeasures("Cisto de 30 mm no baço.", imagem);
    ASSERT_EQ(r.itens.size(), 1u);
    EXPECT_EQ(r.itens[0].veredito, semMedida);
    EXPECT_EQ(r.itens[0].medida, -1);
    EXPECT_EQ(r.itens[0].texto, "30 mm no texto; nenhuma medida na imagem deste local");

    // Bilateral never conflicts; two citations may agree with one measurement.
    r = compareCitedMeasures("Rins com cistos bilaterais de 18 mm. Maior cisto de 18 mm.", imagem);
    ASSERT_EQ(r.itens.size(), 2u);
    EXPECT_EQ(r.itens[0].veredito, confere);
    EXPECT_EQ(r.itens[1].veredito, confere);
    EXPECT_EQ(r.naoCitadas, std::vector<std::int32_t>{1});

    r = compareCitedMeasures("Nódulo de 8 mm.", {});
    EXPECT_EQ(r.citadas.size(), 1u);
    EXPECT_TRUE(r.itens.empty());
    EXPECT_TRUE(r.naoCitadas.empty());

    // Prior values, thresholds and acquisition parameters get no item.
    r = compareCitedMeasures("Media 18 mm. Menor que 18 mm. Incremento de 18 mm.", imagem);
    EXPECT_EQ(r.citadas.size(), 3u);
    EXPECT_TRUE(r.itens.empty());
}
