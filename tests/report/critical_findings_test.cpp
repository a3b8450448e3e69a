// Critical-findings table and matcher over real report sentences: the shipped
// table, each reading of a mention, section blanking and the local table.
#include "report/critical/critical_matcher.h"
#include "report/critical/critical_table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qd::report::critico;

namespace {

const Config& shipped()
{
    static const Config c = [] {
        Config cfg = shippedConfig();
        applyPreference(cfg, "criticos/pneumonia", true);
        return cfg;
    }();
    return c;
}

const char* estadoNome(Estado e)
{
    static const char* nomes[] = {"Afirmado", "Hesitacao", "Conhecido", "Negado",
                                  "Pedido",   "Excluido",  "Desligado"};
    return nomes[e];
}

// "id:Estado" for each kept mention, in text order.
std::string readings(const Config& cfg, const std::string& texto)
{
    std::string r;
    for (const Ocorrencia& o : findMatches(cfg, texto)) {
        r += (r.empty() ? "" : " ") + cfg.achados[o.achado].id + ":" + estadoNome(o.estado);
    }
    return r;
}

} // namespace

TEST(CriticalTable, ShippedTableLoadsWhole)
{
    const Config& c = shipped();
    EXPECT_TRUE(c.erros.empty()) << c.erros.front();
    ASSERT_TRUE(c.regras);
    ASSERT_EQ(c.achados.size(), 48u);
    int porUrgencia[3] = {0, 0, 0};
    for (const Achado& a : c.achados) {
        ++porUrgencia[a.urgencia];
    }
    EXPECT_EQ(porUrgencia[0], 34);
    EXPECT_EQ(porUrgencia[1], 11);
    EXPECT_EQ(porUrgencia[2], 3);
    EXPECT_FALSE(c.hesitacaoCritico);
    for (std::size_t k = 0; k < c.achados.size(); ++k) {
        EXPECT_TRUE(c.regras->padroes[k].isValid()) << c.achados[k].id;
    }
    const Config bruto = shippedConfig();
    const auto pneumonia = std::find_if(bruto.achados.begin(), bruto.achados.end(),
                                        [](const Achado& a) { return a.id == "pneumonia"; });
    ASSERT_NE(pneumonia, bruto.achados.end());
    EXPECT_FALSE(pneumonia->ligado);
    EXPECT_EQ(pneumonia->preferencia, "criticos/pneumonia");
}

TEST(CriticalTable, LineErrorsAndOptions)
{
    const std::string tsv = "\xEF\xBB\xBF# comentario com BOM\r\n"
                            "  # recuado\r\n"
                            "achado\tx\tX\tTórax\tIMEDIATA\r\n"
                            "achado\tp\tPneumotórax\tTórax\thoras\tpneumotorax\r\n"
                            "achado\tq\tQ\t\tHORAS\tqueda\t\t desligado , suspeita_dispara ,\r\n"
                            "achado\tr\tR\t\tDIAS\trotura\t\tdeslig\r\n"
                            "achado\ts\tS\t\tDIAS\t(sem fim\r\n"
                            "termo\tnegacao_antes\tsem\r\n"
                            "termo\tnegacao_antes\tnao\r\n"
                            "termo\tnegacao_antes\t(\r\n"
                            "termo\tnegativa\tx\r\n"
                            "termo\tpedido\t  \r\n"
                            "ajuste\thesitacao\tcritico\r\n"
                            "ajuste\thesitacao\tpossivel\r\n"
                            "ajuste\toutra\tcritico\r\n"
                            "linha solta\r\n";
    const Config c = parseConfig(tsv);
    const std::vector<std::string> esperado = {
        "linha 1: tipo de linha desconhecido \"\xEF\xBB\xBF# comentario com BOM\"",
        "linha 2: tipo de linha desconhecido \"  # recuado\"",
        "linha 3: achado sem id, nome ou padrão",
        "linha 4: urgência \"horas\" (use IMEDIATA, HORAS ou DIAS)",
        "linha 6: opção desconhecida \"deslig\"",
        "linha 7: padrão inválido em s",
        "linha 10: padrão inválido no termo negacao_antes",
        "linha 11: tipo de termo desconhecido \"negativa\"",
        "linha 12: termo sem tipo ou padrão",
        "linha 15: ajuste desconhecido",
        "linha 16: tipo de linha desconhecido \"linha solta\"",
    };
    EXPECT_EQ(c.erros, esperado);
    ASSERT_EQ(c.achados.size(), 2u);
    EXPECT_EQ(c.achados[0].id, "q");
    EXPECT_FALSE(c.achados[0].ligado);
    EXPECT_TRUE(c.achados[0].suspeitaDispara);
    EXPECT_EQ(c.achados[1].id, "r");
    EXPECT_TRUE(c.achados[1].ligado);
    EXPECT_FALSE(c.hesitacaoCritico);
    ASSERT_TRUE(c.regras);
    // Both "negacao_antes" lines joined, the broken one left out.
    EXPECT_TRUE(c.regras->negacaoAntes.match("nao").hasMatch());
    EXPECT_TRUE(c.regras->negacaoAntes.match("sem").hasMatch());

    EXPECT_EQ(urgencyName(1), "HORAS");
    EXPECT_EQ(urgencyName(2), "DIAS");
    EXPECT_EQ(urgencyName(7), "IMEDIATA");
    EXPECT_FALSE(compileBordered("(").isValid());

    const Config vazio = parseConfig("");
    EXPECT_TRUE(vazio.erros.empty());
    EXPECT_TRUE(vazio.achados.empty());
    ASSERT_TRUE(vazio.regras);
    EXPECT_FALSE(vazio.regras->negacaoAntes.match("sem nao x").hasMatch());
    EXPECT_EQ(parseConfig("a\nb").erros.size(), parseConfig("a\r\nb\r\n").erros.size());
}

// One row per sentence, written as radiologists write them; the expected
// readings list every kept mention in text order.
TEST(CriticalMatcher, SentenceReadings)
{
    struct Caso
    {
        const char* texto;
        const char* esperado;
    };
    const Caso casos[] = {
        {"Pneumotórax.", "pneumotorax:Afirmado"},
        {"Sem pneumotórax.", "pneumotorax:Negado"},
        {"Pneumotórax?", "pneumotorax:Hesitacao"},
        {"Não se pode excluir pneumotórax.", "pneumotorax:Hesitacao"},
        {"Pneumotórax não caracterizado.", "pneumotorax:Negado"},
        {"Pneumotórax à direita, não caracterizado à esquerda.", "pneumotorax:Afirmado"},
        {"Pesquisa de TEP.", "tep:Pedido"},
        {"TEP. Pesquisa de TVP.", "tep:Afirmado tvp:Pedido"},
        {"Pneumotórax, sem alterações evolutivas.", "pneumotorax:Conhecido"},
        {"Pneumotórax residual com aumento.", "pneumotorax:Afirmado"},
        {"Pneumotórax residual, sem sinais de aumento.", "pneumotorax:Conhecido"},
        {"Pneumotórax residual, com aumento.", "pneumotorax:Conhecido"},
        {"Pneumotórax hipertensivo.", "pneumotorax_hipertensivo:Afirmado"},
        {"Suspeita de maus-tratos.", "maus_tratos:Afirmado"},
        {"Suspeita de apendicite.", "apendicite:Hesitacao"},
        {"Colecistite enfisematosa.", "infeccao_gas:Afirmado"},
        {"Sequela de tuberculose tratada.", "tuberculose_ativa:Excluido"},
        {"Hidrocefalia de pressão normal.", "hidrocefalia:Excluido"},
        {"Consolidação no lobo inferior direito, sugestiva de processo infeccioso.", "pneumonia:Afirmado"},
        {"Não há derrame pleural, pneumotórax ou consolidações.", "pneumotorax:Negado"},
        {"Ausência de derrame pleural, pneumotórax e sinais de embolia pulmonar.",
         "pneumotorax:Negado tep:Negado"},
        {"NÓDULO DE 3.5 CM NO LOBO SUPERIOR DIREITO, SUSPEITO PARA NEOPLASIA.", "malignidade_nova:Hesitacao"},
        {"3. Apendicite aguda.", "apendicite:Afirmado"},
        {"Hematoma subdural agudo à esquerda, com desvio da linha média de 8 mm.",
         "hemorragia_intracraniana:Afirmado herniacao:Afirmado"},
        {"Sem sinais de hemorragia intracraniana ou desvio da linha média.",
         "hemorragia_intracraniana:Negado herniacao:Negado"},
        {"Pneumotórax drenado, já conhecido.", "pneumotorax:Conhecido"},
        // Decomposed accents (NFD) fold like composed ones.
        {"Pneumoto\xCC\x81rax a\xCC\x80 direita.", "pneumotorax:Afirmado"},
        // A negation does not reach over a comma into a new statement.
        {"Sem derrame pleural, pneumotórax à direita.", "pneumotorax:Afirmado"},
        {"Sem derrame pleural, embolia pulmonar nos ramos lobares.", "tep:Afirmado"},
        // A request phrase covers what was asked, not what the study shows.
        {"Estudo para pesquisa de TEP evidencia embolia pulmonar nos ramos segmentares.",
         "tep:Pedido tep:Afirmado"},
        {"Pesquisa de TEP: falhas de enchimento em ramos segmentares.", "tep:Pedido tep:Afirmado"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(readings(shipped(), c.texto), c.esperado) << c.texto;
    }
}

TEST(CriticalMatcher, OffSwitchAndExcerpt)
{
    Config cfg = shippedConfig();
    EXPECT_EQ(readings(cfg, "Pneumonia no lobo inferior esquerdo."), "pneumonia:Desligado");
    applyPreference(cfg, "criticos/pneumonia", true);
    EXPECT_EQ(readings(cfg, "Pneumonia no lobo inferior esquerdo."), "pneumonia:Afirmado");

    std::string longa = "Pneumotórax à direita";
    while (longa.size() < 200) {
        longa += ", com área de atelectasia";
    }
    longa += ".\nFim.";
    const std::vector<Ocorrencia> o = findMatches(shipped(), longa);
    ASSERT_EQ(o.size(), 1u);
    const std::string& t = o[0].trecho;
    ASSERT_GE(t.size(), 3u);
    EXPECT_EQ(t.substr(t.size() - 3), "…");
    EXPECT_LE(t.size(), 163u);
    EXPECT_EQ(t.rfind("Pneumotórax", 0), 0u);
    EXPECT_TRUE(QString::fromStdString(t).toStdString() == t); // whole characters
    EXPECT_TRUE(findMatches(shipped(), "").empty());
    EXPECT_TRUE(findMatches(shipped(), " \r\n\t ").empty());
}

// Whole reports: headings, ignored sections, all-caps reports and CRLF.
TEST(CriticalMatcher, WholeReports)
{
    struct Caso
    {
        const char* nome;
        const char* texto;
        const char* esperado;
    };
    const Caso casos[] = {
        {"sections",
         "TOMOGRAFIA COMPUTADORIZADA DO TÓRAX\n"
         "INDICAÇÃO CLÍNICA:\n"
         "Dispneia súbita. Pesquisa de TEP.\n"
         "TÉCNICA:\n"
         "Angiotomografia com contraste iodado.\n"
         "ACHADOS:\n"
         "Falhas de enchimento nos ramos segmentares e subsegmentares do lobo inferior direito.\n"
         "Pequeno derrame pleural à direita. Sem pneumotórax.\n"
         "IMPRESSÃO:\n"
         "Tromboembolismo pulmonar agudo à direita.\n",
         "tep:Afirmado pneumotorax:Negado tep:Afirmado"},
        {"label lines keep the rest",
         "Indicação: dispneia súbita\n"
         "Angiotomografia de tórax evidencia embolia pulmonar no ramo lobar inferior direito.\n",
         "tep:Afirmado"},
        {"all caps technique label",
         "RM DO CRÂNIO\r\n"
         "TÉCNICA: SEM CONTRASTE\r\n"
         "HEMATOMA SUBDURAL AGUDO À DIREITA, COM DESVIO DA LINHA MÉDIA.\r\n",
         "hemorragia_intracraniana:Afirmado herniacao:Afirmado"},
        {"findings label after an ignored section",
         "HISTÓRIA CLÍNICA:\n"
         "Pneumotórax drenado há 10 dias.\n"
         "ACHADOS: Pneumotórax hipertensivo à esquerda.\n",
         "pneumotorax_hipertensivo:Afirmado"},
        {"heading without findings title blanks what follows",
         "INDICAÇÃO CLÍNICA:\nSuspeita de apendicite.\nCONCLUSÃO:\nApendicite aguda.\n",
         "apendicite:Afirmado"},
        {"no headings",
         "Ultrassonografia de abdome.\nApêndice cecal espessado, com 9 mm, e líquido livre adjacente.\n"
         "Vesícula biliar normal.\n",
         "apendicite:Afirmado"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(readings(shipped(), c.texto), c.esperado) << c.nome;
    }
    EXPECT_TRUE(isIgnoredSectionTitle(shipped(), "  Indicação clínica: "));
    EXPECT_FALSE(isIgnoredSectionTitle(shipped(), "Impressão:"));
    EXPECT_FALSE(isIgnoredSectionTitle(shipped(), " : "));
}

TEST(CriticalMatcher, Normalisation)
{
    std::vector<std::uint64_t> off;
    const std::string n = normalizeText("  Ação\t–  Ü\r\n x ", &off);
    EXPECT_EQ(n, "acao - u\nx");
    ASSERT_EQ(off.size(), n.size());
    EXPECT_EQ(off[0], 2u);
    EXPECT_EQ(off[1], 3u); // "ç" starts at byte 3
    EXPECT_EQ(off[2], 5u);
    // A stray Latin-1 byte does not swallow the letters after it.
    EXPECT_EQ(normalizeText("pneumot\xF3rax"), "pneumot rax");
    EXPECT_EQ(normalizeText("f\xC3\xADgado"), normalizeText("fi\xCC\x81gado"));
}

TEST(CriticalTableFile, LocalTableUseAndReport)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string pasta = dir.path().toStdString();
    auto escreve = [&](const QByteArray& conteudo) {
        QFile f(QDir(dir.path()).filePath("achados-criticos.tsv"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
    };

    TabelaCarregada t = loadCriticalTable(pasta);
    EXPECT_FALSE(t.local);
    EXPECT_TRUE(t.aviso.empty());
    EXPECT_EQ(t.config.achados.size(), 48u);

    // Urgencies in lower case lose every row: the shipped table stays in use
    // and the user is told why.
    escreve("achado\tpneumotorax\tPneumotórax\tTórax\thoras\tpneumotorax\n");
    t = loadCriticalTable(pasta);
    EXPECT_FALSE(t.local);
    EXPECT_EQ(t.config.achados.size(), 48u);
    EXPECT_NE(t.aviso.find("não pôde ser usada"), std::string::npos) << t.aviso;
    EXPECT_NE(t.aviso.find("linha 1: urgência \"horas\""), std::string::npos) << t.aviso;

    // A table saved as UTF-16 is no table at all.
    QByteArray utf16("\xFF\xFE", 2);
    const QString linha = "achado\tx\tX\t\tHORAS\tx\n";
    utf16.append(reinterpret_cast<const char*>(linha.utf16()), linha.size() * 2);
    escreve(utf16);
    t = loadCriticalTable(pasta);
    EXPECT_FALSE(t.local);
    EXPECT_FALSE(t.aviso.empty());

    // Some bad lines: the user's table is used, the bad lines are listed.
    escreve("\xEF\xBB\xBF"
            "achado\tfratura\tFratura\tOsso\tHORAS\tfratura\\w*\n"
            "achado\tx\tX\tOsso\tLOGO\tx\n");
    t = loadCriticalTable(pasta);
    EXPECT_TRUE(t.local);
    ASSERT_EQ(t.config.achados.size(), 1u);
    EXPECT_EQ(t.config.achados[0].id, "fratura");
    EXPECT_NE(t.aviso.find("linha 2: urgência \"LOGO\""), std::string::npos) << t.aviso;
    EXPECT_EQ(readings(t.config, "Fratura do rádio distal."), "fratura:Afirmado");

    // An empty user table is a choice: no marks, no warning.
    escreve("# sem regras\n");
    t = loadCriticalTable(pasta);
    EXPECT_TRUE(t.local);
    EXPECT_TRUE(t.config.achados.empty());
    EXPECT_TRUE(t.aviso.empty());
}
