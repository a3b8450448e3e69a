// The report window offscreen: a report written, saved, reloaded and printed
// (checked with pdftotext and pdftoppm), presentation mode in the PDF, the
// files it never writes over, the draft before Discard, key-image names, the
// shrink warning, links, pastes, the copy, the verifier's gate and typing
// over suggestions.
#include "report/document/suggestion_marks.h"
#include "report/editor/report_dialog.h"
#include "report/editor/report_editor.h"
#include "report/editor/report_services.h"
#include "report/editor/report_verifier_panel.h"
#include "report/store/report_files.h"
#include "tests/report/report_pdf_support.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace qd::app;
namespace pdf = qd::test::pdf;
namespace report = qd::report;

QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Catches what the desktop would be asked to open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

class ReportWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        saved_ = reportServices();
        folder_ = std::filesystem::path(dir_.path().toStdString()) / "Laudos";
        reportServices().ask = [this](QWidget*, const ReportQuestion& q) {
            questions_ << q;
            return answers_.isEmpty() ? q.defaultButton : answers_.takeFirst();
        };
        reportServices().audit = [this](const ReportAuditEvent& e) { audits_ << e; };
        reportServices().savePath = [this](QWidget*, const QString&, const QString& start, const QString&,
                                           const QString&) {
            suggestedPdf_ = start;
            return pdfPath_;
        };
        reportServices().dataFolder = [this] { return std::filesystem::path(dir_.path().toStdString()); };
        context_.studyUid = QStringLiteral("1.2.826.0.1.3680043.2.1");
        context_.patientName = QStringLiteral("Fulano de Tal");
        context_.patientId = QStringLiteral("PID-77");
        context_.examDate = QStringLiteral("15/03/2025");
        context_.examDescription = QStringLiteral("TC de abdome");
        context_.modality = QStringLiteral("CT");
        context_.institution = QStringLiteral("Hospital Central");
        context_.requestingPhysician = QStringLiteral("Beltrano Souza");
        pdfPath_ = dir_.filePath(QStringLiteral("laudo.pdf"));
    }
    void TearDown() override { reportServices() = saved_; }

    std::unique_ptr<ReportDialog> open()
    {
        auto dialog = std::make_unique<ReportDialog>(context_, folder_);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        return dialog;
    }
    QString reportFile() const { return pathText(reportHtmlPath(folder_, context_.studyUid)); }
    // Key events carrying the text (QTest::keyClicks takes ASCII only).
    static void keys(QWidget* w, const QString& text)
    {
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &release);
        }
    }
    static void type(ReportDialog& d, const QString& text)
    {
        d.focusBody();
        keys(d.editor(), text);
    }
    // New paragraphs at the end of the report; a heading level above 0 makes a heading.
    static void append(ReportDialog& d, const QList<QPair<int, QString>>& blocks)
    {
        QTextCursor c(d.editor()->document());
        c.movePosition(QTextCursor::End);
        for (const auto& [level, text] : blocks) {
            QTextBlockFormat f;
            f.setHeadingLevel(level);
            c.insertBlock(f, QTextCharFormat());
            c.insertText(text, QTextCharFormat());
        }
    }

    QTemporaryDir dir_;
    ReportServices saved_;
    std::filesystem::path folder_;
    ReportContext context_;
    QList<ReportQuestion> questions_;
    QList<QMessageBox::StandardButton> answers_;
    QList<ReportAuditEvent> audits_;
    QString pdfPath_;
    QString suggestedPdf_;
};

TEST_F(ReportWindow, AReportIsWrittenSavedReloadedAndPrinted)
{
    {
        auto d = open();
        // A new report is written at once, with its header, and no audit record.
        EXPECT_EQ(d->opening(), ReportDialog::Opening::New);
        EXPECT_EQ(d->saveState(), ReportDialog::Saved);
        EXPECT_EQ(d->saveLabel()->text(), QStringLiteral("Salvo"));
        EXPECT_TRUE(read(reportFile()).contains("Fulano de Tal"));
        EXPECT_TRUE(audits_.isEmpty());
        type(*d, QStringLiteral("Fígado de dimensões normais."));
        EXPECT_EQ(d->saveState(), ReportDialog::Unsaved);
        // The safety draft follows 1.5 s after the last key.
        ASSERT_TRUE(QTest::qWaitFor([&] { return read(d->draftPath()).contains("normais."); }, 5000));
        QTest::keyClick(d.get(), Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return d->saveState() == ReportDialog::Saved; }, 2000))
            << d->statusLine()->text().toStdString();
        EXPECT_FALSE(QFile::exists(d->draftPath()));
        ASSERT_EQ(audits_.size(), 1);
        EXPECT_EQ(audits_[0].action, QStringLiteral("salvar-laudo"));
        EXPECT_EQ(audits_[0].detail, QStringLiteral("Médico"));
        EXPECT_TRUE(questions_.isEmpty()) << questions_.value(0).text.toStdString();
        d->close();
    }
    EXPECT_TRUE(read(reportFile()).contains("Fígado de dimensões normais."));
    EXPECT_EQ(listReportVersions(reportVersionsDir(reportFile())).size(), 2u);
    EXPECT_TRUE(QFile::exists(reportFile() + ".bak"));

    // A draft that differs from the saved report is offered back; No files it.
    QFile draft(reportFile() + ".rascunho");
    ASSERT_TRUE(draft.open(QIODevice::WriteOnly));
    draft.write("<html><body><p>Texto de um rascunho antigo.</p></body></html>");
    draft.close();
    answers_ << QMessageBox::No;
    auto d = open();
    ASSERT_EQ(questions_.size(), 1);
    EXPECT_TRUE(questions_[0].text.startsWith(QStringLiteral("Este laudo tem alterações de ")));
    EXPECT_FALSE(QFile::exists(reportFile() + ".rascunho"));
    EXPECT_EQ(listReportVersions(reportVersionsDir(reportFile())).front().kind, 1);
    EXPECT_TRUE(d->editor()->toPlainText().contains(QStringLiteral("Fígado de dimensões normais.")));
    EXPECT_EQ(d->saveState(), ReportDialog::Saved);

    // Printed: what never leaves the editor stays out.
    append(*d, {{0, QStringLiteral("Rascunho gerado por IA em 15/03.")},
                {2, QStringLiteral("LAUDO ANTERIOR")},
                {0, QStringLiteral("Texto velho.")}});
    d->focusBody();
    QTextCursor body = d->editor()->textCursor();
    body.movePosition(QTextCursor::EndOfBlock);
    body.insertText(QStringLiteral(" Baço sugerido pelo Sovra."), report::suggestionFormat());
    d->exportPdf();
    ASSERT_TRUE(QFile::exists(pdfPath_));
    EXPECT_TRUE(suggestedPdf_.endsWith(QStringLiteral("Laudo - Fulano de Tal - 15 03 2025.pdf")))
        << suggestedPdf_.toStdString();
    const QString text = pdf::pageText(pdfPath_);
    EXPECT_TRUE(text.contains(QStringLiteral("Paciente: Fulano de Tal"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("TC DE ABDOME")));
    EXPECT_TRUE(text.contains(QStringLiteral("Fígado de dimensões normais.")));
    EXPECT_TRUE(text.contains(QStringLiteral("Baço sugerido"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("LAUDO ANTERIOR")));
    EXPECT_FALSE(text.contains(QStringLiteral("Rascunho gerado por IA")));
    const QImage page = pdf::renderedPage(pdfPath_, 1, 100);
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(pdf::inked(page, page.rect()));
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            ASSERT_NE(page.pixel(x, y) & 0xffffff, 0x1e3a40u) << "a suggestion mark was printed";
    EXPECT_EQ(audits_.last().action, QStringLiteral("exportar-pdf"));
    EXPECT_TRUE(audits_.last().success);
    // The editor keeps its marks: only the output copy loses them.
    EXPECT_EQ(report::countSuggestions(d->editor()->document()), 1);
}

TEST_F(ReportWindow, PresentationModeAnonymisesThePdfAndItsImages)
{
    reportServices().presentationMode = [] { return true; };
    reportServices().demoPatientName = [](const QString&) { return QStringLiteral("PACIENTE DEMO 42"); };
    auto d = open();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Laudo — PACIENTE DEMO 42 — TC de abdome"));
    type(*d, QStringLiteral("Exame de Fulano de Tal sem alterações."));
    // A picture with no capture record may show anyone: it never leaves as it is.
    QImage untagged(200, 120, QImage::Format_RGB32);
    untagged.fill(Qt::red);
    d->editor()->document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("foto.png")),
                                         untagged);
    d->editor()->textCursor().insertImage(QStringLiteral("foto.png"));
    QImage anonymous(100, 100, QImage::Format_RGB32);
    anonymous.fill(Qt::blue);
    anonymous.setText(QStringLiteral("qd-anonimo"), QStringLiteral("1"));
    d->editor()->document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("anon.png")),
                                         anonymous);
    d->editor()->textCursor().insertImage(QStringLiteral("anon.png"));
    d->exportPdf();
    const QString text = pdf::folded(pdf::pageText(pdfPath_));
    EXPECT_FALSE(text.contains(QStringLiteral("fulano"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("beltrano")));
    EXPECT_FALSE(text.contains(QStringLiteral("pid-77")));
    EXPECT_FALSE(text.contains(QStringLiteral("hospital central")));
    EXPECT_TRUE(text.contains(QStringLiteral("paciente demo 42")));
    EXPECT_EQ(d->statusLine()->text(), QStringLiteral("PDF salvo · 1 imagem omitida no modo anônimo"));
    const QImage page = pdf::renderedPage(pdfPath_, 1, 72);
    int placeholder = 0, red = 0, blue = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QRgb p = page.pixel(x, y) & 0xffffff;
            placeholder += p == 0xeeeeee;
            red += qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
            blue += qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60;
        }
    EXPECT_GT(placeholder, 1000);
    EXPECT_EQ(red, 0);
    EXPECT_GT(blue, 1000);
    // The copy names the demo patient too, and leaves the untagged picture out.
    d->copyReport(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d->copyInProgress(); }, 5000));
    const QString copied = QApplication::clipboard()->mimeData()->text();
    EXPECT_FALSE(copied.contains(QStringLiteral("Fulano"))) << copied.toStdString();
    EXPECT_TRUE(copied.contains(QStringLiteral("PACIENTE DEMO 42")));
    EXPECT_EQ(d->statusLine()->text(),
              QStringLiteral("Laudo e 1 imagem copiados · 1 imagem não copiada no modo anônimo"));
    // The editor still shows the real text.
    EXPECT_TRUE(d->editor()->toPlainText().contains(QStringLiteral("Fulano de Tal")));
}

TEST_F(ReportWindow, AReportThatCannotBeReadIsPreservedAndNeverReplaced)
{
    const QString file = reportFile();
    ASSERT_TRUE(QDir().mkpath(file));
    auto d = open();
    EXPECT_EQ(d->opening(), ReportDialog::Opening::Unreadable);
    EXPECT_TRUE(d->editor()->isReadOnly());
    EXPECT_EQ(d->saveState(), ReportDialog::Failed);
    EXPECT_FALSE(d->physicianSave());
    EXPECT_TRUE(QFileInfo(file).isDir());
    EXPECT_FALSE(QFile::exists(file + ".bak"));
    EXPECT_TRUE(d->statusLine()->text().contains(QStringLiteral("preservado")))
        << d->statusLine()->text().toStdString();
}

TEST_F(ReportWindow, AnEmptiedReportFileOpensItsNewestVersion)
{
    ASSERT_TRUE(saveReportFile(reportFile(), "<html><body><p>Versão boa.</p></body></html>", 0,
                               QDateTime::currentDateTime(), {}));
    QFile(reportFile()).resize(0);
    auto d = open();
    EXPECT_EQ(d->opening(), ReportDialog::Opening::EmptyFileRecovered);
    EXPECT_TRUE(d->editor()->toPlainText().contains(QStringLiteral("Versão boa.")));
    EXPECT_EQ(d->saveState(), ReportDialog::Unsaved);
    EXPECT_EQ(read(reportFile()).size(), 0); // nothing written until a save
}

TEST_F(ReportWindow, AFailedSaveWritesTheDraftBeforeDiscardIsOffered)
{
    auto d = open();
    type(*d, QStringLiteral("Texto que não pode se perder."));
    // The report file turns into something that cannot be written over.
    QFile::remove(reportFile());
    ASSERT_TRUE(QDir().mkpath(reportFile()));
    answers_ << QMessageBox::Save << QMessageBox::Discard;
    EXPECT_TRUE(d->close());
    ASSERT_EQ(questions_.size(), 2);
    EXPECT_EQ(questions_[1].text, QStringLiteral("Não foi possível salvar o laudo."));
    EXPECT_EQ(questions_[1].buttons, QMessageBox::Discard | QMessageBox::Retry);
    EXPECT_TRUE(questions_[1].informative.contains(QStringLiteral("rascunho de segurança")));
    EXPECT_TRUE(read(d->draftPath()).contains("Texto que não pode se perder."));
    EXPECT_EQ(d->saveState(), ReportDialog::Failed);
}

TEST_F(ReportWindow, KeyImageNamesAreFreeBeforeTheyAreWritten)
{
    for (int i = 0; i < 3; ++i) {
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(QColor(10 * i, 20, 30));
        context_.keyImages.append({QStringLiteral("Imagem %1").arg(i + 1), image});
    }
    auto d = open();
    EXPECT_TRUE(d->keyImagesButton()->isEnabled());
    QTextCursor cursor = d->editor()->textCursor();
    d->insertKeyImagesAtCursor(cursor);
    const QString images = pathText(d->imagesFolder());
    EXPECT_EQ(QDir(images).entryList(QDir::Files),
              QStringList({"chave001.png", "chave002.png", "chave003.png"}));
    EXPECT_EQ(QImage(images + "/chave001.png").size(), QSize(360, 270));
    // A deleted image frees no number: the report may still show that name
    // in a saved version. A name another window wrote meanwhile is skipped.
    QFile::remove(images + "/chave002.png");
    QFile(images + "/chave004.png").open(QIODevice::WriteOnly);
    const QByteArray other = read(images + "/chave004.png");
    d->insertKeyImagesAtCursor(cursor);
    EXPECT_EQ(d->insertedImageNames().last(), QString::fromStdString(d->imagesFolder().filename().string()) +
                                                  QStringLiteral("/chave007.png"));
    EXPECT_EQ(read(images + "/chave004.png"), other);
    EXPECT_FALSE(QFile::exists(images + "/chave002.png"));
}

TEST_F(ReportWindow, ASharpShrinkAsksBeforeSaving)
{
    auto d = open();
    type(*d, QStringLiteral("um dois três quatro cinco seis sete oito nove dez onze doze"));
    ASSERT_TRUE(d->physicianSave());
    QTextCursor c(d->editor()->document());
    c.select(QTextCursor::Document);
    c.insertText(QStringLiteral("curto"));
    answers_ << QMessageBox::Cancel;
    EXPECT_FALSE(d->physicianSave());
    ASSERT_EQ(questions_.size(), 1);
    EXPECT_EQ(questions_[0].text,
              QStringLiteral("O laudo vai ficar bem menor que a versão salva. Salvar mesmo assim?"));
    EXPECT_TRUE(read(reportFile()).contains("doze"));
}

TEST_F(ReportWindow, LinksOpenOnlyWhatTheyMay)
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    const QString attachment = dir_.filePath(QStringLiteral("anexos/analise.pdf"));
    QDir().mkpath(QFileInfo(attachment).absolutePath());
    QFile(attachment).open(QIODevice::WriteOnly);
    const QString program = dir_.filePath(QStringLiteral("programa.desktop"));
    QFile(program).open(QIODevice::WriteOnly);
    auto d = open();
    QList<QUrl> handled;
    d->setLinkHandler([&](const QUrl& url) { handled << url; });
    d->resize(600, 800);
    const auto click = [&](const QString& href) {
        d->editor()->setHtml(
            QStringLiteral("<p><a href=\"%1\">LINKLINKLINK</a></p>").arg(href.toHtmlEscaped()));
        QTextCursor c(d->editor()->document());
        c.setPosition(3);
        const QPoint at = d->editor()->cursorRect(c).center();
        QTest::mouseClick(d->editor()->viewport(), Qt::LeftButton, {}, at);
    };
    click(QUrl::fromLocalFile(program).toString());
    click(QStringLiteral("file:///bin/sh"));
    click(QUrl::fromLocalFile(attachment).toString());
    click(QStringLiteral("qd://estudo/1/serie/2"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0], QUrl::fromLocalFile(attachment));
    ASSERT_EQ(handled.size(), 1);
    EXPECT_EQ(handled[0].scheme(), QStringLiteral("qd"));
}

TEST_F(ReportWindow, PastesAreCleanedAndLimited)
{
    auto d = open();
    d->focusBody();
    auto* mime = new QMimeData;
    mime->setHtml(
        QStringLiteral("<p><span style=\"color:red; background:yellow; font-family:Comic Sans MS\">vermelho"
                       "</span> <span style=\"font-family:Calibri\">calibri</span>"
                       " <img src=\"/etc/passwd.png\"></p>"));
    QApplication::clipboard()->setMimeData(mime);
    d->editor()->paste();
    QTextCursor probe(d->editor()->document());
    ASSERT_FALSE(d->editor()->document()->find(QStringLiteral("vermelho")).isNull());
    probe = d->editor()->document()->find(QStringLiteral("vermelho"));
    EXPECT_FALSE(probe.charFormat().hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_FALSE(probe.charFormat().hasProperty(QTextFormat::BackgroundBrush));
    EXPECT_TRUE(probe.charFormat().fontFamilies().toStringList().isEmpty());
    probe = d->editor()->document()->find(QStringLiteral("calibri"));
    EXPECT_EQ(probe.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("Calibri"));
    // A pasted absolute image name loads nothing.
    EXPECT_FALSE(d->editor()
                     ->document()
                     ->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("/etc/passwd.png")))
                     .isValid());

    const QString before = d->editor()->toPlainText();
    // At the limit: a short paragraph padded with a comment to the exact size.
    QString big = QStringLiteral("<p>colado</p><!--");
    big += QString(ReportEditor::kMaxPasteHtml - big.size() - 3, QLatin1Char('a'));
    big += QStringLiteral("-->");
    ASSERT_EQ(big.size(), ReportEditor::kMaxPasteHtml);
    auto* exact = new QMimeData;
    exact->setHtml(big);
    QApplication::clipboard()->setMimeData(exact);
    d->editor()->paste();
    EXPECT_TRUE(questions_.isEmpty());
    auto* over = new QMimeData;
    over->setHtml(big + QLatin1Char(' '));
    QApplication::clipboard()->setMimeData(over);
    const QString accepted = d->editor()->toPlainText();
    d->editor()->paste();
    ASSERT_EQ(questions_.size(), 1);
    EXPECT_EQ(questions_[0].title, QStringLiteral("Colar"));
    EXPECT_EQ(d->editor()->toPlainText(), accepted);
    EXPECT_NE(accepted, before);
}

TEST_F(ReportWindow, TheCopyLeavesOutTheHeaderThePriorReportAndDraftLines)
{
    auto d = open();
    type(*d, QStringLiteral("Fígado normal."));
    append(*d, {{0, QStringLiteral("Análise gerada por IA: nada.")},
                {2, QStringLiteral("Impressão")},
                {0, QStringLiteral("Sem alterações.")},
                {2, QStringLiteral("LAUDO ANTERIOR")},
                {0, QStringLiteral("Antigo.")}});
    d->copyReport(false);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    const QString text = data->text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("TC DE ABDOME"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Fígado normal.")));
    EXPECT_TRUE(text.contains(QStringLiteral("Impressão:")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("Sem alterações.")));
    for (const char* absent : {"Fulano", "LAUDO ANTERIOR", "Antigo", "gerada por IA"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(absent))) << absent;
    EXPECT_EQ(data->html().count(QStringLiteral("<!--EndFragment-->")), 1);
    EXPECT_EQ(d->statusLine()->text(), QStringLiteral("Texto do laudo copiado"));
}

TEST_F(ReportWindow, TheVerifierHoldsASaveOnceAndShowsTextAsText)
{
    auto d = open();
    ReportCheckSources sources;
    sources.exam = [] {
        return report::verificador::Exame{"9.9.9", "<b>Outro</b> Paciente", "X-1", "", "", ""};
    };
    d->setVerifierHooks(sources);
    type(*d, QStringLiteral("Fígado normal."));
    int proceeded = 0;
    ReportVerifierPanel* v = d->verifier();
    v->checkBeforeAction(QStringLiteral("salvar"), QStringLiteral("Salvar"), [&] { ++proceeded; });
    EXPECT_EQ(proceeded, 0);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->continueButton()->text(), QStringLiteral("Salvar mesmo assim"));
    ASSERT_GT(v->rowCount(), 0);
    // The other patient's name is markup-like: labels and tooltips show it as text.
    int escapedTexts = 0, escapedTips = 0;
    for (int i = 0; i < v->rowCount(); ++i) {
        const QLabel* label = v->rowWidget(i)->findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->text().contains(QStringLiteral("<b>Outro")));
        EXPECT_FALSE(label->toolTip().contains(QStringLiteral("<b>Outro")));
        escapedTexts += label->text().contains(QStringLiteral("&lt;b&gt;Outro&lt;/b&gt;"));
        escapedTips += label->toolTip().contains(QStringLiteral("&lt;b&gt;Outro&lt;/b&gt;"));
    }
    EXPECT_GT(escapedTexts, 0);
    EXPECT_GT(escapedTips, 0);
    // The second click, with nothing typed, goes on.
    v->checkBeforeAction(QStringLiteral("salvar"), QStringLiteral("Salvar"), [&] { ++proceeded; });
    EXPECT_EQ(proceeded, 1);
    // After a keystroke it checks again.
    v->checkBeforeAction(QStringLiteral("salvar"), QStringLiteral("Salvar"), [&] { ++proceeded; });
    keys(d->editor(), QStringLiteral("x"));
    v->checkBeforeAction(QStringLiteral("salvar"), QStringLiteral("Salvar"), [&] { ++proceeded; });
    EXPECT_EQ(proceeded, 1);
    v->continueButton()->click();
    EXPECT_EQ(proceeded, 2);
}

TEST_F(ReportWindow, TypingOverAWholeSuggestionGivesPlainText)
{
    auto d = open();
    d->focusBody();
    QTextCursor c = d->editor()->textCursor();
    c.insertText(QStringLiteral("Antes "));
    c.insertText(QStringLiteral("sugestão do Sovra"), report::suggestionFormat());
    EXPECT_EQ(report::countSuggestions(d->editor()->document()), 1);
    d->editor()->setTextCursor(c);
    ASSERT_TRUE(d->nextSuggestion());
    QTest::keyClick(d->editor(), Qt::Key_B);
    EXPECT_EQ(report::countSuggestions(d->editor()->document()), 0);
    EXPECT_TRUE(d->editor()->toPlainText().contains(QStringLiteral("Antes b")));
    // Rejecting a passage removes it; accept-all clears the rest.
    QTextCursor e = d->editor()->textCursor();
    e.insertText(QStringLiteral(" um"), report::suggestionFormat());
    e.insertText(QStringLiteral(" e"), QTextCharFormat());
    e.insertText(QStringLiteral(" dois"), report::suggestionFormat());
    e.setPosition(e.position() - 1);
    d->editor()->setTextCursor(e);
    EXPECT_TRUE(d->rejectSuggestion());
    EXPECT_FALSE(d->editor()->toPlainText().contains(QStringLiteral("dois")));
    EXPECT_EQ(d->acceptAllSuggestions(), 1);
    EXPECT_TRUE(d->editor()->toPlainText().contains(QStringLiteral("Antes b um e")));
}

} // namespace

#include "report_dialog_test.moc"
