// Evidence links: the link set and its edits, the stored text, and the
// matching of report sentences to image measurements and assistant findings.
#include "report/text/evidence_match.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace qd::report::vinculos;

namespace {

Evidencia medidaEv(std::string id, std::string serie = "1.2.840.1")
{
    Evidencia e;
    e.tipo = 0;
    e.serie = std::move(serie);
    e.medida = std::move(id);
    return e;
}

Vinculo vinculo(int i, int f, int ti, int tf, Evidencia e)
{
    return Vinculo{i, f, ti, tf, std::move(e)};
}

std::string spans(const ConjuntoVinculos& c)
{
    std::string r;
    for (const Vinculo& v : c) {
        r += "(" + std::to_string(v.inicio) + "," + std::to_string(v.fim) + ";" +
             std::to_string(v.trechoInicio) + "," + std::to_string(v.trechoFim) + ")";
    }
    return r;
}

} // namespace

TEST(EvidenceLinks, AddChooseAndSameEvidence)
{
    ConjuntoVinculos c;
    EXPECT_TRUE(adicionar(c, vinculo(0, 10, 3, 6, medidaEv("m1"))));
    EXPECT_FALSE(adicionar(c, vinculo(2, 8, 2, 2, medidaEv("m1"))));
    EXPECT_TRUE(adicionar(c, vinculo(10, 20, 10, 10, medidaEv("m1"))));
    EXPECT_FALSE(adicionar(c, vinculo(-1, 5, 0, 0, medidaEv("m2"))));
    EXPECT_FALSE(adicionar(c, vinculo(5, 5, 5, 5, medidaEv("m2"))));
    EXPECT_TRUE(adicionar(c, vinculo(30, 40, 35, 45, medidaEv("m2"))));
    EXPECT_EQ(c.back().trechoInicio, 30);
    EXPECT_EQ(c.back().trechoFim, 30);

    Evidencia a;
    a.tipo = 1;
    a.serie = "1.2";
    a.plano = 1;
    a.imagem = 4;
    Evidencia b = a;
    EXPECT_TRUE(mesmaEvidencia(a, b));
    b.imagem = 5;
    EXPECT_FALSE(mesmaEvidencia(a, b));
    EXPECT_TRUE(mesmaEvidencia(medidaEv("m"), [] {
        Evidencia e = medidaEv("m");
        e.plano = 0;
        e.imagem = 9;
        return e;
    }()));

    ConjuntoVinculos p;
    adicionar(p, vinculo(0, 10, 3, 6, medidaEv("m1")));
    adicionar(p, vinculo(0, 20, 0, 0, a));
    EXPECT_EQ(vinculoNaPosicao(p, 4), 0);
    EXPECT_EQ(vinculoNaPosicao(p, 8), 0);
    EXPECT_EQ(vinculoNaPosicao(p, 15), 1);
    EXPECT_EQ(vinculoNaPosicao(p, 25), -1);

    ConjuntoVinculos cheio;
    for (int k = 0; k < 400; ++k) {
        ASSERT_TRUE(adicionar(cheio, vinculo(k, k + 1, k, k, medidaEv("m" + std::to_string(k)))));
    }
    EXPECT_FALSE(adicionar(cheio, vinculo(500, 501, 500, 500, medidaEv("x"))));
}

TEST(EvidenceLinks, EditsMoveLinks)
{
    struct Caso
    {
        int pos;
        int removidos;
        int inseridos;
        const char* esperado;
    };
    const Caso casos[] = {
        {5, 0, 3, "(13,23;15,18)"},
        {10, 0, 3, "(13,23;15,18)"},
        {20, 0, 3, "(10,20;12,15)"},
        {15, 0, 3, "(10,23;12,15)"},
        {8, 4, 0, "(8,16;8,11)"},
        {8, 4, 2, "(8,18;10,13)"},
        {12, 3, 5, "(10,22;10,10)"},
        {10, 10, 0, ""},
        {10, 10, 4, ""},
    };
    for (const Caso& c : casos) {
        ConjuntoVinculos s = {vinculo(10, 20, 12, 15, medidaEv("m"))};
        ajustarEdicao(s, c.pos, c.removidos, c.inseridos);
        EXPECT_EQ(spans(s), c.esperado) << c.pos << " " << c.removidos << " " << c.inseridos;
    }
    const QString antes = "Nódulo de 12 mm.";
    ConjuntoVinculos s = {vinculo(0, 16, 10, 15, medidaEv("m"))};
    EXPECT_FALSE(acompanharTexto(s, antes, antes));
    EXPECT_TRUE(acompanharTexto(s, antes, antes + " Rim normal."));
    EXPECT_EQ(spans(s), "(0,16;10,15)");
    EXPECT_TRUE(acompanharTexto(s, antes, "Outro texto!"));
    EXPECT_TRUE(s.empty());
}

TEST(EvidenceLinks, RandomEditsKeepInvariants)
{
    QRandomGenerator rng(21);
    for (int rodada = 0; rodada < 200; ++rodada) {
        QString texto(80, u'a');
        ConjuntoVinculos s;
        for (int k = 0; k < 6; ++k) {
            const int i = rng.bounded(70);
            const int f = i + 1 + rng.bounded(10);
            const int ti = i + rng.bounded(f - i);
            adicionar(s, vinculo(i, f, ti, ti + 1 + rng.bounded(f - ti), medidaEv("m" + std::to_string(k))));
        }
        for (int passo = 0; passo < 20; ++passo) {
            QString novo = texto;
            const int pos = rng.bounded(novo.size() + 1);
            const int rem = rng.bounded(std::min(6, int(novo.size()) - pos) + 1);
            novo.replace(pos, rem, QString(rng.bounded(6), u'b'));
            acompanharTexto(s, texto, novo);
            texto = novo;
            for (const Vinculo& v : s) {
                ASSERT_LE(0, v.inicio);
                ASSERT_LT(v.inicio, v.fim);
                ASSERT_LE(v.fim, texto.size());
                const bool semTrecho = v.trechoInicio == v.inicio && v.trechoFim == v.inicio;
                ASSERT_TRUE(semTrecho || (v.inicio <= v.trechoInicio && v.trechoInicio < v.trechoFim &&
                                          v.trechoFim <= v.fim));
            }
        }
    }
}

TEST(EvidenceLinks, StoredTextRoundTripAndRefusals)
{
    const QString texto =
        QString::fromUtf8("Nódulo de 12 mm no lobo superior direito. Cisto renal esquerdo.");
    ConjuntoVinculos s;
    adicionar(s, vinculo(0, 42, 10, 15, medidaEv("", "1.2.840 série é")));
    Evidencia achado;
    achado.tipo = 1;
    achado.serie = "1.2.3";
    achado.plano = 1;
    achado.imagem = 17;
    adicionar(s, vinculo(43, 63, 43, 43, achado));
    const std::string salvo = serializar(s, texto);
    EXPECT_EQ(salvo.rfind("vinculos1 " + impressaoDoTexto(texto) + " 2\n", 0), 0u);
    EXPECT_NE(salvo.find(" M 2 -1 1.2.840%20s%C3%A9rie%20%C3%A9 -\n"), std::string::npos) << salvo;

    ConjuntoVinculos lido = {vinculo(1, 2, 1, 1, medidaEv("velho"))};
    ASSERT_TRUE(ler(lido, salvo, texto));
    ASSERT_EQ(lido.size(), 2u);
    EXPECT_EQ(lido[0].evidencia.serie, "1.2.840 série é");
    EXPECT_EQ(lido[0].evidencia.medida, "");
    EXPECT_EQ(lido[1].evidencia.imagem, 17);
    EXPECT_EQ(spans(lido), spans(s));

    const ConjuntoVinculos antes = lido;
    auto recusa = [&](const std::string& t, const QString& atual) {
        ConjuntoVinculos out = antes;
        EXPECT_FALSE(ler(out, t, atual)) << t;
        EXPECT_EQ(spans(out), spans(antes));
    };
    recusa(salvo, texto + "x");
    std::string crlf;
    for (char c : salvo) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    recusa(crlf, texto);
    recusa("vinculos1 " + impressaoDoTexto(texto) + " 3\n" + salvo.substr(salvo.find('\n') + 1), texto);
    const std::string cab = "vinculos1 " + impressaoDoTexto(texto) + " 1\n";
    recusa(cab + "0 99 0 0 M 2 -1 1.2 -\n", texto);
    recusa(cab + "0 10 0 0 M 3 -1 1.2 -\n", texto);
    recusa(cab + "0 10 0 0 X 2 -1 1.2 -\n", texto);
    recusa(cab + "0 10 0 0 M 2 -1 - -\n", texto);
    recusa(cab + "0 10 0 0 M 2 -1 1.2%G0 -\n", texto);
    recusa(cab + "0 10 0 0 M 2 -1 1.2%4 -\n", texto);
    recusa(cab + "0 10 0 0 M 2 -7 1.2 -\n", texto);
    recusa("", texto);
    ConjuntoVinculos vazio;
    EXPECT_TRUE(ler(vazio, serializar({}, texto), texto));

    EXPECT_EQ(impressaoDoTexto(QString()), "14650fb0739d0383");
    std::string d;
    EXPECT_TRUE(decodificarCampo("%c3%a9", d));
    EXPECT_EQ(d, "é");
    EXPECT_EQ(codificarCampo(""), "-");
    EXPECT_EQ(separarCampos("  a  b c ").size(), 3u);
}

TEST(EvidenceMatch, LinksSentencesToEvidence)
{
    const QString texto = QString::fromUtf8("Nódulo no lobo superior direito medindo 12 mm.\n"
                                            "Cisto simples no rim esquerdo.\n"
                                            "Cisto renal direito.\n"
                                            "Linfonodo de 23 mm.");
    Fontes f;
    FonteMedida m;
    m.medida.tipo = "régua";
    m.medida.valoresMm = {12};
    m.medida.lado = 1;
    m.medida.exigeCitacao = true;
    m.evidencia = medidaEv("m12");
    f.medidas.push_back(m);
    Achado cisto;
    cisto.titulo = "Cisto renal esquerdo";
    cisto.evidencia.tipo = 1;
    cisto.evidencia.serie = "1.2.9";
    cisto.evidencia.imagem = 30;
    f.achados.push_back(cisto);
    Achado linfonodo;
    linfonodo.titulo = "Linfonodo";
    linfonodo.texto = "Linfonodo de 23 mm; também 12 mm no lobo superior.";
    linfonodo.evidencia.tipo = 1;
    linfonodo.evidencia.serie = "1.2.9";
    linfonodo.evidencia.imagem = 80;
    f.achados.push_back(linfonodo);

    const std::vector<Vinculo> v = ligar(texto, f);
    ASSERT_EQ(v.size(), 3u);
    // The image measurement, with the cited words as the span.
    EXPECT_EQ(v[0].inicio, 0);
    EXPECT_EQ(v[0].fim, 46);
    EXPECT_EQ(texto.mid(v[0].trechoInicio, v[0].trechoFim - v[0].trechoInicio), "12 mm");
    EXPECT_EQ(v[0].evidencia.medida, "m12");
    // The 23 mm written in the lymph-node finding; the 12 mm already went to
    // the image measurement.
    EXPECT_EQ(texto.mid(v[1].trechoInicio, v[1].trechoFim - v[1].trechoInicio), "23 mm");
    EXPECT_EQ(v[1].evidencia.imagem, 80);
    // The title repeated by a sentence of the same side only: "Cisto renal
    // direito." does not repeat "Cisto renal esquerdo".
    EXPECT_EQ(texto.mid(v[2].inicio, v[2].fim - v[2].inicio), "Cisto simples no rim esquerdo.");
    EXPECT_EQ(v[2].evidencia.imagem, 30);

    EXPECT_TRUE(ligar(QString(), f).empty());
    EXPECT_TRUE(ligar(texto, Fontes{}).empty());
}

TEST(EvidenceMatch, SentencesStemsAndMapping)
{
    const QString t = QString::fromUtf8("1. Fígado de dimensões normais. 2. Baço normal.");
    auto frase = [&](int p) {
        const auto [s, e] = limitesDaFrase(t, p);
        return t.mid(s, e - s);
    };
    EXPECT_EQ(frase(3), QString::fromUtf8("1. Fígado de dimensões normais."));
    EXPECT_EQ(frase(33), "2.");
    EXPECT_EQ(frase(40), QString::fromUtf8("Baço normal."));
    EXPECT_EQ(frase(0), frase(3));
    const QString quebra = "Rim normal   \n  Baço.";
    EXPECT_EQ(quebra.mid(limitesDaFrase(quebra, 2).first, limitesDaFrase(quebra, 2).second), "Rim normal");

    EXPECT_TRUE(radicais("Nota-se achado em imagem", 0, 100).empty());
    EXPECT_EQ(radicais(QString::fromUtf8("Cisto renal esquerdo"), 0, 100),
              (Radicais{"cisto", "renal", "esque"}));
    EXPECT_EQ(radicais(QString::fromUtf8("Fi\u0301gado"), 0, 100), (Radicais{"figad"}));

    std::vector<std::int32_t> mapa;
    const QString astral = QString::fromUtf8("a😀b é");
    const std::string u = paraUtf8ComMapa(astral, &mapa);
    EXPECT_EQ(u, "a😀b é");
    EXPECT_EQ(mapa, (std::vector<std::int32_t>{0, 1, 1, 1, 1, 3, 4, 5, 5, 6}));
    QString solto;
    solto.append(QChar(0xD800));
    EXPECT_EQ(paraUtf8ComMapa(solto), "\xEF\xBF\xBD");
}
