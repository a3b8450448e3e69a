// Measurements and organ/side mentions read from real report sentences.
#include "report/text/measures.h"
#include "report/text/mentions.h"

#include <gtest/gtest.h>

using namespace qd::report::medidas;

namespace {

// Compact view of the records of a text: "texto|lado|orgao|img|serie|flags"
// with flags A (anterior), L (limiar), T (tecnico), R (intervalo).
std::string summary(const std::string& texto)
{
    std::string r;
    for (const MedidaTexto& m : extractMeasures(texto)) {
        std::string flags;
        flags += m.anterior ? "A" : "";
        flags += m.limiar ? "L" : "";
        flags += m.tecnico ? "T" : "";
        flags += m.intervalo ? "R" : "";
        r += (r.empty() ? "" : " ; ") + m.texto + "|" + std::to_string(m.lado) + "|" + m.orgao + "|" +
             std::to_string(m.imagem) + "|" + std::to_string(m.serie) + "|" + flags;
    }
    return r;
}

} // namespace

TEST(Measures, SentenceTable)
{
    struct Caso
    {
        const char* texto;
        const char* esperado;
    };
    const Caso casos[] = {
        {"Nódulo de 12 x 8 mm no lobo superior direito.", "12 x 8 mm|1|pulmao|0|0|"},
        {"Cisto medindo 1,2 cm no rim esquerdo.", "1,2 cm|2|rim|0|0|"},
        {"Cisto simples de 1.2 cm.", "1,2 cm|0||0|0|"},
        {"Massa de 1 cm x 8 mm.", "10 x 8 mm|0||0|0|"},
        {"Linfonodos entre 10 e 12 mm.", "10 a 12 mm|0||0|0|R"},
        {"Nódulos de 10 a 12 mm.", "10 a 12 mm|0||0|0|R"},
        {"Nódulos de 10-12 mm.", "10 a 12 mm|0||0|0|R"},
        {"Variando de 10 mm a 12 mm.", "10 mm|0||0|0| ; 12 mm|0||0|0|"},
        {"Nódulos de 10, 12 e 14 mm.", "10 mm|0||0|0| ; 12 mm|0||0|0| ; 14 mm|0||0|0|"},
        {"Cisto de 3, 5 cm.", "3,5 cm|0||0|0|"},
        // A comma list of three is a list, never decimals written with a blank.
        {"Linfonodos de 10, 12, 14 mm.", "10 mm|0||0|0| ; 12 mm|0||0|0| ; 14 mm|0||0|0|"},
        {"Lesão de 3, 5 x 2, 1 cm.", "3,5 x 2,1 cm|0||0|0|"},
        {"Contou 10 e 12 lesões.", ""},
        {"Cisto de 10 mm e 3 septos.", "10 mm|0||0|0|"},
        {"PA de 120 mmHg, PEEP de 5 cm H2O, volume de 30 cm³, velocidade de 40 mm/s.", ""},
        {"Cálculo de vinte e dois milímetros.", "22 mm|0||0|0|"},
        {"Cisto de dois centímetros no fígado.", "2 cm|0|figado|0|0|"},
        {"Há um nódulo no baço.", ""},
        {"Linfonodos com eixo curto menor que 10 mm.", "10 mm|0||0|0|L"},
        {"Reconstruções com cortes finos de 1 mm.", "1 mm|0||0|0|T"},
        {"Cortes de 1 mm.", "1 mm|0||0|0|T"},
        {"Nódulo que media 8 mm.", "8 mm|0||0|0|A"},
        {"Nódulo de 8 mm no exame anterior.", "8 mm|0||0|0|A"},
        {"Cresceu de 8 mm para 12 mm.", "8 mm|0||0|0|A ; 12 mm|0||0|0|"},
        {"Nódulo de 8 mm (se 3, im 45).", "8 mm|0||45|3|"},
        {"Nódulo de 6 mm (série 4, imagem n.º 120).", "6 mm|0||120|4|"},
        {"Na série 4, imagem 120: nódulo de 6 mm.", "6 mm|0||120|4|"},
        {"Achado na im 12 mm do hilo.", "12 mm|0||0|0|"},
        {"Rim direito mede 1.5 cm.", "1,5 cm|1|rim|0|0|"},
        {"Mede 1,5 cm. Rim direito normal.", "1,5 cm|0||0|0|"},
        {"RIM D COM CISTO DE 12 MM.", "12 mm|1|rim|0|0|"},
        // In a report written in capitals "E" is the conjunction "and".
        {"CISTO DE 12 MM NO RIM E OUTRO NO FÍGADO.", "12 mm|0|rim|0|0|"},
        {"Cisto de 12 mm no rim E.", "12 mm|2|rim|0|0|"},
        // "medindo até" gives the largest size found, not a limit.
        {"Linfonodos axilares medindo até 1,5 cm.", "1,5 cm|0|axila|0|0|"},
        {"Espessura endometrial normal até 10 mm.", "10 mm|0|utero|0|0|L"},
        // A finding shown on reconstructions is still a finding.
        {"Reconstruções MPR evidenciam nódulo de 8 mm no lobo inferior esquerdo.", "8 mm|2|pulmao|0|0|"},
        // Decomposed accents and CRLF.
        {"Cisto de 12 mili\xCC\x81metros no fi\xCC\x81gado.\r\nSem outros achados.", "12 mm|0|figado|0|0|"},
        {"", ""},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(summary(c.texto), c.esperado) << c.texto;
    }
}

TEST(Measures, ValuesAndOffsets)
{
    const std::string texto = "Lesão de 5 mm; cisto de 12 a 10 mm; massa de 1,2 x 0,8 x 0,6 cm.";
    const std::vector<MedidaTexto> ms = extractMeasures(texto);
    ASSERT_EQ(ms.size(), 3u);
    EXPECT_EQ(texto.substr(ms[0].inicio, ms[0].fim - ms[0].inicio), "5 mm");
    EXPECT_EQ(ms[0].inicio, 10u); // "ã" takes two bytes
    EXPECT_EQ(ms[1].valoresMm, (std::vector<double>{10, 12}));
    EXPECT_EQ(ms[1].texto, "12 a 10 mm");
    EXPECT_EQ(texto.substr(ms[2].inicio, ms[2].fim - ms[2].inicio), "1,2 x 0,8 x 0,6 cm");
    ASSERT_EQ(ms[2].valoresMm.size(), 3u);
    EXPECT_DOUBLE_EQ(ms[2].valoresMm[0], 12);
    EXPECT_DOUBLE_EQ(ms[2].valoresMm[2], 6);
    EXPECT_EQ(ms[2].texto, "1,2 x 0,8 x 0,6 cm");
}

TEST(Mentions, OrganAndSideWords)
{
    struct Caso
    {
        const char* texto;
        const char* esperado; // "termo:chave" for organs, "lado:N" for sides
    };
    const Caso casos[] = {
        {"Nódulo no lobo médio", "lobo medio:pulmao lado:1"},
        {"lobo superior direito", "lobo superior:pulmao lado:1"},
        {"Cálculo no rim E", "rim:rim lado:2"},
        {"rim e fígado", "rim:rim figado:figado"},
        {"Nódulo no LSD", ":pulmao lado:1"},
        {"nódulo no lsd", ""},
        {"Derrame à direita do coração", ""},
        {"derrame à direita", "lado:1"},
        {"to the right of the kidney", "kidney:rim"},
        {"a la izquierda de la vejiga", ""},
        {"vesícula biliar e supra-renal", "vesicula biliar:vesicula supra-renal:adrenal"},
        {"hemitórax esquerdo", "hemitorax:pulmao lado:2"},
        {"ambos os rins", "lado:3 rins:rim"},
        {"HEMITÓRAX E", "hemitorax:pulmao lado:2"},
        {"RIM E FÍGADO", "rim:rim figado:figado"},
        {"RIM D", "rim:rim lado:1"},
    };
    for (const Caso& c : casos) {
        const TextoDobrado t = foldText(c.texto);
        std::string r;
        for (const Mencao& m : findMentions(t)) {
            r += r.empty() ? "" : " ";
            r += m.ehLado ? "lado:" + std::to_string(m.lado) : m.termo->termo + ":" + m.termo->chave;
        }
        EXPECT_EQ(r, c.esperado) << c.texto;
    }
    const OrgaoLado ol = textOrganSide("Cisto cortical no rim esquerdo");
    EXPECT_EQ(ol.lado, 2);
    EXPECT_EQ(ol.orgao, "rim");
    EXPECT_EQ(ol.orgaoRotulo, "rim");
    EXPECT_EQ(textOrganSide("Fígado").orgaoRotulo, "fígado");
    EXPECT_EQ(sideName(3), "bilateral");
    EXPECT_EQ(sideName(0), "");
    EXPECT_EQ(sideName(7), "");
}
