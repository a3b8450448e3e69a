// The report window: construction, toolbar, loading, saving, the safety
// draft, the close question and the review of suggestions.
#include "report/editor/report_dialog.h"

#include "platform/atomic_file.h"
#include "report/document/heading_text.h"
#include "report/document/measure_sentences.h"
#include "report/document/safe_document.h"
#include "report/document/suggestion_marks.h"
#include "report/editor/measure_cards_panel.h"
#include "report/editor/report_editor.h"
#include "report/editor/report_history_panel.h"
#include "report/editor/report_measure_check.h"
#include "report/editor/report_services.h"
#include "report/editor/report_template_dialog.h"
#include "report/editor/usual_structures_hooks.h"
#include "report/learn/learning_at_save.h"
#include "report/store/report_files.h"
#include "report/templates/template_library.h"
#include "report/templates/template_text.h"
#include "report/text/versions.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QRegularExpression>
#include <QShortcut>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qd::app {

namespace {

constexpr int kKindMedico = 0;
constexpr int kKindAuto = 1;
constexpr int kKindSovra = 2;
constexpr int kKindLote = 3;
constexpr int kKindRestaurar = 4;
constexpr int kKindNovo = 5;

QString nativeKey(const char* portable)
{
    return QKeySequence(QString::fromLatin1(portable), QKeySequence::PortableText)
        .toString(QKeySequence::NativeText);
}

QToolButton* toolButton(const QString& text, const QString& tip, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    return b;
}

const QList<int>& fontSizes()
{
    static const QList<int> sizes = {9, 10, 11, 12, 13, 14, 16, 18, 20, 24};
    return sizes;
}

} // namespace

QString accentToolButtonStyle(bool lightTheme)
{
    Q_UNUSED(lightTheme)
    return QStringLiteral(
               "QToolButton { background: %1; border: none; border-radius: 3px; padding: 0px; min-width: "
               "0px; min-height: 0px; }QToolButton:hover { background: %2; }")
        .arg(QStringLiteral("#41b0f5"), QStringLiteral("#8ad5f5"));
}

ReportDialog::ReportDialog(ReportContext context, std::filesystem::path folder, QWidget* parent)
    : QDialog(parent), context_(std::move(context)), folder_(std::move(folder))
{
    setWindowFlag(Qt::Window, true);
    resize(600, 800);
    setMinimumSize(500, 480);
    setStyleSheet(QStringLiteral("ReportDialog { background: #1e1e1e; }"));
    updateWindowTitle();
    if (reportServices().onPresentationChange)
        reportServices().onPresentationChange(this, [this] { updateWindowTitle(); });

    editor_ = new ReportEditor(this);
    editor_->setDocument(new SafeReportDocument(folder_, editor_));
    editor_->setAcceptRichText(true);
    editor_->setAcceptDrops(false);
    editor_->setStyleSheet(
        QStringLiteral("QTextEdit { background: #1e1e1e; color: #e8e8e8; border: none; }"));
    editor_->document()->setDocumentMargin(14);
    QFont base(QStringLiteral("Arial"));
    base.setPointSizeF(12);
    applyReportFont(editor_->document(), base);
    editor_->attachmentsFolder =
        reportServices().dataFolder ? reportServices().dataFolder() : folder_.parent_path();
    connect(editor_, &ReportEditor::statusMessage, this, &ReportDialog::showStatus);

    measureCheck_ = new ReportMeasureCheck(editor_, this);
    verifier_ = new ReportVerifierPanel(editor_, this);
    history_ = new ReportHistoryPanel(this);

    loadReport();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolbar(layout);
    layout->addWidget(verifier_->banner());
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(editor_, 1);
    row->addWidget(measureCheck_, 0);
    row->addWidget(verifier_, 0);
    row->addWidget(history_, 0);
    layout->addLayout(row, 1);
    statusLine_ = new QLabel(this);
    statusLine_->setObjectName(QStringLiteral("laudoStatus"));
    statusLine_->setTextFormat(Qt::PlainText);
    statusLine_->setStyleSheet(QStringLiteral("color: #a0a0a0; font-size: 11px; padding: 2px 8px;"));
    layout->addWidget(statusLine_);

    verifier_->layoutProvider = [this] {
        ReportCheckLayout l;
        l.titleBlock = titleBlock();
        l.bodyStart = bodyStart();
        l.stopBlock = priorReportBlock(editor_->document());
        return l;
    };
    verifier_->onListShown = [this] { measureCheck_->clear(); };
    verifier_->reportExam = {context_.studyUid.toStdString(),  context_.patientName.toStdString(),
                             context_.patientId.toStdString(), context_.accessionNumber.toStdString(),
                             context_.examDate.toStdString(),  context_.examDescription.toStdString()};
    verifier_->draftMarks = [this] {
        std::vector<std::pair<int, int>> out;
        for (const auto& r : report::suggestionRanges(editor_->document()))
            out.push_back(r);
        return out;
    };
    const habituais::Contexto usual{folder_, context_.examDescription,
                                    context_.protocolModality.isEmpty() ? context_.modality
                                                                        : context_.protocolModality};
    verifier_->usualStructures = [usual](const report::verificador::Entrada& in) {
        return habituais::conferir(usual, in);
    };
    verifier_->editUsualStructures = [this, usual](const report::verificador::Entrada& in) {
        return habituais::editar(this, usual, in);
    };

    history_->setReport(reportPath(), context_.examDescription);
    history_->currentText = [this] { return reportBodyText(editor_->document(), context_.examDescription); };
    history_->restore = [this](const QString& html) { restoreVersion(html); };
    connect(this, &ReportDialog::saved, this, [this] {
        if (history_->isVisible())
            history_->refresh();
    });

    draftTimer_ = new QTimer(this);
    draftTimer_->setSingleShot(true);
    draftTimer_->setInterval(1500);
    measureTimer_ = new QTimer(this);
    measureTimer_->setSingleShot(true);
    measureTimer_->setInterval(1200);
    toolsDotTimer_ = new QTimer(this);
    toolsDotTimer_->setInterval(2000);
    counterTimer_ = new QTimer(this);
    counterTimer_->setSingleShot(true);
    counterTimer_->setInterval(400);
    connect(measureTimer_, &QTimer::timeout, this, [this] {
        if (isVisible())
            measureCheck_->refresh();
    });
    connect(draftTimer_, &QTimer::timeout, this, [this] { writeDraft(); });
    connect(editor_->document(), &QTextDocument::contentsChanged, this, &ReportDialog::onContentsChanged);
    connect(editor_, &QTextEdit::currentCharFormatChanged, this, [this] { syncFormatControls(); });
    connect(toolsDotTimer_, &QTimer::timeout, this, &ReportDialog::refreshToolsDot);
    connect(counterTimer_, &QTimer::timeout, this, &ReportDialog::updateSuggestionCounter);
    connect(editor_->document(), &QTextDocument::contentsChanged, counterTimer_, qOverload<>(&QTimer::start));

    auto* save = new QShortcut(QKeySequence::Save, this);
    connect(save, &QShortcut::activated, this, [this] {
        verifier_->checkBeforeAction(QStringLiteral("salvar"), tr("Salvar"), [this] { physicianSave(); });
    });
    auto* pdf = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+S"), QKeySequence::PortableText), this);
    connect(pdf, &QShortcut::activated, this, [this] {
        verifier_->checkBeforeAction(QStringLiteral("pdf"), tr("Gerar PDF"), [this] { exportPdf(); });
    });
    const auto review = [this](const QString& text, const char* key, std::function<void()> f) {
        auto* a = new QAction(text, this);
        a->setShortcut(QKeySequence(QString::fromLatin1(key), QKeySequence::PortableText));
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, std::move(f));
        addAction(a);
        if (marksMenu_)
            marksMenu_->addAction(a);
        reviewActions_ << a;
    };
    review(tr("Aceitar o trecho"), "Ctrl+Shift+B", [this] { acceptSuggestion(); });
    review(tr("Ir à próxima sugestão"), "Ctrl+Shift+H", [this] { nextSuggestion(); });
    review(tr("Rejeitar o trecho"), "Ctrl+Shift+D", [this] { rejectSuggestion(); });
    review(tr("Aceitar tudo"), "Ctrl+Shift+T", [this] { acceptAllSuggestions(); });
    editor_->document()->setModified(false);

    switch (opening_) {
    case Opening::Loaded:
        setSaveState(Saved);
        break;
    case Opening::New:
        writeReport(kKindNovo);
        break;
    case Opening::EmptyFileRecovered:
        editor_->document()->setModified(true);
        setSaveState(Unsaved);
        showStatus(
            tr("O arquivo do laudo estava vazio: a última versão guardada foi aberta no editor, ainda não "
               "salva."));
        break;
    case Opening::Unreadable:
        editor_->setReadOnly(true);
        setSaveState(Failed);
        saveLabel_->setText(tr("Laudo ilegível"));
        saveLabel_->setToolTip(
            tr("O arquivo do laudo existe mas não pôde ser lido. Ele foi preservado e nada será "
               "gravado sobre ele."));
        showStatus(
            tr("Não foi possível ler o laudo salvo deste exame (%1). O arquivo foi preservado; este editor "
               "fica só para leitura.")
                .arg(QString::fromStdString(reportFilePath().filename().string())));
        break;
    }
    offerDraftRecovery();
    syncFormatControls();
    updateSuggestionCounter();
    updateKeyImagesButton();
}

ReportDialog::~ReportDialog() = default;

std::filesystem::path ReportDialog::reportFilePath() const
{
    return reportHtmlPath(folder_, context_.studyUid);
}

std::filesystem::path ReportDialog::imagesFolder() const
{
    return folder_ / (reportKey(context_.studyUid).toStdString() + "_imagens");
}

std::filesystem::path ReportDialog::versionsFolder() const
{
    return pathFromText(reportVersionsDir(reportPath()));
}

QString ReportDialog::reportPath() const
{
    return pathText(reportFilePath());
}

QString ReportDialog::draftPath() const
{
    return reportPath() + QStringLiteral(".rascunho");
}

QString ReportDialog::headerHtml() const
{
    const QStringList labels = {tr("Paciente"),         tr("Data de nascimento"), tr("ID do paciente"),
                                tr("Número do acesso"), tr("Data do exame"),      tr("Médico solicitante")};
    return qd::app::headerHtml(context_, labels);
}

void ReportDialog::loadReport()
{
    QTextDocument* document = editor_->document();
    const ReportFileRead r = readReportFile(reportPath());
    switch (r.state) {
    case ReportFileRead::Missing:
        opening_ = Opening::New;
        editor_->setHtml(headerHtml());
        break;
    case ReportFileRead::Unreadable:
        // It exists: never taken for a new report, never written over.
        opening_ = Opening::Unreadable;
        editor_->setHtml(headerHtml());
        break;
    case ReportFileRead::Read:
        if (r.bytes.isEmpty()) {
            // A report file emptied outside the program: its newest kept
            // version comes back into the editor instead of an empty page.
            const std::vector<ReportVersion> versions = listReportVersions(reportVersionsDir(reportPath()));
            const ReportFileRead newest =
                versions.empty() ? ReportFileRead{} : readReportFile(versions.front().path);
            if (newest.state == ReportFileRead::Read && !newest.bytes.isEmpty()) {
                const QString html = QString::fromUtf8(newest.bytes);
                applyReportFont(document, bodyFontFromHtml(html));
                editor_->setHtml(html);
                opening_ = Opening::EmptyFileRecovered;
            } else {
                opening_ = Opening::New;
                editor_->setHtml(headerHtml());
            }
        } else {
            const QString html = QString::fromUtf8(r.bytes);
            applyReportFont(document, bodyFontFromHtml(html));
            editor_->setHtml(html);
            opening_ = Opening::Loaded;
        }
        break;
    }
    imageCounter_ = keyImageNumberAfter();
    spaceSectionHeadings(document);
    addHeadingColons(document);
    document->setModified(false);
}

void ReportDialog::offerDraftRecovery()
{
    if (opening_ != Opening::Loaded)
        return;
    const ReportFileRead draft = readReportFile(draftPath());
    if (draft.state == ReportFileRead::Missing)
        return;
    const QString html = QString::fromUtf8(draft.bytes);
    if (draft.state != ReportFileRead::Read || draft.bytes.isEmpty() || html == editor_->toHtml()) {
        QFile::remove(draftPath());
        return;
    }
    const QString when = QLocale().toString(draft.modified, QLocale::ShortFormat);
    const QMessageBox::StandardButton answer = askReport(
        this,
        {QMessageBox::Question,
         tr("Editor de Laudos"),
         tr("Este laudo tem alterações de %1 que não foram salvas. Recuperar essas alterações?").arg(when),
         {},
         QMessageBox::Yes | QMessageBox::No,
         QMessageBox::Yes,
         {}});
    if (answer == QMessageBox::Yes) {
        QTextCursor cursor(editor_->document());
        cursor.select(QTextCursor::Document);
        cursor.insertHtml(html);
        return;
    }
    if (!writeReportVersion(reportVersionsDir(reportPath()), draft.bytes, kKindAuto, draft.modified)
             .isEmpty() ||
        !listReportVersions(reportVersionsDir(reportPath())).empty())
        QFile::remove(draftPath());
}

int ReportDialog::keyImageNumberAfter() const
{
    // The next number follows the largest one in use, so an image the saved
    // report shows is never written over, also after a deletion.
    int largest = 0;
    static const QRegularExpression name(QStringLiteral("^chave(\\d+)\\.png$"));
    const QDir dir(pathText(imagesFolder()));
    for (const QString& file : dir.entryList({QStringLiteral("*.png")}, QDir::Files)) {
        const QRegularExpressionMatch m = name.match(file);
        if (m.hasMatch())
            largest = std::max(largest, m.captured(1).toInt());
    }
    return largest;
}

QString ReportDialog::freeKeyImageName()
{
    const QString folder = pathText(imagesFolder());
    imageCounter_ = std::max(imageCounter_, keyImageNumberAfter());
    for (;;) {
        ++imageCounter_;
        const QString name = QStringLiteral("chave%1.png").arg(imageCounter_, 3, 10, QLatin1Char('0'));
        const QString resource =
            QString::fromStdString(imagesFolder().filename().string()) + QLatin1Char('/') + name;
        if (!QFileInfo::exists(folder + QLatin1Char('/') + name) &&
            !editor_->document()->resource(QTextDocument::ImageResource, QUrl(resource)).isValid())
            return name;
    }
}

void ReportDialog::buildToolbar(QVBoxLayout* layout)
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("laudoBarra"));
    bar->setStyleSheet(QStringLiteral(
        "QWidget#laudoBarra { background: #2a2a2a; } QToolButton, QLabel { color: #e8e8e8; }"));
    auto* rows = new QVBoxLayout(bar);
    rows->setContentsMargins(6, 4, 6, 4);
    rows->setSpacing(2);
    auto* top = new QHBoxLayout;
    top->setSpacing(4);
    saveDot_ = new QLabel(bar);
    saveDot_->setFixedSize(6, 6);
    top->addWidget(saveDot_);
    saveLabel_ = new QLabel(bar);
    saveLabel_->setObjectName(QStringLiteral("laudoSalvo"));
    saveLabel_->setTextFormat(Qt::PlainText);
    top->addWidget(saveLabel_);
    saveButton_ = toolButton(
        tr("Salvar"),
        tr("Salvar o laudo (%1)").arg(QKeySequence(QKeySequence::Save).toString(QKeySequence::NativeText)),
        bar);
    connect(saveButton_, &QToolButton::clicked, this, [this] {
        verifier_->checkBeforeAction(QStringLiteral("salvar"), tr("Salvar"), [this] { physicianSave(); });
    });
    top->addWidget(saveButton_);
    checkButton_ = toolButton(tr("Conferir"), tr("Confere o laudo antes de assinar"), bar);
    connect(checkButton_, &QToolButton::clicked, verifier_, &ReportVerifierPanel::showChecks);
    top->addWidget(checkButton_);
    toolsDot_ = new QToolButton(checkButton_);
    toolsDot_->setObjectName(QStringLiteral("laudoFerramentasConferir"));
    toolsDot_->setCursor(Qt::PointingHandCursor);
    toolsDot_->setFocusPolicy(Qt::NoFocus);
    toolsDot_->hide();
    connect(toolsDot_, &QToolButton::clicked, verifier_, &ReportVerifierPanel::showChecks);
    measuresButton_ =
        toolButton(tr("Conferir medidas"), tr("Compara as medidas do texto com as da imagem"), bar);
    measuresButton_->hide();
    connect(measuresButton_, &QToolButton::clicked, this, [this] {
        verifier_->closeChecks();
        history_->hide();
        measureCheck_->showCheck();
    });
    top->addWidget(measuresButton_);
    pullMeasuresButton_ = toolButton(
        tr("Medidas → laudo"),
        tr("Lista todas as medidas do exame como frases para conferir e inserir em \"Achados:\""), bar);
    pullMeasuresButton_->setObjectName(QStringLiteral("medidasParaLaudo"));
    pullMeasuresButton_->hide();
    connect(pullMeasuresButton_, &QToolButton::clicked, this, [this] {
        if (onPullMeasures_)
            onPullMeasures_();
    });
    top->addWidget(pullMeasuresButton_);
    auto* historyButton = toolButton(tr("Histórico"), tr("Versões salvas deste laudo"), bar);
    connect(historyButton, &QToolButton::clicked, this, [this] {
        if (history_->isVisible())
            history_->hide();
        else
            showHistory();
    });
    top->addWidget(historyButton);
    auto* templates = toolButton(tr("Modelos"), tr("Modelos de laudo para este exame"), bar);
    templatesMenu_ = new QMenu(templates);
    templates->setMenu(templatesMenu_);
    templates->setPopupMode(QToolButton::InstantPopup);
    connect(templatesMenu_, &QMenu::aboutToShow, this, [this] {
        templatesMenu_->clear();
        const std::filesystem::path dir = modelo::templatesDir(folder_);
        QString error;
        const std::optional<modelo::Library> library = modelo::loadLibrary(dir, &error);
        if (!library) {
            templatesMenu_->addAction(error)->setEnabled(false);
        } else {
            const std::vector<modelo::Choice> ranked = modelo::matchTemplates(
                library->modelos, context_.examDescription.toStdString(),
                (context_.protocolModality.isEmpty() ? context_.modality : context_.protocolModality)
                    .toStdString());
            bool suggested = false;
            for (const modelo::Choice& c : ranked) {
                if (c.pontos > 0 && !suggested) {
                    templatesMenu_->addSection(tr("Sugeridos para este exame"));
                    suggested = true;
                } else if (c.pontos <= 0 && suggested) {
                    templatesMenu_->addSeparator();
                    suggested = false;
                }
                const QString name = QString::fromStdString(c.nome);
                const QString text = QString::fromStdString(c.texto);
                templatesMenu_->addAction(name.isEmpty() ? tr("(sem nome)") : name, this,
                                          [this, name, text] { applyTemplateText(name, text); });
            }
            if (ranked.empty())
                templatesMenu_->addAction(tr("Nenhum modelo na biblioteca"))->setEnabled(false);
        }
        templatesMenu_->addSeparator();
        templatesMenu_->addAction(tr("Biblioteca de modelos…"), this, [this] {
            ReportTemplateDialog dialog(
                modelo::templatesDir(folder_), context_.examDescription,
                context_.protocolModality.isEmpty() ? context_.modality : context_.protocolModality, this);
            dialog.exec();
        });
        templatesMenu_->addAction(tr("Tirar as marcas de conferir"), this,
                                  [this] { acceptAllSuggestions(); });
    });
    top->addWidget(templates);
    keyImagesButton_ = toolButton(tr("Imagens"), QString(), bar);
    connect(keyImagesButton_, &QToolButton::clicked, this, [this] {
        QTextCursor cursor = editor_->textCursor();
        insertKeyImagesAtCursor(cursor);
    });
    top->addWidget(keyImagesButton_);
    auto* copy = toolButton(tr("Copiar laudo"), tr("Copia o texto do laudo, do título à conclusão"), bar);
    connect(copy, &QToolButton::clicked, this,
            [this] { verifier_->checkAfterCopy(tr("Laudo copiado."), [this] { copyReport(false); }); });
    top->addWidget(copy);
    auto* copyImages =
        toolButton(tr("Copiar laudo e imagens"), tr("Copia o texto e as imagens do laudo"), bar);
    connect(copyImages, &QToolButton::clicked, this,
            [this] { verifier_->checkAfterCopy(tr("Laudo copiado."), [this] { copyReport(true); }); });
    top->addWidget(copyImages);
    auto* pdf = toolButton(tr("PDF"), tr("Salvar o laudo em PDF (%1)").arg(nativeKey("Ctrl+Shift+S")), bar);
    connect(pdf, &QToolButton::clicked, this, [this] {
        verifier_->checkBeforeAction(QStringLiteral("pdf"), tr("Gerar PDF"), [this] { exportPdf(); });
    });
    top->addWidget(pdf);
    counterButton_ = toolButton(QString(), tr("Aceitar todas as sugestões"), bar);
    marksMenu_ = new QMenu(counterButton_);
    counterButton_->setMenu(marksMenu_);
    counterButton_->setPopupMode(QToolButton::MenuButtonPopup);
    connect(counterButton_, &QToolButton::clicked, this, [this] { acceptAllSuggestions(); });
    counterButton_->hide();
    top->addWidget(counterButton_);
    aiReportButton_ =
        toolButton(tr("Relatório da IA"), tr("Abre o relatório de achados da IA deste exame"), bar);
    aiReportButton_->hide();
    top->addWidget(aiReportButton_);
    autoReportButton_ = toolButton(tr("Laudo em PDF"), tr("Abre o laudo automático deste exame"), bar);
    autoReportButton_->hide();
    top->addWidget(autoReportButton_);
    top->addStretch(1);
    rows->addLayout(top);

    auto* format = new QHBoxLayout;
    format->setSpacing(4);
    fontFamily_ = new QComboBox(bar);
    fontFamily_->setFocusPolicy(Qt::NoFocus);
    fontFamily_->addItems(ReportEditor::reportFonts());
    connect(fontFamily_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        QTextCharFormat f;
        f.setFontFamilies(QStringList{fontFamily_->itemText(i)});
        editor_->mergeCurrentCharFormat(f);
    });
    format->addWidget(fontFamily_);
    fontSize_ = new QComboBox(bar);
    fontSize_->setFocusPolicy(Qt::NoFocus);
    for (int s : fontSizes())
        fontSize_->addItem(QString::number(s));
    connect(fontSize_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        QTextCharFormat f;
        f.setFontPointSize(fontSizes().value(i, 12));
        editor_->mergeCurrentCharFormat(f);
    });
    format->addWidget(fontSize_);
    const auto styleButton = [&](const QString& text, const QString& tip, std::function<void(bool)> apply) {
        QToolButton* b = toolButton(text, tip, bar);
        b->setCheckable(true);
        connect(b, &QToolButton::clicked, this, std::move(apply));
        format->addWidget(b);
        return b;
    };
    bold_ = styleButton(tr("N"), tr("Negrito"), [this](bool on) {
        QTextCharFormat f;
        f.setFontWeight(on ? QFont::Bold : QFont::Normal);
        editor_->mergeCurrentCharFormat(f);
    });
    italic_ = styleButton(tr("I"), tr("Itálico"), [this](bool on) {
        QTextCharFormat f;
        f.setFontItalic(on);
        editor_->mergeCurrentCharFormat(f);
    });
    underline_ = styleButton(tr("S"), tr("Sublinhado"), [this](bool on) {
        QTextCharFormat f;
        f.setFontUnderline(on);
        editor_->mergeCurrentCharFormat(f);
    });
    QToolButton* bullets = toolButton(QStringLiteral("•"), tr("Lista com marcadores"), bar);
    connect(bullets, &QToolButton::clicked, this, [this] { toggleList(QTextListFormat::ListDisc); });
    format->addWidget(bullets);
    QToolButton* measures =
        toolButton(tr("Medidas da tela"), tr("Insere as medidas da imagem ativa como lista"), bar);
    measures->setEnabled(!context_.measurementLines.isEmpty());
    connect(measures, &QToolButton::clicked, this, &ReportDialog::insertMeasurementLines);
    format->addWidget(measures);
    format->addStretch(1);
    rows->addLayout(format);
    layout->addWidget(bar);
}

void ReportDialog::onContentsChanged()
{
    if (!editor_->document()->isModified())
        return;
    setSaveState(Unsaved);
    draftTimer_->start();
    if (measureCheck_->imageMeasures &&
        (measureCheck_->isVisible() || ReportMeasureCheck::isEnabledSetting()) && !verifier_->isVisible())
        measureTimer_->start();
}

void ReportDialog::audit(const QString& action, const QString& destination, bool ok, const QString& detail,
                         const QString& origin)
{
    if (!reportServices().audit)
        return;
    ReportAuditEvent e;
    e.action = action;
    e.studyUid = context_.studyUid;
    e.accession = context_.accessionNumber;
    e.patientId = context_.patientId;
    e.modality = context_.modality;
    e.destination = destination;
    e.success = ok;
    e.detail = detail;
    e.origin = origin;
    reportServices().audit(e);
}

bool ReportDialog::writeReport(int kind)
{
    draftTimer_->stop();
    spaceSectionHeadings(editor_->document());
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (kind == kKindMedico && batchDraft_)
        kind = kKindLote;
    const QByteArray content = editor_->toHtml().toUtf8();
    const bool ok =
        opening_ != Opening::Unreadable &&
        saveReportFile(reportPath(), content, kind, QDateTime::currentDateTime(), context_.examDescription);
    if (kind == kKindMedico || kind == kKindSovra || kind == kKindLote || kind == kKindRestaurar)
        audit(QStringLiteral("salvar-laudo"), QStringLiteral("laudo local"), ok, versionKindText(kind),
              kind == kKindSovra ? QStringLiteral("sovra") : QString());
    if (!ok) {
        setSaveState(Failed);
        // The draft must hold the newest text before anyone is offered to
        // discard it: the timer's last write may be older than the editor.
        if (opening_ != Opening::Unreadable)
            writeDraft();
        return false;
    }
    if (opening_ == Opening::EmptyFileRecovered)
        opening_ = Opening::Loaded;
    batchDraft_ = false;
    editor_->document()->setModified(false);
    QFile::remove(draftPath());
    setSaveState(Saved);
    emit saved();
    return true;
}

bool ReportDialog::saveAsAssistant()
{
    return writeReport(kKindSovra);
}

bool ReportDialog::writeDraft()
{
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const QString html = editor_->toHtml();
    archiveReportDraft(draftPath(), html, lastSnapshotMs_, QDateTime::currentDateTime(),
                       context_.examDescription);
    return platform::writeFileAtomically(draftPath(), html.toUtf8()).ok;
}

bool ReportDialog::confirmShrink()
{
    const ReportFileRead stored = readReportFile(reportPath());
    if (stored.state != ReportFileRead::Read)
        return true;
    const int savedWords =
        reportWordCount(reportBodyTextFromHtml(QString::fromUtf8(stored.bytes), context_.examDescription));
    const int nowWords = reportWordCount(reportBodyText(editor_->document(), context_.examDescription));
    if (!report::isLargeShrink(savedWords, nowWords))
        return true;
    showNormal();
    raise();
    const QMessageBox::StandardButton answer =
        askReport(this, {QMessageBox::Warning,
                         tr("Editor de Laudos"),
                         tr("O laudo vai ficar bem menor que a versão salva. Salvar mesmo assim?"),
                         tr("Salvo: %1 palavras. Agora: %2. A versão salva continua no Histórico.")
                             .arg(savedWords)
                             .arg(nowWords),
                         QMessageBox::Save | QMessageBox::Cancel,
                         QMessageBox::Cancel,
                         {{QMessageBox::Save, tr("Salvar mesmo assim")}}});
    return answer == QMessageBox::Save;
}

bool ReportDialog::physicianSave()
{
    return confirmShrink() && finishPhysicianSave();
}

bool ReportDialog::finishPhysicianSave()
{
    if (!writeReport(kKindMedico)) {
        if (opening_ == Opening::Unreadable) {
            showStatus(tr(
                "O laudo salvo deste exame não pôde ser lido e foi preservado: nada é gravado sobre ele."));
            return false;
        }
        showStatus(reportServices().lowDiskSpace && reportServices().lowDiskSpace(reportPath())
                       ? reportServices().diskFullText()
                       : tr("Não foi possível salvar o laudo. O texto continua no editor e no rascunho de "
                            "segurança."));
        return false;
    }
    LearningAtSave in;
    in.reportPath = reportPath();
    in.storeFolder = learnedStoreDir(folder_);
    in.profile =
        reportServices().learnedProfileId ? reportServices().learnedProfileId() : QStringLiteral("local");
    in.draftLines = draftLines_;
    in.finalLines = bodyTextLines();
    in.modality = context_.protocolModality.isEmpty() ? context_.modality : context_.protocolModality;
    in.examDescription = context_.examDescription;
    in.terms = identifyingTerms(context_.patientName, context_.patientId, context_.birthDate,
                                context_.accessionNumber, context_.institution,
                                context_.requestingPhysician.trimmed().isEmpty()
                                    ? QStringList()
                                    : QStringList{context_.requestingPhysician});
    in.learnedIds = &learnedIds_;
    const int learned = learnAtReportSave(in, reportServices().scrubIdentifiers, logReport);
    draftLines_ = in.draftLines;
    if (learned > 0) {
        saveLabel_->setText(tr("Salvo · Sovra aprendeu %n frase(s)", nullptr, learned));
        saveLabel_->setToolTip(
            tr("Frases que você reescreveu viraram preferência de redação do Sovra (só para "
               "você). Ver ou apagar: Preferências › Automático › Ver correções aprendidas."));
    }
    emit doctorSaved();
    return true;
}

void ReportDialog::noteAssistantDraft(const QStringList& lines)
{
    draftLines_.clear();
    for (const QString& l : lines)
        if (!l.trimmed().isEmpty())
            draftLines_ << l;
    learnedIds_.clear();
    keepAssistantDraftCopy(reportPath(), draftLines_, learnCorrectionsEnabled());
}

bool ReportDialog::askToSave()
{
    if (!editor_->document()->isModified())
        return true;
    showNormal();
    raise();
    const QMessageBox::StandardButton answer =
        askReport(this, {QMessageBox::Question,
                         tr("Editor de Laudos"),
                         tr("Salvar as alterações do laudo?"),
                         {},
                         QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                         QMessageBox::Save,
                         {}});
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Discard) {
        draftTimer_->stop();
        writeReportVersion(reportVersionsDir(reportPath()), editor_->toHtml().toUtf8(), kKindAuto,
                           QDateTime::currentDateTime());
        QFile::remove(draftPath());
        editor_->document()->setModified(false);
        return true;
    }
    if (!confirmShrink())
        return false;
    if (finishPhysicianSave())
        return true;
    // writeReport has just written the draft with the text on screen.
    const bool draftHolds = readReportFile(draftPath()).bytes == editor_->toHtml().toUtf8();
    QString text = tr("Não foi possível salvar o laudo.");
    if (reportServices().lowDiskSpace && reportServices().lowDiskSpace(reportPath()))
        text += QLatin1Char(' ') + reportServices().diskFullText();
    const QString informative =
        draftHolds ? tr("O texto ficou no rascunho de segurança e volta quando o laudo for aberto de novo.")
                   : tr("Nem o rascunho de segurança pôde ser gravado: descartar perde o texto desta tela.");
    const QMessageBox::StandardButton retry = askReport(this, {QMessageBox::Warning,
                                                               tr("Editor de Laudos"),
                                                               text,
                                                               informative,
                                                               QMessageBox::Discard | QMessageBox::Retry,
                                                               QMessageBox::Retry,
                                                               {}});
    return retry == QMessageBox::Discard;
}

void ReportDialog::restoreVersion(const QString& html)
{
    if (html.isEmpty())
        return;
    writeReportVersion(reportVersionsDir(reportPath()), editor_->toHtml().toUtf8(), kKindRestaurar,
                       QDateTime::currentDateTime());
    QTextCursor cursor(editor_->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.insertHtml(html);
    cursor.endEditBlock();
    editor_->document()->setModified(true);
    setSaveState(Unsaved);
    saveLabel_->setText(tr("Versão restaurada no editor; ainda não foi salva."));
    if (history_->isVisible())
        history_->refresh();
}

void ReportDialog::setKeyImages(QList<QPair<QString, QImage>> images, QStringList links)
{
    context_.keyImages = std::move(images);
    context_.keyImageLinks = std::move(links);
    updateKeyImagesButton();
}

void ReportDialog::setLinkHandler(std::function<void(const QUrl&)> handler)
{
    editor_->linkHandler = std::move(handler);
}

void ReportDialog::setAiReportAction(std::function<void()> action)
{
    aiReportButton_->disconnect(this);
    connect(aiReportButton_, &QToolButton::clicked, this, std::move(action));
    aiReportButton_->show();
}

void ReportDialog::setAutoReportAction(std::function<void()> action)
{
    autoReportButton_->disconnect(this);
    connect(autoReportButton_, &QToolButton::clicked, this, std::move(action));
    autoReportButton_->show();
}

void ReportDialog::setMeasureHooks(
    std::function<std::vector<qd::report::medidas::MedidaImagem>()> imageMeasures,
    std::function<void(const std::string&)> openMeasure)
{
    measureCheck_->imageMeasures = std::move(imageMeasures);
    measureCheck_->openMeasure = std::move(openMeasure);
    measuresButton_->setVisible(static_cast<bool>(measureCheck_->imageMeasures));
}

void ReportDialog::setVerifierHooks(ReportCheckSources sources)
{
    verifier_->sources = std::move(sources);
}

MeasureCardsPanel* ReportDialog::measureCards() const
{
    return measureCards_.data();
}

void ReportDialog::setMeasureCards(MeasureCardsPanel* panel, std::function<void()> pullMeasures)
{
    if (!panel || measureCards_)
        return;
    measureCards_ = panel;
    if (panel->parent() != this)
        panel->setParent(this);
    panel->insertPhrases = [this](const QList<QString>& texts, const QList<bool>& suggestion) {
        return insertMeasureSentences(texts, suggestion);
    };
    onPullMeasures_ = std::move(pullMeasures);
    if (auto* box = qobject_cast<QVBoxLayout*>(layout())) {
        int index = box->count();
        for (int i = 0; i < box->count(); ++i)
            if (QLayout* nested = box->itemAt(i)->layout(); nested && nested->indexOf(editor_) >= 0)
                index = i;
        box->insertWidget(index, panel);
    }
    panel->setVisible(!panel->cards().empty());
    pullMeasuresButton_->show();
}

int ReportDialog::insertMeasureSentences(const QList<QString>& texts, const QList<bool>& suggestion)
{
    if (texts.isEmpty())
        return 0;
    QTextCursor cursor = editor_->textCursor();
    const int written =
        qd::app::insertMeasureSentences(*editor_->document(), bodyStart(), &cursor, texts, suggestion);
    if (written > 0) {
        editor_->setTextCursor(cursor);
        editor_->ensureCursorVisible();
    }
    return written;
}

void ReportDialog::setKeyImageResolver(std::function<QImage(const QString&)> resolver)
{
    keyImageResolver_ = std::move(resolver);
}

QString ReportDialog::titleText() const
{
    return titleOverride_.isEmpty() ? context_.examDescription.trimmed() : titleOverride_;
}

QTextBlock ReportDialog::titleBlock() const
{
    return reportTitleBlock(editor_->document(), context_.examDescription, titleOverride_);
}

QTextBlock ReportDialog::bodyStart() const
{
    return bodyStartBlock(editor_->document(), titleBlock());
}

ReportSections ReportDialog::bodyLines() const
{
    return qd::app::bodyLines(editor_->document(), bodyStart());
}

QStringList ReportDialog::bodyTextLines() const
{
    return qd::app::bodyTextLines(bodyLines());
}

void ReportDialog::focusBody()
{
    QTextCursor cursor = editor_->textCursor();
    const QTextBlock start = bodyStart();
    if (!cursor.hasSelection() && start.isValid() && cursor.position() < start.position()) {
        cursor.setPosition(firstTextPosition(start));
        editor_->setTextCursor(cursor);
    }
    editor_->setFocus();
    editor_->ensureCursorVisible();
}

void ReportDialog::toggleList(QTextListFormat::Style style)
{
    QTextCursor cursor = editor_->textCursor();
    cursor.beginEditBlock();
    QTextList* list = cursor.currentList();
    if (list && list->format().style() == style) {
        const int a = cursor.selectionStart(), b = cursor.selectionEnd();
        for (int i = list->count() - 1; i >= 0; --i) {
            const QTextBlock item = list->item(i);
            if (item.position() <= b && item.position() + item.length() > a)
                list->remove(item);
        }
        QTextBlockFormat f = cursor.blockFormat();
        f.setIndent(0);
        cursor.setBlockFormat(f);
    } else {
        cursor.createList(style);
    }
    cursor.endEditBlock();
}

void ReportDialog::insertMeasurementLines()
{
    QString html = QStringLiteral("<ul>");
    for (const QString& line : context_.measurementLines)
        html += QStringLiteral("<li>%1</li>").arg(line.toHtmlEscaped());
    html += QStringLiteral("</ul>");
    QTextCursor cursor = editor_->textCursor();
    cursor.beginEditBlock();
    cursor.insertHtml(html);
    cursor.endEditBlock();
}

void ReportDialog::insertKeyImagesAtCursor(QTextCursor& cursor)
{
    const QString folder = pathText(imagesFolder());
    QDir().mkpath(folder);
    insertedImageNames_.clear();
    const QString prefix = QString::fromStdString(imagesFolder().filename().string());
    int notWritten = 0;
    cursor.beginEditBlock();
    for (const auto& [caption, image] : context_.keyImages) {
        if (image.isNull())
            continue;
        const QString name = freeKeyImageName();
        const QString resource = prefix + QLatin1Char('/') + name;
        const QImage fitted = fitImage(image, QSize(360, 360), 2);
        if (!fitted.save(folder + QLatin1Char('/') + name, "PNG"))
            ++notWritten;
        editor_->document()->addResource(QTextDocument::ImageResource, QUrl(resource), fitted);
        QTextBlockFormat block;
        block.setAlignment(Qt::AlignLeft);
        block.setHeadingLevel(0);
        cursor.insertBlock(block);
        if (QTextList* list = cursor.currentList())
            list->remove(cursor.block());
        QTextImageFormat format;
        format.setName(resource);
        format.setWidth(fitted.width());
        format.setHeight(fitted.height());
        cursor.insertImage(format);
        cursor.insertBlock(block);
        insertedImageNames_ << resource;
        insertedImages_.insert(resource, image);
        Q_UNUSED(caption)
    }
    cursor.endEditBlock();
    if (notWritten > 0)
        showStatus(
            tr("%n imagem(ns) não pôde(puderam) ser gravada(s) na pasta do laudo: ela(s) fica(m) no texto só "
               "até fechar.",
               nullptr, notWritten));
}

void ReportDialog::appendKeyImagesSection(QTextCursor& cursor)
{
    const int n = static_cast<int>(context_.keyImages.size());
    if (n == 0)
        return;
    const QString folder = pathText(imagesFolder());
    QDir().mkpath(folder);
    const QString prefix = QString::fromStdString(imagesFolder().filename().string());
    cursor.beginEditBlock();
    QTextBlockFormat heading;
    heading.setHeadingLevel(3);
    heading.setTopMargin(10);
    QTextCharFormat headingChars;
    headingChars.setFontWeight(QFont::Bold);
    headingChars.setFontPointSize(13);
    cursor.insertBlock(heading, headingChars);
    QString title = QStringLiteral("Imagens-chave");
    if (isReportSectionHeading(title) && !title.endsWith(QLatin1Char(':')))
        title += QLatin1Char(':');
    cursor.insertText(title, headingChars);
    QTextBlockFormat plain;
    plain.setHeadingLevel(0);
    cursor.insertBlock(plain, QTextCharFormat());
    const int columns = n == 1 ? 1 : 2;
    QTextTableFormat tableFormat;
    tableFormat.setBorder(0);
    tableFormat.setCellPadding(3);
    tableFormat.setCellSpacing(4);
    tableFormat.setAlignment(Qt::AlignLeft);
    QTextTable* table = cursor.insertTable((n + columns - 1) / columns, columns, tableFormat);
    insertedImageNames_.clear();
    for (int i = 0; i < n; ++i) {
        const QImage& image = context_.keyImages[i].second;
        const QString name = freeKeyImageName();
        const QString resource = prefix + QLatin1Char('/') + name;
        const QImage boxed = letterboxImage(image, QSize(260, 260), 2);
        boxed.save(folder + QLatin1Char('/') + name, "PNG");
        editor_->document()->addResource(QTextDocument::ImageResource, QUrl(resource), boxed);
        QTextCursor cell = table->cellAt(i / columns, i % columns).firstCursorPosition();
        QTextImageFormat format;
        format.setName(resource);
        format.setWidth(260);
        format.setHeight(260);
        cell.insertImage(format);
        QTextCharFormat caption;
        caption.setFontPointSize(7);
        caption.setFontItalic(true);
        cell.insertBlock(QTextBlockFormat(), caption);
        insertedImageNames_ << resource;
        insertedImages_.insert(resource, image);
    }
    cursor.movePosition(QTextCursor::End);
    cursor.endEditBlock();
}

void ReportDialog::updateImageLinks(bool show)
{
    QTextDocument* document = editor_->document();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    const QString linkText = tr("↗ abrir imagem");
    bool removed = true;
    while (removed) {
        removed = false;
        for (QTextBlock b = document->begin(); b.isValid() && !removed; b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                if (!f.isValid() || !f.charFormat().isAnchor() || !f.text().contains(linkText))
                    continue;
                int start = f.position();
                if (start > b.position() && document->characterAt(start - 1) == QLatin1Char(' '))
                    --start;
                cursor.setPosition(start);
                cursor.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
                removed = true;
                break;
            }
    }
    if (show) {
        QTextCharFormat link;
        link.setFontPointSize(7);
        link.setForeground(QColor(0x29, 0xae, 0xaa));
        link.setFontUnderline(true);
        link.setAnchor(true);
        const int n = std::min<int>(context_.keyImages.size(), context_.keyImageLinks.size());
        for (int i = 0; i < n; ++i) {
            const QString target = context_.keyImageLinks[i];
            if (target.isEmpty())
                continue;
            link.setAnchorHref(target);
            QTextBlock at;
            bool blank = false;
            if (i < insertedImageNames_.size()) {
                at = blockAfterImage(document, insertedImageNames_[i]);
            } else {
                for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
                    if (b.text().trimmed() == context_.keyImages[i].first.trimmed()) {
                        at = b;
                        blank = true;
                        break;
                    }
            }
            if (!at.isValid())
                continue;
            cursor.setPosition(at.position() + at.length() - 1);
            if (blank)
                cursor.insertText(QStringLiteral(" "), QTextCharFormat());
            cursor.insertText(linkText, link);
        }
    }
    cursor.endEditBlock();
}

void ReportDialog::applyTemplateText(const QString& name, const QString& text)
{
    std::vector<modelo::Section> sections = modelo::parseSections(text.toStdString());
    if (sections.empty())
        return;
    if (sections.size() >= 2 && sections[0].titulo && sections[1].titulo) {
        titleOverride_ = QString::fromStdString(sections[0].texto);
        sections.erase(sections.begin());
    }
    Q_UNUSED(name)
    QTextDocument* document = editor_->document();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    if (!titleOverride_.isEmpty())
        ensureTitleLine(cursor, titleOverride_);
    // An empty body takes the template at its start; otherwise it goes in
    // at the caret.
    const QTextBlock start = bodyStart();
    const QTextBlock stop = priorReportBlock(document);
    bool empty = true;
    for (QTextBlock b = start; b.isValid() && b != stop; b = b.next())
        empty = empty && b.text().trimmed().isEmpty();
    if (empty && start.isValid())
        cursor.setPosition(start.position());
    else
        cursor = editor_->textCursor();
    QTextBlockFormat headingBlock;
    headingBlock.setHeadingLevel(3);
    headingBlock.setTopMargin(26);
    QTextCharFormat headingChars;
    headingChars.setFontWeight(QFont::Bold);
    headingChars.setFontPointSize(13);
    QTextBlockFormat plainBlock;
    plainBlock.setHeadingLevel(0);
    bool first = true;
    for (const modelo::Section& s : sections) {
        const QString t = QString::fromStdString(s.texto);
        for (const QString& line : s.titulo ? QStringList{t} : t.split(QLatin1Char('\n'))) {
            if (!first)
                cursor.insertBlock();
            first = false;
            cursor.setBlockFormat(s.titulo ? headingBlock : plainBlock);
            const QString shown = s.titulo && isReportSectionHeading(line) && !line.endsWith(QLatin1Char(':'))
                                      ? line + QLatin1Char(':')
                                      : line;
            cursor.insertText(shown, s.titulo ? headingChars : QTextCharFormat());
        }
    }
    cursor.endEditBlock();
    editor_->setTextCursor(cursor);
}

void ReportDialog::showHistory()
{
    verifier_->closeChecks();
    measureCheck_->clear();
    history_->refresh();
    history_->show();
}

void ReportDialog::readAloud()
{
    showStatus(tr("A leitura em voz alta ainda não está disponível nesta versão."));
}

void ReportDialog::updateSuggestionCounter()
{
    if (!counterButton_)
        return;
    const int n = report::countSuggestions(editor_->document());
    counterButton_->setVisible(n > 0);
    counterButton_->setText(tr("%1 a conferir ✓").arg(n));
    counterButton_->setAccessibleName(n == 1 ? tr("1 trecho para conferir")
                                             : tr("%1 trechos para conferir").arg(n));
}

void ReportDialog::updateKeyImagesButton()
{
    if (!keyImagesButton_)
        return;
    const int n = context_.keyImages.size();
    keyImagesButton_->setEnabled(n > 0);
    keyImagesButton_->setToolTip(
        n > 0 ? tr("Inserir as %n imagem(ns)-chave que vão com o laudo (marcadas com K; "
                   "limite em Preferências › Medidas), como estão na tela.",
                   nullptr, n)
              : tr("Nenhuma imagem-chave para o laudo: marque o corte com K (com a seta ou a "
                   "medida na tela) e ela entra aqui."));
}

void ReportDialog::syncFormatControls()
{
    if (!bold_)
        return;
    const QTextCharFormat f = editor_->currentCharFormat();
    const int weight = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() : QFont::Normal;
    bold_->setChecked(weight >= QFont::Bold);
    italic_->setChecked(f.fontItalic());
    underline_->setChecked(f.fontUnderline());
    const QStringList families = f.fontFamilies().toStringList();
    const QString family = families.isEmpty()
                               ? (f.fontFamily().isEmpty() ? QStringLiteral("Arial") : f.fontFamily())
                               : families.first();
    fontFamily_->setCurrentIndex(std::max(0, fontFamily_->findText(family)));
    const double size =
        f.fontPointSize() > 0 ? f.fontPointSize() : editor_->document()->defaultFont().pointSizeF();
    fontSize_->setCurrentIndex(
        std::max(0, static_cast<int>(fontSizes().indexOf(static_cast<int>(std::round(size))))));
}

void ReportDialog::setSaveState(SaveState state)
{
    saveState_ = state;
    QString colour, text, tip;
    switch (state) {
    case Saved:
        colour = QStringLiteral("#75d8af");
        text = tr("Salvo");
        tip = tr("Salvo neste computador");
        break;
    case Failed:
        colour = QStringLiteral("#ffb4a9");
        text = tr("Erro ao salvar");
        tip = tr("Não foi possível salvar");
        break;
    case Unsaved:
        colour = QStringLiteral("#d8bb75");
        text = tr("Não salvo");
        tip = tr("Alterações não salvas (o rascunho de segurança é gravado sozinho)");
        break;
    }
    if (saveDot_)
        saveDot_->setStyleSheet(QStringLiteral("background: %1; border-radius: 3px;").arg(colour));
    if (saveLabel_) {
        saveLabel_->setText(text);
        saveLabel_->setToolTip(tip);
    }
}

QString ReportDialog::patientNameForDisplay() const
{
    if (!reportPresentationMode())
        return context_.patientName;
    const QString source =
        context_.patientName.trimmed().isEmpty() ? context_.patientId : context_.patientName;
    if (source.trimmed().isEmpty() || !reportServices().demoPatientName)
        return {};
    return reportServices().demoPatientName(source);
}

void ReportDialog::updateWindowTitle()
{
    QStringList parts;
    for (const QString& p : {tr("Laudo"), patientNameForDisplay(), context_.examDescription})
        if (!p.trimmed().isEmpty())
            parts << p.trimmed();
    setWindowTitle(parts.join(QStringLiteral(" — ")));
}

void ReportDialog::showStatus(const QString& text)
{
    if (statusLine_)
        statusLine_->setText(text);
}

void ReportDialog::goToSuggestion(int position, bool select)
{
    const std::vector<report::Range> ranges = report::suggestionRanges(editor_->document());
    if (ranges.empty())
        return;
    const report::Range r = ranges[static_cast<std::size_t>(report::nextRangeIndex(ranges, position))];
    QTextCursor cursor(editor_->document());
    cursor.setPosition(r.first);
    if (select)
        cursor.setPosition(r.second, QTextCursor::KeepAnchor);
    editor_->setTextCursor(cursor);
    editor_->ensureCursorVisible();
    editor_->setFocus();
}

bool ReportDialog::acceptSuggestion()
{
    const QTextCursor cursor = editor_->textCursor();
    const int anchor = cursor.anchor(), position = cursor.position();
    const std::vector<report::Range> all = report::suggestionRanges(editor_->document());
    const std::vector<report::Range> hit = report::rangesAtCursor(all, anchor, position);
    if (hit.empty()) {
        showStatus(
            all.empty()
                ? tr("Nenhuma sugestão do Sovra para conferir")
                : tr("Ponha o cursor num trecho marcado (%1: próxima)").arg(nativeKey("Ctrl+Shift+H")));
        return false;
    }
    report::acceptSuggestions(editor_->document(), hit);
    updateSuggestionCounter();
    const int left = report::countSuggestions(editor_->document());
    if (left > 0) {
        showStatus(tr("Trecho aceito · faltam %1").arg(left));
        goToSuggestion(std::max(anchor, position), false);
    } else {
        showStatus(tr("Rascunho do Sovra conferido"));
    }
    return true;
}

bool ReportDialog::rejectSuggestion()
{
    const QTextCursor cursor = editor_->textCursor();
    const int anchor = cursor.anchor(), position = cursor.position();
    const std::vector<report::Range> all = report::suggestionRanges(editor_->document());
    const std::vector<report::Range> hit = report::rangesAtCursor(all, anchor, position);
    if (hit.empty()) {
        showStatus(
            all.empty()
                ? tr("Nenhuma sugestão do Sovra para conferir")
                : tr("Ponha o cursor num trecho marcado (%1: próxima)").arg(nativeKey("Ctrl+Shift+H")));
        return false;
    }
    report::rejectSuggestions(editor_->document(), hit);
    updateSuggestionCounter();
    showStatus(tr("Trecho rejeitado (%1 volta)")
                   .arg(QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText)));
    if (report::countSuggestions(editor_->document()) > 0) {
        const int m = std::min(anchor, position);
        goToSuggestion(m < 2 ? 0 : m - 1, false);
    }
    return true;
}

bool ReportDialog::nextSuggestion()
{
    if (report::countSuggestions(editor_->document()) == 0) {
        showStatus(tr("Nenhuma sugestão do Sovra para conferir"));
        return false;
    }
    const QTextCursor cursor = editor_->textCursor();
    goToSuggestion(std::max(cursor.anchor(), cursor.position()), true);
    return true;
}

int ReportDialog::acceptAllSuggestions()
{
    const int n = report::countSuggestions(editor_->document());
    if (n == 0) {
        showStatus(tr("Nenhuma sugestão do Sovra para conferir"));
        return 0;
    }
    report::clearSuggestions(editor_->document());
    updateSuggestionCounter();
    showStatus(tr("Todas as sugestões aceitas (%1 desfaz)")
                   .arg(QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText)));
    return n;
}

int ReportDialog::markDraftChanges(const QString& templateText)
{
    const std::string source = templateText.toStdString();
    if (modelo::normalizeText(source).empty())
        return 0;
    QTextDocument* document = editor_->document();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    const QTextBlock stop = priorReportBlock(document);
    int marked = 0;
    for (QTextBlock b = bodyStart(); b.isValid() && b != stop; b = b.next()) {
        if (b.blockFormat().headingLevel() > 0) {
            if (sameHeading(b.text(), QStringLiteral("Imagens-chave")))
                break;
            continue;
        }
        const QString text = b.text();
        if (text.trimmed().isEmpty() || text.contains(QChar(0xFFFC)))
            continue;
        int at = b.position();
        for (const modelo::TextRun& run : modelo::markChangedSentences(source, text.toStdString())) {
            const int length = QString::fromStdString(run.texto).size();
            if (run.alterado) {
                QTextCursor piece(document);
                piece.setPosition(at);
                piece.setPosition(at + length, QTextCursor::KeepAnchor);
                piece.mergeCharFormat(report::amberFormat());
                ++marked;
            }
            at += length;
        }
    }
    cursor.endEditBlock();
    updateSuggestionCounter();
    return marked;
}

void ReportDialog::refreshToolsDot()
{
    if (!toolsDot_ || !verifier_)
        return;
    const QString style = accentToolButtonStyle(false);
    if (toolsDot_->styleSheet() != style)
        toolsDot_->setStyleSheet(style);
    if (!isVisible() || isMinimized())
        return;
    if (verifier_->isVisible())
        verifier_->refreshToolItems(false);
    const std::vector<pendencias::Item> items = verifier_->pendingToolItems();
    if (!items.empty()) {
        const QString name = tr("Ferramentas: %n a conferir", nullptr, static_cast<int>(items.size()));
        QStringList titles;
        for (const pendencias::Item& i : items)
            titles << QStringLiteral("• ") + i.titulo;
        toolsDot_->setAccessibleName(name);
        toolsDot_->setToolTip(Qt::convertFromPlainText(
            name + QLatin1Char('\n') + titles.join(QLatin1Char('\n')) + QStringLiteral("\n\n") +
                tr("Clique para ver a lista ao lado do texto, com \"Ir\" em cada item. Não impede salvar, "
                   "copiar nem "
                   "gerar o PDF."),
            Qt::WhiteSpaceNormal));
        toolsDot_->setGeometry(checkButton_->width() - 7, 1, 6, 6);
        toolsDot_->raise();
    }
    toolsDot_->setVisible(!items.empty());
}

void ReportDialog::closeEvent(QCloseEvent* event)
{
    if (askToSave())
        event->accept();
    else
        event->ignore();
}

void ReportDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    focusBody();
    refreshToolsDot();
    toolsDotTimer_->start();
}

void ReportDialog::hideEvent(QHideEvent* event)
{
    toolsDotTimer_->stop();
    QDialog::hideEvent(event);
}

void ReportDialog::reject()
{
    if (askToSave())
        QDialog::reject();
}

} // namespace qd::app
