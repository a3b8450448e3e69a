// Reading and writing template files.
#include "report/templates/template_files.h"

#include "platform/atomic_file.h"
#include "report/templates/template_text.h"
#include "report/templates/zip_package.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>

namespace qd::app::modelo {

namespace {

void appendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string decodeEntities(const std::string& s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        const std::size_t semi = s.find(';', i + 1);
        if (semi == std::string::npos || semi - i > 10) {
            out += '&';
            continue;
        }
        const std::string name = s.substr(i + 1, semi - i - 1);
        std::string decoded;
        if (name == "lt")
            decoded = "<";
        else if (name == "gt")
            decoded = ">";
        else if (name == "quot")
            decoded = "\"";
        else if (name == "apos")
            decoded = "'";
        else if (name == "amp")
            decoded = "&";
        else if (name.size() >= 2 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const std::string digits = name.substr(hex ? 2 : 1);
            std::uint32_t cp = 0;
            bool ok = !digits.empty();
            for (char c : digits) {
                int v = -1;
                if (c >= '0' && c <= '9')
                    v = c - '0';
                else if (hex && c >= 'a' && c <= 'f')
                    v = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F')
                    v = c - 'A' + 10;
                if (v < 0 || cp > 0x10FFFF) {
                    ok = false;
                    break;
                }
                cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(v);
            }
            if (ok && cp <= 0x10FFFF)
                appendUtf8(decoded, cp);
        }
        if (decoded.empty()) {
            out += '&';
            continue;
        }
        out += decoded;
        i = semi;
    }
    return out;
}

std::string escapeXml(const std::string& s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '"':
            out += "&quot;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string trimBytes(const std::string& s)
{
    std::size_t a = 0, b = s.size();
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (a < b && blank(s[a]))
        ++a;
    while (b > a && blank(s[b - 1]))
        --b;
    return s.substr(a, b - a);
}

bool startsAt(const std::string& s, std::size_t at, const char* what)
{
    return s.compare(at, std::char_traits<char>::length(what), what) == 0;
}

} // namespace

bool isValidUtf8(const std::string& bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        int extra = 0;
        if (c < 0x80)
            extra = 0;
        else if (c >= 0xC2 && c <= 0xDF)
            extra = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            extra = 2;
        else if (c >= 0xF0 && c <= 0xF7)
            extra = 3;
        else
            return false;
        for (int k = 1; k <= extra; ++k) {
            if (i + static_cast<std::size_t>(k) >= bytes.size() ||
                (static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80)
                return false;
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

std::string docxToText(const std::string& xml)
{
    std::vector<std::string> paragraphs;
    std::size_t pos = 0;
    while (true) {
        std::size_t p = xml.find("<w:p", pos);
        while (p != std::string::npos) {
            const char after = p + 4 < xml.size() ? xml[p + 4] : '\0';
            if (after == ' ' || after == '/' || after == '>')
                break;
            p = xml.find("<w:p", p + 4);
        }
        if (p == std::string::npos)
            break;
        const std::size_t tagEnd = xml.find('>', p);
        if (tagEnd == std::string::npos)
            break;
        if (xml[tagEnd - 1] == '/') {
            pos = tagEnd + 1;
            continue;
        }
        const std::size_t close = xml.find("</w:p>", tagEnd + 1);
        const std::size_t bodyEnd = close == std::string::npos ? xml.size() : close;
        const std::string body = xml.substr(tagEnd + 1, bodyEnd - tagEnd - 1);
        pos = close == std::string::npos ? xml.size() : close + 6;

        bool heading = false;
        const std::size_t style = body.size() >= 9 ? body.find("<w:pStyle") : std::string::npos;
        if (style != std::string::npos) {
            const std::size_t val = body.find("w:val=\"", style);
            if (val != std::string::npos) {
                const std::size_t end = body.find('"', val + 7);
                const std::string v = normalizeText(
                    body.substr(val + 7, end == std::string::npos ? std::string::npos : end - val - 7));
                for (const char* prefix : {"heading", "title", "titulo", "ttulo"})
                    heading = heading || v.rfind(prefix, 0) == 0;
            }
        }
        std::string text;
        std::size_t i = 0;
        while (i < body.size()) {
            if (startsAt(body, i, "<w:t") && i + 4 < body.size() &&
                (body[i + 4] == '>' || body[i + 4] == ' ')) {
                const std::size_t gt = body.find('>', i);
                if (gt == std::string::npos)
                    break;
                if (body[gt - 1] == '/') {
                    i = gt + 1;
                    continue;
                }
                const std::size_t end = body.find("</w:t>", gt + 1);
                if (end == std::string::npos)
                    break;
                text += decodeEntities(body.substr(gt + 1, end - gt - 1));
                i = end + 6;
            } else if (startsAt(body, i, "<w:tab/") || startsAt(body, i, "<w:tab /")) {
                text += ' ';
                i += 7;
            } else if (startsAt(body, i, "<w:br/") || startsAt(body, i, "<w:br /") ||
                       startsAt(body, i, "<w:cr")) {
                text += '\n';
                i += 5;
            } else {
                ++i;
            }
        }
        if (heading) {
            const std::string t = trimBytes(text);
            if (!t.empty())
                paragraphs.push_back("# " + t);
        } else {
            paragraphs.push_back(text);
        }
    }
    std::string joined;
    for (std::size_t k = 0; k < paragraphs.size(); ++k) {
        if (k)
            joined += '\n';
        joined += paragraphs[k];
    }
    return tidyTemplateText(joined);
}

std::vector<DocxPart> docxParts(const std::string& text)
{
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    std::string paragraphs;
    for (const Section& s : parseSections(text)) {
        for (const std::string& raw : splitLines(s.texto)) {
            const std::string line = trimBytes(raw);
            if (line.empty())
                continue;
            if (s.titulo)
                paragraphs +=
                    "<w:p><w:pPr><w:pStyle w:val=\"Heading2\"/></w:pPr><w:r><w:rPr><w:b/></w:rPr><w:t "
                    "xml:space=\"preserve\">" +
                    escapeXml(line) + "</w:t></w:r></w:p>";
            else
                paragraphs +=
                    "<w:p><w:r><w:t xml:space=\"preserve\">" + escapeXml(line) + "</w:t></w:r></w:p>";
        }
    }
    return {
        {"[Content_Types].xml",
         declaration + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                       "<Default Extension=\"rels\" "
                       "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                       "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                       "<Override PartName=\"/word/document.xml\" "
                       "ContentType=\"application/"
                       "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
                       "</Types>"},
        {"_rels/.rels",
         declaration +
             "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
             "<Relationship Id=\"rId1\" "
             "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
             "Target=\"word/document.xml\"/></Relationships>"},
        {"word/document.xml",
         declaration +
             "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
             paragraphs + "<w:sectPr/></w:body></w:document>"},
    };
}

QString readTemplateFile(const QString& path, QString* error)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    std::string text;
    if (info.suffix().toLower() == QLatin1String("docx")) {
        // Only the document part is read, straight from the archive and
        // within its limit: nothing of the package reaches the disk.
        QByteArray xml;
        if (readZipEntry(path, "word/document.xml", kDocxXmlMaxBytes, &xml) != ZipRead::Ok) {
            if (error)
                *error = QCoreApplication::translate("ReportTemplates",
                                                     "%1 não parece um documento do Word (.docx).")
                             .arg(name);
            return {};
        }
        text = docxToText(xml.toStdString());
    } else {
        QByteArray bytes;
        if (!readLimitedFile(path, bytes, error, kTextTemplateMaxBytes))
            return {};
        std::string raw = bytes.toStdString();
        if (!isValidUtf8(raw))
            raw = QString::fromLatin1(bytes).toUtf8().toStdString();
        text = tidyTemplateText(raw);
    }
    if (normalizeText(text).empty()) {
        if (error)
            *error = QCoreApplication::translate("ReportTemplates", "%1 não tem texto.").arg(name);
        return {};
    }
    return QString::fromStdString(text);
}

bool writeTemplateFile(const Template& t, const QString& path, QString* error)
{
    const QString name = QFileInfo(path).fileName();
    QByteArray bytes;
    if (QFileInfo(path).suffix().toLower() == QLatin1String("docx")) {
        std::vector<ZipPart> parts;
        for (const DocxPart& p : docxParts(t.texto))
            parts.push_back({QByteArray::fromStdString(p.caminho), QByteArray::fromStdString(p.conteudo)});
        bytes = buildZip(parts);
    } else {
        bytes = QByteArray::fromStdString(t.texto + "\n");
    }
    const platform::WriteResult written = platform::writeFileAtomically(path, bytes);
    if (!written.ok) {
        if (error)
            *error = QCoreApplication::translate("ReportTemplates", "Não foi possível gravar %1.").arg(name);
        return false;
    }
    return true;
}

bool writeLibraryFile(const Library& library, const QString& path, QString* error)
{
    const QByteArray bytes = QJsonDocument(libraryToJson(library)).toJson(QJsonDocument::Indented);
    if (!platform::writeFileAtomically(path, bytes).ok) {
        if (error)
            *error = QCoreApplication::translate("ReportTemplates", "Não foi possível gravar %1.")
                         .arg(QFileInfo(path).fileName());
        return false;
    }
    return true;
}

} // namespace qd::app::modelo
