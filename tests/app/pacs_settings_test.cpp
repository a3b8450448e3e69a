// The network settings dialog and its endpoint dialogs: what a row reads as,
// the checks before saving, the lossy-send question, the connection test on
// its worker, and credentials that never travel in the clear unasked.
#include "app/netconfig/pacs_settings_dialog.h"
#include "app/netconfig/web_endpoint_dialogs.h"
#include "tests/app/pacs_fixtures.h"
#include "tests/net/net_fixtures.h"
#include "tests/support/dicom_peers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

using qd::app::PacsConfig;
using qd::app::PacsSettingsDialog;
using qd::test::ModalAnswer;

void pressOk(QDialog& dialog)
{
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

void setCell(PacsSettingsDialog& d, int row, int column, const QString& text)
{
    d.nodeTable()->item(row, column)->setText(text);
}

// Runs `act` on the first modal dialog with this object name that shows.
void onDialog(const QString& name, std::function<void(QDialog*)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, name, act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != name)
            return;
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start();
}

TEST(PacsSettings, AeTitlesAndWebButtonTexts)
{
    const std::pair<const char*, const char*> titles[] = {
        {"  PACS  ", "PACS"}, {"ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKLMNOP"}, {"A\\B\\C", "ABC"}, {"\\\\", ""},
        {"ÉSTAÇÃO", "STAO"}, // an AE title is ASCII: 16 characters never exceed 16 bytes
    };
    for (const auto& [in, out] : titles)
        EXPECT_EQ(qd::app::cleanAeTitle(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
    EXPECT_EQ(qd::app::webButtonText(QStringLiteral("http://10.0.0.5:8080/dicom-web")),
              QStringLiteral("10.0.0.5:8080"));
    EXPECT_EQ(qd::app::webButtonText(QStringLiteral("https://pacs/rs")), QStringLiteral("pacs"));
    EXPECT_EQ(qd::app::webButtonText(QString()), QStringLiteral("Configurar…"));
    EXPECT_EQ(qd::app::webButtonText(QStringLiteral("dicom-web")), QStringLiteral("Configurar…"));
}

TEST(PacsSettings, RowsReadCheckAndSave)
{
    PacsConfig start;
    start.timeout = 1; // shows and saves as 2
    PacsSettingsDialog d(start, nullptr);
    d.findChild<QLineEdit*>(QStringLiteral("meuAe"))->setText(QStringLiteral("   "));

    // "Adicionar" then OK: the new row fails on its address and is selected.
    d.findChild<QPushButton*>(QStringLiteral("adicionar"))->click();
    {
        ModalAnswer ok(QMessageBox::Ok);
        pressOk(d);
        ASSERT_TRUE(qd::test::waitFor([&] { return !ok.texts.isEmpty(); }));
        EXPECT_EQ(
            ok.texts.front(),
            QStringLiteral("PACS: endereço inválido: use o IP (ex.: 192.168.0.10) ou o nome da máquina, sem "
                           "http:// nem porta."));
    }
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(d.nodeTable()->selectionModel()->selectedRows().value(0).row(), 0);

    // The address check, row 0 with AE title "PACS".
    const std::pair<const char*, bool> hosts[] = {
        {"192.168.0.10", true}, {"192.168.0.300", true}, {"pacs-1.hospital", true},
        {"::1", true},          {"host:104", false},     {"http://pacs", false},
        {"pa_cs", false},       {"-pacs", false},        {"", false}};
    for (const auto& [host, ok] : hosts) {
        setCell(d, 0, PacsSettingsDialog::Host, QString::fromUtf8(host));
        ModalAnswer answer(QMessageBox::Ok);
        EXPECT_EQ(d.validateRows(), ok) << host;
    }
    setCell(d, 0, PacsSettingsDialog::Host, QString(QStringLiteral("a")).repeated(64) + QStringLiteral(".x"));
    {
        ModalAnswer answer(QMessageBox::Ok);
        EXPECT_FALSE(d.validateRows()) << "a label of 64 characters";
    }
    setCell(d, 0, PacsSettingsDialog::Host, QStringLiteral("10.0.0.1"));

    // A row with a name only, a WADO row without address and a WADO-RS row
    // with an address only.
    qd::net::Node nameOnly;
    nameOnly.name = "Só nome";
    d.addNodeRow(nameOnly);
    qd::net::Node wado;
    wado.aeTitle = "WADOAE";
    wado.host = "10.0.0.2";
    wado.useWado = true;
    wado.wadoUri = true;
    d.addNodeRow(wado);
    qd::net::Node web;
    web.useWado = true;
    web.wadoUrl = "https://web.hospital:8443/dicom-web";
    web.wadoParallel = 40;
    d.addNodeRow(web);
    {
        ModalAnswer answer(QMessageBox::Ok);
        EXPECT_TRUE(d.validateRows()) << answer.texts.join(QLatin1Char('|')).toStdString();
    }
    const PacsConfig config = d.config();
    EXPECT_EQ(config.aeTitle, "ORVANE");
    EXPECT_EQ(config.timeout, 2);
    ASSERT_EQ(config.nodes.size(), 3u);
    EXPECT_EQ(config.nodes[1].wadoUrl, "http://10.0.0.2:9090/wado");
    EXPECT_EQ(config.nodes[2].host, "web.hospital");
    EXPECT_EQ(config.nodes[2].name, "web.hospital");
    EXPECT_EQ(config.nodes[2].wadoParallel, 32);

    // A WADO-RS row without address fails with its row number.
    d.addNodeRow(qd::net::Node{});
    d.methodCombo(4)->blockSignals(true);
    d.methodCombo(4)->setCurrentIndex(PacsSettingsDialog::WadoRs);
    ModalAnswer answer(QMessageBox::Ok);
    EXPECT_FALSE(d.validateRows());
    EXPECT_EQ(answer.texts.value(0),
              QStringLiteral("linha 5: Preencha a URL DICOMweb (WADO-RS/QIDO-RS) do servidor."));
}

// Only a lossy send syntax chosen in this opening is asked about, and a
// syntax without encoder cannot be chosen.
TEST(PacsSettings, LossySendSyntaxIsConfirmed)
{
    PacsConfig start;
    qd::net::Node a = qd::net::test::nodeAt(QStringLiteral("A"), 104, "A");
    a.sendSyntax = "jpegBaseline";
    qd::net::Node b = qd::net::test::nodeAt(QStringLiteral("B"), 104, "B");
    b.sendSyntax = "htj2k";
    start.nodes = {a, b};
    PacsSettingsDialog d(start, nullptr);
    QComboBox* bSend = d.sendSyntaxCombo(1);
    EXPECT_EQ(bSend->currentData().toString(), QString()) << "no encoder: Automática";
    const auto* model = qobject_cast<QStandardItemModel*>(bSend->model());
    EXPECT_FALSE(model->item(bSend->findData(QStringLiteral("htj2k")))->isEnabled());

    {
        ModalAnswer yes(QMessageBox::Yes);
        pressOk(d);
        EXPECT_TRUE(yes.texts.isEmpty()) << "a stored lossy syntax is not asked again";
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    d.setResult(QDialog::Rejected);
    bSend->setCurrentIndex(bSend->findData(QStringLiteral("jpegBaseline")));
    {
        ModalAnswer no(QMessageBox::No);
        pressOk(d);
        ASSERT_TRUE(qd::test::waitFor([&] { return !no.texts.isEmpty(); }));
        EXPECT_EQ(no.texts.front(),
                  QStringLiteral("Envio com perda para: B (JPEG Baseline (Process 1)).\nPode perder "
                                 "detalhe; confira antes de laudar. Salvar assim?"));
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    EXPECT_EQ(d.config().nodes[1].sendSyntax, "jpegBaseline");
}

// The connection test runs on its worker and gives the button back.
TEST(PacsSettings, ConnectionTestOnItsWorker)
{
    qd::test::StoreScp scp;
    ASSERT_TRUE(scp.start()) << scp.errorText().toStdString();
    PacsConfig start;
    start.nodes = {qd::net::test::nodeAt(scp.aet(), scp.port(), "Estação")};
    {
        PacsSettingsDialog d(start, nullptr);
        d.nodeTable()->setCurrentCell(0, 0);
        ModalAnswer ok(QMessageBox::Ok);
        d.testConnection();
        EXPECT_FALSE(d.testButton()->isEnabled());
        EXPECT_EQ(d.testButton()->text(), QStringLiteral("Testando Estação..."));
        ASSERT_TRUE(qd::test::waitFor([&] { return !ok.texts.isEmpty(); }));
        EXPECT_TRUE(ok.texts.front().startsWith(QStringLiteral("Estação respondeu: Conexão OK (")))
            << ok.texts.front().toStdString();
        EXPECT_TRUE(d.testButton()->isEnabled());
    }
}

TEST(PacsSettings, DicomWebEndpointDialog)
{
    PacsConfig start;
    qd::net::Node node = qd::net::test::nodeAt(QStringLiteral("PACS"), 104, "PACS");
    node.host = "10.1.1.1";
    node.wadoAuth = "medico:a:b:c";
    start.nodes = {node};
    PacsSettingsDialog d(start, nullptr);
    QPushButton* web = d.webButton(0);

    // A password with colons opens whole and is stored back the same; the
    // Orthanc preset fills the row's host; plain http with a password to
    // another computer is confirmed first.
    std::vector<QString> seen;
    onDialog(QStringLiteral("dicomWebEndpoint"), [&seen](QDialog* box) {
        seen.push_back(box->findChild<QLineEdit*>(QStringLiteral("usuario"))->text());
        seen.push_back(box->findChild<QLineEdit*>(QStringLiteral("senha"))->text());
        box->findChild<QPushButton*>(QStringLiteral("preset0"))->click();
        seen.push_back(box->findChild<QLineEdit*>(QStringLiteral("url"))->text());
        pressOk(*box);
    });
    {
        ModalAnswer yes(QMessageBox::Yes);
        web->click();
        ASSERT_EQ(yes.texts.size(), 1);
        EXPECT_TRUE(yes.texts.front().contains(QStringLiteral("sem criptografia")))
            << yes.texts.front().toStdString();
    }
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], QStringLiteral("medico"));
    EXPECT_EQ(seen[1], QStringLiteral("a:b:c"));
    EXPECT_EQ(seen[2], QStringLiteral("http://10.1.1.1:8042/dicom-web"));
    EXPECT_EQ(web->property("auth").toString(), QStringLiteral("medico:a:b:c"));
    EXPECT_EQ(web->property("url").toString(), QStringLiteral("http://10.1.1.1:8042/dicom-web"));
    EXPECT_EQ(web->text(), QStringLiteral("10.1.1.1:8042"));
    EXPECT_EQ(d.methodCombo(0)->currentIndex(), PacsSettingsDialog::WadoRs)
        << "an address switches to WADO-RS";

    // A token is trimmed; "Usuário e senha" with a blank user stores nothing;
    // answering No to the clear-text question leaves the row as it was.
    onDialog(QStringLiteral("dicomWebEndpoint"), [](QDialog* box) {
        box->findChild<QComboBox*>(QStringLiteral("autenticacao"))->setCurrentIndex(2);
        box->findChild<QLineEdit*>(QStringLiteral("token"))->setText(QStringLiteral("  abc  "));
        pressOk(*box);
        if (box->isVisible())
            box->reject();
    });
    {
        ModalAnswer no(QMessageBox::No);
        web->click();
        EXPECT_EQ(no.texts.size(), 1);
    }
    EXPECT_EQ(web->property("auth").toString(), QStringLiteral("medico:a:b:c"));
    onDialog(QStringLiteral("dicomWebEndpoint"), [](QDialog* box) {
        box->findChild<QLineEdit*>(QStringLiteral("url"))->setText(QStringLiteral("https://10.1.1.1/rs"));
        box->findChild<QComboBox*>(QStringLiteral("autenticacao"))->setCurrentIndex(2);
        box->findChild<QLineEdit*>(QStringLiteral("token"))->setText(QStringLiteral("  abc  "));
        pressOk(*box);
    });
    web->click();
    EXPECT_EQ(web->property("auth").toString(), QStringLiteral("Bearer abc"));
    EXPECT_EQ(d.nodeAt(0).wadoAuth, "Bearer abc");
}

TEST(PacsSettings, WadoEndpointDialog)
{
    PacsConfig start;
    qd::net::Node node = qd::net::test::nodeAt(QStringLiteral("WAE"), 104, "W");
    node.host = "10.2.2.2";
    start.nodes = {node};
    PacsSettingsDialog d(start, nullptr);
    QString summary;
    onDialog(QStringLiteral("wadoEndpoint"), [&summary](QDialog* box) {
        EXPECT_EQ(box->findChild<QLineEdit*>(QStringLiteral("caminho"))->text(), QStringLiteral("wado"));
        EXPECT_EQ(box->findChild<QSpinBox*>(QStringLiteral("portaWado"))->value(), 9090);
        EXPECT_FALSE(box->findChild<QCheckBox*>(QStringLiteral("https"))->isChecked());
        box->findChild<QLineEdit*>(QStringLiteral("caminho"))->setText(QStringLiteral("//dcm/wado"));
        box->findChild<QCheckBox*>(QStringLiteral("https"))->setChecked(true);
        summary = box->findChild<QLabel*>(QStringLiteral("resumo"))->text();
        box->findChild<QLineEdit*>(QStringLiteral("usuario"))->setText(QStringLiteral(" u "));
        box->findChild<QLineEdit*>(QStringLiteral("senha"))->setText(QStringLiteral(" p "));
        pressOk(*box);
    });
    d.methodCombo(0)->setCurrentIndex(PacsSettingsDialog::WadoUri); // opens the WADO dialog at once
    EXPECT_EQ(summary,
              QStringLiteral("A busca vai pela porta DICOM da linha (AE WAE, porta 104) e cada imagem vem de "
                             "https://10.2.2.2:9090/dcm/wado. Senha guardada só neste computador."));
    QPushButton* web = d.webButton(0);
    EXPECT_EQ(web->property("url").toString(), QStringLiteral("https://10.2.2.2:9090/dcm/wado"));
    EXPECT_EQ(web->property("auth").toString(), QStringLiteral("u: p "));
    EXPECT_EQ(web->text(), QStringLiteral("10.2.2.2:9090"));
}

} // namespace
