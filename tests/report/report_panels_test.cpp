// The side tools of the report window: pending items of the stations, the
// measure check, the usual-structures list and its editor, and the template
// library window with its imports.
#include "report/editor/pending_items.h"
#include "report/editor/report_measure_check.h"
#include "report/editor/report_services.h"
#include "report/editor/report_template_dialog.h"
#include "report/editor/usual_structures_hooks.h"
#include "report/templates/template_library.h"
#include "report/templates/zip_package.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace qd::app;
namespace rh = qd::report::habituais;
namespace rv = qd::report::verificador;

TEST(PendingItems, LiveSourcesOnlyInRegistrationOrder)
{
    auto owner = std::make_unique<QObject>();
    auto guard = std::make_unique<QObject>();
    QWidget hidden;
    int calls = 0;
    const auto source = [&calls](const QString& title) {
        return [&calls, title](const std::string& study) {
            ++calls;
            return study == "1.2"
                       ? std::vector<pendencias::Item>{{title, {}, {}}, {QStringLiteral("  "), {}, {}}}
                       : std::vector<pendencias::Item>{};
        };
    };
    pendencias::registrar(owner.get(), QStringLiteral("a"), source(QStringLiteral("primeira")));
    pendencias::registrar(owner.get(), QStringLiteral("sovra"), source(QStringLiteral("guardada")),
                          guard.get());
    pendencias::registrar(&hidden, QStringLiteral("a"), source(QStringLiteral("escondida")));
    pendencias::registrar(owner.get(), QStringLiteral("a"), source(QStringLiteral("trocada")));
    std::vector<pendencias::Item> items = pendencias::coletar("1.2");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].titulo, QStringLiteral("trocada")); // replaced in place
    EXPECT_EQ(items[1].titulo, QStringLiteral("guardada"));
    calls = 0;
    EXPECT_TRUE(pendencias::coletar("").empty());
    EXPECT_EQ(calls, 0);
    guard.reset();
    EXPECT_EQ(pendencias::coletar("1.2").size(), 1u);
    owner.reset();
    EXPECT_TRUE(pendencias::coletar("1.2").empty());
    EXPECT_TRUE(pendencias::conferirAtivo());
    QSettings().setValue(pendencias::chaveConferir(), false);
    EXPECT_FALSE(pendencias::conferirAtivo());
    QSettings().remove(pendencias::chaveConferir());
}

TEST(MeasureCheck, CitationsAgainstImageMeasurements)
{
    QTextEdit editor;
    editor.setPlainText(QStringLiteral("Cisto renal de 14 mm."));
    ReportMeasureCheck check(&editor, nullptr);
    check.runCheck(ReportMeasureCheck::Automatic);
    EXPECT_FALSE(check.isVisible()); // no measurement hook: nothing runs
    qd::report::medidas::MedidaImagem cyst;
    cyst.id = "v0|s|m|0";
    cyst.tipo = "régua";
    cyst.valoresMm = {12.0};
    std::vector<std::string> opened;
    check.imageMeasures = [&] { return std::vector<qd::report::medidas::MedidaImagem>{cyst}; };
    check.openMeasure = [&](const std::string& ref) { opened.push_back(ref); };
    check.runCheck(ReportMeasureCheck::Automatic);
    ASSERT_EQ(check.warningCount(), 1);
    EXPECT_EQ(editor.extraSelections().size(), 1);
    EXPECT_EQ(editor.extraSelections()[0].format.underlineStyle(), QTextCharFormat::WaveUnderline);
    check.goToWarning(0);
    EXPECT_EQ(editor.textCursor().selectedText(), QStringLiteral("14 mm"));
    EXPECT_EQ(opened, std::vector<std::string>({"v0|s|m|0"}));
    // Corrected text: the automatic run hides the panel.
    editor.setPlainText(QStringLiteral("Cisto renal de 12,8 mm."));
    check.runCheck(ReportMeasureCheck::Automatic);
    EXPECT_EQ(check.warningCount(), 0);
    EXPECT_FALSE(check.isVisible());
    EXPECT_TRUE(editor.extraSelections().isEmpty());
    // Opened by hand it shows the good news too.
    check.showCheck();
    EXPECT_TRUE(check.pinned());
    EXPECT_FALSE(check.isHidden());
    bool good = false;
    for (QLabel* l : check.findChildren<QLabel*>())
        good = good || l->text() == QStringLiteral("As medidas do texto conferem com a imagem.");
    EXPECT_TRUE(good);
}

class UsualLists : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        saved_ = reportServices();
        reportServices().ask = [this](QWidget*, const ReportQuestion& q) {
            questions_ << q;
            return QMessageBox::Ok;
        };
        context_.base = dir_.path().toStdString();
        context_.descricao = QStringLiteral("US ABDOME TOTAL");
        context_.modalidade = QStringLiteral("US");
    }
    void TearDown() override { reportServices() = saved_; }
    static rv::Entrada input(const std::string& text)
    {
        rv::Entrada e;
        e.texto = text;
        return e;
    }
    QTemporaryDir dir_;
    ReportServices saved_;
    habituais::Contexto context_;
    QList<ReportQuestion> questions_;
};

TEST_F(UsualLists, TheBuiltInListThenTheSavedOne)
{
    const rv::Entrada text =
        input("Fígado, vesícula biliar, vias biliares, pâncreas, rins e bexiga sem alterações. "
              "Sem líquido livre.\n");
    rh::Resultado r = habituais::conferir(context_, text);
    EXPECT_EQ(r.situacao, 4);
    EXPECT_EQ(r.naoCitadas, std::vector<std::string>({"baço"}));
    EXPECT_EQ(habituais::resolver(context_, text.texto).chave, QStringLiteral("tipo:us-abdome"));

    // The editor saves a shorter list for this exam type and language.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QPlainTextEdit*>(QStringLiteral("habituaisLista"))
            ->setPlainText(QStringLiteral("fígado\n!fígado gordo"));
        dialog->accept();
    });
    EXPECT_TRUE(habituais::editar(nullptr, context_, text));
    const QJsonObject saved = habituais::ler(context_.base, nullptr);
    const QJsonObject list = saved.value("listas").toObject().value("tipo:us-abdome|pt").toObject();
    EXPECT_EQ(list.value("itens").toArray().size(), 1);
    EXPECT_EQ(list.value("itens").toArray().at(0).toString(),
              QStringLiteral("fígado")); // typed exclusions not kept
    r = habituais::conferir(context_, text);
    EXPECT_EQ(r.situacao, 3);

    // A file of another version is neither used nor overwritten.
    const QString file = habituais::arquivo(context_.base);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\"ferramenta\": \"achados_habituais\", \"schemaVersion\": 2, \"listas\": {}}");
    f.close();
    EXPECT_EQ(habituais::conferir(context_, text).situacao, 4);
    QTimer::singleShot(0, [] { qobject_cast<QDialog*>(QApplication::activeModalWidget())->accept(); });
    EXPECT_FALSE(habituais::editar(nullptr, context_, text));
    ASSERT_FALSE(questions_.isEmpty());
    EXPECT_EQ(questions_.last().text,
              QStringLiteral("Não foi possível ler as listas salvas. Os arquivos foram preservados."));
    EXPECT_TRUE(QFile(file).size() < 100);
    // Unknown language: the editor refuses before opening.
    EXPECT_FALSE(habituais::editar(nullptr, context_, input("xyz abc qwe rty")));
    EXPECT_EQ(questions_.last().text,
              QStringLiteral("Escreva um pouco do laudo antes: a lista vale para a língua do texto."));
}

TEST(TemplateWindow, ImportsAndExportsKeepTheLibraryLoadable)
{
    QTemporaryDir dir;
    const std::filesystem::path folder = std::filesystem::path(dir.path().toStdString()) / "modelos";
    ReportTemplateDialog window(folder, QStringLiteral("TC DE ABDOME"), QStringLiteral("CT"));
    ASSERT_TRUE(window.editable());
    const QString docx = dir.filePath(QStringLiteral("Abdome rotina.docx"));
    QFile d(docx);
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    d.write(qd::app::modelo::buildZip(
        {{"word/document.xml",
          "<w:document><w:body><w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr><w:r><w:t>"
          "Achados</w:t></w:r></w:p><w:p><w:r><w:t>Fígado normal.</w:t></w:r></w:p></w:body>"
          "</w:document>"}}));
    d.close();
    ASSERT_TRUE(window.importFile(docx));
    ASSERT_EQ(window.library().modelos.size(), 1u);
    EXPECT_EQ(window.library().modelos[0].nome, "Abdome rotina");
    EXPECT_EQ(window.library().modelos[0].texto, "# Achados\n\nFígado normal.");
    EXPECT_EQ(window.library().modelos[0].modalidade, "TC");
    // A library import too large to be loaded again is refused whole.
    modelo::Library big;
    for (int i = 0; i < 3; ++i) {
        modelo::Template t;
        t.nome = "Grande " + std::to_string(i);
        t.texto = std::string(1024 * 1024, 'a');
        big.modelos.push_back(t);
    }
    const QString json = dir.filePath(QStringLiteral("grande.json"));
    QFile j(json);
    ASSERT_TRUE(j.open(QIODevice::WriteOnly));
    j.write(QJsonDocument(modelo::libraryToJson(big)).toJson());
    j.close();
    EXPECT_FALSE(window.importFile(json));
    EXPECT_EQ(window.library().modelos.size(), 1u);
    EXPECT_FALSE(window.message()->text().isEmpty());
    const std::optional<modelo::Library> reloaded = modelo::loadLibrary(folder);
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->modelos.size(), 1u);
    // Exported as Word and read back.
    const QString out = dir.filePath(QStringLiteral("saida.docx"));
    ASSERT_TRUE(window.exportSelected(out));
    ReportTemplateDialog again(folder, {}, {});
    EXPECT_TRUE(again.importFile(out));
    EXPECT_EQ(again.library().modelos.size(), 2u);
}

} // namespace
