// User-facing error texts: sentences and codes, retry and duration wording,
// cleaning of raw details, classifiers and what reaches the log.
#include "app/log/program_log.h"
#include "app/usererror/user_error.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

using namespace qd::app::usererror;

namespace {
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

bool ringHas(const QString& text)
{
    for (const QString& entry : qd::app::recentActions()) {
        if (entry.contains(text))
            return true;
    }
    return false;
}
} // namespace

TEST(UserErrorText, DurationWording)
{
    struct Case
    {
        int seconds;
        const char* text;
    };
    for (const Case& c :
         {Case{-5, "1 s"}, Case{0, "1 s"}, Case{1, "1 s"}, Case{59, "59 s"}, Case{60, "1 min"},
          Case{61, "2 min"}, Case{3599, "60 min"}, Case{3600, "1 h"}, Case{3601, "2 h"}})
        EXPECT_EQ(durationText(c.seconds), u(c.text)) << c.seconds;
}

TEST(UserErrorText, SentencesCodesAndRetry)
{
    struct Case
    {
        int kind;
        int retry;
        const char* code;
        const char* text;
    };
    const Case cases[] = {
        {0, -1, "PACS-01", "O PACS não respondeu. Confira a rede e tente de novo."},
        {4, -1, "PACS-05", "O PACS não recebeu o envio. Tentando de novo em instantes."},
        {4, 90, "PACS-05", "O PACS não recebeu o envio. Tentando de novo em 2 min."},
        {8, 30, "REDE-01", "A conexão caiu. Tentando de novo em 30 s."},
        {1, 90, "PACS-02", "O PACS recusou o pedido. Confira em Buscar no PACS › Configurar."},
        {17, -1, "SOVRA-01", "Sem conexão com o Sovra. Confira a internet e peça de novo."},
        {21, -1, "DISCO-01", "Sem espaço em disco. Libere espaço e tente de novo."},
        {25, -1, "PDF-01", "Não deu para gerar o PDF. Feche o arquivo se estiver aberto e tente de novo."},
        // Outside the table the user still reads a sentence, never an empty one.
        {-1, -1, "FERR-01", "Não deu para terminar. Tente de novo; se repetir, avise o suporte."},
        {26, -1, "FERR-01", "Não deu para terminar. Tente de novo; se repetir, avise o suporte."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text(c.kind, c.retry), u(c.text)) << c.kind;
        EXPECT_EQ(supportCode(c.kind), u(c.code)) << c.kind;
    }
    const char* codes[] = {"PACS-01",  "PACS-02",  "PACS-03", "PACS-04",  "PACS-05",  "PACS-06",  "PACS-07",
                           "PACS-08",  "REDE-01",  "RIS-01",  "RIS-02",   "RIS-03",   "RIS-04",   "RIS-05",
                           "ATU-01",   "ATU-02",   "ARQ-01",  "SOVRA-01", "SOVRA-02", "SOVRA-03", "LOGIN-01",
                           "DISCO-01", "DISCO-02", "MEM-01",  "FERR-01",  "PDF-01"};
    for (int kind = 0; kind <= kLastKind; ++kind) {
        EXPECT_EQ(supportCode(kind), u(codes[kind]));
        EXPECT_FALSE(text(kind).isEmpty());
    }
}

TEST(UserErrorText, RedactionTable)
{
    struct Case
    {
        const char* raw;
        QStringList terms;
        const char* clean;
    };
    const Case cases[] = {
        {"falhou https://joao:segredo@pacs.exemplo.com.br:8042/dicom-web/studies?PatientID=9#x fim",
         {},
         "falhou https://pacs.exemplo.com.br:8042 fim"},
        {"PatientName=SILVA^JOSE, patientname: X; Patient's Name = Y)",
         {},
         "PatientName=[removido], patientname=[removido]; Patient's Name=[removido])"},
        {"tag (0010,0020) 12345 ABC; resto", {}, "tag (0010) [removido]; resto"},
        {"não abriu /home/medico/Exames/estudo.dcm nem C:\\Users\\ana\\laudo.pdf",
         {},
         "não abriu [caminho] nem [caminho]"},
        {"sem acesso a /tmp agora", {}, "sem acesso a /tmp agora"},
        {"dose de 1/2 comprimido", {}, "dose de 1/2 comprimido"},
        {"peer 192.168.10.25:104 pediu 12345678 e 10.0.0.1",
         {},
         "peer 192.168.10.25:104 pediu [removido] e 10.0.0.1"},
        {"linha\r\n  dois\t\ttrês  ", {}, "linha dois três"},
        {"paciente Maria Souza chegou", {u("Maria Souza")}, "paciente [removido] chegou"},
        // Secrets outside web addresses never reach the log.
        {"Authorization: Bearer eyJhbGciOi.eyJzdWIi.sig-_x== recusado",
         {},
         "Authorization: Bearer [removido] recusado"},
        {"{\"access_token\":\"abc.def\",\"expires_in\":900}",
         {},
         "{\"access_token\":[removido],\"expires_in\":900}"},
        {"login password=hunter2 senha: 1234x token=xyz",
         {},
         "login password=[removido] senha: [removido] token=[removido]"},
        {"nada a limpar", {}, "nada a limpar"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(redact(u(c.raw), c.terms), u(c.clean)) << c.raw;

    const QString long401 = redact(QString(401, QLatin1Char('a')));
    EXPECT_EQ(long401.size(), 400);
    EXPECT_EQ(long401, QString(399, QLatin1Char('a')) + QChar(0x2026));
    EXPECT_EQ(redact(QString(400, QLatin1Char('b'))), QString(400, QLatin1Char('b')));
}

TEST(UserErrorText, RecordLogLineAndSupportText)
{
    const UserError e = describe(0, u("  timed out at /var/lib/x/y  "));
    EXPECT_EQ(e.kind, 0);
    EXPECT_EQ(e.supportCode, u("PACS-01"));
    EXPECT_EQ(e.detail, u("timed out at [caminho]"));
    EXPECT_EQ(logLineText(e), u("Aviso ao médico [PACS-01] O PACS não respondeu. Confira a rede e tente de "
                                "novo. | detalhe: timed out at [caminho]"));
    EXPECT_EQ(supportText(e), u("Código para o suporte: PACS-01\ntimed out at [caminho]"));

    const UserError blank = describe(3, u(" \t \n"));
    EXPECT_TRUE(blank.detail.isEmpty());
    EXPECT_EQ(supportText(blank), u("Código para o suporte: PACS-04"));
    EXPECT_EQ(describe(99, u("x")).kind, 99);
}

TEST(UserErrorText, EveryReportLeavesALogTrace)
{
    const QString shown = report(21, u("   "));
    EXPECT_EQ(shown, text(21));
    EXPECT_TRUE(ringHas(u("Aviso ao médico [DISCO-01] Sem espaço em disco.")));
    report(2, u("C-FIND falhou no nó 2"));
    EXPECT_TRUE(
        ringHas(u("[PACS-03] Algum PACS não respondeu; a lista pode estar incompleta. | detalhe: C-FIND")));
}

TEST(UserErrorText, FromExceptionNamesToolAndAlwaysLogs)
{
    const std::bad_alloc oom;
    EXPECT_EQ(fromException(oom, u("medir_volume")),
              u("medir_volume: faltou memória. Feche outros exames ou programas e tente de novo."));
    EXPECT_TRUE(ringHas(u("[MEM-01]")) && ringHas(u(" | ferramenta: medir_volume")));
    const std::runtime_error other("");
    EXPECT_EQ(fromException(other), text(24));
}

TEST(UserErrorText, Classifiers)
{
    struct TextCase
    {
        const char* raw;
        int kind;
    };
    for (const TextCase& c :
         {TextCase{"Association rejected: AE title desconhecido; timed out", 1},
          TextCase{"O PACS recusou", 1}, TextCase{"Senha inválida", 1}, TextCase{"Connection refused", 0},
          TextCase{"NÃO RESPONDEU", 0}, TextCase{"peer unreachable", 0}, TextCase{"arquivo corrompido", 7}})
        EXPECT_EQ(kindFromText(u(c.raw), 7), c.kind) << c.raw;

    struct BadAllocChild : std::bad_alloc
    {};
    EXPECT_EQ(kindForException(std::bad_alloc()), 23);
    EXPECT_EQ(kindForException(BadAllocChild()), 23);
    EXPECT_EQ(kindForException(std::runtime_error("std::bad_alloc lançado")), 23);
    EXPECT_EQ(kindForException(std::runtime_error("Out of MEMORY")), 23);
    EXPECT_EQ(kindForException(std::runtime_error("sem memória")), 23);
    EXPECT_EQ(kindForException(std::runtime_error("índice fora do intervalo")), 24);

    for (const char* technical : {"errno 13", "std::out_of_range", "C-STORE failed", "HTTP 500", "0x1f",
                                  "Connection reset by peer", "operation canceled", "EC_IllegalCall"})
        EXPECT_TRUE(looksTechnical(u(technical))) << technical;
    for (const char* plain : {"Senha incorreta.", "Conta desativada", "httpd", "O login não foi concluído."})
        EXPECT_FALSE(looksTechnical(u(plain))) << plain;

    EXPECT_EQ(lowerFirst(QString()), QString());
    EXPECT_EQ(lowerFirst(u("Ótimo Dia")), u("ótimo Dia"));
}

TEST(UserErrorText, WriteFailureLooksAtNearestExistingFolder)
{
    QTemporaryDir dir;
    const QString existing = QDir::cleanPath(dir.path());
    QString probed;
    auto freeSpace = [&](qint64 bytes) {
        return [&probed, bytes](const QString& folder) {
            probed = folder;
            return bytes;
        };
    };
    const QString deep = dir.filePath(QStringLiteral("falta/mais/fundo/laudo.pdf"));
    EXPECT_EQ(kindForWriteFailure(deep, freeSpace(100LL << 20)), 21);
    EXPECT_EQ(probed, existing);
    EXPECT_EQ(kindForWriteFailure(dir.filePath(QStringLiteral("falta/x.pdf")), freeSpace(500LL << 20)), 22);
    EXPECT_EQ(kindForWriteFailure(dir.filePath(QStringLiteral("x.pdf")), freeSpace(0)), 21);
    EXPECT_EQ(kindForWriteFailure(deep, freeSpace(-1)), 22);
    EXPECT_EQ(kindForWriteFailure(QStringLiteral("/nao-existe-h2/a/b/c.txt"), freeSpace(1)), 21);
    EXPECT_EQ(probed, QStringLiteral("/"));
    EXPECT_EQ(kindForWriteFailure(QString(), freeSpace(1)), 22);
    EXPECT_EQ(kindForWriteFailure(QString()), 22);
    const int real = kindForWriteFailure(deep);
    EXPECT_TRUE(real == 21 || real == 22);
}

TEST(UserErrorText, DialogShowsMessageWithSupportDetails)
{
    QString shownText;
    QString shownDetail;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shownText = box->text();
        shownDetail = box->detailedText();
        box->accept();
    });
    showDialog(nullptr, u("Orvane Pro"), describe(25, u("arquivo em uso")));
    EXPECT_EQ(shownText, text(25));
    EXPECT_EQ(shownDetail, u("Código para o suporte: PDF-01\narquivo em uso"));
}
