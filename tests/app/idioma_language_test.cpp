// Choosing the interface language: codes, order of choice, the stored key,
// the decimal separator and the words of Qt's standard buttons.
#include "app/idioma/idioma.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLocale>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

// Readable failure messages for Qt texts.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace id = qd::app::idioma;

namespace {

TEST(IdiomaCodes, Normalize)
{
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"pt_BR", "pt"},    {"pt-br", "pt"}, {" PT ", "pt"}, {"en-GB", "en"}, {"EN-us", "en"},
        {"es_AR", "es"},    {"es", "es"},    {"fr", ""},     {"de-DE", ""},   {"zh", ""},
        {"zh-Hans-CN", ""}, {"zh_TW", ""},   {"", ""},       {"  ", ""},      {"_pt", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(id::normalizeLanguage(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;

    const auto& table = id::availableLanguages();
    ASSERT_EQ(table.size(), 3);
    EXPECT_EQ(table[0].code + table[0].name + table[0].locale, QStringLiteral("ptPortuguêspt_BR"));
    EXPECT_EQ(table[1].code + table[1].name + table[1].locale, QStringLiteral("enEnglishen_US"));
    EXPECT_EQ(table[2].code + table[2].name + table[2].locale, QStringLiteral("esEspañoles_ES"));
}

TEST(IdiomaCodes, OrderOfChoice)
{
    const QStringList germanThenSpanish = {QStringLiteral("de-DE"), QStringLiteral("es-ES")};
    const struct
    {
        const char* forced;
        const char* saved;
        const char* fileDefault;
        bool untouched;
        bool dataDir;
        QStringList system;
        const char* chosen;
    } cases[] = {
        {"EN-us", "es", "es", true, false, germanThenSpanish, "en"}, // forced wins
        {"fr", "es", "en", true, false, germanThenSpanish, "es"},    // forced not offered: saved
        {"", "fr", "en", true, false, germanThenSpanish, "en"},      // saved not offered: file
        {"", "", "", true, false, germanThenSpanish, "es"},          // first start follows the system
        {"", "", "", true, true, germanThenSpanish, "pt"},           // not with QD_DATA_DIR
        {"", "", "", false, false, {QStringLiteral("en-US")}, "pt"}, // settings of its own: Portuguese
        {"", "", "", true, false, {QStringLiteral("fr"), QStringLiteral("de")}, "pt"},
        {"", "", "es", false, false, {}, "es"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(id::chooseLanguage(QString::fromLatin1(c.forced), QString::fromLatin1(c.saved),
                                     QString::fromLatin1(c.fileDefault), c.untouched, c.dataDir, c.system),
                  QString::fromLatin1(c.chosen))
            << c.forced << "|" << c.saved << "|" << c.fileDefault << "|" << c.untouched << c.dataDir;
    }
}

TEST(IdiomaCodes, UntouchedStore)
{
    EXPECT_TRUE(id::onlySystemKeys({}));
    EXPECT_TRUE(id::onlySystemKeys({"NSNavLastRootDirectory", "AppleLanguages", "com/apple/x", "com.apple.y",
                                    "AKLastLocale", "PKSecret", "preferencias/marca"}));
    EXPECT_FALSE(id::onlySystemKeys({"preferencias/marca", "aparencia/tema"}));
    EXPECT_FALSE(id::onlySystemKeys({"nsLowerCase"}));
}

TEST(IdiomaCodes, DefaultLanguageFile)
{
    QTemporaryDir dir;
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const QString missing = dir.filePath(QStringLiteral("nao-existe.txt"));
    const QString french = write("fr.txt", "fr\n");
    const QString english = write("en.txt", " EN-gb \nes\n");
    const QString late = write("tarde.txt", QByteArray(64, ' ') + "es\n"); // past the 64 bytes read
    EXPECT_EQ(id::defaultLanguage({missing, french, english}), QStringLiteral("en"));
    EXPECT_EQ(id::defaultLanguage({late, missing}), QString());
    EXPECT_EQ(id::defaultLanguage({dir.path()}), QString()); // a folder is not a file
}

// The application's own settings in a private folder kept for the whole test
// program; translators, locale and language are put back after each test.
class IdiomaInstall : public ::testing::Test
{
protected:
    static QString sandbox()
    {
        static QTemporaryDir dir;
        return dir.path();
    }

    void SetUp() override
    {
        organization = QCoreApplication::organizationName();
        application = QCoreApplication::applicationName();
        for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, sandbox());
        QCoreApplication::setOrganizationName(QStringLiteral("Brennic"));
        QCoreApplication::setApplicationName(QStringLiteral("Orvane Pro Idioma"));
        QSettings store;
        store.clear();
        store.sync();
        for (const char* name : {"QD_IDIOMA", "QD_DATA_DIR", "QD_TRADUCOES_DIR"})
            qunsetenv(name);
        translatorsBefore = qApp->findChildren<QTranslator*>(QString(), Qt::FindDirectChildrenOnly);
        // The entry point's set-up installs this one before the language.
        QCoreApplication::installTranslator(new qd::app::StandardButtonsPt(qApp));
    }

    void TearDown() override
    {
        for (QTranslator* t : qApp->findChildren<QTranslator*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!translatorsBefore.contains(t))
                delete t;
        }
        qputenv("QD_IDIOMA", "pt");
        id::install(qApp); // back to Portuguese, nothing stored
        id::loadDictionary({});
        QLocale::setDefault(QLocale::system());
        for (const char* name : {"QD_IDIOMA", "QD_DATA_DIR", "QD_TRADUCOES_DIR"})
            qunsetenv(name);
        QCoreApplication::setOrganizationName(organization);
        QCoreApplication::setApplicationName(application);
    }

    static QVariant stored()
    {
        QSettings store;
        return store.value(QStringLiteral("geral/idioma"));
    }

    // The words Qt's standard buttons show, looked up as Qt itself does.
    static QStringList buttonWords()
    {
        QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Save | QDialogButtonBox::Discard);
        return {box.button(QDialogButtonBox::Cancel)->text(), box.button(QDialogButtonBox::Save)->text(),
                box.button(QDialogButtonBox::Discard)->text(),
                QCoreApplication::translate("QPlatformTheme", "Don't Save"),
                QCoreApplication::translate("QMessageBox", "Show Details...")};
    }

    QString organization;
    QString application;
    QList<QTranslator*> translatorsBefore;
};

TEST_F(IdiomaInstall, ForcedEnglishIsForThisRunOnly)
{
    qputenv("QD_IDIOMA", "EN-us");
    id::install(qApp);
    EXPECT_EQ(id::currentLanguage(), QStringLiteral("en"));
    EXPECT_EQ(qApp->property("qdSeparadorDecimal").toString(), QStringLiteral("."));
    EXPECT_FALSE(stored().isValid());
    // English words, never the Portuguese translator behind.
    EXPECT_EQ(buttonWords(), (QStringList{"Cancel", "Save", "Discard", "Don't Save", "Show Details..."}));
    EXPECT_EQ(QCoreApplication::translate("qd::app::prefsguard", "outras"), QStringLiteral("others"));
    EXPECT_EQ(id::sourceText(QStringLiteral("others")), QStringLiteral("outras"));
}

TEST_F(IdiomaInstall, PortugueseKeepsCommaAndPortugueseButtons)
{
    qputenv("QD_DATA_DIR", "/nao/usado"); // untouched store, but no system language
    id::install(qApp);
    EXPECT_EQ(id::currentLanguage(), QStringLiteral("pt"));
    EXPECT_EQ(stored().toString(), QStringLiteral("pt"));
    EXPECT_EQ(qApp->property("qdSeparadorDecimal").toString(), QStringLiteral(","));
    EXPECT_EQ(buttonWords(),
              (QStringList{"Cancelar", "Salvar", "Descartar", "Não salvar", "Mostrar detalhes..."}));
    EXPECT_EQ(id::sourceText(QStringLiteral("others")), QStringLiteral("others")); // no dictionary in pt
}

TEST_F(IdiomaInstall, StoredSpanishUsesTheEmbeddedTranslation)
{
    id::saveLanguage(QStringLiteral("ES-ar"));
    EXPECT_EQ(stored().toString(), QStringLiteral("es"));
    EXPECT_EQ(id::savedLanguage(), QStringLiteral("es"));
    id::install(qApp);
    EXPECT_EQ(id::currentLanguage(), QStringLiteral("es"));
    EXPECT_EQ(qApp->property("qdSeparadorDecimal").toString(), QStringLiteral(","));
    const QStringList words = buttonWords();
    EXPECT_EQ(words.at(0), QStringLiteral("Cancelar"));
    EXPECT_EQ(words.at(1), QStringLiteral("Guardar"));
    EXPECT_EQ(words.at(3), QStringLiteral("No guardar"));
    EXPECT_EQ(QCoreApplication::translate("qd::app::prefsguard", "Clique para fechar este aviso."),
              QStringLiteral("Haga clic para cerrar este aviso."));
    if (id::normalizeLanguage(QLocale::system().name()) != QLatin1String("es")) {
        EXPECT_EQ(QLocale().name(), QStringLiteral("es_ES"));
    }
}

TEST_F(IdiomaInstall, StoredCodesThatAreNotOfferedAreReplaced)
{
    {
        QSettings store;
        store.setValue(QStringLiteral("geral/idioma"), QStringLiteral("fr"));
        store.setValue(QStringLiteral("aparencia/tema"), 0); // the store is not untouched
    }
    EXPECT_EQ(id::savedLanguage(), QString());
    id::install(qApp);
    EXPECT_EQ(id::currentLanguage(), QStringLiteral("pt"));
    EXPECT_EQ(stored().toString(), QStringLiteral("pt"));

    id::saveLanguage(QStringLiteral("fr")); // not offered: nothing written
    EXPECT_EQ(stored().toString(), QStringLiteral("pt"));
}

TEST_F(IdiomaInstall, TranslationFolderFromTheEnvironment)
{
    QTemporaryDir dir;
    qputenv("QD_TRADUCOES_DIR", dir.path().toLocal8Bit()); // empty folder: no program translation
    qputenv("QD_IDIOMA", "en");
    id::install(qApp);
    EXPECT_EQ(QCoreApplication::translate("qd::app::prefsguard", "outras"), QStringLiteral("outras"));
    EXPECT_EQ(id::sourceText(QStringLiteral("others")), QStringLiteral("others"));
    EXPECT_EQ(buttonWords().at(0), QStringLiteral("Cancel")); // buttons still follow the language
}

} // namespace
