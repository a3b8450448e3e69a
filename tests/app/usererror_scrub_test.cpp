// Identifier scrubbing: header lines, terms with accents and boundaries, the
// fixed patterns, and the "@@ipN@@" placeholders the error texts rely on.
#include "app/usererror/scrub_identifiers.h"

#include <gtest/gtest.h>

using qd::app::usererror::findTerm;
using qd::app::usererror::foldText;
using qd::app::usererror::scrubIdentifiers;

namespace {
QString u(const char* s)
{
    return QString::fromUtf8(s);
}
} // namespace

TEST(ScrubIdentifiers, PatternsAndHeaderLines)
{
    struct Case
    {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"", ""},
        {"Paciente: MARIA\nLaudo normal.", "Laudo normal."},
        {"  PRONTUÁRIO = 123\nNº de acesso: 99\nDra. Ana\nAssinado eletronicamente por X\nTexto", "Texto"},
        {"CRM 12345 SP\nResto", "Resto"},
        {"Paciente: A\nNome: B", ""},
        {"o paciente: estável", "o paciente: estável"},
        {"cpf 123.456.789-09 e 12345678909", "cpf [removido] e [removido]"},
        {"ver CRM/SP 123456 e crm 12345 SP hoje", "ver [removido] e [removido] hoje"},
        {"em 1/2/24, 01.02.2024, 2024-02-01 e 5 de março de 2024", "em [data], [data], [data] e [data]"},
        {"ligue (11) 98765-4321 ou 1234 5678; 12345 fica, 123456 não",
         "ligue [removido] ou [removido]; 12345 fica, [removido] não"},
        {"mande para joao.silva@clinica.com.br", "mande para [removido]"},
        {"  medida 1/2 e 3 cm  ", "medida 1/2 e 3 cm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scrubIdentifiers(u(c.in), {}), u(c.out)) << c.in;
}

TEST(ScrubIdentifiers, TermsFoldAccentsCaseAndRespectBoundaries)
{
    struct Case
    {
        const char* in;
        QStringList terms;
        const char* out;
    };
    const Case cases[] = {
        {"JOSÉ, jose e José", {u("José")}, "[removido], [removido] e [removido]"},
        {"Ana, ANA-B, Ana2, Mariana, Anatomia",
         {u("Ana")},
         "[removido], [removido]-B, [removido]2, Mariana, Anatomia"},
        {"Maria Aparecida e Maria", {u("Maria"), u("Maria Aparecida")}, "[removido] e [removido]"},
        {"Li e Bo ficam", {u("Li"), u("  Bo ")}, "Li e Bo ficam"},
        {"ana ana ana fim", {u("ana ana")}, "[removido] fim"},
        {"SILVA^MARIA viu", {u("silva maria")}, "[removido] viu"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scrubIdentifiers(u(c.in), c.terms), u(c.out)) << c.in;

    // A separate combining accent after the last letter stays behind the marker.
    EXPECT_EQ(scrubIdentifiers(u("JOSE\u0301 chegou"), {u("José")}), u("[removido]\u0301 chegou"));
}

TEST(ScrubIdentifiers, KeepsIpPlaceholdersWhateverTheTerms)
{
    const QString text = u("falhou em @@ip0@@ e @@ip1@@:104 às 10/02/2024 (ip0)");
    EXPECT_EQ(scrubIdentifiers(text, {u("ip0"), u("ip1@@"), u("@@ip")}),
              u("falhou em @@ip0@@ e @@ip1@@:104 às [data] ([removido])"));
    // A line that is dropped whole takes its placeholder with it, nothing else.
    EXPECT_EQ(scrubIdentifiers(u("Paciente: @@ip0@@\nservidor @@ip1@@"), {}), u("servidor @@ip1@@"));
}

TEST(FoldText, MapsEveryFoldedCharacterToItsSource)
{
    QList<int> map;
    EXPECT_EQ(foldText(u("Ão^Ç º"), &map), u("ao c º"));
    EXPECT_EQ(map, (QList<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(foldText(u("e\u0301X"), &map), u("ex"));
    EXPECT_EQ(map, (QList<int>{0, 2}));
}

TEST(FindTerm, DigitRunsNeedDigitBoundaries)
{
    using Hits = QList<QPair<int, int>>;
    EXPECT_EQ(findTerm(u("id123456"), u("123456")), (Hits{{2, 8}}));
    EXPECT_EQ(findTerm(u("123456-7"), u("123456")), (Hits{{0, 6}}));
    EXPECT_TRUE(findTerm(u("1234567"), u("123456")).isEmpty());
    EXPECT_TRUE(findTerm(u("abc"), QString()).isEmpty());
}
