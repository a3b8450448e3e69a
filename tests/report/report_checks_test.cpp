// The seven report checks and their runner over whole reports written as a
// radiologist writes them, with the full list of points each one raises.
#include "report/checks/patient_check.h"
#include "report/checks/report_checks.h"

#include <gtest/gtest.h>

using namespace qd::report;
using namespace qd::report::verificador;
using qd::report::medidas::MedidaImagem;

namespace {

Entrada laudo(const std::string& titulo, const std::string& corpo)
{
    Entrada e;
    e.titulo = titulo;
    e.texto = titulo + "\n" + corpo;
    e.inicioCorpo = titulo.size() + 1;
    return e;
}

Exame exame(std::string uid, std::string nome, std::string id, std::string data = {},
            std::string descricao = {})
{
    Exame x;
    x.estudoUid = std::move(uid);
    x.paciente = std::move(nome);
    x.idPaciente = std::move(id);
    x.data = std::move(data);
    x.descricao = std::move(descricao);
    return x;
}

// "tipo|titulo|passage" per item.
std::vector<std::string> items(const Entrada& e, const std::vector<Aviso>& avisos)
{
    std::vector<std::string> r;
    for (const Aviso& a : avisos) {
        std::string trecho = "-";
        if (a.inicio != kNoPosition && a.fim != kNoPosition && a.fim >= a.inicio) {
            trecho = e.texto.substr(a.inicio, a.fim - a.inicio);
        }
        r.push_back(std::to_string(a.tipo) + "|" + a.titulo + "|" + trecho);
    }
    return r;
}

MedidaImagem regua(double mm, std::int32_t lado, std::string orgao, std::string rotuloOrgao,
                   std::int32_t origem, bool inferido = false)
{
    MedidaImagem m;
    m.id = "v0|1.2.3|" + orgao + std::to_string(lado) + "|0";
    m.tipo = "régua";
    m.valoresMm = {mm};
    m.lado = lado;
    m.ladoInferido = inferido;
    m.orgao = std::move(orgao);
    m.orgaoRotulo = std::move(rotuloOrgao);
    m.exigeCitacao = true;
    m.local = "Axial, imagem 40";
    m.origemLado = origem;
    return m;
}

using V = std::vector<std::string>;

} // namespace

TEST(PatientCheck, ExamAndHeader)
{
    Entrada e = laudo("TC DE TÓRAX", "Pulmões normais.\n");
    e.exameLaudo = exame("1.1", "SILVA^JOAO", "111", "05/01/2024");
    // No study open: nothing at all.
    EXPECT_TRUE(checkPatient(e).empty());
    e.exameAberto = exame("1.1", "Outro", "999");
    EXPECT_TRUE(checkPatient(e).empty());

    e.exameAberto = exame("2.2", "Silva, João", "222", "10/02/2024");
    EXPECT_EQ(items(e, checkPatient(e)), V{"0|Laudo de outro exame do paciente (05/01/2024)|-"});
    e.exameAberto.paciente = "MARIA^SOUZA";
    const std::vector<Aviso> outro = checkPatient(e);
    EXPECT_EQ(items(e, outro), V{"0|Laudo de OUTRO paciente: SILVA JOAO, 05/01/2024|-"});
    EXPECT_EQ(outro[0].detalhe,
              "Este laudo foi aberto para SILVA JOAO, 05/01/2024; o exame aberto agora é de "
              "MARIA SOUZA, 10/02/2024. Confira se é o laudo certo antes de seguir.");
    e.exameLaudo.idPaciente = "222";
    EXPECT_EQ(checkPatient(e)[0].titulo, "Laudo de outro exame do paciente (05/01/2024)");
    e.exameLaudo = exame("3.3", "", "");
    EXPECT_EQ(checkPatient(e)[0].titulo, "Laudo de OUTRO paciente: outro exame");
    EXPECT_EQ(describeExam(exame("", "", "", "01/01/2020")), "01/01/2020");

    Entrada h;
    h.texto = "Paciente: Maria Souza\n"
              "Paciente : Outra Pessoa\n"
              "  ID do paciente: 12345  \n"
              "Número do acesso: A77\n"
              "Data do exame: 5/1/2024\n"
              "LAUDO\nTexto.\n";
    h.inicioCorpo = h.texto.find("LAUDO");
    h.exameAberto = exame("9.9", "MARIA^SOUZA", "12346", "05/01/2024");
    EXPECT_EQ(items(h, checkPatient(h)),
              (V{"0|ID do paciente no laudo: 12345; exame aberto: 12346|12345",
                 "0|Data do exame no laudo: 5/1/2024; exame aberto: 05/01/2024|5/1/2024"}));
    EXPECT_EQ(normalizeName("SILVA^JOAO"), normalizeName("Silva, João"));

    Entrada t = laudo("RM do joelho direito", "Menisco medial íntegro.\n");
    t.exameAberto = exame("5.5", "A", "1", "", "RM JOELHO ESQUERDO");
    EXPECT_EQ(items(t, checkPatient(t)),
              V{"0|Título: joelho direito; exame aberto: RM JOELHO ESQUERDO|joelho direito"});
    t.exameAberto.descricao = "RM JOELHOS BILATERAL";
    EXPECT_TRUE(checkPatient(t).empty());
}

TEST(LateralityCheck, Rules)
{
    Entrada e = laudo("TC DE ABDOME",
                      "ACHADOS:\nRim direito com cálculo de 6 mm.\nIMPRESSÃO:\nCálculo no rim esquerdo.\n");
    const std::vector<Aviso> r1 = checkLaterality(e);
    EXPECT_EQ(items(e, r1), V{"1|Impressão: rim esquerdo; achados: rim direito|rim esquerdo"});
    EXPECT_EQ(r1[0].detalhe,
              "Na impressão o lado é esquerdo, mas no resto do laudo este órgão (rim) só aparece do "
              "lado direito. Confira o lado; o texto não muda sozinho.");
    Entrada rins = laudo(
        "TC", "ACHADOS:\nRins tópicos. Rim direito com cálculo.\nIMPRESSÃO:\nCálculo no rim esquerdo.\n");
    EXPECT_TRUE(checkLaterality(rins).empty());
    Entrada semConclusao = laudo("TC", "Rim direito com cálculo. Cálculo no rim esquerdo.\n");
    EXPECT_TRUE(checkLaterality(semConclusao).empty());

    Entrada p = laudo("RX DO JOELHO ESQUERDO", "Joelho esquerdo sem fraturas.\n");
    p.pedido = "RX JOELHO D";
    EXPECT_EQ(items(p, checkLaterality(p)),
              (V{"1|Pedido: JOELHO D; título: JOELHO ESQUERDO|JOELHO ESQUERDO",
                 "1|Pedido: JOELHO D; texto: Joelho esquerdo|Joelho esquerdo"}));

    Entrada m =
        laudo("USG DAS MAMAS", "Mama direita: cisto. Mama direita: nódulo. Mama direita: ectasia. Mama "
                               "direita: linfonodo. Mama direita: calcificação.\n");
    m.pedido = "USG MAMA E";
    const V tres = items(m, checkLaterality(m));
    ASSERT_EQ(tres.size(), 3u);
    EXPECT_EQ(tres[0], "1|Pedido: MAMA E; texto: Mama direita|Mama direita");

    Entrada t = laudo("TC DO JOELHO DIREITO", "Joelho esquerdo com derrame articular.\n");
    t.exameAberto = exame("1", "A", "1", "", "TC JOELHO DIREITO");
    EXPECT_EQ(items(t, checkLaterality(t)),
              V{"1|Título: joelho direito; texto: joelho esquerdo|Joelho esquerdo"});
    t.texto += "Joelho direito sem alterações.\n";
    EXPECT_TRUE(checkLaterality(t).empty());
}

TEST(SavedFormsCheck, Categories)
{
    Entrada e = laudo("MAMOGRAFIA", "Nódulo na mama esquerda. BI-RADS 3.\n");
    RadsSalvo f;
    f.classificacao = "BI-RADS 4A";
    f.lesoes = {"BI-RADS 4B", "PI-RADS 3"};
    e.radsSalvos = {f};
    const std::vector<Aviso> r = checkSavedForms(e);
    EXPECT_EQ(items(e, r), V{"2|BI-RADS 3 no laudo; formulário: BI-RADS 4A|BI-RADS 3"});
    EXPECT_EQ(r[0].detalhe,
              "O formulário BI-RADS salvo deste exame dá BI-RADS 4A (lesões: BI-RADS 4B). Confira qual "
              "categoria vale; o texto não muda sozinho.");
    for (const char* ok : {"BI-RADS 4B", "BI-RADS 4", "BI-RADS 4A"}) {
        Entrada x = laudo("MAMOGRAFIA", std::string("Conclusão: ") + ok + ".\n");
        x.radsSalvos = {f};
        EXPECT_TRUE(checkSavedForms(x).empty()) << ok;
    }
    Entrada dois = laudo("MAMOGRAFIA", "BI-RADS 4A à direita e BI-RADS 4C à esquerda.\n");
    dois.radsSalvos = {f};
    EXPECT_EQ(items(dois, checkSavedForms(dois)),
              V{"2|BI-RADS 4C no laudo; formulário: BI-RADS 4A|BI-RADS 4C"});

    Entrada nada = laudo("MAMOGRAFIA BI-RADS 4A", "Sem categoria no corpo.\n");
    nada.radsSalvos = {f};
    const std::vector<Aviso> n = checkSavedForms(nada);
    EXPECT_EQ(items(nada, n), V{"2|BI-RADS do formulário (BI-RADS 4A) não está no laudo|-"});
    EXPECT_EQ(n[0].detalhe,
              "Há um formulário BI-RADS salvo deste exame, mas o laudo não cita a categoria. Se ela "
              "deve ir ao laudo, use \"Enviar ao laudo\" na janela do BI-RADS.");
    RadsSalvo c;
    c.classificacao = "C-RADS C2";
    Entrada cr = laudo("COLONOGRAFIA", "C-RADS 2.\n");
    cr.radsSalvos = {c, RadsSalvo{"sem categoria", {}}};
    EXPECT_TRUE(checkSavedForms(cr).empty());
}

TEST(LeftoversCheck, Placeholders)
{
    Entrada e =
        laudo("TC CONFERIR",
              "Nódulo de xx,x cm no lobo [lado].\nSUGESTÕES: conferir.\nMedida x,xx e 2 x 3 cm e 12 × 10 "
              "e ××.\nPaciente ??? e __ e _____ e {nome} e [" +
                  std::string(45, 'a') + "].\nIMPRESSÃO:\n - \nACHADOS:\nOk.\n");
    EXPECT_EQ(
        items(e, checkTemplateLeftovers(e)),
        (V{"5|Sobrou \"xx,x\"|xx,x", "5|Sobrou \"SUGESTÕES\"|SUGESTÕES", "5|Sobrou \"conferir\"|conferir",
           "5|Sobrou \"x,xx\"|x,xx", "5|Sobrou \"××\"|××", "5|Campo do modelo: [lado]|[lado]",
           "5|Sobrou \"???\"|???", "5|Campo do modelo vazio (\"___\")|_____",
           "5|Campo do modelo: {nome}|{nome}", "5|Seção \"IMPRESSÃO\" vazia|IMPRESSÃO:"}));
}

TEST(ImageMeasuresCheck, SidesAndUncited)
{
    Entrada e = laudo("TC DE ABDOME", "Rim direito mede 4,2 cm.\n");
    e.medidas = {regua(42, 2, "rim", "rim", 1)};
    std::vector<Aviso> r = checkImageMeasures(e);
    EXPECT_EQ(items(e, r), V{"8|4,2 cm à direita no texto; a medida está à esquerda do paciente|4,2 cm"});
    EXPECT_EQ(r[0].medida, e.medidas[0].id);
    EXPECT_EQ(r[0].detalhe,
              "A medida da imagem com este valor (régua 42 mm; Axial, imagem 40) fica do outro lado do "
              "paciente, nunca pelo lado da tela. Confira o lado; o texto não muda sozinho. Lado pelo "
              "nome dado à medida.");
    e.medidas = {regua(42, 2, "rim", "rim", 3, true)};
    EXPECT_EQ(checkImageMeasures(e)[0].titulo,
              "4,2 cm à direita no texto; a medida parece estar à esquerda do paciente");

    Entrada j = laudo("RM", "Joelho direito com cisto de 12 mm.\n");
    j.medidas = {regua(12, 2, "", "", 2)};
    EXPECT_EQ(items(j, checkImageMeasures(j)), V{"4|Na imagem, fora do laudo: régua 12 mm|-"});
    j.medidas = {regua(12, 2, "joelho", "joelho", 1)};
    EXPECT_EQ(checkImageMeasures(j).at(0).tipo, 8u);

    // A sentence about a structure on the midline or a single organ gets no side item.
    Entrada h = laudo("TC", "Cisto de 12 mm no rim direito, junto à veia renal.\n");
    h.medidas = {regua(12, 2, "rim", "rim", 1)};
    EXPECT_EQ(items(h, checkImageMeasures(h)), V{"4|Na imagem, fora do laudo: régua 12 mm|-"});

    Entrada v = laudo("TC", "Cisto no rim esquerdo de 12 mm.\n");
    v.medidas = {regua(18, 2, "rim", "rim", 1), regua(9, 0, "baco", "baço", 0)};
    v.medidas[1].local.clear();
    MedidaImagem roi = regua(30, 0, "", "", 0);
    roi.tipo = "ROI elipse";
    roi.exigeCitacao = false;
    v.medidas.push_back(roi);
    r = checkImageMeasures(v);
    EXPECT_EQ(items(v, r),
              (V{"3|12 mm no texto; régua mede 18 mm|12 mm", "4|Na imagem, fora do laudo: régua 9 mm|-"}));
    EXPECT_EQ(r[1].detalhe, "Medida feita na imagem que o laudo não cita. Clique para abrir a medida.");
    Entrada vazio = laudo("TC", "Cisto de 12 mm.\n");
    EXPECT_TRUE(checkImageMeasures(vazio).empty());
}

TEST(AssistantAndCriticalChecks, Items)
{
    Entrada e = laudo("TC", "Texto do Sovra aqui.\n");
    e.sugestoes = {{kNoPosition, 3}, {9, 4}, {3, 8}};
    std::vector<Aviso> a = checkUnreviewedAssistantText(e);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].titulo, "Há 3 trechos do Sovra não conferidos");
    EXPECT_EQ(a[0].inicio, 3u);
    EXPECT_EQ(a[0].detalhe,
              "Texto do Sovra com o fundo \"sugestão — conferir\" que você ainda não aceitou. "
              "Ctrl+Shift+B aceita o trecho, Ctrl+Shift+D rejeita, Ctrl+Shift+H vai à próxima, "
              "Ctrl+Shift+T aceita tudo. É só aviso: dá para seguir mesmo assim, e a marca nunca vai "
              "para o PDF nem para a cópia.");
    e.sugestoes = {{1, 500}};
    a = checkUnreviewedAssistantText(e);
    EXPECT_EQ(a[0].titulo, "Há 1 trecho do Sovra não conferido");
    EXPECT_EQ(a[0].inicio, kNoPosition);
    EXPECT_EQ(unreviewedCountText(0), "");

    e.critico.estado = 1;
    a = checkCriticalCommunication(e);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_TRUE(a[0].abreComunicacao);
    EXPECT_EQ(a[0].tipo, 7u);
    EXPECT_NE(a[0].detalhe.find("achado crítico (-)"), std::string::npos);
    e.critico.estado = 3;
    EXPECT_EQ(checkCriticalCommunication(e)[0].titulo, "Achado crítico marcado; comunicação não registrada");
    e.critico.estado = -1;
    e.critico.achados = "TEP";
    EXPECT_TRUE(checkCriticalCommunication(e).empty());
}

TEST(CheckRunner, WholeReports)
{
    Entrada e = laudo("TOMOGRAFIA COMPUTADORIZADA DO ABDOME",
                      "INDICAÇÃO CLÍNICA:\n"
                      "Dor em flanco esquerdo. Pesquisa de litíase.\n"
                      "TÉCNICA:\n"
                      "Aquisição helicoidal com cortes de 1 mm, sem contraste.\n"
                      "ACHADOS:\n"
                      "Fígado de dimensões normais.\n"
                      "Rim direito com cálculo de 6 mm no grupo calicinal inferior.\n"
                      "Rim direito sem hidronefrose.\n"
                      "Lesão de xx mm no baço.\n"
                      "IMPRESSÃO:\n"
                      "Nefrolitíase à esquerda, cálculo de 6 mm no rim esquerdo.\n"
                      "BI-RADS 2.\n"
                      "OBSERVAÇÕES:\n");
    e.exameAberto = exame("1.2", "SOUZA^ANA", "55", "01/03/2025", "TC ABDOME");
    e.exameLaudo = e.exameAberto;
    e.pedido = "TC DE ABDOME - DOR EM FLANCO ESQUERDO";
    e.medidas = {regua(6, 1, "rim", "rim", 2), regua(25, 0, "figado", "fígado", 2)};
    e.radsSalvos = {RadsSalvo{"BI-RADS 3", {}}};
    e.critico.estado = 2;
    e.sugestoes = {{e.texto.find("Fígado"), e.texto.find("Rim direito com")}};
    EXPECT_EQ(items(e, runChecks(e)),
              (V{"7|Achado crítico marcado; comunicação não registrada|-",
                 "6|Há 1 trecho do Sovra não conferido|Fígado de dimensões normais.\n",
                 "1|Impressão: rim esquerdo; achados: rim direito|rim esquerdo",
                 "2|BI-RADS 2 no laudo; formulário: BI-RADS 3|BI-RADS 2",
                 "4|Na imagem, fora do laudo: régua 25 mm|-", "5|Sobrou \"xx\"|xx",
                 "5|Seção \"OBSERVAÇÕES\" vazia|OBSERVAÇÕES:"}));
}

TEST(CheckRunner, CapitalsCrlfAndNoHeadings)
{
    Entrada s =
        laudo("RX DE TÓRAX", "DERRAME PLEURAL À ESQUERDA.\r\nCONCLUSÃO:\r\nDERRAME PLEURAL À DIREITA.\r\n");
    EXPECT_EQ(items(s, runChecks(s)),
              V{"1|Impressão: pulmão direito; achados: pulmão esquerdo|DERRAME PLEURAL À DIREITA"});

    Entrada semTitulos =
        laudo("USG", "Cisto simples no rim esquerdo de 12 mm. Conferir com exame anterior.\n");
    semTitulos.exameAberto = exame("1", "A", "1", "", "USG RINS E VIAS URINARIAS");
    semTitulos.pedido = "USG RIM D";
    EXPECT_EQ(items(semTitulos, runChecks(semTitulos)),
              (V{"1|Pedido: RIM D; texto: rim esquerdo|rim esquerdo", "5|Sobrou \"Conferir\"|Conferir"}));
    EXPECT_TRUE(runChecks(Entrada{}).empty());
}
