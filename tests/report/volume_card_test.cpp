// Volume notes of three-axis measurements, the card vocabularies and the
// measurement card sentence in three languages.
#include "report/text/card_sentence.h"
#include "report/text/card_vocabulary.h"
#include "report/text/volume_notes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace qd::report;
using namespace qd::report::medidas;
using namespace qd::report::medidalaudo;

TEST(VolumeNotes, VolumeText)
{
    EXPECT_EQ(ellipsoidVolumeText(1200, 1000, 800, false), "0,5");
    EXPECT_EQ(ellipsoidVolumeText(5000, 4000, 4500, true), "47");
    EXPECT_EQ(ellipsoidVolumeText(100, 100, 100, false), "< 0,1");
    EXPECT_EQ(ellipsoidVolumeText(400, 400, 400, true), "< 0,1");
    EXPECT_EQ(ellipsoidVolumeText(500, 500, 500, true), "0,1");
    EXPECT_EQ(ellipsoidVolumeText(5000, 5000, 5000, false), "65,4");
    EXPECT_EQ(ellipsoidVolumeText(50000, 50000, 20000, false), "26.150");
    EXPECT_EQ(ellipsoidVolumeText(60000, 1000, 1000, false), "");
    EXPECT_EQ(ellipsoidVolumeText(0, 1000, 1000, false), "");
    EXPECT_EQ(formatTenths(12345), "1.234,5");
    EXPECT_EQ(formatTenths(5), "0,5");
}

TEST(VolumeNotes, WhereNotesGo)
{
    struct Caso
    {
        const char* texto;
        const char* esperado;
    };
    const Caso casos[] = {
        {"Cisto de 12 x 10 x 8 mm.", "Cisto de 12 x 10 x 8 mm (volume estimado de 0,5 cm³)."},
        {"Próstata medindo 50 x 40 x 45 mm.",
         "Próstata medindo 50 x 40 x 45 mm (volume estimado de 47 cm³)."},
        {"Cisto de 12 x 10 x 8 mm (volume de 0,5 cm³).", "Cisto de 12 x 10 x 8 mm (volume de 0,5 cm³)."},
        {"Cisto de 12 x 10 x 8 mm. Volume: 0,5 cm³.", "Cisto de 12 x 10 x 8 mm. Volume: 0,5 cm³."},
        {"Cisto de 12 x 10 x 8 mm (aproximadamente).",
         "Cisto de 12 x 10 x 8 mm (aproximadamente) (volume estimado de 0,5 cm³)."},
        {"Cisto de 12 x 10 x 8 mm (série 3).",
         "Cisto de 12 x 10 x 8 mm (volume estimado de 0,5 cm³) (série 3)."},
        {"Nódulo (12 x 10 x 8 mm) no lobo.", "Nódulo (12 x 10 x 8 mm; volume estimado de 0,5 cm³) no lobo."},
        {"No exame anterior: 12 x 10 x 8 mm.", "No exame anterior: 12 x 10 x 8 mm."},
        {"Em 12/03: 12 x 10 x 8 mm.", "Em 12/03: 12 x 10 x 8 mm."},
        {"Espessura de 1 x 1 x 1 mm.", "Espessura de 1 x 1 x 1 mm."},
        {"Cisto de 600 x 10 x 8 mm.", "Cisto de 600 x 10 x 8 mm."},
        {"Cisto de 1 x 1 x 1 mm.", "Cisto de 1 x 1 x 1 mm (volume estimado < 0,1 cm³)."},
        {"Cisto de 12 x 10 mm.", "Cisto de 12 x 10 mm."},
    };
    for (const Caso& c : casos) {
        std::int32_t n = -1;
        const std::string uma = insertVolumes(c.texto, &n);
        EXPECT_EQ(uma, c.esperado) << c.texto;
        // Inserting twice changes nothing more.
        EXPECT_EQ(insertVolumes(uma), uma) << c.texto;
    }
    const std::vector<SugestaoVolume> s = volumeSuggestions("Rim: cisto de 1,2 x 1,0 x 0,8 cm.");
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].eixos[0], 1200);
    EXPECT_EQ(s[0].eixos[2], 800);
    EXPECT_FALSE(s[0].prostata);
    EXPECT_EQ(s[0].posicao, s[0].fim);
}

TEST(CardVocabulary, LookupsAndKeys)
{
    EXPECT_EQ(textLanguage("EN_us"), 1);
    EXPECT_EQ(textLanguage("es"), 2);
    EXPECT_EQ(textLanguage("pt_BR"), 0);
    EXPECT_EQ(textLanguage("e"), 0);
    EXPECT_EQ(textLanguage(""), 0);
    EXPECT_EQ(organTable().size(), 25u);
    EXPECT_EQ(organName("rim_d", 1), "right kidney");
    EXPECT_EQ(organName("rim_d", 2), "riñón derecho");
    EXPECT_EQ(organName("rim", 0), "");
    EXPECT_EQ(organKeyForWord("rim", 1), "rim_d");
    EXPECT_EQ(organKeyForWord("rim", 0), "");
    EXPECT_EQ(organKeyForWord("figado", 2), "figado");
    EXPECT_EQ(organKeyForWord("joelho", 1), "");
    EXPECT_EQ(organKeyForSegment("kidney_left"), "rim_e");
    EXPECT_EQ(organKeyForSegment("heart"), "");
    EXPECT_EQ(lesionTypesForOrgan("lsd"), (std::vector<std::string>{"nodulo", "massa", "cisto"}));
    EXPECT_EQ(lesionTypesForOrgan("mediastino"), lesionTypesForOrgan(""));
    EXPECT_EQ(lesionTypesForOrgan("xyz").size(), 6u);
    EXPECT_EQ(lesionTypeKey("  Nódulo. "), "nodulo");
    EXPECT_EQ(lesionTypeKey("LYMPH NODE"), "linfonodo");
    EXPECT_EQ(lesionTypeKey("ganglio linfático"), "linfonodo");
    EXPECT_EQ(lesionTypeKey("stone"), "calculo");
    EXPECT_EQ(lesionTypeKey("nodulo"), "");
    EXPECT_EQ(lesionTypeKey("LESÃO"), "");
    EXPECT_EQ(lesionTypeWord("cisto", 2), "quiste");
    EXPECT_EQ(trimField(" 1,2 cm. "), "1,2 cm");
    EXPECT_EQ(trimField("..."), "");
    EXPECT_EQ(trimField(".5"), ".5");
}

TEST(CardSentence, MeasurementTexts)
{
    EXPECT_EQ(formatCentimetres(0.4, 0), "< 0,1");
    EXPECT_EQ(formatCentimetres(0.5, 0), "0,1");
    EXPECT_EQ(formatCentimetres(12.5, 0), "1,3");
    EXPECT_EQ(formatCentimetres(12.5, 1), "1.3");
    EXPECT_EQ(formatCentimetres(1234, 0), "123,4");
    EXPECT_EQ(formatCentimetres(std::nan(""), 0), "");
    EXPECT_EQ(dimensionsText({}, 0), "");
    EXPECT_EQ(dimensionsText({23}, 0), "2,3 cm");
    EXPECT_EQ(dimensionsText({12, 8}, 1), "1.2 × 0.8 cm");
    EXPECT_EQ(volumeText({12, 10}, 0, false), "");
    EXPECT_EQ(volumeText({12, 10, 8, 6}, 0, false), "");
    EXPECT_EQ(volumeText({50, 50, 50}, 1, false), "65.4");
    EXPECT_EQ(volumeText({500, 500, 200}, 1, false), "26,150");
    EXPECT_FALSE(textDiffersFromMeasured("1,2 × 0,8 cm.", {12, 8}, 0));
    EXPECT_FALSE(textDiffersFromMeasured("12 x 8 mm", {12.3, 7.8}, 0));
    EXPECT_TRUE(textDiffersFromMeasured("1,3 × 0,8 cm", {12, 8}, 0));
    EXPECT_TRUE(textDiffersFromMeasured("sem medida", {12}, 0));

    // Lengths survive the way to text and back in every language.
    for (int lingua = 0; lingua < 3; ++lingua) {
        for (int mm = 1; mm <= 500; ++mm) {
            const std::vector<double> v = {double(mm), double(501 - mm)};
            ASSERT_EQ(dimensionsFromText(dimensionsText(v, lingua)), v) << mm << " " << lingua;
        }
    }
}

TEST(CardSentence, Sentences)
{
    Cartao c;
    c.tipo = "nódulo";
    c.chaveDoLocal = "figado";
    c.local = "fígado";
    c.medidoMm = {12, 10, 8};
    c.serie = 3;
    c.imagem = 45;
    c.plano = 2;
    EXPECT_EQ(cardSentence(c, 0, true), "Nódulo no fígado medindo 1,2 × 1,0 × 0,8 cm (volume estimado de 0,5 "
                                        "cm³; série 3, axial, imagem 45).");
    Cartao en = c; // the panel keeps the type and place in the report language
    en.tipo = "nodule";
    en.local = "liver";
    EXPECT_EQ(cardSentence(en, 1, true),
              "Nodule in the liver measuring 1.2 × 1.0 × 0.8 cm (estimated volume of 0.5 "
              "cm³; series 3, axial, image 45).");
    EXPECT_EQ(cardSentence(c, 2, true),
              "Nódulo en el hígado que mide 1,2 × 1,0 × 0,8 cm (volumen estimado de 0,5 "
              "cm³; serie 3, axial, imagen 45).");
    c.plano = -1;
    c.observacao = "contornos regulares.";
    EXPECT_EQ(cardSentence(c, 0, true),
              "Nódulo no fígado medindo 1,2 × 1,0 × 0,8 cm (volume estimado de 0,5 cm³; "
              "contornos regulares; série 3, imagem 45).");
    c.observacao.clear();
    c.local = "segmento VII";
    EXPECT_EQ(cardSentence(c, 0, false),
              "Nódulo em segmento VII medindo 1,2 × 1,0 × 0,8 cm (volume estimado de 0,5 cm³).");
    c.local = "fígado";
    c.tipoSugerido = true;
    c.medidoMm = {12};
    EXPECT_EQ(cardSentence(c, 0, false), "Fígado: 1,2 cm.");
    c.tipoSugerido = false;
    c.medidoMm = {12, 10, 8};
    c.medida = "1,2 × 1,0 cm";
    c.medidaEditada = true;
    EXPECT_EQ(cardSentence(c, 0, false), "Nódulo no fígado medindo 1,2 × 1,0 cm.");
    c.chaveDoLocal = "utero";
    c.local = "útero";
    c.tipo.clear();
    c.medida.clear();
    c.medidaEditada = false;
    c.medidoMm = {1, 1, 1};
    EXPECT_EQ(cardSentence(c, 0, false), "Útero: 0,1 × 0,1 × 0,1 cm (volume estimado < 0,1 cm³).");
    EXPECT_EQ(composeSentence(CamposFrase{}, 0), "Medida.");
    EXPECT_EQ(composeSentence(CamposFrase{}, 1), "Measurement.");
    EXPECT_EQ(composeSentence(CamposFrase{}, 2), "Medida.");
    CamposFrase soTipo;
    soTipo.tipo = "cisto";
    soTipo.serie = 0;
    soTipo.imagem = 45;
    EXPECT_EQ(composeSentence(soTipo, 0), "Cisto.");
}
