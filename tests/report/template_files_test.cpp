// Template files: Word documents read within their limits (a crafted
// archive cannot fill the disk or the memory), written and read back, and
// text files within 2 MiB in UTF-8 or Latin-1.
#include "report/templates/template_files.h"
#include "report/templates/template_library.h"
#include "report/templates/zip_package.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace qd::app::modelo;

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray document(const QByteArray& body)
{
    return "<?xml version=\"1.0\"?><w:document xmlns:w=\"x\"><w:body>" + body + "</w:body></w:document>";
}

QByteArray paragraph(const QByteArray& style, const QByteArray& runs)
{
    const QByteArray pPr =
        style.isEmpty() ? QByteArray() : "<w:pPr><w:pStyle w:val=\"" + style + "\"/></w:pPr>";
    return "<w:p w:rsidR=\"1\">" + pPr + runs + "</w:p>";
}

QByteArray docx(const QByteArray& documentXml, std::vector<ZipPart> extra = {})
{
    std::vector<ZipPart> parts = {{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", documentXml}};
    parts.insert(parts.end(), extra.begin(), extra.end());
    return buildZip(parts);
}

class TemplateFiles : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        write(path, bytes);
        return path;
    }
    QTemporaryDir dir_;
};

TEST_F(TemplateFiles, WordDocumentsBecomeTemplateText)
{
    const QByteArray body =
        paragraph("Heading1", "<w:r><w:t>Técnica</w:t></w:r>") +
        paragraph("",
                  "<w:r><w:t>Exame com </w:t></w:r><w:r><w:t xml:space=\"preserve\">contraste</w:t></w:r>") +
        paragraph("T\xC3\xADtulo1", "<w:r><w:t>Achados</w:t></w:r>") +
        paragraph("",
                  "<w:r><w:t>Fíga</w:t></w:r><w:r><w:t>do normal&#233;&#xE9; &amp;lt; &nbsp;</w:t><w:tab/>"
                  "<w:t>x</w:t><w:br/><w:t>Baço normal.</w:t></w:r>") +
        "<w:tbl><w:tr><w:tc>" + paragraph("", "<w:r><w:t>Na tabela.</w:t></w:r>") + "</w:tc></w:tr></w:tbl>" +
        "<w:p/>" + paragraph("Ttulo2", "<w:r><w:t>Impressão</w:t></w:r>");
    QString error;
    const QString text = readTemplateFile(file(QStringLiteral("modelo.docx"), docx(document(body))), &error);
    EXPECT_EQ(text, QStringLiteral(
                        "# Técnica\n\nExame com contraste\n\n# Achados\n\nFígado normaléé &lt; &nbsp; x\n\n"
                        "Baço normal.\n\nNa tabela.\n\n# Impressão"))
        << error.toStdString();
}

TEST_F(TemplateFiles, AWrittenWordDocumentReadsBack)
{
    Template t;
    t.texto = "# TÉCNICA:\n\nExame com \"contraste\" & <fase> tardia.\n\n# IMPRESSÃO\n\nSem "
              "alterações.\nLinha dois.";
    const QString path = dir_.filePath(QStringLiteral("saida.DOCX"));
    ASSERT_TRUE(writeTemplateFile(t, path));
    QByteArray xml;
    ASSERT_EQ(readZipEntry(path, "word/document.xml", kDocxXmlMaxBytes, &xml), ZipRead::Ok);
    EXPECT_TRUE(xml.contains("Exame com &quot;contraste&quot; &amp; &lt;fase&gt; tardia."));
    EXPECT_TRUE(xml.contains("<w:pStyle w:val=\"Heading2\"/></w:pPr><w:r><w:rPr><w:b/></w:rPr>"));
    EXPECT_TRUE(xml.endsWith("<w:sectPr/></w:body></w:document>"));
    EXPECT_EQ(readTemplateFile(path),
              QStringLiteral("# TÉCNICA\n\nExame com \"contraste\" & <fase> tardia.\n\n# "
                             "IMPRESSÃO\n\nSem alterações.\n\nLinha dois."));
    // Other suffixes get a text file.
    ASSERT_TRUE(writeTemplateFile(t, dir_.filePath(QStringLiteral("saida.md"))));
    EXPECT_EQ(QFile(dir_.filePath(QStringLiteral("saida.md"))).size(),
              static_cast<qint64>(t.texto.size() + 1));
}

TEST_F(TemplateFiles, CraftedArchivesAreRefusedWithoutExtractingAnything)
{
    const QByteArray small = document(paragraph("", "<w:r><w:t>Fígado normal.</w:t></w:r>"));
    // A highly compressible 40 MiB part inflates past the limit: refused
    // while inflating. The entry is read into memory only: nothing of any
    // archive is ever extracted to the disk.
    QByteArray bomb = document(paragraph("", "<w:r><w:t>x</w:t></w:r>"));
    bomb.append(QByteArray(40 * 1024 * 1024, ' '));
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"sobe.docx", docx(small, {{"../x", "fora"}})},
        {"absoluto.docx", docx(small, {{"/etc/x", "fora"}})},
        {"bomba.docx", docx(bomb)},
        {"sem-documento.docx", buildZip({{"word/outro.xml", small}})},
        {"texto.docx", "não é zip"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_TRUE(readTemplateFile(file(QString::fromLatin1(c.name), c.bytes), &error).isNull()) << c.name;
        EXPECT_EQ(
            error,
            QStringLiteral("%1 não parece um documento do Word (.docx).").arg(QString::fromLatin1(c.name)));
    }
    EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("x"))));
    QByteArray out;
    EXPECT_EQ(
        readZipEntry(file(QStringLiteral("b.docx"), docx(bomb)), "word/document.xml", kDocxXmlMaxBytes, &out),
        ZipRead::TooLarge);
    EXPECT_TRUE(out.isEmpty());
    for (const char* bad : {"../a", "a/../../b", "/a", "c:/a", "a\\b"})
        EXPECT_FALSE(isSafeEntryName(bad)) << bad;
    EXPECT_TRUE(isSafeEntryName("word/document.xml"));
}

TEST_F(TemplateFiles, TextFilesWithinTwoMebibytesInUtf8OrLatin1)
{
    QString error;
    EXPECT_EQ(readTemplateFile(file(QStringLiteral("latin1.txt"), "IMPRESS\xC3O:\nSem altera\xE7\xF5"
                                                                  "es."),
                               &error),
              QStringLiteral("# IMPRESSÃO:\n\nSem alterações."));
    QByteArray exact(kTextTemplateMaxBytes, 'a');
    EXPECT_FALSE(readTemplateFile(file(QStringLiteral("cheio.txt"), exact)).isNull());
    exact.append('a');
    EXPECT_TRUE(readTemplateFile(file(QStringLiteral("grande.txt"), exact), &error).isNull());
    EXPECT_EQ(error, QStringLiteral("grande.txt é grande demais para um modelo de laudo."));
    EXPECT_TRUE(readTemplateFile(file(QStringLiteral("vazio.txt"), " .;\n"), &error).isNull());
    EXPECT_EQ(error, QStringLiteral("vazio.txt não tem texto."));
    EXPECT_TRUE(readTemplateFile(dir_.filePath(QStringLiteral("nada.txt")), &error).isNull());
    EXPECT_EQ(error, QStringLiteral("Não foi possível abrir nada.txt."));
}

} // namespace
