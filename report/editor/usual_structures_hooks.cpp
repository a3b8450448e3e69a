// Usual structures of the report window: resolution, check and editor.
#include "report/editor/usual_structures_hooks.h"

#include "report/editor/report_services.h"
#include "report/store/json_store.h"
#include "report/templates/template_library.h"
#include "report/templates/template_text.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <mutex>

namespace qd::app::habituais {

namespace rh = qd::report::habituais;

namespace {

struct LibraryCache
{
    std::mutex mutex;
    QString path;
    Carimbo file;
    Carimbo backup;
    bool loaded = false;
    std::vector<modelo::Template> templates;
};

LibraryCache& cache()
{
    static LibraryCache c;
    return c;
}

std::vector<modelo::Template> cachedTemplates(const std::filesystem::path& base)
{
    const std::filesystem::path folder = modelo::templatesDir(base);
    const QString path = modelo::libraryFile(folder);
    const Carimbo file = carimbo(path);
    const Carimbo backup = carimbo(path + QStringLiteral(".bak"));
    LibraryCache& c = cache();
    std::lock_guard<std::mutex> lock(c.mutex);
    if (!c.loaded || c.path != path || !(c.file == file) || !(c.backup == backup)) {
        c.path = path;
        c.file = file;
        c.backup = backup;
        c.loaded = true;
        const std::optional<modelo::Library> library = modelo::loadLibrary(folder);
        c.templates = library ? library->modelos : std::vector<modelo::Template>{};
    }
    return c.templates;
}

QString languageName(std::int32_t language)
{
    if (language == 2)
        return QObject::tr("inglês");
    if (language == 3)
        return QObject::tr("espanhol");
    return QObject::tr("português");
}

} // namespace

QString arquivo(const std::filesystem::path& base)
{
    return QFile::decodeName(
        QByteArray::fromStdString((base / "modelos" / "achados-habituais.json").native()));
}

Carimbo carimbo(const QString& path)
{
    const QFileInfo info(path);
    Carimbo c;
    c.existe = info.exists();
    c.tamanho = c.existe ? info.size() : -1;
    c.modificado = c.existe ? info.lastModified().toMSecsSinceEpoch() : 0;
    return c;
}

QJsonObject ler(const std::filesystem::path& base, bool* ok)
{
    bool unreadable = false;
    const std::optional<QJsonObject> object = loadStoreJson(arquivo(base), &unreadable);
    if (object) {
        const bool known =
            object->value(QStringLiteral("ferramenta")).toString() == QLatin1String("achados_habituais") &&
            object->value(QStringLiteral("schemaVersion")).isDouble() &&
            object->value(QStringLiteral("schemaVersion")).toDouble() == 1;
        if (ok)
            *ok = known;
        return known ? *object : QJsonObject();
    }
    if (ok)
        *ok = !unreadable;
    return {};
}

Lista resolver(const Contexto& contexto, const std::string& texto)
{
    Lista lista;
    lista.lingua = rh::detectLanguage(texto);
    if (lista.lingua == 0)
        return lista;
    const std::string modality = modelo::normalizeModality(contexto.modalidade.toStdString());
    const std::string description = contexto.descricao.toStdString();
    const std::vector<std::string> keys = rh::examKeys(description, modality);
    const std::vector<modelo::Template> templates = cachedTemplates(contexto.base);
    std::optional<modelo::Choice> best;
    if (!templates.empty()) {
        const std::vector<modelo::Choice> ranked = modelo::matchTemplates(templates, description, modality);
        if (const modelo::Choice* b = modelo::bestChoice(ranked))
            best = *b;
    }
    if (!keys.empty()) {
        std::string joined;
        for (const std::string& k : keys)
            joined += (joined.empty() ? "" : "+") + k;
        lista.chave = QStringLiteral("tipo:") + QString::fromStdString(joined);
    } else if (best) {
        lista.chave = QStringLiteral("modelo:") + QString::fromStdString(best->id);
    } else {
        const std::string normal = modelo::normalizeText(description);
        if (normal.empty())
            return lista;
        lista.chave = QStringLiteral("exame:") + QString::fromStdString(modality) + QLatin1Char(':') +
                      QString::fromStdString(normal);
    }
    if (best && rh::detectLanguage(rh::findingsText(best->texto, 0, {})) == lista.lingua)
        lista.iniciais = rh::listFromTemplate(best->texto, keys, lista.lingua);
    if (lista.iniciais.empty())
        lista.iniciais = rh::defaultList(keys, lista.lingua);
    lista.estruturas = lista.iniciais;
    const QJsonObject root = ler(contexto.base, nullptr);
    const QJsonValue saved =
        root.value(QStringLiteral("listas"))
            .toObject()
            .value(lista.chave + QLatin1Char('|') + QString::fromStdString(rh::languageTag(lista.lingua)));
    if (saved.isObject()) {
        std::string text;
        for (const QJsonValue& item : saved.toObject().value(QStringLiteral("itens")).toArray())
            text += item.toString().toStdString() + "\n";
        lista.estruturas = rh::parseList(text, lista.lingua);
    }
    return lista;
}

rh::Resultado conferir(const Contexto& contexto, const qd::report::verificador::Entrada& entrada)
{
    const std::string text = rh::reportFindingsText(entrada);
    const Lista lista = resolver(contexto, text);
    if (lista.lingua == 0 || !lista.chave.isEmpty())
        return rh::check(text, lista.lingua, lista.estruturas);
    return {};
}

bool editar(QWidget* parent, const Contexto& contexto, const qd::report::verificador::Entrada& entrada)
{
    const QString title = QObject::tr("Estruturas habituais");
    const Lista lista = resolver(contexto, rh::reportFindingsText(entrada));
    const auto inform = [&](const QString& text) {
        askReport(parent, {QMessageBox::Information, title, text, {}, QMessageBox::Ok, QMessageBox::Ok, {}});
    };
    if (lista.lingua == 0) {
        inform(QObject::tr("Escreva um pouco do laudo antes: a lista vale para a língua do texto."));
        return false;
    }
    if (lista.chave.isEmpty()) {
        inform(QObject::tr("Sem a descrição do exame não dá para guardar uma lista."));
        return false;
    }
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.resize(380, 440);
    auto* layout = new QVBoxLayout(&dialog);
    auto* exam = new QLabel(contexto.descricao.trimmed().isEmpty() ? QObject::tr("Este exame")
                                                                   : contexto.descricao.trimmed(),
                            &dialog);
    exam->setTextFormat(Qt::PlainText);
    exam->setStyleSheet(QStringLiteral("font-weight: bold;"));
    exam->setWordWrap(true);
    exam->setToolTip(QObject::tr("A lista vale para os próximos laudos deste tipo de exame."));
    layout->addWidget(exam);
    auto* hint = new QLabel(
        QObject::tr("Uma estrutura por linha, as que você cita mesmo quando normais. Sinônimos depois "
                    "de \";\". Lista para laudos em %1.")
            .arg(languageName(lista.lingua)),
        &dialog);
    hint->setTextFormat(Qt::PlainText);
    hint->setStyleSheet(QStringLiteral("color: #a0a0a0; font-size: 11px;"));
    hint->setWordWrap(true);
    hint->setToolTip(QObject::tr("Termine com * para valer o começo da palavra: pancreát* acha pancreático e "
                                 "pancreatite. Acento, maiúsculas e plural não importam."));
    layout->addWidget(hint);
    auto* editor = new QPlainTextEdit(QString::fromStdString(rh::listText(lista.estruturas)), &dialog);
    editor->setObjectName(QStringLiteral("habituaisLista"));
    editor->setToolTip(
        QObject::tr("Exemplo: vesícula biliar; colecisto. Só estruturas anatômicas: a conferência só "
                    "diz o que não foi citado."));
    layout->addWidget(editor, 1);
    auto* row = new QHBoxLayout;
    auto* initial = new QPushButton(QObject::tr("Lista inicial"), &dialog);
    initial->setAutoDefault(false);
    initial->setEnabled(!lista.iniciais.empty());
    initial->setToolTip(
        lista.iniciais.empty()
            ? QObject::tr("Não há lista inicial para este exame.")
            : QObject::tr("Volta à lista tirada do seu modelo de laudo deste exame ou à lista inicial do "
                          "programa. Só grava ao salvar."));
    QObject::connect(initial, &QPushButton::clicked, editor, [editor, &lista] {
        editor->setPlainText(QString::fromStdString(rh::listText(lista.iniciais)));
    });
    row->addWidget(initial);
    row->addStretch(1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Save)
        ->setToolTip(QObject::tr("Grava a lista neste computador. O laudo não muda."));
    buttons->button(QDialogButtonBox::Cancel)->setToolTip(QObject::tr("Fecha sem gravar."));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    row->addWidget(buttons);
    layout->addLayout(row);
    if (dialog.exec() != QDialog::Accepted)
        return false;

    const std::vector<rh::Estrutura> parsed =
        rh::parseList(editor->toPlainText().toStdString(), lista.lingua);
    bool ok = false;
    QJsonObject root = ler(contexto.base, &ok);
    const auto warn = [&](const QString& text) {
        askReport(parent, {QMessageBox::Warning, title, text, {}, QMessageBox::Ok, QMessageBox::Ok, {}});
    };
    if (!ok) {
        warn(QObject::tr("Não foi possível ler as listas salvas. Os arquivos foram preservados."));
        return false;
    }
    QJsonObject lists = root.value(QStringLiteral("listas")).toObject();
    const QString member =
        lista.chave + QLatin1Char('|') + QString::fromStdString(rh::languageTag(lista.lingua));
    if (rh::listText(parsed) == rh::listText(lista.iniciais)) {
        lists.remove(member);
    } else {
        QJsonArray items;
        for (const rh::Estrutura& e : parsed)
            items.append(QString::fromStdString(rh::listText({e})));
        QJsonObject entry;
        entry.insert(QStringLiteral("exame"), contexto.descricao.trimmed());
        entry.insert(QStringLiteral("itens"), items);
        entry.insert(QStringLiteral("alteradoEm"), utcTimestamp());
        lists.insert(member, entry);
    }
    QJsonObject fresh;
    fresh.insert(QStringLiteral("ferramenta"), QStringLiteral("achados_habituais"));
    fresh.insert(QStringLiteral("schemaVersion"), 1);
    fresh.insert(QStringLiteral("listas"), lists);
    if (!saveStoreJson(arquivo(contexto.base), fresh)) {
        warn(QObject::tr("Não foi possível gravar a lista."));
        return false;
    }
    return true;
}

} // namespace qd::app::habituais
