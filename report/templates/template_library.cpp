// The template library file and its records.
#include "report/templates/template_library.h"

#include "report/store/json_store.h"
#include "report/templates/template_text.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

#include <limits>

namespace qd::app::modelo {

namespace {

std::string trimmed(const std::string& s)
{
    return QString::fromStdString(s).trimmed().toStdString();
}

std::string stringOf(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString().toStdString() : std::string();
}

std::vector<std::string> listOf(const QJsonObject& o, const char* key)
{
    std::vector<std::string> out;
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isArray())
        return out;
    for (const QJsonValue& e : v.toArray()) {
        const std::string s = e.isString() ? trimmed(e.toString().toStdString()) : std::string();
        if (!s.empty())
            out.push_back(s);
    }
    return out;
}

QJsonArray arrayOf(const std::vector<std::string>& items)
{
    QJsonArray a;
    for (const std::string& s : items)
        a.append(QString::fromStdString(s));
    return a;
}

// The integer value of a JSON number that holds a whole 32-bit value.
std::optional<std::int32_t> wholeNumber(const QJsonValue& v)
{
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    if (d != static_cast<double>(static_cast<std::int64_t>(d)) ||
        d < std::numeric_limits<std::int32_t>::min() || d > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(d);
}

} // namespace

std::string newTemplateId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower().toStdString();
}

std::filesystem::path templatesDir(const std::filesystem::path& base)
{
    return base / "modelos";
}

QString libraryFile(const std::filesystem::path& templatesFolder)
{
    return QFile::decodeName(QByteArray::fromStdString((templatesFolder / "biblioteca.json").native()));
}

std::optional<Library> loadLibrary(const std::filesystem::path& templatesFolder, QString* error)
{
    bool unreadable = false;
    const std::optional<QJsonObject> object = loadStoreJson(libraryFile(templatesFolder), &unreadable);
    if (object)
        return libraryFromJson(*object, error);
    if (unreadable) {
        if (error)
            *error = QCoreApplication::translate(
                "ReportTemplates",
                "Não foi possível ler a biblioteca de modelos. Os arquivos foram preservados.");
        return std::nullopt;
    }
    Library fresh;
    fresh.createdAt = fresh.updatedAt = utcTimestamp();
    return fresh;
}

bool saveLibrary(const std::filesystem::path& templatesFolder, Library& library, QString* error)
{
    Library copy = library;
    copy.revision = std::max(copy.revision, 0) + 1;
    copy.updatedAt = utcTimestamp();
    if (copy.createdAt.isEmpty())
        copy.createdAt = copy.updatedAt;
    const QString path = libraryFile(templatesFolder);
    const QJsonObject json = libraryToJson(copy);
    // A file the loader would refuse must never replace a good one.
    if (QJsonDocument(json).toJson(QJsonDocument::Indented).size() > kLibraryMaxBytes) {
        if (error)
            *error = QCoreApplication::translate(
                "ReportTemplates",
                "A biblioteca de modelos ficaria grande demais para ser lida de novo; nada foi "
                "salvo. Apague ou encurte alguns modelos.");
        return false;
    }
    if (!saveStoreJson(path, json)) {
        if (error)
            *error = QCoreApplication::translate("ReportTemplates",
                                                 "Falha ao salvar a biblioteca de modelos em %1.")
                         .arg(path);
        return false;
    }
    library.revision = copy.revision;
    library.updatedAt = copy.updatedAt;
    library.createdAt = copy.createdAt;
    return true;
}

QJsonObject libraryToJson(const Library& library)
{
    QJsonArray modelos;
    for (const Template& t : library.modelos) {
        QJsonObject o;
        o.insert(QStringLiteral("id"), QString::fromStdString(t.id));
        o.insert(QStringLiteral("nome"), QString::fromStdString(t.nome));
        o.insert(QStringLiteral("modalidade"), QString::fromStdString(t.modalidade));
        o.insert(QStringLiteral("palavras"), arrayOf(t.palavras));
        o.insert(QStringLiteral("exames"), arrayOf(t.exames));
        o.insert(QStringLiteral("texto"), QString::fromStdString(t.texto));
        o.insert(QStringLiteral("criadoEm"), QString::fromStdString(t.criadoEm));
        o.insert(QStringLiteral("alteradoEm"), QString::fromStdString(t.alteradoEm));
        modelos.append(o);
    }
    QJsonObject root;
    root.insert(QStringLiteral("ferramenta"), QStringLiteral("modelos_laudo"));
    root.insert(QStringLiteral("schemaVersion"), 1);
    root.insert(QStringLiteral("revision"), library.revision);
    root.insert(QStringLiteral("createdAt"), library.createdAt);
    root.insert(QStringLiteral("updatedAt"), library.updatedAt);
    root.insert(QStringLiteral("modelos"), modelos);
    return root;
}

std::optional<Library> libraryFromJson(const QJsonObject& object, QString* error)
{
    const QJsonValue version = object.value(QStringLiteral("schemaVersion"));
    const std::optional<std::int32_t> versionNumber = wholeNumber(version);
    if (object.value(QStringLiteral("ferramenta")).toString() != QLatin1String("modelos_laudo") ||
        !object.value(QStringLiteral("ferramenta")).isString() || !versionNumber || *versionNumber != 1 ||
        !object.value(QStringLiteral("modelos")).isArray()) {
        if (error)
            *error = QCoreApplication::translate(
                "ReportTemplates",
                "Biblioteca de modelos inválida ou de versão não suportada. Os dados salvos foram "
                "preservados.");
        return std::nullopt;
    }
    Library library;
    const std::optional<std::int32_t> revision = wholeNumber(object.value(QStringLiteral("revision")));
    library.revision = revision && *revision > 0 ? *revision : 0;
    library.createdAt = object.value(QStringLiteral("createdAt")).toString();
    library.updatedAt = object.value(QStringLiteral("updatedAt")).toString();
    for (const QJsonValue& element : object.value(QStringLiteral("modelos")).toArray()) {
        const QJsonObject o = element.toObject();
        Template t;
        t.id = stringOf(o, "id");
        t.nome = trimmed(stringOf(o, "nome"));
        t.modalidade = normalizeModality(stringOf(o, "modalidade"));
        t.palavras = listOf(o, "palavras");
        t.exames = listOf(o, "exames");
        t.texto = stringOf(o, "texto");
        t.criadoEm = stringOf(o, "criadoEm");
        t.alteradoEm = stringOf(o, "alteradoEm");
        if (t.nome.empty() && normalizeText(t.texto).empty())
            continue;
        bool repeated = false;
        for (const Template& kept : library.modelos)
            repeated = repeated || kept.id == t.id;
        if (t.id.empty() || repeated)
            t.id = newTemplateId();
        library.modelos.push_back(std::move(t));
    }
    return library;
}

Template* findTemplate(Library& library, const QString& id)
{
    const std::string key = id.toStdString();
    for (Template& t : library.modelos)
        if (t.id == key)
            return &t;
    return nullptr;
}

const Template* findTemplate(const Library& library, const QString& id)
{
    return findTemplate(const_cast<Library&>(library), id);
}

QString addTemplate(Library& library, Template&& t)
{
    t.id = newTemplateId();
    t.alteradoEm = t.criadoEm = utcTimestamp().toStdString();
    library.modelos.push_back(std::move(t));
    return QString::fromStdString(library.modelos.back().id);
}

bool removeTemplate(Library& library, const QString& id)
{
    const std::string key = id.toStdString();
    for (auto it = library.modelos.begin(); it != library.modelos.end(); ++it) {
        if (it->id == key) {
            library.modelos.erase(it);
            return true;
        }
    }
    return false;
}

int mergeTemplates(Library& target, const Library& source)
{
    int added = 0;
    for (const Template& incoming : source.modelos) {
        const std::string name = normalizeText(incoming.nome);
        bool duplicate = false;
        bool clash = false;
        for (const Template& t : target.modelos) {
            if (normalizeText(t.nome) != name)
                continue;
            clash = true;
            duplicate = duplicate || t.texto == incoming.texto;
        }
        if (duplicate)
            continue;
        Template t = incoming;
        if (clash)
            t.nome += QCoreApplication::translate("ReportTemplates", " (importado)").toStdString();
        const std::string created = t.criadoEm;
        addTemplate(target, std::move(t));
        if (!created.empty())
            target.modelos.back().criadoEm = created;
        ++added;
    }
    return added;
}

bool readLimitedFile(const QString& path, QByteArray& out, QString* error, qint64 limit)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QCoreApplication::translate("ReportTemplates", "Não foi possível abrir %1.").arg(name);
        return false;
    }
    if (file.size() > limit) {
        if (error)
            *error =
                QCoreApplication::translate("ReportTemplates", "%1 é grande demais para um modelo de laudo.")
                    .arg(name);
        return false;
    }
    // A file that grew after the size check is still cut at the limit.
    out = file.read(limit + 1);
    if (out.size() > limit) {
        out.clear();
        if (error)
            *error =
                QCoreApplication::translate("ReportTemplates", "%1 é grande demais para um modelo de laudo.")
                    .arg(name);
        return false;
    }
    return true;
}

std::optional<Library> readLibraryFile(const QString& path, QString* error)
{
    QByteArray bytes;
    if (!readLimitedFile(path, bytes, error, kImportMaxBytes))
        return std::nullopt;
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parse);
    if (parse.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error)
            *error = QCoreApplication::translate("ReportTemplates", "%1 não é uma biblioteca de modelos.")
                         .arg(QFileInfo(path).fileName());
        return std::nullopt;
    }
    return libraryFromJson(doc.object(), error);
}

} // namespace qd::app::modelo
