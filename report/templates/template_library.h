// The physician's report templates: the template and library records, the
// library file "modelos/biblioteca.json" with its version rule, and the
// operations every user of templates shares (load, save, find, add, remove,
// merge, read a library chosen for import).
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qd::app::modelo {

struct Template
{
    std::string id;
    std::string nome;
    std::string modalidade;
    std::vector<std::string> palavras;
    std::vector<std::string> exames;
    std::string texto;
    std::string criadoEm;
    std::string alteradoEm;
};

struct Library
{
    std::int32_t revision = 0;
    QString createdAt;
    QString updatedAt;
    std::vector<Template> modelos;
};

// Largest library file that is loaded, and hence that is ever written: a
// library saved above it could not be read back.
inline constexpr qint64 kLibraryMaxBytes = 2228224;
// Largest library file accepted for import.
inline constexpr qint64 kImportMaxBytes = 16777216;

std::filesystem::path templatesDir(const std::filesystem::path& base);
QString libraryFile(const std::filesystem::path& templatesFolder);

// The library, its ".bak" copy when the file is damaged, or a new empty
// library when neither exists; nothing (with the reason) when a file exists
// but cannot be read or is of another tool or version.
std::optional<Library> loadLibrary(const std::filesystem::path& templatesFolder, QString* error = nullptr);
// Writes the next revision; on success updates the caller's revision and
// time stamps. A library too large to be loaded again is refused.
bool saveLibrary(const std::filesystem::path& templatesFolder, Library& library, QString* error = nullptr);

QJsonObject libraryToJson(const Library& library);
std::optional<Library> libraryFromJson(const QJsonObject& object, QString* error = nullptr);

Template* findTemplate(Library& library, const QString& id);
const Template* findTemplate(const Library& library, const QString& id);
QString addTemplate(Library& library, Template&& t);
bool removeTemplate(Library& library, const QString& id);
int mergeTemplates(Library& target, const Library& source);

std::optional<Library> readLibraryFile(const QString& path, QString* error = nullptr);
bool readLimitedFile(const QString& path, QByteArray& out, QString* error, qint64 limit);

std::string newTemplateId();

} // namespace qd::app::modelo
