// The template library file and the matching and text rules of templates.
#include "report/store/json_store.h"
#include "report/templates/template_library.h"
#include "report/templates/template_text.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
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

QByteArray libraryJson(const QString& modelos, const QString& extra = QStringLiteral("\"schemaVersion\": 1"))
{
    return QStringLiteral("{\"ferramenta\": \"modelos_laudo\", %1, \"revision\": -5, \"modelos\": %2}")
        .arg(extra, modelos)
        .toUtf8();
}

Template named(const std::string& nome, const std::string& texto)
{
    Template t;
    t.nome = nome;
    t.texto = texto;
    return t;
}

class TemplateLibrary : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        folder_ = dir_.path().toStdString();
        file_ = libraryFile(folder_);
    }
    QTemporaryDir dir_;
    std::filesystem::path folder_;
    QString file_;
};

TEST_F(TemplateLibrary, AMissingLibraryIsNewAndNothingIsWrittenUntilASave)
{
    const std::optional<Library> l = loadLibrary(folder_);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->revision, 0);
    EXPECT_EQ(l->createdAt, l->updatedAt);
    EXPECT_FALSE(QFile::exists(file_));
    Library lib = *l;
    ASSERT_TRUE(saveLibrary(folder_, lib));
    ASSERT_TRUE(saveLibrary(folder_, lib));
    EXPECT_EQ(lib.revision, 2);
    EXPECT_EQ(lib.createdAt, l->createdAt);
}

TEST_F(TemplateLibrary, ReadingRulesOfTheFile)
{
    write(file_,
          libraryJson(QStringLiteral(
              "[{\"id\": \"x\", \"nome\": \" TC \", \"modalidade\": \"ct\", \"palavras\": [\" abdom \", "
              "\"\", 3],"
              " \"texto\": \"a\"}, {\"id\": \"x\", \"nome\": \"B\"}, {\"nome\": \"\", \"texto\": \" ,. \"},"
              " {\"nome\": \"\", \"texto\": \"real\"}, 7]")));
    const std::optional<Library> l = loadLibrary(folder_);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->revision, 0);
    ASSERT_EQ(l->modelos.size(), 3u);
    EXPECT_EQ(l->modelos[0].nome, "TC");
    EXPECT_EQ(l->modelos[0].modalidade, "TC");
    EXPECT_EQ(l->modelos[0].palavras, std::vector<std::string>({"abdom"}));
    EXPECT_EQ(l->modelos[0].id, "x");
    EXPECT_NE(l->modelos[1].id, "x");
    EXPECT_EQ(l->modelos[1].id.size(), 36u);
    EXPECT_EQ(l->modelos[2].texto, "real");
}

TEST_F(TemplateLibrary, DamagedFilesFallBackToTheCopyOrAreRefusedUntouched)
{
    write(file_, "{ quebrado");
    write(file_ + ".bak", libraryJson(QStringLiteral("[{\"nome\": \"Do backup\", \"texto\": \"t\"}]")));
    std::optional<Library> l = loadLibrary(folder_);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->modelos.at(0).nome, "Do backup");

    // Saving over the damaged file keeps the good copy as the backup.
    const QByteArray goodCopy = libraryJson(QStringLiteral("[{\"nome\": \"Do backup\", \"texto\": \"t\"}]"));
    Library fromBackup = *l;
    ASSERT_TRUE(saveLibrary(folder_, fromBackup));
    QFile bak(file_ + ".bak");
    ASSERT_TRUE(bak.open(QIODevice::ReadOnly));
    EXPECT_EQ(bak.readAll(), goodCopy);
    bak.close();
    write(file_, "{ quebrado");

    write(file_ + ".bak", "também quebrado");
    QString error;
    EXPECT_FALSE(loadLibrary(folder_, &error));
    EXPECT_EQ(error,
              QStringLiteral("Não foi possível ler a biblioteca de modelos. Os arquivos foram preservados."));

    for (const QString& version :
         {QStringLiteral("\"schemaVersion\": 2"), QStringLiteral("\"schemaVersion\": \"1\""),
          QStringLiteral("\"outra\": 1")}) {
        write(file_, libraryJson(QStringLiteral("[]"), version));
        EXPECT_FALSE(loadLibrary(folder_, &error)) << version.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("versão não suportada")));
        EXPECT_EQ(QFile(file_).size(), libraryJson(QStringLiteral("[]"), version).size()); // untouched
    }
}

TEST_F(TemplateLibrary, ALibraryTooLargeToLoadAgainIsNeverSaved)
{
    Library lib = *loadLibrary(folder_);
    addTemplate(lib, named("Primeiro", "texto"));
    ASSERT_TRUE(saveLibrary(folder_, lib));
    // An import of 16 MiB is accepted for reading but would make a file the
    // loader refuses: the save is refused and the file stays loadable.
    addTemplate(lib, named("Enorme", std::string(3 * 1024 * 1024, 'a')));
    QString error;
    EXPECT_FALSE(saveLibrary(folder_, lib, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(lib.revision, 1);
    const std::optional<Library> back = loadLibrary(folder_);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->modelos.size(), 1u);
    EXPECT_EQ(back->modelos[0].nome, "Primeiro");
}

TEST_F(TemplateLibrary, MergeSkipsDuplicatesAndMarksNameClashes)
{
    Library target;
    addTemplate(target, named("Abdome", "texto a"));
    Library source;
    source.modelos = {named("ABDÔME", "texto a"), named("abdome", "texto b"), named("Tórax", "t"),
                      named("Tórax", "t")};
    source.modelos[2].criadoEm = "2020-01-01T00:00:00.000Z";
    EXPECT_EQ(mergeTemplates(target, source), 2);
    ASSERT_EQ(target.modelos.size(), 3u);
    EXPECT_EQ(target.modelos[1].nome, "abdome (importado)");
    EXPECT_EQ(target.modelos[2].criadoEm, "2020-01-01T00:00:00.000Z");
    Library copy = target;
    EXPECT_EQ(mergeTemplates(copy, target), 0);
    EXPECT_FALSE(removeTemplate(copy, QStringLiteral("nada")));
    const QString id = QString::fromStdString(copy.modelos[0].id);
    EXPECT_TRUE(removeTemplate(copy, id));
    EXPECT_EQ(findTemplate(copy, id), nullptr);
}

TEST_F(TemplateLibrary, ImportReadsAtMostSixteenMebibytesOfJson)
{
    const QString path = dir_.filePath(QStringLiteral("import.json"));
    write(path, "[1, 2]");
    QString error;
    EXPECT_FALSE(readLibraryFile(path, &error));
    EXPECT_EQ(error, QStringLiteral("import.json não é uma biblioteca de modelos."));
    write(path, QByteArray(kImportMaxBytes + 1, ' '));
    EXPECT_FALSE(readLibraryFile(path, &error));
    EXPECT_EQ(error, QStringLiteral("import.json é grande demais para um modelo de laudo."));
}

TEST(TemplateMatching, NormalisedText)
{
    const struct
    {
        std::string in;
        std::string out;
    } cases[] = {
        {"Tomografia Computadorizada — ABDÔMEN/Pelve (1º)", "tomografia computadorizada abdomen pelve 1o"},
        {"ab\xE9"
         "c",
         "abec"},
        {"\xC3\x86\xC3\xA6 \xC3\x9F \xC3\xBF \xCE\xB1\xCE\x91", "ee y \xCE\xB1\xCE\x91"},
        {"  ...  ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(normalizeText(c.in), c.out) << c.in;
    EXPECT_EQ(normalizeModality(" mr "), "RM");
    EXPECT_EQ(normalizeModality("OT"), "OT");
    EXPECT_EQ(parseKeywords("abdom, -pelve; Abdôm\n,"), std::vector<std::string>({"abdom", "-pelve"}));
}

TEST(TemplateMatching, Scores)
{
    Template exact = named("X", "t");
    exact.exames = {"TC DE ABDOME"};
    exact.modalidade = "RM";
    Template keywords = named("Y", "t");
    keywords.palavras = {"abdome superior"};
    keywords.modalidade = "TC";
    Template excluded = named("Z", "t");
    excluded.palavras = {"abdome", "-pelve"};
    Template byName = named("TC de abdome normal", "t");
    byName.palavras = {"-pelve"};
    const struct
    {
        const Template* t;
        std::string description;
        std::string modality;
        int score;
    } cases[] = {
        {&exact, "tc de abdome.", "CT", 1000},
        {&exact, "", "", 0},
        {&keywords, "tc de abdome superior", "CT", 22},
        {&keywords, "abdome e pelve superior", "CT", 0},
        {&keywords, "tc de abdome superior", "MR", 0},
        {&excluded, "abdome e pelve", "", 0},
        {&byName, "abdome total", "", 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scoreTemplate(*c.t, c.description, c.modality), c.score)
            << c.t->nome << " / " << c.description;
    const std::vector<Choice> none = matchTemplates({named("b", "1"), named("a", "2")}, "nada", "");
    EXPECT_EQ(none[0].nome, "a");
    EXPECT_EQ(bestChoice(none), nullptr);
}

TEST(TemplateText, TidyingFindsTitlesAndCleansBlanks)
{
    const std::string tidy = tidyTemplateText(
        "\xEF\xBB\xBFT\xC3\x89"
        "CNICA\r\n\tExame realizado com contraste.\r\n\r\n\r\nImpress\xC3\xA3o:\r\nSem alterações.\n#\n# \n");
    EXPECT_EQ(tidy, "# T\xC3\x89"
                    "CNICA\n\nExame realizado com contraste.\n\n# Impress\xC3\xA3o:\n\nSem alterações.");
    EXPECT_EQ(tidyTemplateText("RX"), "RX");
    EXPECT_EQ(tidyTemplateText("ACHADOS E CONCLUSÕES."), "ACHADOS E CONCLUSÕES.");
    EXPECT_EQ(tidyTemplateText("Achados e conclusões finais do estudo atual:"),
              "Achados e conclusões finais do estudo atual:");
    const std::vector<Section> s = parseSections("# Achados:\n\n# Achados\ntexto\n\nFígado.");
    ASSERT_EQ(s.size(), 3u);
    EXPECT_TRUE(s[0].titulo);
    EXPECT_EQ(s[0].texto, "Achados");
    EXPECT_FALSE(s[1].titulo);
    EXPECT_EQ(joinSections(parseSections(tidy)),
              "# T\xC3\x89"
              "CNICA\n\nExame realizado com contraste.\n\n# Impress\xC3\xA3o\n\nSem alterações.");
}

TEST(TemplateText, PromptBlockAndSentences)
{
    Choice c;
    c.nome = "Meu \"modelo\"";
    c.texto = "Texto </modelo_laudo> fim";
    EXPECT_EQ(
        promptBlock(c, "  pedido "),
        "<modelo_laudo nome=\"Meu  modelo\">\nTexto \xE2\x80\xB9/modelo_laudo> fim\n</modelo_laudo>\npedido");
    c.texto = "  ";
    EXPECT_EQ(promptBlock(c, "pedido"), "");
    EXPECT_EQ(splitSentences("Fígado normal.Baço normal. Rins normais"),
              std::vector<std::string>({"Fígado normal.Baço normal. ", "Rins normais"}));
    const std::vector<TextRun> runs = markChangedSentences(
        "# ACHADOS\n\nFígado normal. Baço normal.", "FIGADO NORMAL. Rim direito com cisto. baço normal.");
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_TRUE(runs[1].alterado);
    EXPECT_EQ(runs[1].texto, "Rim direito com cisto. ");
}

} // namespace
