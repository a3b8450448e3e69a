// Template files: Word (.docx) and text files read into template text, one
// template written as .docx or text, and the whole library as JSON.
#pragma once

#include "report/templates/template_library.h"

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

namespace qd::app::modelo {

inline constexpr qint64 kTextTemplateMaxBytes = 2097152;
inline constexpr qint64 kDocxXmlMaxBytes = 33554432;

struct DocxPart
{
    std::string caminho;
    std::string conteudo;
};

// The template text of a .docx or text file; a null text on failure, with
// the reason in `error`.
QString readTemplateFile(const QString& path, QString* error = nullptr);
bool isValidUtf8(const std::string& bytes);
std::string docxToText(const std::string& documentXml);
std::vector<DocxPart> docxParts(const std::string& text);
bool writeTemplateFile(const Template& t, const QString& path, QString* error = nullptr);
bool writeLibraryFile(const Library& library, const QString& path, QString* error = nullptr);

} // namespace qd::app::modelo
