// The template library window.
#include "report/editor/report_template_dialog.h"

#include "report/editor/report_services.h"
#include "report/store/json_store.h"
#include "report/templates/template_files.h"
#include "report/templates/template_text.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qd::app {

namespace {

std::string joinList(const std::vector<std::string>& items)
{
    std::string out;
    for (const std::string& s : items)
        out += (out.empty() ? "" : "; ") + s;
    return out;
}

std::vector<std::string> splitList(const QString& text)
{
    std::vector<std::string> out;
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            out.push_back(part.trimmed().toStdString());
    return out;
}

} // namespace

ReportTemplateDialog::ReportTemplateDialog(std::filesystem::path templatesFolder,
                                           const QString& examDescription, const QString& modality,
                                           QWidget* parent)
    : QDialog(parent), folder_(std::move(templatesFolder)), description_(examDescription), modality_(modality)
{
    setWindowTitle(tr("Modelos de laudo"));
    resize(820, 560);
    auto* layout = new QVBoxLayout(this);
    suggestion_ = new QLabel(this);
    suggestion_->setTextFormat(Qt::PlainText);
    suggestion_->setWordWrap(true);
    layout->addWidget(suggestion_);
    auto* body = new QHBoxLayout;
    list_ = new QListWidget(this);
    list_->setMinimumWidth(240);
    body->addWidget(list_);
    auto* form = new QFormLayout;
    name_ = new QLineEdit(this);
    form->addRow(tr("Nome"), name_);
    modalityBox_ = new QComboBox(this);
    modalityBox_->setEditable(true);
    modalityBox_->addItems({QString(), QStringLiteral("TC"), QStringLiteral("RM"), QStringLiteral("US"),
                            QStringLiteral("RX"), QStringLiteral("MG"), QStringLiteral("PET"),
                            QStringLiteral("MN")});
    form->addRow(tr("Modalidade"), modalityBox_);
    keywords_ = new QLineEdit(this);
    keywords_->setToolTip(
        tr("Palavras da descrição do exame que chamam este modelo, separadas por vírgula; com \"-\" "
           "na frente, excluem."));
    form->addRow(tr("Palavras-chave"), keywords_);
    exams_ = new QLineEdit(this);
    exams_->setToolTip(
        tr("Descrições de exame para as quais este modelo vem sempre primeiro, separadas por \";\"."));
    form->addRow(tr("Exames"), exams_);
    text_ = new QPlainTextEdit(this);
    text_->setPlaceholderText(
        QStringLiteral("# TOMOGRAFIA COMPUTADORIZADA DO ABDOME\n\n# TÉCNICA\n\nExame "
                       "realizado...\n\n# ACHADOS\n\nFígado de dimensões normais...\n\n# "
                       "IMPRESSÃO\n\nExame sem alterações significativas."));
    form->addRow(tr("Texto"), text_);
    body->addLayout(form, 1);
    layout->addLayout(body, 1);
    message_ = new QLabel(this);
    message_->setTextFormat(Qt::PlainText);
    message_->setWordWrap(true);
    layout->addWidget(message_);
    auto* buttons = new QHBoxLayout;
    const auto button = [&](const QString& text, auto slot, bool editing) {
        auto* b = new QPushButton(text, this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        if (editing)
            editButtons_ << b;
        return b;
    };
    button(
        tr("Novo"),
        [this] {
            const modelo::Library before = library_;
            modelo::Template t;
            t.nome = tr("Novo modelo").toStdString();
            t.modalidade = modelo::normalizeModality(modality_.toStdString());
            t.texto = "# ACHADOS\n\n";
            const QString id = modelo::addTemplate(library_, std::move(t));
            if (commit(before))
                fillList(id);
        },
        true);
    button(
        tr("Duplicar"),
        [this] {
            const modelo::Template* t = modelo::findTemplate(library_, currentId());
            if (!t)
                return;
            const modelo::Library before = library_;
            modelo::Template copy = *t;
            copy.nome += tr(" (cópia)").toStdString();
            const QString id = modelo::addTemplate(library_, std::move(copy));
            if (commit(before))
                fillList(id);
        },
        true);
    button(
        tr("Apagar"),
        [this] {
            const modelo::Library before = library_;
            if (modelo::removeTemplate(library_, currentId()) && commit(before))
                fillList();
        },
        true);
    button(
        tr("Importar..."),
        [this] {
            const QString path = reportServices().openPath
                                     ? reportServices().openPath(this, tr("Importar modelos"),
                                                                 tr("Modelos (*.docx *.txt *.md *.json)"))
                                     : QString();
            if (!path.isEmpty())
                importFile(path);
        },
        true);
    button(
        tr("Exportar..."),
        [this] {
            const modelo::Template* t = modelo::findTemplate(library_, currentId());
            if (!t || !reportServices().savePath)
                return;
            const QString path = reportServices().savePath(
                this, tr("Exportar modelo"), QString::fromStdString(t->nome) + QStringLiteral(".docx"),
                tr("Word (*.docx);;Texto (*.txt)"), QStringLiteral("docx"));
            if (!path.isEmpty())
                exportSelected(path);
        },
        false);
    button(
        tr("Todos os modelos (.json)..."),
        [this] {
            if (!reportServices().savePath)
                return;
            const QString path =
                reportServices().savePath(this, tr("Exportar a biblioteca"), QStringLiteral("modelos.json"),
                                          tr("Biblioteca (*.json)"), QStringLiteral("json"));
            if (!path.isEmpty())
                exportAll(path);
        },
        false);
    buttons->addStretch(1);
    button(
        tr("Salvar"), [this] { saveCurrent(); }, true);
    auto* close = new QPushButton(tr("Fechar"), this);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(list_, &QListWidget::currentRowChanged, this, &ReportTemplateDialog::showTemplate);

    QString error;
    if (std::optional<modelo::Library> loaded = modelo::loadLibrary(folder_, &error)) {
        library_ = std::move(*loaded);
        editable_ = true;
    } else {
        say(error, true);
    }
    for (QPushButton* b : editButtons_)
        b->setEnabled(editable_);
    fillList();
}

void ReportTemplateDialog::say(const QString& text, bool problem)
{
    message_->setStyleSheet(problem ? QStringLiteral("color: #ffb4a9;") : QStringLiteral("color: #75d8af;"));
    message_->setText(text);
}

QString ReportTemplateDialog::currentId() const
{
    const QListWidgetItem* item = list_->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void ReportTemplateDialog::fillList(const QString& selectId)
{
    list_->blockSignals(true);
    list_->clear();
    const std::vector<modelo::Choice> ranked =
        modelo::matchTemplates(library_.modelos, description_.toStdString(), modality_.toStdString());
    QStringList suggested;
    int select = ranked.empty() ? -1 : 0;
    for (const modelo::Choice& c : ranked) {
        const modelo::Template* t = modelo::findTemplate(library_, QString::fromStdString(c.id));
        QString text = QString::fromStdString(c.nome);
        if (t && !t->modalidade.empty())
            text += QStringLiteral(" [%1]").arg(QString::fromStdString(t->modalidade));
        auto* item = new QListWidgetItem(text, list_);
        item->setData(Qt::UserRole, QString::fromStdString(c.id));
        if (c.pontos > 0)
            suggested << QString::fromStdString(c.nome);
        if (QString::fromStdString(c.id) == selectId)
            select = list_->count() - 1;
    }
    list_->blockSignals(false);
    suggestion_->setText(suggested.isEmpty()
                             ? tr("Nenhum modelo sugerido para este exame.")
                             : tr("Sugeridos para este exame: %1").arg(suggested.join(QStringLiteral(", "))));
    list_->setCurrentRow(select);
    showTemplate(select);
}

void ReportTemplateDialog::showTemplate(int row)
{
    const modelo::Template* t =
        row >= 0 ? modelo::findTemplate(library_, list_->item(row)->data(Qt::UserRole).toString()) : nullptr;
    name_->setText(t ? QString::fromStdString(t->nome) : QString());
    modalityBox_->setCurrentText(t ? QString::fromStdString(t->modalidade) : QString());
    keywords_->setText(t ? QString::fromStdString(joinList(t->palavras)) : QString());
    exams_->setText(t ? QString::fromStdString(joinList(t->exames)) : QString());
    text_->setPlainText(t ? QString::fromStdString(t->texto) : QString());
    for (QWidget* w :
         {static_cast<QWidget*>(name_), static_cast<QWidget*>(modalityBox_), static_cast<QWidget*>(keywords_),
          static_cast<QWidget*>(exams_), static_cast<QWidget*>(text_)})
        w->setEnabled(t && editable_);
}

bool ReportTemplateDialog::commit(const modelo::Library& before)
{
    QString error;
    if (modelo::saveLibrary(folder_, library_, &error)) {
        say(tr("Biblioteca salva."), false);
        return true;
    }
    // What could not be saved is not kept either: the list shows the file.
    library_ = before;
    say(error, true);
    fillList();
    return false;
}

bool ReportTemplateDialog::saveCurrent()
{
    if (!editable_)
        return false;
    modelo::Template* t = modelo::findTemplate(library_, currentId());
    if (!t)
        return false;
    const modelo::Library before = library_;
    const QString id = currentId();
    t->nome = name_->text().trimmed().toStdString();
    t->modalidade = modelo::normalizeModality(modalityBox_->currentText().toStdString());
    t->palavras = modelo::parseKeywords(keywords_->text().toStdString());
    t->exames = splitList(exams_->text());
    t->texto = modelo::tidyTemplateText(text_->toPlainText().toStdString());
    t->alteradoEm = utcTimestamp().toStdString();
    if (!commit(before))
        return false;
    fillList(id);
    return true;
}

bool ReportTemplateDialog::importFile(const QString& path)
{
    if (!editable_)
        return false;
    const modelo::Library before = library_;
    QString error;
    int added = 0;
    if (QFileInfo(path).suffix().compare(QLatin1String("json"), Qt::CaseInsensitive) == 0) {
        const std::optional<modelo::Library> incoming = modelo::readLibraryFile(path, &error);
        if (!incoming) {
            say(error, true);
            return false;
        }
        added = modelo::mergeTemplates(library_, *incoming);
    } else {
        const QString text = modelo::readTemplateFile(path, &error);
        if (text.isNull()) {
            say(error, true);
            return false;
        }
        modelo::Template t;
        t.nome = QFileInfo(path).completeBaseName().toStdString();
        t.modalidade = modelo::normalizeModality(modality_.toStdString());
        t.texto = text.toStdString();
        modelo::addTemplate(library_, std::move(t));
        added = 1;
    }
    if (added == 0) {
        say(tr("Nenhum modelo novo no arquivo."), false);
        return false;
    }
    if (!commit(before))
        return false;
    fillList(QString::fromStdString(library_.modelos.back().id));
    say(tr("%n modelo(s) importado(s).", nullptr, added), false);
    return true;
}

bool ReportTemplateDialog::exportSelected(const QString& path)
{
    const modelo::Template* t = modelo::findTemplate(library_, currentId());
    if (!t)
        return false;
    QString error;
    if (!modelo::writeTemplateFile(*t, path, &error)) {
        say(error, true);
        return false;
    }
    say(tr("Modelo exportado."), false);
    return true;
}

bool ReportTemplateDialog::exportAll(const QString& path)
{
    QString error;
    if (!modelo::writeLibraryFile(library_, path, &error)) {
        say(error, true);
        return false;
    }
    say(tr("Biblioteca exportada."), false);
    return true;
}

} // namespace qd::app
