// The main window in English and in Spanish: the menus read in the chosen
// language, no entry of the menu bar is left in Portuguese, and Portuguese
// stays the default.
#include "app/idioma/idioma.h"
#include "app/mainwindow/main_window.h"
#include "app/database/study_list_text.h"
#include "tests/support/test_env.h"
#include "view/overlay/field_text.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

namespace id = qd::app::idioma;
using qd::app::MainWindow;

// One entry of the menu bar: where it sits and what it reads.
struct Entry
{
    QString path;
    QString text;
};

void collect(const QList<QAction*>& actions, const QString& at, QVector<Entry>& out)
{
    int index = 0;
    for (QAction* a : actions) {
        const QString path = at + QLatin1Char('/') + QString::number(index++);
        if (a->isSeparator())
            continue;
        // Names that read the same in every language (window presets,
        // colour tables) are marked so by the menu that makes them.
        if (!a->property("qdNomeProprio").toBool())
            out.append({path, a->text()});
        if (QMenu* sub = a->menu())
            collect(sub->actions(), path, out);
    }
}

QVector<Entry> menuEntries(const MainWindow& window)
{
    QVector<Entry> out;
    collect(window.menuBar()->actions(), QString(), out);
    return out;
}

QStringList menuTitles(const MainWindow& window)
{
    QStringList out;
    for (QAction* a : window.menuBar()->actions())
        out.append(a->text());
    return out;
}

// The first entry whose Portuguese source (through the reverse dictionary)
// is the given text.
QAction* findBySource(const QList<QAction*>& actions, const QString& portuguese)
{
    for (QAction* a : actions) {
        if (!a->isSeparator() && id::portugueseText(a) == portuguese)
            return a;
        if (QMenu* sub = a->menu())
            if (QAction* found = findBySource(sub->actions(), portuguese))
                return found;
    }
    return nullptr;
}

// Patterns of the sources that a translator kept as they are ("Zoom", "3D",
// "Axial" in Spanish): an entry reading the same in both languages must be one.
QVector<QRegularExpression> keptSources(const QString& language)
{
    QFile file(qd::test::sourceDir() + QStringLiteral("/resources/traducoes/orvane_%1.ts").arg(language));
    QVector<QRegularExpression> out;
    if (!file.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&file);
    QString source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation") &&
                   xml.readElementText(QXmlStreamReader::SkipChildElements) == source) {
            QStringList pieces = source.split(QRegularExpression(QStringLiteral("%\\d+")));
            for (QString& piece : pieces)
                piece = QRegularExpression::escape(piece);
            out.append(
                QRegularExpression(QLatin1Char('^') + pieces.join(QStringLiteral(".*")) + QLatin1Char('$')));
        }
    }
    return out;
}

// Settings in a private folder; translators, locale and language are put
// back after each test.
class MainWindowLanguage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        organization = QCoreApplication::organizationName();
        application = QCoreApplication::applicationName();
        for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, sandbox.path());
        QCoreApplication::setOrganizationName(QStringLiteral("Brennic"));
        QCoreApplication::setApplicationName(QStringLiteral("Orvane Pro Idioma Menus"));
        QSettings().clear();
        for (const char* name : {"QD_IDIOMA", "QD_TRADUCOES_DIR"})
            qunsetenv(name);
        translatorsBefore = qApp->findChildren<QTranslator*>(QString(), Qt::FindDirectChildrenOnly);
    }

    void TearDown() override
    {
        for (QTranslator* t : qApp->findChildren<QTranslator*>(QString(), Qt::FindDirectChildrenOnly))
            if (!translatorsBefore.contains(t))
                delete t;
        qputenv("QD_IDIOMA", "pt");
        id::install(qApp);
        id::loadDictionary({});
        QLocale::setDefault(QLocale::system());
        qunsetenv("QD_IDIOMA");
        QCoreApplication::setOrganizationName(organization);
        QCoreApplication::setApplicationName(application);
    }

    static void install(const char* language)
    {
        qputenv("QD_IDIOMA", language);
        id::install(qApp);
        qunsetenv("QD_IDIOMA");
    }

    QTemporaryDir sandbox;
    QString organization;
    QString application;
    QList<QTranslator*> translatorsBefore;
};

TEST_F(MainWindowLanguage, MenusReadInEnglishAndSpanish)
{
    const struct
    {
        const char* language;
        QStringList titles; // the menus of the bar, in order
    } bars[] = {
        {"en",
         {"&File", "&View", "&Tools", "&Window", "&Projection", "3D", "C&ine", "F&usion", "Display protocols",
          "&Help"}},
        {"es",
         {"&Archivo", "&Ver", "&Herramientas", "Ve&ntana", "&Proyección", "3D", "C&ine", "F&usión",
          "Protocolos de visualización", "A&yuda"}},
    };
    // Entries found by their Portuguese source, as the menu walkers do.
    const struct
    {
        const char* portuguese;
        const char* english;
        const char* spanish;
    } entries[] = {
        {"Abrir pasta...", "Open folder...", "Abrir carpeta..."},
        {"Sair", "Quit", "Salir"},
        {"Janela/Nível", "Window/Level", "Ventana/Nivel"},
        {"Ângulo de Cobb (arraste uma linha, depois a outra)", "Cobb angle (drag one line, then the other)",
         "Ángulo de Cobb (arrastre una línea y después la otra)"},
        {"Apagar todas as medidas", "Delete all measurements", "Borrar todas las medidas"},
        {"Opções da rotulagem da coluna...", "Spine labeling options...",
         "Opciones del etiquetado de la columna..."},
        {"Restaurar quadro", "Reset pane", "Restablecer cuadro"},
        {"Linhas de referência", "Reference lines", "Líneas de referencia"},
        {"Sincronizar janela/nível entre os quadros", "Synchronize window/level between panes",
         "Sincronizar ventana/nivel entre los cuadros"},
        {"Tema claro", "Light theme", "Tema claro"},
        {"Em breve nesta versão", "Coming soon in this version", "Próximamente en esta versión"},
    };
    for (const auto& bar : bars) {
        SCOPED_TRACE(bar.language);
        install(bar.language);
        ASSERT_EQ(id::currentLanguage(), QLatin1String(bar.language));
        MainWindow window;
        EXPECT_EQ(menuTitles(window), bar.titles);
        const bool english = QLatin1String(bar.language) == QLatin1String("en");
        for (const auto& e : entries) {
            QAction* action = findBySource(window.menuBar()->actions(), QString::fromUtf8(e.portuguese));
            ASSERT_NE(action, nullptr) << e.portuguese;
            EXPECT_EQ(action->text().toStdString(), english ? e.english : e.spanish);
        }
        // The tools read the language wherever the group is used.
        QAction* windowLevel = nullptr;
        for (QAction* a : window.mouseToolGroup()->actions())
            if (a->data().toInt() == 0)
                windowLevel = a;
        ASSERT_NE(windowLevel, nullptr);
        EXPECT_EQ(windowLevel->text(), QLatin1String(english ? "Window/Level" : "Ventana/Nivel"));
        TearDown();
        SetUp();
    }
}

// Every entry of the menu bar, compared with the same place in the
// Portuguese window: an entry that reads the same was either kept by the
// translator on purpose or its text never went through tr().
TEST_F(MainWindowLanguage, NoMenuEntryIsLeftInPortuguese)
{
    QVector<Entry> portuguese;
    {
        MainWindow window;
        portuguese = menuEntries(window);
    }
    ASSERT_GT(portuguese.size(), 100);
    for (const char* language : {"en", "es"}) {
        SCOPED_TRACE(language);
        const QVector<QRegularExpression> kept = keptSources(QLatin1String(language));
        ASSERT_FALSE(kept.isEmpty());
        install(language);
        MainWindow window;
        const QVector<Entry> shown = menuEntries(window);
        ASSERT_EQ(shown.size(), portuguese.size());
        QStringList untranslated;
        for (int i = 0; i < shown.size(); ++i) {
            ASSERT_EQ(shown[i].path, portuguese[i].path);
            if (shown[i].text != portuguese[i].text)
                continue;
            const bool onPurpose = std::any_of(kept.begin(), kept.end(), [&](const QRegularExpression& re) {
                return re.match(portuguese[i].text).hasMatch();
            });
            if (!onPurpose)
                untranslated.append(portuguese[i].text);
        }
        EXPECT_TRUE(untranslated.isEmpty()) << "menu entries still in Portuguese (wrap them in tr()):\n"
                                            << untranslated.join(QLatin1Char('\n')).toStdString();
        TearDown();
        SetUp();
    }
}

TEST_F(MainWindowLanguage, PortugueseStaysTheDefault)
{
    // An installation that already holds settings of its own but never
    // stored a language, on any system: Portuguese.
    QSettings().setValue(QStringLiteral("aparencia/tema"), 0);
    id::install(qApp);
    EXPECT_EQ(id::currentLanguage(), QStringLiteral("pt"));
    EXPECT_EQ(QSettings().value(QStringLiteral("geral/idioma")).toString(), QStringLiteral("pt"));
    MainWindow window;
    const QStringList titles = menuTitles(window);
    ASSERT_GE(titles.size(), 3);
    EXPECT_EQ(titles.mid(0, 3), (QStringList{"&Arquivo", "&Exibir", "&Ferramentas"}));
    EXPECT_TRUE(titles.contains(QStringLiteral("Aju&da")));
    EXPECT_EQ(window.helpMenu()->title(), QStringLiteral("Aju&da"));
}

// Ages in the corner texts and the study list carry the unit of the chosen
// language, in the study list too.
TEST_F(MainWindowLanguage, AgesCarryTheUnitOfTheLanguage)
{
    const struct
    {
        const char* language;
        const char *years, *weeks, *list, *sinceBirth;
    } cases[] = {
        {"pt", "54a", "3s", "54a", "54a"},
        {"en", "54y", "3w", "54y", "54y"},
        {"es", "54a", "3s", "54a", "54a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        install(c.language);
        EXPECT_EQ(qd::view::dicomAgeText(QStringLiteral("054Y")), QLatin1String(c.years));
        EXPECT_EQ(qd::view::dicomAgeText(QStringLiteral("003W")), QLatin1String(c.weeks));
        EXPECT_EQ(qd::view::dicomAgeText(QStringLiteral("006M")), QStringLiteral("6m"));
        EXPECT_EQ(qd::app::ageText("19700101", "20240115"), QLatin1String(c.list));
        EXPECT_EQ(qd::view::shortAgeText(QDate(1970, 1, 1), QDate(2024, 1, 15)), QLatin1String(c.sinceBirth));
    }
}

} // namespace
